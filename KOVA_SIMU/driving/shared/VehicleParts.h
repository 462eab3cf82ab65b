// The addresses of one running vehicle's parts that its other parts read or write, held once per
// vehicle: its VehicleDriving keeps one and hands the route following, the recorder, the heading,
// the lane-change manoeuvre and the plug-in gate its address. Each part reads a sibling through an
// accessor of its own that gives it with the const-ness that part has of it (the fields are as
// wide as the widest use). A part made alone (the tests) is handed one of its own, filled with the
// parts it reads, the rest left null; it must outlive the part.
// A function of a part that reads several siblings takes a copy of the part's accessor (one
// pointer), which stays in a register across its calls: a read then costs what a pointer kept
// per part did.
//
// Written once, when the driving is made, before any part reads it; never changed after, so any
// thread may read it.
#pragma once

class DrivingTimes;
class FollowingChoice;
class GVehicle;
class LaneChanger;
class MotionState;
class NeighbourPart;
class PluginPart;
class Vehicle;
class VehicleDriving;
namespace busstops {
class BusStopProcedure;
}

struct VehicleParts
{
    const VehicleDriving* driving = nullptr; // identity only: whether this thread steps the vehicle
    GVehicle* running = nullptr;             // the running vehicle; null for a driving made alone
    const Vehicle* record = nullptr;         // its static data; null: none
    MotionState* motion = nullptr;           // the position, speed and heading
    LaneChanger* change = nullptr;           // the lane-change state, its target lanes and trace
    const FollowingChoice* following = nullptr;
    const NeighbourPart* neighbours = nullptr;
    const busstops::BusStopProcedure* busStop = nullptr; // the station ahead
    const PluginPart* plugin = nullptr;  // the plug-in's simulator it took, its hooks, the steps per call
    const DrivingTimes* times = nullptr; // the batch the vehicle started in
};
