// The following type of a step: the refinement of normal following from the vehicles around (a
// squeeze on the target lane, a neighbour cutting in, a long vehicle alongside, a swap partner, a
// standing vehicle that starts its change, a slow vehicle near the end of the link), and the hold
// a judged type is taken with. The vehicle's calcTracingType runs the step's tracing-type choice in
// its order (the repair of vehicles that are each other's leader, the bus bay, the lane-change
// decisions on a link, the sharing of a connector) and applies these answers.
//
// Rules without state of their own on what the vehicle hands them (FollowingInput, its neighbour
// snapshot); the neighbours themselves are read through their drivings without their locks
// (values of this or the last step). Used by the worker thread that steps the vehicle (and by
// tests while no worker runs). Lengths in scene pixels, speeds in pixels per second.
#pragma once
#include "DrivingShorthands.h"
#include "DrivingStates.h"
#include "OtherVehicle.h"

struct NeighborVehicle;
class GSignalLamp;
class GVehicle;

namespace tracing {

// What the following judgement reads of the own vehicle.
struct FollowingInput
{
    bool bus = false;             // a vehicle of a bus line
    bool hasRecord = false;       // with its static record (width and length)
    double width = 0, length = 0; // px
    double toEnd = 0;             // px from the centre to the end of the lane
    int targetLaneDiff = 0;       // lanes still to change (signed: > 0 to the left)
    double speed = 0;             // px/s
    int followingType = 0;
    int tracingType = 0;
    bool frontOnOtherRoad = false; // no leader on the own road
    // The neighbour record as stored (its gaps to the leader and to the side neighbours are read).
    const NeighborVehicle* stored = nullptr;
    GSignalLamp* lamp = nullptr; // the lamp ahead
};

// The judged following type (-1: none, the vehicle starts a change instead) and the lane change
// the vehicle starts with it.
struct FollowingJudgement
{
    int type = DrivingStates::Following;
    enum Start { None, Left, Right } start = None;
};

// What the repair of vehicles that are each other's leader reads of the own vehicle: the vehicle,
// the leader and the two side leaders of its neighbour snapshot, and its following type.
struct MutualLeadersInput
{
    GVehicle* self = nullptr;
    GVehicle* front = nullptr;
    GVehicle* leftFront = nullptr;
    GVehicle* rightFront = nullptr;
    int followingType = DrivingStates::Following;
};

// The repair: the neighbours the stored record forgets, each slot then holding the gap given (px);
// the following type taken with its hold (ms; type -1: none); and whether the step's choice of the
// tracing type ends here.
struct MutualLeaders
{
    bool forgetFront = false, forgetLeftFront = false, forgetRightFront = false;
    double frontGap = 0, leftFrontGap = 0, rightFrontGap = 0;
    int followingType = -1;
    int holdMs = 0;
    bool ends = false;
    bool forgetsAny() const { return forgetFront || forgetLeftFront || forgetRightFront; }
};

class TracingTypeChoice : public DrivingStates
{
public:
    // Vehicles that are each other's leader: of a leader that has the vehicle as its own leader the
    // one nearer the end of its lane goes first and the other gives way; a side leader with the
    // vehicle beside it as its own side leader is forgotten; a side leader that has the vehicle as
    // its leader, while both wait, is forgotten and the vehicle catches up slightly. The others are
    // read through othervehicle (their values of this or the last step).
    static MutualLeaders repairMutualLeaders(const MutualLeadersInput& in);
    // The refinement of normal following from the neighbour snapshot.
    static FollowingJudgement judgeFollowingType(const FollowingInput& in, const NeighborVehicle& neighbours);
    // The hold a judged following type of 5 to 12 is taken with (2 for 7 and 8; for the others 2
    // on tracing type 0, else 0); -1 for any other value, which is not taken.
    static int holdOfJudgedType(int result, int tracingType);
};

// In line: asked in every step of every vehicle, and almost always without anything to repair.
inline MutualLeaders TracingTypeChoice::repairMutualLeaders(const MutualLeadersInput& in)
{
    MutualLeaders out;
    GVehicle* const self = in.self;
    if (!self)
        return out;
    if (othervehicle::drives(in.front) && othervehicle::leader(in.front) == self) {
        const bool first = othervehicle::distToEnd(self, false) <= othervehicle::distToEnd(in.front, false);
        out.followingType = first ? CatchingUpSlightly : YieldingUntilClear;
        out.holdMs = first ? 1 : 2;
        out.forgetFront = true;
        out.frontGap = drivingshorthands::m2p(20);
        out.ends = true;
    }
    if (othervehicle::drives(in.leftFront) && othervehicle::rightLeader(in.leftFront) == self) {
        out.forgetLeftFront = true;
        out.leftFrontGap = drivingshorthands::m2p(20);
        out.ends = true;
    }
    if (othervehicle::drives(in.rightFront) && othervehicle::leftLeader(in.rightFront) == self) {
        out.followingType = CatchingUpSlightly;
        out.holdMs = 1;
        out.forgetRightFront = true;
        out.rightFrontGap = drivingshorthands::m2p(20);
        out.ends = true;
    }
    if (out.ends)
        return out;
    // A side leader waiting behind the vehicle while it waits too. The own type is the one in force
    // at each test: after a yield to the left it is no longer a waiting one.
    auto waiting = [](int type) { return type == 0 || type == 5 || type == 9; };
    int own = in.followingType;
    auto yieldTo = [&](GVehicle* side, bool& forget, double& gap) {
        if (!othervehicle::drives(side) || othervehicle::leader(side) != self)
            return;
        if (!waiting(own) || !waiting(othervehicle::followingType(side)))
            return;
        own = out.followingType = CatchingUpSlightly;
        out.holdMs = 1;
        forget = true;
        gap = drivingshorthands::m2p(5);
    };
    yieldTo(in.leftFront, out.forgetLeftFront, out.leftFrontGap);
    yieldTo(in.rightFront, out.forgetRightFront, out.rightFrontGap);
    return out;
}

} // namespace tracing
