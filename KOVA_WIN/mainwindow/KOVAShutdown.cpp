// Closing, exiting and the one-time release of the main window.
//
// The release stops a run that is still going and waits for its threads before anything they use
// goes away: the interface, the models, the memory pools, the editors, the scene and the view are
// released only once no simulation thread is left.
#include "KOVA.h"
#include "MapToolController.h"
#include "NetFileController.h"
#include "NetFileSafety.h"
#include "RunContext.h"
#include "RunController.h"
#include "SaveDataWatcherWindow.h"
#include "SignalLampStatusOptionEditor.h"

#include "AccidentZoneEditor.h"
#include "DisplayConfigurationEditor.h"
#include "KovaWinGlobals.h"
#include "VehicleDetectorEditor.h"
#include "VehicleDrivInfoCollecterEditor.h"
#include "VehicleDrivInfoCollecterProperties.h"
#include "VehicleDrivingProperties.h"
#include "VehicleQueueCounterEditor.h"
#include "VehicleQueueCounterProperties.h"
#include "VehicleSupervisor.h"
#include "VehicleTravelDetectorEditor.h"
#include "VehicleTravelDetectorProperties.h"
#include "VertexEditor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QThread>

#include "ConnectorEditor.h"
#include "ConnectorProperties.h"
#include "DecisionPointModify.h"
#include "GMapTool.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "HeadlessHost.h"
#include "ItemSelected.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "KovaWinGlobals.h"
#include "LampStatus.h"
#include "LayerManager.h"
#include "LinkEditor.h"
#include "LinkModify.h"
#include "LinkProperties.h"
#include "ModelManager.h"
#include "NetDisplayEditor.h"
#include "SimuRun.h"
#include "VehicleRecords.h"
#include "VehicleTraceOptionEditior.h"

namespace {

template <typename T> void deleteAndClear(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

} // namespace

bool KOVA::anyDrivingThreadRunning() const
{
    return simuRun() && simuRun()->isRunning();
}

bool KOVA::askToSaveBeforeLeaving()
{
    if (!mpNetFiles->networkChanged())
        return true;
    const QMessageBox::StandardButton answer = KovaDialogService::instance()->question(
        this, tr("提示信息"), tr("是否保存数据"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        mpNetFiles->saveNetData(false);
    return true;
}

void KOVA::closeEvent(QCloseEvent* event)
{
    if (RunContext::livePaused())
        mpRun->startSimu();
    QThread::msleep(1000);
    if (anyDrivingThreadRunning())
        mpRun->stop(sender());
    if (!askToSaveBeforeLeaving())
        event->ignore();
    emit forCloseEvent();
}

void KOVA::exitApp()
{
    if (anyDrivingThreadRunning()) {
        const QMessageBox::StandardButton answer = KovaDialogService::instance()->question(
            this, tr("提示信息"), tr("仿真尚未结束，是否停止？"), QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        mpRun->stopSimu();
    }
    if (!askToSaveBeforeLeaving())
        return;
    QCoreApplication::exit(0);
}

void KOVA::emitForCloseWindow()
{
    emit forCloseWindow();
}

void KOVA::doCloseWindow()
{
    close();
    QCoreApplication::quit();
}

void KOVA::doReleaseAll()
{
    releaseAll();
}

void KOVA::releaseAll()
{
    if (mbReleased)
        return;

    // A run still going is stopped and its threads are waited for before anything they use goes.
    if (simuRun() && simuRun()->isRunning())
        simuRun()->stop();
    if (mDisplayTimerId) {
        killTimer(mDisplayTimerId);
        mDisplayTimerId = 0;
    }

    if (gpKovaInterface)
        deleteAndClear(gpKovaInterface); // also the three implementations, the models and their registry
    if (gpModelManager) {
        gpModelManager->releaseModels();
        deleteAndClear(gpModelManager);
    }

    if (gpScene)
        gpScene->disconnect();
    if (gpView)
        gpView->disconnect();

    HeadlessHost::closeNetworkFile();

    releaseDrivingTask();
    releaseEditWindows();
    releasePropertyWindows();
    mpMapTools->releaseMapTools();
    // The map tools' windows.
    releaseMapToolWindows();
    releaseSatusBar();
    releasePlugins();
    releasePluginHostWindows();

    if (gpScene) {
        // The records of gNet's tables are parked first, so that the scene's release destroys them
        // with the items (the next window's network would otherwise replace them unfreed).
        gNet.removeNet();
        gpScene->releaseSelf();
        GraphicsScene::releaseBackupInfo();
        deleteAndClear(gpScene);
    }
    // The online-map page before the view: the tab widget would otherwise show it as the view goes.
    if (mpOnlineMapContainer) {
        deleteAndClear(mpOnlineMapContainer);
        mpOnlineMapView = nullptr;
    }
    if (mpView) {
        delete mpView;
        mpView = nullptr;
        gpView = nullptr;
    }
    if (gpLayerManager)
        deleteAndClear(gpLayerManager);

    // The pools go last: the scene's items (lane chain points, vehicles) hand their nodes back to
    // them while they are destroyed, and a cleared pool would take freed memory into its list.
    RunContext::vehicles().pools().traces().clear();
    RunContext::vehicles().pools().vehicles().clear();
    gPointMemPool.clear();
    gLampStatusMemPool.clear();
    gLampStatusMemPool_.clear();
    mPedestrianRunInfo = 0;
    mbReleased = true;
}

void KOVA::releaseDrivingTask()
{
    // The run object waits for its threads (if any still run) and deletes them.
    mpRun->releaseRun();
}

void KOVA::releaseEditWindows()
{
    // The windows made with the window; the other editors are wired with their subsystems.
    deleteAndClear(gpLinkEditor);
    deleteAndClear(gpConnectorEditor);
    deleteAndClear(mpNetDisplayEditor);
    deleteAndClear(gpSaveDataWatcherWindow);
    // Shown as windows of their own (children of the desktop), they go with the window too.
    deleteAndClear(mpVehicleTraceOptionEditior);
    deleteAndClear(mpSignalLampStatusOptionEditor);
    // Evaluation output configuration and result charts.
    releaseChartWindows();
    // Link and decision point editing.
    deleteAndClear(mpLinkModify);
    deleteAndClear(mpDecisionPointModify);
    // The signal control windows come last: scheme, lamps, arterials.
    releaseSignalWindows();
    // The element editors, the display options and the detector editors (those made so far).
    deleteAndClear(mpVehicleDrivInfoCollecterEditor);
    deleteAndClear(mpVehicleQueueCounterEditor);
    deleteAndClear(mpVehicleTravelDetectorEditor);
    deleteAndClear(mpDisplayConfigurationEditor);
    deleteAndClear(mpVehicleDetectorEditor);
    deleteAndClear(mpVertexEditor);
    deleteAndClear(gpAccidentZoneEditor);
    // The demand, driver-behaviour and public-transport windows.
    releaseDemandWindows();
    releasePedestrianEditors();
}

void KOVA::releasePropertyWindows()
{
    // The property windows and the object search window are released here as they join the
    // library (wired with each window).
    // Link and connector properties and the object search window.
    deleteAndClear(mpLinkProperties);
    deleteAndClear(mpConnectorProperties);
    deleteAndClear(gpItemSelected);
    // The running-vehicle window and the detector property windows (those made so far).
    deleteAndClear(mpVehicleDrivingProperties);
    deleteAndClear(mpVehicleDrivInfoCollecterProperties);
    deleteAndClear(mpVehicleQueueCounterProperties);
    deleteAndClear(mpVehicleTravelDetectorProperties);
}

void KOVA::releaseSatusBar()
{
    QLabel** labels[] = {&mpScaleLabel, &mpMouseLabel, &mpRunInfoLabel};
    QLineEdit** edits[] = {&mpScaleEdit, &mpMouseEdit, &mpRunInfoEdit};
    for (int i = 0; i < 3; ++i) {
        if (*labels[i])
            ui.statusBar->removeWidget(*labels[i]);
        if (*edits[i])
            ui.statusBar->removeWidget(*edits[i]);
    }
    for (int i = 0; i < 3; ++i) {
        deleteAndClear(*labels[i]);
        deleteAndClear(*edits[i]);
    }
}
