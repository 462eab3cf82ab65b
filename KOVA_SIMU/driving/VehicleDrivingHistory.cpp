// What other threads read of a vehicle beside its own parts' answers: the prefetch ahead of the
// registry's rebuild, the position and the phase-start state as another thread sees them, and the
// times to cover a distance and to reach another vehicle. The samples themselves are the
// recorder's (VehicleRecorder.h), the phase-start record the phase-start part's (PhaseStartPart.h).
#include "VehicleDriving.h"

#include "GVehicle.h"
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
