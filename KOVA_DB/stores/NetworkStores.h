// The record stores of one network in one database, each made on first use for the layout the
// database's schema version calls for (the version is read once, when the stores are made):
// the single-network implementation below schema 6, the multi-network one from 6 on. The
// document's reader and writer hold one over the connection they read or write; a loader
// thread makes one over its clone; a plug-in or script reaches the open network's stores
// through the interface classes it uses today.
//
// Not owned: the connection (the caller's, which outlives the stores). Used by the thread that
// owns the connection.
#pragma once
#include <QSqlDatabase>

#include <memory>

#include "KovaDbGlobal.h"

class NetStore;
class RoadStore;
class SettingsStore;
class SignalStore;
class PedestrianStore;
class DetectorStore;
class ZoneStore;
class DemandStore;
class VehicleTypeStore;
class TransitStore;
class IdTable;
class LogStore;
class LayerStore;
class RemovalStore;
class DictionaryStore;

class KOVA_DB_EXPORT NetworkStores
{
public:
    // Stores of network netId over db, for the schema version stored in db.
    NetworkStores(QSqlDatabase& db, long netId);
    // The same for a schema version the caller read already.
    NetworkStores(QSqlDatabase& db, long netId, int schema);
    ~NetworkStores();
    NetworkStores(const NetworkStores&) = delete;
    // Brings the stores' class-wide state back to its start: the open network's file as at the
    // start (NetworkFile::reset: default connection settings, schema version 2, no vouched
    // file), no crosswalk lamp or link waiting for its ids, the id table's test seam off. For a
    // host that starts over, and for tests.
    static void resetState();
    NetworkStores& operator=(const NetworkStores&) = delete;

    QSqlDatabase& connection() const { return *mpDb; }
    long netId() const { return mNetId; }
    int schema() const { return mSchema; }
    // True for the layout of several networks in one database (schema 6 and later).
    bool multiNet() const { return mSchema >= 6; }

    NetStore& netStore();
    RoadStore& roadStore();
    SettingsStore& settingsStore();
    SignalStore& signalStore();
    PedestrianStore& pedestrianStore();
    DetectorStore& detectorStore();
    ZoneStore& zoneStore();
    DemandStore& demandStore();
    VehicleTypeStore& vehicleTypeStore();
    TransitStore& transitStore();
    LogStore& logStore();
    LayerStore& layerStore();
    RemovalStore& removalStore();
    // The dictionary rows of a new network (one implementation for every layout).
    DictionaryStore& dictionaryStore();
    // The id table over the stores' connection, made on first use for the network open then
    // (see IdTable).
    IdTable& idTable();

private:
    // The store in slot, made for the layout on first use.
    template <class Store, class SingleNet, class MultiNet> Store& made(std::unique_ptr<Store>& slot);

    QSqlDatabase* mpDb;
    long mNetId;
    int mSchema;
    std::unique_ptr<NetStore> mpNets;
    std::unique_ptr<RoadStore> mpRoad;
    std::unique_ptr<SettingsStore> mpSettings;
    std::unique_ptr<SignalStore> mpSignals;
    std::unique_ptr<PedestrianStore> mpPedestrians;
    std::unique_ptr<DetectorStore> mpDetectors;
    std::unique_ptr<ZoneStore> mpZones;
    std::unique_ptr<DemandStore> mpDemand;
    std::unique_ptr<VehicleTypeStore> mpVehicleTypes;
    std::unique_ptr<TransitStore> mpTransit;
    std::unique_ptr<LogStore> mpLog;
    std::unique_ptr<LayerStore> mpLayers;
    std::unique_ptr<RemovalStore> mpRemoval;
    std::unique_ptr<DictionaryStore> mpDictionary;
    std::unique_ptr<IdTable> mpIds;
};
