#include "ParkingDecisionRecords.h"

#include <QSqlQuery>
#include <QVariant>

#include <spdlog/spdlog.h>

#include "DbSchemaProbe.h"
#include "ModelTables.h"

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

// The rows of one point, its routes and its windows go.
bool deleteParkingPointRows(QSqlDatabase& db, qint64 id, bool pointRowToo)
{
    const QVariantList key{id};
    bool ok =
        runParkingStatement(db, QStringLiteral("delete from StaticPathTime where parkingDeciPointID = ?"), key) &&
        runParkingStatement(db, QStringLiteral("delete from ParkingParam where parkingDeciPointID = ?"), key) &&
        runParkingStatement(db,
                            QStringLiteral("delete from ParkingRoutingLink where routingID in (select ID from "
                                           "ParkingRouting where parkingDeciPointID = ?)"),
                            key) &&
        runParkingStatement(db,
                            QStringLiteral("delete from ParkingRoutingLaneConnector where routingID in (select ID from "
                                           "ParkingRouting where parkingDeciPointID = ?)"),
                            key) &&
        runParkingStatement(db, QStringLiteral("delete from ParkingRouting where parkingDeciPointID = ?"), key);
    if (ok && pointRowToo)
        ok = runParkingStatement(db, QStringLiteral("delete from ParkingDecisionPoint where id = ?"), key);
    return ok;
}

ParkingDecisionPoint* parkingPointById(QList<ParkingDecisionPoint>& points, qint64 id)
{
    for (ParkingDecisionPoint& p : points)
        if (p.id == id)
            return &p;
    return nullptr;
}

int indexOfParkingPoint(const QList<ParkingDecisionPoint>& points, qint64 id)
{
    for (int i = 0; i < points.size(); ++i)
        if (points.at(i).id == id)
            return i;
    return -1;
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
    QHash<qint64, QSharedPointer<ParkingRouting>> routes;
    if (!q.exec(QStringLiteral("select ID, parkingDeciPointID, parkingGarageID from ParkingRouting")))
        return false;
    while (q.next()) {
        auto r = QSharedPointer<ParkingRouting>::create();
        r->id = q.value(0).toLongLong();
        r->parkingDeciPointID = q.value(1).toLongLong();
        r->parkingGarageID = q.value(2).toLongLong();
        ParkingDecisionPoint* p = parkingPointById(mLoaded, r->parkingDeciPointID);
        if (!p) {
            spdlog::warn("parking route {} skipped: its decision point {} is gone", r->id, r->parkingDeciPointID);
            continue;
        }
        p->routings.append(r);
        routes.insert(r->id, r);
    }
    if (!q.exec(
            QStringLiteral("select routingID, linkID, num1, num2 from ParkingRoutingLink order by routingID, num2")))
        return false;
    while (q.next()) {
        auto l = QSharedPointer<ParkingRoutingLink>::create();
        l->routingID = q.value(0).toLongLong();
        l->linkID = q.value(1).toLongLong();
        l->num1 = q.value(2).toLongLong();
        l->num2 = q.value(3).toLongLong();
        if (auto r = routes.value(l->routingID))
            r->links.append(l);
    }
    if (!q.exec(QStringLiteral("select routingID, connID, laneID1, laneID2 from ParkingRoutingLaneConnector")))
        return false;
    while (q.next()) {
        auto c = QSharedPointer<ParkingRoutingLaneConnector>::create();
        c->routingID = q.value(0).toLongLong();
        c->connID = q.value(1).toLongLong();
        c->laneID1 = q.value(2).toLongLong();
        c->laneID2 = q.value(3).toLongLong();
        if (auto r = routes.value(c->routingID))
            r->laneConnectors.append(c);
    }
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
    if (!deleteParkingPointRows(db, p.id, true))
        return false;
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
        for (const auto& l : r->links)
            ok = ok &&
                 runParkingStatement(db,
                                     QStringLiteral("insert into ParkingRoutingLink (routingID, linkID, num1, num2) "
                                                    "values (?, ?, ?, ?)"),
                                     {r->id, l->linkID, l->num1, l->num2});
        for (const auto& c : r->laneConnectors)
            ok = ok && runParkingStatement(db,
                                           QStringLiteral("insert into ParkingRoutingLaneConnector (routingID, connID, "
                                                          "laneID1, laneID2) values (?, ?, ?, ?)"),
                                           {r->id, c->connID, c->laneID1, c->laneID2});
    }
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
    if (!ok)
        return false;
    const int i = indexOfParkingPoint(mLoaded, p.id);
    if (i >= 0)
        mLoaded[i] = p;
    else
        mLoaded.append(p);
    return true;
}

bool ParkingDecisionRecords::deletePending(QSqlDatabase& db)
{
    for (const ParkingDecisionPoint& p : qAsConst(mPending))
        if (!deleteParkingPointRows(db, p.id, true))
            return false;
    return true;
}

bool ParkingDecisionRecords::deleteRoutesAndWindows(QSqlDatabase& db, qint64 id)
{
    return deleteParkingPointRows(db, id, false);
}

void ParkingDecisionRecords::markRemoved(const ParkingDecisionPoint& point)
{
    mPending.append(point);
}

void ParkingDecisionRecords::restoreRecord(const ParkingDecisionPoint& point)
{
    const int i = indexOfParkingPoint(mPending, point.id);
    if (i >= 0)
        mPending.removeAt(i);
}
