// The main window's simulation settings dialog around a run and its run information: the
// snapshot of the current run with a report of the driving workers and the run log, shown in the
// run information window. GUI thread only; the workers are read through their own atomics.
#include "KOVA.h"

#include <QDateTime>

#include "EvaluationConfigurationEditor.h"
#include "GVehicle.h"
#include "IVehicleDrivingTask.h"
#include "KovaSimuGlobals.h"
#include "SimuRun.h"
#include "SimulateBaseInfo.h"
#include "SimulateConfiguration.h"
#include "SimulateConfigurationEditor.h"
#include "VehicleDrivingTask.h"
#include "VehicleSupervisor.h"

namespace {
// The stamp is the computer's local time, not the simulated time.
QString runLogStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

SimulateConfigurationEditor* KOVA::simulateConfigurationEditor()
{
    // An editor first made while a run is on has missed lockSettingsForRun, which reaches only
    // windows that exist, so it is given the run state here.
    if (!mpSimulateConfigurationEditor) {
        mpSimulateConfigurationEditor = new SimulateConfigurationEditor(this);
        mpSimulateConfigurationEditor->setSimuRunning(mpSimuRun && mpSimuRun->isRunning());
    }
    return mpSimulateConfigurationEditor;
}

SimulateBaseInfo* KOVA::simulateBaseInfo()
{
    if (!mpSimulateBaseInfo)
        mpSimulateBaseInfo = new SimulateBaseInfo(this);
    return mpSimulateBaseInfo;
}

// setRunFormState passes true for a run or a single step and false for a stop; a pause does not
// call this, so the lock holds through it.
void KOVA::lockSettingsForRun(bool running)
{
    if (mpSimulateConfigurationEditor)
        mpSimulateConfigurationEditor->setSimuRunning(running);
    if (mpEvaluationConfigurationEditor)
        mpEvaluationConfigurationEditor->setSimuRunning(running);
    lockSignalWindowsForRun(running);
    lockDemandWindowsForRun(running);
}

void KOVA::connectWorkerEnds()
{
    if (!mpSimuRun)
        return;
    // Every successful single step comes through here again; the unique connection keeps one
    // finished worker from being logged several times.
    for (IVehicleDrivingTask* task : mpSimuRun->vehicleDrivingTasks())
        if (auto* worker = dynamic_cast<VehicleDrivingTask*>(task))
            connect(worker, &VehicleDrivingTask::forFinished, this, &KOVA::doThreadFinished, Qt::UniqueConnection);
}

void KOVA::simuConfigMode()
{
    // The thread count and the accuracy are fixed while a worker still runs.
    const bool idle = !anyDrivingThreadRunning();
    SimulateConfigurationEditor* editor = simulateConfigurationEditor();
    editor->setCbxThreadCountEnabled(idle);
    editor->setSpbAcuracyEnabled(idle);
    editor->openWindow();
    messageToolButton(sender());
}

void KOVA::doThreadFinished(long id)
{
    // Each entry brings its own line break, because simuBaseInfo joins the entries without a
    // separator.
    mRunLog << runLogStamp() + QStringLiteral("  ") + tr("第%1号线结束\n").arg(id);
}

void KOVA::simuBaseInfo()
{
    // Without a run object the list is empty, and the window still opens with thread counts of 0.
    const QList<IVehicleDrivingTask*> tasks =
        mpSimuRun ? mpSimuRun->vehicleDrivingTasks() : QList<IVehicleDrivingTask*>();
    RunInfo info;
    info.mValue3 = double(gSimuConfig.startMSecsSinceEpoch());
    info.mValue4 = qint64(gSimuConfig.simuTimeIntervalWithAcceMutiples());
    info.mValue5 = gSimuConfig.pauseTimeLength();
    info.mValue6 = tasks.size();

    QString report;
    int finished = 0;
    int running = 0;
    int stopped = 0;
    for (IVehicleDrivingTask* task : tasks) {
        auto* worker = dynamic_cast<VehicleDrivingTask*>(task);
        if (!worker)
            continue;
        // arg() fills the lowest marker left, so the missing %2 does no harm: id 2 goes to %1 and
        // a cycle of 40 to %3.
        report += tr("第%1号线程计算周期%3毫秒\n").arg(worker->id()).arg(worker->lastCycleLength());
        // The three flags are read one after another and counted separately, so their sums need
        // not add up to the number of tasks.
        finished += worker->isFinished() ? 1 : 0;
        running += worker->isRunning() ? 1 : 0;
        stopped += worker->isStopped() ? 1 : 0;
    }

    int all = 0;
    int waiting = 0;
    int started = 0;
    int paused = 0;
    for (GVehicle* vehicle : gVehicleSupervisor.chainVehicles()) {
        ++all;
        waiting += vehicle->isWaitingAtEntrance() ? 1 : 0;
        started += vehicle->isStarted() ? 1 : 0;
        paused += vehicle->isPause() ? 1 : 0;
    }
    // With 10 vehicles released, 5 queued at the departure points and 20 in the chain, 3 of them
    // waiting, the total is 10 + 5 + 20 - 3 = 32.
    info.mValue1 = runVehicleTotal(all, waiting);
    info.mValue2 = started;

    QString text = runLogStamp() + QLatin1Char('\n');
    if (paused > 0)
        text += tr("暂停车辆数：%1\n").arg(paused);
    text += tr("正在运行仿真线程数：%1\n").arg(running);
    text += tr("仿真结束线程数：%1\n").arg(finished);
    text += tr("仿真停止状态线程数：%1\n").arg(stopped);
    text += report;
    text += tr("\n过程信息：\n");
    text += mRunLog.join(QString());
    // Entries are shown once: the next snapshot holds only what was logged after this one.
    mRunLog.clear();
    info.mText = text;
    gRunInfo = info;

    SimulateBaseInfo* window = simulateBaseInfo();
    window->openWindow(gRunInfo);
    window->move(geometry().x(), geometry().y());
}
