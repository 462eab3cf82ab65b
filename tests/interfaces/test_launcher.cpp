// The native launcher against stand-in window libraries placed under the window library's
// file name in a private folder: with and without "classFactoryWithFilePath", without
// "classFactory", a file that is no library, and no file at all.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QMainWindow>
#include <QStringList>

#include <memory>

#include "FileHelper.h"
#include "KovaLauncher.h"
#include "KovaTestSupport.h"

namespace {

// Message texts in order of arrival, without type or source. The list is global because Qt takes a
// plain function as message handler, which has no object to store them in.
QStringList gLauncherLog;

void launcherLogHandler(QtMsgType, const QMessageLogContext&, const QString& text)
{
    gLauncherLog << text;
}

class LauncherTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        gLauncherLog.clear();
        // The handler applies to the whole process, so messages from the launcher land in the list
        // that was just emptied.
        qInstallMessageHandler(launcherLogHandler);
    }

    // A host folder holding `libraryFile` under the window library's name (none when empty);
    // returns the absolute path of a host program in it.
    QByteArray hostWith(const QString& folderName, const QString& libraryFile)
    {
        const QString folder = kovatest::tempRoot() + QLatin1Char('/') + folderName;
        EXPECT_TRUE(QDir().mkpath(folder));
        if (!libraryFile.isEmpty()) {
            const QString target = folder + QLatin1Char('/') + KovaLauncher::windowLibraryFileName();
            // QFile::copy refuses to overwrite, and two tests share the folder "factory", so a
            // library left by the earlier one has to go first.
            QFile::remove(target);
            EXPECT_TRUE(QFile::copy(libraryFile, target)) << qPrintable(libraryFile);
        }
        // The host program itself is never created, since the launcher needs the path for its
        // folder alone. The local 8-bit encoding is the form in which argv arrives on a command
        // line.
        return (folder + QStringLiteral("/host")).toLocal8Bit();
    }

    // Calls the launcher the way main would, with one argument and a closing null. argv0 is taken
    // by reference because argv points into its buffer, which must outlive the call; the caller
    // takes charge of the returned window.
    QMainWindow* launch(QByteArray& argv0, const QString& netFile)
    {
        char* argv[] = {argv0.data(), nullptr};
        return kovari(1, argv, netFile);
    }
};

} // namespace

TEST_F(LauncherTest, LibraryFileNameIsThePlatformsSharedLibraryName)
{
    EXPECT_EQ(KovaLauncher::windowLibraryFileName(), QStringLiteral("libKOVA_WIN.so"));
}

TEST_F(LauncherTest, ClassFactoryIsCalledWithAnExplicitZeroFlag)
{
    QByteArray host = hostWith(QStringLiteral("factory"), QStringLiteral(KOVA_FAKE_WIN_FACTORY));
    std::unique_ptr<QMainWindow> window(launch(host, QString()));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("classFactory"));
    EXPECT_EQ(window->property("factoryFlag").toInt(), 0);
}

TEST_F(LauncherTest, NetworkFileGoesToClassFactoryWithFilePathAsUtf8)
{
    QByteArray host = hostWith(QStringLiteral("withfile"), QStringLiteral(KOVA_FAKE_WIN_WITHFILE));
    // The folder name is outside ASCII on purpose: a conversion with another encoding on the way
    // to the factory would change it, and the comparison below would fail.
    const QString netFile = QStringLiteral("/data/路网/test.kova");
    std::unique_ptr<QMainWindow> window(launch(host, netFile));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("classFactoryWithFilePath"));
    EXPECT_EQ(window->property("netFile").toString(), netFile);
    EXPECT_FALSE(gLauncherLog.contains(KovaLauncher::msgFactoryFailed));
}

// With a network file the launcher insists on classFactoryWithFilePath. It does not fall back to
// the plain factory, which this library does have, since that would open a window without the
// file.
TEST_F(LauncherTest, NetworkFileAgainstLibraryWithoutFilePathFactoryFails)
{
    QByteArray host = hostWith(QStringLiteral("factory"), QStringLiteral(KOVA_FAKE_WIN_FACTORY));
    EXPECT_EQ(launch(host, QStringLiteral("/tmp/x.kova")), nullptr);
    EXPECT_TRUE(gLauncherLog.contains(QStringLiteral("创建工厂方法指针失败"))) << qPrintable(gLauncherLog.join('|'));
}

TEST_F(LauncherTest, LibraryWithoutClassFactoryGivesNullSilently)
{
    QByteArray host = hostWith(QStringLiteral("nofactory"), QStringLiteral(KOVA_FAKE_WIN_NOFACTORY));
    EXPECT_EQ(launch(host, QString()), nullptr);
    // section(0, -2) drops the last part of the path, so ".../nofactory/host" becomes
    // ".../nofactory".
    const QString libraryPath = QString::fromLocal8Bit(host).section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') +
                                KovaLauncher::windowLibraryFileName();
    // Comparing the whole log shows that nothing follows the library path, unlike the network-file
    // case, which reports the missing factory.
    EXPECT_EQ(gLauncherLog, QStringList{libraryPath});
}

TEST_F(LauncherTest, MissingLibraryLogsOnlyThePathAndSetsTheBaseFolder)
{
    QByteArray host = hostWith(QStringLiteral("empty"), QString());
    const QString folder = kovatest::tempRoot() + QStringLiteral("/empty/");
    EXPECT_EQ(launch(host, QString()), nullptr);
    EXPECT_EQ(gLauncherLog, QStringList{folder + KovaLauncher::windowLibraryFileName()});
    // The base folder is set even though the launch failed, and it ends with a slash.
    EXPECT_EQ(FileHelper::appDir(), folder);
}

TEST_F(LauncherTest, FileThatIsNoLibraryFailsToLoad)
{
    const QString junk = kovatest::tempRoot() + QStringLiteral("/junk.bin");
    {
        // The inner block closes the file, so its text is written out before hostWith copies it.
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a shared library\n");
    }
    QByteArray host = hostWith(QStringLiteral("junk"), junk);
    EXPECT_EQ(launch(host, QString()), nullptr);
    EXPECT_TRUE(gLauncherLog.contains(QStringLiteral("加载动态库失败"))) << qPrintable(gLauncherLog.join('|'));
}

TEST_F(LauncherTest, RelativeArgv0UsesTheExecutablesRealFolder)
{
    const QString exeFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // hostFolder sends a relative path to the executable's folder even when it contains a slash,
    // while baseFolder below resolves "./kovari" against the current folder.
    EXPECT_EQ(KovaLauncher::hostFolder("host"), exeFolder);
    EXPECT_EQ(KovaLauncher::hostFolder("./sub/host"), exeFolder);
    EXPECT_EQ(KovaLauncher::hostFolder(nullptr), exeFolder);
    EXPECT_EQ(KovaLauncher::hostFolder("/opt/kova/bin/host"), QStringLiteral("/opt/kova/bin/"));
    // The root folder keeps its slash and does not become an empty string.
    EXPECT_EQ(KovaLauncher::hostFolder("/host"), QStringLiteral("/"));
}

// The base folder is where the user started the program from: "./kovari" through a link in a
// workspace is that workspace, never the folder the link points into.
TEST_F(LauncherTest, TheBaseFolderIsTheInvokedPathsFolderWithLinksNotFollowed)
{
    const QString workspace = kovatest::tempRoot() + QStringLiteral("/workspace-link");
    ASSERT_TRUE(QDir().mkpath(workspace));
    const QString link = workspace + QStringLiteral("/kovari");
    // Creating a link fails when the name is already taken.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), link));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workspace));
    // Read back from the system instead of reusing workspace, because the current folder may be
    // reported under another spelling when the temporary folder is itself reached through a link.
    const QString here = QDir::currentPath() + QLatin1Char('/');
    struct Case
    {
        const char* argv0;
        QString expected;
    };
    // A relative path with a slash is joined to the current folder, with ".." resolved; a bare
    // name gives the executable's folder; an absolute path keeps its own. So "sub/dir/kovari"
    // gives here + "sub/dir/".
    const Case cases[] = {
        {"./kovari", here},
        {"kovari", QCoreApplication::applicationDirPath() + QLatin1Char('/')}, // a PATH search
        {"../workspace-link/kovari", here},
        {"sub/dir/kovari", here + QStringLiteral("sub/dir/")},
        {"/opt/kova/bin/kovari", QStringLiteral("/opt/kova/bin/")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KovaLauncher::baseFolder(c.argv0), c.expected) << c.argv0;
    EXPECT_EQ(KovaLauncher::baseFolder(link.toLocal8Bit().constData()), workspace + QLatin1Char('/'));
    // The current folder belongs to the whole process, so later tests need it put back.
    QDir::setCurrent(before);
}

TEST_F(LauncherTest, OneArgumentFormKeepsTheBaseFolder)
{
    // The expected null needs a folder without the window library. When one lies beside the test
    // program, the check moves to a child process; the copy finds no library beside itself, takes
    // the lower branch and so starts no further child.
    if (QFile::exists(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                      KovaLauncher::windowLibraryFileName())) {
        // Every program of the build lands beside the window library: this case runs in a copy of
        // the test program in a folder of its own, its libraries found through the build's folder.
        const QString folder = kovatest::tempRoot() + QStringLiteral("/lonely-host");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString copy = folder + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), QCoreApplication::applicationDirPath());
        // Inherited sharding settings could assign the child's single test to another shard, and
        // it would then run nothing.
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(copy, {QStringLiteral("--gtest_filter=LauncherTest.OneArgumentFormKeepsTheBaseFolder")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // Exit code 0 is also what a run with no matching test returns, so the output has to
        // confirm that one test passed.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
        return;
    }
    // A folder no launch would choose, so a changed base folder would be noticed.
    FileHelper::setBaseDirPath(QStringLiteral("/nowhere/base/"));
    EXPECT_EQ(kovari(QString()), nullptr);
    EXPECT_EQ(FileHelper::appDir(), QStringLiteral("/nowhere/base/"));
    // The library is looked for beside the executable, not in the base folder set above.
    EXPECT_EQ(gLauncherLog, QStringList{QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                        KovaLauncher::windowLibraryFileName()});
}
