// The native launcher program, run as a child process the way a user starts it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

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

    // The window's first show announces the plug-in scan on standard output.
    QByteArray output;
    while (!output.contains("loadPlugins") && process->state() == QProcess::Running && process->waitForReadyRead(60000))
        output += process->readAllStandardOutput();
    EXPECT_TRUE(output.contains("loadPlugins")) << output.constData() << process->readAllStandardError().constData();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/config.json")));
    process->kill();
    process->waitForFinished(60000);
}
