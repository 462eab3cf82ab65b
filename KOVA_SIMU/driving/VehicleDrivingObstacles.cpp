// The vehicle's side of what lies ahead and around it: the distances along its lane object as
// the distances part measures them (LaneObjectDistances, with the vehicle stopped where it has
// none), to the lamp and to the decision point (ObstaclesAhead), and the merging and crossing
// rules' answers applied (merging/MergingAndCrossing). The per-step relation update that runs the
// searches is the movement's, beside runSubStep. Runs in the worker thread that drives the vehicle.
#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "GVehicle.h"
#include "LaneLists.h"
#include "MergingAndCrossing.h"
#include "RunContext.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

double VehicleDriving::halfLength() const
{
    return mpVehicle ? mpVehicle->mLength / 2 : 0;
}

ILaneObject* VehicleDriving::alongLaneObject(bool bOnCentLine, double& along)
{
    ILaneObject* laneObject = mDistances.along(mMotion, steppedonthisthread::isStepping(this), bOnCentLine, along);
    if (!laneObject)
        stopVehicle();
    return laneObject;
}

ILaneObject* VehicleDriving::alongLaneObject(bool bOnCentLine, double& along, double& length)
{
    ILaneObject* laneObject =
        mDistances.along(mMotion, steppedonthisthread::isStepping(this), bOnCentLine, along, length);
    if (!laneObject)
        stopVehicle();
    return laneObject;
}

double VehicleDriving::distToStartPoint(bool fromVehiHead, bool bOnCentLine, UnitOfMeasure unit)
{
    double d = 0;
    if (!alongLaneObject(bOnCentLine, d))
        return 0;
    if (fromVehiHead)
        d -= halfLength();
    return unit == Metric ? RunContext::pixelsToMetres(d) : d;
}

double VehicleDriving::distToEndpoint(bool fromVehiHead, bool bOnCentLine, UnitOfMeasure unit)
{
    double along = 0, length = 0;
    if (!alongLaneObject(bOnCentLine, along, length))
        return 0;
    double d = length - along;
    if (fromVehiHead)
        d -= halfLength();
    return unit == Metric ? RunContext::pixelsToMetres(d) : d;
}

double VehicleDriving::distToEnd(bool bExact)
{
    if (mMotion.virtualLaneIndex() >= 0 || bExact)
        return distToEndOnReferenceLine(bExact);
    // Asked several times a step between two moves: the stepping thread's kept answer first.
    double toEnd;
    if (steppedonthisthread::isStepping(this) && mDistances.keptToEnd(mMotion, toEnd))
        return toEnd;
    double along = 0, length = 0;
    return alongLaneObject(true, along, length) ? length - along : 0;
}

double VehicleDriving::distToEndOnReferenceLine(bool bExact)
{
    double corrected = -1;
    ILaneObject* laneObject = nullptr;
    const double toEnd =
        LaneObjectDistances::toEndOnReferenceLine(mMotion, roadAndSegm(), bExact, mLaneChange.state().tracingType() == AlongLane,
                                                  gGeometryTools, &corrected, &laneObject);
    if (!laneObject)
        stopVehicle();
    else if (corrected >= 0)
        mMotion.setDistanceInRoad(corrected);
    return toEnd;
}

double VehicleDriving::distToGDCP(RoadAndSegmIndex& index, const double* toEnd)
{
    return ObstaclesAhead::toDecisionPoint(index.mpRoad, mRoute.routing(),
                                           [this, toEnd] { return toEnd ? *toEnd : distToEnd(false); });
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
        merging::MergingAndCrossing::crossingPointsAhead(index, mMotion.distanceInRoad(), gGeometryTools, points);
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
