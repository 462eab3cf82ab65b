// Lane changes between the lanes of a link: the start of a change (the check that it can start,
// the length of the manoeuvre and the smooth path to the neighbouring lane), the gap acceptance
// with the vehicle's stored neighbours, the free (discretionary) changes with their motives and
// vetoes, and the abandonment of a change that has become pointless. The rules themselves are the
// lane-change law's (LaneChangeLaw.h); this is the flow that feeds them the vehicle's state and
// acts on their answers. The movement along the path belongs to the per-step movement.
//
// A view on one vehicle's driving, made for a call and holding nothing of its own: the change
// state is the vehicle's lane-change law's. Used by the worker thread that steps the vehicle (and
// by tests while no worker runs); other vehicles' fields are read without their locks (values of
// this or the last step), their current road under their position lock.
// Units as VehicleDriving's: scene pixels, pixels per second.
#pragma once
#include "DrivingStates.h"
#include "LaneChangeInput.h"
#include "RoadAndSegmIndex.h"

class GVehicle;
struct NeighborVehicle;
class VehicleDriving;

namespace lanechange {

class LaneChangeManoeuvre : public DrivingStates
{
public:
    explicit LaneChangeManoeuvre(VehicleDriving& driving) : mDriving(driving) {}

    // Start a change to the neighbouring lane of the current link (nothing when it cannot start).
    void toLeftLane(RoadAndSegmIndex& index, bool bFource);
    void toRightLane(RoadAndSegmIndex& index, bool bFource);
    // Points of a lane-change path: 50 at efficiency 1, else 20.
    static int pathPointCount();
    // Gap acceptance for a change to the left / right lane with the stored neighbours, or with
    // the vehicles and gaps given; kind 'M' mandatory, 'F' urgent, any other the free set ('D'
    // leaves out the remaining-distance term). Writes the two required gaps.
    bool judgeChangeLaneToLeft(char kind);
    bool judgeChangeLaneToRight(char kind);
    bool judgeChangeLaneToLeft(GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind);
    bool judgeChangeLaneToRight(GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind);
    // Free changes to either side; true when a change started.
    bool changeLaneFreely(NeighborVehicle& neighbours, RoadAndSegmIndex& index);
    // Motive checks for plug-ins: a faster side lane with 100 m of room; a slow own lane.
    bool judgeChangeLaneMotiveToLeft(double dv);
    bool judgeChangeLaneMotiveToRight(double dv);
    bool judgeChangeLaneMotiveByCurrLane(int seconds, double distance, double dv);
    // Whether an event zone ahead forbids free changes.
    bool forbidChangeLaneFreelyByEventZone();
    // Whether a change in progress has become pointless; bending the path back to the own lane.
    bool judgeDismissChangeLaneFreely();
    void dismissChangeLane();

private:
    // Free changes to one side; true when a change started.
    bool changeLaneToLeftFreely(RoadAndSegmIndex& index);
    bool changeLaneToRightFreely(RoadAndSegmIndex& index);
    bool changeLaneSideFreely(RoadAndSegmIndex& index, bool left);
    bool startLaneChange(RoadAndSegmIndex& index, bool toLeft, bool bFource);
    bool judgeGaps(GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind);
    // The input of the lane-change rules: the run's scale, the own speed and length, and with
    // toEnd the distance to the end of the lane (distToEnd(false)).
    LaneChangeInput laneChangeInput(bool toEnd);

    VehicleDriving& mDriving;
};

} // namespace lanechange
