// Moves that put a running vehicle onto a given lane or lane connector at a distance from its
// start, for plug-ins and scripts. A move while a worker steps the same vehicle is the caller's
// responsibility; the registry entries change under the registry's locks.
#include "VehicleDriving.h"

#include <mutex>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "NetUnits.h"
#include "VehicleSupervisor.h"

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

bool VehicleDriving::moveToLane(ILane* pLane, double dist, UnitOfMeasure unit)
{
    // 1. and 2.
    dist = NetUnits::fromUnit(dist, unit);
    GLane* lane = pLane ? GLane::iToGLane(pLane) : nullptr;
    GLink* link = lane ? lane->gLink() : nullptr;
    QPointF point;
    int index = -1;
    if (!link || dist < 0 || dist > lane->length() || !lane->getPointAndIndexByDist(dist, point, index))
        return false;
    // A lane change in progress ends.
    setTracingType(0);
    // 3.
    const ISection* former = getCurrRoad();
    mrX = point.x();
    mrY = point.y();
    mrVehiDrivDistance += dist - mrCurrDistanceInRoad;
    mrCurrDistanceInRoad = dist;
    const QList<SegmData>& segments = lane->segmData();
    mrCurrDistanceInSegment = index < segments.size() ? dist - segments.at(index).startDist : 0;
    // 4.
    mlTargetLaneNumbers.clear();
    gVehicleSupervisor.remove(mpGVehicle, false);
    mCurrRoadId = link->id();
    if (former != link) {
        mbNewLaneObject = true;
        mpRouting = nullptr;
    }
    // 5.
    mLaneNumber = lane->number();
    mrCurrRoadLength = lane->length();
    mbChangingTracingType = false;
    mTracingType = 0;
    setFollowingType(1);
    mDifferToTargetLaneNumber = 0;
    mVirtualLaneIndex = 0;
    {
        std::unique_lock<std::shared_mutex> lock(mPositionLock);
        mCurrRoad.mpRoad = link;
        mCurrRoad.mpLane = lane;
        mCurrRoad.mpLaneConnector = nullptr;
        mCurrRoad.mpVirtualLaneConnector = nullptr;
        mCurrRoad.mSegmIndex = index;
    }
    initTrace();
    // 6. The registry marks the lane changed; the manager rebuilds its order before the next batch.
    gVehicleSupervisor.put(mpGVehicle, link, true);
    RoadAndSegmIndex position = roadAndSegm();
    calcAngle(position);
    // 7.
    double z = mrV3z;
    const double segment = lane->segmLength(index);
    if (!heightInSegment(lane->centerBreakPoint3Ds(), index, mrCurrDistanceInSegment, segment, z))
        heightInSegment(link->mlCenterPoint3D, index, mrCurrDistanceInSegment, segment, z);
    mrV3z = z;
    // 9.
    mpSignalLamp = nullptr;
    mpBusStation = nullptr;
    mpReduceSpeedArea = nullptr;
    mpNextRoad = nullptr;
    nextRoad(position, false, false);
    return true;
}

bool VehicleDriving::moveToLaneConnector(ILaneConnector* pLaneConnector, double dist, UnitOfMeasure unit)
{
    dist = NetUnits::fromUnit(dist, unit);
    GLaneConnector* lc = pLaneConnector ? GLaneConnector::iToGLaneConnector(pLaneConnector) : nullptr;
    GConnector* connector = lc ? lc->gConnector() : nullptr;
    QPointF point;
    int index = -1;
    if (!connector || dist < 0 || dist > lc->length() || !lc->getPointAndIndexByDist(dist, point, index))
        return false;
    setTracingType(0);
    const ISection* former = getCurrRoad();
    mrX = point.x();
    mrY = point.y();
    mrVehiDrivDistance += dist - mrCurrDistanceInRoad;
    mrCurrDistanceInRoad = dist;
    const QList<SegmData>& segments = lc->segmData();
    mrCurrDistanceInSegment = index < segments.size() ? dist - segments.at(index).startDist : 0;
    mlTargetLaneNumbers.clear();
    const bool otherRoad = former != connector;
    if (otherRoad)
        gVehicleSupervisor.remove(mpGVehicle, false);
    if (lc->fromGLane())
        mLaneNumber = lc->fromGLane()->number();
    mbChangingTracingType = false;
    mTracingType = 0;
    setFollowingType(1);
    mDifferToTargetLaneNumber = 0;
    mVirtualLaneIndex = 0;
    {
        std::unique_lock<std::shared_mutex> lock(mPositionLock);
        mCurrRoad.mpRoad = connector;
        mCurrRoad.mpLane = nullptr;
        mCurrRoad.mpLaneConnector = lc;
        mCurrRoad.mpVirtualLaneConnector = nullptr;
        mCurrRoad.mSegmIndex = index;
    }
    initTrace();
    if (otherRoad) {
        mCurrRoadId = connector->id();
        mrCurrRoadLength = connector->length();
        mpNextRoad = connector->toGLink();
        mbNewLaneObject = true;
        gVehicleSupervisor.put(mpGVehicle, connector, true);
    } else {
        gVehicleSupervisor.markLaneConnectorChanged(lc);
    }
    RoadAndSegmIndex position = roadAndSegm();
    calcAngle(position);
    double z = mrV3z;
    if (heightInSegment(lc->centerBreakPoint3Ds(), index, mrCurrDistanceInSegment, lc->segmLength(index), z))
        mrV3z = z;
    mpSignalLamp = nullptr;
    mpBusStation = nullptr;
    mpReduceSpeedArea = nullptr;
    mpNextRoad = nullptr;
    nextRoad(position, false, false);
    return true;
}
