// The toll station model's GUI part as the host builds it (the registry's addModels with a main
// window): tool bar, menus, the six actions, run start and end, and the view-menu entry with the
// tool bar's start visibility from the configuration.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include "GMapTool.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KovaButtonBoxCheck.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "ParkingTimeDisWin.h"
#include "TollLaneListWin.h"
#include "TollStationModelGui.h"

namespace tolltest {
namespace {

// Builds the models against a small host made of real Qt widgets and reads back what the toll
// station model put into them. TollGui owns the window and the three menus, and TollHost hands it
// out together with a JSON configuration. The fixture's build() publishes the host through the
// global interface pointer while the models are added, then fetches the toll model and its GUI
// part. Tests fill the menus, the configuration or the global view first, call build(), and then
// find actions by object name and trigger them.
class TollGui : public GuiInterface
{
public:
    QMainWindow* mainWindow() override { return &mWindow; }
    QToolBar* addToolBar(const QString& name) override { return mWindow.addToolBar(name); }
    QMenu* netMenu() override { return &mNet; }
    QMenu* routingMenu() override { return &mRouting; }
    QMenu* viewMenu() override { return &mView; }
    QMainWindow mWindow;
    QMenu mNet;
    QMenu mRouting;
    QMenu mView;
};

// config() returns a copy, so a key has to be in mConfig before the code under test asks for it.
class TollHost : public KovaInterface
{
public:
    GuiInterface* guiInterface() override { return &mGui; }
    QJsonObject config() override { return mConfig; }
    TollGui mGui;
    QJsonObject mConfig;
};

// mHost is a member so that its window and menus last for the whole test. mModel and mGui are
// borrowed from the model manager and stay null until build() has run.
class TollModelGuiTest : public kovatest::Test
{
protected:
    void build()
    {
        // Qt reports a child widget as visible only when its window is shown too. Without this the
        // isVisible() checks on the tool bar would be false whatever the configuration says.
        mHost.mGui.mWindow.show();
        gpKovaInterface = &mHost;
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        // The host is published only while the models are added, so a test whose actions need it
        // later sets the pointer again itself.
        gpKovaInterface = nullptr;
        mModel = gpModelManager->findModel(ModelTypes::tollStation);
        ASSERT_TRUE(mModel);
        mGui = dynamic_cast<TollStationModelGui*>(mModel->modelGui());
        ASSERT_TRUE(mGui);
    }
    // Makes a menu or tool bar comparable as a list: separators are dropped, an action with a
    // submenu gives the submenu's title, and any other action gives its object name. Plain actions
    // added by a test therefore need an object name.
    static QStringList names(const QList<QAction*>& actions)
    {
        QStringList list;
        for (QAction* action : actions)
            if (!action->isSeparator())
                list << (action->menu() ? action->menu()->title() : action->objectName());
        return list;
    }

    TollHost mHost;
    IKovaModel* mModel = nullptr;
    TollStationModelGui* mGui = nullptr;
};

TEST_F(TollModelGuiTest, ToolBarMenusAndTheSixActions)
{
    // Open, separator, close: with an entry on both sides of the separator, menus inserted before
    // it can be told from menus appended at the end.
    mHost.mGui.mNet.addAction("open")->setObjectName("open");
    mHost.mGui.mNet.addSeparator();
    mHost.mGui.mNet.addAction("close")->setObjectName("close");
    build();

    // The order counts: the list is compared with the model's actions and with the tool bar, and
    // the texts below are matched to the actions by index.
    const QStringList six{"actionTollStation",    "actionDeciPoint",   "actionDeciRouting",
                          "actionDeciDelRouting", "actionTollTimeDis", "actionTollLaneList"};
    EXPECT_EQ(names(mGui->actions()), six);
    EXPECT_EQ(names(mGui->toolBar()->actions()), six);
    EXPECT_EQ(mGui->toolBar()->windowTitle(), QStringLiteral("收费站"));
    EXPECT_EQ(mGui->toolBar()->toolTip(), QStringLiteral("收费站"));
    const QStringList texts{"收费车道",     "收费路径决策点",   "新建收费路径",
                            "删除收费路径", "收费车道参数设置", "收费车道列表"};
    for (int i = 0; i < 6; ++i) {
        QAction* action = mGui->actions().at(i);
        EXPECT_EQ(action->text(), texts.at(i));
        EXPECT_TRUE(action->autoRepeat());
        // Holds only before the first use: once triggered, the map tool actions are expected to be
        // checkable and checked.
        EXPECT_FALSE(action->isCheckable());
        if (i != 4) // the one SVG icon needs the image plug-in
            EXPECT_FALSE(action->icon().isNull()) << i;
    }
    // "收费站" goes before the first separator behind the parking model's "停车场", the emissions
    // model's "排放" and the junction model's two menus after it; a separator closes the network
    // menu.
    EXPECT_EQ(names(mHost.mGui.mNet.actions()),
              (QStringList{"open", "停车场", "收费站", "排放", "编辑交叉口节点", "交叉口节点评价", "close"}));
    // names() leaves separators out, so the closing one has to be checked on the menu itself.
    EXPECT_TRUE(mHost.mGui.mNet.actions().last()->isSeparator());
    EXPECT_EQ(names(mGui->tollMenu()->actions()),
              (QStringList{"actionTollStation", "actionTollTimeDis", "actionTollLaneList"}));
    ASSERT_TRUE(mGui->routingMenu());
    EXPECT_EQ(mGui->routingMenu()->title(), QStringLiteral("收费路径"));
    EXPECT_EQ(names(mGui->routingMenu()->actions()),
              (QStringList{"actionDeciPoint", "actionDeciRouting", "actionDeciDelRouting"}));
}

TEST_F(TollModelGuiTest, NetworkMenuWithoutSeparatorGetsTheMenuAtItsEnd)
{
    mHost.mGui.mNet.addAction("open")->setObjectName("open");
    build();
    EXPECT_EQ(names(mHost.mGui.mNet.actions()),
              (QStringList{"open", "停车场", "收费站", "排放", "编辑交叉口节点", "交叉口节点评价"}));
}

TEST_F(TollModelGuiTest, ActionsAreOffFromRunStartToRunEnd)
{
    build();
    // Starts as true so that a change made by beforeStart() would show.
    bool keepOn = true;
    mModel->modelSimu()->beforeStart(keepOn);
    EXPECT_TRUE(keepOn);
    for (QAction* action : mGui->actions())
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // The view entry is not among actions(), so the tool bar can still be shown or hidden during a
    // run.
    EXPECT_TRUE(mGui->viewEntry()->isEnabled());
    mModel->modelSimu()->afterStop();
    for (QAction* action : mGui->actions())
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(TollModelGuiTest, ToolBarStartsAsConfiguredAndTheViewEntryShowsItAndWritesTheKey)
{
    // Despite its name, this key governs the toll tool bar here. It is set before build() because
    // the bar's start visibility is settled while the models are added.
    mHost.mConfig.insert("__showtoolbar_junction", false);
    build();
    EXPECT_FALSE(mGui->toolBar()->isVisible());
    EXPECT_FALSE(mGui->viewEntry()->isChecked());
    // The entry starts unchecked, so one trigger checks it, shows the bar and writes true to the
    // stored configuration.
    mGui->viewEntry()->trigger();
    EXPECT_TRUE(mGui->toolBar()->isVisible());
    EXPECT_EQ(ModelManager::readConfig().value("__showtoolbar_junction"), QJsonValue(true));
    // Hiding the bar directly, without the view entry, must write the key as well.
    mGui->toolBar()->hide();
    EXPECT_EQ(ModelManager::readConfig().value("__showtoolbar_junction"), QJsonValue(false));
    // Emitting the signal by hand stands in for the user opening the view menu; by then the
    // entry's check mark has to match the hidden bar.
    emit mHost.mGui.mView.aboutToShow();
    EXPECT_FALSE(mGui->viewEntry()->isChecked());
}

TEST_F(TollModelGuiTest, MapToolActionsMakeTheirToolTheViewsMapTool)
{
    GraphicsView view(nullptr);
    // The view lives on the stack, so the global pointer must be cleared again before the test
    // returns.
    gpView = &view;
    build();
    // Only four of the six actions have a map tool; the other two open windows.
    for (const char* name : {"actionTollStation", "actionDeciPoint", "actionDeciRouting", "actionDeciDelRouting"}) {
        QAction* action = nullptr;
        for (QAction* a : mGui->actions())
            if (a->objectName() == QLatin1String(name))
                action = a;
        ASSERT_TRUE(action);
        GMapTool* tool = mGui->mapToolOf(action);
        ASSERT_TRUE(tool) << name;
        action->trigger();
        EXPECT_EQ(view.mapTool(), tool) << name;
        EXPECT_TRUE(action->isCheckable());
        EXPECT_TRUE(action->isChecked());
        EXPECT_TRUE(tool->isEditTool());
    }
    // Takes the last triggered tool off the view while both still exist.
    view.unsetMapTool(view.mapTool());
    gpView = nullptr;
}

TEST_F(TollModelGuiTest, WindowActionsOpenTheirWindowOnceAndRefreshIt)
{
    build();
    QAction* distributions = nullptr;
    QAction* list = nullptr;
    for (QAction* a : mGui->actions()) {
        if (a->objectName() == QLatin1String("actionTollTimeDis"))
            distributions = a;
        if (a->objectName() == QLatin1String("actionTollLaneList"))
            list = a;
    }
    ASSERT_TRUE(distributions && list);
    gpKovaInterface = &mHost; // the windows' parent is the host's main window
    // The window is made on demand: there is none until the action is first triggered.
    EXPECT_FALSE(mGui->distributionWindow());
    distributions->trigger();
    ParkingTimeDisWin* window = mGui->distributionWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parent(), &mHost.mGui.mWindow);
    EXPECT_TRUE(distributions->isChecked());
    // Closing must only hide the window, because the next trigger is expected to show the same
    // object again.
    window->close();
    distributions->trigger();
    EXPECT_EQ(mGui->distributionWindow(), window) << "reused";
    EXPECT_TRUE(window->isVisible());
    window->close();
    list->trigger();
    ASSERT_TRUE(mGui->laneListWindow());
    EXPECT_TRUE(mGui->laneListWindow()->isVisible());
    EXPECT_EQ(mGui->laneListWindow()->windowTitle(), QStringLiteral("收费车道列表"));
    mGui->laneListWindow()->close();
    // mHost goes away with the fixture, so the global pointer must not keep its address.
    gpKovaInterface = nullptr;
}

// The distribution window opened from its action keeps its confirm and cancel buttons in a
// button box, and cancel closes it.
TEST_F(TollModelGuiTest, TheDistributionWindowFromItsActionKeepsConfirmAndCancelInAButtonBox)
{
    build();
    QAction* distributions = nullptr;
    for (QAction* a : mGui->actions())
        if (a->objectName() == QLatin1String("actionTollTimeDis"))
            distributions = a;
    ASSERT_TRUE(distributions);
    gpKovaInterface = &mHost;
    distributions->trigger();
    ParkingTimeDisWin* window = mGui->distributionWindow();
    kovatest::expectConfirmCancelBoxAndCancelCloses(window, "btn_ok", QStringLiteral("确定"), "btn_cancle",
                                                    QStringLiteral("取消"));
    gpKovaInterface = nullptr;
}

} // namespace
} // namespace tolltest
