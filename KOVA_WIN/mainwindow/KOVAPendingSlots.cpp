// Slots and overrides of the main window whose work belongs to windows and commands that join the
// library separately. Each is declared under its exact name so that connections by signature and
// calls by name resolve today; until its callee exists a slot does nothing. The comment above each
// group names what it is wired with.
#include "KOVA.h"

#include <QPixmap>

#include "ConnectorEditor.h"
#include "NetDisplayEditor.h"

// --- Wired with the network files commands (showing the file in the file manager). The
// other file commands, saving and the temporary network are in io/KOVANetFiles.cpp. ---

void KOVA::openCurrNetDir() {}

// --- Wired with the PostgreSQL export and the multi-network upgrade. ---

void KOVA::updateToDB6() {}

void KOVA::openPostgreSql(long&) {}

void KOVA::expToPostgreSql() {}

// --- Wired with the network structure export. ---

void KOVA::doExportNetStructure() {}
// --- Wired with the undo of the last edit and its history menu. ---

void KOVA::checkOperInfo() {}

// --- Wired with the recent network files list. ---

void KOVA::openRecentNet(QAction*) {}

void KOVA::clearRecentNet() {}

void KOVA::afterChangeNetFile() {}

void KOVA::updateConfigRecentOpen() {}

void KOVA::saveConfigRecentOpen() {}

// --- The run information and the live refresh are in KOVARunInfo.cpp and KOVARunRefresh.cpp. ---

void KOVA::checkIfStop() {}

// --- Wired with the network configuration dialog. ---

void KOVA::editConfig() {}

void KOVA::closeConfigEditor() {}

void KOVA::saveConfig() {}

// --- Wired with the map tools of the network editing subsystems. ---
// The mode slots install the tool bound to their action (KOVAMapTools.cpp).

// --- Wired with the editor, property and chart windows. ---

void KOVA::doItemSelected(QList<QGraphicsItem*>&) {}

void KOVA::doDeparturePointEditorOpen(GDeparturePoint*) {}

void KOVA::doDecisionPointModifyOpen(GDecisionPoint*) {}

void KOVA::doSignalLampEditor(GSignalLamp*) {}

void KOVA::doTGraphicsTrafficLightEditor(TGraphicsTrafficLightItem*) {}

void KOVA::doConnectorEditor(GConnector* pItem)
{
    if (gpConnectorEditor && pItem)
        gpConnectorEditor->openEditorWindow(pItem);
}

void KOVA::doLinkModify(GLink*) {}

void KOVA::doVehicleDrivInfoCollecterEditor(GVehicleDrivInfoCollector*) {}

void KOVA::doVehicleQueueCounterEditor(GVehicleQueueCounter*) {}

void KOVA::doVehicleTravelDetectorEditor(GVehicleTravelDetector*) {}

void KOVA::doReduceSpeedAreaEditor(GReduceSpeedArea*) {}

void KOVA::doBusStationEditor(GBusStation*) {}

void KOVA::doBusLineEditor(GBusLine*) {}

void KOVA::doConnectorProperties(GConnector*) {}

void KOVA::doLinkProperties(GLink*) {}

void KOVA::doBusLineProperties(GBusLine*) {}

void KOVA::doDecisionPointProperties(GDecisionPoint*) {}

void KOVA::doVehicleDrivingProperties(IVehicle*) {}

void KOVA::doVehicleDrivInfoCollecterProperties(GVehicleDrivInfoCollector*) {}

void KOVA::doVehicleQueueCounterProperties(GVehicleQueueCounter*) {}

void KOVA::doVehicleTravelDetectorProperties(GVehicleTravelDetector*) {}

void KOVA::doVehicleDetectorEditor(GVehicleDetector*) {}

void KOVA::doPedestrianPathStartPointEditor(TGraphicsPedestrianPathStartPoint*) {}

void KOVA::doPedestrianDecisionPointEditor(TGraphicsPedestrianDecisionPoint*) {}

void KOVA::doPedestrianRegionEditor(IGraphicsRegionItem*) {}

void KOVA::doPedestrianTravelDetectorEditor(QGraphicsItem*) {}

void KOVA::doVertexEditor(GVertex*) {}

void KOVA::doGuideArrowEditor(GGuideArrow*) {}

void KOVA::editVehicleTypeMode() {}

void KOVA::editVehiDistriModelMode() {}

void KOVA::editVehicleConsMode() {}

void KOVA::editChangeLaneParamMode() {}

void KOVA::editDriveFollowedParamMode() {}

void KOVA::editInteractionParamMode() {}

void KOVA::editPedestrianModelParamMode() {}

void KOVA::editPedestrianTypeMode() {}

void KOVA::editPedestrianCompositionMode() {}

void KOVA::editPedestrianDistriModelMode() {}

void KOVA::signalGroupManage() {}

void KOVA::creatSignalcontrolscheme() {}

void KOVA::SignalEditMainline() {}

void KOVA::editDispConfig() {}

void KOVA::editEvaluationConfig() {}

void KOVA::vehiQueueChart() {}

void KOVA::vehiTravelChart() {}

void KOVA::pedestrianTravelChart() {}

void KOVA::vehiDrivinfoChart() {}

void KOVA::busLineChart() {}

void KOVA::heatMapSTCChart() {}

void KOVA::doListDeparturePoint() {}

void KOVA::editElementDisplayMode()
{
    if (mpNetDisplayEditor)
        mpNetDisplayEditor->openWindow();
}

// --- Wired with the base map and the map import. ---

void KOVA::selectBackgroundMap() {}

void KOVA::removeBackgroup() {}

void KOVA::showOsmInline(bool) {}

void KOVA::doSendKovaLonLat(double, double, double, double, int, bool, QString, QString, double) {}

void KOVA::doSetOsmBaseMap(QPixmap) {}

// --- Wired with the handbooks and the About dialog. ---

void KOVA::helpAboutMode() {}

void KOVA::userHandbookMode() {}

void KOVA::apiHandbookMode() {}

void KOVA::pyApiHandbookMode() {}
bool KOVA::doOperBack()
{
    // Wired with the undo of the last edit.
    return false;
}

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
