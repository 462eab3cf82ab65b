// The speed-and-position history of a vehicle (recorded at the end of every sub-step, bounded
// to the last batches or the plug-in's window), its standstill counters and the quantities
// derived from it. Recording runs in the worker thread that drives the vehicle; the queries run
// in any thread and take the history lock.
#include "VehicleDriving.h"

#include <QLineF>
#include <cmath>
#include <mutex>
#include <new>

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
#include "RunContext.h"
#include "SpeedRules.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"

KOVA_SIMU_STEP_THREAD const VehicleDriving* steppedonthisthread::tpStepped KOVA_SIMU_STEP_TLS = nullptr;
KOVA_SIMU_STEP_THREAD phasestart::DrivenLink phasestart::tDriven KOVA_SIMU_STEP_TLS;

// The fields other vehicles read, as they stand.
PhaseStartState VehicleDriving::liveState()
{
    PhaseStartState live;
    live.road = getCurrRoad();
    liveMovement(live);
    return live;
}

void VehicleDriving::liveMovement(PhaseStartState& live)
{
    live.speed = mMotion.speed();
    live.acceleration = mMotion.acceleration();
    live.tracingType = mLaneChange.state().tracingType();
    live.targetLaneDiff = mLaneChange.state().targetLaneDiff();
    live.traceSegmentIndex = mLaneChange.state().traceSegment();
    live.tracePointCount = mLaneChange.state().trace().publishedPointCount();
    live.laneChangePhase = mLaneChange.state().inChangePhase();
}

void VehicleDriving::takePhaseStart(long batch)
{
    // No other thread writes the vehicle, so its position is read without the lock.
    const steppedonthisthread::Scope alone(this);
    mPhaseStart.take(liveState(), batch);
}

void VehicleDriving::takePhaseStartOnce(long batch)
{
    mPhaseStart.takeOnce(batch, [this] {
        // The taker holds the record's claim: the vehicle's own step, its only writer in the
        // phase, comes after the claim is released, so its position is read without the lock.
        const steppedonthisthread::Scope alone(this);
        return liveState();
    });
}

void VehicleDriving::prefetchLanePlace() const
{
    __builtin_prefetch(&mMotion);
    mMotion.prefetchLanePlace();
    mLaneChange.state().prefetchLaneSwitched();
    mLaneChange.state().prefetchTracingType();
    mLaneChange.state().prefetchTraceSegment();
    mLaneChange.state().trace().prefetchPoints();
}

namespace {
// takeToRead's copy of a vehicle's state as it stands, for a read of the calling thread's.
thread_local PhaseStartState tStandingState;
} // namespace

const PhaseStartState* VehicleDriving::takeToRead(const phasestart::DrivenLink& driven)
{
    // A vehicle of the reader's own link is its worker's, the reader's, to record (before it is
    // stepped); one of another road is recorded now: nothing has stepped it yet in the phase.
    if (roadSeenByOthers().mpRoad != driven.link) {
        takePhaseStartOnce(driven.batch);
        if (const PhaseStartState* record = mPhaseStart.recordFor(driven.link))
            return record;
    }
    tStandingState = liveState();
    return &tStandingState;
}

ISection* VehicleDriving::seenRoad()
{
    if (const PhaseStartState* record = recordToRead())
        return const_cast<ISection*>(record->road);
    return getCurrRoad();
}

PhaseStartState VehicleDriving::seenState()
{
    if (const PhaseStartState* record = recordToRead())
        return *record;
    return liveState();
}

PhaseStartState VehicleDriving::seenMovement()
{
    PhaseStartState seen;
    if (const PhaseStartState* record = recordToRead()) {
        seen = *record;
        seen.road = nullptr;
    } else {
        liveMovement(seen);
    }
    return seen;
}

RoadAndSegmIndex VehicleDriving::roadSeenByOthers() const
{
    return mMotion.road();
}

void VehicleDriving::recordSpeedAndPosition(double simuTime)
{
    const RoadAndSegmIndex index = roadAndSegm();
    // 1. The window.
    int seconds = 1;
    bool byWindow = false;
    if (isPluginHookDue(SimulatorHook::recentTimeOfSpeedAndPos, mPlugin.steps().steps_recentTimeOfSpeedAndPos) &&
        mPlugin.simulator()->recentTimeOfSpeedAndPos(seconds)) {
        byWindow = true;
        seconds = std::max(seconds, 5);
    } else if (mBusStop.station()) {
        byWindow = true;
        seconds = 1;
    }
    const int batch = mpGVehicle ? int(mpGVehicle->currBatchNumber()) : RunContext::batchNumber();
    // 2. The sample.
    mRecorder.record(simuTime, batch, byWindow ? seconds : 0, index, mMotion,
                     {mpGVehicle && mpGVehicle->isStarted(), mLaneChange.state().tracingType(), mFollowingChoice.type(),
                      mpVehicle ? mpVehicle->mRandIndex : 0});
    // The plug-in's angles are asked without the history's lock: a script's hook waits for the
    // script lock, which a script's query of this history may hold while it waits for this lock.
    // Only this thread changes the history, so the sample is still the newest one afterwards.
    if (RunContext::plugin() && mPlugin.simulator() && RunContext::pluginVectors3D())
        mRecorder.setNewestVector3D(mPlugin.simulator()->calcVehicleEuler(vehicle(), true));
    // 4. Standstill counters.
    const double step =
        RunContext::byCpuTime() ? RunContext::lastStepMSecs() : double(1000 / std::max(1, RunContext::accuracy()));
    mRecorder.countStep(KOVA_GLOBAL::isEqual(mMotion.speed(), 0), step);
}

double VehicleDriving::speed(bool bRecent)
{
    double result = mMotion.speed();
    if (bRecent) {
        const auto lock = steppedonthisthread::readLockUnlessStepping(this, mRecorder.history().lock());
        result = mRecorder.speedOverLastSecond(result);
    }
    if (KOVA_GLOBAL::isEqual(result, 0))
        result = mMotion.speed() > 0.0001 ? mMotion.speed() : 0;
    return result;
}

double VehicleDriving::speedByTimeAndLocation(double intervalMs)
{
    const auto lock = steppedonthisthread::readLockUnlessStepping(this, mRecorder.history().lock());
    return mRecorder.speedOver(intervalMs, mMotion.speed());
}

double VehicleDriving::timeInterval(double dist, bool bFlag)
{
    return SpeedRules::timeToCover(mMotion.speed(), mMotion.acceleration(), mpVehicle ? mpVehicle->mDesirAcce : 0, dist,
                                   bFlag);
}

double VehicleDriving::timeIntervalToAnathorVehi(GVehicle* other, double gap)
{
    if (!other)
        return 3600;
    if (gap <= 0)
        return 0;
    const double otherSpeed = other->currSpeed();
    // A leader as fast as the vehicle is never reached either (no division by zero).
    if (otherSpeed >= mMotion.speed())
        return 3600;
    return gap / (mMotion.speed() - otherSpeed);
}
