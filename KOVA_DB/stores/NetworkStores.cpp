/*
 * Hands out the record stores of one network, building each when first asked for and returning the
 * same object afterwards. A getter passes its slot to made(), which picks one class of a pair by
 * multiNet() and gives it the connection, network id and schema fixed at construction. The
 * dictionary store and the id table have one class each and fill their slots themselves. The
 * returned references point to objects owned here, so they end with this object.
 */
#include "NetworkStores.h"

#include "DbOpenRefusal.h"
#include "DemandStoreV5.h"
#include "DemandStoreV6.h"
#include "DetectorStoreV5.h"
#include "DetectorStoreV6.h"
#include "DictionaryStore.h"
#include "IdTable.h"
#include "LayerStoreV5.h"
#include "LayerStoreV6.h"
#include "LogStoreV5.h"
#include "LogStoreV6.h"
#include "NetStoreV5.h"
#include "NetStoreV6.h"
#include "NetworkFile.h"
#include "NetworkLayout.h"
#include "PedestrianStoreV5.h"
#include "PedestrianStoreV6.h"
#include "PendingRoadLanes.h"
#include "RoadStoreV5.h"
#include "RoadStoreV6.h"
#include "RemovalStoreV5.h"
#include "RemovalStoreV6.h"
#include "SettingsStoreV5.h"
#include "SettingsStoreV6.h"
#include "SignalStoreV5.h"
#include "SignalStoreV6.h"
#include "TransitStoreV5.h"
#include "TransitStoreV6.h"
#include "VehicleTypeStoreV5.h"
#include "VehicleTypeStoreV6.h"
#include "ZoneStoreV5.h"
#include "ZoneStoreV6.h"

// The version is not read again: after a schema upgrade on this connection, a new object is needed
// to get stores of the other layout.
NetworkStores::NetworkStores(QSqlDatabase& db, long netId)
    : NetworkStores(db, netId, static_cast<int>(NetworkLayout::storedVersion(db)))
{}

NetworkStores::NetworkStores(QSqlDatabase& db, long netId, int schema) : mpDb(&db), mNetId(netId), mSchema(schema) {}

// Defined here, where the store headers are included: the class header only forward-declares the
// stores, and unique_ptr needs complete types to delete them.
NetworkStores::~NetworkStores() = default;

// Schema 5 makes multiNet() false and builds SingleNet; schema 6 builds MultiNet. Both must
// convert to Store and take the same three constructor arguments.
template <class Store, class SingleNet, class MultiNet> Store& NetworkStores::made(std::unique_ptr<Store>& slot)
{
    if (!slot) {
        if (multiNet())
            slot = std::make_unique<MultiNet>(*mpDb, mNetId, mSchema);
        else
            slot = std::make_unique<SingleNet>(*mpDb, mNetId, mSchema);
    }
    return *slot;
}

NetStore& NetworkStores::netStore()
{
    return made<NetStore, NetStoreV5, NetStoreV6>(mpNets);
}

RoadStore& NetworkStores::roadStore()
{
    return made<RoadStore, RoadStoreV5, RoadStoreV6>(mpRoad);
}

SettingsStore& NetworkStores::settingsStore()
{
    return made<SettingsStore, SettingsStoreV5, SettingsStoreV6>(mpSettings);
}

SignalStore& NetworkStores::signalStore()
{
    return made<SignalStore, SignalStoreV5, SignalStoreV6>(mpSignals);
}

PedestrianStore& NetworkStores::pedestrianStore()
{
    return made<PedestrianStore, PedestrianStoreV5, PedestrianStoreV6>(mpPedestrians);
}

DetectorStore& NetworkStores::detectorStore()
{
    return made<DetectorStore, DetectorStoreV5, DetectorStoreV6>(mpDetectors);
}

ZoneStore& NetworkStores::zoneStore()
{
    return made<ZoneStore, ZoneStoreV5, ZoneStoreV6>(mpZones);
}

DemandStore& NetworkStores::demandStore()
{
    return made<DemandStore, DemandStoreV5, DemandStoreV6>(mpDemand);
}

VehicleTypeStore& NetworkStores::vehicleTypeStore()
{
    return made<VehicleTypeStore, VehicleTypeStoreV5, VehicleTypeStoreV6>(mpVehicleTypes);
}

TransitStore& NetworkStores::transitStore()
{
    return made<TransitStore, TransitStoreV5, TransitStoreV6>(mpTransit);
}

LogStore& NetworkStores::logStore()
{
    return made<LogStore, LogStoreV5, LogStoreV6>(mpLog);
}

LayerStore& NetworkStores::layerStore()
{
    return made<LayerStore, LayerStoreV5, LayerStoreV6>(mpLayers);
}

RemovalStore& NetworkStores::removalStore()
{
    return made<RemovalStore, RemovalStoreV5, RemovalStoreV6>(mpRemoval);
}

DictionaryStore& NetworkStores::dictionaryStore()
{
    if (!mpDictionary)
        mpDictionary = std::make_unique<DictionaryStore>(*mpDb, mNetId, mSchema);
    return *mpDictionary;
}

IdTable& NetworkStores::idTable()
{
    // Built from the connection alone; the network id and schema held here are not passed on.
    if (!mpIds)
        mpIds = std::make_unique<IdTable>(*mpDb);
    return *mpIds;
}

// Touches static state only: stores an existing object has already made stay in their slots.
void NetworkStores::resetState()
{
    DbOpenRefusal::forgetVouch();
    NetworkFile::ofOpenNetwork().reset();
    IdTable::failDrawForTest(0);
    SignalStoreV5::forgetPendingLamps();
    PendingRoadLanes::forget();
}
