// The native launcher program, run as a child process the way a user starts it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

#include <signal.h>

#include "KovaPlatform.h"
#include "KovaTestSupport.h"

namespace {
class LauncherProgramTest : public kovatest::Test
{
protected:
    static QString buildFolder() { return QCoreApplication::applicationDirPath(); }
    static QString windowLibrary() { return KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_WIN")); }

    // A copy of the program in a folder of its own, with the window library beside it or not,
    // started with one network file argument; the other libraries it links are found through
    // the library path.
    std::unique_ptr<QProcess> launch(const QString& folder, bool withWindowLibrary)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/kovari");
        EXPECT_TRUE(QFile::copy(buildFolder() + QStringLiteral("/kovari"), program));
        EXPECT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
        if (withWindowLibrary) {
            EXPECT_TRUE(QFile::link(buildFolder() + QLatin1Char('/') + windowLibrary(),
                                    folder + QLatin1Char('/') + windowLibrary()));
        }
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), buildFolder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), kovatest::tempRoot() + QStringLiteral("/xdg"));
        process->setProcessEnvironment(environment);
        process->start(program, {folder + QStringLiteral("/crossroads.kova")});
        EXPECT_TRUE(process->waitForStarted(60000)) << qPrintable(process->errorString());
        return process;
    }
    // The window's first show announces the plug-in scan on standard output.
    static testing::AssertionResult waitForWindow(QProcess& process)
    {
        QByteArray output;
        while (!output.contains("loadPlugins") && process.state() == QProcess::Running &&
               process.waitForReadyRead(60000))
            output += process.readAllStandardOutput();
        if (output.contains("loadPlugins"))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << output.constData() << process.readAllStandardError().constData();
    }
};
} // namespace

TEST_F(LauncherProgramTest, WithoutTheWindowLibraryBesideItTheLauncherSaysSoAndFails)
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/lonely");
    std::unique_ptr<QProcess> process = launch(folder, false);
    ASSERT_TRUE(process->waitForFinished(60000)) << qPrintable(process->errorString());

    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 1);
    const QString errors = QString::fromUtf8(process->readAllStandardError());
    EXPECT_TRUE(
        errors.contains(QStringLiteral("启动失败：无法加载窗口库 ") + folder + QLatin1Char('/') + windowLibrary()))
        << qPrintable(errors);
}

TEST_F(LauncherProgramTest, TheLauncherStartsTheWindowFromItsOwnFolder)
{
    // The program's folder becomes the base folder, so the start-up configuration is written there.
    const QString folder = kovatest::tempRoot() + QStringLiteral("/host");
    std::unique_ptr<QProcess> process = launch(folder, true);

    EXPECT_TRUE(waitForWindow(*process));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/config.json")));
    process->kill();
    process->waitForFinished(60000);
}

// A workbench that dies of a fatal signal (here sent to it once its window is up, as a fault in
// the window would raise it) leaves its crash report in its own folder, the workspace that
// scripts/start.sh starts it from, and still dies of that signal.
TEST_F(LauncherProgramTest, AFatalSignalLeavesACrashReportInTheWorkspace)
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/crashing");
    std::unique_ptr<QProcess> process = launch(folder, true);
    ASSERT_TRUE(waitForWindow(*process));
    ASSERT_EQ(::kill(pid_t(process->processId()), SIGSEGV), 0);
    ASSERT_TRUE(process->waitForFinished(60000));
    EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);

    const QFileInfoList reports = QDir(folder).entryInfoList({QStringLiteral("kova_*.dmp")}, QDir::Files, QDir::Name);
    ASSERT_EQ(reports.size(), 1) << qPrintable(QDir(folder).entryList().join(QLatin1Char(' ')));
    QFile report(reports.first().filePath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.startsWith("Kovari crash report\nsignal: 11 (SIGSEGV)")) << text.left(200).constData();
    EXPECT_TRUE(text.endsWith("end of report\n"));
}
