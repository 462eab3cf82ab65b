// Construction and start-up of the main window: the network file taken from the command line or
// the configuration (one that is not there said, naming it), the database settings, the screen
// scaling, the action states, the first show that runs once, and the pedestrian-model switch.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTabWidget>

#include "DBTools.h"
#include "FileHelper.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaScriptedDialogs.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"
#include "LayerManager.h"
#include "MainWindowTestSupport.h"
#include "ModelManager.h"
#include "NetFileController.h"
#include "NetworkFile.h"
#include <QMenu>
#include <QToolBar>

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
    EXPECT_EQ(w->form().centralWidget, w->centralWidget()); // the form's empty one is gone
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
        EXPECT_EQ(w->netFiles().netFilePath(), QString::fromUtf8(c.path));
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
    EXPECT_EQ(w->netFiles().netFilePath(), file);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().host, QStringLiteral("h"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().port, 0); // not a JSON number
    EXPECT_FALSE(w->config().contains(QStringLiteral("argv")));
    delete mWindow;

    config.insert(QStringLiteral("__netfilepath"), kovatest::tempRoot()); // a folder
    w = build(config);
    EXPECT_TRUE(w->netFiles().netFilePath().isEmpty());
}

TEST_F(MainWindowStartupTest, ServerDriverTakesNoNetworkFileAndKeepsSaveAs)
{
    const QString file = kovatest::tempRoot() + QStringLiteral("/server.kova");
    QFile(file).open(QIODevice::WriteOnly);
    KOVA* w = build(QJsonObject{{"__dbdriver", "QPSQL"}, {"__dbport", 5433}, {"__netfilepath", file}});
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().port, 5433);
    EXPECT_TRUE(NetworkFile::ofOpenNetwork().settings().user.isEmpty()); // absent keys give empty settings
    EXPECT_TRUE(w->netFiles().netFilePath().isEmpty());
    EXPECT_TRUE(w->form().actionSaveOther->isEnabled());
}

TEST_F(MainWindowStartupTest, EmptyFactoryConfigurationKeepsTheDatabaseSettings)
{
    NetworkFile::ofOpenNetwork().settings().host = QStringLiteral("kept-host");
    build(QJsonObject());
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().host, QStringLiteral("kept-host"));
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

// `kovari missing.kova`: the first show says that the file does not exist and names it, and the
// window gets the new network a start without a file gets; a missing file opened over a network
// (the recent list, a script) is said the same way and the open network stays.
TEST_F(MainWindowStartupTest, ANetworkFileThatIsNotThereIsSaidNamingItAndNothingIsLost)
{
    KovaScriptedDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);
    struct Uninstall
    {
        ~Uninstall() { KovaDialogService::setInstance(nullptr); }
    } uninstall;
    const QString missing = QDir(kovatest::tempRoot()).filePath(QStringLiteral("nets/missing.kova"));
    QFile::remove(missing);
    const QString said =
        QStringLiteral("“%1”文件不存在，未打开；当前路网保持不变。").arg(QDir::toNativeSeparators(missing));
    auto warnings = [&dialogs] {
        QStringList texts;
        for (const KovaDialogRequest& request : dialogs.asked())
            if (request.isMessageBox())
                texts << request.text;
        return texts;
    };

    KOVA* w = buildWithArgument(missing.toLocal8Bit());
    ASSERT_EQ(w->netFiles().netFilePath(), missing);
    w->show();
    QElapsedTimer waited;
    waited.start();
    while (warnings().isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(warnings(), QStringList{said});
    ASSERT_TRUE(gDB.isOpen()) << "the start's new network";
    const QString started = gDB.databaseName();
    EXPECT_NE(started, missing);
    EXPECT_FALSE(QFileInfo::exists(missing)) << "nothing is made under the name";

    dialogs.clear();
    w->netFiles().openFileByPath(missing);
    EXPECT_EQ(warnings(), QStringList{said});
    EXPECT_TRUE(gDB.isOpen());
    EXPECT_EQ(gDB.databaseName(), started) << "the open network stays";
    delete mWindow; // before the dialog service it may still ask
    mWindow = nullptr;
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

namespace {

using mainwintest::MainWindowTest;

TEST_F(MainWindowTest, ActionStatesFollowConfigurationHandbooksAndFactory)
{
    KOVA* w = build(QJsonObject{{"__todb6", true}});
    Ui_KOVAClass& ui = w->form();
    EXPECT_TRUE(ui.actionUpdateToDB6->isVisible());
    EXPECT_FALSE(ui.actionPluginManager->isEnabled()); // built by the factory
    EXPECT_FALSE(ui.actionApiHandbook->isVisible());   // no handbook in the documents folder
    EXPECT_FALSE(ui.action3DSet->isVisible());
    EXPECT_FALSE(ui.actionCreateSnapshot->isVisible());
    EXPECT_FALSE(ui.actionPause->isEnabled());
    EXPECT_FALSE(ui.actionStepSimu->isEnabled());
    delete mpWindow;

    QFile handbook(FileHelper::docDir() + QStringLiteral("/KOVARI C++ API使用说明书.pdf"));
    ASSERT_TRUE(handbook.open(QIODevice::WriteOnly));
    handbook.close();
    w = build(QJsonObject{{"__todb6", "yes"}}, false);
    EXPECT_FALSE(w->form().actionUpdateToDB6->isVisible()); // not a JSON true
    EXPECT_TRUE(w->form().actionPluginManager->isEnabled());
    // The handbook is there, and the current release's name hides nothing.
    EXPECT_TRUE(w->form().actionApiHandbook->isVisible());
    EXPECT_TRUE(w->form().actionVehiQueueChart->isVisible());
    EXPECT_FALSE(w->form().actionPyApiHandBook->isVisible());
}

TEST_F(MainWindowTest, PedestrianSwitchEnablesItsEntriesAndRemembersTheModel)
{
    gpModelManager = new ModelManager();
    KOVA* w = build();
    Ui_KOVAClass& ui = w->form();
    ui.actionSwitchPedestrian->setEnabled(true);
    kovatest::runSettings().modelsActived = {QStringLiteral("emissionsModel")};

    ui.actionSwitchPedestrian->trigger(); // on
    EXPECT_TRUE(ui.netPedestrianMenu->isEnabled());
    EXPECT_TRUE(ui.pedestrianToolBar->isEnabled());
    EXPECT_TRUE(kovatest::runSettings().modelsActived.contains(QStringLiteral("pedestrianModel")));
    QStringList written = readConfigFile().value("__models_actived").toString().split(", ");
    written.sort();
    EXPECT_EQ(written, QStringList({"emissionsModel", "pedestrianModel"}));

    ui.actionSwitchPedestrian->trigger(); // off
    EXPECT_FALSE(ui.netPedestrianMenu->isEnabled());
    EXPECT_FALSE(ui.actionPedestrianModelParam->isEnabled());
    EXPECT_FALSE(ui.menuRoutingPedestrian->isEnabled());
    EXPECT_EQ(readConfigFile().value("__models_actived").toString(), "emissionsModel");
    // Other keys of the file stay.
    EXPECT_TRUE(readConfigFile().contains("__showtoolbar_file"));
}

} // namespace
