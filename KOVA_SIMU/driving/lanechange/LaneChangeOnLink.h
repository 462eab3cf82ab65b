// Lane changes towards the target lane on a link: the target lanes the route continues from and
// the difference to them, the distance left for the change, the decision step that the tracing
// type runs on a link (the mandatory and urgent changes towards the target lane first, a bus
// heading for its station, free changes on a target lane) and the test whether staying behind a
// queue on the target lane is still reasonable.
//
// A view on one vehicle's driving, made for a call and holding nothing of its own: the target
// lanes, the change state and the decisions' memory are the vehicle's (its lane-change law's
// state, its route). Used by the worker thread that steps the vehicle (and by tests while no
// worker runs). Units as VehicleDriving's: scene pixels, pixels per second.
#pragma once
#include "DrivingStates.h"
#include "LaneChangeManoeuvre.h"
#include "RoadAndSegmIndex.h"

class GLane;
class GVehicle;
struct NeighborVehicle;
class VehicleDriving;

namespace lanechange {

class LaneChangeOnLink : public DrivingStates
{
public:
    explicit LaneChangeOnLink(VehicleDriving& driving) : mDriving(driving) {}

    // Whether the vehicle type may use the lane (by its lane type word).
    bool judgeIfOnTargetLaneByVehiType(GLane* lane);
    // The target lanes of the current link and the difference of the own lane to them.
    void judgeIfOnTargetLane(RoadAndSegmIndex& index);
    // The distance (px) within which the vehicle must have made its change to the target lane,
    // stored for the car-following laws.
    double distChangeLaneSafe();
    // The decision step on a link: 1 nothing decided, -1 a change started (or nothing further to
    // do), 9 give way; endEvaluation when the tracing-type evaluation ends here.
    int changeLaneOnLink(NeighborVehicle& snapshot, RoadAndSegmIndex& index, bool& endEvaluation);

private:
    // Whether to wait behind the queue on the target lane rather than change in front of it.
    bool judgeChangeLaneFront(GVehicle* front, double& gap);
    ManoeuvreCall manoeuvre();

    VehicleDriving& mDriving;
};

} // namespace lanechange
