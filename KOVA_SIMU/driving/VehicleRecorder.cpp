// The recorder's work out of line: the ids of a sample's road and lane looked up anew, and the
// samples' block grown and freed.
#include "VehicleRecorder.h"

#include <algorithm>

#include "BusStopProcedure.h"
#include "CustomerSimulator.h"
#include "FollowingChoice.h"
#include "GVehicle.h"
#include "LaneChanger.h"
#include "PluginPart.h"
#include "RunContext.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "ISection.h"
#include "RoadAndSegmIndex.h"
#include "RunImage.h"

// Samples live in raw storage, so the ring's block is allocated, copied and freed by hand while a
// process-wide counter follows its slots. Each sub-step enters through recordStep, which picks the
// time or batch bound, has record write the sample under the history's lock, and then advances the
// standstill counters. The speed questions read the same ring, locking only when another thread
// asks. All of it reads the vehicle through mSight, so bind must come first.
std::atomic<long> SpeedAndPositionHistory::sSlotsInUse{0};

SpeedAndPositionHistory::~SpeedAndPositionHistory()
{
    // Counts slots, not bytes. The samples need no destructor calls because they are trivially
    // destructible.
    sSlotsInUse.fetch_sub(mCapacity, std::memory_order_relaxed);
    ::operator delete(mpSlots);
}

void SpeedAndPositionHistory::releaseAll()
{
    std::unique_lock<VehicleLock> lock(mLock);
    sSlotsInUse.fetch_sub(mCapacity, std::memory_order_relaxed);
    ::operator delete(mpSlots);
    mpSlots = mpNewest = nullptr;
    // With a null block and capacity 0, the history's destructor, which runs after the recorder's
    // own releaseAll, subtracts and frees nothing more.
    mCapacity = mFirst = mCount = 0;
    mNewestBatch.store(kNoSample, std::memory_order_release);
}

void SpeedAndPositionHistory::grow()
{
    // Capacities run 0, 5, 10, 20.
    const int capacity = mCapacity ? 2 * mCapacity : kFirstCapacity;
    auto* block = static_cast<SpeedAndPosition*>(::operator new(sizeof(SpeedAndPosition) * std::size_t(capacity)));
    // fromOldest still reads through the old block, mFirst and mCapacity, so the members change
    // only after this loop. With 5 slots and mFirst 3, slots 3, 4, 0, 1, 2 land in 0 to 4.
    for (int i = 0; i < mCount; ++i)
        new (&block[i]) SpeedAndPosition(fromOldest(i));
    ::operator delete(mpSlots);
    // Only the difference is added: growing from 5 to 10 adds 5.
    sSlotsInUse.fetch_add(capacity - mCapacity, std::memory_order_relaxed);
    mpSlots = block;
    mCapacity = capacity;
    mFirst = 0;
    mpNewest = mCount ? &block[mCount - 1] : nullptr;
}

const VehicleRecorder::SampleIds& VehicleRecorder::findIds(const RoadAndSegmIndex& at, int laneNumber)
{
    SampleIds ids;
    ids.road = at.mpRoad;
    ids.laneConnector = at.mpLaneConnector;
    ids.laneNumber = laneNumber;
    ids.roadId = at.mpRoad->id();
    if (at.mpRoad->isLink()) {
        // A missing link or a lane number outside its list leaves lane null, which records lane id
        // 0 and lane number -1.
        GLink* link = runimage::gLink(at.mpRoad);
        GLane* lane =
            link && laneNumber >= 0 && laneNumber < link->mlGLane.size() ? link->mlGLane.at(laneNumber) : nullptr;
        ids.roadKind = 'l';
        ids.laneId = lane ? lane->id() : 0;
        ids.toLaneId = 0;
        ids.sampleLaneNumber = lane ? lane->number() : -1;
    } else {
        GLaneConnector* lc = at.mpLaneConnector;
        ids.roadKind = 'c';
        ids.laneId = lc && lc->fromGLane() ? lc->fromGLane()->id() : 0;
        ids.toLaneId = lc && lc->toGLane() ? lc->toGLane()->id() : 0;
        ids.sampleLaneNumber = -1;
    }
    // The returned reference is to mIds, so the next look-up overwrites what it shows.
    keepIds(ids);
    return mIds;
}

bool VehicleRecorder::stepping() const
{
    return steppedonthisthread::isStepping(mSight.driving());
}

void VehicleRecorder::recordStep(double simuTime)
{
    const Sight sight = mSight;
    const MotionState& motion = sight.motion();
    const PluginPart& plugin = sight.plugin();
    const RoadAndSegmIndex index = stepping() ? motion.own() : motion.road();
    // The window.
    int seconds = 1;
    bool byWindow = false;
    // The order matters: the hook is called only when it is overridden and due, and its seconds
    // count only when it returns true.
    if (plugin.overrides(SimulatorHook::recentTimeOfSpeedAndPos) &&
        mpAsks->hookDue(plugin.steps().steps_recentTimeOfSpeedAndPos) &&
        plugin.simulator()->recentTimeOfSpeedAndPos(seconds)) {
        byWindow = true;
        // record keeps two windows, so 5 s here holds samples up to 10000 ms old.
        seconds = std::max(seconds, 5);
    } else if (sight.busStop().station()) {
        byWindow = true;
        seconds = 1;
    }
    GVehicle* vehicle = sight.vehicle();
    const int batch = vehicle ? int(vehicle->currBatchNumber()) : RunContext::batchNumber();
    // The sample.
    record(simuTime, batch, byWindow ? seconds : 0, index, motion,
           {vehicle && vehicle->isStarted(), sight.change().tracingType(), sight.following().type(),
            sight.record() ? sight.record()->mRandIndex : 0});
    // The plug-in's angles are asked without the history's lock: a script's hook waits for the
    // script lock, which a script's query of this history may hold while it waits for this lock.
    // Only this thread changes the history, so the sample is still the newest one afterwards.
    if (RunContext::plugin() && plugin.simulator() && RunContext::pluginVectors3D())
        setNewestVector3D(
            plugin.simulator()->calcVehicleEuler(vehicle ? static_cast<IVehicle*>(vehicle) : nullptr, true));
    // The standstill counters.
    const double step =
        RunContext::byCpuTime() ? RunContext::lastStepMSecs() : double(1000 / std::max(1, RunContext::accuracy()));
    // The step length uses integer division: an accuracy of 20 gives 50 ms, 3 gives 333 ms. The
    // lower limit of 1 prevents division by zero.
    countStep(KOVA_GLOBAL::isEqual(motion.speed(), 0), step);
}

double VehicleRecorder::recentSpeed(bool overLastSecond) const
{
    const MotionState& motion = mSight.motion();
    double result = motion.speed();
    if (overLastSecond) {
        const auto lock = vehiclerecorder::readLockUnless(stepping(), mHistory.lock());
        result = speedOverLastSecond(result);
    }
    // A standstill over the last second can hide a vehicle just moving off, hence the second look
    // at the present speed.
    if (KOVA_GLOBAL::isEqual(result, 0))
        result = motion.speed() > 0.0001 ? motion.speed() : 0;
    return result;
}

double VehicleRecorder::speedOverInterval(double intervalMs) const
{
    // The lock object must live until the return, since speedOver walks the ring; for the stepping
    // thread it stays unlocked.
    const auto lock = vehiclerecorder::readLockUnless(stepping(), mHistory.lock());
    return speedOver(intervalMs, mSight.motion().speed());
}
