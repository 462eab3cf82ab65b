// Where a vehicle stands on the network: its road, lane, lane connector, virtual lane connector
// and segment index, owned by its VehicleDriving.
//
// Thread contract.
// - Writers. The thread that steps the vehicle writes it during the vehicle's step (a worker in
//   the workers' phase, the manager for its own lists); the departure generation, the registry's
//   stop and the tests write it while nothing steps the vehicle. Every write goes through change()
//   or reset(), which publish the new position whole: a write is never seen half done. Two writes
//   at once wait for each other (they do not happen in a run).
// - The stepping thread reads with own(): it is the only writer while it steps, so it reads the
//   fields as they stand, without the sequence check.
// - Any other thread (another worker in the workers' phase, the manager, the window, the registry)
//   reads with road(): no lock is taken; the reader copies the fields and repeats the copy only if
//   a write began or ended meanwhile, so it gets the position before or after a write, as a read
//   lock would give it. Which of the two it gets while a worker steps the vehicle is for the
//   caller's order of reads to settle (PhaseStartState.h): in the workers' phase a vehicle on
//   another road is read from its phase-start record wherever the answer could depend on timing.
//
// Beside the position it keeps the values that go with it: the lane number, the distance in the
// road and the distance driven, the speed and acceleration, the road's id and the scene position,
// the length of the current road, the distance into the current segment, the virtual lane
// (strip) the vehicle drives in (the strips beside it are the strip part's), the heading and slope, the
// height its 3D paths start from, the last step's distance and the speed before it.
// They have the same one writer as the position (the stepping thread, or set-up while nothing
// steps the vehicle), each through its setter; other threads read them one by one through their
// getters while the writer may be at work, so each is a relaxed atomic (RelaxedAtomic.h): a
// reader gets the value of this or the last step, whole, and on x86-64 a getter or a setter is a
// plain move. They are not published with the position: a reader that needs the two to agree
// reads in the workers' phase from the phase-start record.
//
// Units: lengths and positions in scene pixels, speeds in pixels per second, the acceleration in
// pixels per second squared; the lane number counts from 0, the rightmost lane of a link.
#pragma once
#include <atomic>
#include <thread>

#include "KovaSimuGlobal.h"
#include "RelaxedAtomic.h"
#include "RoadAndSegmIndex.h"

class MotionState
{
public:
    MotionState() = default;
    MotionState(const MotionState&) = delete;
    MotionState& operator=(const MotionState&) = delete;

    // The position as another thread sees it (whole, never half written; no lock).
    RoadAndSegmIndex road() const
    {
        const unsigned before = mSequence.load(std::memory_order_acquire);
        const RoadAndSegmIndex position = fields(std::memory_order_acquire);
        if (__builtin_expect((before & 1u) == 0 && mSequence.load(std::memory_order_relaxed) == before, 1))
            return position;
        return roadAfterWrite();
    }

    // The position as the thread that steps the vehicle (the only writer then) sees it.
    RoadAndSegmIndex own() const { return fields(std::memory_order_relaxed); }
    // The number of writes so far, times two (odd while a write is under way): the stepping thread
    // compares it with a number it kept to tell whether the position changed since, without copying it.
    unsigned ownWrites() const { return mSequence.load(std::memory_order_relaxed); }
    ISection* ownRoad() const { return mpRoad.load(std::memory_order_relaxed); }
    // The road alone, for any thread: like segmentIndex(), one load, of the position before or after
    // a write, as road() gives it (without the copy of the rest and the sequence check).
    ISection* roadAlone() const { return mpRoad.load(std::memory_order_acquire); }
    // The segment index alone, for any thread: one field is whole in any single load, of the
    // position before or after a write, as road() gives it (without the copy of the rest).
    int segmentIndex() const { return mSegmIndex.load(std::memory_order_acquire); }

    // Changes the position in place: change(RoadAndSegmIndex&) edits a copy that is then
    // published whole.
    template <typename Change> void change(Change&& edit)
    {
        const unsigned before = beginWrite();
        RoadAndSegmIndex position = fields(std::memory_order_relaxed);
        edit(position);
        store(position);
        mSequence.store(before + 2u, std::memory_order_release);
    }

    void set(const RoadAndSegmIndex& position)
    {
        change([&](RoadAndSegmIndex& p) { p = position; });
    }
    void reset() { set(RoadAndSegmIndex()); }
    // Parts of the position changed, the rest kept (each published whole as change() does).
    void setLaneConnector(GLaneConnector* laneConnector)
    {
        change([&](RoadAndSegmIndex& p) { p.mpLaneConnector = laneConnector; });
    }
    void setSegment(int index)
    {
        change([&](RoadAndSegmIndex& p) { p.mSegmIndex = index; });
    }
    void setRoadAndSegment(ISection* road, int index)
    {
        change([&](RoadAndSegmIndex& p) {
            p.mpRoad = road;
            p.mSegmIndex = index;
        });
    }
    // A new trip: no road id, lane 0, no strip, standing at the origin with nothing driven (the
    // position record, the heading and the road's length stay as they were).
    void startRun()
    {
        mRoadId = 0;
        mLaneNumber = 0;
        mVirtualLaneIndex = -1;
        mrDistanceInSegment = 0;
        mrDistanceInRoad = 0;
        mrDrivenDistance = 0;
        mrStepDistance = 0;
        mrPreviousSpeed = 0;
        mrSpeed = 0;
        mrX = 0;
        mrY = 0;
        mrZ = 0;
        mrHeight3D = 0;
    }

    // --- The values that go with the position (see the head of the file) ---
    int laneNumber() const { return mLaneNumber; }
    void setLaneNumber(int number) { mLaneNumber = number; }
    double distanceInRoad() const { return mrDistanceInRoad; }
    void setDistanceInRoad(double px) { mrDistanceInRoad = px; }
    double drivenDistance() const { return mrDrivenDistance; }
    void setDrivenDistance(double px) { mrDrivenDistance = px; }
    double speed() const { return mrSpeed; }
    void setSpeed(double pxPerS) { mrSpeed = pxPerS; }
    double acceleration() const { return mrAcceleration; }
    void setAcceleration(double pxPerS2) { mrAcceleration = pxPerS2; }
    long roadId() const { return mRoadId; }
    void setRoadId(long id) { mRoadId = id; }
    double x() const { return mrX; }
    void setX(double px) { mrX = px; }
    double y() const { return mrY; }
    void setY(double px) { mrY = px; }
    // The height from the lane's 3D points (the window's refresh reads it).
    double z() const { return mrZ; }
    void setZ(double px) { mrZ = px; }
    // The length of the road the vehicle is on (lane or lane connector), as the last move took it.
    double roadLength() const { return mrRoadLength; }
    void setRoadLength(double px) { mrRoadLength = px; }
    // The distance from the start of the current segment (mSegmIndex) of the centre line.
    double distanceInSegment() const { return mrDistanceInSegment; }
    void setDistanceInSegment(double px) { mrDistanceInSegment = px; }
    // The virtual lane (strip of a wide lane) the vehicle drives in, negative when none; other
    // vehicles' workers read it.
    int virtualLaneIndex() const { return mVirtualLaneIndex; }
    void setVirtualLaneIndex(int index) { mVirtualLaneIndex = index; }
    // The heading, degrees clockwise from the scene's "up", 0 to 360; other vehicles' workers and
    // the window read it.
    double angle() const { return mrAngle; }
    void setAngle(double degrees) { mrAngle = degrees; }
    // The same direction before the west-side reflection, 0 to 180 degrees.
    double directionAngle() const { return mrDirectionAngle; }
    void setDirectionAngle(double degrees) { mrDirectionAngle = degrees; }
    // The longitudinal slope of the current segment, radians.
    double slopeAngle() const { return mrSlopeAngle; }
    void setSlopeAngle(double radians) { mrSlopeAngle = radians; }
    // The 3D height: set from outside (setV3z) or from the lane's 3D points; the 3D paths of lane
    // and strip changes start from it.
    double height3D() const { return mrHeight3D; }
    void setHeight3D(double px) { mrHeight3D = px; }
    // The distance moved in the last step.
    double stepDistance() const { return mrStepDistance; }
    void setStepDistance(double px) { mrStepDistance = px; }
    // The speed before the last speed update.
    double previousSpeed() const { return mrPreviousSpeed; }
    void setPreviousSpeed(double pxPerS) { mrPreviousSpeed = pxPerS; }
    void prefetchPreviousSpeed() const { __builtin_prefetch(&mrPreviousSpeed); }
    // Asks the processor for the speed and acceleration ahead of another thread's read (a hint).
    void prefetchDynamics() const
    {
        __builtin_prefetch(&mrSpeed);
        __builtin_prefetch(&mrAcceleration);
    }
    // The same for the lane number and the distance in the road.
    void prefetchLanePlace() const
    {
        __builtin_prefetch(&mLaneNumber);
        __builtin_prefetch(&mrDistanceInRoad);
    }
    // The same for the virtual lane index.
    void prefetchVirtualLane() const { __builtin_prefetch(&mVirtualLaneIndex); }

private:
    // The copy again after it met a write under way (rare: a write is five stores).
    __attribute__((noinline)) RoadAndSegmIndex roadAfterWrite() const
    {
        for (;;) {
            std::this_thread::yield();
            const unsigned before = mSequence.load(std::memory_order_acquire);
            if ((before & 1u) == 0) {
                const RoadAndSegmIndex position = fields(std::memory_order_acquire);
                if (mSequence.load(std::memory_order_relaxed) == before)
                    return position;
            }
        }
    }

    // Marks a write as begun (the sequence odd) and returns the even value it started from.
    unsigned beginWrite()
    {
        unsigned before = mSequence.load(std::memory_order_relaxed);
        for (;;) {
            if ((before & 1u) == 0 && mSequence.compare_exchange_weak(before, before + 1u, std::memory_order_acquire,
                                                                      std::memory_order_relaxed))
                break;
            if (before & 1u) {
                std::this_thread::yield();
                before = mSequence.load(std::memory_order_relaxed);
            }
        }
        return before;
    }

    // The fields' loads are acquires for another thread: none moves after the sequence's second
    // load (and the stores are releases: none moves before the sequence's odd value). On x86-64
    // both are plain moves.
    RoadAndSegmIndex fields(std::memory_order order) const
    {
        // Built from the loads (in this order: a braced list is evaluated left to right), not
        // cleared first and then filled: the stores of the defaults stayed in the code.
        return RoadAndSegmIndex{mpRoad.load(order), mpLane.load(order), mpLaneConnector.load(order),
                                mpVirtualLaneConnector.load(order), mSegmIndex.load(order)};
    }

    void store(const RoadAndSegmIndex& p)
    {
        mpRoad.store(p.mpRoad, std::memory_order_release);
        mpLane.store(p.mpLane, std::memory_order_release);
        mpLaneConnector.store(p.mpLaneConnector, std::memory_order_release);
        mpVirtualLaneConnector.store(p.mpVirtualLaneConnector, std::memory_order_release);
        mSegmIndex.store(p.mSegmIndex, std::memory_order_release);
    }

    // Even while no write is under way; each write adds 2.
    std::atomic<unsigned> mSequence{0};
    // Not published with the position (a value like those below); kept here, beside the
    // sequence, so that it fills the room the sequence leaves before the pointers.
    RelaxedAtomic<int> mVirtualLaneIndex = -1;
    std::atomic<ISection*> mpRoad{nullptr};
    std::atomic<GLane*> mpLane{nullptr};
    std::atomic<GLaneConnector*> mpLaneConnector{nullptr};
    std::atomic<VirtualLaneConnector*> mpVirtualLaneConnector{nullptr};
    std::atomic<int> mSegmIndex{0};

    RelaxedAtomic<int> mLaneNumber = 0;
    RelaxedAtomic<double> mrDistanceInRoad = 0; // px
    RelaxedAtomic<double> mrDrivenDistance = 0; // px
    RelaxedAtomic<double> mrSpeed = 0;          // px/s
    RelaxedAtomic<double> mrAcceleration = 0;   // px/s²
    RelaxedAtomic<long> mRoadId = 0;
    RelaxedAtomic<double> mrX = 0, mrY = 0; // scene position, px
    RelaxedAtomic<double> mrZ = 0;          // px
    double mrRoadLength = 0;                // px
    double mrDistanceInSegment = 0;         // px
    RelaxedAtomic<double> mrAngle = 0; // degrees
    double mrDirectionAngle = 0;       // degrees
    double mrSlopeAngle = 0;           // radians
    double mrHeight3D = 0;             // px
    double mrStepDistance = 0;         // px
    double mrPreviousSpeed = 0;        // px/s
};
