// The speed-and-position history of a vehicle (recorded at the end of every sub-step, bounded
// to the last batches or the plug-in's window), its standstill counters and the quantities
// derived from it. Recording runs in the worker thread that drives the vehicle; the queries run
// in any thread and take the history lock.
#include "VehicleDriving.h"

#include <QLineF>
#include <cmath>
#include <mutex>

#include "CustomerSimulator.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "KovaGlobalNumeric.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "RunConstants.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"

namespace {
using HistoryNode = SpeedAndPositionHistory::Node;

// Takes the oldest sample off the history (history lock held for writing).
void dropOldest(SpeedAndPositionHistory& history)
{
    HistoryNode* oldest = history.mpFirst;
    if (!oldest)
        return;
    history.mpFirst = oldest->mpNext;
    if (history.mpFirst)
        history.mpFirst->mpPrev = nullptr;
    else
        history.mpLast = nullptr;
    --history.mCount;
    gSpeedAndPosition.releaseNode(oldest);
    if (!history.mpLast)
        history.mNewestBatch.store(SpeedAndPositionHistory::kNoSample, std::memory_order_release);
}
} // namespace

void SpeedAndPositionHistory::releaseAll()
{
    std::unique_lock<VehicleLock> lock(mLock);
    for (Node* node = mpFirst; node;) {
        Node* next = node->mpNext;
        gSpeedAndPosition.releaseNode(node);
        node = next;
    }
    mpFirst = mpLast = nullptr;
    mCount = 0;
    mNewestBatch.store(kNoSample, std::memory_order_release);
}

KOVA_SIMU_STEP_THREAD const VehicleDriving* steppedonthisthread::tpStepped KOVA_SIMU_STEP_TLS = nullptr;
KOVA_SIMU_STEP_THREAD phasestart::DrivenLink phasestart::tDriven KOVA_SIMU_STEP_TLS;

// The fields other vehicles read, as they stand.
PhaseStartState VehicleDriving::liveState()
{
    PhaseStartState live;
    live.road = getCurrRoad();
    live.speed = mrCurrSpeed;
    live.acceleration = mrAcce;
    live.tracingType = mTracingType;
    live.targetLaneDiff = mDifferToTargetLaneNumber;
    live.traceSegmentIndex = mIndexOfSegmInTrace;
    live.tracePointCount = mChangingTrace.mPointCount;
    live.laneChangePhase = mbLaneChangePhase;
    return live;
}

void VehicleDriving::takePhaseStart(long batch)
{
    // The manager takes the record while no worker runs: no other thread writes the vehicle, so its
    // position is read without the lock.
    const steppedonthisthread::Scope alone(this);
    mPhaseStart = liveState();
    mPhaseStart.batch = batch;
}

void VehicleDriving::prefetchPhaseStart() const
{
    // The fields lie on several lines of a large object that the worker that stepped the vehicle
    // wrote last; asked for a few vehicles ahead, their transfers overlap.
    __builtin_prefetch(&mMotion);
    __builtin_prefetch(&mrCurrSpeed);
    __builtin_prefetch(&mrAcce);
    __builtin_prefetch(&mTracingType);
    __builtin_prefetch(&mDifferToTargetLaneNumber);
    __builtin_prefetch(&mIndexOfSegmInTrace);
    __builtin_prefetch(&mChangingTrace.mPointCount);
    __builtin_prefetch(&mbLaneChangePhase);
    __builtin_prefetch(&mPhaseStart, 1);
}

void VehicleDriving::prefetchLanePlace() const
{
    __builtin_prefetch(&mMotion);
    __builtin_prefetch(&mLaneNumber);
    __builtin_prefetch(&mrCurrDistanceInRoad);
    __builtin_prefetch(&mbLaneSwitchedOnTrace);
    __builtin_prefetch(&mTracingType);
    __builtin_prefetch(&mIndexOfSegmInTrace);
    __builtin_prefetch(&mChangingTrace.mlPoint);
}

ISection* VehicleDriving::seenRoad()
{
    if (const PhaseStartState* record = phasestart::recordToRead(mPhaseStart))
        return const_cast<ISection*>(record->road);
    return getCurrRoad();
}

PhaseStartState VehicleDriving::seenState()
{
    if (const PhaseStartState* record = phasestart::recordToRead(mPhaseStart))
        return *record;
    return liveState();
}

RoadAndSegmIndex VehicleDriving::roadAndSegm() const
{
    // The stepping thread is the only writer: it reads the fields as they stand.
    return steppedonthisthread::isStepping(this) ? mMotion.own() : mMotion.road();
}

void VehicleDriving::recordSpeedAndPosition(double simuTime)
{
    SpeedAndPositionHistory& history = mSpeedAndPositionHistory;
    const RoadAndSegmIndex index = roadAndSegm();
    // 1. The window.
    int seconds = 1;
    bool byWindow = false;
    if (isPluginHookDue(SimulatorHook::recentTimeOfSpeedAndPos, mStepsPerCall.steps_recentTimeOfSpeedAndPos) &&
        mpCustomerSimulator->recentTimeOfSpeedAndPos(seconds)) {
        byWindow = true;
        seconds = std::max(seconds, 5);
    } else if (mBusStop.station()) {
        byWindow = true;
        seconds = 1;
    }
    const int batch = mpGVehicle ? int(mpGVehicle->currBatchNumber()) : RunConstants::batchNumber();
    std::unique_lock<VehicleLock> lock(history.mLock);
    if (byWindow) {
        while (history.mpFirst && simuTime - history.mpFirst->mElement.mSimuTime > 2000.0 * seconds)
            dropOldest(history);
    } else {
        while (history.mpFirst && batch - history.mpFirst->mElement.mBatchNumber >= 5)
            dropOldest(history);
    }
    // 2. A new sample, or the newest one again for the same time.
    if (!history.mpLast || !KOVA_GLOBAL::isEqual(history.mpLast->mElement.mSimuTime, simuTime)) {
        HistoryNode* node = gSpeedAndPosition.acquireNode();
        node->mElement = SpeedAndPosition(); // a pooled node keeps its former vehicle's values
        node->mpNext = nullptr;
        node->mpPrev = history.mpLast;
        if (history.mpLast)
            history.mpLast->mpNext = node;
        else
            history.mpFirst = node;
        history.mpLast = node;
        ++history.mCount;
        node->mElement.mSimuTime = simuTime;
    }
    SpeedAndPosition& sample = history.mpLast->mElement;
    // The sample's road, lane or lane connector and position.
    if (index.mpRoad && index.mpRoad->isLink()) {
        GLink* link = castRoadToGLink(index.mpRoad);
        GLane* lane =
            link && mLaneNumber >= 0 && mLaneNumber < link->mlGLane.size() ? link->mlGLane.at(mLaneNumber) : nullptr;
        sample.mRoadId = index.mpRoad->id();
        sample.mRoadKind = 'l';
        sample.mLaneId = lane ? lane->id() : 0;
        sample.mToLaneId = 0;
        sample.mLaneNumber = lane ? lane->number() : -1;
    } else if (index.mpRoad) {
        GLaneConnector* lc = index.mpLaneConnector;
        sample.mRoadId = index.mpRoad->id();
        sample.mRoadKind = 'c';
        sample.mLaneId = lc && lc->fromGLane() ? lc->fromGLane()->id() : 0;
        sample.mToLaneId = lc && lc->toGLane() ? lc->toGLane()->id() : 0;
        sample.mLaneNumber = -1;
    }
    sample.mRealTime = qint64(RunConstants::startMSecsSinceEpoch() + simuTime);
    sample.mStarted = mpGVehicle && mpGVehicle->isStarted();
    sample.mSpeed = mrCurrSpeed;
    sample.mAcce = mrAcce;
    sample.mAngle = mrAngle;
    sample.mAngle2 = mrDirectionAngle;
    sample.mDriving = qint64(mrSlopeAngle);
    sample.mZ = mrV3z;
    sample.mX = mrX;
    sample.mY = mrY;
    sample.mPosZ = mrZ;
    sample.mDistInRoad = mrCurrDistanceInRoad;
    sample.mDrivDistance = mrVehiDrivDistance;
    sample.mTracingType = mTracingType;
    sample.mFollowingType = mFollowingType;
    sample.mRandIndex = mpVehicle ? mpVehicle->mRandIndex : 0;
    sample.mBatchNumber = batch;
    history.mNewestBatch.store(batch, std::memory_order_release);
    GVehicle* front = mVirtualLaneIndex >= 0 ? mVirtualNeighborVehicle.mpFront : mNeighborVehicle.mpFront;
    if (front && front->driver()) {
        sample.mFrontSpeed = front->driver()->currSpeedValue();
        sample.mFrontDist = QLineF(QPointF(mrX, mrY), front->vertPoint()).length();
    }
    lock.unlock();
    // The plug-in's angles are asked without the history's lock: a script's hook waits for the
    // script lock, which a script's query of this history may hold while it waits for this lock.
    // Only this thread changes the history, so the sample is still the newest one afterwards.
    if (gpKovaPlugin && mpCustomerSimulator && gbIsCalcVehicleVector3D) {
        const QVector3D euler = mpCustomerSimulator->calcVehicleEuler(vehicle(), true);
        lock.lock();
        sample.mVector3D = euler;
        lock.unlock();
    }
    // 4. Standstill counters.
    const double step = RunConstants::byCpuTime() ? RunConstants::lastStepMSecs()
                                                  : double(1000 / std::max(1, RunConstants::accuracy()));
    if (KOVA_GLOBAL::isEqual(mrCurrSpeed, 0)) {
        if (mrZeroSpeedInterval == 0)
            mrStopCount += 1;
        mrTotalStopTime += step;
        mrZeroSpeedInterval += step;
    } else {
        mrZeroSpeedInterval = 0;
    }
}

double VehicleDriving::speed(bool bRecent)
{
    double result = mrCurrSpeed;
    if (bRecent) {
        const auto lock = steppedonthisthread::readLockUnlessStepping(this, mSpeedAndPositionHistory.mLock);
        const HistoryNode* newest = mSpeedAndPositionHistory.mpLast;
        if (newest) {
            const double t1 = newest->mElement.mSimuTime;
            const HistoryNode* older = newest;
            while (older->mpPrev && t1 - older->mElement.mSimuTime < 1000)
                older = older->mpPrev;
            if (KOVA_GLOBAL::isEqual(older->mElement.mSimuTime, 0))
                older = mSpeedAndPositionHistory.mpFirst;
            const double t0 = older->mElement.mSimuTime;
            if (KOVA_GLOBAL::isEqual(t1, t0)) {
                result = mrCurrSpeed;
            } else {
                const QPointF p1(newest->mElement.mX, newest->mElement.mY);
                const QPointF p0(older->mElement.mX, older->mElement.mY);
                result = QLineF(p0, p1).length() / ((t1 - t0) / 1000);
            }
        }
    }
    if (KOVA_GLOBAL::isEqual(result, 0))
        result = mrCurrSpeed > 0.0001 ? mrCurrSpeed.load() : 0;
    return result;
}

double VehicleDriving::speedByTimeAndLocation(double intervalMs)
{
    const auto lock = steppedonthisthread::readLockUnlessStepping(this, mSpeedAndPositionHistory.mLock);
    const HistoryNode* newest = mSpeedAndPositionHistory.mpLast;
    if (!newest)
        return mrCurrSpeed;
    const double t1 = newest->mElement.mSimuTime;
    const HistoryNode* older = newest;
    while (older->mpPrev && t1 - older->mElement.mSimuTime <= intervalMs + 0.0001)
        older = older->mpPrev;
    const double t0 = older->mElement.mSimuTime;
    if (t1 - t0 > 0.0001)
        return (newest->mElement.mDrivDistance - older->mElement.mDrivDistance) / ((t1 - t0) / 1000);
    return mrCurrSpeed;
}

double VehicleDriving::timeInterval(double dist, bool bFlag)
{
    double v = mrCurrSpeed;
    if (KOVA_GLOBAL::isEqual(v, 0) && v <= 0.0001)
        v = 0;
    if (v <= 0)
        v = 0.01;
    const double desired = mpVehicle ? mpVehicle->mDesirAcce : 0;
    const double a = mrAcce < 0 ? mrAcce.load() : (bFlag ? desired : 0.01);
    return (std::sqrt(2 * desired * dist + v * v) - v) / a;
}

double VehicleDriving::timeIntervalToAnathorVehi(GVehicle* other, double gap)
{
    if (!other)
        return 3600;
    if (gap <= 0)
        return 0;
    const double otherSpeed = other->currSpeed();
    // A leader as fast as the vehicle is never reached either (no division by zero).
    if (otherSpeed >= mrCurrSpeed)
        return 3600;
    return gap / (mrCurrSpeed - otherSpeed);
}
