// The transit store of single-network databases (schema versions up to 5).
#pragma once
#include "TransitStore.h"

// Rows are found by their ids alone: the selects name no network, and the writers hand TransitRows
// an empty QVariant where TransitStoreV6 passes its network id.
class KOVA_DB_EXPORT TransitStoreV5 : public TransitStore
{
public:
    using TransitStore::TransitStore;

protected:
    bool writeStation(BusStation* station, bool ownTransaction) override;
    BusStation* readStation(long stationId) override;
    bool appendStationIds(QList<long>& ids) override;
    bool writeLine(BusLine* line, bool ownTransaction) override;
    BusLine* readLine(long lineId) override;
    bool appendLineIds(QList<long>& ids) override;
};
