// The programs' diagnostics: spdlog's default logger, and Qt's messages through it, write to
// standard error and to the program's file in the log folder, never to standard output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "FileHelper.h"
#include "KovaDiagnosticsLog.h"
#include "KovaTestSupport.h"

namespace {

// Sends one standard stream (1 or 2) to a file for the lifetime of the object.
class StreamToFile
{
public:
    StreamToFile(int fd, const QString& path) : mFd(fd)
    {
        // Text still in the stdio buffers belongs to the old target; without the flush it would
        // come out in the file after the switch.
        std::fflush(stdout);
        std::fflush(stderr);
        // dup2 below closes what fd referred to, so this duplicate is the only way back to the
        // original stream.
        mSaved = dup(fd);
        const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, fd);
        close(file);
    }
    ~StreamToFile()
    {
        // Flushed while the descriptor still points at the file, so that text buffered during the
        // object's life lands there and not on the restored stream.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(mSaved, mFd);
        close(mSaved);
    }

private:
    int mFd;
    // Owned duplicate of the original descriptor, put back and closed by the destructor.
    int mSaved;
};

// A file that cannot be opened reads as empty, so an emptiness check alone does not tell a missing
// file from an empty one.
QByteArray diagnosticsFileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class KovaDiagnosticsLogTest : public kovatest::Test
{
protected:
    void TearDown() override
    {
        // Runs also after a test that has already uninstalled, so a second uninstall in a row has
        // to be harmless.
        KovaDiagnosticsLog::uninstall();
        kovatest::Test::TearDown();
    }
    QTemporaryDir mScratch;
};

TEST_F(KovaDiagnosticsLogTest, LevelsReachStandardErrorAndTheFileNeverStandardOutput)
{
    struct Case
    {
        // An int because -1 is no QtMsgType; Qt's own values start at 0 with QtDebugMsg, which
        // leaves negatives free.
        int qtType; // -1: through spdlog itself
        spdlog::level::level_enum level;
        const char* text;
        bool shown; // at spdlog's default level (info)
    };
    // No text is contained in another row's text, so each contains() below can match only its own
    // message.
    const Case cases[] = {
        {-1, spdlog::level::err, "error 一 (lost file)", true},
        {-1, spdlog::level::warn, "warning 二", true},
        {-1, spdlog::level::info, "information 三", true},
        {-1, spdlog::level::debug, "trace 四", false},
        {QtWarningMsg, spdlog::level::warn, "Qt warning 五", true},
        {QtCriticalMsg, spdlog::level::err, "Qt critical 六", true},
        {QtInfoMsg, spdlog::level::info, "Qt information 七", true},
        {QtDebugMsg, spdlog::level::debug, "Qt trace 八", false},
    };
    const QString out = mScratch.filePath(QStringLiteral("out.txt"));
    const QString err = mScratch.filePath(QStringLiteral("err.txt"));
    QString file;
    {
        // Both streams are redirected before the install, so the logger writes to the files from
        // its first message.
        StreamToFile toOut(STDOUT_FILENO, out);
        StreamToFile toErr(STDERR_FILENO, err);
        file = KovaDiagnosticsLog::install(QStringLiteral("kovari_test"));
        for (const Case& c : cases) {
            if (c.qtType < 0)
                spdlog::log(c.level, "{}", c.text);
            else
                qt_message_output(QtMsgType(c.qtType), QMessageLogContext(), QString::fromUtf8(c.text));
        }
        // Uninstalled inside the block, while standard error still goes to its file, and before
        // the log is read back.
        KovaDiagnosticsLog::uninstall();
    }
    // The application's log folder below the base folder.
    EXPECT_EQ(file, QDir(FileHelper::logDir(QString())).filePath(QStringLiteral("kovari_test.log")));
    const QByteArray logged = diagnosticsFileText(file);
    const QByteArray shownOnError = diagnosticsFileText(err);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(logged.contains(c.text), c.shown);
        EXPECT_EQ(shownOnError.contains(c.text), c.shown);
    }
    // The whole stream must be empty, so a stray byte from install or uninstall fails too.
    EXPECT_TRUE(diagnosticsFileText(out).isEmpty());
}

TEST_F(KovaDiagnosticsLogTest, AFolderThatCannotBeWrittenLeavesStandardErrorAlone)
{
    // A plain file where the folder should be.
    const QString blocker = mScratch.filePath(QStringLiteral("not-a-folder"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString err = mScratch.filePath(QStringLiteral("err.txt"));
    QString file;
    {
        StreamToFile toErr(STDERR_FILENO, err);
        // A path cannot continue below a plain file, so the folder cannot be made whatever the
        // user's permissions.
        file = KovaDiagnosticsLog::installIn(QStringLiteral("kovari_test"), blocker + QStringLiteral("/Log"));
        spdlog::warn("still told");
        KovaDiagnosticsLog::uninstall();
    }
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(diagnosticsFileText(err).contains("still told"));
}

} // namespace
