// The store of the detector records: signal-actuation vehicle detectors with the vehicle types they react to, data
// collectors, queue counters and travel-time detectors. DetectorStoreV5 serves databases of one network (schema
// versions up to 5), DetectorStoreV6 those of several (schema 6 and later, every row keyed by its network);
// NetworkStores makes the one the database needs. Positions and lengths are stored as the records hold them (scene
// px). Every call answers its failures with its value (StoreReply). Writers: with ownTransaction a call runs in a
// transaction of its own, committed only when every statement succeeded and rolled back otherwise (a caller's open
// transaction is joined); without it the caller (the saver) owns the transaction. Every row is tried even after a
// failure; the answer is true only when every statement succeeded. Null records are refused (false, nothing
// written); null texts are stored as empty texts. Readers: records returned by pointer are new and owned by the
// caller; a failed select reads as no row (nothing recorded). Id lists append ascending ids to the caller's list
// (never cleared); false when the select failed. On databases of one network, the lists of collectors, queue
// counters and travel-time detectors name only detectors whose roads (both, for a travel-time detector) are stored
// links or connectors. Threads: see RecordStore; the vehicle-type lookups lock ghVehicleType.
#pragma once
#include "VehicleDrivInfoCollector.h"

#include "RecordStore.h"

class VehicleDetector;
class VehicleQueueCounter;
class VehicleTravelDetector;

class KOVA_DB_EXPORT DetectorStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // Vehicle detectors (signal actuation): the detector row and one DetectorVehiType row per vehicle type, in
    // list order, every row tried. The reader looks the types up in ghVehicleType; a NULL toLaneNumber keeps
    // -1; null without a row.
    StoreReply<bool> insertVehicleDetector(VehicleDetector* detector, bool ownTransaction)
    {
        return run([&] { return writeVehicleDetector(detector, ownTransaction); });
    }
    StoreReply<VehicleDetector*> vehicleDetector(long id)
    {
        return run([&] { return readVehicleDetector(id); });
    }
    StoreReply<bool> vehicleDetectorIds(QList<long>& ids)
    {
        return run([&] { return appendVehicleDetectorIds(ids); });
    }

    // Data collectors: the reader answers a default collector when there is no row.
    StoreReply<bool> insertCollector(const VehicleDrivInfoCollector& collector, bool ownTransaction)
    {
        return run([&] { return writeCollector(collector, ownTransaction); });
    }
    StoreReply<VehicleDrivInfoCollector> collector(long id)
    {
        return run([&] { return readCollector(id); });
    }
    StoreReply<bool> collectorIds(QList<long>& ids)
    {
        return run([&] { return appendCollectorIds(ids); });
    }

    // Queue counters: the reader never answers null (a new default counter without a row).
    StoreReply<bool> insertQueueCounter(VehicleQueueCounter* counter, bool ownTransaction)
    {
        return run([&] { return writeQueueCounter(counter, ownTransaction); });
    }
    StoreReply<VehicleQueueCounter*> queueCounter(long id)
    {
        return run([&] { return readQueueCounter(id); });
    }
    StoreReply<bool> queueCounterIds(QList<long>& ids)
    {
        return run([&] { return appendQueueCounterIds(ids); });
    }

    // Travel-time detectors: null without a row.
    StoreReply<bool> insertTravelDetector(VehicleTravelDetector* detector, bool ownTransaction)
    {
        return run([&] { return writeTravelDetector(detector, ownTransaction); });
    }
    StoreReply<VehicleTravelDetector*> travelDetector(long id)
    {
        return run([&] { return readTravelDetector(id); });
    }
    StoreReply<bool> travelDetectorIds(QList<long>& ids)
    {
        return run([&] { return appendTravelDetectorIds(ids); });
    }

protected:
    virtual bool writeVehicleDetector(VehicleDetector* detector, bool ownTransaction) = 0;
    virtual VehicleDetector* readVehicleDetector(long id) = 0;
    virtual bool appendVehicleDetectorIds(QList<long>& ids) = 0;
    virtual bool writeCollector(const VehicleDrivInfoCollector& collector, bool ownTransaction) = 0;
    virtual VehicleDrivInfoCollector readCollector(long id) = 0;
    virtual bool appendCollectorIds(QList<long>& ids) = 0;
    virtual bool writeQueueCounter(VehicleQueueCounter* counter, bool ownTransaction) = 0;
    virtual VehicleQueueCounter* readQueueCounter(long id) = 0;
    virtual bool appendQueueCounterIds(QList<long>& ids) = 0;
    virtual bool writeTravelDetector(VehicleTravelDetector* detector, bool ownTransaction) = 0;
    virtual VehicleTravelDetector* readTravelDetector(long id) = 0;
    virtual bool appendTravelDetectorIds(QList<long>& ids) = 0;
};
