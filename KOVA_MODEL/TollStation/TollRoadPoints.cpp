#include "TollRoadPoints.h"

#include <QVector>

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

bool TollLanePlaces::differsFrom(const TollLane& lane) const
{
    if (lane.ID != id || lane.roadID != roadId || lane.laneNumber != laneNumber || lane.location != location || lane.length != length ||
        lane.ENABLED != enabled || std::size_t(lane.tollPoints.size()) != points.size())
        return true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TollPoint* point = lane.tollPoints.at(int(i)).data();
        const TollPointPlace& place = points[i];
        if (point != place.record.data() || point->identity != place.identity || point->ID != place.id ||
            point->location != place.location || point->length != place.length ||
            point->tollType != place.tollType || point->enabled != place.enabled)
            return true;
    }
    return false;
}

TollRoadPoints TollRoadPoints::of(qint64 roadId, const QVector<QSharedPointer<TollLane>>& lanes)
{
    TollRoadPoints road;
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
