/*
 * Copies a road's toll lanes and toll points out of the shared records and prepares its toll
 * segments for quick look-up by distance. The lane copies and lane-number lists come from one pass
 * over the station's lanes, and changedSince later compares those copies with their records.
 * takeSegments works independently of that and turns the segments into the step table
 * segmentSpanAt searches. The segment places point into the list passed in, so that list must stay
 * in place while they are used.
 */
#include "TollRoadPoints.h"

#include <QVector>
#include <cmath>
#include <limits>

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
    spanEnds.clear();
    spans.clear();
    for (const std::vector<TollSegmentPlace>& lane : segmentsByLane)
        for (const TollSegmentPlace& place : lane) {
            // A NaN has no place in the ascending order that sort and upper_bound rely on. spans
            // stays empty here, so segmentSpanAt may be called only when spans holds entries.
            if (std::isnan(place.endScene)) {
                spanEnds.clear();
                return; // no order to search: the hooks ask the lanes
            }
            spanEnds.push_back(place.endScene);
        }
    std::sort(spanEnds.begin(), spanEnds.end());
    // Lanes ending at the same distance share one step: ends 300, 300 and 500 give spanEnds {300,
    // 500} and three spans, for below 300, 300 up to 500, and 500 onwards.
    spanEnds.erase(std::unique(spanEnds.begin(), spanEnds.end()), spanEnds.end());
    // Below every end each lane's first segment is ahead; from an end on, up to the next, what
    // the lanes give at that end.
    spans.reserve(spanEnds.size() + 1);
    spans.push_back(segmentSpanOverLanes(-std::numeric_limits<double>::infinity()));
    for (const double end : spanEnds)
        spans.push_back(segmentSpanOverLanes(end));
}

TollRoadPoints::SegmentSpan TollRoadPoints::segmentSpanOverLanes(double distance) const
{
    SegmentSpan span;
    for (std::size_t i = 0; i < segmentsByLane.size(); ++i) {
        const TollSegment* segment = firstSegmentAhead(int(i), distance);
        if (!segment)
            continue;
        const qint64 s = static_cast<qint64>(segment->location);
        const qint64 e = static_cast<qint64>(segment->location + segment->length);
        // The first segment found sets both bounds, as the initial start of 0 would otherwise win
        // every min. Segments 10.7 to 16.3 and 12 to 20 give 10 to 20.
        span.start = span.any ? std::min(span.start, s) : s;
        span.end = span.any ? std::max(span.end, e) : e;
        span.any = true;
    }
    return span;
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
        // TollLanePlaces::of sees only a reference and leaves record null; changedSince
        // dereferences it, so it is set here.
        road.lanes.back().record = lane;
        if (!lane->ENABLED)
            road.inactiveLaneNumbers.append(lane->laneNumber);
        for (const QSharedPointer<TollPoint>& point : qAsConst(lane->tollPoints))
            if (point->tollType == TollType::Electronic)
                road.electronicLaneNumbers.append(lane->laneNumber);
    }
    // Needs a second pass, because each list takes in the electronic numbers of all lanes. With
    // lane 3 inactive and lanes 1 and 2 electronic, lane 1 gets {3, 1, 1, 2}; repeats are kept.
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
