// The map-tool actions as one group of radio buttons, the status hint of the command slots, the
// "查看" toggles, the undo button and the switching of the view's map tool.
#include "KOVA.h"

#include "GMapToolAddConnector.h"
#include "GMapToolAddDeciPoint.h"
#include "GMapToolAddDeparturePoint.h"
#include "GMapToolAddLink.h"
#include "GMapToolAddPedestrianPath.h"
#include "GMapToolAddRouting.h"
#include "GMapToolAddVertex.h"
#include "GMapToolCalcDistance.h"
#include "GMapToolCutLink.h"
#include "GMapToolDeleteRoute.h"
#include "GMapToolEditBusLine.h"
#include "GMapToolEditBusStation.h"
#include "GMapToolEditDrivInfoCollecter.h"
#include "GMapToolEditQueueCounter.h"
#include "GMapToolEditReduceSpeedArea.h"
#include "GMapToolEditSignalLamp.h"
#include "GMapToolEditVehicleDetector.h"
#include "GMapToolEditVehicleTravelDetector.h"
#include "GMapToolGuideArrow.h"
#include "GMapToolInteractionSetting.h"
#include "GMapToolRun.h"
#include "GMapToolScale.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "CustomerGui.h"
#include "GDecisionPoint.h"
#include "GMapTool.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IKovaModel.h"
#include "IModelGui.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "MenuScrollableProxyStyle.h"

namespace {

using FormAction = QAction* Ui_KOVAClass::*;

// The mode buttons, checked and unchecked together.
const FormAction kModeButtons[] = {
    &Ui_KOVAClass::actionPan,
    &Ui_KOVAClass::actionSelectRectangle,
    &Ui_KOVAClass::actionCalcDistance,
    &Ui_KOVAClass::actionCalculateScale,
    &Ui_KOVAClass::actionAddVertex,
    &Ui_KOVAClass::actionCreateGLink,
    &Ui_KOVAClass::actionCreateConnector,
    &Ui_KOVAClass::actionDeleteRoute,
    &Ui_KOVAClass::actionNewDeciPoint,
    &Ui_KOVAClass::actionNewRoute,
    &Ui_KOVAClass::actionGudeArrowEditor,
    &Ui_KOVAClass::actionRun,
    &Ui_KOVAClass::actionStepSimu,
    &Ui_KOVAClass::actionNewDeparturePoint,
    &Ui_KOVAClass::actionSignalLamp,
    &Ui_KOVAClass::actionDrivInfoCollecter,
    &Ui_KOVAClass::actionQueueCounter,
    &Ui_KOVAClass::actionTravelDetector,
    &Ui_KOVAClass::actionDetectorEditor,
    &Ui_KOVAClass::actionReduceSpeedArea,
    &Ui_KOVAClass::actionBusStation,
    &Ui_KOVAClass::actionBusLine,
    &Ui_KOVAClass::actionCutGLink,
    &Ui_KOVAClass::actionAccidentZone,
    &Ui_KOVAClass::actionInteractionSetting,
    &Ui_KOVAClass::actionRectPdArea,
    &Ui_KOVAClass::actionEllipsePdArea,
    &Ui_KOVAClass::actionTrianglePdArea,
    &Ui_KOVAClass::actionFanShapePdArea,
    &Ui_KOVAClass::actionPolygonArea,
    &Ui_KOVAClass::actionSideWalk,
    &Ui_KOVAClass::actionCrossWalk,
    &Ui_KOVAClass::actionQueueRegionArea,
    &Ui_KOVAClass::actionPedestrianGenerator,
    &Ui_KOVAClass::actionPedestrianPath,
    &Ui_KOVAClass::actionPedestrianPathEndPoint,
    &Ui_KOVAClass::actionPedestrianDecisionPoint,
    &Ui_KOVAClass::action_signalControlScheme,
};

QList<QAction*> pluginActions()
{
    if (gpKovaPlugin && gpKovaPlugin->customerGui())
        return gpKovaPlugin->customerGui()->actions();
    return {};
}

QList<QAction*> modelActions()
{
    if (gpPubModel && gpPubModel->modelGui())
        return gpPubModel->modelGui()->actions();
    return {};
}

} // namespace

void KOVA::checkableToolButtons()
{
    for (FormAction a : kModeButtons) {
        if (a != &Ui_KOVAClass::actionCalcDistance && a != &Ui_KOVAClass::action_signalControlScheme)
            (ui.*a)->setCheckable(true);
    }
    ui.actionLayer->setCheckable(true);
}

void KOVA::checkToolButtons(bool checked)
{
    checkToolButtons(checked, nullptr);
}

void KOVA::checkToolButtons(bool checked, QAction* pException)
{
    if (mpView)
        mpView->setDragMode(QGraphicsView::NoDrag);
    for (FormAction a : kModeButtons)
        (ui.*a)->setChecked(checked);
    for (QAction* a : pluginActions()) {
        if (a && (!pException || a != pException))
            a->setChecked(checked);
    }
    for (QAction* a : modelActions()) {
        if (!a)
            continue;
        if (pException && a == pException)
            messageToolButton(a);
        else
            a->setChecked(checked);
    }
    if (gpScene) {
        for (GDecisionPoint* point : gpScene->mlGDecisionPoint) {
            point->setSelected(false);
            for (GRouting* routing : point->mlGRouting)
                routing->selectGLinkAndGConnector(false);
        }
    }
    if (mpView)
        mpView->mpCurrentItem = nullptr;
}

void KOVA::doCheckToolButtons(bool checked)
{
    checkToolButtons(checked);
}

void KOVA::setActionTriggered(QAction* pAction)
{
    mpActionTriggered = pAction;
}

QAction* KOVA::actionTriggered()
{
    return mpActionTriggered;
}

namespace {
// How each map tool of the window is used, in one line for the status bar; every tool acts on
// the right mouse button. Tools of the models and plug-ins get the general line.
struct MapToolHint
{
    const char* action; // the action's object name
    const char* hint;
};
const MapToolHint kMapToolHints[] = {
    {"actionCalcDistance", QT_TRANSLATE_NOOP("KOVA", "右键拖动测量两点间的距离")},
    {"actionCreateGLink", QT_TRANSLATE_NOOP("KOVA", "右键拖动绘制路段")},
    {"actionAddVertex", QT_TRANSLATE_NOOP("KOVA", "右键单击路段添加拐点")},
    {"actionCreateConnector", QT_TRANSLATE_NOOP("KOVA", "右键从上游路段拖到下游路段绘制连接段")},
    {"actionDeleteRoute", QT_TRANSLATE_NOOP("KOVA", "先单击选中决策点，再单击路径经过的路段删除路径")},
    {"actionCalculateScale", QT_TRANSLATE_NOOP("KOVA", "右键拖动量出一段已知长度的线，再输入它的实际长度")},
    {"actionNewDeciPoint", QT_TRANSLATE_NOOP("KOVA", "右键单击路段放置决策点")},
    {"actionNewRoute", QT_TRANSLATE_NOOP("KOVA", "先单击选中决策点（三角标记），再右键单击目标路段创建路径")},
    {"actionGudeArrowEditor", QT_TRANSLATE_NOOP("KOVA", "右键单击车道放置导向箭头")},
    {"actionNewDeparturePoint", QT_TRANSLATE_NOOP("KOVA", "右键单击路段放置发车点")},
    {"actionSignalLamp", QT_TRANSLATE_NOOP("KOVA", "右键单击车道或车道连接放置信号灯")},
    {"actionDrivInfoCollecter", QT_TRANSLATE_NOOP("KOVA", "右键单击车道放置行车信息采集器")},
    {"actionQueueCounter", QT_TRANSLATE_NOOP("KOVA", "右键单击车道放置排队计数器")},
    {"actionTravelDetector", QT_TRANSLATE_NOOP("KOVA", "右键单击起点车道，再右键单击终点车道放置行程时间检测器")},
    {"actionDetectorEditor", QT_TRANSLATE_NOOP("KOVA", "右键单击车道放置车辆检测器")},
    {"actionReduceSpeedArea", QT_TRANSLATE_NOOP("KOVA", "右键在车道上拖动划出限速区")},
    {"actionBusStation", QT_TRANSLATE_NOOP("KOVA", "右键在车道上拖动划出公交站")},
    {"actionCutGLink", QT_TRANSLATE_NOOP("KOVA", "右键单击路段上要切断的位置")},
};
} // namespace

QString KOVA::mapToolHint(const QAction* action)
{
    if (!action)
        return QString();
    QString hint = tr("右键在路网上操作");
    for (const MapToolHint& row : kMapToolHints)
        if (action->objectName() == QLatin1String(row.action))
            hint = tr(row.hint);
    return tr("%1：%2，Esc 退出").arg(action->toolTip(), hint);
}

void KOVA::messageToolButton(QObject* sender)
{
    QAction* action = qobject_cast<QAction*>(sender);
    // A map tool that became active says how it is used; other commands name themselves.
    GMapTool* tool = action ? mapToolFor(action) : nullptr;
    if (tool && mpView && mpView->mapTool() == tool && !qobject_cast<GMapToolRun*>(tool))
        ui.statusBar->showMessage(mapToolHint(action));
    else if (action && action->isCheckable())
        ui.statusBar->showMessage(tr("菜单或工具栏选项：%1").arg(action->toolTip()));
    else
        ui.statusBar->showMessage(QString());
    setActionTriggered(action);
}

void KOVA::checkToolBarStatus()
{
    ui.actionToolFile->setChecked(ui.fileToolBar->isVisible());
    ui.actionToolOper->setChecked(ui.operToolBar->isVisible());
    ui.actionToolNetEdit->setChecked(ui.netToolBar->isVisible());
    ui.actionToolOperInfo->setChecked(ui.operInfoToolBar->isVisible());
    ui.actionToolNetConfig->setChecked(ui.systemToolBar->isVisible());
    ui.actionToolSimu->setChecked(ui.simuToolBar->isVisible());
    ui.actionToolPedestrian->setChecked(ui.pedestrianToolBar->isVisible());
}

void KOVA::initToolButton()
{
    ui.operInfoToolBar->clear();
    mpOperBackButton = new QToolButton();
    mpOperBackButton->setPopupMode(QToolButton::MenuButtonPopup);
    mpOperBackMenu = new QMenu();
    // The style is a child of the window; the destructor deletes the menu before the children go.
    MenuScrollableProxyStyle* style = new MenuScrollableProxyStyle();
    style->setParent(this);
    mpOperBackMenu->setStyle(style);
    mpOperBackButton->setMenu(mpOperBackMenu);
    // The platform's undo key (Ctrl+Z here) beside the view's Ctrl+Backspace. There is no redo.
    ui.actionOperBack->setShortcuts(QKeySequence::Undo);
    mpOperBackButton->setDefaultAction(ui.actionOperBack);
    ui.operInfoToolBar->addWidget(mpOperBackButton);
    connect(mpOperBackMenu, SIGNAL(aboutToShow()), this, SLOT(checkOperInfo()));
    mpOperBackMenu->setTitle(tr("撤回"));
    mpOperBackMenu->setIcon(ui.actionOperBack->icon());
    QMenu* editMenu = gpKovaInterface && gpKovaInterface->guiInterface() ? gpKovaInterface->guiInterface()->editorMenu()
                                                                         : ui.editorMenu;
    if (editMenu)
        editMenu->insertMenu(ui.actionCalcDistance, mpOperBackMenu);
}

void KOVA::createMapTools()
{
    // Tools 1 to 22 of the tool bar, in this order; the run table walks mlMapTool.
    const auto add = [this](GMapTool* tool, QAction* action) {
        tool->setAction(action);
        mlMapTool.append(tool);
        return tool;
    };
    add(new GMapToolCalcDistance(), ui.actionCalcDistance);
    add(new GMapToolAddLink(), ui.actionCreateGLink);
    add(new GMapToolAddVertex(), ui.actionAddVertex);
    add(new GMapToolAddConnector(), ui.actionCreateConnector);
    add(new GMapToolDeleteRoute(), ui.actionDeleteRoute);
    add(new GMapToolScale(), ui.actionCalculateScale);
    add(new GMapToolAddDeciPoint([this]() { return decisionPointEditor(); }), ui.actionNewDeciPoint);
    add(new GMapToolAddRouting(), ui.actionNewRoute);
    add(new GMapToolGuideArrow([this]() { return guideArrowEditor(); }), ui.actionGudeArrowEditor);
    add(new GMapToolRun(), ui.actionRun);
    add(new GMapToolAddDeparturePoint(this, [this]() { return departurePointEditorMade(); }),
        ui.actionNewDeparturePoint);
    add(new GMapToolEditSignalLamp([this]() { return signalLampWindowMade(); },
                                   [this]() { return crossWalkLampWindowMade(); }),
        ui.actionSignalLamp);
    add(new GMapToolEditDrivInfoCollecter([this]() { return vehicleDrivInfoCollecterEditor(); }),
        ui.actionDrivInfoCollecter);
    add(new GMapToolEditQueueCounter([this]() { return vehicleQueueCounterEditor(); }), ui.actionQueueCounter);
    add(new GMapToolEditVehicleTravelDetector([this]() { return vehicleTravelDetectorEditor(); }),
        ui.actionTravelDetector);
    add(new GMapToolEditVehicleDetector([this]() { return vehicleDetectorEditor(); }), ui.actionDetectorEditor);
    add(new GMapToolEditReduceSpeedArea([this]() { return reduceSpeedAreaEditorMade(); }), ui.actionReduceSpeedArea);
    add(new GMapToolEditBusStation([this]() { return busStationEditorMade(); }), ui.actionBusStation);
    gpGMapToolEditBusLine = static_cast<GMapToolEditBusLine*>(add(new GMapToolEditBusLine(), ui.actionBusLine));
    add(new GMapToolCutLink(), ui.actionCutGLink);
    // The accident zone tool; it also opens the zone editor for the view's edit requests.
    mlMapTool.append(createAccidentZoneTool());
    add(new GMapToolInteractionSetting(), ui.actionInteractionSetting);
    createPedestrianAreaTools();
    // Tools 31 to 34: the pedestrian points and paths (after the area tools 23 to 30).
    add(new GMapToolAddPedestrianGenerator(), ui.actionPedestrianGenerator);
    add(new GMapToolAddPedestrianPathEndPoint(), ui.actionPedestrianPathEndPoint);
    add(new GMapToolAddPedestrianPath(), ui.actionPedestrianPath);
    add(new GMapToolAddPedestrianDecisionPoint(), ui.actionPedestrianDecisionPoint);
}

void KOVA::switchMapTool(GMapTool* tool, bool uncheckAfter, Qt::CursorShape cursor, bool withStatusHint)
{
    if (!tool || !mpView)
        return;
    if (mpView->mapTool())
        mpView->mapTool()->deactivate();
    if (!uncheckAfter)
        checkToolButtons(false);
    mpView->setMapTool(tool);
    if (uncheckAfter)
        checkToolButtons(false);
    if (mpView->mapTool())
        mpView->mapTool()->activate();
    mpView->viewport()->setCursor(cursor);
    if (withStatusHint)
        messageToolButton(sender());
}

void KOVA::nullGMapTool()
{
    if (!mpView)
        return;
    if (mpView->mapTool())
        mpView->mapTool()->deactivate();
    checkToolButtons(false);
    mpView->setMapTool(nullptr);
    mpView->setDragMode(QGraphicsView::NoDrag);
    mpView->viewport()->setCursor(Qt::ArrowCursor);
    messageToolButton(sender());
}
