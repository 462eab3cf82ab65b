// Entry point of every test executable. ctest starts one process per shard of an executable, and
// each process gets its own temporary base folder and XDG_CONFIG_HOME so that
// parallel tests share no configuration file, log folder or per-user settings.
#include "KovaTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "FileHelper.h"

namespace {
QTemporaryDir* gTempDir = nullptr;
}

namespace kovatest {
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
} // namespace kovatest

int main(int argc, char** argv)
{
    // Tests run without a locale of their own: the C locale, as under CI.
    unsetenv("LANG");
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QTemporaryDir tempDir(QDir::tempPath() + QStringLiteral("/kovatest-XXXXXX"));
    gTempDir = &tempDir;
    const QByteArray root = tempDir.path().toLocal8Bit();
    const QByteArray xdg = root + "/xdg";
    QDir().mkpath(QString::fromLocal8Bit(xdg));
    QDir().mkpath(kovatest::baseDir());
    setenv("XDG_CONFIG_HOME", xdg.constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/xdgdata").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/xdgcache").constData(), 1);
    // A private runtime folder (owner-only, as the toolkit requires) instead of its warning.
    const QByteArray runtime = root + "/xdgruntime";
    QDir().mkpath(QString::fromLocal8Bit(runtime));
    QFile::setPermissions(QString::fromLocal8Bit(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KovariTests"));
    FileHelper::setBaseDirPath(kovatest::baseDir());

    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    gTempDir = nullptr;
    return rc;
}
