// What a car-following law reads and writes in one evaluation, besides the parameters of the
// vehicle's type that the law object holds (FollowingParameters). The driving logic of a vehicle
// (VehicleDriving) fills a CarFollowingInput with its motion and driving state and its neighbours,
// hands the law the model state it owns (CarFollowingState, kept from one evaluation to the next)
// and answers the few questions that need locks, plug-in calls or route look-ups through a
// CarFollowingEnvironment. Nothing here is shared between threads.
// Units: lengths and gaps in scene pixels, speeds in pixels per second, accelerations in pixels
// per second squared, times in seconds; the few parameter values kept in metres say so.
#pragma once

#include "DrivingStates.h"
#include "FollowingParameters.h"
#include "KovaSimuGlobal.h"

namespace carfollowing {

// The tracing and following types by name (States::AlongLane, States::HeldInPlace, ...).
using States = DrivingStates;

// A neighbour as the follower sees it: the gap and speed come from the follower's own neighbour
// record, the rest from the neighbour's running vehicle and its driving state.
struct Neighbour
{
    // (The doubles first, the flags last: eight of these are cleared for every evaluation, and
    // without padding between the fields they take 64 bytes instead of 80.)
    double gap = 0;           // px, from the follower's neighbour record
    double recordedSpeed = 0; // px/s, from the follower's neighbour record
    double speed = 0;         // px/s, the neighbour's current speed
    double length = 0;        // px
    double acceleration = 0;  // px/s², as the neighbour's IVehicle reports it
    int tracingType = States::AlongLane;
    int targetLaneDiff = 0;
    int traceSegmentIndex = 0; // segment of its changing trace it is on
    int tracePointCount = 0;   // points of its changing trace, 0 when empty
    bool exists = false;
    bool laneChangePhase = false;
    bool isBus = false;
    bool onOtherRoad = false; // leader only: on a road that is neither the follower's nor its next road

    // Progress along the neighbour's changing trace when it changes the same way, else 0.
    double traceProgress(int ownTracingType) const
    {
        if (tracePointCount > 0 && tracingType == ownTracingType)
            return double(traceSegmentIndex) / double(tracePointCount);
        return 0;
    }
};

struct CarFollowingInput
{
    double metresPerPixel = 1.0; // network scale, taken once per run

    // Own vehicle.
    double speed = 0;        // v, px/s
    double desiredSpeed = 0; // vdes, px/s (desirSpeed(Default))
    double maxAcce = 0;      // a, px/s²
    double desiredDece = 0;  // b, px/s²
    double maxDece = 0;      // d, px/s²
    double length = 0;       // L, px
    double maxSpeed = 0;     // the vehicle record's maximum speed, px/s
    int typeCode = 0;
    bool isMotor = true;
    bool isBus = false;
    bool isAircraft = false;
    bool hasV2x = false;

    // Road and step.
    double limitMaxSpeed = 0; // px/s, the road's speed limit (limitMaxSpeed(Default))
    int previousRegime = -1;
    double stepLength = 0.1; // dt, s

    // Driving state.
    int tracingType = States::AlongLane;
    int followingType = States::Following;
    int targetLaneDiff = 0;
    bool laneChangePhase = false;
    bool freeLaneChangeTaken = false;
    bool noLeaderOnRoad = false;
    bool neighboursCorrected = false;
    bool onLink = true;
    int virtualLaneIndex = -1;
    int changingTraceKind = -1;
    double crossingGap = 0;            // px
    double crossingDistance = 0;       // px
    double distToEnd = 0;              // distToEnd(false), px
    double safeLaneChangeDistance = 0; // the field as it stands, px
    bool lampAhead = false;
    double distToLamp = 0; // px

    // Neighbours (the front one is the leader).
    Neighbour front, leftFront, rightFront, leftRear, rightRear;
    // Neighbours on virtual lanes.
    Neighbour virtualFront, virtualLeftFront, virtualRightFront;

    // Metres to scene pixels with this run's scale.
    double px(double metres) const { return metres / metresPerPixel; }
};

// Which neighbour gets its yield request set by a vehicle that presses towards its target lane.
enum class YieldRequest { None, LeftRear, RightRear };

// The model state of one vehicle. The vehicle owns one (VehicleDriving::law().state()) and the
// law writes it in place, so that what a law keeps from one evaluation to the next (the headway,
// distances and gap it used, the Wiedemann regime and thresholds) is never copied. The driving
// logic sets the four fields marked "in and out" before each evaluation and takes them back after
// it; the thread that drives the vehicle is the only one that writes any of it.
struct CarFollowingState
{
    int followingType = States::Following; // in and out
    // Set when the law changed the following type the way setFollowingType(type, 0, null) does
    // (which also clears the priority and the negotiated vehicle). In and out: false before.
    bool followingTypeReset = false;
    bool leaderIsBus = false; // beside the flag above, in the room the int leaves before the doubles

    double safeTimeInterval = 1.5;     // T of the default model, s
    double stoppingDistance = 0;       // s0 of the default model, px
    double standstillDistance = 0;     // g0 of the optional models, px
    double modelSafeInterval = 1.5;    // s
    double gapUsed = 0;                // px
    double safeLaneChangeDistance = 0; // px, in and out: the field as it stands before
    YieldRequest yieldRequest = YieldRequest::None; // out: None before
    int regime = -1;
    double thresholds[8] = {0, 0, 0, 0, 0, 0, 0, 0}; // AX, BX, ABX, EX, SDX, SDV, CLDV, OPDV
    double acceleration = 0;                         // px/s², out

    void setFollowingType(int type)
    {
        followingType = type;
        followingTypeReset = true;
    }
};

// What a law asks of the driving logic while it runs: plug-in resets (behind their gate, with
// the unit conversions of the plug-in calls), values that need locks or route look-ups, and the
// vehicle's random draws. Each is asked only where the law needs it.
class KOVA_SIMU_EXPORT CarFollowingEnvironment
{
public:
    virtual ~CarFollowingEnvironment();
    // Plug-in reSetFollowingType; true with the new type.
    virtual bool reSetFollowingType(int& type) = 0;
    // Plug-in reSetFollowingParam (safe interval in s, safe distance in px); true with both outputs.
    virtual bool reSetFollowingParam(double& safeInterval, double& safeDistance) = 0;
    // Plug-in reSetDistanceFront (gap and stopping distance in px); true with both outputs.
    virtual bool reSetDistanceFront(double& gap, double& stoppingDistance) = 0;
    // The distance within which the change to the target lane must be done, px.
    virtual double distChangeLaneSafe() = 0;
    // Length of the lane connector of the current position, completed first when missing; false without one.
    virtual bool laneConnectorLength(double& length) = 0;
    // Whether the leader's current road (read under its position lock) is not null and of the own road's type.
    virtual bool leaderRoadOfOwnType() = 0;
    // Whether the lamp ahead shows red (read under the lamp's colour lock).
    virtual bool lampAheadIsRed() = 0;
    // One normal draw generateNormal(0.5, 0.15) of the vehicle.
    virtual double normalDraw() = 0;
};

// How an evaluation ended: with an acceleration in the state, or handing the vehicle to the
// default model (the Wiedemann laws off links on their plain path).
enum class Outcome { Computed, UseDefaultModel };

} // namespace carfollowing
