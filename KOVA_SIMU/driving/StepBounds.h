// What bounds one running vehicle's motion in the sub-step under way: the speed range its lane
// allows it (the maximum and minimum as the speed update last took them), the distance to the
// next crossing point of its lane connector and the gap it keeps there, the room to a point where
// it must stand (set by the lamp and bus-stop tracings for the speed update of their step), and
// the length of the sub-step. Owned by the vehicle's VehicleDriving; the speed update, the
// tracings, the merging and crossing logic and the law's input read and write them.
//
// Thread contract: written only by the thread that steps the vehicle, or while no worker runs
// (init, the tests). Other vehicles' workers read the lane maximum (a vehicle on a shared lane
// looks at a neighbour's, the cautions pass it on), a relaxed atomic; nothing else here is read
// by another thread.
//
// Units: speeds in pixels per second, distances in pixels, the sub-step length in seconds.
#pragma once
#include "RelaxedAtomic.h"

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class StepBounds
{
public:
    StepBounds() = default;
    StepBounds(const StepBounds&) = delete;
    StepBounds& operator=(const StepBounds&) = delete;

    // The lane's maximum and minimum speed for the vehicle, px/s; other vehicles read the maximum.
    double laneMaxSpeed() const { return mrLaneMaxSpeed; }
    void setLaneMaxSpeed(double pxPerSecond) { mrLaneMaxSpeed = pxPerSecond; }
    double laneMinSpeed() const { return mrLaneMinSpeed; }
    void setLaneMinSpeed(double pxPerSecond) { mrLaneMinSpeed = pxPerSecond; }

    // The distance to the next crossing point of the lane connector, px (a long way when none),
    // and the gap kept at a crossing, px.
    double crossingDistance() const { return mrCrossingDistance; }
    void setCrossingDistance(double px) { mrCrossingDistance = px; }
    double crossingGap() const { return mrCrossingGap; }
    void setCrossingGap(double px) { mrCrossingGap = px; }

    // The room to a point where the vehicle must stand, px (negative: none); brakingLimit reads it.
    double stopRoom() const { return mrStopRoom; }
    void setStopRoom(double px) { mrStopRoom = px; }

    // The length of the sub-step under way, s.
    double subStepLength() const { return mrSubStepLength; }
    void setSubStepLength(double seconds) { mrSubStepLength = seconds; }

private:
    RelaxedAtomic<double> mrLaneMaxSpeed = 0; // px/s, read by other vehicles
    double mrLaneMinSpeed = 0;                // px/s
    double mrCrossingGap = 0;                 // px
    double mrStopRoom = -1;                   // px
    double mrCrossingDistance = 0;            // px
    double mrSubStepLength = 0;               // s
};
