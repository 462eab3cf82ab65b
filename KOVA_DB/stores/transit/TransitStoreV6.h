// The transit store of multi-network databases (schema 6 and later): every statement keeps to the store's network.
#pragma once
#include "TransitStore.h"

class KOVA_DB_EXPORT TransitStoreV6 : public TransitStore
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
