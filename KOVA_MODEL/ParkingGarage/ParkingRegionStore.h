// Mirror of the tables ParkingRegion and ParkingStall: loads them, writes a region with all its
// stalls when the network is saved, and queues the rows of removed regions for deletion so that a
// removal can be undone until the next save. One process-wide instance (parkingRegionStore()),
// GUI thread only, no lock. Every write runs inside the saver's transaction, every value bound.
#pragma once
#include <QList>
#include <QSqlDatabase>

#include "KovaModelGlobal.h"
#include "ParkingRegion.h"

class KOVA_MODEL_EXPORT ParkingRegionStore
{
public:
    // Empties both lists and reads both tables (a file without them holds no region). Stalls are
    // sorted by location; a stall without its region is skipped and a region whose stall strategy
    // is outside 0 to 3 is loaded with a log line naming it. A stall stored without identity (an
    // older file) is given one in memory; nothing is written, its row takes it when its region is
    // saved. False when a table cannot be read or such an identity could not be drawn (the stall
    // is loaded without one then, and the save draws it).
    bool load(QSqlDatabase& db);
    // Writes the region's row (all columns, its link and lane too) and its stall rows, replacing
    // any rows of the same id; stalls without identity get one. False (the save fails) when a
    // statement or a draw fails.
    bool save(QSqlDatabase& db, const ParkingRegion& region);
    // Deletes the rows of every queued region; false at the first failure. The queue is kept until
    // the next load, so a save the saver rolls back deletes again next time.
    bool deletePending(QSqlDatabase& db);
    void queueDeletion(const ParkingRegion& region);
    // Drops the first queued deletion of the id (a removed region restored).
    void unqueueDeletion(qint64 id);
    void clear();

    const QList<ParkingRegion>& loaded() const { return mLoaded; }
    const QList<ParkingRegion>& pending() const { return mPending; }

private:
    QList<ParkingRegion> mLoaded;
    QList<ParkingRegion> mPending;
};

KOVA_MODEL_EXPORT ParkingRegionStore& parkingRegionStore();
