#include "TollRoadPoints.h"

#include <QVector>

#include "TollLaneSim.h"

TollLanePlaces TollLanePlaces::of(const TollLane& lane)
{
    TollLanePlaces places;
    places.id = lane.ID;
    places.roadId = lane.roadID;
    places.laneNumber = lane.laneNumber;
    places.location = lane.location;
    places.length = lane.length;
    places.enabled = lane.ENABLED;
    places.points.reserve(std::size_t(lane.tollPoints.size()));
    for (const QSharedPointer<TollPoint>& point : lane.tollPoints)
        places.points.push_back(
            {point, point->identity, point->ID, point->location, point->length, point->tollType, point->enabled});
    return places;
}

void TollRoadPoints::takeSegments(const QVector<QVector<TollSegment>>& byLane, double scale)
{
    segmentsByLane.assign(std::size_t(byLane.size()), {});
    for (int lane = 0; lane < byLane.size(); ++lane)
        for (const TollSegment& segment : byLane.at(lane))
            segmentsByLane[std::size_t(lane)].push_back({(segment.location + segment.length) / scale, &segment});
}

TollRoadPoints TollRoadPoints::of(qint64 roadId, const QVector<QSharedPointer<TollLane>>& lanes)
{
    TollRoadPoints road;
    road.listsTollLanes = true;
    road.lanes.reserve(std::size_t(lanes.size()));
    for (const QSharedPointer<TollLane>& lane : lanes) {
        if (lane->roadID != roadId)
            continue;
        road.lanes.push_back(TollLanePlaces::of(*lane));
        road.lanes.back().record = lane;
        if (!lane->ENABLED)
            road.inactiveLaneNumbers.append(lane->laneNumber);
        for (const QSharedPointer<TollPoint>& point : qAsConst(lane->tollPoints))
            if (point->tollType == TollType::Electronic)
                road.electronicLaneNumbers.append(lane->laneNumber);
    }
    for (const TollLanePlaces& lane : road.lanes)
        road.manualOnElectronicLimits.push_back(road.inactiveLaneNumbers + QList<int>{lane.laneNumber} +
                                                road.electronicLaneNumbers);
    return road;
}

bool TollRoadPoints::changedSince() const
{
    for (const TollLanePlaces& places : lanes)
        if (places.differsFrom(*places.record))
            return true;
    return false;
}
