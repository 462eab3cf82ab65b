// The toll lanes standing on one road and their toll points, as the toll hooks read them during a
// run: copied from the station's records (the toll lanes and the points the scene items share)
// while no worker drives — at run start, when a toll lane's time window opened or closed, and
// between batches when a point was added, moved or removed, or a lane's place or service changed
// (changedSince) — so that a vehicle's step reads neither the records nor the station's lock and
// builds no list. Lengths are metres, as in the records.
#pragma once
#include <QList>
#include <QSharedPointer>
#include <algorithm>
#include <vector>

#include "KovaModelGlobal.h"
#include "TollLane.h"

struct TollSegment;

// A toll point as the approach control reads it. The record stays for the service (its service
// times and counters are run state on the record).
struct TollPointPlace
{
    QSharedPointer<TollPoint> record;
    qint64 identity = 0;
    qint64 id = 0;       // its number within the toll lane
    double location = 0; // from the link start
    double length = 0;
    int tollType = -1;
    bool enabled = false;
};

// A toll lane on the road with its points in the lane's order (by ascending location).
struct TollLanePlaces
{
    QSharedPointer<TollLane> record;
    qint64 id = 0;
    qint64 roadId = 0;
    int laneNumber = 0;
    double location = 0;
    double length = 0;
    bool enabled = false;
    std::vector<TollPointPlace> points;

    // The lane's places as its record holds them now (record left null).
    static TollLanePlaces of(const TollLane& lane);
    // Whether the record's lane or points differ from these places (every batch, for every toll
    // lane: inline).
    bool differsFrom(const TollLane& lane) const;
};

// A toll segment on a lane of the link, with the distance from the link's start to its end in
// scene units as the hooks compare it ((location + length) / the run's scale).
struct TollSegmentPlace
{
    double endScene = 0;
    const TollSegment* segment = nullptr;
};

inline bool TollLanePlaces::differsFrom(const TollLane& lane) const
{
    if (lane.ID != id || lane.roadID != roadId || lane.laneNumber != laneNumber || lane.location != location ||
        lane.length != length || lane.ENABLED != enabled || std::size_t(lane.tollPoints.size()) != points.size())
        return true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TollPoint* point = lane.tollPoints.at(int(i)).data();
        const TollPointPlace& place = points[i];
        if (point != place.record.data() || point->identity != place.identity || point->ID != place.id ||
            point->location != place.location || point->length != place.length || point->tollType != place.tollType ||
            point->enabled != place.enabled)
            return true;
    }
    return false;
}

struct KOVA_MODEL_EXPORT TollRoadPoints
{
    // Whether the station's index lists toll lanes on the road (it may list lanes that have moved
    // to another road since: lanes then holds none of them).
    bool listsTollLanes = false;
    std::vector<TollLanePlaces> lanes; // the station's toll lanes on the road, in the station's order
    // The lane numbers of the lanes out of service, in that order, and of the lanes with an
    // electronic point, once for each such point (TollStations::inactiveTollLaneNumbers,
    // etcOnlyLaneNumbers).
    QList<int> inactiveLaneNumbers;
    QList<int> electronicLaneNumbers;
    // Per toll lane (as lanes): the lanes a vehicle paying manually on that electronic lane keeps
    // out of: the inactive ones, the lane's own number, the electronic ones.
    std::vector<QList<int>> manualOnElectronicLimits;
    // The first station's toll segments of the link per lane number, each lane's by location as
    // the station keeps them (TollLaneSim::linkSegmentsByLane); empty on other roads.
    std::vector<std::vector<TollSegmentPlace>> segmentsByLane;

    // What the lane limits of a vehicle on its toll lane's link read at a distance from the link
    // start: over the lanes of segmentsByLane, each lane's first segment ahead
    // (firstSegmentAhead), the smallest start and the largest end (metres, truncated), or none.
    struct SegmentSpan
    {
        bool any = false;
        qint64 start = 0;
        qint64 end = 0;
    };
    // That span as a step function of the distance: it changes only where a segment ends, so it
    // is kept for the distances below every end and from each end on (spanEnds ascending, each
    // once; spans one longer). Empty when an end is not a number.
    std::vector<double> spanEnds;
    std::vector<SegmentSpan> spans;
    // The span at the distance (scene units): spans' entry for the number of ends at or below it.
    const SegmentSpan& segmentSpanAt(double distance) const
    {
        return spans[std::size_t(std::upper_bound(spanEnds.begin(), spanEnds.end(), distance) - spanEnds.begin())];
    }
    // The span at the distance from the lanes' segments themselves.
    SegmentSpan segmentSpanOverLanes(double distance) const;

    // The places of the toll lanes given (those of the road, in the station's order).
    static TollRoadPoints of(qint64 roadId, const QVector<QSharedPointer<TollLane>>& lanes);
    // The segments of the link by lane, taken with the run's scale, and their spans.
    void takeSegments(const QVector<QVector<TollSegment>>& byLane, double scale);
    // The first of the lane's segments whose end lies beyond the distance (scene units), or null
    // (TollLaneSim::firstSegmentAhead).
    const TollSegment* firstSegmentAhead(int laneNumber, double distance) const
    {
        if (laneNumber < 0 || std::size_t(laneNumber) >= segmentsByLane.size())
            return nullptr;
        for (const TollSegmentPlace& place : segmentsByLane[std::size_t(laneNumber)])
            if (distance < place.endScene)
                return place.segment;
        return nullptr;
    }
    // The first toll lane of the id on the road, or null.
    const TollLanePlaces* lane(qint64 tollLaneId) const
    {
        for (const TollLanePlaces& l : lanes)
            if (l.id == tollLaneId)
                return &l;
        return nullptr;
    }
    // Whether any lane's record differs from its places.
    bool changedSince() const;
};
