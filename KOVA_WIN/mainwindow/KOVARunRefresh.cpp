// The main window's live refresh during a run: on every tick of the run class's refresh timer
// (its period from the accuracy and the multiple, or "__refreshrate") it puts the vehicles that have
// started into the scene, moves the visible ones to where their driving state has them, takes
// away those that left the network, repaints and writes the run-information line; it logs driving
// workers whose cycle runs too long. Also the restart of a stalled worker and of a run that
// ended by itself. GUI thread only; the vehicles' driving state is read without locks (an item
// may show the position of the previous or the current batch).
#include "KOVA.h"

#include <QDateTime>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimerEvent>
#include <cmath>

#include "CustomerSimulator.h"
#include "GDeparturePoint.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IVehicleDrivingManagerTask.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "RoadAndSegmIndex.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "VehicleDriving.h"
#include "VehicleDrivingTask.h"
#include "VehicleSupervisor.h"

namespace {
// A driving worker whose last cycle took longer than this is logged on every tick (ms).
constexpr int kSlowCycleMSecs = 5000;
} // namespace

void KOVA::doRefreshVehicles()
{
    refreshVehicles(false);
}

void KOVA::refreshVehicles(bool turnItems)
{
    const QRectF visible = mpView ? mpView->mapToScene(mpView->rect()).boundingRect() : QRectF();
    const qint64 simulated = qint64(gSimuConfig.simuTimeIntervalWithAcceMutiples());
    int all = 0;
    int waiting = 0;
    int running = 0;
    for (GVehicle* vehicle : gVehicleSupervisor.chainVehicles()) {
        ++all;
        if (vehicle->isWaitingAtEntrance())
            ++waiting;
        VehicleDriving* driving = vehicle->driver();
        if (vehicle->isStarted()) {
            if (!vehicle->scene() && gpScene) {
                gpScene->addItem(vehicle);
                vehicle->setVisible(true);
            }
            if (driving) {
                const QPointF position(driving->mrX, driving->mrY);
                // Vehicles out of sight keep their old item position.
                if (visible.contains(position) || visible.intersects(vehicle->boundingPolygon().boundingRect())) {
                    vehicle->setPos(position);
                    vehicle->setZValue(driving->mrZ + 0.011);
                    if (turnItems && !vehicle->dynaInfo())
                        vehicle->setRotation(driving->mrAngle);
                }
            }
            ++running;
        } else if (driving && !driving->roadAndSegm().mpRoad && vehicle->scene() && gpScene) {
            if (vehicle->isVisible())
                vehicle->setVisible(false);
            gpScene->removeItem(vehicle);
        }
    }
    if (gpScene)
        gpScene->update(gpScene->sceneRect());

    RunInfo info;
    info.mValue1 = runVehicleTotal(all, waiting);
    info.mValue2 = running;
    info.mValue3 = double(gSimuConfig.startMSecsSinceEpoch());
    info.mValue4 = simulated;
    info.mValue5 = gSimuConfig.pauseTimeLength();
    showRunInfo(info);

    // The end of the period stops the run through the run class's own timer.
    if (mpSimuRun)
        for (IVehicleDrivingTask* task : mpSimuRun->vehicleDrivingTasks()) {
            auto* worker = dynamic_cast<VehicleDrivingTask*>(task);
            if (worker && !worker->isStopped() && worker->lastCycleLength() > kSlowCycleMSecs)
                mRunLog << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                               QStringLiteral("  ") +
                               tr("第%1号线程运算周期超过%2秒\n").arg(worker->id()).arg(kSlowCycleMSecs / 1000);
        }
}

qint64 KOVA::runVehicleTotal(int all, int entering)
{
    qint64 queued = 0;
    if (gpScene)
        for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
            queued += point->notStartedCount();
    return qint64(gVehicleSupervisor.releasedCount()) + queued + all - entering;
}

void KOVA::showRunInfo(RunInfo& info)
{
    const quint64 pedestrians = mPedestrianRunInfo.load();
    const QString text =
        tr("仿真加速:%0倍,仿真时间:%1秒,暂停时间:%2秒,总车数:%3辆,运行车数:%4辆,总行人数:%5,运行人数:%6人")
            .replace(QStringLiteral("%0"), QString::number(gSimuConfig.acceMultiples()))
            .arg(info.mValue4 / 1000)
            .arg(info.mValue5 / 1000)
            .arg(info.mValue1)
            .arg(info.mValue2)
            .arg(quint32(pedestrians >> 32))
            .arg(quint32(pedestrians & 0xffffffffu));
    if (mpRunInfoEdit)
        mpRunInfoEdit->setText(text);
}

void KOVA::doThreadNotRunning(long id)
{
    const QList<IVehicleDrivingTask*> tasks =
        mpSimuRun ? mpSimuRun->vehicleDrivingTasks() : QList<IVehicleDrivingTask*>();
    if (id < 0 || id >= tasks.size())
        return;
    auto* worker = dynamic_cast<VehicleDrivingTask*>(tasks.at(int(id)));
    if (!worker || worker->isStopped())
        return;
    worker->start(QThread::InheritPriority);
    statusBar()->showMessage(tr("第%1号线程停止运行，已重启").arg(id));
}

void KOVA::checkIfReStartSimu()
{
    CustomerSimulator* simulator = gpKovaPlugin ? gpKovaPlugin->customerSimulator() : nullptr;
    if (!simulator || mbStartingSimu || mbStoppingSimu || !mpSimuRun)
        return;
    for (IVehicleDrivingTask* task : mpSimuRun->vehicleDrivingTasks())
        if (task && task->running())
            return;
    IVehicleDrivingManagerTask* manager = mpSimuRun->vehicleDrivingManagerTask();
    if (!manager || !manager->running())
        runMode();
}
