// The zone store of single-network databases (schema versions up to 5). Ids go into the statements as decimal
// numbers; columns are read by name without regard to letter case, a missing column or NULL reading as 0, false or
// the empty text.
#pragma once
#include "ZoneStore.h"

class KOVA_DB_EXPORT ZoneStoreV5 : public ZoneStore
{
public:
    using ZoneStore::ZoneStore;

protected:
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
    // Runs a fixed id statement of a zone table when that table exists; see the id lists.
    bool appendIdsOfTable(const QString& table, const QString& statement, QList<long>& ids);
};
