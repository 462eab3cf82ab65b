// The lane-change bookkeeping of one running vehicle: the lanes of the current link it aims for,
// the lanes closed to its type, when it last changed lane (and to which side), how long it waits
// between two free changes, and the gaps its last gap judgement required. Owned by the vehicle's
// VehicleDriving, which decides the changes (it needs the neighbours, the route, the plug-ins and
// the network) and keeps their outcome here; the rules that need this state alone are here.
//
// Thread contract: written and read only by the thread that steps the vehicle, or while no worker
// runs (set-up, the tests). Other vehicles read none of it.
//
// Units: times in ms of simulation time, gaps in scene pixels; lanes by number on the current
// link (0 the rightmost).
#pragma once
#include <QList>
#include <algorithm>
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
    // A new run of the vehicle: no change yet (at time 0 for the free-change wait; the side times
    // keep their long-ago start), and the wait between free changes.
    void startRun(int freeChangeIntervalMs)
    {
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

    QList<int> mlTargetLanes;
    QList<int> mlTypeClosedLanes;
    double mrLastChangeTime = 0;       // ms
    int mLastLeftChangeTime = -10000;  // ms
    int mLastRightChangeTime = -10000; // ms
    int mFreeChangeInterval = 20000;   // ms
    double mrRequiredGapFront = 0;     // px
    double mrRequiredGapRear = 0;      // px
};
