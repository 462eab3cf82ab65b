// The detector store of single-network databases (schema versions up to 5): SQLite files, so the statements use
// SQLite's dialect.
#pragma once
#include "DetectorStore.h"

class KOVA_DB_EXPORT DetectorStoreV5 : public DetectorStore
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

private:
    // Runs the insert statement of one detector row with the record's values (ZoneRowWriter), in a transaction
    // of its own when asked.
    template <typename Record> bool writeRow(const QString& statement, const Record& record, bool ownTransaction);
};
