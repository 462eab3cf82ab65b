/*
 * Reads the toll decision tables into a hash of decision points by id, writes one point by
 * deleting and re-inserting its rows, and deletes the rows of points taken out during editing. The
 * SQL helpers return false at the first failing statement, so save and deletePending chain them
 * with || and stop there. A removal puts the record on a pending list and any stored copy on a
 * removed list; a restore takes it off both. The TollDecisionPoints functions at the end change
 * the run-time store's map and these lists together, so editing code should go through them.
 */
#include "TollDecisionRecords.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "DbSchemaProbe.h"
#include "DecisionRoutes.h"
#include "TollDecisionStore.h"
#include "TollStationTables.h"

namespace {

// One statement with its values bound in order; a failure is logged and recorded.
bool run(QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        spdlog::warn("toll decision statement not prepared: {}", statement.toStdString());
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    return TollStationTables::execLogged(query, "toll decision point statement");
}

// A column that is NULL, absent or not numeric reads as 0, so the callers cannot tell it from a
// stored 0.
qint64 int64(const QSqlQuery& q, const char* column)
{
    return q.value(QLatin1String(column)).toLongLong();
}

// The sort is stable: routes to the same toll lane keep the order in which they were appended.
void sortRoutings(TollDecisionPoint& point)
{
    std::stable_sort(point.routings.begin(), point.routings.end(),
                     [](const auto& a, const auto& b) { return a->tollLaneID < b->tollLaneID; });
}

// Searches the routes of the points one by one. The result points to the route object that the
// record shares, so what the caller appends through it lands in the record itself. Null when no
// route has the id.
TollRouting* findRouting(QHash<qint64, TollDecisionPoint>& records, qint64 routingId)
{
    for (TollDecisionPoint& point : records)
        for (const auto& routing : qAsConst(point.routings))
            if (routing->id == routingId)
                return routing.get();
    return nullptr;
}

// Wraps run as the callback the shared route helpers take. The lambda holds db by reference, so
// the runner must not outlive the caller's connection object; the uses here are temporaries within
// one call.
decisionroutes::Runner tollRunner(QSqlDatabase& db)
{
    return [&db](const QString& statement, const QVariantList& values) { return run(db, statement, values); };
}

bool deleteRoutes(QSqlDatabase& db, qint64 id)
{
    return decisionroutes::deleteRoutes(tollRunner(db), QStringLiteral("Toll"), QStringLiteral("tollDeciPointID"), id);
}

// Detail rows are matched through their parent rows by the subquery. They must go before the
// StaticPathVehicleDis rows: once the parents are deleted the subquery finds nothing and the
// details would stay behind.
bool deleteStaticPaths(QSqlDatabase& db, qint64 id)
{
    return run(db, QStringLiteral("delete from StaticPathToTollEtcConfig where tollDeciPointID = ?"), {id}) &&
           run(db,
               QStringLiteral("delete from StaticPathVehicleDisDetail where staticPathVehicleDisID in (select id "
                              "from StaticPathVehicleDis where tollDeciPointID = ?)"),
               {id}) &&
           run(db, QStringLiteral("delete from StaticPathVehicleDis where tollDeciPointID = ?"), {id});
}

// A route's own row goes in before its links and lane connectors, which refer to it.
bool insertRoutes(QSqlDatabase& db, const TollDecisionPoint& r)
{
    // The decision point id is taken from the record being written, not from the route's own
    // tollDeciPointID, so each route is stored under the point that holds it.
    for (const auto& routing : r.routings) {
        if (!run(db,
                 QStringLiteral("insert into TollRouting (id, tollDeciPointID, tollLaneID, tollStationID, proportion) "
                                "values (?, ?, ?, ?, ?)"),
                 {routing->id, r.id, routing->tollLaneID, routing->tollStationID, routing->proportion}))
            return false;
        if (!decisionroutes::writeRouteRows(tollRunner(db), QStringLiteral("Toll"), routing->id, routing->links,
                                            routing->laneConnectors))
            return false;
    }
    return true;
}

// As with the routes, parent ids come from the enclosing objects: r.id for the point and v.id for
// the details. The parent ids inside the nested structs are not read.
bool insertStaticPaths(QSqlDatabase& db, const TollDecisionPoint& r)
{
    for (const StaticPathVehicleDis& v : r.vehicleDisList) {
        if (!run(db,
                 QStringLiteral("insert into StaticPathVehicleDis (id, routingID, tollDeciPointID, startTime, "
                                "endTime, vehicleCode) values (?, ?, ?, ?, ?, ?)"),
                 {v.id, v.routingID, r.id, v.startTime, v.endTime, v.vehicleCode}))
            return false;
        for (const StaticPathVehicleDisDetail& d : v.details)
            if (!run(db,
                     QStringLiteral("insert into StaticPathVehicleDisDetail (staticPathVehicleDisID, tollRoutingID, "
                                    "tollLaneID, tollStationID, prop) values (?, ?, ?, ?, ?)"),
                     {v.id, d.tollRoutingID, d.tollLaneID, d.tollStationID, d.prop}))
                return false;
    }
    for (const StaticPathToTollEtcConfig& e : r.etcConfigs)
        if (!run(db,
                 QStringLiteral("insert into StaticPathToTollEtcConfig (tollDeciPointID, routingID, startTime, "
                                "endTime, tollRoutingID, tollStationID, tollLaneID, etcRatio) values (?, ?, ?, ?, ?, "
                                "?, ?, ?)"),
                 {r.id, e.routingID, e.startTime, e.endTime, e.tollRoutingID, e.tollStationID, e.tollLaneID,
                  e.etcRatio}))
            return false;
    return true;
}

} // namespace

TollDecisionRecords& tollDecisionRecords()
{
    static TollDecisionRecords store;
    return store;
}

void TollDecisionRecords::clear()
{
    mRemoved.clear();
    mRecords.clear();
    mPending.clear();
}

// Parents are read before children: points, routes, route rows, then shares. Each row is attached
// to a record already in mRecords, so another order would drop rows whose parent had not been read
// yet.
bool TollDecisionRecords::load(QSqlDatabase& db)
{
    // This also empties the deletion queue and the removed list, so a removal made before the load
    // can no longer be undone through restoreRecord.
    clear();
    // A file that never held toll data has no tables yet: they are made at its next save.
    if (!DbSchemaProbe::tableExists(db, QStringLiteral("TollDecisionPoint")))
        return true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select * from TollDecisionPoint")))
        return false;
    while (q.next()) {
        // Only id, link, name and location come from the table; x, y and z keep their zero
        // defaults.
        TollDecisionPoint point;
        point.id = int64(q, "ID");
        point.linkID = int64(q, "linkID");
        point.name = q.value(QStringLiteral("name")).toString();
        point.location = q.value(QStringLiteral("location")).toDouble();
        mRecords.insert(point.id, point);
    }
    if (!q.exec(QStringLiteral("select * from TollRouting")))
        return false;
    while (q.next()) {
        auto routing = std::make_shared<TollRouting>();
        routing->id = int64(q, "ID");
        routing->tollDeciPointID = int64(q, "tollDeciPointID");
        routing->tollLaneID = int64(q, "tollLaneID");
        routing->tollStationID = int64(q, "tollStationID");
        routing->proportion = q.value(QStringLiteral("proportion")).toDouble();
        auto owner = mRecords.find(routing->tollDeciPointID);
        if (owner == mRecords.end()) {
            spdlog::warn("toll route {} skipped: its decision point {} is gone", routing->id, routing->tollDeciPointID);
            continue;
        }
        owner->routings.append(routing);
        // Sorted after each append, so the ascending tollLaneID order holds whatever order the
        // rows arrive in.
        sortRoutings(*owner);
    }
    const QString kind = QStringLiteral("Toll");
    // Both readers need the routes in place, because their callbacks look each row's route up in
    // mRecords. The && skips the lane connectors when the links could not be read.
    const bool routeRowsRead =
        decisionroutes::readLinks(db, kind, "toll",
                                  [this](const TollRoutingLink& l) {
                                      TollRouting* routing = findRouting(mRecords, l.routingID);
                                      if (routing)
                                          routing->links.append(std::make_shared<TollRoutingLink>(l));
                                      // Tells the reader whether the row found its route.
                                      return routing != nullptr;
                                  }) &&
        decisionroutes::readLaneConnectors(db, kind, "toll", [this](const TollRoutingLaneConnector& c) {
            TollRouting* routing = findRouting(mRecords, c.routingID);
            if (routing)
                routing->laneConnectors.append(std::make_shared<TollRoutingLaneConnector>(c));
            return routing != nullptr;
        });
    if (!routeRowsRead)
        return false;
    if (!q.exec(QStringLiteral("select * from StaticPathToTollEtcConfig")))
        return false;
    while (q.next()) {
        StaticPathToTollEtcConfig e;
        e.tollDeciPointID = int64(q, "tollDeciPointID");
        e.routingID = int64(q, "routingID");
        e.startTime = int64(q, "startTime");
        e.endTime = int64(q, "endTime");
        e.tollRoutingID = int64(q, "tollRoutingID");
        e.tollStationID = int64(q, "tollStationID");
        e.tollLaneID = int64(q, "tollLaneID");
        e.etcRatio = q.value(QStringLiteral("etcRatio")).toDouble();
        auto owner = mRecords.find(e.tollDeciPointID);
        if (owner != mRecords.end())
            owner->etcConfigs.append(e);
    }
    // Must be read before the detail table, whose rows are attached to these by id.
    if (!q.exec(QStringLiteral("select * from StaticPathVehicleDis")))
        return false;
    while (q.next()) {
        StaticPathVehicleDis v;
        v.id = int64(q, "id");
        v.tollDeciPointID = int64(q, "tollDeciPointID");
        v.routingID = int64(q, "routingID");
        v.startTime = int64(q, "startTime");
        v.endTime = int64(q, "endTime");
        v.vehicleCode = int64(q, "vehicleCode");
        auto owner = mRecords.find(v.tollDeciPointID);
        if (owner != mRecords.end())
            owner->vehicleDisList.append(v);
    }
    if (!q.exec(QStringLiteral("select * from StaticPathVehicleDisDetail")))
        return false;
    while (q.next()) {
        StaticPathVehicleDisDetail d;
        d.staticPathVehicleDisID = int64(q, "staticPathVehicleDisID");
        d.tollRoutingID = int64(q, "tollRoutingID");
        d.tollStationID = int64(q, "tollStationID");
        d.tollLaneID = int64(q, "tollLaneID");
        d.prop = q.value(QStringLiteral("prop")).toDouble();
        bool placed = false;
        // The parent may belong to any of the points, so they are scanned in turn. The break
        // leaves only the inner loop; the placed flag ends the outer one. A detail without a
        // parent row is dropped.
        for (auto point = mRecords.begin(); point != mRecords.end() && !placed; ++point) {
            for (StaticPathVehicleDis& v : point->vehicleDisList) {
                if (v.id == d.staticPathVehicleDisID) {
                    v.details.append(d);
                    placed = true;
                    break;
                }
            }
        }
    }
    return true;
}

bool TollDecisionRecords::save(QSqlDatabase& db, const TollDecisionPoint& r)
{
    // Rows are replaced as a whole (a save rolled back by the saver then leaves nothing that would
    // make the next one go wrong); everything runs inside the saver's transaction, so the first
    // failure fails the save and leaves the stored rows as they were. Children go before the
    // rows they refer to.
    if (!deleteStaticPaths(db, r.id) || !deleteRoutes(db, r.id) ||
        !run(db, QStringLiteral("delete from TollDecisionPoint where id = ?"), {r.id}) ||
        !run(db, QStringLiteral("insert into TollDecisionPoint (id, name, linkid, location) values (?, ?, ?, ?)"),
             {r.id, r.name.isNull() ? QString(QLatin1String("")) : r.name, r.linkID, r.location}) ||
        !insertRoutes(db, r) || !insertStaticPaths(db, r))
        return false;
    // Reached only when every statement succeeded, so a failed save leaves the record in memory as
    // it was. The copy has lists of its own but shares the route objects with r: a later change
    // inside a route shows in both.
    mRecords.insert(r.id, r);
    return true;
}

// The record is queued even when mRecords has no copy, as for a point that was never saved; its
// delete statements then match no rows.
void TollDecisionRecords::removeRecord(const TollDecisionPoint& record)
{
    mPending.append(record);
    const auto it = mRecords.find(record.id);
    if (it != mRecords.end()) {
        mRemoved.append(it.value());
        mRecords.erase(it);
    }
}

// The record returns to mRecords only if a stored copy had been removed, so a never-saved point
// stays out until its first save. At most one entry per list is taken off: a record queued twice
// stays queued once.
void TollDecisionRecords::restoreRecord(const TollDecisionPoint& record)
{
    for (int i = 0; i < mRemoved.size(); ++i) {
        if (mRemoved.at(i).id == record.id) {
            // The caller's record goes in; the copy in mRemoved only shows that the point had been
            // stored.
            mRecords.insert(record.id, record);
            mRemoved.removeAt(i);
            break;
        }
    }
    for (int i = 0; i < mPending.size(); ++i) {
        if (mPending.at(i).id == record.id) {
            mPending.removeAt(i);
            break;
        }
    }
}

// A failure keeps the whole queue, including points already handled. Deleting those again matches
// no rows, so the next call can start from the beginning. mRemoved is left alone, so restoreRecord
// still finds its copies after a save.
bool TollDecisionRecords::deletePending(QSqlDatabase& db)
{
    for (const TollDecisionPoint& r : qAsConst(mPending)) {
        if (!deleteStaticPaths(db, r.id) || !deleteRoutes(db, r.id) ||
            !run(db, QStringLiteral("delete from TollDecisionPoint where id = ?"), {r.id}))
            return false;
    }
    mPending.clear();
    return true;
}

namespace TollDecisionPoints {

// Enters the point in the run-time store only; mRecords gets it when save writes it.
void registerPoint(const std::shared_ptr<TollDecisionPoint>& point)
{
    tollDecisionStore().insertDecisionPoint(point);
}

bool unregisterPoint(qint64 id)
{
    // take removes the entry and hands over its pointer in one step, null for an unknown id.
    // Holding it here keeps the point alive while its record is copied into the lists.
    const std::shared_ptr<TollDecisionPoint> point = tollDecisionStore().points.take(id);
    if (!point)
        return false;
    tollDecisionRecords().removeRecord(*point);
    return true;
}

// Puts the same object back under its id. The point must not be null, since it is dereferenced for
// its record.
void restorePoint(const std::shared_ptr<TollDecisionPoint>& point)
{
    tollDecisionStore().insertDecisionPoint(point);
    tollDecisionRecords().restoreRecord(*point);
}

} // namespace TollDecisionPoints
