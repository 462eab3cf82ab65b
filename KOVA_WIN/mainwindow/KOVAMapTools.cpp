// The mode slots: each installs the window's map tool bound to its action on the view. A tool
// that has not joined the library yet (none is bound to the action) leaves the view as it is.
#include "KOVA.h"

#include "GVertex.h"

#include <QAction>

#include "DBTools.h"
#include "GMapTool.h"
#include "GraphicsView.h"
#include "KovaDbGlobals.h"

namespace {
// The slots below look up their tool by its action and hand it to switchMapTool(); these two name
// that call's second argument, which as a bare true or false would say nothing. Only measuring a
// distance, creating a link and cutting a link pass kUncheckAfter.
constexpr bool kUncheckBefore = false;
constexpr bool kUncheckAfter = true;
} // namespace

// Compares action pointers and returns the first match in list order, so each action should be
// bound to one tool. The list is searched at every call, which lets a tool added later be found.
// The slots pass the result on unchecked, so switchMapTool() has to accept null.
GMapTool* KOVA::mapToolFor(QAction* action) const
{
    for (GMapTool* tool : mlMapTool) {
        if (tool->action() == action)
            return tool;
    }
    return nullptr;
}

void KOVA::calcDistanceMode()
{
    switchMapTool(mapToolFor(ui.actionCalcDistance), kUncheckAfter, Qt::ArrowCursor);
}

void KOVA::addLinkMode()
{
    switchMapTool(mapToolFor(ui.actionCreateGLink), kUncheckAfter, Qt::ArrowCursor);
}

void KOVA::cutLinkMode()
{
    switchMapTool(mapToolFor(ui.actionCutGLink), kUncheckAfter, Qt::ArrowCursor);
    // Makes the view forget its current item after the switch, so the cut does not begin with an
    // item picked under the earlier tool. Only the pointer is cleared; the item itself stays.
    if (mpView)
        mpView->mpCurrentItem = nullptr;
}

void KOVA::addVertexMode()
{
    switchMapTool(mapToolFor(ui.actionAddVertex), kUncheckBefore, Qt::ArrowCursor);
    if (mpView)
        mpView->mpCurrentItem = nullptr;
}

// Installs the same tool as addVertexMode() but leaves the view's current item in place.
void KOVA::editVertex()
{
    switchMapTool(mapToolFor(ui.actionAddVertex), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addConnectorMode()
{
    switchMapTool(mapToolFor(ui.actionCreateConnector), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::deleteRouteMode()
{
    // Deleting a route and calculating the scale are the two modes here that ask for a cross
    // cursor.
    switchMapTool(mapToolFor(ui.actionDeleteRoute), kUncheckBefore, Qt::CrossCursor);
}

void KOVA::editGuideArrowMode()
{
    switchMapTool(mapToolFor(ui.actionGudeArrowEditor), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addDeciPointMode()
{
    switchMapTool(mapToolFor(ui.actionNewDeciPoint), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addRouteMode()
{
    switchMapTool(mapToolFor(ui.actionNewRoute), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::calculateSaceMode()
{
    switchMapTool(mapToolFor(ui.actionCalculateScale), kUncheckBefore, Qt::CrossCursor);
}

void KOVA::addDeparturePointMode()
{
    switchMapTool(mapToolFor(ui.actionNewDeparturePoint), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editSignalLampMode()
{
    // Signal lamps need a network stored in a file: without one the user is asked for a file,
    // the network is saved, and the action is triggered again to get the tool.
    if (!ensureSavedNetFile()) {
        // ensureSavedNetFile() returns false even when it has just saved the network. With no file
        // yet, the first trigger therefore saves and ends here; the second finds the database open
        // with a path and goes on to the tool. sender() is null if the method is called directly
        // and not by a signal.
        messageToolButton(sender());
        return;
    }
    switchMapTool(mapToolFor(ui.actionSignalLamp), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editDrivInfoCollecterMode()
{
    switchMapTool(mapToolFor(ui.actionDrivInfoCollecter), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editQueueCounterMode()
{
    switchMapTool(mapToolFor(ui.actionQueueCounter), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editTravelDetectorMode()
{
    switchMapTool(mapToolFor(ui.actionTravelDetector), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editDetectorMode()
{
    switchMapTool(mapToolFor(ui.actionDetectorEditor), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editReduceSpeedAreaMode()
{
    switchMapTool(mapToolFor(ui.actionReduceSpeedArea), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editAccidentZoneMode()
{
    // The only slot here that sets the fourth argument; the others leave it at its default.
    switchMapTool(mapToolFor(ui.actionAccidentZone), kUncheckBefore, Qt::ArrowCursor, false);
}

// The area slots depend on createPedestrianAreaTools() binding its tools to these same actions. A
// change of action has to be made in both places.
void KOVA::addPedestrianRectArea()
{
    switchMapTool(mapToolFor(ui.actionRectPdArea), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianEllipseArea()
{
    switchMapTool(mapToolFor(ui.actionEllipsePdArea), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianTriangleArea()
{
    switchMapTool(mapToolFor(ui.actionTrianglePdArea), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianFanShapeArea()
{
    switchMapTool(mapToolFor(ui.actionFanShapePdArea), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianPolygonArea()
{
    switchMapTool(mapToolFor(ui.actionPolygonArea), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianSideWalkArea()
{
    switchMapTool(mapToolFor(ui.actionSideWalk), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianCrossWalkArea()
{
    switchMapTool(mapToolFor(ui.actionCrossWalk), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianQueueRegionArea()
{
    switchMapTool(mapToolFor(ui.actionQueueRegionArea), kUncheckBefore, Qt::ArrowCursor);
}

// This action and the next three, for path end point, path and decision point, are not bound by
// createPedestrianAreaTools(); their tools must join the list separately.
void KOVA::addPedestrianGenerator()
{
    switchMapTool(mapToolFor(ui.actionPedestrianGenerator), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianPathEndPoint()
{
    switchMapTool(mapToolFor(ui.actionPedestrianPathEndPoint), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianPath()
{
    switchMapTool(mapToolFor(ui.actionPedestrianPath), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::addPedestrianDecisionPoint()
{
    switchMapTool(mapToolFor(ui.actionPedestrianDecisionPoint), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editBusStationMode()
{
    switchMapTool(mapToolFor(ui.actionBusStation), kUncheckBefore, Qt::ArrowCursor);
}

void KOVA::editBusLineMode()
{
    switchMapTool(mapToolFor(ui.actionBusLine), kUncheckBefore, Qt::ArrowCursor);
}
