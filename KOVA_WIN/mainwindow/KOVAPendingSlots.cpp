// Slots and overrides of the main window whose work belongs to windows and commands that join the
// library separately. Each is declared under its exact name so that connections by signature and
// calls by name resolve today; until its callee exists a slot does nothing. The comment above each
// group names what it is wired with.
#include "KOVA.h"

#include <QPixmap>

// --- Wired with the network files commands (showing the file in the file manager). The
// other file commands, saving and the temporary network are in io/KOVANetFiles.cpp. ---

// --- Wired with the PostgreSQL export and the multi-network upgrade. ---

// --- Wired with the network structure export. ---

// --- Wired with the undo of the last edit and its history menu. ---

// --- Wired with the recent network files list. ---

// --- Wired with the network configuration dialog. ---

// --- Wired with the snapshots and parallel runs. ---

// --- Wired with the map tools of the network editing subsystems. ---
// The mode slots install the tool bound to their action (KOVAMapTools.cpp).

// --- Wired with the editor, property and chart windows (the connector editor and the network
// display editor are opened from KOVAEditorSlots.cpp). ---

// Wired with the search window ItemSelected (gpItemSelected).
void KOVA::doItemSelected(QList<QGraphicsItem*>&) {}

// Wired with DeparturePointEditor.
void KOVA::doDeparturePointEditorOpen(GDeparturePoint*) {}

// Wired with DecisionPointModify.
void KOVA::doDecisionPointModifyOpen(GDecisionPoint*) {}

// Wired with CreatSignalLamp.
void KOVA::doSignalLampEditor(GSignalLamp*) {}

// Wired with CreateCrossWalkSignalLamp.
void KOVA::doTGraphicsTrafficLightEditor(TGraphicsTrafficLightItem*) {}

// Wired with LinkModify.
void KOVA::doLinkModify(GLink*) {}

// Wired with VehicleDrivInfoCollecterEditor.
void KOVA::doVehicleDrivInfoCollecterEditor(GVehicleDrivInfoCollector*) {}

// Wired with VehicleQueueCounterEditor.
void KOVA::doVehicleQueueCounterEditor(GVehicleQueueCounter*) {}

// Wired with VehicleTravelDetectorEditor.
void KOVA::doVehicleTravelDetectorEditor(GVehicleTravelDetector*) {}

// Wired with ReduceSpeedAreaEditor.
void KOVA::doReduceSpeedAreaEditor(GReduceSpeedArea*) {}

// Wired with BusStationEditor (gpBusStationEditor).
void KOVA::doBusStationEditor(GBusStation*) {}

// Wired with BusLineEditor (gpBusLineEditor).
void KOVA::doBusLineEditor(GBusLine*) {}

// Wired with ConnectorProperties.
void KOVA::doConnectorProperties(GConnector*) {}

// Wired with LinkProperties.
void KOVA::doLinkProperties(GLink*) {}

// Wired with BusLineProperties.
void KOVA::doBusLineProperties(GBusLine*) {}

// Wired with DecisionPointProperties.
void KOVA::doDecisionPointProperties(GDecisionPoint*) {}

// Wired with VehicleDrivingProperties (no vehicle for null or a non-vehicle item).
void KOVA::doVehicleDrivingProperties(IVehicle*) {}

// Wired with VehicleDrivInfoCollecterProperties.
void KOVA::doVehicleDrivInfoCollecterProperties(GVehicleDrivInfoCollector*) {}

// Wired with VehicleQueueCounterProperties.
void KOVA::doVehicleQueueCounterProperties(GVehicleQueueCounter*) {}

// Wired with VehicleTravelDetectorProperties.
void KOVA::doVehicleTravelDetectorProperties(GVehicleTravelDetector*) {}

// Wired with VehicleDetectorEditor.
void KOVA::doVehicleDetectorEditor(GVehicleDetector*) {}

// Wired with PedestrianPathStartPointEditor.
void KOVA::doPedestrianPathStartPointEditor(TGraphicsPedestrianPathStartPoint*) {}

// Wired with PedestrianDecisionPointEditor.
void KOVA::doPedestrianDecisionPointEditor(TGraphicsPedestrianDecisionPoint*) {}

// Wired with PedestrianStairEditor (queue regions) and PedestrianRegionEditor.
void KOVA::doPedestrianRegionEditor(IGraphicsRegionItem*) {}

// Wired with PedestrianTravelDetectorEditor (pedestrian travel detectors only).
void KOVA::doPedestrianTravelDetectorEditor(QGraphicsItem*) {}

// Wired with VertexEditor.
void KOVA::doVertexEditor(GVertex*) {}


// Wired with VehicleTypeEditor.
void KOVA::editVehicleTypeMode() {}

// Wired with DepartureDistributionEditor ("发车分布").
void KOVA::editVehiDistriModelMode() {}

// Wired with VehicleConsEditor.
void KOVA::editVehicleConsMode() {}

// Wired with ChangeLaneParamEditor.
void KOVA::editChangeLaneParamMode() {}

// Wired with DriveFollowedParamEditor.
void KOVA::editDriveFollowedParamMode() {}

// Wired with ConfigInteractionParamDialog.
void KOVA::editInteractionParamMode() {}

// Wired with PedestrianModelParamEditor.
void KOVA::editPedestrianModelParamMode() {}

// Wired with PedestrianTypeEditor.
void KOVA::editPedestrianTypeMode() {}

// Wired with PedestrianCompositionEditor.
void KOVA::editPedestrianCompositionMode() {}

// Wired with DepartureDistributionEditor ("行人生成分布").
void KOVA::editPedestrianDistriModelMode() {}

// Wired with CreatSignalControlScheme.
void KOVA::creatSignalcontrolscheme() {}

// Wired with EditMainline.
void KOVA::SignalEditMainline() {}

// Wired with DisplayConfigurationEditor.
void KOVA::editDispConfig() {}

// Wired with EvaluationConfigurationEditor.
void KOVA::editEvaluationConfig() {}

// Wired with VehicleQueueChartEditior.
void KOVA::vehiQueueChart() {}

// Wired with VehicleTravelChartEditor.
void KOVA::vehiTravelChart() {}

// Wired with PedestrianTravelChartEditor.
void KOVA::pedestrianTravelChart() {}

// Wired with VehicleDrivinfoChartEditior.
void KOVA::vehiDrivinfoChart() {}

// Wired with BusLineChartEditor (gpBusLineChartEditor).
void KOVA::busLineChart() {}

// Wired with HeatMapSTCChartEditor.
void KOVA::heatMapSTCChart() {}

// Wired with the search window ItemSelected (departure points).
void KOVA::doListDeparturePoint() {}

void KOVA::saveNetData()
{
    saveNetData(false);
}

void KOVA::showOsmInline()
{
    showOsmInline(false);
}

void KOVA::doSendTaskPro(int pro, int size)
{
    // The map-tile downloader's progress, offered to scripts.
    emit forPythonTaskPro(pro, size);
}
