// The toll station: the toll lanes of the network (their records, shared with the toll lane store
// and the scene items) and the run tables of the toll lane simulation. The system works with one
// station (id 1), created on first use of tollStationStore() and kept for the program's lifetime.
// The lane list is changed on the GUI thread while no run goes; during a run the time-window
// update writes the lanes' ENABLED under the station's lock, which the workers' look-ups read.
// The look-ups by id and by road answer from tables made at run start without the lock as long
// as the lane list is the one they were made from (laneListVersion).
#pragma once
#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <atomic>
#include <deque>
#include <shared_mutex>

#include "KovaModelGlobal.h"
#include "TollIdTable.h"
#include "TollLane.h"
#include "TollLaneSim.h"
#include "VehicleIdIndex.h"

class KOVA_MODEL_EXPORT TollStation
{
public:
    virtual ~TollStation() = default;

    qint64 id = 1;
    QString name;
    QVector<QSharedPointer<TollLane>> tollLanes; // in insertion order, each record once
    mutable std::shared_mutex lock;              // guards tollLanes and their ENABLED
    std::atomic<quint64> laneListVersion{0};     // raised whenever tollLanes changes

    // Look-ups into tollLanes made at run start, valid while laneListVersion equals version.
    struct LaneIndex
    {
        quint64 version = ~quint64(0);
        QHash<qint64, QSharedPointer<TollLane>> byId;            // the first lane of each id
        TollIdTable<const TollLane*> recordsById;                // byId's records, for the hooks
        QHash<qint64, QVector<QSharedPointer<TollLane>>> byRoad; // in list order
    };
    LaneIndex laneIndex;
    // Remakes laneIndex from the lanes given, read under the lock at the version given (run
    // start); dropLaneIndex when the run ends, after which the look-ups scan under the lock.
    void indexLanes(const QVector<QSharedPointer<TollLane>>& lanes, quint64 version);
    void dropLaneIndex() { laneIndex = LaneIndex(); }
    // The index when it still describes tollLanes, else null.
    const LaneIndex* currentLaneIndex() const
    {
        return laneIndex.version == laneListVersion.load(std::memory_order_acquire) ? &laneIndex : nullptr;
    }

    // Run tables (TollLaneSim): filled at run start before the workers run, then read by them.
    QHash<qint64, QHash<int, QVector<TollSegment>>> linkSegments;
    // linkSegments by link as a table by lane number (sharing the segments), made after them.
    QHash<qint64, QVector<QVector<TollSegment>>> linkSegmentsByLane;
    QHash<qint64, QHash<int, TollSegment>> connectorSegments;
    // Toll lane id -> vehicle id -> service; changed by the workers under registryLock
    // (TollLaneSim::registerService), emptied by clearServices.
    QHash<qint64, QHash<long, TollServiceRecord>> serviceRegistry;
    mutable std::shared_mutex registryLock;
    // The registry by vehicle, for the look-ups of the vehicles' steps without the lock: each
    // service enters it in the critical section that enters it in the registry, as a node naming
    // its toll lane and chained to the vehicle's earlier services. A service never changes once
    // entered, and nodes stay until clearServices or growServiceIndex (no worker drives then).
    // When the index refused a service (full), the look-ups also ask the registry under the lock.
    struct ServiceNode
    {
        qint64 tollLaneId = 0;
        TollServiceRecord record;
        const ServiceNode* next = nullptr; // the vehicle's earlier service, or null
    };
    VehicleIdIndex<const ServiceNode> serviceIndex;
    std::deque<ServiceNode> serviceNodes; // written under registryLock
    // A number no other content of a service index of this process had (never 0), taken anew
    // whenever the index is emptied or remade (no worker drives then): the nodes stand while it
    // does, so what a vehicle's decision kept of the index is read under it.
    quint64 serviceGeneration = newServiceGeneration();
    static quint64 newServiceGeneration();
    // Enters a new service of the vehicle in the index (under registryLock, writer).
    void indexService(long vehicleId, qint64 tollLaneId, const TollServiceRecord& record);
    // Empties the registry and its index (no worker drives).
    void clearServices();
    // Between batches (no worker drives): remakes the index larger when it filled up.
    void growServiceIndex();

    void clearRunTables();
};

// The stations; always exactly one after the first call.
KOVA_MODEL_EXPORT QVector<TollStation*>& tollStationStore();
KOVA_MODEL_EXPORT TollStation& tollStation();

namespace TollStations {

// Adds the record to the station (once); true.
KOVA_MODEL_EXPORT bool addTollLane(const QSharedPointer<TollLane>& lane);
// Removes the record; when it was there, drops the first route of every decision point to it and
// queues its rows for deletion. False when it was not in the station.
KOVA_MODEL_EXPORT bool removeTollLane(const QSharedPointer<TollLane>& lane);
// Undo of removeTollLane: back into the station and the store's stored rows.
KOVA_MODEL_EXPORT bool restoreTollLane(const QSharedPointer<TollLane>& lane);
// The record of the id in the station (any station id given is ignored), or null.
KOVA_MODEL_EXPORT QSharedPointer<TollLane> findTollLane(qint64 tollLaneId);
KOVA_MODEL_EXPORT QVector<QSharedPointer<TollLane>> allTollLanes();
KOVA_MODEL_EXPORT bool hasTollLaneOnLink(const TollStation& station, qint64 linkId);
// The station's first lane of the id on the road, or null.
KOVA_MODEL_EXPORT const TollLane* tollLaneOnRoad(const TollStation& station, qint64 roadId, qint64 tollLaneId);
// findTollLane's record for the hooks, without taking a share of it: valid while the lane list
// does not change.
KOVA_MODEL_EXPORT const TollLane* tollLaneById(qint64 tollLaneId);
// Lane numbers of the out-of-service toll lanes on the link (station by id; none: empty).
KOVA_MODEL_EXPORT QList<int> inactiveTollLaneNumbers(qint64 stationId, qint64 linkId);
// For each toll lane on the link, its lane number once per electronic-only toll point.
KOVA_MODEL_EXPORT QList<int> etcOnlyLaneNumbers(qint64 linkId);
// Empties the station (network closed or reopened).
KOVA_MODEL_EXPORT void clear();

} // namespace TollStations
