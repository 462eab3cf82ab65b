// Driving on virtual lanes: the narrow strips of shared and non-motor lanes (and the paths that
// continue them through a connector) on which bicycles and pedestrians ride side by side. The
// virtual neighbours of a step, the leader on the strip, the free changes between strips, the
// change paths to the neighbouring strip and the path back for a change given up.
//
// Owned by the vehicle's VehicleDriving. The part keeps the strips beside the own one that the
// last neighbour refresh found (a change between strips ends on one of them); the strip the
// vehicle is on is part of its position (MotionState), which other vehicles read. The vehicle
// hands each call what the rules read of it (StripInput) and the few things a branch asks only
// when it needs them (StripAsks: they may choose a lane connector or draw a random number), and
// applies the answers: the neighbour record it publishes, the change to start and its path, the
// path back. Used by the worker thread that steps the vehicle (and by tests while no worker
// runs); other vehicles' fields are read without their locks (values of this or the last step),
// their roads under their position locks. Units as VehicleDriving's: scene pixels, pixels per
// second.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector3D>

#include "DrivingStates.h"
#include "RoadAndSegmIndex.h"

class LaneChanger;
class GSignalLamp;
class GVehicle;
class ISection;
class Trace;
class VirtualLaneConnector;
struct VirtualNeighborVehicle;

namespace virtuallanes {

// What the strip rules read of the own vehicle at the start of a call.
struct StripInput
{
    GVehicle* self = nullptr;
    double length = 0;         // px, of the vehicle's record
    bool motor = false;        // wider than 1.5 m
    int laneNumber = 0;        // on a link
    int strip = -1;            // the own strip; -1 none (StripAsks::stripPath may change it)
    double distanceInRoad = 0; // px
    QPointF position;          // px
    int segment = 0;           // the position's segment index
    double height3D = 0;       // of the position
    double speed = 0;          // px/s
    double laneMaxSpeed = 0;   // px/s
    GSignalLamp* lamp = nullptr;
    double distanceToLamp = 0;  // px, as the obstacles ahead keep it
    GVehicle* leader = nullptr; // the ordinary neighbour record's leader and gap (px)
    double leaderGap = 0;
    ISection* road = nullptr; // the current road
    ISection* nextRoad = nullptr;
    int targetLaneDiff = 0;                         // lanes still to change (signed)
    const VirtualNeighborVehicle* strips = nullptr; // the published strip neighbours (own thread)
};

// What a branch of the rules asks the vehicle when it needs it.
class StripAsks
{
public:
    // The distance left to the end of the lane object (distToEnd(false)), px.
    virtual double toEnd() = 0;
    // Chooses the lane connector ahead into index when it has none (the route following's chooseLaneConnector).
    virtual void chooseLaneConnector(RoadAndSegmIndex& index) = 0;
    // The strip path through the lane connector of index (VehicleDriving::virtualLaneConnector),
    // with the own strip it may reset into strip.
    virtual VirtualLaneConnector* stripPath(RoadAndSegmIndex& index, int& strip) = 0;
    // The desired speed of this step, px/s.
    virtual double desiredSpeed() = 0;

protected:
    ~StripAsks() = default;
};

// A change path to the strip beside: its points (empty: no change), the segment indexes it starts
// and ends on, the tracing type it drives with and, with rise, the heights it climbs from and to.
struct StripPath
{
    QList<QPointF> points;
    int startSegment = 0;
    int endSegment = 0;
    int tracingType = DrivingStates::AlongLane;
    bool rise = false;
    double fromHeight = 0, toHeight = 0;
};

// The path back onto the own strip for a change given up: the trace keeps its first keep points
// and goes on with curve, ending on segment backSegment of the strip; with heights the 3D points
// after the first keep are replaced by points3D. Empty curve: the trace stays as it is.
struct StripTurnBack
{
    int keep = 0;
    QList<QPointF> curve;
    int backSegment = 0;
    bool heights = false;
    QList<QVector3D> points3D;
};

class VirtualLaneDriving : public DrivingStates
{
public:
    // Strips of the lane at laneNumber (on a link) or of the lane connector of index (elsewhere);
    // 0 without one.
    static int stripCount(const RoadAndSegmIndex& index, int laneNumber);
    // The strip a vehicle new to n strips takes: the middle one, the lower of the two middles on
    // an even count.
    static int entryStrip(int n) { return n % 2 == 1 ? n / 2 : n / 2 - 1; }
    // The strips beside strip own of n (-1: none on that side): a motor vehicle leaves out the
    // outermost ones.
    struct Sides
    {
        int left, right;
    };
    static Sides sideStrips(int own, int n, bool motor);

    // The virtual neighbours of this step of a vehicle on strip in.strip of n (n > 0): the
    // vehicles ahead, behind and on the two strips beside it, and the leader the strip rules
    // select. Keeps the strips beside for the next step.
    VirtualNeighborVehicle neighbours(StripInput& in, int n, RoadAndSegmIndex& index, StripAsks& asks);
    // The leader on the own strip with the gap to it (px) in dist, from the neighbour record own;
    // null without one.
    GVehicle* leaderOnStrip(StripInput& in, RoadAndSegmIndex& index, const VirtualNeighborVehicle& own, StripAsks& asks,
                            double& dist) const;

    // A free change between the strips of the own lane: decided (the caller's true: a change, or
    // the strip kept on purpose) and the side to change to.
    enum class Move { None, Left, Right };
    struct FreeChange
    {
        bool decided = false;
        Move move = Move::None;
    };
    FreeChange changeFreely(StripInput& in, RoadAndSegmIndex& index, StripAsks& asks) const;
    // The path of a change to the next higher (left) / lower strip; none while the vehicle is on a
    // change trace (onTrace), off a lane with strips, or without a strip on that side.
    StripPath changePath(const StripInput& in, const RoadAndSegmIndex& index, bool left, bool onTrace) const;
    // Starts that change: its path laid as the changing trace of the lane-change state, with the
    // change's tracing type (nothing when there is no path).
    void startChange(const StripInput& in, const RoadAndSegmIndex& index, bool left, LaneChanger& change) const;

    // What the rule on giving up a change between strips reads.
    struct Dismissal
    {
        bool motor = false;
        bool laneChangeTrace = false; // on a lane-change trace with points
        int traceSegment = 0;         // the trace segment the vehicle is on
        int tracingType = AlongLane;
        double gapFront = 0, gapLeftFront = 0, gapRightFront = 0; // px
        double speedFront = 0, speedLeftFront = 0;                // px/s
        double width = 0;                                         // px, own
    };
    // A rider (no motor vehicle) two trace segments or more into a change to the left gives it up
    // when its own strip's leader is faster than the left one's, or the left leader is nearer and
    // below 10 km/h; into a change to the right when it is narrower than 3 m and the right leader
    // is less than three times as far as its own.
    static bool dismissesChange(const Dismissal& d);
    // The dismissal's values of the vehicle and its strip neighbours.
    static Dismissal dismissal(const StripInput& in, int tracingType, const Trace& trace, int traceSegment);
    // The path back onto the own strip for a change given up at trace segment traceSegment.
    static StripTurnBack turnBack(const StripInput& in, const RoadAndSegmIndex& index, const Trace& trace,
                                  int traceSegment);
    // A change between strips under way in the lane-change state that the rule gives up, bent back
    // onto the own strip at index (nothing when the rule keeps it or there is no way back).
    static void dismissPointlessChange(const StripInput& in, const RoadAndSegmIndex& index, LaneChanger& change);

    // The strips beside the own one as the last refresh found them (-1: none); init sets 0 and -1.
    int leftStrip() const { return mLeftStrip; }
    int rightStrip() const { return mRightStrip; }
    void setSideStrips(int left, int right)
    {
        mLeftStrip = left;
        mRightStrip = right;
    }

private:
    // The two sides of changeFreely as the tracing type asks them.
    FreeChange toLeftFreely(StripInput& in, RoadAndSegmIndex& index, StripAsks& asks) const;
    FreeChange toRightFreely(StripInput& in, RoadAndSegmIndex& index, StripAsks& asks) const;

    int mLeftStrip = 0;
    int mRightStrip = -1;
};

} // namespace virtuallanes
