#include "SimuRun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>

#include "CustomerSimulator.h"
#include "DBTools.h"
#include "DepartureGeneration.h"
#include "DetectorKindRuns.h"
#include "DetectorSupport.h"
#include "FileHelper.h"
#include "FollowingModels.h"
#include "FollowingParamsByType.h"
#include "GBusLine.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaScriptHooks.h"
#include "KovaSimuGlobals.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetworkSettings.h"
#include "RandomNumberManager.h"
#include "ResultTextFile.h"
#include "RunContext.h"
#include "RunDrawing.h"
#include "RunImageItems.h"
#include "RunSceneChanges.h"
#include "RunSimulators.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimuResultWriter.h"
#include "SimuThreadClock.h"
#include "SimulateConfiguration.h"
#include "TGraphicsTrafficLightItem.h"
#include "Vehicle.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleDrivingTask.h"
#include "VehicleSupervisor.h"

namespace {
// A key counts as absent when it is missing or null.
bool present(const QJsonObject& config, const char* key)
{
    const QJsonValue value = config.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

// One turn of the local event loop of the waits: the thread's events, then 10 ms.
void processEventsForTenMSecs()
{
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

// Looks every millisecond, for up to msecs, whether ended() holds; true once it does.
template <typename Ended> bool endedWithin(int msecs, Ended ended)
{
    QElapsedTimer waited;
    waited.start();
    while (!ended()) {
        if (waited.elapsed() >= msecs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Marks a run control in progress for its whole call (see inRunControl).
class RunControlScope
{
public:
    explicit RunControlScope(int& depth) : mDepth(depth) { ++mDepth; }
    ~RunControlScope() { --mDepth; }
    RunControlScope(const RunControlScope&) = delete;
    RunControlScope& operator=(const RunControlScope&) = delete;

private:
    int& mDepth;
};
} // namespace

SimuRun::SimuRun(QObject* parent) : SimuRun(nullptr, parent) {}

SimuRun::SimuRun(SimulateConfiguration& config, QObject* parent) : SimuRun(&config, parent) {}

SimuRun::SimuRun(SimulateConfiguration* config, QObject* parent)
    : QObject(parent), mOwnState(config ? nullptr : std::make_unique<SimulateConfiguration>()),
      mConfig(config ? *config : *mOwnState), mSimulators(std::make_unique<RunSimulators>()),
      mVehicles(std::make_unique<VehicleSupervisor>()), mDepartures(std::make_unique<DepartureGeneration>()),
      mValues(std::make_unique<RunContext::Values>()), mFollowingRows(std::make_unique<FollowingParamsByType::Table>()),
      mFollowingModels(std::make_unique<carfollowing::FollowingModelCache>())
{
    mValues->registry = mVehicles.get();
    mValues->followingRows = mFollowingRows.get();
    mValues->followingModels = mFollowingModels.get();
    RunContext::enterRunObject(*mValues);
    // Its clock answers between runs (RunContext).
    RunContext::publish(&mConfig);
    // Published for the queries and windows before the first start, unless another run object's
    // set (or a test's) already is; each fresh start publishes the set its threads use.
    if (!RunContext::simulators())
        RunContext::publishSimulators(&mSimulators->view());
}

SimuRun::~SimuRun()
{
    if (mbSimuRunning || isStopPending())
        stop();
    releaseDrivingTask();
    if (mbThreadsLeft) {
        // A thread still in a callback that never returned reads the run's objects when it does,
        // and the run's context names them: they stay (the process is ending).
        (void)mOwnState.release();
        (void)mVehicles.release();
        (void)mDepartures.release();
        (void)mValues.release();
        (void)mFollowingRows.release();
        (void)mFollowingModels.release();
        (void)mSimulators.release();
        return;
    }
    // Vehicles still registered (placed while no run went on) go back as a stop's do.
    const QList<GVehicle*> left = mVehicles->chainVehicles();
    for (GVehicle* vehicle : left)
        VehicleDrivingManagerTask::releaseVehicleData(vehicle);
    mVehicles->clearQueue();
    for (GVehicle* vehicle : left)
        mVehicles->pools().vehicles().release(vehicle);
    RunContext::withdraw(&mConfig);
    RunContext::withdrawRunObject(*mValues);
}

IVehicleDrivingManagerTask* SimuRun::vehicleDrivingManagerTask() const
{
    return mpVehicleDrivingManagerTask;
}

QList<IVehicleDrivingTask*> SimuRun::vehicleDrivingTasks() const
{
    QList<IVehicleDrivingTask*> tasks;
    for (VehicleDrivingTask* task : mlVehicleDrivingTask)
        tasks.append(task);
    return tasks;
}

CustomerSimulator* SimuRun::plugInSimulator() const
{
    return mValues->pluginSimulator.load(std::memory_order_relaxed);
}

IModelSimu* SimuRun::modelSimulator() const
{
    return mValues->modelSimulator.load(std::memory_order_relaxed);
}

bool SimuRun::askBeforeStart()
{
    // A new run: what it calls from now until its stop has ended.
    if (!mbSimuRunning)
        RunContext::keepCallees(*mValues, true);
    if (CustomerSimulator* simulator = plugInSimulator()) {
        bool keepOn = true;
        simulator->beforeStart(keepOn);
        if (!keepOn)
            return false;
    }
    if (IModelSimu* models = modelSimulator()) {
        bool keepOn = true;
        models->beforeStart(keepOn);
        if (!keepOn)
            return false;
    }
    return true;
}

bool SimuRun::resuming() const
{
    // A pause asked for while no run goes on does not make the next start a resume.
    return mConfig.isPauseAll() && mbSimuRunning;
}

bool SimuRun::start()
{
    RunControlScope scope(mRunControlDepth);
    if (isStopPending()) {
        qWarning().noquote() << QStringLiteral("The run cannot start: its stop still waits for %1.").arg(heldUpBy());
        return false;
    }
    // A resume before the hold an afterPause waited for: the pause is over, its notice dropped.
    if (mPausePollTimerId != 0) {
        killTimer(mPausePollTimerId);
        mPausePollTimerId = 0;
    }
    // A run held just as its manager ended at the end of its period (the pause came from the last
    // batch's refresh, before the end reached this thread) is over: it is stopped, not resumed on
    // a manager thread started again over the ended run.
    if (resuming() && mpVehicleDrivingManagerTask && mpVehicleDrivingManagerTask->finished()) {
        stop();
        return false;
    }
    mConfig.stepByStep = false;
    if (mpVehicleDrivingManagerTask)
        mpVehicleDrivingManagerTask->stepModeLeft();
    if (!resuming() && !mbStepping && !askBeforeStart()) {
        stop();
        return false;
    }
    emit forStartSimu();
    // Raised before the threads start: the lamp step reads it (every lamp is grey without it).
    showRunningInScene(true);
    if ((!mbSimuRunning || mConfig.isPauseAll()) && !mbStepping)
        startSimu();
    mbStepping = false;
    mbResultsPending = true;
    mbSimuRunning = true;
    emit forStartedSimu();
    return true;
}

bool SimuRun::step()
{
    RunControlScope scope(mRunControlDepth);
    if (isStopPending()) {
        qWarning().noquote() << QStringLiteral("The run cannot step: its stop still waits for %1.").arg(heldUpBy());
        return false;
    }
    mConfig.stepByStep = true;
    if (!resuming() && !mbStepping && !askBeforeStart()) {
        stop();
        return false;
    }
    emit forStartSimu();
    showRunningInScene(true);
    // Each call is one batch: a fresh start runs batch 0 and holds; a run going on is asked for one
    // more. The run settings' batch number stays the batch reached.
    if (mbSimuRunning && mpVehicleDrivingManagerTask)
        mpVehicleDrivingManagerTask->requestStep();
    if (!mbSimuRunning || (mConfig.isPauseAll() && !mbStepping)) {
        mbStepping = true;
        startSimu();
    }
    mbResultsPending = true;
    mbSimuRunning = true;
    emit forStartedSimu();
    return true;
}

bool SimuRun::pause()
{
    RunControlScope scope(mRunControlDepth);
    // A run whose departure flows or route shares the plug-in has changed goes on.
    if (mpVehicleDrivingManagerTask && mpVehicleDrivingManagerTask->isDynaSetted()) {
        KovaDialogService::instance()->warning(nullptr, QStringLiteral("提示"),
                                               QStringLiteral("离线或在线状态，仿真不能暂停！"));
        return false;
    }
    if (isStopPending())
        return false;
    if (!mConfig.isPauseAll())
        mConfig.setPauseAll(true);
    if (!plugInSimulator())
        return true;
    // afterPause may change the network, as scripts are told they may: it waits until no vehicle is
    // driven (the batch in progress has ended its vehicle callbacks and the manager holds).
    const bool running = mbSimuRunning;
    if (waitForThreads("afterPause", false, [this] { return runQuiet(); })) {
        // A stop carried out while the pause waited is the run's end: no afterPause after it.
        if (running == mbSimuRunning)
            notifyPaused();
    } else if (mPausePollTimerId == 0) {
        mPausePollTimerId = startTimer(20);
    }
    return true;
}

bool SimuRun::holdAtNextBatch()
{
    // A stop, pending or not, has lowered the running flag first (the timers of a pending stop are
    // the GUI thread's, not read here).
    if (!mbSimuRunning || (mpVehicleDrivingManagerTask && mpVehicleDrivingManagerTask->isDynaSetted()))
        return false;
    if (!mConfig.isPauseAll())
        mConfig.setPauseAll(true);
    return true;
}

bool SimuRun::runQuiet() const
{
    return !mpVehicleDrivingManagerTask || !mpVehicleDrivingManagerTask->running() ||
           mpVehicleDrivingManagerTask->quiet() || !mConfig.isPauseAll();
}

void SimuRun::notifyPaused()
{
    if (CustomerSimulator* simulator = plugInSimulator())
        simulator->afterPause();
}

void SimuRun::stop()
{
    RunControlScope scope(mRunControlDepth);
    mbStoppingSimu = true;
    mbSimuRunning = false;
    if (mPausePollTimerId != 0) {
        killTimer(mPausePollTimerId);
        mPausePollTimerId = 0;
    }
    if (mRefreshTimerId != 0) {
        killTimer(mRefreshTimerId);
        mRefreshTimerId = 0;
    }
    if (!checkIfStop()) {
        // The threads end once the callback returns: the event loop finishes the stop then.
        if (mStopPollTimerId == 0)
            mStopPollTimerId = startTimer(20);
        return;
    }
    finishStop();
}

void SimuRun::finishStop()
{
    if (mStopPollTimerId != 0) {
        killTimer(mStopPollTimerId);
        mStopPollTimerId = 0;
    }
    stopSimu();
    showRunningInScene(false);
    mbStepping = false;
    mbStoppingSimu = false;
    KovaScriptHooks::runEnded(); // a script runtime sums up the run's script errors
    emit forFinishedSimu();
}

void SimuRun::doSimuOvertime()
{
    // The refresh timer may have stopped the run before this queued signal arrived.
    if (mbSimuRunning)
        stop();
}

void SimuRun::exec()
{
    if (!mbSimuRunning)
        return;
    // The run's threads call into scripts; this loop serves their dialogs as the application's would.
    KovaDialogService::GuiWaitGuard waiting(KovaDialogService::GuiWaitGuard::EventLoop);
    QEventLoop loop;
    connect(this, &SimuRun::forFinishedSimu, &loop, &QEventLoop::quit);
    loop.exec();
}

void SimuRun::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == mStopPollTimerId) {
        if (!anyThreadRunning()) {
            RunControlScope scope(mRunControlDepth);
            finishStop();
        }
        return;
    }
    if (event->timerId() == mPausePollTimerId) {
        if (runQuiet()) {
            killTimer(mPausePollTimerId);
            mPausePollTimerId = 0;
            RunControlScope scope(mRunControlDepth);
            if (mbSimuRunning && mConfig.isPauseAll())
                notifyPaused();
        }
        return;
    }
    if (event->timerId() != mRefreshTimerId)
        return;
    emit forRefresh();
    // The run's thread may still be writing the plug-in's period into the settings.
    if (!mpVehicleDrivingManagerTask || !mpVehicleDrivingManagerTask->isSetUp())
        return;
    const double simulated = mConfig.simuTimeIntervalWithAcceMutiples();
    if (mConfig.simuTimeInterval > 0 && simulated / 1000.0 > mConfig.simuTimeInterval) {
        if (mbSimuRunning) {
            stop();
            qDebug().noquote() << QStringLiteral("stopMode, simuTimes:%1").arg(mStartSimuCount);
        }
        if (!plugInSimulator())
            KovaDialogService::instance()->information(nullptr, QStringLiteral("提示信息"), QStringLiteral("仿真结束"));
    }
}

// --- Start ---

void SimuRun::readRunSwitches(bool withTimer)
{
    // The refresh period: 1000 / (accuracy x multiple) - 3 ms, at least 1.
    const double accuracy = std::max(mConfig.simuAccuracy, 1);
    const double multiple = std::max(mConfig.acceMultiples(), 1);
    int period = static_cast<int>(1000.0 / (accuracy * multiple) - 3.0);
    if (period <= 1)
        period = 1;
    const QJsonObject config = gpKovaInterface ? gpKovaInterface->config() : QJsonObject();
    if (!config.isEmpty()) {
        const QJsonValue byCpu = config.value(QLatin1String("__timebycpu"));
        mConfig.byCpuTime = byCpu.isBool() && byCpu.toBool();
        mConfig.efficiency = present(config, "__efficiency") ? config.value(QLatin1String("__efficiency")).toInt(0) : 1;
        RunContext::setPluginCallsBySteps(present(config, "__custsimubysteps")
                                              ? config.value(QLatin1String("__custsimubysteps")).toBool(false)
                                              : false);
        mConfig.writeSimuResult = present(config, "__writesimuresult")
                                      ? config.value(QLatin1String("__writesimuresult")).toBool(false)
                                      : true;
        mConfig.distrLinkByMetis = present(config, "__distrlinkbymetis")
                                       ? config.value(QLatin1String("__distrlinkbymetis")).toBool(false)
                                       : false;
        if (present(config, "__refreshrate"))
            period = std::clamp(config.value(QLatin1String("__refreshrate")).toInt(0), 50, 5000);
    }
    // Without a configuration the switches keep the settings' values; the timer still runs, so
    // the run still ends with its period.
    if (withTimer) {
        if (mRefreshTimerId != 0)
            killTimer(mRefreshTimerId);
        mRefreshTimerId = startTimer(period, Qt::CoarseTimer);
    }
}

void SimuRun::prepareSceneForRun()
{
    if (!runimage::hasNetwork())
        return;
    for (GDeparturePoint* point : runimage::departurePoints())
        point->setSelected(false);
    for (GDecisionPoint* point : runimage::decisionPoints()) {
        if (point->mpGLink)
            point->mpGLink->mpGDecisionPoint = point;
    }
    for (GRouting* routing : runimage::routings()) {
        if (GDecisionPoint* point = routing->decisionPoint()) {
            routing->buildRoadList();
            point->setSelected(false);
        }
    }
    VehicleDrivingManagerTask::releaseDetectorRunState();
    runimage::prepareSceneForRun();
}

void SimuRun::numberVehicleSources(bool fresh)
{
    if (!runimage::hasNetwork())
        return;
    // The departure points take the numbers 1 to n in scene order (the first part of their
    // vehicles' ids), the bus lines n + 1 onward, so that no two sources give the same id.
    // A resume comes here while the manager may still be finishing the batch the pause stopped
    // in, reading these: only what changed during the pause is written. The scene's own lists,
    // not the run's image: a source added during the pause is numbered before the image next
    // takes it.
    const QList<GDeparturePoint*>& points = runimage::departurePointsNow();
    const int departures = points.size();
    for (int i = 0; i < departures; ++i) {
        GDeparturePoint* point = points.at(i);
        if (point->mVehiSerial != i + 1)
            point->mVehiSerial = i + 1;
    }
    const QList<GBusLine*>& lines = runimage::busLinesNow();
    for (int i = 0; i < lines.size(); ++i) {
        GBusLine* line = lines.at(i);
        if (line->miVehiIdPrefix != departures + i + 1)
            line->miVehiIdPrefix = departures + i + 1;
        line->listGBusStation();
        if (fresh)
            line->miDispatchedCount = 0;
    }
}

void SimuRun::createThreads()
{
    if (!mpVehicleDrivingManagerTask) {
        mpVehicleDrivingManagerTask = new VehicleDrivingManagerTask(mConfig);
        mpVehicleDrivingManagerTask->useDepartures(*mDepartures);
        mpVehicleDrivingManagerTask->setClock(mpClock);
        // Only this manager's run may end by its signal: one still queued when that run was stopped
        // otherwise (a script's stop came first) would end the next run as soon as it starts.
        const quint64 run = ++mManagerSerial;
        connect(mpVehicleDrivingManagerTask, &VehicleDrivingManagerTask::signSimuOvertime, this, [this, run] {
            if (run == mManagerSerial)
                doSimuOvertime();
        });
    }
    // A thread count below 1 would leave the run without a driving worker: one at least.
    const int count = std::max(mConfig.threadCount, 1);
    if (mlVehicleDrivingTask.isEmpty()) {
        for (int i = 0; i < count; ++i)
            mlVehicleDrivingTask.append(
                new VehicleDrivingTask(i, count, mpVehicleDrivingManagerTask, NetItemType::GVehicleType));
        mpVehicleDrivingManagerTask->appendVehicleDrivingTask(mlVehicleDrivingTask);
    }
    if (mlVehicleDetectTask.isEmpty()) {
        // A detector worker for every kind whose pass may run beside the driving workers.
        QList<int> types;
        for (const DetectorKindRun& run : detectorKindRuns())
            if (run.workerPasses)
                types.append(detectorRecordKind(run.kind).itemType);
        for (int i = 0; i < types.size(); ++i)
            mlVehicleDetectTask.append(
                new VehicleDrivingTask(count + i, types.size(), mpVehicleDrivingManagerTask, types.at(i)));
        mpVehicleDrivingManagerTask->appendVehicleDetectTask(mlVehicleDetectTask);
    }
}

void SimuRun::startThreads()
{
    for (VehicleDrivingTask* task : qAsConst(mlVehicleDetectTask)) {
        if (!task->running())
            task->startTask(0);
    }
    for (VehicleDrivingTask* task : qAsConst(mlVehicleDrivingTask)) {
        if (!task->running())
            task->startTask(0);
    }
    mpVehicleDrivingManagerTask->setStopped(false);
    mpVehicleDrivingManagerTask->startRun();
}

void SimuRun::startSimu()
{
    // A paused start without a run going on (a pause asked for while idle) is a fresh start.
    if (mConfig.isPauseAll() && !mbSimuRunning)
        mConfig.setPauseAll(false);
    const bool fresh = !mConfig.isPauseAll();
    mStartSimuCount += 1;
    if (fresh) {
        // The run's own copy of the network's settings: what the run's setters change from now on
        // stays in the run.
        if (mOwnState)
            mConfig.takeSettings(NetworkSettings::ofOpenNetwork().runSettings);
        RunContext::enter(mConfig);
        runimage::dropSceneRelations();
        gRandomNumberManager.setSeedVehiBaseInfo(mConfig.randSeed);
        gRandomNumberManager.setSeedVehiDriving(mConfig.randSeed);
        gRandomNumberManager.init();
        readRunSwitches(true);
    }
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles())
        vehicle->setPauseValue(false);
    if (fresh) {
        SimuInterfaceBaseImpl::forgetClosedIntervals();
        releaseDrivingTask();
        renewSimulators();
        createThreads();
        prepareSceneForRun();
        mRunInfo = RunInfo();
        mConfig.initBatchNumber();
        mConfig.initPauseDateTime();
        mpVehicleDrivingManagerTask->setBatchNumber(0);
    }
    if (runimage::hasNetwork()) {
        for (GVehicleDrivInfoCollector* collector : runimage::dataCollectors())
            collector->setSelected(false);
        for (GVehicleQueueCounter* counter : runimage::queueCounters())
            counter->setSelected(false);
    }
    numberVehicleSources(fresh);
    if (fresh)
        Vehicle::generId = 0;
    if (!fresh)
        mConfig.setPauseAll(false);
    if (mConfig.byCpuTime)
        mConfig.setAcceMultiples(1);
    startThreads();
}

// --- Stop ---

bool SimuRun::anyThreadRunning() const
{
    for (VehicleDrivingTask* task : mlVehicleDrivingTask) {
        if (task->running())
            return true;
    }
    return mpVehicleDrivingManagerTask && mpVehicleDrivingManagerTask->running();
}

bool SimuRun::waitForThreads(const char* waiting, bool stopping, const std::function<bool()>& reached)
{
    // The threads may be waiting for a script lock this thread holds (a script's stop call), or
    // for a dialog it cannot show while it joins them.
    KovaDialogService::GuiWaitGuard guard;
    const int interrupts = KovaScriptHooks::interruptCount();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (stopping && mpVehicleDrivingManagerTask && mpVehicleDrivingManagerTask->running())
            mpVehicleDrivingManagerTask->setStopped(true);
        // A stop ends the threads within milliseconds: they are looked at every millisecond for
        // a turn before this thread's events are served (a window's queued refreshes cost tens of
        // ms a turn, and a stop made in one would wait for them).
        if (endedWithin(10, reached))
            return true;
        const bool interrupted = KovaScriptHooks::interruptCount() != interrupts;
        if (interrupted || waited.elapsed() >= kThreadWaitMSecs) {
            // Only a callback that does not return keeps the threads this long: say which.
            qWarning().noquote() << QStringLiteral("%1 %2 after %3 s for the run's threads: %4 has not returned; "
                                                   "it goes on once it does")
                                        .arg(QString::fromLatin1(waiting), interrupted
                                                                               ? QStringLiteral("was interrupted")
                                                                               : QStringLiteral("has waited"))
                                        .arg(waited.elapsed() / 1000.0, 0, 'f', 1)
                                        .arg(heldUpBy());
            return false;
        }
        processEventsForTenMSecs();
    }
}

QString SimuRun::heldUpBy()
{
    const QString hooks = KovaScriptHooks::runningHooks();
    return hooks.isEmpty() ? QStringLiteral("a callback") : hooks;
}

bool SimuRun::checkIfStop()
{
    if (!waitForThreads("stopSimu", true, [this] { return !anyThreadRunning(); }))
        return false;
    // The manager waits for every worker, detector workers included, before it ends; the Qt
    // side of each thread is joined here so that nothing of it outlives the run.
    if (mpVehicleDrivingManagerTask)
        mpVehicleDrivingManagerTask->wait();
    for (VehicleDrivingTask* task : qAsConst(mlVehicleDrivingTask))
        task->wait();
    for (VehicleDrivingTask* task : qAsConst(mlVehicleDetectTask))
        task->wait();
    return true;
}

void SimuRun::stopSimu()
{
    // The run's counters as the end-of-run callbacks are to read them: the steps below empty them.
    const SimuInterfaceBaseImpl::EndedRunFigures endedRun;
    if (mRefreshTimerId != 0) {
        killTimer(mRefreshTimerId);
        mRefreshTimerId = 0;
    }
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles())
        vehicle->stopDriving();
    SimuThreadClock* clock = mpClock ? mpClock : SimuThreadClock::system();
    mConfig.setStopMSecsSinceEpoch(clock->nowMSecs());
    // Before the result files release the detectors' records.
    SimuInterfaceBaseImpl::forgetClosedIntervals();
    if (mConfig.batchNumber() > 0) {
        const double now = mConfig.simuTimeIntervalWithAcceMutiples();
        SimuInterfaceBaseImpl::closeRunIntervals(now, DetectorSupport::runLastSecond(now, mConfig.simuTimeInterval));
    }
    writeSimuResultToFile();
    mbResultsPending = false;
    // The lamp states of the run go back to their pool whether or not a result file took them: a
    // run without results would otherwise hand its states on to the next run's file.
    if (runimage::hasNetwork()) {
        for (GSignalLamp* lamp : runimage::signalLamps())
            lamp->releaseStatus();
        for (TGraphicsTrafficLightItem* light : runimage::crossWalkLights())
            light->releaseStatus();
    }
    // One release of the run's objects, the kernel's: detectors, registry, pools, bus lines
    // and departure points.
    if (mpVehicleDrivingManagerTask)
        mpVehicleDrivingManagerTask->releaseVehiclesAndDetecInfos();
    for (VehicleDrivingTask* task : qAsConst(mlVehicleDrivingTask))
        task->clearFirstVehi();
    mConfig.recordStopDateTime();
    mRunInfo.mValue3 = static_cast<double>(mConfig.startMSecsSinceEpoch());
    mRunInfo.mValue4 = static_cast<qint64>(mConfig.simuTimeIntervalWithAcceMutiples());
    mRunInfo.mValue5 = mConfig.pauseTimeLength();
    if (mConfig.isPauseAll())
        mConfig.setPauseAll(false);
    runimage::restoreSceneAfterRun();
    mConfig.initBatchNumber();
    mConfig.initPauseDateTime();
    // The results are written: from here on the settings are the network's again.
    RunContext::leave(mConfig);
    if (IModelSimu* models = modelSimulator())
        models->afterStop();
    if (CustomerSimulator* simulator = plugInSimulator())
        simulator->afterStop();
    // From here on the host's again.
    RunContext::keepCallees(*mValues, false);
}

void SimuRun::showRunningInScene(bool running)
{
    const bool changed = NetworkSettings::ofOpenNetwork().display.simuRunning != running;
    NetworkSettings::ofOpenNetwork().display.simuRunning = running;
    if (changed)
        rundrawing::redrawForRunningLook();
}

void SimuRun::writeSimuResultToFile()
{
    mLastResultDir.clear();
    mLastResultFailures.clear();
    if (mConfig.batchNumber() == 0 || !mConfig.writeSimuResult)
        return;
    QString root;
    CustomerSimulator* simulator = plugInSimulator();
    if (simulator) {
        QString name;
        if (simulator->reSetSimuResultDir(name))
            root = name;
    }
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(mConfig.startMSecsSinceEpoch()).toString(QStringLiteral("yyyyMMddhhmmss"));
    const QFileInfo network(gDB.databaseName());
    const QString netFile = network.fileName();
    // Without a workspace the base folder is the system's libraries' folder, which a build or an
    // install ships: the results go beside the network file instead ("SimuResult" there), and a
    // network that is no file (a server's) gets none.
    if (root.isEmpty() && FileHelper::baseDirIsLibraryFolder()) {
        if (!network.isFile()) {
            qWarning("No results written: without a workspace they go beside the network file, and the "
                     "network is not in a file (give a workspace).");
            mLastResultFailures << QStringLiteral("no workspace and no network file to write the results beside");
            return;
        }
        root = network.absolutePath();
    }
    const QString dir = FileHelper::simuReusltDir(stamp, netFile, root);
    if (!QFileInfo(dir).isDir()) {
        qWarning().noquote() << QStringLiteral("The result folder %1 could not be made; no results written.").arg(dir);
        mLastResultFailures
            << QStringLiteral("%1: the result folder could not be made").arg(QDir::toNativeSeparators(dir));
        return;
    }
    mLastResultDir = dir;
    // Every result file not written whole, whoever wrote it, is the run's failure.
    const ResultTextFile::FailureRecord failures;
    SimuResultWriter writer(mConfig);
    writer.writeToFile(dir);
    writer.writeConditionAndStatistic(dir);
    if (simulator)
        simulator->writeSimuResult(dir);
    if (IModelSimu* models = modelSimulator())
        models->writeSimuResult(dir);
    mLastResultFailures = failures.failures();
}

void SimuRun::releaseDrivingTask()
{
    if (!checkIfStop()) {
        // Deleting a thread that runs ends the process: those of a callback that never returned
        // are left to it.
        mbThreadsLeft = true;
        mpVehicleDrivingManagerTask = nullptr;
        mlVehicleDrivingTask.clear();
        mlVehicleDetectTask.clear();
        return;
    }
    for (VehicleDrivingTask* task : qAsConst(mlVehicleDrivingTask)) {
        task->removeAllVehicle();
        delete task;
    }
    mlVehicleDrivingTask.clear();
    qDeleteAll(mlVehicleDetectTask);
    mlVehicleDetectTask.clear();
    delete mpVehicleDrivingManagerTask;
    mpVehicleDrivingManagerTask = nullptr;
}

void SimuRun::renewSimulators()
{
    // The last run's threads have ended: nothing reads its set any more.
    mSimulators = std::make_unique<RunSimulators>();
    RunContext::publishSimulators(&mSimulators->view());
}
