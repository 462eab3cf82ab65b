// Mirror of the tables TollLane and TollPoint: loads them, writes one toll lane with its points
// when the network is saved, and queues the rows of removed toll lanes for deletion so that a
// removal can be undone until the next save. One process-wide instance (tollLaneStore()), GUI
// thread only, no lock. Every write runs inside the caller's (the saver's) transaction.
#pragma once
#include <QList>
#include <QSqlDatabase>

#include "KovaModelGlobal.h"
#include "TollLane.h"

class KOVA_MODEL_EXPORT TollLaneStore
{
public:
    // Empties the three collections and reads both tables from db (a file without them holds no
    // toll lane). Nothing is written: a point stored without identity gets one when its lane is
    // saved. False when a table cannot be read (what was read stays).
    bool load(QSqlDatabase& db);
    // Writes the lane's row and its point rows, replacing any rows of the same id; points
    // without identity get one. False (the save fails) when a statement or a draw fails.
    bool save(QSqlDatabase& db, const TollLane& lane);
    // Queues the lane's rows for deletion; a stored copy moves to the removed list.
    void markRemoved(const TollLane& lane);
    // Undo of markRemoved: the removed copy returns, one queued deletion of the id is dropped.
    void restore(const TollLane& lane);
    // Deletes the rows of every queued lane. False at the first failure (the queue stays);
    // the queue empties when all succeeded.
    bool flushDeletes(QSqlDatabase& db);
    // Forgets everything (network closed).
    void clear();

    const QList<TollLane>& storedLanes() const { return mStored; }
    const QList<TollLane>& removedLanes() const { return mRemoved; }
    const QList<TollLane>& pendingDeletes() const { return mPending; }

private:
    QList<TollLane> mStored;
    QList<TollLane> mRemoved;
    QList<TollLane> mPending; // the same id may occur more than once
};

KOVA_MODEL_EXPORT TollLaneStore& tollLaneStore();
