#include "VehicleDrivingTask.h"

#include <QDebug>
#include <algorithm>
#include <exception>

#include "CustomerSimulator.h"
#include "DetectorKindRuns.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KOVA_SIMU_Words.h"
#include "KovaGlobalNumeric.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaScriptHooks.h"
#include "NetItemType.h"
#include "PhaseStartState.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SimuThreadClock.h"
#include "SimulateConfiguration.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleStep.h"
#include "VehicleSupervisor.h"
#include "VirtualLane.h"

VehicleDrivingTask::VehicleDrivingTask(long id, int count, VehicleDrivingManagerTask* manager, int type,
                                       QObject* parent)
    : QThread(parent), mId(id), mTaskType(type), mpDetectorRun(detectorKindRunOfItemType(type)), mpManager(manager)
{
    Q_UNUSED(count);
    setObjectName(mpDetectorRun ? QStringLiteral("detector worker %1").arg(id)
                                : QStringLiteral("driving worker %1").arg(id));
}

VehicleDrivingTask::~VehicleDrivingTask()
{
    // Deleted only after its thread has ended; the wait guards a careless delete.
    wait();
    qDeleteAll(mlLinkWithVehicles);
}

bool VehicleDrivingTask::finished()
{
    return mbHasRun.load(std::memory_order_acquire) && !mbActive.load(std::memory_order_acquire);
}

void VehicleDrivingTask::startTask(long currBatchNumber)
{
    mCurrBatchNumber = currBatchNumber;
    mbStopped = false;
    // Counted as running from here, so that the manager and a stop see a worker that has not
    // entered its body yet.
    mbActive.store(true, std::memory_order_release);
    start(QThread::InheritPriority);
}

void VehicleDrivingTask::setStopped(bool stopped)
{
    mbStopped = stopped;
    if (stopped)
        mCycleCount = 0;
}

bool VehicleDrivingTask::acquireSemaphore(int n, int msecs)
{
    return mStepSemaphore.tryAcquire(n, msecs);
}

bool VehicleDrivingTask::handOverBatch()
{
    if (!mbAtHandshake)
        return false;
    mbAtHandshake = false;
    mbInsideBatch.store(true, std::memory_order_release);
    return true;
}

void VehicleDrivingTask::removeAllVehicle()
{
    mlFirstVehi.clear();
    qDeleteAll(mlLinkWithVehicles);
    mlLinkWithVehicles.clear();
}

void VehicleDrivingTask::clearFirstVehi()
{
    mlFirstVehi.clear();
}

void VehicleDrivingTask::doFinished()
{
    emit forFinished(mId);
}

void VehicleDrivingTask::run()
{
    KovaScriptHooks::threadStarted();
    setTerminationEnabled(true);
    mbHasRun.store(true, std::memory_order_release);
    mbActive.store(true, std::memory_order_release);
    // The stop flag was cleared by startTask; clearing it here again would lose a stop asked for
    // before the thread got this far.
    mrLastCycleMark = mpManager->clock()->nowMSecs();
    mrLastPauseMark = mpManager->pausedMSecs();
    cycleLoop();
    // Before the end is announced: a waiter may end the process, scripting runtime included.
    KovaScriptHooks::threadEnded();
    // Announced from the end of the body rather than from QThread::finished: what listeners
    // make of the signal in this thread is then ordered before the flag below, which the
    // threads that wait for this one read (Qt's own wait is invisible to thread checkers).
    doFinished();
    mbActive.store(false, std::memory_order_release);
}

bool VehicleDrivingTask::handshake()
{
    std::unique_lock<std::mutex> lock(mpManager->stepMutex());
    // Left while the step mutex is held, so the manager's wake (taken under the same mutex) comes
    // after this worker waits and cannot be lost.
    leaveBatch();
    mbAtHandshake = true;
    mpManager->waitForWake(lock, mbStopped, mTaskType == NetItemType::GVehicleType ? this : nullptr);
    // Cleared by the wake already; left here for a stop.
    mbAtHandshake = false;
    return !mbStopped;
}

void VehicleDrivingTask::cycleLoop()
{
    // Permits left from an earlier cycle loop of this thread would let the manager run ahead.
    mStepSemaphore.drain();
    while (handshake()) {
        if (mCurrBatchNumber > 0) {
            if (mTaskType == NetItemType::GVehicleType)
                driveBatch();
            else
                detectBatch();
        }
        // A cycle that spans a pause is measured without the paused time.
        const qint64 now = mpManager->clock()->nowMSecs();
        const qint64 paused = mpManager->pausedMSecs();
        mLastCycleLength = static_cast<int>(std::max<qint64>(0, now - mrLastCycleMark - (paused - mrLastPauseMark)));
        mrLastCycleMark = now;
        mrLastPauseMark = paused;
        mCycleCount += 1;
        if (mbStopped)
            break;
    }
    // The manager may still be waiting for this worker to leave the last batch (or a batch handed
    // over with the stop).
    leaveBatch();
}

void VehicleDrivingTask::leaveBatch()
{
    // Out of the batch before its permit is released: a manager that has the permit finds the
    // worker outside. The permit before the count: a manager the count lets go finds it.
    const bool wasInside = mbInsideBatch.exchange(false, std::memory_order_acq_rel);
    mStepSemaphore.release(1);
    if (wasInside)
        mpManager->workersInBatch().leave();
}

void VehicleDrivingTask::driveBatch()
{
    // Distances of the entry rules, taken once per batch rather than per vehicle.
    mEntryRule.waitBehindHandedBack = m2p(20);
    mEntryRule.gapWide = m2p(15);
    mEntryRule.gapNarrow = m2p(10);
    mEntryRule.gapAhead = m2p(10);
    mEntryRule.lookAhead = m2p(1000);
    mEntryRule.narrowWidth = m2p(1.5);
    // A worker handed the batch takes its own links first, then the others' left untaken; one
    // driven outside a wake (a test) drives its own.
    mbRoadChangedInPass = false;
    LinkShares& shares = mpManager->linkShares();
    const int own = shares.indexOf(this);
    if (own < 0) {
        for (LinkWithVehicles* record : qAsConst(mlLinkWithVehicles))
            driveRecord(record);
    } else {
        LinkShares::Walk walk(shares, own);
        while (LinkWithVehicles* record = walk.next())
            driveRecord(record);
    }
    if (mpManager->config().distrLinkByMetis)
        driveVehiOnConnector();
    // The handed-back leaders' reaches, for the manager's plan of them: this worker steps no more
    // vehicles in the batch (VehicleDrivingManagerTask::takeHandedBack says why they hold till then).
    const VehicleDrivingManagerTask::PassReaches& reaches = mpManager->passReaches();
    mTakenReaches.batch = -1;
    if (reaches.wanted) {
        DependentDriving::takeReaches(mlFirstVehi, mpManager->adjacency(), reaches.limit, reaches.distances,
                                      mTakenReaches);
        mTakenReaches.batch = mCurrBatchNumber;
    }
}

void VehicleDrivingTask::driveRecord(LinkWithVehicles* record)
{
    // A link without vehicles has nothing to sort or drive (most links of a batch have none).
    if (record->mlGVehicle.isEmpty())
        return;
    if (record->mlGVehicle.size() > 1) {
        if (record->mpGLink && record->mpGLink->mpGDecisionPoint)
            std::sort(record->mlGVehicle.begin(), record->mlGVehicle.end(), byArrival);
        else
            std::sort(record->mlGVehicle.begin(), record->mlGVehicle.end(), byPosition);
    }
    // What the link's vehicles read of vehicles on other roads comes from the phase's record. In
    // a batch whose records the workers take, the link's vehicles have theirs before any of them
    // is stepped: a step may change another vehicle of its link, never one of another road
    // (PhaseStartPart.h), and a vehicle read from another road first was taken by its reader.
    const long batch = mCurrBatchNumber;
    const bool takesRecords = mpManager->phaseStartBatch() == batch;
    if (takesRecords)
        for (GVehicle* vehicle : qAsConst(record->mlGVehicle))
            if (VehicleDriving* driving = vehicle->driver())
                driving->takePhaseStartOnce(batch);
    const phasestart::LinkScope driven(batch, record->mpGLink, takesRecords);
    driveVehiOnLink(record->mlGVehicle, false);
}

bool VehicleDrivingTask::byPosition(GVehicle* a, GVehicle* b)
{
    const double da = a->driver() ? a->driver()->currDistanceInRoad() : 0;
    const double db = b->driver() ? b->driver()->currDistanceInRoad() : 0;
    if (!KOVA_GLOBAL::isEqual(da, db))
        return da > db;
    return byArrival(a, b);
}

bool VehicleDrivingTask::byArrival(GVehicle* a, GVehicle* b)
{
    const double sa = a->driver() ? a->driver()->times().startBatch() : 0;
    const double sb = b->driver() ? b->driver()->times().startBatch() : 0;
    if (!KOVA_GLOBAL::isEqual(sa, sb))
        return sa < sb;
    return a->id() < b->id();
}

bool VehicleDrivingTask::byDistance(GVehicle* a, GVehicle* b)
{
    const double da = a->driver() ? a->driver()->currDistanceInRoad() : 0;
    const double db = b->driver() ? b->driver()->currDistanceInRoad() : 0;
    return da > db;
}

GVehicle* VehicleDrivingTask::havingSpecialVehiOnLane(GVehicle* vehicle)
{
    VehicleDriving* driving = vehicle->driver();
    for (GVehicle* other : qAsConst(mlFirstVehi)) {
        if (other == vehicle || !other->driver())
            continue;
        if (other->driver()->getCurrRoad() == driving->getCurrRoad() &&
            other->driver()->laneNumber() == driving->laneNumber())
            return other;
    }
    return nullptr;
}

GLink* VehicleDrivingTask::linkOf(ISection* road)
{
    return runimage::gLink(road);
}

bool VehicleDrivingTask::tryEntry(GVehicle* vehicle)
{
    VehicleDriving* driving = vehicle->driver();
    GLink* link = linkOf(vehicle->startSection());
    const int laneNumber = driving->laneNumber();
    if (!link || laneNumber < 0 || laneNumber >= link->mlGLane.size())
        return false;
    GLane* lane = link->mlGLane.at(laneNumber);
    if (GVehicle* handedBack = havingSpecialVehiOnLane(vehicle)) {
        if (handedBack->driver()->getVehiDrivDistance() < mEntryRule.waitBehindHandedBack)
            return false;
    }
    const bool clear = driving->neighbours().searchBeforeStart(*driving);
    if (driving->motion().virtualLaneIndex() >= 0 && lane->virtualLaneCount() > 0) {
        // On a virtual lane the gap to the vehicle ahead on it decides; the vehicle enters at the
        // virtual lane's first point.
        RoadAndSegmIndex position = driving->roadAndSegm();
        double gap = mEntryRule.lookAhead;
        driving->searchStripLeader(position, gap);
        const Vehicle* record = vehicle->vehicleRecord();
        const bool wide = record && record->mWidth > mEntryRule.narrowWidth;
        if (gap < (wide ? mEntryRule.gapWide : mEntryRule.gapNarrow))
            return false;
        enter(vehicle, lane, lane->virtualLane(driving->motion().virtualLaneIndex()));
        return true;
    }
    GVehicle* front = driving->neighbours().record().mpFront;
    if (!clear && !(front && driving->neighbours().record().mDistFront > mEntryRule.gapAhead))
        return false;
    enter(vehicle, lane, nullptr);
    return true;
}

void VehicleDrivingTask::enter(GVehicle* vehicle, GLane* lane, const VirtualLane* virtualLane)
{
    VehicleDriving* driving = vehicle->driver();
    VehicleStep::clearSpeedHistory(driving);
    GVehicle* front = driving->neighbours().record().mpFront;
    // The leader's speed, but never above the vehicle's own desired speed: a faster leader would
    // otherwise have it enter faster than it wants to drive and brake at once.
    driving->speeds().start(front ? std::min(front->currSpeed(), driving->desirSpeed(Default)) : -1);
    const QList<QPointF>* centre = lane->centerPoints();
    if (virtualLane && !virtualLane->mlPoint.isEmpty()) {
        driving->motion().setX(virtualLane->mlPoint.first().x());
        driving->motion().setY(virtualLane->mlPoint.first().y());
    } else if (centre && !centre->isEmpty()) {
        driving->motion().setX(centre->first().x());
        driving->motion().setY(centre->first().y());
    }
    RoadAndSegmIndex position = driving->roadAndSegm();
    driving->heading().take(position);
    vehicle->setStarted(true);
    vehicle->showOnEntry();
    vehicle->setWaitingAtEntrance(false);
    if (RunContext::plugin()) {
        // The simulator the vehicle took at its initialisation, not a fresh ask of the plug-in.
        if (CustomerSimulator* simulator = driving->plugin().simulator())
            simulator->initVehicle(vehicle);
    }
    if (IModelSimu* models = RunContext::modelSimulator())
        models->initVehicle(vehicle);
    RunContext::vehicles().markLaneChanged(lane);
    RunContext::vehicles().announceToScene(vehicle);
}

void VehicleDrivingTask::driveVehiOnLink(QList<GVehicle*> vehicles, bool unused)
{
    Q_UNUSED(unused);
    const long batch = mCurrBatchNumber;
    SimulateConfiguration& config = mpManager->config();
    const double now = config.simuTimeIntervalWithAcceMutiples();
    const bool partitioned = config.distrLinkByMetis;
    const bool recordTrace = RunContext::recordTrace();
    int entries = 0;
    for (GVehicle* vehicle : qAsConst(vehicles)) {
        try {
            if (entries > 0)
                entries += 1;
            vehicle->setCurrBatchNumber(static_cast<int>(batch));
            VehicleDriving* driving = vehicle->driver();
            if (!driving || now < vehicle->startSimuTimeValue())
                continue; // not yet due
            if (KOVA_GLOBAL::isEqual(driving->times().startBatch(), 0))
                driving->times().setStartBatch(batch);
            if (!vehicle->isStarted()) {
                if (driving->getCurrRoad() != vehicle->startSection()) {
                    qDebug().noquote() << gSimuWords.mWorkerStopFlagHint;
                    continue;
                }
                if (mbStopped.load() || entries >= 10 || !tryEntry(vehicle))
                    continue;
                entries += 1;
            }
            if (VehicleStep::drivenInBatch(vehicle, batch))
                continue;
            if (partitioned || !vehicle->judgeIfSpecialFirstVehi(false)) {
                const ISection* const road = driving->motion().ownRoad();
                vehicle->driving();
                if (driving->motion().ownRoad() != road)
                    mbRoadChangedInPass = true;
                if (recordTrace)
                    vehicle->recordTrace();
            } else {
                handBack(vehicle); // driven by the manager at the start of the next batch
            }
        } catch (const std::exception&) {
            // One vehicle's failure abandons its step only.
        }
    }
}

void VehicleDrivingTask::handBack(GVehicle* vehicle)
{
    // The list holds each vehicle once. A linear search of it made a batch's hand-back quadratic
    // in a worker's lane leaders (some hundreds on one worker). The list is appended to only
    // here and emptied between batches by the manager (or clearFirstVehi): one no longer as long
    // as the set is taken in afresh.
    if (mlFirstVehi.size() != int(mFirstVehiSet.size())) {
        mFirstVehiSet.clear();
        for (GVehicle* listed : qAsConst(mlFirstVehi))
            mFirstVehiSet.insert(listed);
    }
    if (mFirstVehiSet.contains(vehicle))
        return;
    mlFirstVehi.append(vehicle);
    mFirstVehiSet.insert(vehicle);
}

void VehicleDrivingTask::driveVehiOnConnector()
{
    for (GConnector* connector : qAsConst(mlGConnector)) {
        // A connector without registered vehicles has none on its lane connectors either.
        if (!RunContext::vehicles().hasVehiclesOnRoad(connector->id(), NetItemType::GConnectorType))
            continue;
        QList<GVehicle*> vehicles;
        // The registry's lists are read through its lookup, which never inserts, so workers
        // that look up their connectors at the same time do not race.
        for (GLaneConnector* laneConnector : connector->gLaneConnectors())
            vehicles.append(RunContext::vehicles().lGVehileInSameGLC(laneConnector));
        std::sort(vehicles.begin(), vehicles.end(), byDistance);
        driveVehis(vehicles);
    }
}

void VehicleDrivingTask::driveVehis(QList<GVehicle*>& vehicles)
{
    VehicleStep::driveAll(vehicles, mCurrBatchNumber, RunContext::recordTrace());
}

void VehicleDrivingTask::detectBatch()
{
    if (mpDetectorRun && mpDetectorRun->workerPasses && mpDetectorRun->workerPasses(mpManager->config()))
        mpManager->detectorPass(*mpDetectorRun);
}
