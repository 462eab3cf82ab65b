/*
 * Connects the main window's mode actions to the tool objects that handle input on the view.
 * createMapTools fills mlMapTool once, and from then on the QAction pointer is the key: a mode
 * slot passes its form action to switchTo, mapToolFor looks up the tool, and switchMapTool swaps
 * it in on the view. At most one tool is installed at a time, and the list keeps ownership while
 * the view only borrows the pointer. So releaseMapTools has to take the tool off the view before
 * it deletes anything. Slots that run before the tools exist, or after they are released, find no
 * tool and leave the installed one alone.
 */
#include "MapToolController.h"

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
#include <QCoreApplication>
#include <QGraphicsView>
#include <QStatusBar>

#include "GMapTool.h"
#include "GraphicsView.h"
#include "KOVA.h"

namespace {
// Values for the uncheckAfter argument of switchMapTool. They decide on which side of setMapTool
// the mode buttons are unchecked; either way checkToolButtons(false) runs exactly once per switch.
constexpr bool kUncheckBefore = false;
constexpr bool kUncheckAfter = true;
} // namespace

namespace {
// How each map tool of the window is used, in one line for the status bar; every tool acts on
// the right mouse button. Tools of the models and plug-ins get the general line.
struct MapToolHint
{
    // Compared as text with QAction::objectName(), so it must match the form's spelling exactly,
    // as in "actionGudeArrowEditor". A misspelt name is not reported; the action just gets the
    // general line.
    const char* action; // the action's object name
    const char* hint;
};
// QT_TRANSLATE_NOOP only marks the texts for extraction and leaves them untranslated here.
// mapToolHint translates them on each call, so the context "KOVA" must be the same in both places.
// Actions without a row, such as actionBusLine, fall back to the general hint.
const MapToolHint kMapToolHints[] = {
    {"actionCalcDistance", QT_TRANSLATE_NOOP("KOVA", "右键拖动测量两点间的距离")},
    {"actionCreateGLink", QT_TRANSLATE_NOOP("KOVA", "右键拖动绘制路段")},
    {"actionAddVertex", QT_TRANSLATE_NOOP("KOVA", "右键单击路段添加拐点")},
    {"actionCreateConnector", QT_TRANSLATE_NOOP("KOVA", "右键从上游路段拖到下游路段绘制连接段")},
    {"actionDeleteRoute", QT_TRANSLATE_NOOP("KOVA", "先单击选中决策点，再右键单击路径经过的路段删除路径")},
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

// Only stores the reference; the form is first read in createMapTools, so the controller can be
// made before the form is set up. The window must outlive this object.
MapToolController::MapToolController(KOVA& window) : mWindow(window) {}

MapToolController::~MapToolController()
{
    // The window released the tools with the view (releaseMapTools); what is left has no view.
    qDeleteAll(mlMapTool);
}

// Position in the list matters as well as the binding, so a new tool inserted in the middle shifts
// the number of every tool after it. A second call would append a second full set, while
// mapToolFor would go on returning the first.
void MapToolController::createMapTools()
{
    // Tools 1 to 22 of the tool bar, in this order; the run table walks mlMapTool.
    Ui_KOVAClass& ui = mWindow.form();
    KOVA* w = &mWindow;
    // Binds and appends in one step, so that no tool added this way can be missed by mapToolFor.
    // The pointer is returned for callers that keep it, as the bus line tool does.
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
    // The lambda passes a way to get the editor, not the editor itself: decisionPointEditor() runs
    // when the lambda is called, not on this line. It captures the window pointer by value because
    // the local variable w is gone once this method returns. The other editor callbacks here work
    // the same way.
    add(new GMapToolAddDeciPoint([w]() { return w->decisionPointEditor(); }), ui.actionNewDeciPoint);
    add(new GMapToolAddRouting(), ui.actionNewRoute);
    add(new GMapToolGuideArrow([w]() { return w->guideArrowEditor(); }), ui.actionGudeArrowEditor);
    // Bound to actionRun and therefore found by mapToolFor, though no mode command of this class
    // installs it. It still takes place 10 in the list.
    add(new GMapToolRun(), ui.actionRun);
    add(new GMapToolAddDeparturePoint(w, [w]() { return w->departurePointEditorMade(); }), ui.actionNewDeparturePoint);
    add(new GMapToolEditSignalLamp([w]() { return w->signalLampWindowMade(); },
                                   [w]() { return w->crossWalkLampWindowMade(); }),
        ui.actionSignalLamp);
    add(new GMapToolEditDrivInfoCollecter([w]() { return w->vehicleDrivInfoCollecterEditor(); }),
        ui.actionDrivInfoCollecter);
    add(new GMapToolEditQueueCounter([w]() { return w->vehicleQueueCounterEditor(); }), ui.actionQueueCounter);
    add(new GMapToolEditVehicleTravelDetector([w]() { return w->vehicleTravelDetectorEditor(); }),
        ui.actionTravelDetector);
    add(new GMapToolEditVehicleDetector([w]() { return w->vehicleDetectorEditor(); }), ui.actionDetectorEditor);
    add(new GMapToolEditReduceSpeedArea([w]() { return w->reduceSpeedAreaEditorMade(); }), ui.actionReduceSpeedArea);
    add(new GMapToolEditBusStation([w]() { return w->busStationEditorMade(); }), ui.actionBusStation);
    // add returns the base pointer, and the static_cast is valid because the object was created as
    // a GMapToolEditBusLine in the same expression. Ownership stays with mlMapTool; the global is
    // just a second pointer to the same tool.
    gpGMapToolEditBusLine = static_cast<GMapToolEditBusLine*>(add(new GMapToolEditBusLine(), ui.actionBusLine));
    add(new GMapToolCutLink(), ui.actionCutGLink);
    // The accident zone tool; it also opens the zone editor for the view's edit requests.
    mlMapTool.append(mWindow.createAccidentZoneTool());
    add(new GMapToolInteractionSetting(), ui.actionInteractionSetting);
    // The area tools must join the list at this point to take places 23 to 30. They do not pass
    // through add, so each has to arrive with its action already set, or the pedestrian area
    // commands below will not find it. The same holds for the accident zone tool above.
    mWindow.createPedestrianAreaTools(mlMapTool);
    // Tools 31 to 34: the pedestrian points and paths (after the area tools 23 to 30).
    add(new GMapToolAddPedestrianGenerator(), ui.actionPedestrianGenerator);
    add(new GMapToolAddPedestrianPathEndPoint(), ui.actionPedestrianPathEndPoint);
    add(new GMapToolAddPedestrianPath(), ui.actionPedestrianPath);
    add(new GMapToolAddPedestrianDecisionPoint(), ui.actionPedestrianDecisionPoint);
}

GMapTool* MapToolController::mapToolFor(const QAction* action) const
{
    // Compares action pointers, not names, and the first match wins, so an action should be bound
    // to one tool only.
    for (GMapTool* tool : mlMapTool) {
        if (tool->action() == action)
            return tool;
    }
    return nullptr;
}

QString MapToolController::mapToolHint(const QAction* action)
{
    if (!action)
        return QString();
    // Starts with the general line, which a matching row then replaces. The loop does not stop at
    // a match, so if an action had two rows the later one would count.
    QString hint = QCoreApplication::translate("KOVA", "右键在路网上操作");
    for (const MapToolHint& row : kMapToolHints)
        if (action->objectName() == QLatin1String(row.action))
            hint = QCoreApplication::translate("KOVA", row.hint);
    // The two-argument arg() fills both places in one pass, so a "%2" inside a tool tip stays as
    // text and is not replaced by the hint.
    return QCoreApplication::translate("KOVA", "%1：%2，Esc 退出").arg(action->toolTip(), hint);
}

void MapToolController::switchMapTool(GMapTool* tool, bool uncheckAfter, Qt::CursorShape cursor, QObject* sender,
                                      bool withStatusHint)
{
    // Both checks come before any change, so a missing tool leaves the old one active with its
    // buttons and cursor untouched.
    GraphicsView* view = mWindow.view();
    if (!tool || !view)
        return;
    // The outgoing tool is deactivated while it is still the view's tool. Choosing the tool that
    // is already installed also passes through here, so it is deactivated and then activated
    // again, which restarts it.
    if (view->mapTool())
        view->mapTool()->deactivate();
    if (!uncheckAfter)
        mWindow.checkToolButtons(false);
    view->setMapTool(tool);
    if (uncheckAfter)
        mWindow.checkToolButtons(false);
    // Activation comes after the view has the new tool and the buttons are settled, whichever
    // order was chosen. With kUncheckAfter the sequence is deactivate, setMapTool, uncheck,
    // activate; with kUncheckBefore the uncheck moves ahead of setMapTool.
    if (view->mapTool())
        view->mapTool()->activate();
    // Set on the viewport, the widget that actually lies under the mouse in a QGraphicsView.
    // Coming after activate(), it overrides a viewport cursor the tool may have set there.
    view->viewport()->setCursor(cursor);
    if (withStatusHint)
        mWindow.messageToolButton(sender);
}

void MapToolController::switchTo(QAction* action, bool uncheckAfter, Qt::CursorShape cursor, bool withStatusHint)
{
    // sender() is the triggering action only while a slot of this object runs from a signal. When
    // a mode command is called as a plain function it is null, and that null is passed on to
    // messageToolButton.
    switchMapTool(mapToolFor(action), uncheckAfter, cursor, sender(), withStatusHint);
}

void MapToolController::leaveMapTool(QObject* sender)
{
    GraphicsView* view = mWindow.view();
    if (!view)
        return;
    // Having no tool installed is fine: the buttons, drag mode and cursor are still reset. The
    // tool itself is not deleted and can be installed again by its mode command.
    if (view->mapTool())
        view->mapTool()->deactivate();
    mWindow.checkToolButtons(false);
    view->setMapTool(nullptr);
    view->setDragMode(QGraphicsView::NoDrag);
    view->viewport()->setCursor(Qt::ArrowCursor);
    mWindow.messageToolButton(sender);
}

void MapToolController::releaseMapTools()
{
    GraphicsView* view = mWindow.view();
    // The view has to drop its pointer first, or it would keep one to a deleted tool. The tool is
    // not deactivated on this path, unlike in leaveMapTool.
    if (view && view->mapTool())
        view->setMapTool(nullptr);
    // Iterates over a copy because the loop removes entries from mlMapTool. Each tool leaves the
    // list before it is deleted, so a lookup during its destructor cannot return it. The list ends
    // empty, which leaves the destructor nothing to delete.
    const QList<GMapTool*> tools = mlMapTool;
    for (GMapTool* tool : tools) {
        mlMapTool.removeAll(tool);
        delete tool;
    }
}

// --- The mode commands: each installs the tool bound to its action on the view. A tool that has
// --- not joined the library yet (none is bound to the action) leaves the view as it is. ---

void MapToolController::calcDistanceMode()
{
    // Measuring, adding a link and cutting a link are the three commands that uncheck the buttons
    // after the view has taken the tool; the others do it before.
    switchTo(mWindow.form().actionCalcDistance, kUncheckAfter, Qt::ArrowCursor);
}

void MapToolController::addLinkMode()
{
    switchTo(mWindow.form().actionCreateGLink, kUncheckAfter, Qt::ArrowCursor);
}

void MapToolController::cutLinkMode()
{
    switchTo(mWindow.form().actionCutGLink, kUncheckAfter, Qt::ArrowCursor);
    // Cleared only after the switch, so the old tool's deactivate() and the new tool's activate()
    // still see the current item. It is cleared even when no tool was found.
    if (GraphicsView* view = mWindow.view())
        view->mpCurrentItem = nullptr;
}

void MapToolController::addVertexMode()
{
    switchTo(mWindow.form().actionAddVertex, kUncheckBefore, Qt::ArrowCursor);
    if (GraphicsView* view = mWindow.view())
        view->mpCurrentItem = nullptr;
}

void MapToolController::editVertex()
{
    // Installs the same tool as addVertexMode but keeps the view's mpCurrentItem, so the item that
    // is current stays current for the tool.
    switchTo(mWindow.form().actionAddVertex, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addConnectorMode()
{
    switchTo(mWindow.form().actionCreateConnector, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::deleteRouteMode()
{
    // This command and calculateSaceMode are the two that show a cross cursor instead of the
    // arrow.
    switchTo(mWindow.form().actionDeleteRoute, kUncheckBefore, Qt::CrossCursor);
}

void MapToolController::editGuideArrowMode()
{
    switchTo(mWindow.form().actionGudeArrowEditor, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addDeciPointMode()
{
    switchTo(mWindow.form().actionNewDeciPoint, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addRouteMode()
{
    switchTo(mWindow.form().actionNewRoute, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::calculateSaceMode()
{
    switchTo(mWindow.form().actionCalculateScale, kUncheckBefore, Qt::CrossCursor);
}

void MapToolController::addDeparturePointMode()
{
    switchTo(mWindow.form().actionNewDeparturePoint, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editSignalLampMode()
{
    // Signal lamps need a network stored in a file: without one the user is asked for a file,
    // the network is saved, and the action is triggered again to get the tool.
    if (!mWindow.ensureSavedNetFile()) {
        // The tool in use stays installed on this path; only the status line is updated for the
        // command.
        mWindow.messageToolButton(sender());
        return;
    }
    switchTo(mWindow.form().actionSignalLamp, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editDrivInfoCollecterMode()
{
    switchTo(mWindow.form().actionDrivInfoCollecter, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editQueueCounterMode()
{
    switchTo(mWindow.form().actionQueueCounter, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editTravelDetectorMode()
{
    switchTo(mWindow.form().actionTravelDetector, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editDetectorMode()
{
    switchTo(mWindow.form().actionDetectorEditor, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editReduceSpeedAreaMode()
{
    switchTo(mWindow.form().actionReduceSpeedArea, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editAccidentZoneMode()
{
    // The one mode command that turns the status hint off, so messageToolButton is not called for
    // it here.
    switchTo(mWindow.form().actionAccidentZone, kUncheckBefore, Qt::ArrowCursor, false);
}

void MapToolController::addPedestrianRectArea()
{
    // This and the next seven commands depend on the tools added by createPedestrianAreaTools. If
    // none is bound to the action, the command does nothing.
    switchTo(mWindow.form().actionRectPdArea, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianEllipseArea()
{
    switchTo(mWindow.form().actionEllipsePdArea, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianTriangleArea()
{
    switchTo(mWindow.form().actionTrianglePdArea, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianFanShapeArea()
{
    switchTo(mWindow.form().actionFanShapePdArea, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianPolygonArea()
{
    switchTo(mWindow.form().actionPolygonArea, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianSideWalkArea()
{
    switchTo(mWindow.form().actionSideWalk, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianCrossWalkArea()
{
    switchTo(mWindow.form().actionCrossWalk, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianQueueRegionArea()
{
    switchTo(mWindow.form().actionQueueRegionArea, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianGenerator()
{
    // From here on the tools are those createMapTools builds and binds itself.
    switchTo(mWindow.form().actionPedestrianGenerator, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianPathEndPoint()
{
    switchTo(mWindow.form().actionPedestrianPathEndPoint, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianPath()
{
    switchTo(mWindow.form().actionPedestrianPath, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::addPedestrianDecisionPoint()
{
    switchTo(mWindow.form().actionPedestrianDecisionPoint, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editBusStationMode()
{
    switchTo(mWindow.form().actionBusStation, kUncheckBefore, Qt::ArrowCursor);
}

void MapToolController::editBusLineMode()
{
    // Installs the same object that gpGMapToolEditBusLine points to.
    switchTo(mWindow.form().actionBusLine, kUncheckBefore, Qt::ArrowCursor);
}
