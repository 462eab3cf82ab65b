// The main window's side of the plug-in host: the manager, its window, the network selector and
// the log dock made with the window and gone with it; the start-up plug-in chosen from the
// configuration, then the per-user default, then none; the plug-in menu's pedestrian switch; a
// plug-in handed over by a script; the plug-in name in the title; the log dock and the layer tab.
#include <QToolBar>
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>

#include "DB6NetSelectorWindow.h"
#include "GuiInterface.h"
#include "KOVA.h"
#include "KovaPlugin.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "KovaWinEntry.h"
#include "LayerManagePage.h"
#include "LogDockWidget.h"
#include "PluginManager.h"
#include "PluginManagerWindow.h"
#include "PluginTestSupport.h"
#include "SimulateConfiguration.h"

namespace {

class MainWindowPluginsTest : public kovatest::Test
{
protected:
    void SetUp() override { KovaDialogService::setInstance(&mDialogs); }
    void TearDown() override { delete mWindow; }

    KOVA* build(const QJsonObject& config = QJsonObject(), bool madeByFactory = true)
    {
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), madeByFactory, config);
        return mWindow;
    }
    // A copy of the example plug-in in the plug-in folder below the base folder.
    QString exampleInPluginFolder()
    {
        return kovatest::copyLibrary(kovatest::examplePluginPath(), KOVA::pluginFolder(),
                                     QStringLiteral("KovaExamplePlugin.so"));
    }

    KovaScriptedDialogs mDialogs;
    // gpKovaInterface for the plug-in loads; the window's release deletes it, as it does the
    // application's.
    kovatest::PluginHost* mHost = new kovatest::PluginHost();
    KOVA* mWindow = nullptr;
};

TEST_F(MainWindowPluginsTest, HostPartsAreMadeWithTheWindowAndReleasedWithIt)
{
    KOVA* w = build();
    EXPECT_EQ(KOVA::pluginFolder(), kovatest::baseDir() + QStringLiteral("kovaplugins"));
    ASSERT_NE(w->pluginManager(), nullptr);
    ASSERT_NE(w->pluginManagerWindow(), nullptr);
    EXPECT_EQ(w->pluginManagerWindow()->parent(), w);
    ASSERT_NE(gpDB6NetSelectorWindow, nullptr);
    ASSERT_NE(w->logDockWidget(), nullptr);
    QPointer<QDockWidget> logDock = w->logDockWidget()->dockWidget();
    QPointer<PluginManagerWindow> managerWindow = w->pluginManagerWindow();

    auto* scripted = new KovaPlugin(QStringLiteral("Scripted"));
    ASSERT_TRUE(w->loadCppPluginFromMem(scripted));
    delete mWindow;
    mWindow = nullptr;
    EXPECT_EQ(gpDB6NetSelectorWindow, nullptr);
    EXPECT_TRUE(logDock.isNull());
    EXPECT_TRUE(managerWindow.isNull());
    EXPECT_EQ(gpKovaPlugin, nullptr);
}

TEST_F(MainWindowPluginsTest, ConfiguredLibraryIsLoadedWithoutThePluginMenu)
{
    const QString library = exampleInPluginFolder();
    QJsonObject config;
    config.insert(QStringLiteral("__pluginlibpath"), library);
    kovatest::storeDefaultPlugin(kovatest::baseDir() + QStringLiteral("kovaplugins/missing.so"));
    KOVA* w = build(config);

    w->loadPlugins();
    ASSERT_NE(gpKovaPlugin, nullptr);
    EXPECT_EQ(gpKovaPlugin->name(), QStringLiteral("KovaExamplePlugin"));
    EXPECT_EQ(gpKovaPlugin->kovariConfig(), mHost->config()) << "configuration of the application interface";
    EXPECT_EQ(w->pluginManager()->mhPluginFile.keys(), QStringList{QStringLiteral("KovaExamplePlugin")});
    EXPECT_FALSE(w->form().actionSwitchPedestrian->isEnabled());
    EXPECT_TRUE(mDialogs.asked().isEmpty());

    KovaPlugin* current = gpKovaPlugin;
    w->loadPlugins(); // a plug-in is current: nothing happens
    EXPECT_EQ(gpKovaPlugin, current);
}

// A plug-in or script that asks the GUI interface to load or release the plug-ins reaches the
// window's host, as the window's own start and close do.
TEST_F(MainWindowPluginsTest, TheGuiInterfaceLoadsAndReleasesThroughTheWindowsHost)
{
    QJsonObject config;
    config.insert(QStringLiteral("__pluginlibpath"), exampleInPluginFolder());
    KOVA* w = build(config);
    ASSERT_NE(w->guiInterface(), nullptr);

    w->guiInterface()->loadPlugins();
    ASSERT_NE(gpKovaPlugin, nullptr);
    EXPECT_EQ(gpKovaPlugin->name(), QStringLiteral("KovaExamplePlugin"));

    w->guiInterface()->releasePlugins();
    EXPECT_EQ(gpKovaPlugin, nullptr);
    EXPECT_EQ(w->pluginManager(), nullptr);
}

// A configured library whose init() crashes ends only its probe: the window starts without a
// plug-in and names the library and the reason once.
TEST_F(MainWindowPluginsTest, ConfiguredLibraryThatCrashesInInitIsSkippedWithOneMessage)
{
    const QString library =
        kovatest::copyLibrary(QStringLiteral(KOVA_TEST_PLUGIN_DIR "/../testplugins_broken/KovaCrashingInit.so"),
                              KOVA::pluginFolder(), QStringLiteral("KovaCrashingInit.so"));
    QJsonObject config;
    config.insert(QStringLiteral("__pluginlibpath"), library);
    KOVA* w = build(config);

    w->loadPlugins();
    EXPECT_EQ(gpKovaPlugin, nullptr);
    EXPECT_TRUE(w->pluginManager()->pluginTable().isEmpty());
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_TRUE(mDialogs.asked().first().text.contains(QStringLiteral("KovaCrashingInit.so")))
        << mDialogs.asked().first().text.toStdString();
    EXPECT_TRUE(mDialogs.asked().first().text.contains(QStringLiteral("in its init()")))
        << mDialogs.asked().first().text.toStdString();
}

// Start-up without a configured library: the per-user default, or none; the pedestrian switch
// follows the active model keys.
struct StartupPluginCase
{
    const char* label;
    bool storeDefault;
    bool pedestrianActive;
};

class MainWindowStartupPluginTest : public MainWindowPluginsTest, public testing::WithParamInterface<StartupPluginCase>
{};

TEST_P(MainWindowStartupPluginTest, DefaultOrNoneAndThePedestrianSwitch)
{
    const StartupPluginCase& c = GetParam();
    const QString library = exampleInPluginFolder();
    if (c.storeDefault)
        kovatest::storeDefaultPlugin(library);
    KOVA* w = build();
    // The window filled the active model keys at construction; the case sets its own.
    if (c.pedestrianActive)
        kovatest::runSettings().modelsActived.insert(QStringLiteral("pedestrianModel"));
    else
        kovatest::runSettings().modelsActived.remove(QStringLiteral("pedestrianModel"));
    w->setWindowTitle(QStringLiteral("KOVARI--net.kova"));

    w->loadPlugins();
    if (c.storeDefault) {
        ASSERT_NE(gpKovaPlugin, nullptr);
        EXPECT_EQ(gpKovaPlugin->name(), QStringLiteral("KovaExamplePlugin"));
    } else {
        EXPECT_EQ(gpKovaPlugin, nullptr);
    }
    EXPECT_TRUE(w->form().actionSwitchPedestrian->isEnabled());
    EXPECT_EQ(w->form().actionSwitchPedestrian->isChecked(), c.pedestrianActive);
    EXPECT_EQ(w->form().pedestrianToolBar->isEnabled(), c.pedestrianActive);
    EXPECT_EQ(w->form().actionPedestrianType->isEnabled(), c.pedestrianActive);

    w->doKovaPluginChanged();
    EXPECT_EQ(w->windowTitle(), c.storeDefault ? QStringLiteral("KOVARI(plugin:KovaExamplePlugin)--net.kova")
                                               : QStringLiteral("KOVARI--net.kova"));
}

INSTANTIATE_TEST_SUITE_P(MainWindowPlugins, MainWindowStartupPluginTest,
                         testing::Values(StartupPluginCase{"DefaultPedestrianOn", true, true},
                                         StartupPluginCase{"NonePedestrianOff", false, false}),
                         [](const testing::TestParamInfo<StartupPluginCase>& info) { return info.param.label; });

// "切换插件" holds one switch per library of the plug-in folder, checked for the current plug-in;
// checking it makes the library the default (the user told to restart), unchecking clears the
// default; an empty folder gives a note instead of an empty menu.
TEST_F(MainWindowPluginsTest, TheSwitchMenuListsThePluginFolderAndSetsOrClearsTheDefault)
{
    struct Case
    {
        const char* what;
        bool inFolder;
        bool storeDefault;
    };
    const Case cases[] = {{"none in the folder", false, false},
                          {"in the folder, not the default", true, false},
                          {"in the folder and the default", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (mWindow) { // its release took the application interface with it
            delete mWindow;
            mWindow = nullptr;
            mHost = new kovatest::PluginHost();
        }
        PluginManager::forgetDefaultPlugin();
        kovatest::removeFolder(KOVA::pluginFolder());
        const QString library = c.inFolder ? exampleInPluginFolder() : QString();
        if (c.storeDefault)
            kovatest::storeDefaultPlugin(library);
        KOVA* w = build();
        w->loadPlugins();
        mDialogs.clear();
        const QList<QAction*> entries = w->form().menuSwitchPlugin->actions();
        ASSERT_EQ(entries.size(), 1);
        QAction* entry = entries.first();
        if (!c.inFolder) {
            EXPECT_FALSE(entry->isEnabled());
            EXPECT_TRUE(entry->text().contains(QStringLiteral("没有插件"))) << entry->text().toStdString();
            continue;
        }
        EXPECT_EQ(entry->text(), QStringLiteral("KovaExamplePlugin"));
        EXPECT_TRUE(entry->isEnabled() && entry->isCheckable());
        EXPECT_EQ(entry->isChecked(), c.storeDefault);

        entry->trigger(); // the other state
        EXPECT_EQ(entry->isChecked(), !c.storeDefault);
        ASSERT_EQ(mDialogs.asked().size(), 1);
        EXPECT_TRUE(mDialogs.asked().first().text.contains(QStringLiteral("重启")))
            << mDialogs.asked().first().text.toStdString();
        if (c.storeDefault)
            EXPECT_TRUE(PluginManager::storedDefaultPlugin().isEmpty());
        else
            EXPECT_EQ(QFileInfo(PluginManager::storedDefaultPlugin()).canonicalFilePath(),
                      QFileInfo(library).canonicalFilePath());
    }
    PluginManager::forgetDefaultPlugin();
}

TEST_F(MainWindowPluginsTest, TitleCarriesThePluginNameOnce)
{
    KOVA* w = build();
    KovaPlugin plugin(QStringLiteral("N"));
    w->setWindowTitle(QStringLiteral("L--R"));
    kovatest::usePlugin(&plugin);
    w->doKovaPluginChanged();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("L(plugin:N)--R"));
    w->doKovaPluginChanged();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("L(plugin:N)--R"));
    kovatest::usePlugin(nullptr);
    w->doKovaPluginChanged();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("L--R"));
    for (const QString& untouched : {QStringLiteral("no separator"), QStringLiteral("--R")}) {
        w->setWindowTitle(untouched);
        kovatest::usePlugin(&plugin);
        w->doKovaPluginChanged();
        EXPECT_EQ(w->windowTitle(), untouched);
    }
    kovatest::usePlugin(nullptr);
}

TEST_F(MainWindowPluginsTest, ScriptedPluginOfATakenNameIsRefusedWithAMessage)
{
    KOVA* w = build();
    auto* first = new KovaPlugin(QStringLiteral("Scripted"));
    KovaPlugin second(QStringLiteral("Scripted"));
    w->setConfigProperty(QStringLiteral("marker"), 1);
    ASSERT_TRUE(w->loadCppPluginFromMem(first));
    EXPECT_EQ(gpKovaPlugin, first);
    EXPECT_EQ(first->kovariConfig().value(QStringLiteral("marker")).toInt(), 1) << "the window's configuration";

    EXPECT_FALSE(w->loadCppPluginFromMem(&second));
    EXPECT_EQ(gpKovaPlugin, first);
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Critical);
    EXPECT_EQ(mDialogs.asked().first().parent, w);
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("加载插件失败"));

    QStringList answer;
    QString method = QStringLiteral("calls");
    QList<void*> args{&answer};
    w->doCallPluginMethod(method, args); // the base plug-in ignores calls
    EXPECT_TRUE(answer.isEmpty());
    kovatest::usePlugin(nullptr);
    w->doCallPluginMethod(method, args); // no plug-in: nothing
}

TEST_F(MainWindowPluginsTest, PluginCallsByNameReachTheCurrentPlugin)
{
    KOVA* w = build();
    PluginManager* manager = w->pluginManager();
    KovaPlugin* plugin = manager->loadCppPlugin(exampleInPluginFolder());
    ASSERT_NE(plugin, nullptr);
    kovatest::usePlugin(plugin);
    QStringList calls;
    QString method = QStringLiteral("calls");
    QList<void*> args{&calls};
    w->doCallPluginMethod(method, args);
    EXPECT_EQ(calls, QStringList{"init"});
}

TEST_F(MainWindowPluginsTest, LogActionDocksTheLogAtTheBottomAndClosesIt)
{
    KOVA* w = build();
    QDockWidget* dock = w->logDockWidget()->dockWidget();
    EXPECT_TRUE(dock->isHidden());
    w->form().actionLogWidget->trigger();
    EXPECT_FALSE(dock->isHidden());
    EXPECT_EQ(w->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    w->form().actionLogWidget->trigger();
    EXPECT_TRUE(dock->isHidden());
}

TEST_F(MainWindowPluginsTest, SidePanelHoldsTheLayerPage)
{
    KOVA* w = build(QJsonObject(), false);
    w->show();
    ASSERT_NE(w->sidePanel(), nullptr);
    auto* tabs = qobject_cast<QTabWidget*>(w->sidePanel()->widget());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("图层管理"));
    EXPECT_NE(qobject_cast<LayerManagePage*>(tabs->widget(0)), nullptr);
}

} // namespace

namespace {

TEST_F(MainWindowPluginsTest, PluginManagerActionOpensTheListOfTheStartUp)
{
    exampleInPluginFolder();
    KOVA* w = build(QJsonObject(), false);
    w->loadPlugins(); // lists the plug-in folder; no default stored, nothing loaded
    EXPECT_EQ(gpKovaPlugin, nullptr);
    ASSERT_TRUE(w->form().actionPluginManager->isEnabled());
    w->form().actionPluginManager->trigger();
    PluginManagerWindow* window = w->pluginManagerWindow();
    EXPECT_TRUE(window->isVisible());
    QTableWidget* table = window->form().twPluginList;
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("KovaExamplePlugin"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("否"));
}

} // namespace

namespace {

TEST_F(MainWindowPluginsTest, ApplicationInterfaceAndLoadByNameReachTheWindowsPluginHost)
{
    delete mHost; // the window publishes its own application interface
    mHost = nullptr;
    ASSERT_EQ(gpKovaInterface, nullptr);
    KOVA* w = build();
    ASSERT_NE(gpKovaInterface, nullptr);

    auto* scripted = new KovaPlugin(QStringLiteral("Scripted"));
    EXPECT_TRUE(gpKovaInterface->loadPluginFromMem(scripted));
    EXPECT_EQ(gpKovaPlugin, scripted);
    EXPECT_TRUE(w->pluginManager()->pluginTable().contains(QStringLiteral("Scripted")));

    exampleInPluginFolder();
    gDefaultPlugin = QStringLiteral("KovaExamplePlugin");
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "doLoadPlugin"));
    ASSERT_NE(gpKovaPlugin, nullptr);
    EXPECT_EQ(gpKovaPlugin->name(), QStringLiteral("Scripted")) << "no stored default: the greatest name";
    EXPECT_TRUE(w->pluginManager()->pluginTable().contains(QStringLiteral("KovaExamplePlugin")));

    gpKovaInterface->releasePlugins();
    EXPECT_EQ(w->pluginManager(), nullptr);
    EXPECT_EQ(gpKovaPlugin, nullptr);
}

} // namespace
