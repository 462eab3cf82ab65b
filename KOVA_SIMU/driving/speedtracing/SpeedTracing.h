// The speed rules of a step beside plain car following: the reaction to the signal lamp ahead
// (stop at red, decide at amber, slow for the point where a pending lane change must be done) and
// a bus braking towards its stopping point in the station ahead.
//
// Rules without state of their own: they read the vehicle from a SpeedInput value, ask the few
// things that cost a computation or run a hook only when a branch needs them (SpeedEnvironment:
// the desired speed, the car-following acceleration, the model's parameters, the distance to the
// lamp) and answer a SpeedStep, which the vehicle applies to its motion (VehicleDriving keeps the
// speed update and plain car following). Used by the worker thread that steps the vehicle (and by
// tests while no worker runs). Speeds in scene pixels per second, accelerations in pixels per
// second squared, distances in pixels; metre constants go through the network scale.
#pragma once
#include "DrivingStates.h"

class GBusStation;
class GSignalLamp;
class GVehicle;
namespace carfollowing {
struct FollowingParameters;
}

namespace speedtracing {

// What the speed rules read of the vehicle at the start of its speed step.
struct SpeedInput
{
    double speed = 0;           // px/s
    double length = 0;          // px
    double maxAcceleration = 0; // px/s², of the record (positive)
    double ownDeceleration = 0; // px/s², the desired deceleration (positive)
    double maxDeceleration = 0; // px/s² (positive)
    bool bus = false;           // a vehicle of a bus line
    int followingType = 0;
    int tracingType = 0;
    int targetLaneDiff = 0; // lanes still to change (signed)
    bool onTrace = false;   // on a changing trace
    bool laneSwitchedOnTrace = false;
    GSignalLamp* lamp = nullptr;             // the lamp ahead
    double distanceToLamp = 0;               // px, as the obstacles ahead keep it
    GBusStation* station = nullptr;          // the station ahead of a bus
    double toStation = -1;                   // px from the front to its start (-1 without one)
    GBusStation* lastVisitStation = nullptr; // the station of the bus's newest visit
    bool hasVisit = false;                   // whether the bus has a visit at all
    double distanceInRoad = 0;               // px
};

// What a branch of the rules asks when it needs it (each call may run hooks or the law).
class SpeedEnvironment
{
public:
    virtual double desiredSpeed() = 0;             // px/s, of this step
    virtual double carFollowingAcceleration() = 0; // px/s², the chosen law's
    virtual const carfollowing::FollowingParameters& followingParameters() = 0;
    virtual double frontToLamp() = 0;        // px from the front to the lamp's line
    virtual double safeTimeInterval() = 0;   // s, the law's T as it stands
    virtual double safeChangeDistance() = 0; // px, where a pending lane change must be done
    // The leader (on a virtual lane the virtual one) and the gap to it (px), read under its lock.
    virtual void leader(GVehicle*& front, double& gap) = 0;
    // The speed of that leader (px/s), as other vehicles read it.
    virtual double speedOf(GVehicle* vehicle) = 0;

protected:
    ~SpeedEnvironment() = default;
};

// What the vehicle does with its speed: follow normally, apply an acceleration through the speed
// update (with the room to a stop point its braking limit looks at, -1 none), or leave the step as
// it is; with the settings the rule asks for first.
struct SpeedStep
{
    enum Kind { Normally, Apply, Leave, AtLamp } kind = Normally;
    double acceleration = 0;         // Apply; Normally when presetAcceleration
    double stopRoom = -1;            // px
    bool presetAcceleration = false; // Normally: the acceleration is set before the car following
    bool catchUpSlightly = false;    // the following type becomes CatchingUpSlightly first
    double safeChangeDistance = -1;  // >= 0: kept as the lane change's safe distance first
};

class SpeedTracing : public DrivingStates
{
public:
    // Whether the lamp is reacted to: one whose phase has colours (else the vehicle follows
    // normally; a bus reacting to it keeps a safe time gap of 1.5 s).
    static bool reactsToLamp(const GSignalLamp* lamp);
    // The reaction to the signal lamp ahead, one reactsToLamp accepts.
    static SpeedStep atSignalLamp(const SpeedInput& in, SpeedEnvironment& env);
    // A bus braking towards its stopping point in the station ahead (AtLamp: a lamp before it governs).
    static SpeedStep atBusStation(const SpeedInput& in, SpeedEnvironment& env);

    // At amber, t whole seconds before red, d (px) from the line at speed v: clear the line when
    // the acceleration that does it (needed) is within the type's maximum, else stop while the
    // type's maximum deceleration still does it, else keep the speed and clear it.
    struct Amber
    {
        enum Choice { Clear, Stop, KeepSpeed } choice;
        double needed; // px/s², Clear only
    };
    static Amber amberChoice(int t, double d, double v, double length, double maxAcceleration, double maxDeceleration);
    // The gap term of the stop approach: the acceleration towards a standing obstacle s ahead (or
    // behind a leader when approachTerm is (v - vL) * v instead of v * v). Finite for every input:
    // a gap that is not positive brakes with the own deceleration.
    static double stopApproach(double approachTerm, double s, double s0, double v, double vd, double T, double alfa,
                               double beit, double a, double b);
};

} // namespace speedtracing
