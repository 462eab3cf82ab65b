/*
 * Keeps the toll lane list and answers look-ups by id and by road, during a run from an index and
 * otherwise by scanning under the station's lock. Each effective change of the list raises its
 * version, which makes an older index invalid at once. Services are held twice, in a registry by
 * toll lane and in an index by vehicle, and the two must be emptied or remade together. Adding,
 * removing and restoring a lane also keep the decision and lane stores in step with the list.
 */
#include "TollStation.h"

#include <algorithm>
#include <mutex>

#include "TollDecisionStore.h"
#include "TollLaneStore.h"

void TollStation::clearRunTables()
{
    dropLaneIndex();
    linkSegments.clear();
    linkSegmentsByLane.clear();
    connectorSegments.clear();
    clearServices();
}

void TollStation::indexService(long vehicleId, qint64 tollLaneId, const TollServiceRecord& record)
{
    // The look-up runs before the assignment, so it yields the vehicle's previous node: after
    // services A and B the index points to B and B's next is A. A deque keeps the addresses of its
    // elements when one is added or taken off at the end, which these raw pointers rely on.
    serviceNodes.push_back({tollLaneId, record, serviceIndex.find(vehicleId)});
    if (!serviceIndex.assign(vehicleId, &serviceNodes.back()))
        serviceNodes.pop_back(); // refused: the look-ups ask the registry from now on
}

quint64 TollStation::newServiceGeneration()
{
    // The first number handed out is 1. Relaxed order is enough, since the counter has to give
    // distinct numbers and orders no other data.
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TollStation::clearServices()
{
    std::unique_lock<std::shared_mutex> guard(registryLock);
    serviceRegistry.clear();
    // The index is reset before its nodes are freed, so it does not point to dead nodes in
    // between. The new generation then tells holders of old node pointers that these no longer
    // stand.
    serviceIndex.reset(0);
    serviceNodes.clear();
    serviceGeneration = newServiceGeneration();
}

void TollStation::growServiceIndex()
{
    if (!serviceIndex.needsRebuild())
        return;
    std::unique_lock<std::shared_mutex> guard(registryLock);
    // Counts services, not vehicles. A vehicle with three services adds 3 but needs one index
    // entry, so the size asked for is at least the number of vehicles.
    std::size_t services = 0;
    for (const auto& lane : qAsConst(serviceRegistry))
        services += static_cast<std::size_t>(lane.size());
    serviceIndex.reset(services);
    serviceNodes.clear();
    serviceGeneration = newServiceGeneration();
    for (auto lane = serviceRegistry.cbegin(); lane != serviceRegistry.cend(); ++lane)
        for (auto it = lane->cbegin(); it != lane->cend(); ++it)
            indexService(it.key(), lane.key(), it.value());
}

void TollStation::indexLanes(const QVector<QSharedPointer<TollLane>>& lanes, quint64 version)
{
    laneIndex = LaneIndex();
    for (const QSharedPointer<TollLane>& lane : lanes) {
        // For a repeated id the first lane wins in both id tables, as in the scan of findTollLane,
        // while the road table takes every lane.
        if (!laneIndex.byId.contains(lane->ID)) {
            laneIndex.byId.insert(lane->ID, lane);
            laneIndex.recordsById.findOrAdd(lane->ID) = lane.data();
        }
        laneIndex.byRoad[lane->roadID].append(lane);
    }
    // If the list changed after this version was read, the numbers differ and the look-ups go back
    // to scanning, so a stale index is not used.
    laneIndex.version = version;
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

namespace {

// The lanes to look through for the road's: the road's own from the run's index, else all
// (the caller holds the station's lock).
const QVector<QSharedPointer<TollLane>>& lanesOn(const TollStation& station, qint64 roadId)
{
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const QVector<QSharedPointer<TollLane>> none;
    if (const TollStation::LaneIndex* index = station.currentLaneIndex()) {
        const auto it = index->byRoad.constFind(roadId);
        return it == index->byRoad.cend() ? none : it.value();
    }
    return station.tollLanes;
}

} // namespace

bool addTollLane(const QSharedPointer<TollLane>& lane)
{
    TollStation& station = tollStation();
    std::unique_lock<std::shared_mutex> guard(station.lock);
    // Duplicates are told by record, not by id: two records with the same id can both enter. The
    // version rises only when something was really appended.
    if (lane && !station.tollLanes.contains(lane)) {
        station.tollLanes.append(lane);
        ++station.laneListVersion;
    }
    return true;
}

bool removeTollLane(const QSharedPointer<TollLane>& lane)
{
    TollStation& station = tollStation();
    {
        // The lock covers just the list and its version. It is released before the stores are
        // called, because a shared_mutex is not recursive and a look-up made from there would
        // hang.
        std::unique_lock<std::shared_mutex> guard(station.lock);
        if (!station.tollLanes.removeOne(lane))
            return false;
        ++station.laneListVersion;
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
    if (const TollStation::LaneIndex* index = station.currentLaneIndex())
        return index->byId.value(tollLaneId);
    std::shared_lock<std::shared_mutex> guard(station.lock);
    // qAsConst keeps the loop from detaching the vector, which would be a write under a lock taken
    // for reading.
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
    if (const TollStation::LaneIndex* index = station.currentLaneIndex())
        return index->byRoad.contains(linkId);
    std::shared_lock<std::shared_mutex> guard(station.lock);
    return std::any_of(station.tollLanes.cbegin(), station.tollLanes.cend(),
                       [linkId](const QSharedPointer<TollLane>& lane) { return lane->roadID == linkId; });
}

const TollLane* tollLaneOnRoad(const TollStation& station, qint64 roadId, qint64 tollLaneId)
{
    auto first = [&](const QVector<QSharedPointer<TollLane>>& lanes) -> const TollLane* {
        for (const auto& lane : lanes)
            if (lane->roadID == roadId && lane->ID == tollLaneId)
                return lane.data();
        return nullptr;
    };
    if (station.currentLaneIndex())
        return first(lanesOn(station, roadId)); // the index does not change during the run
    std::shared_lock<std::shared_mutex> guard(station.lock);
    return first(station.tollLanes);
}

const TollLane* tollLaneById(qint64 tollLaneId)
{
    TollStation& station = tollStation();
    if (const TollStation::LaneIndex* index = station.currentLaneIndex()) {
        const TollLane* const* record = index->recordsById.find(tollLaneId);
        return record ? *record : nullptr;
    }
    // The temporary share ends with this statement; the record lives on because the station's list
    // still holds it.
    return findTollLane(tollLaneId).data();
}

QList<int> inactiveTollLaneNumbers(qint64 stationId, qint64 linkId)
{
    QList<int> numbers;
    for (TollStation* station : qAsConst(tollStationStore())) {
        if (station->id != stationId)
            continue;
        // Taken even when the index answers, because ENABLED can change during a run.
        std::shared_lock<std::shared_mutex> guard(station->lock);
        // The road is tested again since lanesOn gives the lanes of all roads when there is no
        // current index.
        for (const auto& lane : lanesOn(*station, linkId))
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
    for (const auto& lane : lanesOn(station, linkId)) {
        if (lane->roadID != linkId)
            continue;
        // A lane numbered 3 with two electronic points gives 3 twice.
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
            // The inner block frees this lock before clearRunTables takes the registry's, so the
            // two are not held together here.
            std::unique_lock<std::shared_mutex> guard(station->lock);
            station->tollLanes.clear();
            ++station->laneListVersion;
        }
        station->clearRunTables();
    }
}

} // namespace TollStations
