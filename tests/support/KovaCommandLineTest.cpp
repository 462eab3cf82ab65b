// The programs' command line: help and version on standard output with 0, a bad argument on
// standard error with 2 and the usage, Qt's own window options let through, values read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "KovaCommandLine.h"
#include "KovaTestSupport.h"

namespace {

// Standard output and standard error into two files while the object lives.
class CapturedStreams
{
public:
    explicit CapturedStreams(const QTemporaryDir& dir)
        : mOutPath(dir.filePath(QStringLiteral("out"))), mErrPath(dir.filePath(QStringLiteral("err")))
    {
        std::fflush(stdout);
        std::fflush(stderr);
        mSavedOut = redirect(STDOUT_FILENO, mOutPath);
        mSavedErr = redirect(STDERR_FILENO, mErrPath);
    }
    ~CapturedStreams() { restore(); }
    void restore()
    {
        if (mSavedOut < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(mSavedOut, STDOUT_FILENO);
        dup2(mSavedErr, STDERR_FILENO);
        close(mSavedOut);
        close(mSavedErr);
        mSavedOut = mSavedErr = -1;
    }
    QString out() const { return read(mOutPath); }
    QString err() const { return read(mErrPath); }

private:
    static int redirect(int fd, const QString& path)
    {
        const int saved = dup(fd);
        const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, fd);
        close(file);
        return saved;
    }
    static QString read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString mOutPath;
    QString mErrPath;
    int mSavedOut = -1;
    int mSavedErr = -1;
};

class KovaCommandLineTest : public kovatest::Test
{
protected:
    // A program shaped like kovari_offscreen: one network, --period with a value, a switch.
    static void declare(KovaCommandLine& line)
    {
        line.addOptions({{{QStringLiteral("period")}, QStringLiteral("seconds"), QStringLiteral("Seconds to run.")},
                         {{QStringLiteral("digest")}, QString(), QStringLiteral("Prints the digest.")}});
        line.addPositional(QStringLiteral("network"), QStringLiteral("The network file."), QStringLiteral("[network]"));
    }
    QTemporaryDir mScratch;
};

TEST_F(KovaCommandLineTest, AnswersHelpVersionAndBadArgumentsWithTheirCodeAndStream)
{
    struct Case
    {
        QStringList arguments;
        int code;        // -1: the program goes on
        const char* out; // text standard output holds (empty: nothing at all)
        const char* err; // text standard error holds (empty: nothing at all)
    };
    const Case cases[] = {
        {{}, -1, "", ""},
        {{"net.kova", "--period", "300", "--digest"}, -1, "", ""},
        {{"--period=300", "net.kova"}, -1, "", ""},
        // Qt's options of a window program are the application object's, not errors.
        {{"-platform", "offscreen", "-style", "fusion", "net.kova"}, -1, "", ""},
        {{"--help"}, 0, "--period <seconds>", ""},
        {{"-h"}, 0, "Usage: kovari_try", ""},
        {{"--help-all"}, 0, "Usage: kovari_try", ""},
        {{"net.kova", "--version"}, 0, "kovari_try ", ""},
        {{"--no-such"}, 2, "", "kovari_try: Unknown option 'no-such'."},
        {{"--period"}, 2, "", "Missing value after '--period'."},
        {{"a.kova", "b.kova"}, 2, "", "Unexpected argument 'b.kova'."},
        // Help asked for beside a bad argument: the error wins, with the usage.
        {{"--help", "--no-such"}, 2, "", "Usage: kovari_try"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        KovaCommandLine line(QStringLiteral("kovari_try"), QStringLiteral("Tries the command line."));
        declare(line);
        CapturedStreams streams(mScratch);
        const int code = line.parse(QStringList{QStringLiteral("kovari_try")} + c.arguments);
        streams.restore();
        EXPECT_EQ(code, c.code);
        if (*c.out)
            EXPECT_TRUE(streams.out().contains(QString::fromUtf8(c.out))) << streams.out().toStdString();
        else
            EXPECT_TRUE(streams.out().isEmpty()) << streams.out().toStdString();
        if (*c.err)
            EXPECT_TRUE(streams.err().contains(QString::fromUtf8(c.err))) << streams.err().toStdString();
        else
            EXPECT_TRUE(streams.err().isEmpty()) << streams.err().toStdString();
    }
}

TEST_F(KovaCommandLineTest, VersionNamesTheProgramAndTheRelease)
{
    KovaCommandLine line(QStringLiteral("kovari_try"), QString());
    CapturedStreams streams(mScratch);
    EXPECT_EQ(line.parse(QStringList{QStringLiteral("/some/where/kovari_try"), QStringLiteral("--version")}), 0);
    streams.restore();
    EXPECT_EQ(streams.out(), QStringLiteral("kovari_try %1\n").arg(KovaCommandLine::version()));
    EXPECT_FALSE(KovaCommandLine::version().isEmpty());
}

TEST_F(KovaCommandLineTest, ValuesAreReadBackAfterTheParse)
{
    KovaCommandLine line(QStringLiteral("kovari_try"), QString());
    declare(line);
    ASSERT_EQ(
        line.parse(QStringList{QStringLiteral("kovari_try"), QStringLiteral("-platform"), QStringLiteral("offscreen"),
                               QStringLiteral("路网.kova"), QStringLiteral("--period"), QStringLiteral("45")}),
        -1);
    EXPECT_EQ(line.value(QStringLiteral("period")), QStringLiteral("45"));
    EXPECT_FALSE(line.isSet(QStringLiteral("digest")));
    EXPECT_EQ(line.positionalArguments(), QStringList{QStringLiteral("路网.kova")});
}

} // namespace
