// Lane changes towards the target lane on a link: the target lanes the route continues from and
// the difference to them, the distance left for the change, the decision step that the tracing
// type runs on a link (the mandatory and urgent changes towards the target lane first, a bus
// heading for its station, free changes on a target lane) and the test whether staying behind a
// queue on the target lane is still reasonable.
//
// Owned by the vehicle's VehicleDriving, which hands it, once when the driving is made, what it
// knows of the vehicle for the whole trip (OnLinkVehicle: the vehicle, its record, its published
// position, its plug-in part, the lane-change law's state the rules decide on, the route's target
// lanes and what the caution reactions may ask), and with each call the values of its other parts
// that change from step to step (OnLinkStep) and the few things a branch asks of it or has it do
// (OnLinkAsks: the distance to the end, the next road, the stored neighbours, the manoeuvre, the
// following type); other vehicles they read through othervehicle (OtherVehicle.h). The rules write only the lane-change
// state (the target lanes, the lanes closed to the type, the difference to the target lane and the safe change
// distance); everything else they decide goes back through the asks. The rules' only memory
// between calls is that state's. Used by the worker thread that steps the vehicle (and by tests
// while no worker runs); other vehicles are read through the asks. Units as VehicleDriving's: scene
// pixels, pixels per second.
#pragma once
#include <QList>
#include <QPointF>

#include "CautionReactions.h"
#include "DrivingStates.h"
#include "RoadAndSegmIndex.h"

class GBusStation;
class GLane;
class GVehicle;
class ISection;
class LaneChanger;
class MotionState;
class PluginPart;
class Vehicle;
struct NeighborVehicle;

namespace lanechange {

// What the rules know of the vehicle for its whole trip: handed once, when its driving is made (a
// pooled vehicle that starts a new trip gets a new driving). The record's values (length, width,
// type, deceleration) are read when a rule needs them, as a plug-in may change them on the way.
struct OnLinkVehicle
{
    GVehicle* vehicle = nullptr;                  // its bus line, start road, batch, cloud check, V2X record
    const Vehicle* record = nullptr;              // null: none (length and the rest read as 0)
    const MotionState* motion = nullptr;          // the position, lane and speed as the vehicle publishes them
    const PluginPart* plugin = nullptr;           // the plug-in's simulator the vehicle took, hooks, steps per call
    LaneChanger* change = nullptr;                // the lane-change law's state the rules decide on
    const QList<int>* routeTargetLanes = nullptr; // the route's own target lanes on the link (the list it keeps)
    // What the caution reactions ask the vehicle on some of their paths (its distance along the
    // lane, its station), with the context they ask it in; the rest of what they read is the
    // rules' to fill (cautionVehicle).
    cautions::CautionReactions::VehicleAsks cautionAsks;
};

// What the other parts of the vehicle hold that changes from step to step and the decision step
// reads on its common paths: set before the tracing type is chosen, and unchanged by anything the
// rules ask or do.
struct OnLinkStep
{
    GBusStation* station = nullptr; // the station ahead on the road (buses' part)
    double toStation = -1;          // px from the front to its start (-1 without one)
    bool lampAhead = false;         // a signal lamp ahead on the lane
    long startBatch = 0;            // the batch the vehicle entered the network in
};

// What a branch of the rules asks the vehicle, or has it do, when it needs it.
class OnLinkAsks
{
public:
    // The distance left from the centre to the end of the lane object (distToEnd(false)), px.
    virtual double toEnd() = 0;
    // The distance to the decision point of the link of index (-1 without one), with toEnd as just
    // answered.
    virtual double toDecisionPoint(RoadAndSegmIndex& index, double toEnd) = 0;
    // The road the vehicle is on now, the road after it and whether it follows a route (a new
    // choice of the next road or a plug-in may change the last two during the decision).
    virtual ISection* road() = 0;
    virtual ISection* nextRoad() = 0;
    virtual bool followsRoute() = 0;
    // Whether the leader is on another road.
    virtual bool frontOnOtherRoad() = 0;
    // The neighbour record as it is stored now, and of it the gap to the follower on a side lane
    // (px) as it stands in the record.
    virtual NeighborVehicle storedNeighbours() = 0;
    virtual double storedSideRearGap(bool left) = 0;
    // Whether a hook the plug-in's simulator answers, with the vehicle's steps per call, is due in
    // this batch (stephookgate::VehicleGate::due).
    virtual bool hookDue(int steps) = 0;
    // Takes the following type (without a hold).
    virtual void follow(int followingType) = 0;
    // The next road chosen anew from where the vehicle stands.
    virtual void chooseNextRoad() = 0;
    // The route's target lanes have become the targets: the route forgets them.
    virtual void routeTargetsTaken() = 0;
    // The manoeuvre: the gap acceptance to a side with the stored neighbours ('M' mandatory, 'F'
    // urgent, else free), the start of a change to a side (forced or smooth), a free change to
    // either side and a free change between the strips of the lane (true: a change started, or for
    // the strips the strip kept on purpose).
    virtual bool acceptsGap(bool left, char kind) = 0;
    virtual void startChange(RoadAndSegmIndex& index, bool left, bool force) = 0;
    virtual bool changeFreely(NeighborVehicle& neighbours, RoadAndSegmIndex& index) = 0;
    virtual bool changeStripFreely(RoadAndSegmIndex& index) = 0;

protected:
    ~OnLinkAsks() = default;
};

class LaneChangeOnLink : public DrivingStates
{
public:
    explicit LaneChangeOnLink(const OnLinkVehicle& own) : mOwn(own) {}
    LaneChangeOnLink(const LaneChangeOnLink&) = delete;
    LaneChangeOnLink& operator=(const LaneChangeOnLink&) = delete;

    // The way the tests call the private members they check alone (defined by the tests).
    struct TestAccess;

    // Whether the vehicle type may use the lane (by its lane type word).
    bool judgeIfOnTargetLaneByVehiType(GLane* lane) const;
    // What the caution reactions read of the vehicle as it stands.
    cautions::CautionReactions::Vehicle cautionVehicle() const;
    // The target lanes of the current link and the difference of the own lane to them.
    void judgeIfOnTargetLane(RoadAndSegmIndex& index, const OnLinkStep& step, OnLinkAsks& asks);
    // The distance (px) within which the vehicle must have made its change to the target lane,
    // stored for the car-following laws; a failed attempt with room again has the next road
    // chosen anew. station: the station ahead on the road (OnLinkStep::station).
    double distChangeLaneSafe(GBusStation* station, OnLinkAsks& asks);
    // The decision step on a link: 1 nothing decided, -1 a change started (or nothing further to
    // do), 9 give way; endEvaluation when the tracing-type evaluation ends here.
    int changeLaneOnLink(NeighborVehicle& snapshot, RoadAndSegmIndex& index, const OnLinkStep& step, OnLinkAsks& asks,
                         bool& endEvaluation);

private:
    // judgeIfOnTargetLane and distChangeLaneSafe with the distance to the end as just asked (for
    // the safe distance null: asked here when needed); true, or calledOut set, when they called out
    // to a plug-in, a model or a new choice of the next road.
    bool judgeTargetLanes(RoadAndSegmIndex& index, const OnLinkStep& step, OnLinkAsks& asks, double toEnd);
    double safeChangeDistance(GBusStation* station, OnLinkAsks& asks, const double* toEnd, bool& calledOut);
    // Whether to wait behind the queue on the target lane rather than change in front of it.
    bool judgeChangeLaneFront(GVehicle* front, double& gap, OnLinkAsks& asks);
    // The record's length (px) and whether the vehicle is a motor vehicle (wider than 1.5 m).
    double length() const;
    bool isMotor() const;
    bool isBus() const;
    // The reactions to the cautions on the vehicle's V2X record as it stands.
    cautions::CautionReactions zoneCautions() const;

    OnLinkVehicle mOwn;
};

} // namespace lanechange
