// The slots the window's parts hold, declared on the window under the same names so that a
// connection by signature or an invocation by name through the window reaches them. Each one only
// hands the call on: the work stays with the part. A call that arrives this way has no sender for
// the part, so the status line is cleared rather than showing a command's tool tip. GUI thread only.
#include "KOVA.h"

#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GVertex.h"
#include "IGraphicsRegionItem.h"
#include "IVehicle.h"
#include "ItemEditorRegistry.h"
#include "MapToolController.h"
#include "NetItemType.h"
#include "NetFileController.h"
#include "RecentNetFiles.h"
#include "RunController.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsTrafficLightItem.h"
#include "VehicleDrivingProperties.h"

// The window's argument-less slot that calls the part's slot of the same name.
#define KOVA_FORWARD_SLOT(part, slot)                                                                                  \
    void KOVA::slot()                                                                                                  \
    {                                                                                                                  \
        part->slot();                                                                                                  \
    }
// The same for a slot with one argument, handed on as it came.
#define KOVA_FORWARD_SLOT_ARG(part, slot, Arg)                                                                         \
    void KOVA::slot(Arg argument)                                                                                      \
    {                                                                                                                  \
        part->slot(argument);                                                                                          \
    }
// The window's slot that opens the registry's window of the purpose for the item.
#define KOVA_ITEM_SLOT(slot, Item, purpose)                                                                            \
    void KOVA::slot(Item* pItem)                                                                                       \
    {                                                                                                                  \
        mpItemEditors->open(ItemEditorRegistry::Purpose::purpose, pItem);                                              \
    }

// --- Save, new, open, close, the temporary network and the database commands (NetFileController) ---
KOVA_FORWARD_SLOT(mpNetFiles, doSaveNetData)
KOVA_FORWARD_SLOT(mpNetFiles, saveNetData)
KOVA_FORWARD_SLOT(mpNetFiles, saveAs)
KOVA_FORWARD_SLOT(mpNetFiles, newFile)
KOVA_FORWARD_SLOT(mpNetFiles, openDbFile)
KOVA_FORWARD_SLOT(mpNetFiles, openFileByPath)
KOVA_FORWARD_SLOT(mpNetFiles, closeNet)
KOVA_FORWARD_SLOT(mpNetFiles, openCurrNetDir)
KOVA_FORWARD_SLOT(mpNetFiles, createTmpNetFile)
KOVA_FORWARD_SLOT(mpNetFiles, updateToDB6)
KOVA_FORWARD_SLOT(mpNetFiles, expToPostgreSql)
KOVA_FORWARD_SLOT(mpNetFiles, doExportNetStructure)
KOVA_FORWARD_SLOT_ARG(mpNetFiles, saveNetData, bool)
KOVA_FORWARD_SLOT_ARG(mpNetFiles, openFileByPath, QString)
KOVA_FORWARD_SLOT_ARG(mpNetFiles, doLoadNetFileByPath, QString)
KOVA_FORWARD_SLOT_ARG(mpNetFiles, openPostgreSql, long&)

// --- Recent files (RecentNetFiles) ---
KOVA_FORWARD_SLOT(mpRecentNetFiles, clearRecentNet)
KOVA_FORWARD_SLOT_ARG(mpRecentNetFiles, openRecentNet, QAction*)

// --- Run control, the run's threads, the run information and the live refresh (RunController) ---
KOVA_FORWARD_SLOT(mpRun, doStartSimu)
KOVA_FORWARD_SLOT(mpRun, doStopSimu)
KOVA_FORWARD_SLOT(mpRun, simuConfigMode)
KOVA_FORWARD_SLOT(mpRun, runMode)
KOVA_FORWARD_SLOT(mpRun, runStepMode)
KOVA_FORWARD_SLOT(mpRun, pauseMode)
KOVA_FORWARD_SLOT(mpRun, stopMode)
KOVA_FORWARD_SLOT(mpRun, checkIfReStartSimu)
KOVA_FORWARD_SLOT(mpRun, simuBaseInfo)
KOVA_FORWARD_SLOT(mpRun, doRefreshVehicles)
KOVA_FORWARD_SLOT(mpRun, checkIfStop)
KOVA_FORWARD_SLOT_ARG(mpRun, doThreadNotRunning, long)
KOVA_FORWARD_SLOT_ARG(mpRun, doThreadFinished, long)

// --- Map-tool modes (MapToolController) ---
KOVA_FORWARD_SLOT(mpMapTools, calcDistanceMode)
KOVA_FORWARD_SLOT(mpMapTools, addLinkMode)
KOVA_FORWARD_SLOT(mpMapTools, cutLinkMode)
KOVA_FORWARD_SLOT(mpMapTools, addVertexMode)
KOVA_FORWARD_SLOT(mpMapTools, addConnectorMode)
KOVA_FORWARD_SLOT(mpMapTools, addDeciPointMode)
KOVA_FORWARD_SLOT(mpMapTools, addRouteMode)
KOVA_FORWARD_SLOT(mpMapTools, editGuideArrowMode)
KOVA_FORWARD_SLOT(mpMapTools, deleteRouteMode)
KOVA_FORWARD_SLOT(mpMapTools, calculateSaceMode)
KOVA_FORWARD_SLOT(mpMapTools, addDeparturePointMode)
KOVA_FORWARD_SLOT(mpMapTools, editSignalLampMode)
KOVA_FORWARD_SLOT(mpMapTools, editDrivInfoCollecterMode)
KOVA_FORWARD_SLOT(mpMapTools, editQueueCounterMode)
KOVA_FORWARD_SLOT(mpMapTools, editTravelDetectorMode)
KOVA_FORWARD_SLOT(mpMapTools, editDetectorMode)
KOVA_FORWARD_SLOT(mpMapTools, editReduceSpeedAreaMode)
KOVA_FORWARD_SLOT(mpMapTools, editAccidentZoneMode)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianRectArea)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianEllipseArea)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianTriangleArea)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianFanShapeArea)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianPolygonArea)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianSideWalkArea)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianCrossWalkArea)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianQueueRegionArea)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianGenerator)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianPathEndPoint)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianPath)
KOVA_FORWARD_SLOT(mpMapTools, addPedestrianDecisionPoint)
KOVA_FORWARD_SLOT(mpMapTools, editBusStationMode)
KOVA_FORWARD_SLOT(mpMapTools, editBusLineMode)
KOVA_FORWARD_SLOT(mpMapTools, editVertex)

// --- Item editors and property windows (ItemEditorRegistry): the item's kind picks the window ---
KOVA_ITEM_SLOT(doDeparturePointEditorOpen, GDeparturePoint, Editor)
KOVA_ITEM_SLOT(doDecisionPointModifyOpen, GDecisionPoint, Editor)
KOVA_ITEM_SLOT(doSignalLampEditor, GSignalLamp, Editor)
KOVA_ITEM_SLOT(doTGraphicsTrafficLightEditor, TGraphicsTrafficLightItem, Editor)
KOVA_ITEM_SLOT(doConnectorEditor, GConnector, Editor)
KOVA_ITEM_SLOT(doLinkModify, GLink, Editor)
KOVA_ITEM_SLOT(doVehicleDrivInfoCollecterEditor, GVehicleDrivInfoCollector, Editor)
KOVA_ITEM_SLOT(doVehicleQueueCounterEditor, GVehicleQueueCounter, Editor)
KOVA_ITEM_SLOT(doVehicleTravelDetectorEditor, GVehicleTravelDetector, Editor)
KOVA_ITEM_SLOT(doReduceSpeedAreaEditor, GReduceSpeedArea, Editor)
KOVA_ITEM_SLOT(doBusStationEditor, GBusStation, Editor)
KOVA_ITEM_SLOT(doBusLineEditor, GBusLine, Editor)
KOVA_ITEM_SLOT(doVehicleDetectorEditor, GVehicleDetector, Editor)
KOVA_ITEM_SLOT(doPedestrianPathStartPointEditor, TGraphicsPedestrianPathStartPoint, Editor)
KOVA_ITEM_SLOT(doPedestrianDecisionPointEditor, TGraphicsPedestrianDecisionPoint, Editor)
KOVA_ITEM_SLOT(doPedestrianTravelDetectorEditor, QGraphicsItem, Editor)
KOVA_ITEM_SLOT(doVertexEditor, GVertex, Editor)
KOVA_ITEM_SLOT(doGuideArrowEditor, GGuideArrow, Editor)
KOVA_ITEM_SLOT(doConnectorProperties, GConnector, Properties)
KOVA_ITEM_SLOT(doLinkProperties, GLink, Properties)
KOVA_ITEM_SLOT(doBusLineProperties, GBusLine, Properties)
KOVA_ITEM_SLOT(doDecisionPointProperties, GDecisionPoint, Properties)
KOVA_ITEM_SLOT(doVehicleDrivInfoCollecterProperties, GVehicleDrivInfoCollector, Properties)
KOVA_ITEM_SLOT(doVehicleQueueCounterProperties, GVehicleQueueCounter, Properties)
KOVA_ITEM_SLOT(doVehicleTravelDetectorProperties, GVehicleTravelDetector, Properties)

// The two interface classes reach the registry as the scene item behind them.
void KOVA::doPedestrianRegionEditor(IGraphicsRegionItem* pItem)
{
    mpItemEditors->open(ItemEditorRegistry::Purpose::Editor, pItem ? pItem->graphicsItem() : nullptr);
}

void KOVA::doVehicleDrivingProperties(IVehicle* pItem)
{
    // No vehicle, or one that is no vehicle item: the live window opens with no vehicle.
    auto* item = dynamic_cast<QGraphicsItem*>(pItem);
    if (!item || item->type() != NetItemType::GVehicleType) {
        vehicleDrivingProperties()->openWindow(nullptr);
        return;
    }
    mpItemEditors->open(ItemEditorRegistry::Purpose::Properties, item);
}

#undef KOVA_FORWARD_SLOT
#undef KOVA_FORWARD_SLOT_ARG
#undef KOVA_ITEM_SLOT
