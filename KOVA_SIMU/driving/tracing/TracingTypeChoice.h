// The tracing type and the following type of a step: the repair of vehicles that are each
// other's leader, the approach to a bus bay, the lane-change decisions on a link and the sharing
// of a connector in their order, and the refinement of normal following from the vehicles around.
//
// A view on one vehicle's driving, made for a call and holding nothing of its own: the choice is
// written into the vehicle's following choice and lane-change state. Used by the worker thread
// that steps the vehicle (and by tests while no worker runs); neighbours' fields are read without
// their locks (values of this or the last step). Units as VehicleDriving's.
#pragma once
#include "DrivingStates.h"
#include "RoadAndSegmIndex.h"

struct NeighborVehicle;
class VehicleDriving;

namespace tracing {

class TracingTypeChoice : public DrivingStates
{
public:
    explicit TracingTypeChoice(VehicleDriving& driving) : mDriving(driving) {}

    // The step's tracing type and following type for a vehicle on a lane or a lane connector.
    void calcTracingType(RoadAndSegmIndex& index);
    // The refinement of normal following from the neighbour snapshot: a following type, or -1
    // when it started a lane change itself.
    int judgeFollowingType(NeighborVehicle& neighbours, RoadAndSegmIndex& index);
    // Takes a judged following type of 5 to 12 with its hold (2 for 7 and 8; for the others 2 on
    // tracing type 0, else none); false for any other value, which it leaves alone.
    bool applyJudgedFollowingType(int result);

private:
    VehicleDriving& mDriving;
};

} // namespace tracing
