// The toll lanes standing on one road and their toll points, as the toll hooks read them during a
// run: copied from the station's records (the toll lanes and the points the scene items share)
// while no worker drives — at run start, when a toll lane's time window opened or closed, and
// between batches when a point was added, moved or removed, or a lane's place or service changed
// (changedSince) — so that a vehicle's step reads neither the records nor the station's lock and
// builds no list. Lengths are metres, as in the records.
#pragma once
#include <QList>
#include <QSharedPointer>
#include <vector>

#include "KovaModelGlobal.h"
#include "TollLane.h"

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
    // Whether the record's lane or points differ from these places.
    bool differsFrom(const TollLane& lane) const;
};

struct KOVA_MODEL_EXPORT TollRoadPoints
{
    std::vector<TollLanePlaces> lanes; // the station's toll lanes on the road, in the station's order
    // The lane numbers of the lanes out of service, in that order, and of the lanes with an
    // electronic point, once for each such point (TollStations::inactiveTollLaneNumbers,
    // etcOnlyLaneNumbers).
    QList<int> inactiveLaneNumbers;
    QList<int> electronicLaneNumbers;
    // Per toll lane (as lanes): the lanes a vehicle paying manually on that electronic lane keeps
    // out of: the inactive ones, the lane's own number, the electronic ones.
    std::vector<QList<int>> manualOnElectronicLimits;

    // The places of the toll lanes given (those of the road, in the station's order).
    static TollRoadPoints of(qint64 roadId, const QVector<QSharedPointer<TollLane>>& lanes);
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
