// The driving's members that only its own logic calls, for the tests that check them alone:
// `DrivingAccess::name(driving, ...)` calls the member `name` of the driving.
#pragma once
#include "LaneChangeManoeuvre.h"
#include "VehicleDriving.h"

// Forwards static calls into one driving and keeps no state itself. Being nested in
// VehicleDriving, it has the access rights of a member, so it can reach private names that a test
// body could not. The driving comes first in each call and the remaining arguments pass through
// unchanged, so whatever a call changes is changed in the driving the test handed in. Most
// functions call a method of the same name, while two hand out data members directly.
struct VehicleDriving::TestAccess
{
    static bool isError(const VehicleDriving& d) { return d.isError(); }
    static EventObjChecker* eventChecker(const VehicleDriving& d) { return d.eventChecker(); }
    static bool pluginHookDueLookedUp(const VehicleDriving& d, int steps) { return d.pluginHookDueLookedUp(steps); }
    static PhaseStartState seenState(VehicleDriving& d) { return d.seenState(); }
    static void takePhaseStart(VehicleDriving& d, long batch) { d.takePhaseStart(batch); }
    static const PhaseStartPart& phaseStart(const VehicleDriving& d) { return d.phaseStart(); }
    // Both arguments are non-const references, so the call can write to the caller's objects; a
    // test that reuses them must not assume they are unchanged.
    static int judgeFollowingType(VehicleDriving& d, NeighborVehicle& neighbours, RoadAndSegmIndex& index)
    {
        return d.judgeFollowingType(neighbours, index);
    }
    static virtuallanes::StripInput stripInput(VehicleDriving& d) { return d.stripInput(); }
    static void calcTracingTypeOnVirtualLane(VehicleDriving& d, RoadAndSegmIndex& index)
    {
        d.calcTracingTypeOnVirtualLane(index);
    }
    static void toVirtualLane(VehicleDriving& d, RoadAndSegmIndex& index, bool left) { d.toVirtualLane(index, left); }
    static lanechange::ManoeuvreCall laneChangeManoeuvre(VehicleDriving& d) { return d.laneChangeManoeuvre(); }
    // Refers to the driving's own member, not a copy: what a test sets through it is seen by the
    // driving's next calls, and the reference must not outlive the driving.
    static lanechange::LaneChangeManoeuvre& laneChangePart(VehicleDriving& d) { return d.mLaneChange; }
    static lanechange::LaneChangeOnLink& onLink(VehicleDriving& d) { return d.mOnLink; }
    static virtuallanes::VirtualLaneDriving& strips(VehicleDriving& d) { return d.strips(); }
    // Overload for a const driving; the constness of the argument picks the version, and here the
    // strips can only be read.
    static const virtuallanes::VirtualLaneDriving& strips(const VehicleDriving& d) { return d.strips(); }
    static const ObstaclesAhead& ahead(const VehicleDriving& d) { return d.ahead(); }
    static const StepBounds& bounds(const VehicleDriving& d) { return d.bounds(); }
    static lanechange::LaneChangeLaw& laneChange(VehicleDriving& d) { return d.laneChange(); }
    static bool travel(VehicleDriving& d, double dist, int depth) { return d.travel(dist, depth); }
    static double timeIntervalToAnathorVehi(VehicleDriving& d, GVehicle* other, double gap)
    {
        return d.timeIntervalToAnathorVehi(other, gap);
    }
    static int subStepCount(const VehicleDriving& d, const RoadAndSegmIndex& index) { return d.subStepCount(index); }
    static VehicleDriving::Refresh refreshToRun(VehicleDriving& d) { return d.refreshToRun(); }
    // The refresh is the caller's choice, so a test can pass the result of refreshToRun or any
    // other value to run a particular case.
    static void calcRelation(VehicleDriving& d, RoadAndSegmIndex& index, VehicleDriving::Refresh refresh)
    {
        d.calcRelation(index, refresh);
    }
    static const DrivingTimes& times(const VehicleDriving& d) { return d.times(); }
    static bool judgeIfParking(VehicleDriving& d) { return d.judgeIfParking(); }
    static bool judgeIfParkingNewly(VehicleDriving& d) { return d.judgeIfParkingNewly(); }
    static VirtualLaneConnector* virtualLaneConnector(VehicleDriving& d, RoadAndSegmIndex& index)
    {
        return d.virtualLaneConnector(index);
    }
    static void calcVehicleOnVirtualLane(VehicleDriving& d, RoadAndSegmIndex& index) { d.calcVehicleOnVirtualLane(index); }
    static cautions::CautionReactions cautions(const VehicleDriving& d) { return d.cautions(); }
    static cautions::CautionReactions::Vehicle cautionVehicle(VehicleDriving& d) { return d.cautionVehicle(); }
};

using DrivingAccess = VehicleDriving::TestAccess;

