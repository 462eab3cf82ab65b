// What stands ahead of one running vehicle on its lane and bounds its speed: the signal lamp
// (with the distance to its stop line and the colour code last taken of it) and the
// reduced-speed area (the one the vehicle is in, the speed it imposes on the vehicle's type, and
// the distance to the start of the next slower one where a plug-in asks for it). Owned by the
// vehicle's VehicleDriving, whose per-step relation update (calcuSignalLamp, calcIfOnReduceArea)
// finds them and keeps them here; the speed rules, the tracings and the laws read them.
//
// Thread contract: written only by the thread that steps the vehicle, or while no worker runs
// (set-up, the tests). Other vehicles' workers read the lamp and the distance to it (a vehicle
// merging behind another looks at the other's lamp), both relaxed atomics; nothing else here is
// read by another thread.
//
// Units: distances in scene pixels, speeds in pixels per second.
#pragma once
#include "RelaxedAtomic.h"

class GReduceSpeedArea;
class GSignalLamp;

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class ObstaclesAhead
{
public:
    ObstaclesAhead() = default;
    ObstaclesAhead(const ObstaclesAhead&) = delete;
    ObstaclesAhead& operator=(const ObstaclesAhead&) = delete;

    // --- The signal lamp ahead on the current lane (null: none) ---
    GSignalLamp* lamp() const { return mpLamp; }
    void setLamp(GSignalLamp* lamp) { mpLamp = lamp; }
    // The distance to the lamp's stop line, px (a long way when there is none).
    double distanceToLamp() const { return mrDistanceToLamp; }
    void setDistanceToLamp(double px) { mrDistanceToLamp = px; }
    // The colour code last taken of the lamp (0 without one).
    int lampColorCode() const { return mLampColorCode; }
    void setLampColorCode(int code) { mLampColorCode = code; }

    // --- The reduced-speed area ---
    // The area the vehicle is in with an interval in force (null: none).
    GReduceSpeedArea* reduceArea() const { return mpReduceArea; }
    void setReduceArea(GReduceSpeedArea* area) { mpReduceArea = area; }
    // The speed the area imposes on the vehicle's type, px/s.
    double reduceAreaSpeed() const { return mrReduceAreaSpeed; }
    void setReduceAreaSpeed(double pxPerSecond) { mrReduceAreaSpeed = pxPerSecond; }
    // The distance to the start of the next area slower than the vehicle, px (a plug-in's question).
    double reduceAreaDistance() const { return mrReduceAreaDistance; }
    void setReduceAreaDistance(double px) { mrReduceAreaDistance = px; }

private:
    RelaxedAtomic<GSignalLamp*> mpLamp = nullptr; // read by other vehicles
    RelaxedAtomic<double> mrDistanceToLamp = 0;   // px, read by other vehicles
    int mLampColorCode = 0;
    GReduceSpeedArea* mpReduceArea = nullptr;
    double mrReduceAreaSpeed = 0;    // px/s
    double mrReduceAreaDistance = 0; // px
};
