// Mirror of the toll decision tables (decision points, toll routes with their links and lane
// connectors, the static-path shares): reads them when a network opens, writes a decision point
// whole when the network is saved, and queues the rows of removed decision points for deletion so
// that a removal can be undone until the next save. One process-wide instance
// (tollDecisionRecords()), GUI thread only. Every write runs inside the caller's (the saver's)
// transaction and a failure fails it.
#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVector>

#include "KovaModelGlobal.h"
#include "TollDecision.h"

class KOVA_MODEL_EXPORT TollDecisionRecords
{
public:
    // Empties the store and reads the seven tables (a file without them holds no decision
    // point). Routes, links, lane connectors and shares whose parent is missing are dropped with
    // a log line. False when a table cannot be read (what was read stays).
    bool load(QSqlDatabase& db);
    // Writes the record whole (its row, its routes and its static-path rows replace the stored
    // ones). False at the first failing statement.
    bool save(QSqlDatabase& db, const TollDecisionPoint& record);
    // Queues the record's rows for deletion; a stored copy moves to the removed list.
    void removeRecord(const TollDecisionPoint& record);
    // Undo of removeRecord.
    void restoreRecord(const TollDecisionPoint& record);
    // Deletes the rows of every queued decision point. False at the first failure (the queue
    // stays); the queue empties when all succeeded.
    bool deletePending(QSqlDatabase& db);
    void clear();

    const QHash<qint64, TollDecisionPoint>& records() const { return mRecords; }
    const QVector<TollDecisionPoint>& pendingDeletion() const { return mPending; }

private:
    QList<TollDecisionPoint> mRemoved;
    QHash<qint64, TollDecisionPoint> mRecords;
    QVector<TollDecisionPoint> mPending;
};

KOVA_MODEL_EXPORT TollDecisionRecords& tollDecisionRecords();

// The registry of decision points during editing (GUI thread).
namespace TollDecisionPoints {
KOVA_MODEL_EXPORT void registerPoint(const std::shared_ptr<TollDecisionPoint>& point);
// Takes the point out of the registry and queues its rows for deletion; false when unknown.
KOVA_MODEL_EXPORT bool unregisterPoint(qint64 id);
// Undo of unregisterPoint.
KOVA_MODEL_EXPORT void restorePoint(const std::shared_ptr<TollDecisionPoint>& point);
} // namespace TollDecisionPoints
