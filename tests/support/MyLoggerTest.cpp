// The process-wide log handler (line format, run folder, rotation, UTF-8 files) and the
// per-level daily files of logger objects.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "FileHelper.h"
#include "KovaPlatform.h"
#include "KovaTestSupport.h"
#include "MyLogger.h"

namespace {

// Sends standard output to /dev/null for the lifetime of the object.
class QuietStdout
{
public:
    // Flushing first sends text that is already buffered to the real output. Descriptor 1 then
    // refers to /dev/null by itself, so the extra descriptor can be closed at once.
    QuietStdout()
    {
        std::fflush(stdout);
        mSaved = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
    ~QuietStdout()
    {
        // The flush has to come before the descriptor is put back, or lines still in the buffer
        // would show up in the test's output.
        std::fflush(stdout);
        dup2(mSaved, STDOUT_FILENO);
        close(mSaved);
    }

private:
    // A duplicate of the original standard output, held from constructor to destructor and closed
    // there.
    int mSaved;
};

// A file that cannot be opened reads as empty, just like an empty one. A check that some text is
// absent therefore needs another check showing that the file was there.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Calls the handler directly with an empty context, so the tests choose the level freely and do
// not depend on the handler being installed in Qt.
void emitMessage(QtMsgType type, const QString& text)
{
    MyLogger::OutputMessage(type, QMessageLogContext(), text);
}

// Every test runs on a clock of its own, set to just before midnight.
class MyLoggerTest : public kovatest::Test
{
protected:
    // Init takes the network's name from this file: "net1.old.kova" gives the folder "net1", cut
    // at the first dot. The local QFile closes when SetUp returns, so the text is on disk before a
    // test calls Init. The clock reads mNow at every call, so a test moves time by assigning to
    // it; it must not be used once the fixture is gone.
    void SetUp() override
    {
        QFile config(kovatest::baseDir() + QStringLiteral("config.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"__netfilepath": "C:\\nets\\net1.old.kova"})");
        MyLogger::setClock([this]() { return mNow; });
    }

    // Midnight is 1.875 seconds away: adding 1 ms stays on 4 March, adding 2 s gives 00:00:00.125
    // on 5 March.
    QDateTime mNow{QDate(2026, 3, 4), QTime(23, 59, 58, 125)};
};

TEST_F(MyLoggerTest, InitNamesTheRunFolderBelowTheNetworkLogFolder)
{
    MyLogger::Init();
    // cleanPath drops the slash at the end of the base folder, which would otherwise be doubled
    // before "Log".
    EXPECT_EQ(gLogDirPath, QDir::cleanPath(kovatest::baseDir()) + QStringLiteral("/Log/net1"));
    const QString prefix = gLogDirPath + QLatin1Char('/') + KovaPlatform::computerName() + QLatin1Char('-');
    // The computer name is compared as plain text, so characters in it that mean something in a
    // pattern do no harm. The assertion guards the cut below, which relies on the prefix being
    // there.
    ASSERT_TRUE(MyLogger::dateLogDirPath.startsWith(prefix)) << qPrintable(MyLogger::dateLogDirPath);
    const QString rest = MyLogger::dateLogDirPath.mid(prefix.size());
    // The test clock fixes everything up to the milliseconds, but not the digits after "_t", so
    // any number is accepted there.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^20260304_23_59_58_125_t\\d+$")).match(rest).hasMatch())
        << qPrintable(rest);
    EXPECT_TRUE(QFileInfo(MyLogger::dateLogDirPath).isDir());
}

TEST_F(MyLoggerTest, LinesCarryTimeLevelThreadAndTextInUtf8)
{
    MyLogger::Init();
    // The name stays on the thread between tests, so it is cleared here to get the empty
    // parentheses. The handler must look it up for each message, as the last line shows "(main)".
    QThread::currentThread()->setObjectName(QString());
    {
        QuietStdout quiet;
        emitMessage(QtDebugMsg, QStringLiteral("d"));
        // The place markers must come out unchanged; a line put together by repeated arg() calls
        // could fill them by mistake.
        emitMessage(QtWarningMsg, QStringLiteral("w %1 %2"));
        emitMessage(QtCriticalMsg, QStringLiteral("c"));
        emitMessage(QtInfoMsg, QStringLiteral("路段 faild"));
        QThread::currentThread()->setObjectName(QStringLiteral("main"));
        emitMessage(QtInfoMsg, QStringLiteral("named"));
    }
    // Closing the file makes sure every line is on disk before it is read back.
    MyLogger::CloseLogFile();
    const QString path = MyLogger::dateLogDirPath + QStringLiteral("/log_0.log");
    // The final newline would give an empty sixth piece, so empty parts are skipped. The size is
    // asserted because the loop below indexes the list.
    const QStringList lines = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    const QString stamp = QStringLiteral("^2026-03-04 23:59:58\\.125 ");
    const char* expected[] = {"[Debug] (): d", "[Warning] (): w %1 %2", "[Critical] (): c", "[Info] (): 路段 faild",
                              "[Info] (main): named"};
    // Only the expected text is escaped, since its brackets and parentheses must match literally;
    // the stamp and the closing "$" remain pattern syntax.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(QRegularExpression(stamp + QRegularExpression::escape(QString::fromUtf8(expected[i])) + "$")
                        .match(lines[i])
                        .hasMatch())
            << qPrintable(lines[i]);
    }
    // The mask must come out empty: mode 0600 passes, while 0644 fails on both read bits.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());
}

// A message after closing must reopen log_0.log for appending. Truncating it, or moving on to
// log_1.log, would leave one line instead of two.
TEST_F(MyLoggerTest, CloseLogFileThenAppendToTheSameFile)
{
    MyLogger::Init();
    QuietStdout quiet;
    emitMessage(QtInfoMsg, QStringLiteral("one"));
    MyLogger::CloseLogFile();
    emitMessage(QtInfoMsg, QStringLiteral("two"));
    MyLogger::CloseLogFile();
    const QByteArray text = readAll(MyLogger::dateLogDirPath + QStringLiteral("/log_0.log"));
    EXPECT_EQ(text.count('\n'), 2);
    EXPECT_TRUE(text.contains("one") && text.contains("two"));
}

TEST_F(MyLoggerTest, RotatesAfterTheLineLimit)
{
    // 400000 lines unless set otherwise; a small limit keeps the test short.
    EXPECT_EQ(MyLogger::kMaxLinesPerFile, 400000u);
    // The limit in force must still be the default here, so a test that lowers it may not leave it
    // lowered for the next one.
    EXPECT_EQ(MyLogger::maxLinesPerFile(), 400000u);
    MyLogger::setMaxLinesPerFile(3);
    MyLogger::Init();
    {
        QuietStdout quiet;
        // With a limit of 3, the first three messages fill log_0.log and the fourth opens
        // log_1.log. The counts and endings below show that no line is lost or written twice at
        // the change.
        for (const char* text : {"x", "y", "last of first", "first of second"})
            emitMessage(QtInfoMsg, QString::fromLatin1(text));
    }
    MyLogger::CloseLogFile();
    const QByteArray first = readAll(MyLogger::dateLogDirPath + QStringLiteral("/log_0.log"));
    const QByteArray second = readAll(MyLogger::dateLogDirPath + QStringLiteral("/log_1.log"));
    EXPECT_EQ(first.count('\n'), 3);
    EXPECT_TRUE(first.endsWith("last of first\n"));
    EXPECT_EQ(second.count('\n'), 1);
    EXPECT_TRUE(second.endsWith("first of second\n"));
}

TEST_F(MyLoggerTest, InitStartsTheNewRunFolderAtItsFirstFile)
{
    MyLogger::setMaxLinesPerFile(1);
    MyLogger::Init();
    const QString firstFolder = MyLogger::dateLogDirPath;
    QuietStdout quiet;
    emitMessage(QtInfoMsg, QStringLiteral("a"));
    emitMessage(QtInfoMsg, QStringLiteral("b")); // second file of the first folder, left open
    // The folder name carries milliseconds, so going from 125 to 126 is enough to get a new
    // folder.
    mNow = mNow.addMSecs(1);
    MyLogger::Init();
    ASSERT_NE(MyLogger::dateLogDirPath, firstFolder);
    emitMessage(QtInfoMsg, QStringLiteral("c"));
    MyLogger::CloseLogFile();
    // The second Init has to let go of the open log_1.log and start again at number 0: "c" belongs
    // in the new folder's log_0.log, neither in the old file nor in a log_2.log.
    EXPECT_TRUE(readAll(firstFolder + QStringLiteral("/log_1.log")).endsWith("b\n"));
    EXPECT_TRUE(readAll(MyLogger::dateLogDirPath + QStringLiteral("/log_0.log")).endsWith("c\n"));
    EXPECT_FALSE(readAll(firstFolder + QStringLiteral("/log_1.log")).contains("c\n"));
}

TEST_F(MyLoggerTest, MessageBeforeInitWritesNoFile)
{
    // A run folder has not been named yet: the line reaches standard output only, and no
    // log file appears in the file-system root or the working folder.
    ASSERT_TRUE(MyLogger::dateLogDirPath.isEmpty());
    // An empty folder name followed by "/log_0.log" would point at the root. Such a file may
    // already exist there, so its presence and size are compared before and after instead of
    // expecting none.
    const bool rootHadFile = QFileInfo::exists(QStringLiteral("/log_0.log"));
    const qint64 rootSize = QFileInfo(QStringLiteral("/log_0.log")).size();
    {
        QuietStdout quiet;
        emitMessage(QtWarningMsg, QStringLiteral("early"));
    }
    // Closing must also work when no file was ever opened.
    MyLogger::CloseLogFile();
    EXPECT_EQ(QFileInfo::exists(QStringLiteral("/log_0.log")), rootHadFile);
    EXPECT_EQ(QFileInfo(QStringLiteral("/log_0.log")).size(), rootSize);
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/log_0.log")));
    // After Init the next message goes to the run's first file.
    MyLogger::Init();
    {
        QuietStdout quiet;
        emitMessage(QtWarningMsg, QStringLiteral("later"));
    }
    MyLogger::CloseLogFile();
    const QByteArray text = readAll(MyLogger::dateLogDirPath + QStringLiteral("/log_0.log"));
    // The early line is not kept back and written once the folder is known.
    EXPECT_FALSE(text.contains("early"));
    EXPECT_TRUE(text.contains("later"));
}

TEST_F(MyLoggerTest, ResetHandlerGivesTheStartState)
{
    // A year that the system clock will not show, so the check after the reset can tell which
    // clock is in use.
    mNow = QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5));
    MyLogger::setMaxLinesPerFile(1);
    MyLogger::Init();
    {
        QuietStdout quiet;
        emitMessage(QtInfoMsg, QStringLiteral("a"));
        emitMessage(QtInfoMsg, QStringLiteral("b"));
    }
    // The reset empties the static path, so the folder is remembered for the last check. With a
    // limit of 1, "b" is in log_1.log, which is still open when the reset comes.
    const QString folder = MyLogger::dateLogDirPath;
    MyLogger::resetHandler();
    EXPECT_TRUE(MyLogger::dateLogDirPath.isEmpty());
    EXPECT_TRUE(gLogDirPath.isEmpty());
    EXPECT_EQ(MyLogger::maxLinesPerFile(), MyLogger::kMaxLinesPerFile);
    EXPECT_NE(MyLogger::now().date().year(), 1999); // the system clock again
    // The file was closed with its line written.
    EXPECT_EQ(readAll(folder + QStringLiteral("/log_1.log")).count('\n'), 1);
}

// These writers work without Init: the folder comes from the logger's name, and the file from the
// level and the clock's date, as in info_20260304.log.
TEST_F(MyLoggerTest, InstanceWritersAppendToDailyLevelFiles)
{
    MyLogger logger(QStringLiteral("db"));
    const QString day = QStringLiteral("20260304");
    const QString folder = FileHelper::logDir(QStringLiteral("db"));
    struct Case
    {
        // The parameter type picks the text overload, since info also takes a JSON object.
        void (MyLogger::*write)(const QString&);
        const char* level;
    };
    const Case cases[] = {{&MyLogger::info, "info"}, {&MyLogger::warn, "warn"}, {&MyLogger::error, "error"}};
    for (const Case& c : cases) {
        (logger.*c.write)(QStringLiteral("第一行\n"));
        (logger.*c.write)(QStringLiteral("second\n"));
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.level) + QLatin1Char('_') + day + ".log";
        // Texts are stored as given, without stamp or level, and the newlines are the caller's
        // own. The file is read while the logger is alive, so each call must have written its text
        // through.
        EXPECT_EQ(readAll(path), QStringLiteral("第一行\nsecond\n").toUtf8()) << c.level;
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    }
    logger.info(QJsonObject{{"k", 1}});
    EXPECT_TRUE(readAll(folder + "/info_" + day + ".log").endsWith("{\n    \"k\": 1\n}\n"));

    // No effect at all.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    logger.sysInfo(QStringLiteral("system\n"));
    logger.sysError(QStringLiteral("system\n"));
    logger.shutdown();
    // The list would reveal a new file, and the count below a line added to the existing info
    // file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    EXPECT_EQ(readAll(folder + "/info_" + day + ".log").count("system"), 0);

    // Past midnight the texts go to the next day's files.
    mNow = mNow.addSecs(2);
    // The same logger object is used on, so the date has to be taken at each write and not once at
    // construction.
    logger.warn(QStringLiteral("tomorrow\n"));
    EXPECT_EQ(readAll(folder + "/warn_20260305.log"), QByteArray("tomorrow\n"));
    EXPECT_EQ(readAll(folder + "/warn_" + day + ".log"), QStringLiteral("第一行\nsecond\n").toUtf8());
}

TEST(MyLoggerMeta, ClassNameAndCast)
{
    MyLogger logger;
    EXPECT_STREQ(logger.metaObject()->className(), "MyLogger");
    EXPECT_EQ(logger.qt_metacast("MyLogger"), static_cast<void*>(&logger));
    // The cast to QObject comes before the one to void, so that the address compared is that of
    // the base part.
    EXPECT_EQ(logger.qt_metacast("QObject"), static_cast<void*>(static_cast<QObject*>(&logger)));
}

} // namespace
