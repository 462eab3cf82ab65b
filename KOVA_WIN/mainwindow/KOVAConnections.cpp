// Wiring of the form's actions, the tool bars, the view's requests and the window's own signals
// to the main window's slots. Made once by the constructor; no connection is ever undone.
#include "KOVA.h"
#include "RecentNetFiles.h"
#include "TileDownConfigEditor.h"
#include "TileDownloader.h"

#include <QAction>
#include <QByteArray>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

#include "FileHelper.h"
#include "GraphicsView.h"
#include "ItemEditorRegistry.h"
#include "MapToolController.h"
#include "ModelManager.h"
#include "NetFileController.h"
#include "RunController.h"

namespace {

// An action whose triggered() runs a slot of the window or of one of its controllers (map tools,
// run control), named by its signature.
struct ActionSlot
{
    QAction* Ui_KOVAClass::*action;
    const char* slot;
};

using U = Ui_KOVAClass;

const ActionSlot kActionSlots[] = {
    {&U::actionNewFile, SLOT(newFile())},
    {&U::actionOpenFile, SLOT(openDbFile())},
    {&U::actionOpenTheDir, SLOT(openCurrNetDir())},
    {&U::actionClearRecent, SLOT(clearRecentNet())},
    {&U::actionClose, SLOT(closeNet())},
    {&U::actionSave, SLOT(saveNetData())},
    {&U::actionSaveOther, SLOT(saveAs())},
    {&U::actionUpdateToDB6, SLOT(updateToDB6())},
    {&U::actionExpToPostgreSql, SLOT(expToPostgreSql())},
    {&U::actionExit, SLOT(exitApp())},
    {&U::actionEditConfig, SLOT(editConfig())},
    {&U::actionCalculateScale, SLOT(calculateSaceMode())},
    {&U::actionCalcDistance, SLOT(calcDistanceMode())},
    {&U::actionSelectAllGLink, SLOT(selectAllGLinkMode())},
    {&U::actionSelectAllGConnector, SLOT(selectAllGConnectorMode())},
    {&U::actionSelectAllGDeciPoint, SLOT(selectAllGDeciPointMode())},
    {&U::actionSelectAllGBusStation, SLOT(selectAllGBusStationMode())},
    {&U::actionSelectAllGBusLine, SLOT(selectAllGBusLineMode())},
    {&U::actionElementDisplay, SLOT(editElementDisplayMode())},
    {&U::actionDispConfig, SLOT(editDispConfig())},
    {&U::actionLayer, SLOT(toggleLayerManagePage())},
    {&U::actionLogWidget, SLOT(openLogWidget())},
    {&U::actionCreateGLink, SLOT(addLinkMode())},
    {&U::actionCutGLink, SLOT(cutLinkMode())},
    {&U::actionAddVertex, SLOT(addVertexMode())},
    {&U::actionCreateConnector, SLOT(addConnectorMode())},
    {&U::actionRectPdArea, SLOT(addPedestrianRectArea())},
    {&U::actionEllipsePdArea, SLOT(addPedestrianEllipseArea())},
    {&U::actionTrianglePdArea, SLOT(addPedestrianTriangleArea())},
    {&U::actionFanShapePdArea, SLOT(addPedestrianFanShapeArea())},
    {&U::actionPolygonArea, SLOT(addPedestrianPolygonArea())},
    {&U::actionSideWalk, SLOT(addPedestrianSideWalkArea())},
    {&U::actionCrossWalk, SLOT(addPedestrianCrossWalkArea())},
    {&U::actionReduceSpeedArea, SLOT(editReduceSpeedAreaMode())},
    {&U::actionAccidentZone, SLOT(editAccidentZoneMode())},
    {&U::actionBusStation, SLOT(editBusStationMode())},
    {&U::actionBusLine, SLOT(editBusLineMode())},
    {&U::actionGudeArrowEditor, SLOT(editGuideArrowMode())},
    {&U::actionDrivInfoCollecter, SLOT(editDrivInfoCollecterMode())},
    {&U::actionQueueCounter, SLOT(editQueueCounterMode())},
    {&U::actionTravelDetector, SLOT(editTravelDetectorMode())},
    {&U::actionExpNetStruct, SLOT(doExportNetStructure())},
    {&U::actionVehicleType, SLOT(editVehicleTypeMode())},
    {&U::actionVehicleConstitutent, SLOT(editVehicleConsMode())},
    {&U::actionVehiDistributeModel, SLOT(editVehiDistriModelMode())},
    {&U::actionNewDeparturePoint, SLOT(addDeparturePointMode())},
    {&U::actionPedestrianType, SLOT(editPedestrianTypeMode())},
    {&U::actionPedestrianComposition, SLOT(editPedestrianCompositionMode())},
    {&U::actionPedestrianDistributeModel, SLOT(editPedestrianDistriModelMode())},
    {&U::actionNewDeciPoint, SLOT(addDeciPointMode())},
    {&U::actionNewRoute, SLOT(addRouteMode())},
    {&U::actionDeleteRoute, SLOT(deleteRouteMode())},
    {&U::actionPedestrianGenerator, SLOT(addPedestrianGenerator())},
    {&U::actionPedestrianPathEndPoint, SLOT(addPedestrianPathEndPoint())},
    {&U::actionPedestrianPath, SLOT(addPedestrianPath())},
    {&U::actionPedestrianDecisionPoint, SLOT(addPedestrianDecisionPoint())},
    {&U::actionSignalGroup, SLOT(signalGroupManage())},
    {&U::action_signalControlScheme, SLOT(creatSignalcontrolscheme())},
    {&U::actionSignalLamp, SLOT(editSignalLampMode())},
    {&U::actionChangeLaneParam, SLOT(editChangeLaneParamMode())},
    {&U::actionTracingParam, SLOT(editDriveFollowedParamMode())},
    {&U::actionSetInteractionRelationship, SLOT(editInteractionMode())},
    {&U::actionConfigInteractionParam, SLOT(editInteractionParamMode())},
    {&U::actionPedestrianModelParam, SLOT(editPedestrianModelParamMode())},
    {&U::actionRun, SLOT(runMode())},
    {&U::actionStepSimu, SLOT(runStepMode())},
    {&U::actionPause, SLOT(pauseMode())},
    {&U::actionStop, SLOT(stopMode())},
    {&U::actionSimuConfig, SLOT(simuConfigMode())},
    {&U::actionRunInfo, SLOT(simuBaseInfo())},
    {&U::actionCreateSnapshot, SLOT(createSnapshot())},
    {&U::actionLoadSnapshot, SLOT(loadSnapshot())},
    {&U::actionEvaluation, SLOT(editEvaluationConfig())},
    {&U::actionVehiQueueChart, SLOT(vehiQueueChart())},
    {&U::actionVehiTravelChart, SLOT(vehiTravelChart())},
    {&U::actionPedestrianTravelChart, SLOT(pedestrianTravelChart())},
    {&U::actionVehiDrivinfoChart, SLOT(vehiDrivinfoChart())},
    {&U::actionBusLineChart, SLOT(busLineChart())},
    {&U::actionHeatMapSTC, SLOT(heatMapSTCChart())},
    {&U::actionVehicleTrace, SLOT(editVehicleTraceOptionsMode())},
    {&U::actionLampColor, SLOT(editLampColorOptionsMode())},
    {&U::actionHelpAbout, SLOT(helpAboutMode())},
    {&U::actionUserHandbook, SLOT(userHandbookMode())},
    {&U::actionApiHandbook, SLOT(apiHandbookMode())},
    {&U::actionPyApiHandBook, SLOT(pyApiHandbookMode())},
    {&U::actionOperBack, SLOT(doOperBack())},
    {&U::actionNullGMapTool, SLOT(nullGMapTool())},
    {&U::actionPan, SLOT(panMode())},
    {&U::actionSelectRectangle, SLOT(selectRanctangleMode())},
    {&U::actionZoomIn, SLOT(zoomIn())},
    {&U::actionZoomOut, SLOT(zoomOut())},
    {&U::actionZoomFullExtent, SLOT(zoomFullExtent())},
    {&U::actionInteractionSetting, SLOT(editInteractionMode())},
    {&U::actionDetectorEditor, SLOT(editDetectorMode())},
    {&U::actionQueueRegionArea, SLOT(addPedestrianQueueRegionArea())},
    {&U::actionPluginManager, SLOT(pluginManagerMode())},
    {&U::action_EditMainline, SLOT(SignalEditMainline())},
};

// A tool bar of the "查看" menu: its toggle and the configuration key of its visibility.
struct ToolBarToggle
{
    QAction* Ui_KOVAClass::*toggle;
    QToolBar* Ui_KOVAClass::*toolBar;
    const char* key;
};

const ToolBarToggle kToolBarToggles[] = {
    {&U::actionToolFile, &U::fileToolBar, "__showtoolbar_file"},
    {&U::actionToolOperInfo, &U::operInfoToolBar, "__showtoolbar_operinfo"},
    {&U::actionToolOper, &U::operToolBar, "__showtoolbar_oper"},
    {&U::actionToolNetEdit, &U::netToolBar, "__showtoolbar_netedit"},
    {&U::actionToolPedestrian, &U::pedestrianToolBar, "__showtoolbar_pedestrian"},
    {&U::actionToolNetConfig, &U::systemToolBar, "__showtoolbar_netconfig"},
    {&U::actionToolSimu, &U::simuToolBar, "__showtoolbar_simu"},
};

// Requests of the view: each "for<X>" signal reaches the window's "do<X>" slot.
const char* const kViewRequests[] = {
    "ItemSelected(QList<QGraphicsItem*>&)",
    "ShowViewScale(qreal)",
    "ShowMouseXY(QString&)",
    "KeyReleased(Qt::Modifier,Qt::Key)",
};

} // namespace

void KOVA::createConnections()
{
    // A slot the map tool, run or file controller or the recent list holds is its; the others are
    // the window's.
    for (const ActionSlot& row : kActionSlots) {
        QObject* receiver = this;
        for (QObject* controller :
             {static_cast<QObject*>(mpMapTools.get()), static_cast<QObject*>(mpRun.get()),
              static_cast<QObject*>(mpNetFiles.get()), static_cast<QObject*>(mpRecentNetFiles.get())})
            if (controller->metaObject()->indexOfSlot(row.slot + 1) >= 0)
                receiver = controller;
        connect(ui.*(row.action), SIGNAL(triggered()), receiver, row.slot);
    }

    for (const ToolBarToggle& row : kToolBarToggles) {
        QAction* toggle = ui.*(row.toggle);
        QToolBar* bar = ui.*(row.toolBar);
        // showToolBarForAction: the toggle's state after the click decides.
        connect(toggle, &QAction::triggered, toggle, [toggle, bar]() { bar->setVisible(toggle->isChecked()); });
        // rememberToolBarVisibility: the file gets the tool bar's visibility as it is now; the
        // window's own configuration object is left alone.
        const QString key = QLatin1String(row.key);
        connect(bar, &QToolBar::visibilityChanged, bar, [bar, key](bool) {
            if (!gpModelManager)
                return;
            const bool visible = bar->isVisible();
            FileHelper::updateConfigFile([&key, visible](QJsonObject& config) { config.insert(key, visible); });
        });
    }

    // The pedestrian-model switch of the plug-in menu (enabled with the model switches).
    connect(ui.actionSwitchPedestrian, &QAction::triggered, this, [this]() { switchPedestrianModel(); });

    connect(ui.viewMenu, SIGNAL(aboutToShow()), this, SLOT(checkToolBarStatus()));
    connect(ui.menuRecentOpen, &QMenu::triggered, mpRecentNetFiles.get(), &RecentNetFiles::openRecentNet);

    connect(this, &KOVA::forNewFile, mpNetFiles.get(), &NetFileController::newFile);
    connect(this, SIGNAL(forCloseWindow()), this, SLOT(doCloseWindow()), Qt::QueuedConnection);
    connect(mpTabWidget, SIGNAL(tabBarClicked(int)), this, SLOT(onTabWidgetClicked(int)));
    // The network selector's forOpenPostgreSql(long&) reaches the file controller's
    // openPostgreSql(long&) from createPluginHost, which makes the selector.

    for (const char* request : kViewRequests) {
        const QByteArray signal = QByteArray("2for") + request; // SIGNAL() form
        const QByteArray slot = QByteArray("1do") + request;    // SLOT() form
        connect(mpView, signal.constData(), this, slot.constData());
    }
    // The view's requests to edit an item or show its properties reach the registered windows.
    mpItemEditors->connectView(mpView, this);

    // The settings dialog's request, direct: the download is set up before the dialog closes.
    connect(mpTileDownConfigEditor, &TileDownConfigEditor::forDownTiles, this, &KOVA::startTileDownload);
    // The map-tile downloader's five reports, queued so that each runs after the downloader's step.
    connect(mpTileDownloader, &TileDownloader::forSendKovaLonLat, this, &KOVA::doSendKovaLonLat, Qt::QueuedConnection);
    connect(mpTileDownloader, &TileDownloader::forSendKovaBaseMap, this, &KOVA::doSetOsmBaseMap, Qt::QueuedConnection);
    connect(mpTileDownloader, &TileDownloader::forSendTaskPro, this, &KOVA::doSendTaskPro, Qt::QueuedConnection);
    connect(mpTileDownloader, &TileDownloader::forSendShowOsmIine, this,
            static_cast<void (KOVA::*)(bool)>(&KOVA::showOsmInline), Qt::QueuedConnection);
    connect(mpTileDownloader, &TileDownloader::forSendOsmFinish, this, &KOVA::setPrevIsFinishFlag,
            Qt::QueuedConnection);
}

void KOVA::startTileDownload(double lon1, double lat1, double lon2, double lat2, int parseLevel, QString tilePath,
                             QString baseMapPath, bool bDownBaseMap, int zoomLevel, bool force)
{
    if (!mbPrevIsFinish) {
        KovaDialogService::instance()->warning(this, tr("提示信息"), tr("路网正在构建中，不可执行当前操作"));
        return;
    }
    // The import replaces the open network: the save question first, and a cancel keeps it.
    if (!mpNetFiles->closeNet())
        return;
    mbPrevIsFinish = false;
    mpTileDownloader->downTilesByLonLatZoomLevel(lon1, lat1, lon2, lat2, parseLevel, tilePath, baseMapPath,
                                                 bDownBaseMap, zoomLevel, force);
}
