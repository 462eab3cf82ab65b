// The store of the zone records: accident, limited and road-work zones with their lanes, reconstructions with their
// passage points, and reduced-speed areas with their intervals and per-type speeds. ZoneStoreV5 serves databases of
// one network (schema versions up to 5), ZoneStoreV6 those of several (schema 6 and later, every row keyed by its
// network); NetworkStores makes the one the database needs. The zones' own rows are written by their items. Every
// call answers its failures with its value (StoreReply). Writers: with ownTransaction a call runs in a transaction
// of its own, committed only when every statement succeeded and rolled back otherwise (a caller's open transaction
// is joined); without it the caller (the saver) owns the transaction. Readers: a new record (owned by the caller,
// with its lanes, intervals, points and speeds), or null when the network has no row with that id; a failed select
// reads as no row and a failed child select leaves that list empty (nothing recorded). Id lists append ascending
// ids to the caller's list (never cleared); true with nothing appended when the kind's table is missing (older
// files); false when the select failed (recorded). Threads: see RecordStore.
#pragma once

#include "RecordStore.h"

class AccidentZone;
class LimitedZone;
class Reconstruction;
class ReduceSpeedArea;
class RoadWorkZone;

class KOVA_DB_EXPORT ZoneStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // Accident, limited and road-work zones with their lanes (and an accident zone's intervals),
    // reconstructions with their passage points.
    StoreReply<AccidentZone*> accidentZone(long accidentZoneId)
    {
        return run([&] { return readAccidentZone(accidentZoneId); });
    }
    StoreReply<bool> accidentZoneIds(QList<long>& ids)
    {
        return run([&] { return appendAccidentZoneIds(ids); });
    }
    StoreReply<LimitedZone*> limitedZone(long limitedZoneId)
    {
        return run([&] { return readLimitedZone(limitedZoneId); });
    }
    StoreReply<bool> limitedZoneIds(QList<long>& ids)
    {
        return run([&] { return appendLimitedZoneIds(ids); });
    }
    StoreReply<RoadWorkZone*> roadWorkZone(long roadWorkZoneId)
    {
        return run([&] { return readRoadWorkZone(roadWorkZoneId); });
    }
    StoreReply<bool> roadWorkZoneIds(QList<long>& ids)
    {
        return run([&] { return appendRoadWorkZoneIds(ids); });
    }
    StoreReply<Reconstruction*> reconstruction(long reconstructionId)
    {
        return run([&] { return readReconstruction(reconstructionId); });
    }
    StoreReply<bool> reconstructionIds(QList<long>& ids)
    {
        return run([&] { return appendReconstructionIds(ids); });
    }

    // Reduced-speed areas with their intervals and per-type speeds: the writer writes the area row, then per
    // interval its row and its vehicle-type speeds (interval and speed rows replace stored rows of the same
    // key), every row tried. The reader's area comes with its intervals and their vehicle-type speeds; the
    // caller releases them (ReduceSpeedInterval::releaseVehiType, ReduceSpeedArea::releaseSpeedInterval).
    StoreReply<bool> insertReduceSpeedArea(ReduceSpeedArea* area, bool ownTransaction)
    {
        return run([&] { return writeReduceSpeedArea(area, ownTransaction); });
    }
    StoreReply<ReduceSpeedArea*> reduceSpeedArea(long reduceSpeedAreaId)
    {
        return run([&] { return readReduceSpeedArea(reduceSpeedAreaId); });
    }
    StoreReply<bool> reduceSpeedAreaIds(QList<long>& ids)
    {
        return run([&] { return appendReduceSpeedAreaIds(ids); });
    }

protected:
    // Without a network filter: the statements of single-network files. ZoneStoreV6 keeps to its network.
    virtual AccidentZone* readAccidentZone(long accidentZoneId);
    virtual bool appendAccidentZoneIds(QList<long>& ids) = 0;
    virtual LimitedZone* readLimitedZone(long limitedZoneId) = 0;
    virtual bool appendLimitedZoneIds(QList<long>& ids) = 0;
    virtual RoadWorkZone* readRoadWorkZone(long roadWorkZoneId) = 0;
    virtual bool appendRoadWorkZoneIds(QList<long>& ids) = 0;
    virtual Reconstruction* readReconstruction(long reconstructionId) = 0;
    virtual bool appendReconstructionIds(QList<long>& ids) = 0;
    virtual bool writeReduceSpeedArea(ReduceSpeedArea* area, bool ownTransaction) = 0;
    virtual ReduceSpeedArea* readReduceSpeedArea(long reduceSpeedAreaId) = 0;
    virtual bool appendReduceSpeedAreaIds(QList<long>& ids) = 0;
    // The lane entries of a zone from a fixed "select * from ...WithLane" statement with the zone id for %1.
    QList<struct ZoneLane*> laneRows(const QString& statement, long zoneId);
};
