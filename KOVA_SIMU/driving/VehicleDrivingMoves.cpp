// Moves that put a running vehicle onto a given lane or lane connector at a distance from its
// start, for plug-ins and scripts. Asked by a hook inside a vehicle's step, a move the step's plan
// cannot order waits for the end of the batch (StepMoves). A move asked outside the steps while a
// worker steps the same vehicle is the caller's responsibility; the registry entries change
// under the registry's locks.
#include "VehicleDriving.h"

#include <mutex>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "LaneLists.h"
#include "NetUnits.h"
#include "RunImage.h"
#include "StepMoves.h"

namespace {

// Height at the distance within segment i of a 3D polyline, from the heights of its two ends.
bool heightInSegment(const QList<QVector3D>& points, int i, double inSegment, double length, double& z)
{
    if (i < 0 || i + 1 >= points.size())
        return false;
    const double t = length > 0 ? inSegment / length : 0;
    z = points.at(i).z() + (points.at(i + 1).z() - points.at(i).z()) * t;
    return true;
}

} // namespace

bool VehicleDriving::move(ILaneObject* pILaneObject, double dist, UnitOfMeasure unit)
{
    if (!pILaneObject)
        return false;
    if (ILane* lane = pILaneObject->castToLane())
        return moveToLane(lane, dist, unit);
    if (ILaneConnector* laneConnector = pILaneObject->castToLaneConnector())
        return moveToLaneConnector(laneConnector, dist, unit);
    return false;
}

// The part of a move common to lanes and lane connectors: the lane change ends and the
// vehicle takes the point at dist along the object, the driven distance growing by the jump.
void VehicleDriving::beginMove(const QPointF& point, double dist, const QList<SegmData>& segments, int index)
{
    setTracingType(0);
    mMotion.setX(point.x());
    mMotion.setY(point.y());
    mMotion.setDrivenDistance(mMotion.drivenDistance() + (dist - mMotion.distanceInRoad()));
    mMotion.setDistanceInRoad(dist);
    mMotion.setDistanceInSegment(index < segments.size() ? dist - segments.at(index).startDist : 0);
    mLaneChange.state().clearTargetLanes();
    mLaneChange.state().setTraceToStart(false);
    setFollowingType(1);
    mLaneChange.state().setTargetLaneDiff(0);
    mMotion.setVirtualLaneIndex(0);
}

// The end of a move: heading, height, nothing ahead any more, and the road ahead chosen again.
void VehicleDriving::endMove(const QList<QVector3D>& heights, const QList<QVector3D>& fallback, double segment)
{
    initTrace();
    RoadAndSegmIndex position = roadAndSegm();
    mHeading.take(position);
    double z = mMotion.height3D();
    if (!heightInSegment(heights, position.mSegmIndex, mMotion.distanceInSegment(), segment, z))
        heightInSegment(fallback, position.mSegmIndex, mMotion.distanceInSegment(), segment, z);
    mMotion.setHeight3D(z);
    mAhead.setLamp(nullptr);
    mBusStop.setStation(nullptr);
    mAhead.setReduceArea(nullptr);
    mRoute.setNextRoad(nullptr);
    mRoute.chooseNextRoad(position, false, false);
}

bool VehicleDriving::moveToLane(ILane* pLane, double dist, UnitOfMeasure unit)
{
    dist = NetUnits::fromUnit(dist, unit);
    GLane* lane = pLane ? runimage::gLane(pLane) : nullptr;
    GLink* link = lane ? lane->gLink() : nullptr;
    QPointF point;
    int index = -1;
    if (!link || dist < 0 || dist > lane->length() || !lane->getPointAndIndexByDist(dist, point, index))
        return false;
    ISection* former = getCurrRoad();
    if (StepMoves::mustWait(this, former == link)) {
        StepMoves::ofRun()->wait(this, pLane, nullptr, dist);
        return true;
    }
    beginMove(point, dist, lane->segmData(), index);
    lanelists::remove(mpGVehicle, false);
    mMotion.setRoadId(link->id());
    if (former != link)
        mRoute.setRouting(nullptr);
    mMotion.setLaneNumber(lane->number());
    mMotion.setRoadLength(lane->length());
    mMotion.set(RoadAndSegmIndex{link, lane, nullptr, nullptr, index});
    // The registry marks the lane changed and lists the vehicle on it at once (the manager
    // rebuilds every list before the next batch).
    lanelists::put(mpGVehicle, link);
    lanelists::placeOnLane(mpGVehicle, lane, former);
    endMove(lane->centerBreakPoint3Ds(), link->mlCenterPoint3D, lane->segmLength(index));
    return true;
}

bool VehicleDriving::moveToLaneConnector(ILaneConnector* pLaneConnector, double dist, UnitOfMeasure unit)
{
    dist = NetUnits::fromUnit(dist, unit);
    GLaneConnector* lc = pLaneConnector ? runimage::gLaneConnector(pLaneConnector) : nullptr;
    GConnector* connector = lc ? lc->gConnector() : nullptr;
    QPointF point;
    int index = -1;
    if (!connector || dist < 0 || dist > lc->length() || !lc->getPointAndIndexByDist(dist, point, index))
        return false;
    ISection* former = getCurrRoad();
    const bool otherRoad = former != connector;
    if (StepMoves::mustWait(this, !otherRoad)) {
        StepMoves::ofRun()->wait(this, nullptr, pLaneConnector, dist);
        return true;
    }
    // A move asked by a script, not a step: the segments go over as a list.
    beginMove(point, dist, lc->segmData().toList(), index);
    if (otherRoad)
        lanelists::remove(mpGVehicle, false);
    if (lc->fromGLane())
        mMotion.setLaneNumber(lc->fromGLane()->number());
    mMotion.set(RoadAndSegmIndex{connector, nullptr, lc, nullptr, index});
    if (otherRoad) {
        mMotion.setRoadId(connector->id());
        mMotion.setRoadLength(connector->length());
        lanelists::put(mpGVehicle, connector);
    } else {
        lanelists::markLaneConnectorChanged(lc);
    }
    lanelists::placeOnLaneConnector(mpGVehicle, lc, former);
    endMove(lc->centerBreakPoint3Ds(), QList<QVector3D>(), lc->segmLength(index));
    return true;
}
