// The lane-change bookkeeping of one running vehicle: the lanes of the current link it aims for,
// the lanes closed to its type, when it last changed lane (and to which side), how long it waits
// between two free changes, and the gaps its last gap judgement required. The state of the
// vehicle's lane-change law (LaneChangeLaw.h), owned with it by the vehicle's VehicleDriving,
// which carries out the changes (it needs the neighbours, the route, the plug-ins and the network)
// and keeps their outcome here; the rules that need this state alone are here.
//
// It also keeps what the car-following law reads of the change: the lanes left to the nearest
// target lane, whether a change phase is on, whether a free change was taken in this step, and the
// distance within which the change must be done. And it owns the changing trace: the path of a
// lane change, also laid out by the bus-bay manoeuvres and the parking model (Trace.h), which
// every one of them reaches through trace(), and where the vehicle is along it: the segment it is
// on, the distance into that segment, whether the lane number was switched on the way, and whether
// the movement is on a changing trace. And the lateral manoeuvre under way (the tracing type:
// along the lane, to a side lane or strip, a bus bay's path), whether a trace was just laid out
// for the movement to start, and whether a vehicle behind on a side lane asked this one to yield.
//
// Thread contract: written only by the thread that steps the vehicle, or while no worker runs
// (set-up, the tests); the one exception is the yield request, which the vehicle that wants to
// change in front of this one raises from its own worker (a sequentially consistent atomic, as it
// was). Other vehicles' workers read these while the owner may be writing them, all relaxed
// atomics: the lanes left to the target (targetLaneDiff), the change phase (inChangePhase), the
// segment of the trace it is on (traceSegment), the tracing type, and of the trace its kind and
// point count (Trace.h); in the workers' phase they read them from the vehicle's phase-start record
// where the answer could depend on timing (PhaseStartState.h). Nothing else here is read by
// another thread.
//
// Units: times in ms of simulation time, gaps and distances in scene pixels; lanes by number on
// the current link (0 the rightmost).
#pragma once
#include <QList>

#include "RelaxedAtomic.h"
#include "Trace.h"
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class LaneChanger
{
public:
    LaneChanger() = default;
    LaneChanger(const LaneChanger&) = delete;
    LaneChanger& operator=(const LaneChanger&) = delete;

    // --- Target lanes: the lanes the vehicle aims for (empty: no wish) ---
    const QList<int>& targetLanes() const { return mlTargetLanes; }
    void setTargetLanes(const QList<int>& lanes) { mlTargetLanes = lanes; }
    void addTargetLanes(const QList<int>& lanes) { mlTargetLanes.append(lanes); }
    void clearTargetLanes() { mlTargetLanes.clear(); }
    bool isTargetLane(int lane) const { return mlTargetLanes.contains(lane); }
    // Whether a change onto lane keeps to the wish: no wish, or lane is a target.
    bool keepsToTargets(int lane) const { return mlTargetLanes.isEmpty() || mlTargetLanes.contains(lane); }
    // Adds lane to the targets unless it is one.
    void addTargetLane(int lane)
    {
        if (!mlTargetLanes.contains(lane))
            mlTargetLanes.append(lane);
    }
    // The number of lanes between lane and the nearest target other than lane (INT_MAX without one).
    int distanceToNearestTarget(int lane) const
    {
        int nearest = INT_MAX;
        for (int target : mlTargetLanes)
            if (target != lane)
                nearest = std::min(nearest, std::abs(target - lane));
        return nearest;
    }

    // --- Lanes closed to the vehicle's type on the current link ---
    const QList<int>& typeClosedLanes() const { return mlTypeClosedLanes; }
    void noteTypeClosedLane(int lane) { mlTypeClosedLanes.append(lane); }
    // The type-closed lanes leave the targets; without targets, every open lane of the laneCount
    // lanes becomes one.
    void leaveTypeClosedLanes(int laneCount)
    {
        if (!mlTypeClosedLanes.isEmpty())
            dropTypeClosedFromTargets(laneCount);
    }
    // The route's own targets hold again, and the type-closed lanes are forgotten.
    void takeRouteTargets(const QList<int>& routeLanes)
    {
        mlTargetLanes = routeLanes;
        mlTypeClosedLanes.clear();
    }
    // Lanes closed by a plug-in or an event zone (ascending) leave the targets (every lane of the
    // laneCount lanes when there were none); when none would remain, every open lane is a target
    // (rare: out of line).
    __attribute__((noinline)) void closeLanes(const QList<int>& closed, int laneCount)
    {
        if (mlTargetLanes.isEmpty())
            for (int i = 0; i < laneCount; ++i)
                mlTargetLanes.append(i);
        for (int lane : closed)
            mlTargetLanes.removeAll(lane);
        if (mlTargetLanes.isEmpty())
            for (int i = 0; i < laneCount; ++i)
                if (!closed.contains(i))
                    mlTargetLanes.append(i);
    }

    // --- Change times ---
    enum class Side { Left, Right, Neither };
    // Notes a change at nowMs: the time of the last change, and of the last one to that side.
    void noteChange(double nowMs, Side side)
    {
        mrLastChangeTime = nowMs;
        if (side == Side::Left)
            mLastLeftChangeTime = int(nowMs);
        else if (side == Side::Right)
            mLastRightChangeTime = int(nowMs);
    }
    double lastChangeTime() const { return mrLastChangeTime; }
    int lastLeftChangeTime() const { return mLastLeftChangeTime; }
    int lastRightChangeTime() const { return mLastRightChangeTime; }
    // A new run of the vehicle: along the lane, off any path and asked to yield by nobody, no change
    // yet (at time 0 for the free-change wait; the side times keep their long-ago start), and the
    // wait between free changes. The path itself stays as it was.
    void startRun(int freeChangeIntervalMs)
    {
        clearChange();
        mTracingType = 0;
        mbOnTrace = false;
        clearYieldRequest();
        mrLastChangeTime = 0;
        mFreeChangeInterval = freeChangeIntervalMs;
    }
    // Whether the wait since the last change allows a free change at nowMs.
    bool freeChangeWaitOver(double nowMs) const { return !(nowMs - mrLastChangeTime < mFreeChangeInterval); }
    int freeChangeInterval() const { return mFreeChangeInterval; }

    // --- The gaps the last gap judgement required (px; 0 for a side without a vehicle) ---
    void noteRequiredGaps(double front, double rear)
    {
        mrRequiredGapFront = front;
        mrRequiredGapRear = rear;
    }
    double requiredGapFront() const { return mrRequiredGapFront; }
    double requiredGapRear() const { return mrRequiredGapRear; }

    // --- What the car-following law reads of the change ---
    // Lanes between the current lane and the nearest target lane: positive to the left, negative
    // to the right, 0 on a target lane (or without targets).
    int targetLaneDiff() const { return mTargetLaneDiff; }
    void setTargetLaneDiff(int lanes) { mTargetLaneDiff = lanes; }
    // Whether a change phase is on (nothing in the kernel starts one; the law and the neighbours
    // read it, and it is cleared at the start of a run).
    bool inChangePhase() const { return mbChangePhase; }
    void setChangePhase(bool on) { mbChangePhase = on; }
    // Whether the step's free-change judgement started a change (cleared when the judgement begins).
    bool freeChangeTaken() const { return mbFreeChangeTaken; }
    void setFreeChangeTaken(bool taken) { mbFreeChangeTaken = taken; }
    // The distance (px) within which the change to the target lanes must be done, as the last
    // judgement (or the law) set it.
    double safeChangeDistance() const { return mrSafeChangeDistance; }
    void setSafeChangeDistance(double px) { mrSafeChangeDistance = px; }
    // A new run: no lanes left to change, no phase, no free change, no distance.
    void clearChange()
    {
        mTargetLaneDiff = 0;
        mbChangePhase = false;
        mbFreeChangeTaken = false;
        mrSafeChangeDistance = 0;
    }

    // --- The changing trace: a lane change's, a bus-bay manoeuvre's or a model's path ---
    Trace& trace() { return mTrace; }
    const Trace& trace() const { return mTrace; }
    // Lays a path out as the trace of the given kind (Trace::Kind) from its start, driven with the
    // tracing type; level gives the whole path one height (the bus-bay paths).
    void startPath(int kind, const QList<QPointF>& points, int startSegment, int targetSegment, int tracingType,
                   bool level, double height)
    {
        mTrace.init();
        mTraceSegment = 0;
        mTrace.lay(kind, points, startSegment, targetSegment);
        mbTraceToStart = true;
        mTracingType = tracingType;
        if (level)
            mTrace.levelAt(height);
    }

    // Lays a path given from outside (a plug-in's or a script's) out as the lane-change trace, the
    // vehicle at its start.
    void layPath(const QList<QPointF>& points)
    {
        mTrace.init();
        mTrace.lay(Trace::LaneChange, points, 0, 0);
        mTraceSegment = 0;
        mrDistanceInTrace = 0;
    }

    // --- Where the vehicle is along the trace ---
    // The segment of the trace (points k to k + 1) it is on; other vehicles' workers read it.
    int traceSegment() const { return mTraceSegment; }
    void setTraceSegment(int segment) { mTraceSegment = segment; }
    // The distance from the start of that segment, px.
    double distanceInTrace() const { return mrDistanceInTrace; }
    void setDistanceInTrace(double px) { mrDistanceInTrace = px; }
    // Whether the lane number was switched to the target lane on the current trace.
    bool laneSwitchedOnTrace() const { return mbLaneSwitchedOnTrace; }
    void setLaneSwitchedOnTrace(bool switched) { mbLaneSwitchedOnTrace = switched; }
    // Whether the movement travels on a changing trace.
    bool onTrace() const { return mbOnTrace; }
    void setOnTrace(bool on) { mbOnTrace = on; }
    // Asks the processor for the trace segment ahead of another thread's read (a hint).
    void prefetchTraceSegment() const { __builtin_prefetch(&mTraceSegment); }
    // The same for the lane switch flag.
    void prefetchLaneSwitched() const { __builtin_prefetch(&mbLaneSwitchedOnTrace); }

    // --- The lateral manoeuvre ---
    // The tracing type (DrivingStates::TracingType, or a model's number); other vehicles' workers
    // read it.
    int tracingType() const { return mTracingType; }
    void setTracingType(int type) { mTracingType = type; }
    void prefetchTracingType() const { __builtin_prefetch(&mTracingType); }
    // Whether a trace was laid out that the movement has not started yet (it then starts it from
    // its first point and clears this).
    bool traceToStart() const { return mbTraceToStart; }
    void setTraceToStart(bool laid) { mbTraceToStart = laid; }
    // Whether a vehicle behind on a side lane asked this one to yield (raised from that vehicle's
    // worker; cleared at the start of a run).
    bool yieldRequested() const { return mbYieldRequest.load(); }
    void requestYield() { mbYieldRequest.store(true); }
    void clearYieldRequest() { mbYieldRequest = false; }

    // The tests set a past change time directly.
    void setLastChangeTime(double ms) { mrLastChangeTime = ms; }

private:
    // leaveTypeClosedLanes with type-closed lanes (rare: out of line, so that the step's callers stay
    // small enough for the compiler to inline what they call).
    __attribute__((noinline)) void dropTypeClosedFromTargets(int laneCount)
    {
        if (mlTargetLanes.isEmpty()) {
            for (int i = 0; i < laneCount; ++i)
                if (!mlTypeClosedLanes.contains(i))
                    mlTargetLanes.append(i);
        } else {
            for (int closed : mlTypeClosedLanes)
                mlTargetLanes.removeAll(closed);
        }
    }

    // In an order that leaves no room between the fields: the small ones side by side, those other
    // vehicles read (and the yield request they raise) together.
    QList<int> mlTargetLanes;
    QList<int> mlTypeClosedLanes;
    double mrLastChangeTime = 0;               // ms
    int mLastLeftChangeTime = -10000;          // ms
    int mLastRightChangeTime = -10000;         // ms
    int mFreeChangeInterval = 20000;           // ms
    bool mbFreeChangeTaken = false;
    bool mbTraceToStart = false;
    double mrRequiredGapFront = 0;             // px
    double mrRequiredGapRear = 0;              // px
    double mrSafeChangeDistance = 0; // px
    RelaxedAtomic<int> mTargetLaneDiff = 0;    // lanes, read by other vehicles
    RelaxedAtomic<int> mTraceSegment = 0;      // read by other vehicles
    RelaxedAtomic<int> mTracingType = 0;       // read by other vehicles
    RelaxedAtomic<bool> mbChangePhase = false; // read by other vehicles
    std::atomic<bool> mbYieldRequest{false};
    bool mbLaneSwitchedOnTrace = false;
    bool mbOnTrace = false;
    double mrDistanceInTrace = 0; // px
    Trace mTrace;
};
