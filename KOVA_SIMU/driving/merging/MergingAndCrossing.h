// Sharing a connector: giving way at the crossing points of the own lane connector with other
// lane connectors, and keeping behind vehicles that merge into the same lane.
//
// A view on one vehicle's driving, made for a call and holding nothing of its own: what it writes
// is the vehicle's (its following choice, the crossing distance and gap of its step bounds). Used
// by the worker thread that steps the vehicle (and by tests while no worker runs); other vehicles'
// fields are read without their locks (values of this or the last step).
// Units as VehicleDriving's: scene pixels, pixels per second.
#pragma once
#include "DrivingStates.h"
#include "RoadAndSegmIndex.h"

struct NeighborVehicle;
class VehicleDriving;

namespace merging {

class MergingAndCrossing : public DrivingStates
{
public:
    explicit MergingAndCrossing(VehicleDriving& driving) : mDriving(driving) {}

    // Crossing points of the own lane connector: the index of the point handled, or -1; result
    // becomes 8 (stop for a conflict) or 9 (give way). The first form takes the stored neighbours
    // and starts from ordinary following.
    int crossingRoad(RoadAndSegmIndex& index);
    int crossingRoad(NeighborVehicle& snapshot, int& result, RoadAndSegmIndex& index);
    // The vehicles merging onto the same to-lane as the own lane connector (the plug-in may keep
    // the vehicle from looking).
    void mergingLane(RoadAndSegmIndex& index);

private:
    // The same within range (px) of the own lane connector.
    void mergingLane(double range, RoadAndSegmIndex& index);

    VehicleDriving& mDriving;
};

} // namespace merging
