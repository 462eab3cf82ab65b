// Entry point of every test executable. ctest starts one process per shard of an executable;
// each process gets its own temporary base folder and XDG_CONFIG_HOME so that parallel test
// processes share no configuration file, log folder or per-user settings, and within a process
// every test starts from the start state (resetGlobalState before and after each test).
#include "KovaTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <sys/fsuid.h>
#include <unistd.h>
#include <map>

#include <spdlog/spdlog.h>

#include "DmpHelper.h"
#include "FileHelper.h"
#include "KovaDialogService.h"
#include "MyLogger.h"

namespace {
QTemporaryDir* gTempDir = nullptr;

std::multimap<int, void (*)()>& registeredResets()
{
    static std::multimap<int, void (*)()> resets;
    return resets;
}

// The folders below the private folder that the test main hands to the process.
void makeProcessFolders()
{
    const QString root = kovatest::tempRoot();
    QDir().mkpath(root + QStringLiteral("/xdg"));
    QDir().mkpath(root + QStringLiteral("/tmp")); // TMPDIR of the process and its children
    QDir().mkpath(kovatest::baseDir());
    // A private runtime folder (owner-only, as the toolkit requires) instead of its warning.
    const QString runtime = root + QStringLiteral("/xdgruntime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Empties the private folder: files a test made are gone for the next one.
void emptyProcessFolder()
{
    if (!gTempDir)
        return;
    QDir root(gTempDir->path());
    const QFileInfoList entries =
        root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    makeProcessFolders();
}

class ResetBetweenTests : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { kovatest::resetGlobalState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { kovatest::resetGlobalState(); }
};
} // namespace

namespace kovatest {
PermissionsEnforced::PermissionsEnforced()
{
    if (geteuid() != 0)
        return;
    // "nobody" may pass through the private folder (and the folders above it) to the files a
    // test makes readable or writable for others.
    QFile::setPermissions(tempRoot(), QFile::permissions(tempRoot()) | QFile::ExeOther);
    // Group first: with the root group the group's bits, not the others', would apply.
    setfsgid(65534);
    setfsuid(65534);
    mSwitched = true;
}

PermissionsEnforced::~PermissionsEnforced()
{
    if (mSwitched) {
        setfsuid(0);
        setfsgid(0);
    }
}

void setInterfaceLanguage(const char* language)
{
    if (language)
        gJsonConfig.insert(QStringLiteral("__language"), QString::fromUtf8(language));
    else
        gJsonConfig.remove(QStringLiteral("__language"));
}

QString tempRoot()
{
    return gTempDir ? gTempDir->path() : QDir::tempPath();
}
QString baseDir()
{
    return tempRoot() + QStringLiteral("/base/");
}
QString fixturesDir()
{
    return QStringLiteral(KOVA_TEST_FIXTURES);
}

void stopIfSetUpFailed()
{
    if (!::testing::Test::HasFatalFailure())
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fflush(stdout);
    std::fprintf(stderr,
                 "FAILED: %s.%s: the fixture's set-up failed (the failure above names the cause); the cases "
                 "after it are not run\n",
                 test ? test->test_suite_name() : "?", test ? test->name() : "?");
    std::fflush(stderr);
    gTempDir->remove();
    std::_Exit(1);
}

bool removeFolder(const QString& path)
{
    if (path.isEmpty() || QDir::isRelativePath(path)) {
        ADD_FAILURE() << "refused to remove the folder \"" << path.toStdString()
                      << "\": not an absolute path (the working folder or one in it)";
        return false;
    }
    return QDir(path).removeRecursively();
}

bool registerReset(ResetLayer layer, void (*reset)())
{
    registeredResets().emplace(static_cast<int>(layer), reset);
    return true;
}

void resetGlobalState()
{
    // Highest library first: a network is released before the connections below it close.
    const auto& resets = registeredResets();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it)
        it->second();

    KovaDialogService::setInstance(nullptr);
    qInstallMessageHandler(nullptr);
    MyLogger::resetHandler();
    gJsonConfig = QJsonObject();
    gExitCode = 0;
    FileHelper::setBaseDirPath(baseDir());
    emptyProcessFolder();
}
} // namespace kovatest

int main(int argc, char** argv)
{
    // Tests run without a locale of their own: the C locale, as under CI.
    unsetenv("LANG");
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt Quick pages (the online map) draw without OpenGL there.
    setenv("QT_QUICK_BACKEND", "software", 0);

    QTemporaryDir tempDir(QDir::tempPath() + QStringLiteral("/kovatest-XXXXXX"));
    if (!tempDir.isValid()) {
        // Without it every path below would name the working folder, which the resets empty.
        std::fprintf(stderr, "FAILED: cannot make the private folder of the test process in %s: %s\n",
                     qPrintable(QDir::tempPath()), qPrintable(tempDir.errorString()));
        return 1;
    }
    gTempDir = &tempDir;
    makeProcessFolders();
    // The working folder is the private folder too: what the code under test writes below the
    // working folder (the map import's "WorkSpace/" of a window made by the factory) goes with it,
    // not into the checkout the tests were started from.
    if (!QDir::setCurrent(tempDir.path())) {
        std::fprintf(stderr, "FAILED: cannot work in the private folder %s\n", qPrintable(tempDir.path()));
        return 1;
    }
    const QByteArray root = tempDir.path().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", (root + "/xdg").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/xdgdata").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/xdgcache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/xdgruntime").constData(), 1);
    // Temporary files of this process and of the processes it starts (children killed on purpose
    // included) go below its own folder, which goes with it.
    setenv("TMPDIR", (root + "/tmp").constData(), 1);

    // The log's registry is made here, on the main thread, as the workbench's start makes it: a
    // test whose first log line comes from a thread of its own (the 3D view's frame senders) would
    // otherwise have the registry made there, a one-time construction inside the uninstrumented
    // logging library that ThreadSanitizer cannot see guarded.
    spdlog::default_logger_raw();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KovariTests"));
    FileHelper::setBaseDirPath(kovatest::baseDir());

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
    const int rc = RUN_ALL_TESTS();
    kovatest::resetGlobalState();
    gTempDir = nullptr;
    return rc;
}
