// The zone store of multi-network databases (schema 6 and later): every statement keeps to the store's network.
#pragma once
#include "ZoneStore.h"

class KOVA_DB_EXPORT ZoneStoreV6 : public ZoneStore
{
public:
    using ZoneStore::ZoneStore;

protected:
    // The accident zone of the store's network with its lanes and intervals; null when the network has no
    // row with that id (another network's zone of the same id is not read).
    AccidentZone* readAccidentZone(long accidentZoneId) override;
    bool appendAccidentZoneIds(QList<long>& ids) override;
    LimitedZone* readLimitedZone(long limitedZoneId) override;
    bool appendLimitedZoneIds(QList<long>& ids) override;
    RoadWorkZone* readRoadWorkZone(long roadWorkZoneId) override;
    bool appendRoadWorkZoneIds(QList<long>& ids) override;
    Reconstruction* readReconstruction(long reconstructionId) override;
    bool appendReconstructionIds(QList<long>& ids) override;
    bool writeReduceSpeedArea(ReduceSpeedArea* area, bool ownTransaction) override;
    ReduceSpeedArea* readReduceSpeedArea(long reduceSpeedAreaId) override;
    bool appendReduceSpeedAreaIds(QList<long>& ids) override;

private:
    // One id column of a table for the network, ascending, appended to ids.
    bool appendIds(const char* table, const char* netColumn, const char* idColumn, QList<long>& ids);
    // Lane ranges of a zone from a "...WithLane" table, ordered by lane number.
    QList<struct ZoneLane*> lanes(const char* table, const char* netColumn, const char* idColumn, long zoneId);
};
