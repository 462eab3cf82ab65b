// The speeds of one running vehicle: the desired speed of a step (with the plug-in's and the
// caution reactions' say), the road limits, the lane speed range of the current lane, the maximum
// speed on another lane, the starting speed, the speed update of one step with its hooks
// (built-in, then the composite model's reSetSpeed, then the plug-in's), the braking a step may
// apply, and the speed of a step by plain car following, at a signal lamp ahead and of a bus
// towards its stopping point (the rules of speedtracing/SpeedTracing.h applied). The arithmetic is
// SpeedRules'. Owned by the vehicle's VehicleDriving, which hands itself at construction: the part
// reads the vehicle's other parts through it (Sight) and asks what only the vehicle answers (Asks).
//
// The part writes the speed, the previous speed and the acceleration into the vehicle's motion,
// and the lane speed range and the stop room into its step bounds; the tracings write the safe
// change distance into the lane-change state, the following type into the following choice and
// a bus's safe time gap at lamps into the law's state. It keeps no state of its own between calls.
//
// Thread contract: the thread that steps the vehicle, or while no worker runs (set-up, departures,
// the tests); the road limits and the desired speed are also asked by scripts and windows between
// batches. Neighbours are read under the vehicle's neighbour lock.
//
// Units: speeds in pixels per second, accelerations in pixels per second squared, distances in
// pixels; an operation that takes a UnitOfMeasure takes or gives metres for Metric; speeds the
// network stores in km/h say so.
#pragma once
#include "KovaSimuGlobal.h"
#include "UnitOfMeasure.h"

namespace busstops {
class BusStopProcedure;
}
namespace speedtracing {
struct SpeedInput;
struct SpeedStep;
} // namespace speedtracing
namespace stephookgate {
class VehicleGate;
}
class FollowingChoice;
class FollowingLaw;
class GLink;
class GSignalLamp;
class GVehicle;
class ISection;
class LaneChanger;
class MotionState;
class NeighbourPart;
class ObstaclesAhead;
class StepBounds;
class Vehicle;
class VehicleDriving;
struct RoadAndSegmIndex;

class KOVA_SIMU_EXPORT VehicleSpeeds
{
public:
    // The braking limit for a vehicle that can no longer stop otherwise: 9 m/s², about what tyres
    // give on a dry road (a type whose maximum is higher keeps its own).
    static constexpr double kEmergencyDecelerationMetres = 9.0; // m/s²

    // What only the vehicle answers, from its public questions (in VehicleSpeeds.cpp).
    class Asks
    {
    public:
        explicit Asks(VehicleDriving& driving) : mDriving(driving) {}
        // The caution reactions asked for a new route from where the vehicle stands.
        void reroute();
        // The distance from the vehicle's front to the lamp's stop line (px).
        double frontToLamp(GSignalLamp* lamp, RoadAndSegmIndex& index);

    private:
        VehicleDriving& mDriving;
    };

    // What the part reads of its vehicle for the vehicle's life, each with the const-ness the part
    // has of it: the vehicle (its identity for the stepping thread's reads), the running vehicle
    // (null for a driving made alone, as in the tests) and its record, the plug-in gate and the
    // parts the speeds read and write; and what only the vehicle answers. It holds the vehicle
    // alone and reads the rest through the vehicle's accessors (in VehicleSpeeds.cpp): the parts
    // are the vehicle's members, each at a fixed place in it, so a read costs what a reference
    // kept per part did.
    // A function that reads several parts takes a copy (one pointer), which stays in a register
    // across the calls it makes.
    class Sight
    {
    public:
        explicit Sight(VehicleDriving& driving) : mDriving(driving) {}
        const VehicleDriving* owner() const { return &mDriving; }
        GVehicle* running() const;
        const Vehicle* record() const;
        stephookgate::VehicleGate gate() const;
        MotionState& motion() const;
        StepBounds& bounds() const;
        const ObstaclesAhead& ahead() const;
        const NeighbourPart& neighbours() const;
        FollowingChoice& choice() const;
        LaneChanger& change() const;
        FollowingLaw& law() const;
        const busstops::BusStopProcedure& busStop() const;
        Asks asks() const { return Asks(mDriving); }

    private:
        VehicleDriving& mDriving;
    };

    explicit VehicleSpeeds(VehicleDriving& driving) : mSight(driving) {}
    VehicleSpeeds(const VehicleSpeeds&) = delete;
    VehicleSpeeds& operator=(const VehicleSpeeds&) = delete;

    // The desired speed of this step: the record's (or a reduced-speed area's), within the lane's
    // range and a connector's desired speed, then the plug-in's reCalcdesirSpeed or the caution
    // reactions.
    double desired(UnitOfMeasure unit = Default);
    // The larger of the record's maximum speed and the desired speed of this step (px/s; the
    // record's alone counts as 0 without a record).
    double maxSpeed();
    // The current road's speed limit and minimum speed (80 km/h without a road).
    double roadLimit(UnitOfMeasure unit = Default) const;
    double roadMinimum(UnitOfMeasure unit = Default) const;
    // Takes the lane speed range of the position into the step bounds (asking the plug-in's desired
    // speed and lane limit when first), then the plug-in's calcMaxLimitedSpeed.
    void takeLaneSpeeds(RoadAndSegmIndex& index, bool first);
    // The maximum speed the vehicle would have on lane laneNumber of the link of index (writes nothing).
    double onLane(RoadAndSegmIndex& index, int laneNumber);
    // Starts the vehicle at speed (the desired speed when negative); the speed taken, px/s.
    double start(double speed = -1, UnitOfMeasure unit = Default);
    // The speed update of one step with acceleration acce (px/s²), braking no harder than brakingLimit.
    void advance(double acce);
    // The braking a step may apply (px/s², positive): the vehicle type's maximum deceleration, or,
    // for a vehicle that can no longer stop (or fall back to its leader's speed) within the room
    // ahead with that, up to the emergency limit.
    double brakingLimit();
    // The average speed over lookAhead (px) ahead on the road of index, the desired speed when
    // nothing is ahead; always true.
    bool averageAhead(double lookAhead, double& avgSpeed, RoadAndSegmIndex& index);

    // The step's speed by the car-following law alone.
    void followNormally(RoadAndSegmIndex& index);
    // The step's speed at the signal lamp ahead, and of a bus towards its stopping point.
    void atSignalLamp(RoadAndSegmIndex& index);
    void atBusStation(RoadAndSegmIndex& index);

private:
    class Asked;
    GLink* limitingLink(ISection* road) const;
    double ownDesiredSpeed() const;
    long typeCode() const;
    bool askDesiredSpeed(double& speed) const;
    bool cautionDesiredSpeed(double& speed);
    double cautionLimitNearby() const;
    ISection* currentRoad() const;
    speedtracing::SpeedInput speedInput() const;
    void apply(const speedtracing::SpeedStep& step, RoadAndSegmIndex& index);

    const Sight mSight;
};
