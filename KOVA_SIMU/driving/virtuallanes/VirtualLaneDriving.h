// Driving on virtual lanes: the narrow strips of shared and non-motor lanes (and the paths that
// continue them through a connector) on which bicycles and pedestrians ride side by side. The
// virtual neighbours of a step, the leader on the strip, the tracing type of a vehicle on a strip,
// the free changes between strips and the change paths to the neighbouring strip.
//
// A view on one vehicle's driving, made for a call and holding nothing of its own: what it reads
// and writes is the vehicle's (its position, its neighbour records, its lane-change state). Used
// by the worker thread that steps the vehicle (and by tests while no worker runs).
// Units as VehicleDriving's: scene pixels, pixels per second.
#pragma once
#include "DrivingStates.h"
#include "RoadAndSegmIndex.h"

class GVehicle;
class VehicleDriving;

namespace virtuallanes {

class VirtualLaneDriving : public DrivingStates
{
public:
    explicit VirtualLaneDriving(VehicleDriving& driving) : mDriving(driving) {}

    // The virtual neighbours of this step: the vehicles ahead, behind and on the two strips beside
    // the own one, published under the virtual neighbour lock.
    void calcVehicleOnVirtualLane(RoadAndSegmIndex& index);
    // The leader on the own strip with the gap to it (px) in dist; null without one.
    GVehicle* selectDistFrontOnVirtualLane(RoadAndSegmIndex& index, double& dist);
    // The tracing type and following type of a vehicle on a strip.
    void calcTracingTypeOnVirtualLane(RoadAndSegmIndex& index);
    // Whether a free change between the strips of the own lane starts (or the vehicle keeps its
    // strip on purpose, which also answers true).
    bool changeVirtualLaneFreely(RoadAndSegmIndex& index);
    // Start a change to the next higher / lower strip (nothing when it cannot start).
    void toLeftVirtualLane(RoadAndSegmIndex& index);
    void toRightVirtualLane(RoadAndSegmIndex& index);
    // Whether a rider abandons its free change between strips.
    bool judgeDismissChangeVirtualLaneFreely();

private:
    // The two sides of changeVirtualLaneFreely as the tracing type asks them.
    bool changeVirtualLaneToLeftFreely(RoadAndSegmIndex& index);
    bool changeVirtualLaneToRightFreely(RoadAndSegmIndex& index);
    // The path back to its strip for a rider that abandons its free change.
    void dismissChangeVirtualLane();

    VehicleDriving& mDriving;
};

} // namespace virtuallanes
