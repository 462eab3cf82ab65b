// Status bar, side panel and tool buttons of the main window: the mouse and zoom displays, the
// run-information field's width by language and its vehicle total, the layer panel toggle and its
// closing at a run start, the mode buttons that check together, the status hint and the undo button.
#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <mutex>
#include <shared_mutex>

#include "FileHelper.h"
#include "GBusLine.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "MainWindowTestSupport.h"
#include "MenuScrollableProxyStyle.h"
#include "ModelManager.h"
#include "NetInterface.h"
#include "RunContext.h"
#include "SimuRun.h"
#include "Vehicle.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"
#include "VynNet.h"
#include "VynTraffic3DPlugin.h"
#include <QTabWidget>

namespace {

using mainwintest::MainWindowTest;

TEST_F(MainWindowTest, StatusBarFieldsInOrderWithTheirTexts)
{
    KOVA* w = build();
    EXPECT_EQ(w->scaleLabel()->text(), "放大倍数 ");
    EXPECT_EQ(w->scaleLabel()->toolTip(), "当前放大倍数");
    EXPECT_EQ(w->mouseLabel()->text(), "鼠标位置");
    EXPECT_EQ(w->runInfoLabel()->text(), "仿真进度 ");
    EXPECT_EQ(w->runInfoEdit()->whatsThis(), "显示仿真基本信息");
    EXPECT_TRUE(w->scaleEdit()->isReadOnly());
    EXPECT_EQ(w->mouseEdit()->minimumWidth(), 150);
    EXPECT_EQ(w->runInfoEdit()->minimumWidth(), 520);
    EXPECT_EQ(w->runInfoEdit()->maximumWidth(), 600);
    EXPECT_EQ(w->statusBar()->font().family(), "Arial");
}

TEST_F(MainWindowTest, RunInformationFieldWidensForAnotherLanguage)
{
    const struct
    {
        const char* language; // null: no setting
        int minWidth;
        int maxWidth;
    } cases[] = {{nullptr, 520, 600}, {"zh_CN", 520, 600}, {"en", 920, 1080}};
    for (const auto& c : cases) {
        writeConfigFile(c.language ? QJsonObject{{"__language", c.language}} : QJsonObject());
        FileHelper::readConfigFile(); // the configuration read last
        KOVA* w = build();
        EXPECT_EQ(w->runInfoEdit()->minimumWidth(), c.minWidth) << (c.language ? c.language : "none");
        EXPECT_EQ(w->runInfoEdit()->maximumWidth(), c.maxWidth);
        delete mpWindow;
        mpWindow = nullptr;
    }
}

TEST_F(MainWindowTest, MouseTextNeedsExactlyOneColon)
{
    KOVA* w = build();
    w->showMouseXY("鼠标位置:12.5,3");
    EXPECT_EQ(w->mouseLabel()->text(), "鼠标位置");
    EXPECT_EQ(w->mouseEdit()->text(), "12.5,3");
    for (const char* ignored : {"a:b:c", "no colon", ""}) {
        w->showMouseXY(ignored);
        EXPECT_EQ(w->mouseEdit()->text(), "12.5,3") << ignored;
    }
    QString onlyColon = ":";
    w->doShowMouseXY(onlyColon);
    EXPECT_TRUE(w->mouseLabel()->text().isEmpty());
    EXPECT_TRUE(w->mouseEdit()->text().isEmpty());
}

TEST_F(MainWindowTest, ViewScaleShowsSixSignificantDigits)
{
    KOVA* w = build();
    const struct
    {
        double scale;
        const char* shown;
    } cases[] = {{1, "1"}, {0.5, "0.5"}, {1234567, "1.23457e+06"}, {1.2345678e-5, "1.23457e-05"}};
    for (const auto& c : cases) {
        w->doShowViewScale(c.scale);
        EXPECT_EQ(w->scaleEdit()->text(), c.shown);
    }
    w->showViewScale("given");
    EXPECT_EQ(w->scaleEdit()->text(), "given");
}

TEST_F(MainWindowTest, LayerPanelTogglesAndARunStartClosesIt)
{
    KOVA* w = build(QJsonObject(), false);
    w->form().actionLayer->trigger(); // no panel before the first show: nothing
    EXPECT_FALSE(w->form().actionLayer->isChecked());
    w->show();
    QDockWidget* panel = w->sidePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(w->dockWidgetArea(panel), Qt::LeftDockWidgetArea);
    EXPECT_EQ(panel->features(), QDockWidget::DockWidgetMovable);

    w->form().actionLayer->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(w->form().actionLayer->isChecked());
    emit w->forStartSimu();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(w->form().actionLayer->isChecked());
    w->form().actionLayer->trigger();
    EXPECT_TRUE(panel->isVisible());
    w->form().actionLayer->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(w->form().actionLayer->isChecked());
}

// The 3D plug-in's window takes the left dock area: the layer panel closes and its button says so.
TEST_F(MainWindowTest, TheLayerPanelClosesWithItsButtonWhenThe3DWindowIsBuilt)
{
    KOVA* w = build(QJsonObject(), false);
    w->show();
    QDockWidget* panel = w->sidePanel();
    ASSERT_NE(panel, nullptr);
    auto* plugin = gpModelManager
                       ? dynamic_cast<VynTraffic3DPlugin*>(gpModelManager->findModel(ModelTypes::kova3DModel))
                       : nullptr;
    ASSERT_TRUE(plugin && plugin->vynNet());

    w->form().actionLayer->trigger();
    ASSERT_TRUE(panel->isVisible());
    emit plugin->vynNet()->signalcreat3dwidget();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(w->form().actionLayer->isChecked());
    w->form().actionLayer->trigger(); // one click opens it again
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(w->form().actionLayer->isChecked());
}

TEST_F(MainWindowTest, ModeButtonsCheckAndUncheckTogether)
{
    KOVA* w = build();
    Ui_KOVAClass& ui = w->form();
    const QList<QAction*> modes = {ui.actionPan,
                                   ui.actionCalcDistance,
                                   ui.actionCreateGLink,
                                   ui.actionRun,
                                   ui.actionStepSimu,
                                   ui.actionInteractionSetting,
                                   ui.actionPedestrianDecisionPoint,
                                   ui.action_signalControlScheme};
    w->checkToolButtons(true);
    for (QAction* a : modes)
        EXPECT_EQ(a->isChecked(), a->isCheckable()) << a->objectName().toStdString();
    EXPECT_FALSE(ui.action_signalControlScheme->isCheckable()); // left as the form made it
    EXPECT_TRUE(ui.actionLayer->isCheckable());
    EXPECT_FALSE(ui.actionLayer->isChecked()); // not a mode button
    w->checkToolButtons(false, ui.actionPan);  // the mode buttons are set even when spared
    for (QAction* a : modes)
        EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
}

TEST_F(MainWindowTest, StatusHintShowsACheckableActionsToolTipAndRecordsTheAction)
{
    KOVA* w = build();
    w->messageToolButton(w->form().actionCreateGLink);
    EXPECT_EQ(w->statusBar()->currentMessage(), "菜单或工具栏选项：新建路段");
    EXPECT_EQ(w->actionTriggered(), w->form().actionCreateGLink);
    w->messageToolButton(w->form().actionZoomIn); // not checkable
    EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(w->actionTriggered(), w->form().actionZoomIn);
    w->messageToolButton(static_cast<QObject*>(nullptr));
    EXPECT_EQ(w->actionTriggered(), nullptr);
}

// A map tool chosen from the tool bar says in one line how it is used (the right mouse button)
// and that Esc leaves it; Esc in the window then leaves it and the view selects again.
TEST_F(MainWindowTest, AnActiveMapToolSaysHowItIsUsedAndEscLeavesIt)
{
    KOVA* w = build();
    Ui_KOVAClass& ui = w->form();
    struct Case
    {
        QAction* action;
        const char* hint;
    };
    const Case cases[] = {
        {ui.actionCreateGLink, "新建路段：右键拖动绘制路段，Esc 退出"},
        {ui.actionCreateConnector, "右键从上游路段拖到下游路段绘制连接段，Esc 退出"},
        {ui.actionNewRoute, "先单击选中决策点（三角标记），再右键单击目标路段创建路径，Esc 退出"},
        {ui.actionCalcDistance, "右键拖动测量两点间的距离，Esc 退出"},
        {ui.actionPedestrianPath, "右键在路网上操作，Esc 退出"}, // a tool without a line of its own
    };
    for (const Case& c : cases) {
        const QString name = c.action->objectName();
        c.action->trigger();
        ASSERT_NE(w->view()->mapTool(), nullptr) << name.toStdString();
        const QString shown = w->statusBar()->currentMessage();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.hint))) << shown.toStdString();
        EXPECT_EQ(shown.count(QLatin1Char('\n')), 0);
        QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &escape);
        EXPECT_EQ(w->view()->mapTool(), nullptr) << name.toStdString();
        EXPECT_FALSE(c.action->isChecked()) << name.toStdString();
        EXPECT_EQ(w->statusBar()->currentMessage(), QStringLiteral("已退出当前工具"));
    }
}

TEST_F(MainWindowTest, UndoButtonAndItsHistoryMenu)
{
    KOVA* w = build();
    Ui_KOVAClass& ui = w->form();
    ASSERT_NE(w->operBackButton(), nullptr);
    EXPECT_EQ(ui.operInfoToolBar->actions().size(), 1);
    EXPECT_EQ(w->operBackButton()->defaultAction(), ui.actionOperBack);
    // The platform's undo key; 退出 keeps its Ctrl+X.
    EXPECT_TRUE(ui.actionOperBack->shortcuts().contains(QKeySequence(QKeySequence::Undo)));
    EXPECT_EQ(ui.actionExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_EQ(w->operBackButton()->popupMode(), QToolButton::MenuButtonPopup);
    QMenu* history = w->operBackButton()->menu();
    ASSERT_EQ(history, w->operBackMenu());
    EXPECT_NE(qobject_cast<MenuScrollableProxyStyle*>(history->style()), nullptr);
    // "撤回" sits in the edit menu right in front of "测距".
    const QList<QAction*> edit = ui.editorMenu->actions();
    const int at = edit.indexOf(ui.actionCalcDistance);
    ASSERT_GT(at, 0);
    EXPECT_EQ(edit.at(at - 1)->menu(), history);
    EXPECT_EQ(history->title(), "撤回");
}

} // namespace

namespace {

using mainwintest::MainWindowTest;

TEST_F(MainWindowTest, ModellingTabEnablesTheRunUnlessARunGoesOn)
{
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().simuTimeInterval = 0;
    kovatest::runSettings().setAcceMultiples(100);
    KOVA* w = build();
    const int modelling = w->tabWidget()->indexOf(w->view());
    ASSERT_GE(modelling, 0);
    w->form().actionRun->setEnabled(false);
    emit w->tabWidget()->tabBarClicked(modelling);
    EXPECT_TRUE(w->form().actionRun->isEnabled());

    ASSERT_TRUE(w->simuRun()->start());
    emit w->tabWidget()->tabBarClicked(modelling);
    EXPECT_FALSE(w->form().actionRun->isEnabled());
    w->simuRun()->stop();
}

TEST_F(MainWindowTest, TheRunInformationTotalCountsAReleasedBusOnce)
{
    // In the registry's chain: a vehicle released by a departure point and still in its waiting
    // list, and a bus released by its line; neither has entered. The departure point's list counts
    // the first already, so the chain takes it off; the bus waits in its line's list only and
    // counts once, through the chain.
    KOVA* w = build();
    mainwintest::openCrossroadsNetwork(QStringLiteral("bus_total.kova"));
    ASSERT_FALSE(gpScene->mlGDeparturePoint.isEmpty());
    GLink* link = gpScene->mlGLink.first();
    GBusLine* line = GBusLine::iToBusLine(gpKovaInterface->netInterface()->createBusLine({link}));
    ASSERT_NE(line, nullptr);
    auto released = [&](GBusLine* busLine) {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(link, new Vehicle(VehicleType()));
        v->setBusLine(busLine);
        v->setHandedOver(true);
        v->setWaitingAtEntrance(true);
        RunContext::vehicles().appendGVehicleToQueue(MemCache::MemNode<GVehicle>::nodeOf(v));
        return v;
    };
    GVehicle* atPoint = released(nullptr);
    gpScene->mlGDeparturePoint.first()->appendNotStarted(MemCache::MemNode<GVehicle>::nodeOf(atPoint));
    GVehicle* bus = released(line);

    w->runController().doRefreshVehicles();
    EXPECT_TRUE(w->runInfoEdit()->text().contains(QStringLiteral("总车数:2辆")))
        << w->runInfoEdit()->text().toStdString();

    RunContext::vehicles().clearQueue();
    RunContext::vehicles().removeAll();
    {
        std::unique_lock<std::shared_mutex> lock(gpScene->mlGDeparturePoint.first()->mLock);
        gpScene->mlGDeparturePoint.first()->mlNotStarted.clear();
    }
    RunContext::vehicles().pools().vehicles().release(atPoint);
    RunContext::vehicles().pools().vehicles().release(bus);
}

} // namespace
