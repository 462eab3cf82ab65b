// The vehicle's side of what lies ahead and around it: the distances along its lane object (the
// distances part's answers in the unit asked), the per-step relation update in its order (lamp,
// reduced-speed area, bus station, then the neighbour searches), and the merging and crossing
// rules' answers applied to the vehicle. The searches and the rules are the parts' (
// LaneObjectDistances, ObstaclesAhead, NeighbourPart, merging/MergingAndCrossing). Runs in the
// worker thread that drives the vehicle.
#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GVehicle.h"
#include "LaneLists.h"
#include "MergingAndCrossing.h"
#include "RunContext.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

double VehicleDriving::distToStartPoint(bool fromVehiHead, bool bOnCentLine, UnitOfMeasure unit)
{
    const double d = mDistances.fromStart(fromVehiHead, bOnCentLine);
    return unit == Metric ? RunContext::pixelsToMetres(d) : d;
}

double VehicleDriving::distToEndpoint(bool fromVehiHead, bool bOnCentLine, UnitOfMeasure unit)
{
    const double d = mDistances.toEndpoint(fromVehiHead, bOnCentLine);
    return unit == Metric ? RunContext::pixelsToMetres(d) : d;
}

double VehicleDriving::distToEnd(bool bExact)
{
    if (mMotion.virtualLaneIndex() >= 0 || bExact)
        return distToEndOnReferenceLine(bExact);
    return mDistances.toEnd();
}

double VehicleDriving::distToEndOnReferenceLine(bool bExact)
{
    double corrected = -1;
    const double toEnd = mDistances.toEndOnReferenceLine(
        bExact, mLaneChange.state().tracingType() == AlongLane, mGeometryTools, &corrected);
    if (corrected >= 0)
        mMotion.setDistanceInRoad(corrected);
    return toEnd;
}

double VehicleDriving::distToGSL(GSignalLamp* lamp, RoadAndSegmIndex& index, bool fromVehiHead)
{
    return ObstaclesAhead::toLamp(lamp, fromVehiHead, {index, mMotion, mDistances, mGeometryTools});
}

double VehicleDriving::distToGDCP(RoadAndSegmIndex& index, const double* toEnd)
{
    return ObstaclesAhead::toDecisionPoint(index.mpRoad, mRoute.routing(),
                                           [this, toEnd] { return toEnd ? *toEnd : distToEnd(false); });
}

void VehicleDriving::calcRelation(RoadAndSegmIndex& index, Refresh refresh)
{
    if (refresh != Refresh::None)
        mAhead.findLamp({index, mMotion, mDistances, mGeometryTools});
    if (refresh != Refresh::Full)
        return;
    // The reduced-speed area around the vehicle and, for a plug-in that asks, the slower one ahead.
    ObstaclesAhead::AreaInput in;
    if (mAhead.startAreaLook(index, mMotion.laneNumber(), in.laneObject)) {
        in.distanceInRoad = mMotion.distanceInRoad();
        in.speed = mMotion.speed();
        in.laneMaxSpeed = mBounds.laneMaxSpeed();
        in.typeCode = mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0;
        in.randomNumber = getRandomNumber();
        in.simuSeconds = long(RunContext::simuTimeMs()) / 1000;
        in.metresPerPixel = RunContext::scale();
        if (!mAhead.takeAreaAround(in) && RunContext::plugin() && mPlugin.simulator() &&
            mPlugin.simulator()->isCalcDistToReduceArea())
            mAhead.takeSlowerAreaAhead(in);
    }
    // Only a bus has stations; a bus past its last station on the link chooses its next road again.
    GBusLine* line = mpGVehicle ? mpGVehicle->busLine() : nullptr;
    if (!line)
        mBusStop.setStation(nullptr);
    else if (mBusStop.takeStationAhead(line, index.mpRoad, mMotion.distanceInRoad(), mDistances.halfLength()))
        nextRoad(index, false, false);
    mNeighbours.searchFront(*this, true);
    mNeighbours.searchPastEnd(*this, index);
    mNeighbours.searchRear(*this);
    mNeighbours.searchSides(*this);
}

// ---------------------------------------------------------------------------------------------
// Sharing a connector: the crossing and merging rules' answers applied
// ---------------------------------------------------------------------------------------------

int VehicleDriving::crossingRoad(NeighborVehicle& snapshot, int& result, RoadAndSegmIndex& index)
{
    // No crossing distance until a crossing point is found.
    mBounds.setCrossingDistance(drivingshorthands::m2p(1000));
    merging::CrossingPoints points;
    const int first =
        merging::MergingAndCrossing::crossingPointsAhead(index, mMotion.distanceInRoad(), mGeometryTools, points);
    if (first < 0)
        return -1;
    merging::OwnOnConnector own;
    own.self = mpGVehicle;
    own.length = mpVehicle ? mpVehicle->mLength : 0;
    own.width = mpVehicle ? mpVehicle->mWidth : 0;
    own.speed = mMotion.speed();
    own.acceleration = mMotion.acceleration();
    own.desiredAcceleration = mpVehicle ? mpVehicle->mDesirAcce : 0;
    own.desiredSpeed = desirSpeed(Default);
    own.frontGap = mMotion.virtualLaneIndex() >= 0 ? mNeighbours.virtualFront().gap : double(snapshot.mDistFront);
    own.position = QPointF(mMotion.x(), mMotion.y());
    const merging::CrossingAnswer answer =
        merging::MergingAndCrossing::crossingRoad(points, first, own, snapshot, result);
    mBounds.setCrossingDistance(answer.crossingDistance);
    if (answer.conflict) {
        // The vehicle yields at the crossing with the gap found and forgets its leader.
        mBounds.setCrossingGap(answer.crossingGap);
        mNeighbours.setLeader(nullptr);
    }
    return answer.point;
}

void VehicleDriving::mergingLane(RoadAndSegmIndex& index)
{
    bool keepOn = true;
    if (isPluginHookDue(SimulatorHook::beforeMergingToLane, mPlugin.steps().steps_beforeMergingToLane))
        mPlugin.simulator()->beforeMergingToLane(vehicle(), keepOn);
    if (!keepOn || !index.mpLaneConnector)
        return;
    const QList<GVehicle*> merging = lanelists::lGVehicleMergingSameLane(mpGVehicle, drivingshorthands::m2p(10000));
    merging::OwnOnConnector own;
    own.self = mpGVehicle;
    own.length = mpVehicle ? mpVehicle->mLength : 0;
    own.distanceInRoad = mMotion.distanceInRoad();
    own.distToEnd = distToEnd(false);
    own.position = QPointF(mMotion.x(), mMotion.y());
    own.angle = mMotion.angle();
    own.lampAhead = mAhead.lamp();
    own.followingType = mFollowingChoice.type();
    const NeighborVehicle neighbours = mNeighbours.startedCopy();
    const merging::MergingAnswer answer = merging::MergingAndCrossing::mergingLane(merging, index, own, neighbours);
    if (answer.kind == merging::MergingAnswer::Hold) {
        setFollowingType(HeldInPlace, 0);
    } else if (answer.kind == merging::MergingAnswer::Follow) {
        {
            auto w = mNeighbours.write();
            w->mpFront = answer.leader;
            w->mDistFront = answer.gap;
        }
        setFollowingType(StoppingAtTargetPoint, 2);
    }
}
