#include "TollStation.h"

#include <algorithm>
#include <mutex>

#include "TollDecision.h"
#include "TollLaneStore.h"

void TollStation::clearRunTables()
{
    linkSegments.clear();
    connectorSegments.clear();
    std::unique_lock<std::shared_mutex> guard(registryLock);
    serviceRegistry.clear();
}

QVector<TollStation*>& tollStationStore()
{
    // Never freed: the stations outlive every model and the simulation threads' last look-up.
    static QVector<TollStation*>* stations = new QVector<TollStation*>{new TollStation};
    return *stations;
}

TollStation& tollStation()
{
    return *tollStationStore().first();
}

namespace TollStations {

bool addTollLane(const QSharedPointer<TollLane>& lane)
{
    TollStation& station = tollStation();
    std::unique_lock<std::shared_mutex> guard(station.lock);
    if (lane && !station.tollLanes.contains(lane))
        station.tollLanes.append(lane);
    return true;
}

bool removeTollLane(const QSharedPointer<TollLane>& lane)
{
    TollStation& station = tollStation();
    {
        std::unique_lock<std::shared_mutex> guard(station.lock);
        if (!station.tollLanes.removeOne(lane))
            return false;
    }
    tollDecisionStore().removeRoutingsToTollLane(lane->ID);
    tollLaneStore().markRemoved(*lane);
    return true;
}

bool restoreTollLane(const QSharedPointer<TollLane>& lane)
{
    addTollLane(lane);
    tollLaneStore().restore(*lane);
    return true;
}

QSharedPointer<TollLane> findTollLane(qint64 tollLaneId)
{
    TollStation& station = tollStation();
    std::shared_lock<std::shared_mutex> guard(station.lock);
    for (const auto& lane : qAsConst(station.tollLanes))
        if (lane->ID == tollLaneId)
            return lane;
    return {};
}

QVector<QSharedPointer<TollLane>> allTollLanes()
{
    QVector<QSharedPointer<TollLane>> lanes;
    for (TollStation* station : qAsConst(tollStationStore())) {
        std::shared_lock<std::shared_mutex> guard(station->lock);
        lanes += station->tollLanes;
    }
    return lanes;
}

bool hasTollLaneOnLink(const TollStation& station, qint64 linkId)
{
    std::shared_lock<std::shared_mutex> guard(station.lock);
    return std::any_of(station.tollLanes.cbegin(), station.tollLanes.cend(),
                       [linkId](const QSharedPointer<TollLane>& lane) { return lane->roadID == linkId; });
}

QList<int> inactiveTollLaneNumbers(qint64 stationId, qint64 linkId)
{
    QList<int> numbers;
    for (TollStation* station : qAsConst(tollStationStore())) {
        if (station->id != stationId)
            continue;
        std::shared_lock<std::shared_mutex> guard(station->lock);
        for (const auto& lane : qAsConst(station->tollLanes))
            if (!lane->ENABLED && lane->roadID == linkId)
                numbers.append(lane->laneNumber);
        break;
    }
    return numbers;
}

QList<int> etcOnlyLaneNumbers(qint64 linkId)
{
    QList<int> numbers;
    TollStation& station = tollStation();
    std::shared_lock<std::shared_mutex> guard(station.lock);
    for (const auto& lane : qAsConst(station.tollLanes)) {
        if (lane->roadID != linkId)
            continue;
        for (const auto& point : qAsConst(lane->tollPoints))
            if (point->tollType == TollType::Electronic)
                numbers.append(lane->laneNumber);
    }
    return numbers;
}

void clear()
{
    for (TollStation* station : qAsConst(tollStationStore())) {
        {
            std::unique_lock<std::shared_mutex> guard(station->lock);
            station->tollLanes.clear();
        }
        station->clearRunTables();
    }
}

} // namespace TollStations
