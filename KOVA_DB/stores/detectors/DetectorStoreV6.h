// The detector store of multi-network databases (schema 6 and later): every statement keeps to the store's network.
#pragma once
#include "DetectorStore.h"

// Fills in the hooks that DetectorStore's public calls reach through run, with a writer, a reader
// and an id lister for each of the four detector kinds. Only the collector is read by value; the
// other readers hand out pointers. No state is added, as connection and network come from the
// bases.
class KOVA_DB_EXPORT DetectorStoreV6 : public DetectorStore
{
public:
    using DetectorStore::DetectorStore;

protected:
    bool writeVehicleDetector(VehicleDetector* detector, bool ownTransaction) override;
    VehicleDetector* readVehicleDetector(long id) override;
    bool appendVehicleDetectorIds(QList<long>& ids) override;
    bool writeCollector(const VehicleDrivInfoCollector& collector, bool ownTransaction) override;
    VehicleDrivInfoCollector readCollector(long id) override;
    bool appendCollectorIds(QList<long>& ids) override;
    bool writeQueueCounter(VehicleQueueCounter* counter, bool ownTransaction) override;
    VehicleQueueCounter* readQueueCounter(long id) override;
    bool appendQueueCounterIds(QList<long>& ids) override;
    bool writeTravelDetector(VehicleTravelDetector* detector, bool ownTransaction) override;
    VehicleTravelDetector* readTravelDetector(long id) override;
    bool appendTravelDetectorIds(QList<long>& ids) override;
};
