// What stands ahead of one running vehicle on its lane and bounds its speed: the signal lamp
// (with the distance to its stop line and the colour code last taken of it) and the
// reduced-speed area (the one the vehicle is in, the speed it imposes on the vehicle's type, and
// the distance to the start of the next slower one where a plug-in asks for it). Owned by the
// vehicle's VehicleDriving, whose per-step relation update (calcuSignalLamp, calcIfOnReduceArea)
// finds the lamp and hands the area rules (takeAreaAround, takeSlowerAreaAhead) what they read of
// the vehicle; the speed rules, the tracings and the laws read the results here.
//
// Thread contract: written only by the thread that steps the vehicle, or while no worker runs
// (set-up, the tests). Other vehicles' workers read the lamp and the distance to it (a vehicle
// merging behind another looks at the other's lamp), both relaxed atomics; nothing else here is
// read by another thread.
//
// Units: distances in scene pixels, speeds in pixels per second.
#pragma once
#include "KovaSimuGlobal.h"
#include "RelaxedAtomic.h"

class GReduceSpeedArea;
class GSignalLamp;
class ILaneObject;

class KOVA_SIMU_EXPORT ObstaclesAhead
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

    // What the area rules read of the vehicle.
    struct AreaInput
    {
        ILaneObject* laneObject = nullptr; // the own lane or lane connector (null: none)
        double distanceInRoad = 0;         // px
        double speed = 0;                  // px/s
        double laneMaxSpeed = 0;           // px/s: the speed an area without a row for the type gives
        long typeCode = 0;                 // the vehicle type's code (0 without a record)
        long randomNumber = 0;             // the vehicle's random number, which spreads an area's speed
        long simuSeconds = 0;              // the simulation time, whole seconds
        double metresPerPixel = 1;
    };
    // The area of the run's image around the vehicle with an interval in force (true), its speed
    // for the vehicle's type taken (the lane maximum when the interval has no row for the type);
    // false, the area left unset, when the vehicle is in none.
    bool takeAreaAround(const AreaInput& in);
    // For a plug-in that asks for it, over the areas ahead in the lane's order: each interval in
    // force gives the area speed its speed for the type (kept when there is no row for the type),
    // and where that is below the vehicle's speed the distance to the area's start is taken and
    // the area's other intervals are passed over; so the last slower area ahead gives the
    // distance. The area itself stays unset; without a slower area the distance stays.
    void takeSlowerAreaAhead(const AreaInput& in);
    // The speed an area entry imposes (px/s): its mean in km/h moved by the vehicle's random number
    // modulo the whole-km/h deviation, up for odd and down for even numbers; never negative.
    static double entrySpeed(double averageKmh, double deviationKmh, long randomNumber, double metresPerPixel);

private:
    RelaxedAtomic<GSignalLamp*> mpLamp = nullptr; // read by other vehicles
    RelaxedAtomic<double> mrDistanceToLamp = 0;   // px, read by other vehicles
    int mLampColorCode = 0;
    GReduceSpeedArea* mpReduceArea = nullptr;
    double mrReduceAreaSpeed = 0;    // px/s
    double mrReduceAreaDistance = 0; // px
};
