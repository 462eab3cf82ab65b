// The speed of a step: plain car following, the reaction to the signal lamp ahead (stop at red,
// decide at amber, slow for the point where a pending lane change must be done) and a bus braking
// towards its stopping point in the station ahead.
//
// A view on one vehicle's driving, made for a call and holding nothing of its own: it writes only
// the vehicle's speeds and acceleration. Used by the worker thread that steps the vehicle (and by
// tests while no worker runs). Speeds in scene pixels per second, distances in pixels; metre
// constants go through the network scale.
#pragma once
#include "DrivingStates.h"
#include "RoadAndSegmIndex.h"

class VehicleDriving;

namespace speedtracing {

class SpeedTracing : public DrivingStates
{
public:
    explicit SpeedTracing(VehicleDriving& driving) : mDriving(driving) {}

    // The step's speed by the car-following law alone.
    void traceSpeedNormally(RoadAndSegmIndex& index);
    // The same with the signal lamp ahead.
    void traceSpeedWithSignalLamp(RoadAndSegmIndex& index);
    // The same for a bus braking towards its stopping point in the station ahead.
    void traceSpeedWithBusStation(RoadAndSegmIndex& index);

private:
    VehicleDriving& mDriving;
};

} // namespace speedtracing
