// Plug-in faults stay the plug-in's: a factory or init() that throws skips that plug-in with one
// message naming it, and looking at a folder's candidates never loads them (a library whose static
// initializer throws would end the program).
#include <gtest/gtest.h>

#include "KovaGlobals.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "PluginManager.h"
#include "PluginTestSupport.h"

namespace {

QString brokenPluginPath(const QString& baseName)
{
    return QStringLiteral(KOVA_TEST_PLUGIN_DIR "/../testplugins_broken/") + baseName + QStringLiteral(".so");
}

class ReliabilityPluginTest : public kovatest::Test
{
protected:
    void SetUp() override { KovaDialogService::setInstance(&mDialogs); }
    void TearDown() override
    {
        mManager.releasePlugins(); // the manager's destructor leaves loaded plug-ins to its caller
        KovaDialogService::setInstance(nullptr);
    }
    QStringList told() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            texts << request.text;
        return texts;
    }

    KovaScriptedDialogs mDialogs;
    kovatest::PluginHost mHost;
    PluginManager mManager;
};

TEST_F(ReliabilityPluginTest, CandidatesAreListedWithoutLoadingThem)
{
    // The folder holds a library whose static initializer throws: loading it would end this test.
    const QString folder = QFileInfo(brokenPluginPath(QStringLiteral("KovaThrowingStatic"))).absolutePath();
    mManager.listCppPlugins(folder);
    EXPECT_EQ(mManager.mhPluginFile.keys(),
              QStringList({"KovaThrowingFactory", "KovaThrowingInit", "KovaThrowingStatic"}));
    // A library without the exports is not a candidate.
    mManager.mhPluginFile.clear();
    mManager.listCppPlugins(QFileInfo(kovatest::testPluginPath(QStringLiteral("KovaNoExports"))).absolutePath());
    EXPECT_FALSE(mManager.mhPluginFile.contains(QStringLiteral("KovaNoExports")));
    EXPECT_TRUE(mManager.mhPluginFile.contains(QStringLiteral("KovaProbe")));
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
}

TEST_F(ReliabilityPluginTest, AFactoryOrInitThatThrowsSkipsThePluginWithOneMessage)
{
    for (const char* name : {"KovaThrowingFactory", "KovaThrowingInit"}) {
        SCOPED_TRACE(name);
        const QString path = brokenPluginPath(QLatin1String(name));
        mDialogs.clear();
        EXPECT_EQ(mManager.loadCppPlugin(path), nullptr);
        EXPECT_EQ(gpKovaPlugin, nullptr);
        EXPECT_TRUE(mManager.pluginTable().isEmpty());
        ASSERT_EQ(told().size(), 1);
        EXPECT_TRUE(told().first().contains(QLatin1String(name))) << told().first().toStdString();
        EXPECT_TRUE(told().first().contains(QStringLiteral("refused"))) << told().first().toStdString();
        // Tried again in the same run: skipped again, not named again.
        EXPECT_EQ(mManager.loadCppPlugin(path), nullptr);
        EXPECT_EQ(told().size(), 1);
    }
    // A good plug-in still loads beside them.
    EXPECT_NE(mManager.loadCppPlugin(kovatest::testPluginPath(QStringLiteral("KovaProbe"))), nullptr);
}

} // namespace
