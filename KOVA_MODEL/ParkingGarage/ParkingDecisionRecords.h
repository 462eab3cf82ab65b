// Mirror of the six decision point tables (ParkingDecisionPoint, ParkingRouting,
// ParkingRoutingLink, ParkingRoutingLaneConnector, StaticPathTime, ParkingParam): reads them,
// writes one point whole and deletes the rows of removed points. One process-wide instance
// (parkingDecisionRecords()), GUI thread only, no lock. Every write runs inside the saver's
// transaction with every value bound; a failure fails the save.
#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>

#include "KovaModelGlobal.h"
#include "ParkingDecision.h"

class KOVA_MODEL_EXPORT ParkingDecisionRecords
{
public:
    // Replaces the content with the stored points. Rows whose owner (point, route, window) is
    // missing are skipped with a log line. False when a table cannot be read (what was read
    // stays); a file without the tables holds no point.
    bool load(QSqlDatabase& db);
    // Deletes the point's rows, its routes with their links and lane connectors and its windows
    // with their shares, and writes them again; windows are numbered 1, 2, 3 ... in list order.
    bool save(QSqlDatabase& db, const ParkingDecisionPoint& point);
    // Deletes the rows of every point removed since the load; the queue is kept until the next
    // load, so a save the saver rolls back deletes them again next time.
    bool deletePending(QSqlDatabase& db);
    // The routes and windows of one point go (before the regions they refer to are rewritten).
    bool deleteRoutesAndWindows(QSqlDatabase& db, qint64 id);
    void markRemoved(const ParkingDecisionPoint& point);
    // A removed point restored: it is no longer deleted.
    void restoreRecord(const ParkingDecisionPoint& point);
    void clear();

    const QList<ParkingDecisionPoint>& loaded() const { return mLoaded; }
    const QList<ParkingDecisionPoint>& pending() const { return mPending; }

private:
    QList<ParkingDecisionPoint> mLoaded;
    QList<ParkingDecisionPoint> mPending;
};

KOVA_MODEL_EXPORT ParkingDecisionRecords& parkingDecisionRecords();
