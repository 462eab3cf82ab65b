#include "VehicleDrivingManagerTask.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QJsonObject>
#include <algorithm>
#include <exception>
#include <limits>
#include <malloc.h>

#include "BusDispatch.h"
#include "ClusterHooks.h"
#include "CustomerSimulator.h"
#include "DepartureGeneration.h"
#include "DetectorPasses.h"
#include "EventZoneChecks.h"
#include "FollowingParamsByType.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GDeparturePoint.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaScriptHooks.h"
#include "KovaSimuGlobals.h"
#include "LampColorSimulator.h"
#include "LinkDistribution.h"
#include "LinkWithVehicles.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunDrawing.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "RunSceneChanges.h"
#include "RunSimulatorHooks.h"
#include "SignalContralSimulator.h"
#include "SimuThreadClock.h"
#include "SimulateConfiguration.h"
#include "SpecialWords.h"
#include "StepMoves.h"
#include "StepsPerCall.h"
#include "Vehicle.h"
#include "VehicleDetectorSimulator.h"
#include "VehicleDriving.h"
#include "VehicleDrivingTask.h"
#include "VehicleStep.h"
#include "VehicleSupervisor.h"

std::atomic<bool> VehicleDrivingManagerTask::sbDrivingInWaves{true};
std::atomic<bool> VehicleDrivingManagerTask::sbLeadersByWorker{true};
std::atomic<bool> VehicleDrivingManagerTask::sbLinksByPlace{true};
std::atomic<bool> VehicleDrivingManagerTask::sbPassesOnHelpers{true};
std::atomic<int> VehicleDrivingManagerTask::sHelperPassDueLamps{kHelperPassDueLamps};
std::atomic<int> VehicleDrivingManagerTask::sHelperPassLinks{kHelperPassLinks};
std::atomic<bool> VehicleDrivingManagerTask::sbLeaderWaysInTurn{false};
std::atomic<VehicleDrivingManagerTask::PlanSharing> VehicleDrivingManagerTask::sPlanSharing{PlanSharing::LongLists};
std::atomic<bool> VehicleDrivingManagerTask::sbMeasuringPlanShape{false};
std::atomic<bool> VehicleDrivingManagerTask::sbWorkerReaches{true};
std::atomic<bool> VehicleDrivingManagerTask::sbCheckingWorkerReaches{false};
std::atomic<long long> VehicleDrivingManagerTask::sWorkerReachMismatches{0};
std::atomic<long long> VehicleDrivingManagerTask::sWorkerReachChecks{0};

namespace {
// How often, in simulated seconds, the manager looks for finished vehicles to free.
constexpr int kFinishedCheckSeconds = 10;
} // namespace

VehicleDrivingManagerTask::VehicleDrivingManagerTask(SimulateConfiguration& config, QObject* parent)
    : QThread(parent), mConfig(config), mpClock(SimuThreadClock::system())
{
    // A wait that a script callback on this thread holds up names the thread by it.
    setObjectName(QStringLiteral("the run's manager thread"));
}

VehicleDrivingManagerTask::~VehicleDrivingManagerTask()
{
    // The run class deletes a manager only after its thread has ended; waiting here keeps a
    // careless delete from pulling the object from under a running thread.
    wait();
}

void VehicleDrivingManagerTask::appendVehicleDrivingTask(QList<VehicleDrivingTask*>& tasks)
{
    mlDrivingTask.clear();
    mlDrivingTask.append(tasks);
}

void VehicleDrivingManagerTask::appendVehicleDetectTask(QList<VehicleDrivingTask*>& tasks)
{
    mlDetectTask.clear();
    mlDetectTask.append(tasks);
}

void VehicleDrivingManagerTask::setClock(SimuThreadClock* clock)
{
    mpClock = clock ? clock : SimuThreadClock::system();
}

void VehicleDrivingManagerTask::waitForWake(std::unique_lock<std::mutex>& lock, const std::atomic<bool>& stopped,
                                            const VehicleDrivingTask* helper)
{
    const bool helps = helper != nullptr;
    // The helper's queue of the lane leaders: its place among the driving workers, after the
    // manager's (takeHandedBack numbers the owners so).
    const int slot = helps ? mlDrivingTask.indexOf(const_cast<VehicleDrivingTask*>(helper)) + 1 : -1;
    const quint64 seen = mWakeGeneration;
    WakeSignal& condition = helps ? mHelpCondition : mStepCondition;
    for (;;) {
        condition.wait(lock,
                       [&] { return mWakeGeneration != seen || stopped.load() || (helps && mHelpTickets > 0); });
        if (mWakeGeneration != seen || stopped.load())
            return;
        --mHelpTickets;
        lock.unlock();
        // A ticket is for whichever of the two is open: a pass of the manager's or a list.
        if (slot <= 0 || !mHelperPass.help(slot))
            mDependent.help(slot > 0 ? slot : -1);
        lock.lock();
    }
}

bool VehicleDrivingManagerTask::finished()
{
    return mbHasRun.load(std::memory_order_acquire) && !mbActive.load(std::memory_order_acquire);
}

void VehicleDrivingManagerTask::setBatchNumber(long number)
{
    mBatchNumber = number;
    mStepTarget = number;
    mConfig.setBatchNumber(static_cast<int>(number));
    for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
        task->setCurrBatchNumber(number);
}

double VehicleDrivingManagerTask::acceMultiplesReally()
{
    const double length = mrLastBatchLength.load();
    return length > 0 ? mConfig.simuTimeIntervalWithAcceMutiples() / length : 0.0;
}

long long VehicleDrivingManagerTask::timeOnBatchNumber(long batchNumber)
{
    std::lock_guard<std::mutex> guard(mInfoMutex);
    if (batchNumber < 0 || batchNumber >= mlBatchStartTime.size())
        return 0;
    return mlBatchStartTime.at(static_cast<int>(batchNumber));
}

void VehicleDrivingManagerTask::releaseDetectorRunState()
{
    if (!runimage::hasNetwork())
        return;
    for (GVehicleDrivInfoCollector* collector : runimage::dataCollectors())
        collector->relaeseVehiStatus();
    for (GVehicleQueueCounter* counter : runimage::queueCounters())
        counter->releaseVehiQueue();
    for (GVehicleTravelDetector* detector : runimage::travelDetectors())
        detector->releaseVehiTravel();
    for (GVehicleDetector* detector : runimage::vehicleDetectorItems())
        detector->releaseStatus();
}

void VehicleDrivingManagerTask::releaseVehiclesAndDetecInfos()
{
    // Runs after every simulation thread has ended, in the thread that owns the scene.
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles()) {
        if (vehicle->isStarted())
            vehicle->stopDriving();
    }
    releaseDetectorRunState();
    RunContext::vehicles().removeAll();
    for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
        task->clearFirstVehi();
    if (runimage::hasNetwork()) {
        for (GBusLine* line : runimage::busLines()) {
            line->mlBusWaiting.clear();
            line->mlBus.clear();
            line->miDispatchedCount = 0;
        }
        for (GDeparturePoint* point : runimage::departurePoints()) {
            QList<MemCache::MemNode<GVehicle>*> waiting;
            {
                std::unique_lock<std::shared_mutex> lock(point->mLock);
                waiting.swap(point->mlNotStarted);
            }
            for (MemCache::MemNode<GVehicle>* node : qAsConst(waiting)) {
                releaseVehicleData(&node->mElement);
                RunContext::vehicles().takeFromQueue(node); // only when it is in the chain
                RunContext::vehicles().pools().vehicles().releaseNode(node);
            }
            point->mCreatedCount = 0;
        }
    }
    const QList<GVehicle*> running = RunContext::vehicles().chainVehicles();
    for (GVehicle* vehicle : running)
        releaseVehicleData(vehicle);
    // The chain is emptied before its nodes go back: the pool reuses their links.
    RunContext::vehicles().clearQueue();
    for (GVehicle* vehicle : running)
        RunContext::vehicles().pools().vehicles().release(vehicle);
    if (runimage::hasNetwork()) {
        for (GBusLine* line : runimage::busLines())
            line->releasePassenger();
    }
}

void VehicleDrivingManagerTask::releaseVehicleData(GVehicle* vehicle)
{
    // Every way back to the pool passes here. The pooled element outlives the vehicle, so no
    // destructor tells a script that its vehicle objects are gone: the next vehicle at this address
    // would answer through them (with the script's attributes). Said here instead.
    KovaScriptHooks::objectGone(static_cast<IVehicle*>(vehicle));
    if (VehicleDriving* driving = vehicle->driver())
        KovaScriptHooks::objectGone(static_cast<IVehicleDriving*>(driving));
    if (VehicleDriving* driving = vehicle->driver())
        VehicleStep::clearSpeedHistory(driving);
    vehicle->clearTrace();
    vehicle->setVisible(false);
    if (QGraphicsScene* scene = vehicle->scene())
        scene->removeItem(vehicle);
    vehicle->releaseV2xDynaInfo();
    vehicle->setDynaInfo(nullptr);
    vehicle->setJsonInfo(QJsonObject());
}

std::shared_mutex& VehicleDrivingManagerTask::finishedReleaseLock()
{
    static std::shared_mutex lock;
    return lock;
}

void VehicleDrivingManagerTask::removeVehiFromMem(long nowMs, int maxIntervalSeconds)
{
    const std::unique_lock<std::shared_mutex> releasing(finishedReleaseLock());
    const double minDistance = NetUnits::metresToPixels(10);
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles()) {
        VehicleDriving* driving = vehicle->driver();
        const Vehicle* record = vehicle->vehicleRecord();
        if (!driving || !record || record->mId < 0 || vehicle->isStarted())
            continue;
        const long stoppedAt = vehicle->simuTimeOnStop();
        if (stoppedAt <= 0 || driving->motion().drivenDistance() <= minDistance)
            continue;
        if ((nowMs - stoppedAt) / 1000 <= maxIntervalSeconds + 10) {
            // Kept for the aggregation intervals. Its samples and standstill records have no
            // reader left: the detectors find vehicles in the lane lists, which this batch rebuilt
            // without it before the sweep, and the 3D hand-over and the online interface pass
            // over vehicles that are not started.
            driving->recorder().releaseFinishedRecords();
            continue;
        }
        // Its item still in the window's scene: the GUI thread may be painting it, and only that
        // thread may take it out (the window's refresh does, once the vehicle is off the network).
        // Handed back to the pool now, the next vehicle made would build a new driving state in
        // the node, and change the item, while the scene still draws it. It waits for a later sweep.
        if (vehicle->scene() && !rundrawing::onSceneThread())
            continue;
        driving->times().setStoppedAtMs(0);
        releaseVehicleData(vehicle);
        RunContext::vehicles().takeFromQueue(MemCache::MemNode<GVehicle>::nodeOf(vehicle));
        RunContext::vehicles().pools().vehicles().release(vehicle);
    }
}

bool VehicleDrivingManagerTask::vehiDistWithPossion()
{
    return DepartureGeneration::isPoissonArrivals();
}

void VehicleDrivingManagerTask::setVehiDistWithPossion(bool poisson)
{
    DepartureGeneration::setPoissonArrivals(poisson);
}

// --- Detector passes ---

void VehicleDrivingManagerTask::detectorPass(const DetectorKindRun& run)
{
    std::lock_guard<std::mutex> guard(mDetectorMutex[int(run.kind)]);
    runDetectorPass(run);
}

void VehicleDrivingManagerTask::runDetectorPass(const DetectorKindRun& run)
{
    if (!runimage::hasNetwork())
        return;
    DetectorBatchTime time;
    time.nowMs = static_cast<long>(mConfig.simuTimeIntervalWithAcceMutiples());
    // The batch length: measured when the simulated time follows the wall clock.
    time.batchMs =
        mConfig.byCpuTime ? static_cast<long>(mConfig.lastStepMSecs.load()) : 1000 / std::max(mConfig.simuAccuracy, 1);
    time.periodSeconds = mConfig.simuTimeInterval;
    run.pass(time);
}

// --- The thread ---

void VehicleDrivingManagerTask::startRun()
{
    // Counted as running from here, so that a stop asked for before the thread enters run()
    // still waits for it.
    mbActive.store(true, std::memory_order_release);
    mbSetUp.store(false, std::memory_order_release);
    start(QThread::InheritPriority);
}

void VehicleDrivingManagerTask::run()
{
    KovaScriptHooks::threadStarted();
    mbHasRun.store(true, std::memory_order_release);
    mbActive.store(true, std::memory_order_release);
    setUpRun();
    for (;;) {
        try {
            if (runBatch())
                break;
        } catch (const std::exception& error) {
            qDebug().noquote() << QStringLiteral("error! %1").arg(QString::fromLocal8Bit(error.what()));
            // A stop must end the run even when every pass fails before it reaches the stop.
            if (mbStopped) {
                stopWorkers();
                break;
            }
        }
    }
    // The registry outlives the run's manager: it keeps no call into it.
    RunContext::vehicles().setItemRunner(nullptr, 0, 0);
    // Every worker has ended: no step reads the lamps and constants of the run any more.
    StepMoves::installForRun(nullptr);
    mStepMoves.clear();
    runimage::clear();
    RunContext::clear();
    RunSimulatorHooks::clear();
    // Before the flag: a waiter that sees it may end the process, scripting runtime included.
    KovaScriptHooks::threadEnded();
    mbActive.store(false, std::memory_order_release);
}

DepartureGeneration& VehicleDrivingManagerTask::departures()
{
    if (!mpDepartures) {
        mOwnDepartures = std::make_unique<DepartureGeneration>();
        mpDepartures = mOwnDepartures.get();
    }
    return *mpDepartures;
}

void VehicleDrivingManagerTask::setUpRun()
{
    // The run's settings are this run's state from here on (the run entered it already when it
    // took its copy; a manager of a test's own state enters it here).
    RunContext::enter(mConfig);
    gSpecialWords.initVars();
    mpCustomerSimulator = RunContext::pluginSimulator();
    RunSimulatorHooks::take(mpCustomerSimulator);
    mStepMoves.clear();
    StepMoves::installForRun(&mStepMoves);
    RunContext::vehicles().init();
    departures().initGDepartures();
    departures().initGDecitions();
    mLamps.initSignalGroup();
    mbPassesOnHelpers = sbPassesOnHelpers.load();
    if (mbPassesOnHelpers && mlDrivingTask.size() > 1) {
        const ItemRunner onHelpers = [this](int count, const ItemWork& work) { runOnHelpers(count, work); };
        mLamps.setItemRunner(onHelpers, mlDrivingTask.size() + 1, sHelperPassDueLamps.load());
        RunContext::vehicles().setItemRunner(onHelpers, mlDrivingTask.size() + 1,
                                             std::size_t(std::max(sHelperPassLinks.load(), 1)));
    } else {
        mLamps.setItemRunner(nullptr, 0);
        RunContext::vehicles().setItemRunner(nullptr, 0, 0);
    }
    mbDrivingInWaves = sbDrivingInWaves.load();
    mbLeadersByWorker = sbLeadersByWorker.load();
    mbLeaderWaysInTurn = sbLeaderWaysInTurn.load();
    mbLinksByPlace = sbLinksByPlace.load();
    {
        const PlanSharing sharing = sPlanSharing.load();
        DependentDriving::ReachSplit split;
        if (sharing == PlanSharing::Always) {
            split.minVehicles = 2;
            split.vehiclesPerChunk = 4;
            split.chunksPerThread = 4;
            split.maxHelpers = std::numeric_limits<int>::max();
        }
        mDependent.setReachSplit(split);
        mPlanHelpers = sharing == PlanSharing::Never ? 0 : mlDrivingTask.size();
    }
    mbMeasuringPlanShape = sbMeasuringPlanShape.load();
    mbWorkerReaches = sbWorkerReaches.load();
    mbCheckingWorkerReaches = sbCheckingWorkerReaches.load();
    mPassReaches = PassReaches();
    runimage::build();
    mAdjacency.buildOfRunImage();
    // Opening or building the network and the run's image leave freed blocks between the ones the
    // network keeps (a megabyte or more on a large network); the run needs none of them, as its
    // vehicles come from the manager's own arena. Their whole pages go back to the system here,
    // once per run, before the run's memory grows.
    malloc_trim(0);
    mGenerator.seed(0);
    DepartureGeneration::readArrivalSwitch();
    if (mConfig.byCpuTime)
        mConfig.setAcceMultiples(1);
    // Accuracy and multiple below 1 would divide by zero in the pacing; the run keeps them at 1.
    if (mConfig.simuAccuracy < 1)
        mConfig.simuAccuracy = 1;
    mConfig.lastStepMSecs = 1000.0 / mConfig.simuAccuracy;

    const qint64 now = mpClock->nowMSecs();
    mBatchNumber = 0;
    mrLastBatchLength = 0;
    mLastSleep = 0;
    mrLastBatchMark = now;
    mConfig.setStartMSecsSinceEpoch(now);
    mConfig.setStopMSecsSinceEpoch(0);
    mbLinkDistributed = false;
    mLinkRefill.forget();
    mbLinksPartitioned = false;
    mbVehiclesPaused = false;
    mbOvertimeSignalled = false;
    {
        std::lock_guard<std::mutex> guard(mInfoMutex);
        mlBatchStartTime = {now};
    }
    if (SignalContralSimulator* control = RunContext::signalControl()) {
        control->clearSignalContral();
        control->createSignalContralByDetector();
    }
    RunContext::takePluginVectors3D(mpCustomerSimulator ? mpCustomerSimulator->isCalcVehicleVector3D() : false);
    DetectorPasses::calcMaxIntervalForAggrData(mConfig);
    gStepsPerCall = StepsPerCall::forAccuracy(mConfig.simuAccuracy);

    mRunConfig = Online::SimuConfig();
    if (!mConfig.isPauseAll() && mpCustomerSimulator) {
        mpCustomerSimulator->afterStart();
        if (mpCustomerSimulator->calcSimuConfig(mRunConfig)) {
            if (mRunConfig.simuTimeInterval >= 0)
                mConfig.simuTimeInterval = mRunConfig.simuTimeInterval;
            if (mRunConfig.acceMultiples >= 1)
                mConfig.setAcceMultiples(mRunConfig.acceMultiples);
            if (mRunConfig.simuAccuracy >= 1)
                mConfig.simuAccuracy = mRunConfig.simuAccuracy;
            if (mRunConfig.threadCount >= 1)
                mConfig.threadCount = mRunConfig.threadCount;
        }
    }

    // Last, so that the plug-in's run settings above are among them.
    RunContext::take(runimage::sceneNow(), &mConfig);

    mlTaskLinkIds.clear();
    // The cluster interface offers no partition service, so a partitioned run takes its links
    // from the distributed run's own list.
    if (ClusterHooks::isDistributed()) {
        QList<long> linkIds;
        ClusterHooks::distributeLinks(linkIds);
        mlTaskLinkIds.append(linkIds);
    }
    mbSetUp.store(true, std::memory_order_release);
}

bool VehicleDrivingManagerTask::runBatch()
{
    const qint64 passStart = mpClock->nowMSecs();
    mConfig.setCurrPeriodStartMSecsSinceEpoch(passStart);

    mPartTimes.start();
    waitForDrivingWorkers();
    takePermits();
    mPartTimes.end(BatchPartTimes::Workers);
    // No vehicle is driven now: setters called during the batch before take effect here.
    RunContext::startBatch();
    const bool byWorker = mbLeaderWaysInTurn ? mBatchNumber % 2 == 1 : mbLeadersByWorker;
    if (mBatchNumber > 0 && !mConfig.distrLinkByMetis) {
        QList<GVehicle*> handedBack;
        const bool given = takeHandedBack(handedBack);
        driveVehi(handedBack, LaneLeaders, given ? mSortedGiven.data() : nullptr,
                  byWorker && !mOwners.empty() ? mOwners.data() : nullptr);
    }
    // Every vehicle of the batch is driven (connectors, links, lane leaders): the moves onto other
    // roads its hooks asked are made now, in their fixed order.
    mStepMoves.applyWaiting();
    const double leaders = mPartTimes.end(BatchPartTimes::HandedBack);
    if (mbLeaderWaysInTurn) {
        mPartTimes.leaderWaySeconds[byWorker ? 1 : 0] += leaders;
        mPartTimes.leaderWayBatches[byWorker ? 1 : 0] += 1;
    }
    holdWhilePaused();
    applyPlugInParameters();
    // The scene as it is now for the passes below (generation, lamps, detectors): what was built
    // while the workers drove, during a pause or by the plug-in's hooks just called.
    runimage::refresh();
    // No vehicle is driven until the lane leaders below: settings changed since the last batch
    // reach the workers now.
    RunContext::takeSettings();
    RunContext::takeClock();
    generateVehicles();
    pace();
    mPartTimes.end(BatchPartTimes::BeforeLamps);
    // A plug-in that takes the lamp step over also skips the runtime signal control of the batch;
    // the lamp step keeps that for calcSignalLampColor.
    mLamps.calcLampColors(static_cast<long>(mConfig.simuTimeIntervalWithAcceMutiples()), mBatchNumber);
    // At every efficiency level from 1 the detectors and zones are observed here, while no
    // vehicle moves: a pass beside the driving workers would see each vehicle before or after its
    // step as thread timing has it.
    if (mConfig.efficiency >= 1)
        detectorAndZonePass();
    mLamps.calcSignalLampColor(static_cast<long>(mConfig.simuTimeIntervalWithAcceMutiples()));
    applyFollowingParams();
    if (IModelSimu* modelSimu = RunContext::modelSimulator())
        modelSimu->afterOneStep();
    if (mpCustomerSimulator) {
        const QList<Online::FollowingParamByVehiType> byType = mpCustomerSimulator->reSetFollowingParamsByVehiType();
        if (!byType.isEmpty())
            FollowingParamsByType::setFromPlugin(byType);
        mpCustomerSimulator->afterOneStep();
    }
    mPartTimes.end(BatchPartTimes::LampsAndDetectors);
    // A plug-in, script or model may have built or removed roads or lamps above.
    runimage::refresh();
    RunContext::vehicles().calcGVehicleOnLane();
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    mPartTimes.end(BatchPartTimes::LaneLists);
    distributeLinkForTaskThread();
    mPartTimes.end(BatchPartTimes::LinkRecords);
    const double simulated = mConfig.simuTimeIntervalWithAcceMutiples();
    bool periodEnded = false;
    if (!mbOvertimeSignalled && mConfig.simuTimeInterval > 0 && simulated / 1000.0 >= mConfig.simuTimeInterval) {
        // This batch is the period's last: the run ends here, whenever the application's thread
        // gets to the signal, so that two runs of the same settings write the same files.
        mbOvertimeSignalled = true;
        mbStopped = true;
        periodEnded = true;
        emit signSimuOvertime();
    }
    // Finished vehicles are looked at every 10 simulated seconds, so each goes back to its pool
    // within 10 s of the time no aggregation interval can need it any more: at about 5 KB a
    // vehicle, minutes of finished vehicles kept longer are a large part of a long run's heap.
    if (!mConfig.writeSimuResult && mBatchNumber % (kFinishedCheckSeconds * std::max(mConfig.simuAccuracy, 1)) == 0)
        removeVehiFromMem(static_cast<long>(simulated), mConfig.maxIntervalForAggrData);
    // The period's last batch stays the run's last: nothing of a further batch is driven.
    if (!periodEnded)
        advanceBatch();
    RunContext::takeClock();
    if (!mbStopped && !mConfig.distrLinkByMetis && runimage::hasNetwork()) {
        // The registry's lists are read through its lookup, which never inserts an entry. A
        // vehicle listed on a lane connector is registered on its connector too, so a connector
        // without registered vehicles has none on its lane connectors either and is passed over.
        // Connector after connector, each front-most first: the order whose results the
        // dependent driving keeps.
        QList<GVehicle*> inOrder;
        QList<GVehicle*> vehicles;
        RunContext::vehicles().registeredConnectorsInto(mRegisteredConnectors);
        for (GConnector* connector : qAsConst(mRegisteredConnectors)) {
            vehicles.clear();
            RunContext::vehicles().appendConnectorsLanesVehicles(connector, vehicles);
            std::sort(vehicles.begin(), vehicles.end(), VehicleDrivingTask::byDistance);
            inOrder.append(vehicles);
        }
        mPartTimes.end(BatchPartTimes::ConnectorList);
        driveVehi(inOrder, ConnectorVehicles);
        mPartTimes.end(BatchPartTimes::Connectors);
        // The state every vehicle of the workers' links starts their phase with is recorded in
        // the phase, by the workers (PhaseStartPart.h): nothing between here and a vehicle's first
        // step changes it. The wake and the manager's work beside the workers (the plug-in's
        // duringOneStep, the window's refresh) step no vehicle, and no other thread steps one.
        mPhaseStartBatch.store(mBatchNumber, std::memory_order_relaxed);
        mPartTimes.end(BatchPartTimes::PhaseStart);
    } else {
        mPhaseStartBatch.store(-1, std::memory_order_relaxed);
    }
    if (mbStopped) {
        for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
            task->setStopped(true);
        for (VehicleDrivingTask* task : qAsConst(mlDetectTask))
            task->setStopped(true);
    }
    // What the driving workers take their handed-back leaders' reaches with (takeHandedBack says
    // when the plan may use them).
    mPassReaches.wanted = mbWorkerReaches && mbDrivingInWaves && mlDrivingTask.size() > 1 && !mbStopped &&
                          !mConfig.distrLinkByMetis;
    if (mPassReaches.wanted) {
        mPassReaches.limit = stepLimitNow();
        mPassReaches.distances = JunctionAdjacency::distancesNow();
    }
    wakeWorkers();
    if (mbStopped) {
        stopWorkers();
        return true;
    }
    if (mpCustomerSimulator)
        mpCustomerSimulator->duringOneStep();
    emit forRefreshVehicles();
    mPartTimes.end(BatchPartTimes::Wake);
    return false;
}

void VehicleDrivingManagerTask::waitForDrivingWorkers()
{
    for (;;) {
        bool lagging = false;
        for (VehicleDrivingTask* task : qAsConst(mlDrivingTask)) {
            if (task->running() && task->currBatchNumber() != mBatchNumber)
                lagging = true;
        }
        if (!lagging || mbStopped)
            return;
        mpClock->sleepMSecs(1);
    }
}

void VehicleDrivingManagerTask::takePermits()
{
    // A worker inside its batch may still be stepping its links: the between-batch work (the
    // handed-back vehicles, generation, the pool, the lane lists, the link distribution) must not
    // run beside it. Each worker handed the batch releases its permit before it counts itself
    // out: after the wait their permits are taken without waiting.
    waitForWorkersOut();
    for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
        takePermit(task);
    for (VehicleDrivingTask* task : qAsConst(mlDetectTask))
        takePermit(task);
}

void VehicleDrivingManagerTask::waitForWorkersOut()
{
    long long waited = 0;
    while (!mWorkersInBatch.waitUntilAllLeft(mPermitWaitMSecs)) {
        waited += mPermitWaitMSecs;
        bool late = false;
        for (const QList<VehicleDrivingTask*>* tasks : {&mlDrivingTask, &mlDetectTask}) {
            for (VehicleDrivingTask* task : *tasks) {
                if (task->insideBatch() && task->running()) {
                    late = true;
                    reportLateWorker(task, waited);
                }
            }
        }
        // A worker that ended without leaving (its thread was ended from outside) never will.
        if (!late)
            return;
    }
}

void VehicleDrivingManagerTask::takePermit(VehicleDrivingTask* task)
{
    // After the wait for the workers handed the batch: each of them released its permit as it
    // left (one still inside has ended there and releases none). A worker that was not handed the
    // batch (it has ended, or had not reached its handshake at the wake) moves nothing: it costs
    // at most one bounded wait per batch and the run goes on.
    task->acquireSemaphore(1, task->insideBatch() ? 0 : mPermitWaitMSecs);
}

void VehicleDrivingManagerTask::reportLateWorker(VehicleDrivingTask* task, long long waitedMSecs)
{
    qWarning().noquote() << QStringLiteral("worker %1 has been in batch %2 for %3 s; the batch waits for it")
                                .arg(task->id())
                                .arg(mBatchNumber.load())
                                .arg(waitedMSecs / 1000.0);
}

void VehicleDrivingManagerTask::holdWhilePaused()
{
    const qint64 heldFrom = mpClock->nowMSecs();
    while (mConfig.isPauseAll() && !mbStopped) {
        if (!mbVehiclesPaused) {
            for (GVehicle* vehicle : RunContext::vehicles().chainVehicles()) {
                if (vehicle->isStarted())
                    vehicle->setPauseValue(true);
            }
            mbVehiclesPaused = true;
        }
        mpClock->sleepMSecs(10);
    }
    // A pause taken again from here on is held at the next batch, where the vehicles are marked
    // paused again; this batch's passes see it going.
    RunContext::takePause();
    mbVehiclesPaused = false;
    mPausedMSecs += mpClock->nowMSecs() - heldFrom;
}

void VehicleDrivingManagerTask::applyPlugInParameters()
{
    if (!mpCustomerSimulator)
        return;
    const QList<Online::DispatchInterval> dispatch = mpCustomerSimulator->calcDynaDispatchParameters();
    if (!dispatch.isEmpty())
        reSetDispatchParameters(dispatch);
    const QList<Online::DecipointFlowRatioByInterval> ratios = mpCustomerSimulator->calcDynaFlowRatioParameters();
    if (!ratios.isEmpty())
        reSetFlowRatioParameters(ratios);
    if (static_cast<long long>(mConfig.simuTimeIntervalWithAcceMutiples()) > 1000) {
        const QList<Online::SignalContralParam> signalParams = mpCustomerSimulator->calcDynaSignalContralParameters();
        if (!signalParams.isEmpty())
            reSetSignalContralParameters(signalParams);
    }
}

void VehicleDrivingManagerTask::applyFollowingParams()
{
    if (!mpCustomerSimulator)
        return;
    const QList<Online::FollowingModelParam> params = mpCustomerSimulator->reSetFollowingParams();
    // The run's copy of the settings: the network's stay as they were read or edited.
    DrivingModelSettings& settings = RunContext::runDrivingModels();
    for (const Online::FollowingModelParam& param : params) {
        // Values other than the two kinds are ignored.
        const int kind = static_cast<int>(param.vtype);
        DriveFollowedModelParam* set = kind == 0 ? &settings.motor : kind == 1 ? &settings.nonMotor : nullptr;
        if (!set)
            continue;
        set->safeTimeInterval = param.safeInterval;
        set->spaceBetween = param.safeDistance;
        set->alfa = param.alfa;
        set->beit = param.beit;
    }
}

void VehicleDrivingManagerTask::generateVehicles()
{
    const long batch = mBatchNumber;
    if (batch < 10 || batch % 10 == 1) {
        // Every departure point whose link this process drives gets one arrival pass. The lists
        // are the run's image's, read in place: the image's own copies share nothing with the
        // scene's, which a non-const walk on the GUI thread (a paint) may detach.
        for (GDeparturePoint* point : runimage::departurePoints()) {
            if (!point || (point->mpGLink && !ClusterHooks::isInnerSec(point->mpGLink->id())))
                continue;
            if (vehiDistWithPossion())
                departures().createGVehiclesForDepartureWithPossion(point, mGenerator);
            else
                departures().createGVehiclesForDeparture(point);
        }
        // Then every bus line whose first link this process drives, unless the plug-in stops it.
        for (GBusLine* line : runimage::busLines()) {
            GLink* first = line ? line->firstGLink() : nullptr;
            if (!line || (first && !ClusterHooks::isInnerSec(first->id())))
                continue;
            if (mpCustomerSimulator) {
                bool keepOn = true;
                mpCustomerSimulator->beforeCreateGVehiclesForBusLine(line, keepOn);
                if (!keepOn)
                    continue;
            }
            BusDispatch::createGVehiclesForBusLine(line, 10);
        }
    }
    if (batch % 10 == 1 && runimage::hasNetwork()) {
        for (GBusLine* line : runimage::busLines())
            BusDispatch::passengerArriving(line);
    }
}

void VehicleDrivingManagerTask::pace()
{
    const qint64 now = mpClock->nowMSecs();
    const double length = static_cast<double>(now - mrLastBatchMark);
    mrLastBatchLength = length;
    mConfig.lastStepMSecs = length;
    mrLastBatchMark = now;
    if (mBatchNumber <= 0)
        return;
    if (mpCustomerSimulator && mpCustomerSimulator->calcSimuConfig(mRunConfig)) {
        if (mRunConfig.simuTimeInterval >= 0)
            mConfig.simuTimeInterval = mRunConfig.simuTimeInterval;
        if (mRunConfig.acceMultiples >= 1)
            mConfig.setAcceMultiples(mRunConfig.acceMultiples);
        // The detector passes of this batch cap their times at the plug-in's period.
        RunContext::takeSettings();
    }
    // A run going step by step is paced by whoever asks for the steps: each batch follows its
    // request at once, whatever the multiple.
    if (mConfig.stepByStep) {
        mLastSleep = 0;
        return;
    }
    const int accuracy = std::max(mConfig.simuAccuracy, 1);
    const int multiple = std::max(mConfig.acceMultiples(), 1);
    const double pause = 1000.0 / accuracy / multiple - (length - mLastSleep);
    if (pause > 0) {
        mLastSleep = static_cast<int>(pause);
        // A pause under 1 ms is no sleep at all (and no yield of the thread).
        if (mLastSleep > 0)
            mpClock->sleepMSecs(std::min(mLastSleep, 1000));
    } else {
        mLastSleep = 0;
    }
}

namespace {
// Whether the run's image holds detectors of the kind.
bool kindHasItems(DetectorKind kind)
{
    switch (kind) {
    case DetectorKind::DrivInfoCollector:
        return !runimage::dataCollectors().isEmpty();
    case DetectorKind::QueueCounter:
        return !runimage::queueCounters().isEmpty();
    case DetectorKind::TravelDetector:
        return !runimage::travelDetectors().isEmpty();
    case DetectorKind::VehicleDetector:
        return !runimage::vehicleDetectorItems().isEmpty();
    }
    return true;
}
} // namespace

void VehicleDrivingManagerTask::detectorAndZonePass()
{
    const QVector<DetectorKindRun>& runs = detectorKindRuns();
    // The kinds that may run beside each other (those a detector worker of their own may run while
    // another kind's runs elsewhere: each kind's pass under its lock, its writer in its own order)
    // are shared with the waiting driving workers when two or more have detectors; the others stay
    // on this thread.
    mSharedKinds.clear();
    if (mbPassesOnHelpers && mlDrivingTask.size() > 1)
        for (int k = 0; k < runs.size(); ++k)
            if (runs.at(k).workerPasses && kindHasItems(runs.at(k).kind))
                mSharedKinds.append(k);
    if (mSharedKinds.size() < 2)
        mSharedKinds.clear();
    if (!mSharedKinds.isEmpty())
        runOnHelpers(mSharedKinds.size(), [this, &runs](int item, int) { detectorPass(runs.at(mSharedKinds.at(item))); });
    for (int k = 0; k < runs.size(); ++k)
        if (!mSharedKinds.contains(k))
            detectorPass(runs.at(k));
    EventZoneChecks(mpClock).runAll();
}

void VehicleDrivingManagerTask::advanceBatch()
{
    const long next = mBatchNumber + 1;
    mBatchNumber = next;
    if (mConfig.stepByStep) {
        // A stop ends the wait for a step that was never asked for; that batch is not counted.
        // The request wakes the wait at once: a script stepping the run waits for each batch.
        const auto stepWanted = [this, next] {
            return mStepTarget.load() >= next || !mConfig.stepByStep || mbStopped.load();
        };
        if (!stepWanted()) {
            mbAwaitingStep.store(true, std::memory_order_release);
            while (!stepWanted())
                mpClock->waitMSecs(5, mStepRequestMutex, mStepRequested, stepWanted);
            mbAwaitingStep.store(false, std::memory_order_release);
        }
        if (mStepTarget.load() < next && mbStopped)
            return;
    } else {
        // Running freely: a step asked for later counts from the batch reached.
        long target = mStepTarget.load();
        while (target < next && !mStepTarget.compare_exchange_weak(target, next)) {
        }
    }
    mConfig.setBatchNumber(static_cast<int>(next));
    for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
        task->setCurrBatchNumber(next);
    for (VehicleDrivingTask* task : qAsConst(mlDetectTask))
        task->setCurrBatchNumber(next);
}

void VehicleDrivingManagerTask::notifyStepWaiter()
{
    // Taken and given back: a waiter between its look at the request and its sleep holds the
    // mutex, so the notify finds it asleep or it finds the change.
    {
        std::lock_guard<std::mutex> guard(mStepRequestMutex);
    }
    mStepRequested.notify_all();
}

void VehicleDrivingManagerTask::requestStep()
{
    mStepTarget.fetch_add(1);
    notifyStepWaiter();
}

void VehicleDrivingManagerTask::setStopped(bool stopped)
{
    mbStopped = stopped;
    if (stopped)
        notifyStepWaiter();
}

void VehicleDrivingManagerTask::wakeWorkers()
{
    {
        std::lock_guard<std::mutex> guard(mStepMutex);
        ++mWakeGeneration;
        // Every worker waiting at the handshake drives (or observes) the batch; the next
        // between-batch pass waits until each is out of it. The driving workers handed it share
        // their link records.
        mlHandedOver.clear();
        for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
            if (task->handOverBatch())
                mlHandedOver.append(task);
        mLinkShares.open(mlHandedOver);
        int handedOver = mlHandedOver.size();
        for (VehicleDrivingTask* task : qAsConst(mlDetectTask))
            if (task->handOverBatch())
                ++handedOver;
        // Opened while the step mutex is held: none of them can leave the batch before.
        mWorkersInBatch.open(handedOver);
        // A ticket left by a list that was done before its helper woke is dropped.
        mHelpTickets = 0;
    }
    mStepCondition.notify_all();
    mHelpCondition.notify_all();
}

bool VehicleDrivingManagerTask::anyWorkerRunning() const
{
    for (VehicleDrivingTask* task : mlDrivingTask) {
        if (task->running())
            return true;
    }
    for (VehicleDrivingTask* task : mlDetectTask) {
        if (task->running())
            return true;
    }
    return false;
}

void VehicleDrivingManagerTask::stopWorkers()
{
    // Detector workers are waited for too: the run class deletes every worker once the manager
    // has ended. A worker that went back to its handshake before its stop flag was set sleeps
    // there until it is woken: every look at the workers wakes them, so a stop reaches each one
    // at once rather than at the next batch's wake (there is none).
    for (;;) {
        for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
            task->setStopped(true);
        for (VehicleDrivingTask* task : qAsConst(mlDetectTask))
            task->setStopped(true);
        nudgeWorkers();
        if (!anyWorkerRunning())
            break;
        mpClock->sleepMSecs(1);
    }
}

void VehicleDrivingManagerTask::nudgeWorkers()
{
    // Taken and given back: a worker between its look at the stop flag and its sleep holds the
    // mutex, so the notifies below find it asleep or it finds the flag set. No batch is handed
    // over and the link shares stay as they are: a worker still inside the stopped batch may be
    // walking them, and opening them again would set their counts back under it (it would drive
    // records a second time).
    {
        std::lock_guard<std::mutex> guard(mStepMutex);
    }
    mStepCondition.notify_all();
    mHelpCondition.notify_all();
}

// --- Link distribution ---

namespace {
// The vehicles whose current road is the record's link into its list, the link's id and its
// record in the registry's table taken from the record once.
void refill(LinkWithVehicles* record, const VehicleSupervisor::SectionReadPass& sections)
{
    if (record->mLinkId == 0)
        record->mLinkId = record->mpGLink->id();
    // The registry may still list vehicles that have moved on to another road. The road is
    // compared as the section it is, without a cast per vehicle and batch. The list keeps its
    // storage from batch to batch; an empty one is left without (an erase would allocate).
    const ISection* road = record->mpGLink;
    sections.linkVehiclesInto(record->mLinkId, record->mpSectionRecord, record->mSectionTableSerial,
                              record->mlGVehicle, [road](GVehicle* vehicle) {
                                  return vehicle->driver() &&
                                         JunctionAdjacency::roadWhileNoneMoves(vehicle->driver()) == road;
                              });
}
} // namespace

JunctionAdjacency::StepLimit VehicleDrivingManagerTask::stepLimitNow() const
{
    // The farthest a vehicle gets in a batch: 100 m/s, faster than any vehicle drives. Where no
    // model and no plug-in hook sets the speed or takes the movement over, each vehicle's own
    // bound from its speeds and accelerations (JunctionAdjacency::stepBoundOf).
    const double batchSeconds =
        mConfig.byCpuTime ? mConfig.lastStepMSecs.load() / 1000.0 : 1.0 / std::max(mConfig.simuAccuracy, 1);
    JunctionAdjacency::StepLimit limit;
    limit.common = NetUnits::metresToPixels(100 * batchSeconds);
    limit.perVehicle = !RunContext::modelSimulator();
    limit.batchSeconds = JunctionAdjacency::stepSeconds();
    limit.runSimulator = mpCustomerSimulator;
    return limit;
}

// Why a leader's reach taken by the worker that handed it back, once its link pass is done, is the
// one the manager's plan would take. A reach (JunctionAdjacency::reachOf, stepBoundOf,
// startJunctionRead, the named starts) reads the vehicle's own driving (road, place, lane number
// and lane-switch flag, virtual lane, speeds, vehicle record, plug-in simulator and hook table),
// its neighbour record, the roads of the neighbours it names (their started flags only for a
// neighbour on a road the adjacency does not know), its nearest-to-start mark and the registry's
// count of the marks, the adjacency, the step limit and the distances. Between the worker's take
// and the plan:
// - The leader is stepped by nobody: it is handed back unstepped, and only the manager's list
//   steps it. Another vehicle's step writes of it only its yield request and its phase-start
//   record, which no reach reads; only its own step writes its neighbour record.
// - The marks are written by the lane-list rebuilds and a vehicle's new trip, on the manager
//   between batches; the adjacency at the run's start.
// - A neighbour's road changes only in that neighbour's step, and in the pass only the vehicles
//   the workers step move: each worker notes a step that changed its vehicle's road
//   (VehicleDrivingTask::roadChangedInPass), and the plan then takes every reach itself. A
//   started flag changes in a pass (a vehicle entering or leaving the network) without a road
//   change, so a reach that would read one is not taken by the worker (takeReaches).
// - The limit and the distances of the plan are compared with those the workers took.
// - What this thread does beside the workers (the plug-in's duringOneStep, the window's refresh)
//   steps and moves no vehicle, as the phase-start records already take it (runBatch).
// The reaches the workers took are those of this batch (their stamp) and of their lists as they
// stand (one record a vehicle); the sort by id carries each vehicle's reach with it.
bool VehicleDrivingManagerTask::takeHandedBack(QList<GVehicle*>& handedBack)
{
    bool given = mPassReaches.wanted;
    if (given) {
        const JunctionAdjacency::StepLimit limit = stepLimitNow();
        const JunctionAdjacency::Distances distances = JunctionAdjacency::distancesNow();
        const JunctionAdjacency::StepLimit& taken = mPassReaches.limit;
        bool same = limit.common == taken.common && limit.perVehicle == taken.perVehicle &&
                    limit.batchSeconds == taken.batchSeconds && limit.runSimulator == taken.runSimulator &&
                    distances.margin == mPassReaches.distances.margin &&
                    distances.lookAcross == mPassReaches.distances.lookAcross;
        for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
            same = same && !task->roadChangedInPass();
        if (!same)
            ++mWorkerReachesDropped;
        given = same;
    }
    mGiven.clear();
    mOwnerAt.clear();
    // With one worker the list is driven in its order on this thread (driveVehi): no owners.
    const bool owned = mlDrivingTask.size() > 1;
    for (int t = 0; t < mlDrivingTask.size(); ++t) {
        VehicleDrivingTask* task = mlDrivingTask.at(t);
        QList<GVehicle*>& first = task->firstVehicles();
        handedBack.append(first);
        if (owned)
            mOwnerAt.insert(mOwnerAt.end(), static_cast<size_t>(first.size()), t + 1);
        if (given) {
            const DependentDriving::TakenReaches& taken = task->takenReaches();
            const bool fresh = taken.batch == mBatchNumber && taken.ends.size() == 2 * static_cast<size_t>(first.size());
            for (int i = 0; i < first.size(); ++i)
                mGiven.push_back(fresh ? DependentDriving::givenReach(taken, i) : DependentDriving::GivenReach());
        }
        first.clear();
    }
    // By id, each vehicle's id read once: the same sort of the same sequence by the same keys
    // gives the same order (of equal ids too) as comparing the vehicles' ids themselves.
    mHandedBackById.clear();
    for (int i = 0; i < handedBack.size(); ++i)
        mHandedBackById.push_back({handedBack.at(i)->id(), handedBack.at(i), i});
    std::sort(mHandedBackById.begin(), mHandedBackById.end(),
              [](const HandedBack& a, const HandedBack& b) { return a.id < b.id; });
    for (int i = 0; i < handedBack.size(); ++i)
        handedBack[i] = mHandedBackById[std::size_t(i)].vehicle;
    mOwners.clear();
    if (owned)
        for (int i = 0; i < handedBack.size(); ++i)
            mOwners.push_back(mOwnerAt[static_cast<size_t>(mHandedBackById[std::size_t(i)].given)]);
    if (!given)
        return false;
    mSortedGiven.resize(mGiven.size());
    for (size_t i = 0; i < mGiven.size(); ++i)
        mSortedGiven[i] = mGiven[static_cast<size_t>(mHandedBackById[i].given)];
    return true;
}

void VehicleDrivingManagerTask::planDependent(const QList<GVehicle*>& vehicles, ManagerList list,
                                              const DependentDriving::GivenReach* given)
{
    // The plan is timed on its own: it runs on this thread alone while the workers wait.
    const double planStart = mPartTimes.sinceMark();
    const JunctionAdjacency::StepLimit limit = stepLimitNow();
    // Where the plans are shared (setPlanSharing), the waiting driving workers are called to take
    // chunks of the reaches of a long list as they are called to drive it (one ticket each); the
    // plan is the same. A list whose reaches the workers took is planned from them.
    int chains = 0;
    if (given) {
        chains = mDependent.plan(vehicles, mAdjacency, limit, given);
        ++mWorkerReachLists;
    } else {
        chains = mDependent.plan(vehicles, mAdjacency, limit, mPlanHelpers, [this](int helpers) { callHelpers(helpers); });
    }
    const double planned = mPartTimes.sinceMark() - planStart;
    mPartTimes.planSeconds += planned;
    if (list == LaneLeaders)
        mPartTimes.leaderPlanSeconds += planned;
    if (given && mbCheckingWorkerReaches) {
        mCheckPlanner.plan(vehicles, mAdjacency, limit);
        ++sWorkerReachChecks;
        if (!mDependent.samePlanAs(mCheckPlanner))
            ++sWorkerReachMismatches;
    }
    if (mbMeasuringPlanShape && !vehicles.isEmpty()) {
        PlanShape& shape = mPlanShapes[list];
        const int largest = mDependent.largestGroup();
        shape.lists += 1;
        shape.vehicles += vehicles.size();
        shape.largestGroups += largest;
        shape.groupShares += double(largest) / vehicles.size();
        shape.chains += chains;
        shape.longestChain = std::max(shape.longestChain, chains);
    }
}

void VehicleDrivingManagerTask::driveVehi(const QList<GVehicle*>& vehicles, ManagerList list,
                                          const DependentDriving::GivenReach* given, const int* owners)
{
    // With one driving worker nobody helps: the list is driven in its order, which is what a plan
    // would come to, so none is made (it cost about 3 % of a one-worker run).
    if (!mbDrivingInWaves || mlDrivingTask.size() <= 1) {
        VehicleStep::driveAll(vehicles, mBatchNumber, RunContext::recordTrace());
        return;
    }
    planDependent(vehicles, list, given);
    // The plan tells how many workers the list can use, and the ready vehicles when; only that
    // many are woken, one ticket each (a ticket a worker has not taken by the next wake is
    // dropped then; one taken late finds the list done or helps with the next).
    mDependent.run(mBatchNumber, RunContext::recordTrace(), mlDrivingTask.size(),
                   [this](int helpers) { callHelpers(helpers); }, owners);
}

void VehicleDrivingManagerTask::callHelpers(int helpers)
{
    {
        std::lock_guard<std::mutex> guard(mStepMutex);
        mHelpTickets += helpers;
    }
    // Every worker at once in one call when all are asked.
    if (helpers >= mlDrivingTask.size())
        mHelpCondition.notify_all();
    else
        for (int i = 0; i < helpers; ++i)
            mHelpCondition.notify_one();
}

void VehicleDrivingManagerTask::runOnHelpers(int count, const ItemWork& work)
{
    mHelperPass.run(count, mlDrivingTask.size(), work, [this](int helpers) { callHelpers(helpers); });
}

LinkWithVehicles* VehicleDrivingManagerTask::makeLinkRecord(GLink* link) const
{
    auto* record = new LinkWithVehicles;
    record->mpGLink = link;
    refill(record, VehicleSupervisor::SectionReadPass(RunContext::vehicles()));
    return record;
}

void VehicleDrivingManagerTask::clearWorkerLinks()
{
    mLinkRefill.forget();
    for (VehicleDrivingTask* task : qAsConst(mlDrivingTask)) {
        qDeleteAll(task->linkWithVehicles());
        task->linkWithVehicles().clear();
        task->gConnectors().clear();
    }
}

void VehicleDrivingManagerTask::assignRecords(QList<LinkWithVehicles*> records)
{
    if (mbLinksByPlace && mlDrivingTask.size() > 1) {
        // Each link at the middle of its ends, cells of 10 m.
        QVector<QPointF> points;
        points.reserve(records.size());
        QList<QPointF> line;
        for (const LinkWithVehicles* record : qAsConst(records)) {
            line.clear();
            if (record->mpGLink)
                record->mpGLink->getPointList(line);
            points.append(line.isEmpty() ? QPointF() : (line.first() + line.last()) / 2);
        }
        const QVector<int> order = LinkDistribution::placeOrder(points, NetUnits::metresToPixels(10));
        QList<LinkWithVehicles*> placed;
        placed.reserve(order.size());
        for (int index : order)
            placed.append(records.at(index));
        assignRuns(placed);
        return;
    }
    QVector<int> counts;
    counts.reserve(records.size());
    for (const LinkWithVehicles* record : qAsConst(records))
        counts.append(record->mlGVehicle.size());
    const QVector<int> order = LinkDistribution::recordOrder(counts);
    QVector<int> ordered;
    ordered.reserve(order.size());
    for (int index : order)
        ordered.append(counts.at(index));
    QList<LinkWithVehicles*> inOrder;
    inOrder.reserve(order.size());
    for (int index : order)
        inOrder.append(records.at(index));
    handOutRecords(inOrder, LinkDistribution::assignGreedy(ordered, mlDrivingTask.size()));
}

void VehicleDrivingManagerTask::distributeLinkForTaskThread()
{
    if (mbLinkDistributed) {
        // Only the records whose list can change are refilled (LinkRecordRefill.h).
        mWorkerRecordLists.clear();
        for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
            mWorkerRecordLists.push_back(&task->linkWithVehicles());
        mLinkRefill.refill(mWorkerRecordLists, RunContext::vehicles(), &refill);
        if (!mbLinksPartitioned)
            rebalanceLinks();
        return;
    }
    if (!runimage::hasNetwork())
        return;
    const QList<QList<long>> partitions = LinkDistribution::fitPartitions(mlTaskLinkIds, mlDrivingTask.size());
    if (partitions.size() > 1) {
        for (int i = 0; i < partitions.size(); ++i) {
            VehicleDrivingTask* task = mlDrivingTask.at(i);
            QList<LinkWithVehicles*> records;
            for (long linkId : partitions.at(i)) {
                GLink* link = runimage::linkById(linkId);
                if (!link)
                    continue;
                records.append(makeLinkRecord(link));
                task->gConnectors().append(link->mlToGConnector);
            }
            std::stable_sort(records.begin(), records.end(), [](LinkWithVehicles* a, LinkWithVehicles* b) {
                return a->mlGVehicle.size() > b->mlGVehicle.size();
            });
            task->linkWithVehicles().append(records);
        }
        mConfig.distrLinkByMetis = true;
        mbLinkDistributed = true;
        mbLinksPartitioned = true;
        mLinkRefill.forget();
        return;
    }
    if (partitions.size() == 1 && !partitions.first().isEmpty()) {
        distributeLinkForTaskThread(partitions.first());
        return;
    }
    QList<LinkWithVehicles*> records;
    for (GLink* link : runimage::links())
        records.append(makeLinkRecord(link));
    clearWorkerLinks();
    assignRecords(records);
    mConfig.distrLinkByMetis = false;
    mbLinkDistributed = true;
    mbLinksPartitioned = false;
}

void VehicleDrivingManagerTask::rebalanceLinks()
{
    const int workers = mlDrivingTask.size();
    if (workers < 2)
        return;
    // The workers' loads as the refill has just counted them (it is given the workers' lists in
    // their order), without a look at every record.
    const std::vector<long>& counted = mLinkRefill.vehiclesPerList();
    const bool haveCounts = counted.size() == std::size_t(workers);
    QVector<long> load(workers, 0);
    long total = 0;
    for (int i = 0; i < workers; ++i) {
        if (haveCounts)
            load[i] = counted[std::size_t(i)];
        else
            for (const LinkWithVehicles* record : qAsConst(mlDrivingTask.at(i)->linkWithVehicles()))
                load[i] += record->mlGVehicle.size();
        total += load.at(i);
    }
    // Within a tenth of the fair share (and two vehicles) the records stay where they are.
    const long most = *std::max_element(load.begin(), load.end());
    if (most * workers <= total + total / 10 + 2 * workers)
        return;
    QList<LinkWithVehicles*> records;
    for (VehicleDrivingTask* task : qAsConst(mlDrivingTask)) {
        records.append(task->linkWithVehicles());
        task->linkWithVehicles().clear();
    }
    if (mbLinksByPlace) {
        // The workers' lists one after another are the place order the runs were cut from: the
        // runs are cut again where the vehicles now are.
        assignRuns(records);
    } else {
        rebalanceGreedy(records, load);
    }
    mWorkerRecordLists.clear();
    for (VehicleDrivingTask* task : qAsConst(mlDrivingTask))
        mWorkerRecordLists.push_back(&task->linkWithVehicles());
    mLinkRefill.takeLists(mWorkerRecordLists);
}

void VehicleDrivingManagerTask::assignRuns(const QList<LinkWithVehicles*>& records)
{
    QVector<int> counts;
    counts.reserve(records.size());
    for (const LinkWithVehicles* record : records)
        counts.append(record->mlGVehicle.size());
    handOutRecords(records, LinkDistribution::assignRuns(counts, mlDrivingTask.size()));
}

void VehicleDrivingManagerTask::handOutRecords(const QList<LinkWithVehicles*>& records, const QVector<int>& workers)
{
    for (int i = 0; i < records.size(); ++i) {
        if (workers.at(i) < 0)
            delete records.at(i); // no driving worker to take it
        else
            mlDrivingTask.at(workers.at(i))->linkWithVehicles().append(records.at(i));
    }
}

void VehicleDrivingManagerTask::rebalanceGreedy(QList<LinkWithVehicles*>& records, QVector<long>& load)
{
    const int workers = mlDrivingTask.size();
    // Heaviest first, each to the worker with the fewest vehicles so far (the lowest index on a
    // tie); links of equal weight keep their order.
    std::stable_sort(records.begin(), records.end(), [](const LinkWithVehicles* a, const LinkWithVehicles* b) {
        return a->mlGVehicle.size() > b->mlGVehicle.size();
    });
    load.fill(0);
    QVector<int> links(workers, 0);
    for (LinkWithVehicles* record : qAsConst(records)) {
        int best = 0;
        for (int i = 1; i < workers; ++i) {
            if (load.at(i) < load.at(best) || (load.at(i) == load.at(best) && links.at(i) < links.at(best)))
                best = i;
        }
        load[best] += record->mlGVehicle.size();
        links[best] += 1;
        mlDrivingTask.at(best)->linkWithVehicles().append(record);
    }
}

void VehicleDrivingManagerTask::distributeLinkForTaskThread(const QList<long>& linkIds)
{
    QList<LinkWithVehicles*> records;
    for (long linkId : linkIds) {
        if (GLink* link = runimage::linkById(linkId))
            records.append(makeLinkRecord(link));
    }
    if (records.isEmpty())
        return; // tried again next batch
    clearWorkerLinks();
    assignRecords(records);
    mbLinkDistributed = true;
}
