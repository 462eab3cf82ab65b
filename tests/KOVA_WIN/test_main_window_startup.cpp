// Construction and start-up of the main window: the network file taken from the command line or
// the configuration, the database settings, the screen scaling, the action states, the first
// show that runs once, and the pedestrian-model switch.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTabWidget>

#include "DBTools.h"
#include "FileHelper.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaSettings.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"
#include "LayerManager.h"

namespace {

class MainWindowStartupTest : public kovatest::Test
{
protected:
    void TearDown() override { delete mWindow; }

    // The window as a factory builds it, with a configuration object.
    KOVA* build(const QJsonObject& config, bool madeByFactory = true)
    {
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), madeByFactory, config);
        return mWindow;
    }
    // The window as the native start builds it, with a command line.
    KOVA* buildWithArgument(const QByteArray& argument)
    {
        mArgs = {QByteArray("kovari"), argument};
        mArgv = {mArgs[0].data(), mArgs[1].data(), nullptr};
        mWindow = new KOVA(mArgv.data(), 2, nullptr, Qt::WindowFlags(), false, QJsonObject());
        return mWindow;
    }

    KOVA* mWindow = nullptr;
    QList<QByteArray> mArgs;
    std::vector<char*> mArgv;
};

TEST_F(MainWindowStartupTest, ConstructionPublishesSceneViewAndLayers)
{
    KOVA* w = build(QJsonObject());
    EXPECT_EQ(gpView, w->view());
    ASSERT_NE(gpScene, nullptr);
    EXPECT_EQ(w->view()->scene(), gpScene->scene());
    EXPECT_NE(gpLayerManager, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("KOVARI"));
    EXPECT_FALSE(w->isShown());
    EXPECT_EQ(w->centralWidget(), w->tabWidget());
    EXPECT_EQ(w->tabWidget()->widget(w->tabWidget()->count() - 1), w->view());
}

TEST_F(MainWindowStartupTest, NetworkFileFromTheFirstArgument)
{
    struct Case
    {
        const char* argument;
        const char* path;
    };
    const Case cases[] = {
        {"netFilePath:nets/a.kova", "nets/a.kova"},
        {"netFilePath:C:/nets/a.kova", ""}, // a drive letter gives three pieces
        {"C:\\nets\\b.kova", "C:/nets/b.kova"},
        {"a.kova&b.kova", ""},
        {"netFilePath=a.kova", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        KOVA* w = buildWithArgument(c.argument);
        EXPECT_EQ(w->netFilePath(), QString::fromUtf8(c.path));
        EXPECT_EQ(w->config().value(QStringLiteral("argv")).toArray().size(), 2);
        delete mWindow;
        mWindow = nullptr;
    }
}

TEST_F(MainWindowStartupTest, GivenConfigurationSetsDatabaseAndExistingNetFile)
{
    const QString file = kovatest::tempRoot() + QStringLiteral("/given.kova");
    QFile(file).open(QIODevice::WriteOnly);
    QJsonObject config{{"__dbdriver", "QSQLITE"}, {"__dbhost", "h"}, {"__dbport", "x"}, {"__netfilepath", file}};
    KOVA* w = build(config);
    EXPECT_EQ(w->netFilePath(), file);
    EXPECT_EQ(DBTools::mDbHost, QStringLiteral("h"));
    EXPECT_EQ(DBTools::mDbPort, 0); // not a JSON number
    EXPECT_FALSE(w->config().contains(QStringLiteral("argv")));
    delete mWindow;

    config.insert(QStringLiteral("__netfilepath"), kovatest::tempRoot()); // a folder
    w = build(config);
    EXPECT_TRUE(w->netFilePath().isEmpty());
}

TEST_F(MainWindowStartupTest, ScreenScalingFromTheMonitorScale)
{
    const struct
    {
        QVariant value;
        double scaling;
    } cases[] = {{QVariant(), 1.0}, {0.8, 1.0}, {2.0, 1.5}, {1.0, 1.0}};
    for (const auto& c : cases) {
        if (c.value.isNull())
            KovaSettings(KovaSettings::mainKey()).remove(QStringLiteral("monitorScale"));
        else
            KovaSettings::writeValue(KovaSettings::mainKey(), QStringLiteral("monitorScale"), c.value);
        build(QJsonObject());
        EXPECT_DOUBLE_EQ(gScreenScaling, c.scaling) << c.value.toString().toStdString();
        delete mWindow;
        mWindow = nullptr;
    }
}

TEST_F(MainWindowStartupTest, FirstShowRunsStartUpOnce)
{
    KOVA* w = build(QJsonObject(), false);
    EXPECT_EQ(w->sidePanel(), nullptr);
    w->show();
    EXPECT_TRUE(w->isShown());
    QDockWidget* panel = w->sidePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    w->hide();
    w->show();
    EXPECT_EQ(w->sidePanel(), panel); // no second panel
    EXPECT_EQ(w->findChildren<QDockWidget*>().size(), 1);
}

} // namespace
