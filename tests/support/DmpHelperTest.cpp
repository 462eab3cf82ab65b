// Crash reports: a child process crashes with each fatal signal and leaves an
// owner-only report with a backtrace in the base folder, and dies of the same signal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>

#include "DmpHelper.h"
#include "FileHelper.h"
#include "KovaTestSupport.h"

namespace {

// Reports named kova_<ms>.dmp in a folder, newest last.
QFileInfoList dumpsIn(const QString& folder)
{
    return QDir(folder).entryInfoList({QStringLiteral("kova_*.dmp")}, QDir::Files, QDir::Time | QDir::Reversed);
}

// The pointee is volatile, so the store through this null pointer has to be carried out and cannot
// be optimised away before it faults.
volatile int* gDmpTestNull = nullptr;

// Not checked by the undefined-behaviour sanitizer: the invalid access is the point.
[[noreturn]] __attribute__((no_sanitize("undefined"))) void crashWith(int sig)
{
    // Called in the death test's child after the base folder was set there, so whatever it
    // installs stays out of the test process.
    DmpHelper::setupDump();
    if (sig == SIGSEGV)
        *gDmpTestNull = 1; // a real invalid access
    if (sig == SIGABRT)
        std::abort();
    raise(sig);
    // Reached only when the raised signal did not end the process; exiting with 0 then makes
    // KilledBySignal fail, and the function still never returns.
    std::_Exit(0);
}

void checkReport(const QFileInfo& info, int sig, qint64 notBefore)
{
    const QString name = info.fileName();
    // "kova_" takes 5 characters and ".dmp" 4: "kova_1700000000123.dmp" has 22, so mid(5, 13)
    // yields the 13 digits. A name without a number yields 0 and fails the lower bound.
    const qint64 ms = name.mid(5, name.size() - 9).toLongLong();
    EXPECT_GE(ms, notBefore) << qPrintable(name);
    EXPECT_LE(ms, QDateTime::currentMSecsSinceEpoch()) << qPrintable(name);
    struct stat st
    {};
    ASSERT_EQ(stat(QFile::encodeName(info.filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(info.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("Kovari crash report\n"));
    // The trailing space ends the number, so signal 7 does not match a line for signal 70.
    EXPECT_TRUE(text.contains("signal: " + QByteArray::number(sig) + " ")) << text.constData();
    EXPECT_TRUE(text.contains("backtrace:\n"));
    EXPECT_TRUE(text.contains("end of report\n"));
    // At least one frame line after the header.
    const int frames = text.mid(text.indexOf("backtrace:\n")).count('\n');
    // Two of the three newlines belong to the "backtrace:" line and the closing line, which leaves
    // one for a frame.
    EXPECT_GE(frames, 3);
}

TEST(DmpHelperDeathTest, EachFatalSignalLeavesAReportAndKillsTheProcess)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
    for (int sig : fatalSignals) {
        // A separate folder for each signal lets the check below expect exactly one report.
        const QString folder = kovatest::tempRoot() + QStringLiteral("/dumps_") + QString::number(sig) + '/';
        QDir().mkpath(folder);
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        // The "fast" style forks without starting the executable again, so the child sees folder
        // and sig as they stand, and the base folder it sets is gone with it.
        EXPECT_EXIT(
            {
                FileHelper::setBaseDirPath(folder);
                crashWith(sig);
            },
            ::testing::KilledBySignal(sig), "")
            << sig;
        const QFileInfoList dumps = dumpsIn(folder);
        ASSERT_EQ(dumps.size(), 1) << sig;
        checkReport(dumps.first(), sig, start);
    }
}

TEST(DmpHelperDeathTest, FileNameFollowsTheStoredBaseFolder)
{
    FileHelper::setBaseDirPath(QStringLiteral("/srv/app/"));
    // The name brings its own separator and the stored base is not trimmed, hence the two slashes.
    EXPECT_EQ(DmpHelper::dumpFilePath(1700000000123), QStringLiteral("/srv/app//kova_1700000000123.dmp"));
    FileHelper::setBaseDirPath(kovatest::baseDir());
}

TEST(DmpHelperDeathTest, WithoutBaseFolderTheReportAvoidsTheRoot)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const QString exeFolder = QCoreApplication::applicationDirPath();
    // Without a base folder the report lands in the executable's folder, never in "/".
    FileHelper::setBaseDirPath(QString());
    EXPECT_TRUE(DmpHelper::dumpFilePath(5).startsWith(exeFolder + QStringLiteral("/kova_5")));
    FileHelper::setBaseDirPath(kovatest::baseDir());

    const QFileInfoList rootBefore = dumpsIn(QStringLiteral("/"));
    // This folder may already hold reports, so the test compares before and after instead of
    // expecting a single file.
    const QFileInfoList exeBefore = dumpsIn(exeFolder);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EXIT(
        {
            FileHelper::setBaseDirPath(QString());
            crashWith(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(dumpsIn(QStringLiteral("/")).size(), rootBefore.size());
    const QFileInfoList exeAfter = dumpsIn(exeFolder);
    ASSERT_EQ(exeAfter.size(), exeBefore.size() + 1);
    for (const QFileInfo& info : exeAfter) {
        if (!exeBefore.contains(info)) {
            checkReport(info, SIGSEGV, start);
            QFile::remove(info.filePath());
        }
    }
}

} // namespace
