// What a lane-change rule reads and what it may ask in one judgement, besides the gap-acceptance
// parameters the law holds (LaneChangeParameters) and the vehicle's lane-change state the law owns
// (LaneChanger). The driving logic of a vehicle (VehicleDriving) fills a LaneChangeInput with its
// own motion and the neighbours the rule judges, and answers through a LaneChangeEnvironment the
// questions that read other vehicles only on some paths (so that a rule asks them where it did
// before, and no more often). Nothing here is shared between threads.
// Units: lengths and gaps in scene pixels, speeds in pixels per second, times in seconds; the
// parameters are in metres and km/h as stored and converted with the run's scale (px()).
#pragma once

#include "KovaSimuGlobal.h"

namespace lanechange {

// The kinds of gap a change may take, from the least room asked to the most: an urgent change
// near the end of the road ('F'), a mandatory change towards the target lanes ('M'), a free one
// (any other letter), and a free one judged without the remaining-distance term ('D').
enum class GapKind { Urgent, Mandatory, Free, FreeWithoutDistance };

// The kind a driving-logic letter names.
inline GapKind gapKindOf(char kind)
{
    switch (kind) {
    case 'F':
        return GapKind::Urgent;
    case 'M':
        return GapKind::Mandatory;
    case 'D':
        return GapKind::FreeWithoutDistance;
    default:
        return GapKind::Free;
    }
}

// A vehicle on the target lane as the changing vehicle sees it: the gap from its own neighbour
// record and the vehicle's speed held between 0 and its desired speed.
struct GapNeighbour
{
    bool exists = false;
    double gap = 0;   // px
    double speed = 0; // px/s
};

struct LaneChangeInput
{
    double metresPerPixel = 1.0; // the run's scale
    double speed = 0;            // own speed, px/s
    double length = 0;           // own length, px
    double distToEnd = 0;        // from the vehicle's centre to the end of its lane, px (distToEnd(false))

    // Metres to scene pixels with this run's scale.
    double px(double metres) const { return metres / metresPerPixel; }
    // km/h to scene pixels per second.
    double kmh(double value) const { return px(value / 3.6); }
};

// The manoeuvre of a change about to start: the speed, the gap to the leader and the room the
// change has on the target polyline (c), the lanes still to cross, to which side, and whether a
// bus changes towards its station.
struct ManoeuvreInput
{
    double speed = 0;     // px/s
    double gapFront = 0;  // px, to the leader on the own lane
    double room = 0;      // px, c: along the target polyline from the foot point
    int lanesToCross = 0; // |lanes to the nearest target lane|
    bool toLeft = true;
    bool busToStation = false;
};

// What the abandonment of a free change reads: the leader on the own lane and the leader on the
// lane the change goes to, the room to the end of the lane, and of the side leader its following
// type and the gap ahead of it.
struct DismissInput
{
    double gapFront = 0;   // px
    double speedFront = 0; // px/s
    bool sideFrontExists = false;
    double gapSideFront = 0;   // px
    double speedSideFront = 0; // px/s
    int sideFrontFollowingType = 0;
    double sideFrontGapAhead = 0; // px, the side leader's own gap to its leader
    double roomToEnd = 0;         // px, distToEnd(false) less half the own length
};

// A free change to one side, once the driving logic has found a lane there open to the vehicle,
// room enough ahead and a side lane not clearly slower over three vehicles: the vehicles the rule
// weighs and, when the leader may be passed (on the same stretch and not itself moving to that
// side), the leader's own situation and the horizon, safety distance and aggressiveness the
// plug-in may have changed.
struct FreeChangeInput
{
    bool toLeft = true;
    double desiredSpeed = 0;       // px/s, the vehicle record's
    double sideLaneSpeed = 0;      // px/s, the vehicle's default speed on the side lane
    bool allowed = true;           // with a plug-in: the side lane's default speed is over 80 % of the own one's
    bool passingEventZone = false; // the plug-in says the vehicle passes an event zone
    int virtualLaneIndex = -1;     // the strip the vehicle rides on, -1 none

    // The leader on the own lane.
    bool frontExists = false;
    double gapFront = 0;    // px
    double speedFront = 0;  // px/s
    double frontLength = 0; // px
    double frontWidth = 0;  // px
    // The leader and the follower on the side lane.
    bool sideFrontExists = false;
    double gapSideFront = 0;   // px
    double speedSideFront = 0; // px/s
    double gapSideRear = 0;    // px
    double speedSideRear = 0;  // px/s

    // The leader may be passed; then the rest below is filled.
    bool leaderPassable = false;
    int horizon = 4;                     // s, H
    double safetyMetres = 0;             // m, S: 5 * (2 + own length in m) unless the plug-in said otherwise
    double aggressiveness = 0.5;         // g, 0 to 1
    bool leaderLeaderExists = false;     // the leader has a leader of its own (W)
    bool leaderTraceEmpty = true;        // the leader lays no changing trace
    bool leaderLeaderTraceEmpty = false; // W lays none (false without W)
    double leaderGapToItsLeader = 0;     // px
    double leaderLeaderSpeed = 0;        // px/s
    int leaderTracing = 0;               // tracing types (DrivingStates::TracingType)
    int leaderLeaderTracing = 0;
    bool leaderYieldRequested = false; // a vehicle beside asked the leader to yield
};

// The event near the vehicle that may hold its free changes back: the zone its cautions say to
// heed (its distance ahead, negative inside it, and the length it controls), or else the latest
// warning it received (its kind and age).
struct EventNearby
{
    enum class Kind { None, RoadWorkZone, LimitedZone, OtherZone, Warning };
    Kind kind = Kind::None;
    double distance = 0;      // px, zones
    double controlLength = 0; // px, zones
    int warningKind = 0;      // warnings: 3 an accident, else another event
    double warningAgeMs = 0;  // warnings: simulation time since it was given
};

// What the free-change rule decided: no change now, or a change (smooth or forced).
enum class FreeChange { None, Smooth, Forced };

// The few answers a rule asks only on some of its paths.
class KOVA_SIMU_EXPORT LaneChangeEnvironment
{
public:
    virtual ~LaneChangeEnvironment();
    // The time (s) the vehicle needs to close the gap to the leader on the own lane / on the
    // target lane at the speeds as they stand (3600 when it never does, 0 for a gap of 0 or less).
    virtual double timeToReachFront(double gap) = 0;
    virtual double timeToReachSideFront(double gap) = 0;
    // Whether the driver drives aggressively (its record's driving style).
    virtual bool drivesAggressively() = 0;
    // The mean speeds (px/s) over 50 m ahead of the side leader and of the vehicle; false when
    // either cannot be measured (or there is no side leader).
    virtual bool averageSpeedsAhead(double& side, double& own) = 0;
};

} // namespace lanechange
