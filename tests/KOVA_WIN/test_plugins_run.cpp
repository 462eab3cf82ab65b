// The example plug-in on the user's road: loaded from its library by the plug-in manager, made the
// current plug-in, and told of a headless run of a network file from start to the end of its
// period (the run's hooks reach it on the GUI thread and on the simulation manager's thread).
#include <gtest/gtest.h>

#include <QDir>

#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestHost.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetworkFile.h"
#include "PluginManager.h"
#include "PluginTestSupport.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"

namespace {

class ExamplePluginRunTest : public kovatest::Test
{
protected:
    kovatest::TestHostScope mHost;
};

TEST_F(ExamplePluginRunTest, HeadlessRunReachesTheLoadedExamplePlugin)
{
    const QString netFile = kovatest::tempRoot() + QStringLiteral("/plugin-run.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), netFile, &error))
        << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, netFile, true));
    gNet.config()->scale = 1;

    PluginManager manager;
    const QString folder = kovatest::freshFolder(kovatest::baseDir() + QStringLiteral("kovaplugins"));
    const QString library =
        kovatest::copyLibrary(kovatest::examplePluginPath(), folder, QStringLiteral("KovaExamplePlugin.so"));
    KovaPlugin* plugin = manager.loadCppPlugin(library);
    ASSERT_NE(plugin, nullptr);
    kovatest::usePlugin(plugin);

    SimulateConfiguration config;
    config.simuAccuracy = 10;
    config.setAcceMultiples(100);
    config.threadCount = 2;
    config.simuTimeInterval = 1;
    {
        SimuRun run(config);
        ASSERT_TRUE(run.start());
        run.exec();
        EXPECT_FALSE(run.isRunning());
        kovatest::removeFolder(run.lastResultDir());
    }

    QStringList calls;
    plugin->callMethod(QStringLiteral("calls"), {&calls});
    EXPECT_EQ(calls, (QStringList{"init", "beforeStart", "afterStart", "afterStop"}));
    long steps = 0;
    plugin->callMethod(QStringLiteral("stepCount"), {&steps});
    // One call per batch: 1 s at 10 batches per second and the batch at 0 s, at least; batches the
    // manager begins before the end of the period has reached it may add to that.
    EXPECT_GE(steps, 11);

    manager.releasePlugins();
    EXPECT_EQ(gpKovaPlugin, nullptr);
}

} // namespace
