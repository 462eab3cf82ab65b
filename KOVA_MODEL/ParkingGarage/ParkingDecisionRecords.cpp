/*
 * Loads the parking decision points with their routes, windows and shares into memory and writes
 * or deletes them row by row. Loading goes from owner to dependent: points, routes, links and lane
 * connectors, windows, then shares, each attached to an owner read before it. Saving a point
 * deletes its old rows, inserts the new ones and then updates the copy in mLoaded. Removed points
 * are queued in mPending for deletePending, unless restoreRecord takes them out first. Deletes and
 * inserts run in chains where the first failure keeps the later ones from running.
 */
#include "ParkingDecisionRecords.h"

#include <QSqlQuery>
#include <QVariant>

#include <spdlog/spdlog.h>

#include "DbSchemaProbe.h"
#include "DecisionRoutes.h"
#include "ModelTables.h"
#include "RecordIndex.h"

namespace {

// Runs one statement with its values bound; a failure is logged and recorded for the save.
bool runParkingStatement(QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (const QVariant& v : values)
        query.addBindValue(v);
    return ModelTables::execLogged(query, "parking decision point");
}

decisionroutes::Runner parkingRunner(QSqlDatabase& db)
{
    // The runner keeps a reference to db, so it must not outlive the connection object passed in;
    // the callers here use it within one expression.
    return [&db](const QString& statement, const QVariantList& values) {
        return runParkingStatement(db, statement, values);
    };
}

// The rows of one point, its routes and its windows go.
bool deleteParkingPointRows(QSqlDatabase& db, qint64 id, bool pointRowToo)
{
    const QVariantList key{id};
    // The chain stops at the first failed delete and the caller gets false. The point's own row
    // goes last, after the rows that carry its ID.
    bool ok = runParkingStatement(db, QStringLiteral("delete from StaticPathTime where parkingDeciPointID = ?"), key) &&
              runParkingStatement(db, QStringLiteral("delete from ParkingParam where parkingDeciPointID = ?"), key) &&
              decisionroutes::deleteRoutes(parkingRunner(db), QStringLiteral("Parking"),
                                           QStringLiteral("parkingDeciPointID"), id);
    if (ok && pointRowToo)
        ok = runParkingStatement(db, QStringLiteral("delete from ParkingDecisionPoint where id = ?"), key);
    return ok;
}

// The pointer leads into the list itself and holds only until the list next grows, which is why
// load reads all points before it looks any up. Null when no point has the ID.
ParkingDecisionPoint* parkingPointById(QList<ParkingDecisionPoint>& points, qint64 id)
{
    for (ParkingDecisionPoint& p : points)
        if (p.id == id)
            return &p;
    return nullptr;
}

} // namespace

ParkingDecisionRecords& parkingDecisionRecords()
{
    static ParkingDecisionRecords records;
    return records;
}

void ParkingDecisionRecords::clear()
{
    mLoaded.clear();
    mPending.clear();
}

bool ParkingDecisionRecords::load(QSqlDatabase& db)
{
    // Comes before the table check, so a database without the table leaves both lists empty
    // instead of keeping points read earlier.
    clear();
    if (!DbSchemaProbe::tableExists(db, QStringLiteral("ParkingDecisionPoint")))
        return true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select id, name, linkID, location from ParkingDecisionPoint")))
        return false;
    while (q.next()) {
        ParkingDecisionPoint p;
        p.id = q.value(0).toLongLong();
        p.name = q.value(1).toString();
        p.linkID = q.value(2).toLongLong();
        p.location = q.value(3).toDouble();
        mLoaded.append(p);
    }
    // Routes by ID, to match the link and lane connector rows. The hash and the point's list share
    // each route object, so what is appended through the hash shows up in the point.
    QHash<qint64, QSharedPointer<ParkingRouting>> routes;
    if (!q.exec(QStringLiteral("select ID, parkingDeciPointID, parkingGarageID from ParkingRouting")))
        return false;
    while (q.next()) {
        auto r = QSharedPointer<ParkingRouting>::create();
        r->id = q.value(0).toLongLong();
        r->parkingDeciPointID = q.value(1).toLongLong();
        r->parkingGarageID = q.value(2).toLongLong();
        ParkingDecisionPoint* p = parkingPointById(mLoaded, r->parkingDeciPointID);
        // A skipped route stays out of the hash too, so its links and lane connectors find no
        // owner and are dropped with it.
        if (!p) {
            spdlog::warn("parking route {} skipped: its decision point {} is gone", r->id, r->parkingDeciPointID);
            continue;
        }
        p->routings.append(r);
        routes.insert(r->id, r);
    }
    const QString kind = QStringLiteral("Parking");
    const bool routeRowsRead =
        decisionroutes::readLinks(db, kind, nullptr,
                                  [&routes](const ParkingRoutingLink& l) {
                                      auto r = routes.value(l.routingID);
                                      if (r)
                                          r->links.append(QSharedPointer<ParkingRoutingLink>::create(l));
                                      return !r.isNull();
                                  }) &&
        decisionroutes::readLaneConnectors(db, kind, nullptr, [&routes](const ParkingRoutingLaneConnector& c) {
            auto r = routes.value(c.routingID);
            if (r)
                r->laneConnectors.append(QSharedPointer<ParkingRoutingLaneConnector>::create(c));
            return !r.isNull();
        });
    if (!routeRowsRead)
        return false;
    if (!q.exec(QStringLiteral("select id, parkingDeciPointID, routingID, startTime, endTime from StaticPathTime")))
        return false;
    while (q.next()) {
        StaticPathTime w;
        w.id = q.value(0).toLongLong();
        w.parkingDeciPointID = q.value(1).toLongLong();
        w.routingID = q.value(2).toLongLong();
        w.startTime = q.value(3).toLongLong();
        w.endTime = q.value(4).toLongLong();
        if (ParkingDecisionPoint* p = parkingPointById(mLoaded, w.parkingDeciPointID))
            p->staticPathTimes.append(w);
    }
    if (!q.exec(QStringLiteral("select staticPathTimeID, parkingDeciPointID, routingID, parkingRoutingID, "
                               "parkingGarageID, vehicleType, prop, parkingTimeDisId, parkingSelection from "
                               "ParkingParam")))
        return false;
    while (q.next()) {
        ParkingParam s;
        s.staticPathTimeID = q.value(0).toLongLong();
        s.parkingDeciPointID = q.value(1).toLongLong();
        s.routingID = q.value(2).toLongLong();
        s.parkingRoutingID = q.value(3).toLongLong();
        s.parkingGarageID = q.value(4).toLongLong();
        s.vehicleType = q.value(5).toLongLong();
        s.prop = q.value(6).toDouble();
        s.parkingTimeDisId = q.value(7).toLongLong();
        s.parkingSelection = q.value(8).toLongLong();
        // Window IDs start again at 1 in each point, so the point is found first and the window
        // among its own: a share of window 2 of point 5 must not land in window 2 of point 6.
        ParkingDecisionPoint* p = parkingPointById(mLoaded, s.parkingDeciPointID);
        StaticPathTime* window = nullptr;
        if (p)
            for (StaticPathTime& w : p->staticPathTimes)
                if (!window && w.id == s.staticPathTimeID)
                    window = &w;
        if (!window) {
            spdlog::warn("parking share of decision point {} skipped: its window {} is gone", s.parkingDeciPointID,
                         s.staticPathTimeID);
            continue;
        }
        window->params.append(s);
    }
    return true;
}

bool ParkingDecisionRecords::save(QSqlDatabase& db, const ParkingDecisionPoint& p)
{
    // Clearing the rows first makes the save the same for a new and a known point and drops routes
    // and windows the point no longer has.
    if (!deleteParkingPointRows(db, p.id, true))
        return false;
    // A null name would be bound as SQL NULL, so a non-null string replaces it.
    bool ok = runParkingStatement(db,
                                  QStringLiteral("insert into ParkingDecisionPoint (id, name, linkID, location) values "
                                                 "(?, ?, ?, ?)"),
                                  {p.id, p.name.isNull() ? QString(QLatin1String("")) : p.name, p.linkID, p.location});
    for (const auto& r : p.routings) {
        // A route's row first: its links and lane connectors refer to it.
        ok = ok &&
             runParkingStatement(db,
                                 QStringLiteral("insert into ParkingRouting (ID, parkingDeciPointID, parkingGarageID) "
                                                "values (?, ?, ?)"),
                                 {r->id, p.id, r->parkingGarageID});
        ok = ok && decisionroutes::writeRouteRows(parkingRunner(db), QStringLiteral("Parking"), r->id, r->links,
                                                  r->laneConnectors);
    }
    // Windows get their place in the list as ID, not the one they carry, and their shares follow:
    // windows 4 and 7 are written as 1 and 2, and the shares of 7 get staticPathTimeID 2. A
    // share's point and route IDs likewise come from its point and window.
    qint64 n = 1;
    for (const StaticPathTime& w : p.staticPathTimes) {
        ok = ok && runParkingStatement(db,
                                       QStringLiteral("insert into StaticPathTime (id, parkingDeciPointID, routingID, "
                                                      "startTime, endTime) values (?, ?, ?, ?, ?)"),
                                       {n, p.id, w.routingID, w.startTime, w.endTime});
        for (const ParkingParam& s : w.params)
            ok = ok && runParkingStatement(
                           db,
                           QStringLiteral("insert into ParkingParam (staticPathTimeID, parkingDeciPointID, "
                                          "routingID, parkingRoutingID, parkingGarageID, vehicleType, prop, "
                                          "parkingTimeDisId, parkingSelection) values (?, ?, ?, ?, ?, ?, ?, ?, "
                                          "?)"),
                           {n, p.id, w.routingID, s.parkingRoutingID, s.parkingGarageID, s.vehicleType, s.prop,
                            s.parkingTimeDisId, s.parkingSelection});
        ++n;
    }
    // Only a complete write reaches mLoaded; after a failure it keeps the earlier copy of the
    // point.
    if (!ok)
        return false;
    const int i = indexOfRecord(mLoaded, p.id, &ParkingDecisionPoint::id);
    if (i >= 0)
        mLoaded[i] = p;
    else
        mLoaded.append(p);
    return true;
}

bool ParkingDecisionRecords::deletePending(QSqlDatabase& db)
{
    // A queued point that was never stored matches no rows, which is no error. The loop stops at
    // the first failure.
    for (const ParkingDecisionPoint& p : qAsConst(mPending))
        if (!deleteParkingPointRows(db, p.id, true))
            return false;
    return true;
}

bool ParkingDecisionRecords::deleteRoutesAndWindows(QSqlDatabase& db, qint64 id)
{
    return deleteParkingPointRows(db, id, false);
}

// Keeps a copy of the record, so the ID is still there for the deletes when the item is gone.
void ParkingDecisionRecords::markRemoved(const ParkingDecisionPoint& point)
{
    mPending.append(point);
}

void ParkingDecisionRecords::restoreRecord(const ParkingDecisionPoint& point)
{
    const int i = indexOfRecord(mPending, point.id, &ParkingDecisionPoint::id);
    if (i >= 0)
        mPending.removeAt(i);
}
