// Writers of the demand side and the vehicle types on single-network databases: decision
// points with their routings, route links and flow ratios per time interval, routing lane
// connectors, departure points with their intervals, vehicle types and vehicle
// compositions with their shares. Each statement is prepared once per call and rebound per
// row. A writer with its own transaction never commits a partial record.
#include <QSqlQuery>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DecisionPoint.h"
#include "DemandRecordHelper.h"
#include "DemandRowBinder.h"
#include "DeparturePoint.h"
#include "Link.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace dbdemand {

// Runs a bound statement and records its failure.
inline bool execDemandRecorded(QSqlQuery& query)
{
    // The outcome is read from the query's error rather than from exec, so one call both records a
    // failure and reports it. The prepared query stays usable, and callers bind the next row to it
    // even after a failed one.
    query.exec();
    return DBTools::validateQuery(query);
}

} // namespace dbdemand

// ------------------------------------------------------------------------------------
// Decision points and routings
// ------------------------------------------------------------------------------------

bool DBTools::insertDecisionPoint(QSqlDatabase& db, long netId, DecisionPoint* point, bool ownTransaction)
{
    // Decided before a transaction is begun, so DBTools_V6 receives ownTransaction unchanged and
    // handles it itself. It also comes before the null check, so a null point is passed on as
    // well.
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertDecisionPoint(db, netId, point, ownTransaction);
    // A missing point counts as a failure, whereas insertRouting and insertRoutingFlowRatio take
    // null as nothing to write and return true.
    if (!point)
        return false;
    // Begun after the checks above, so their early returns cannot leave a transaction open.
    if (ownTransaction && !beginTransaction(db))
        return false;

    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into DecisionPoint(deciPointID, deciPointName, linkID, X, Y, Z) "
                                     "values(:deciPointID, :deciPointName, :linkID, :X, :Y, :Z)"));
        // The binder supplies the values, so the placeholder names in the statement and those it
        // binds have to be changed together.
        DemandRowBinder::bind(query, *point);
        ok = dbdemand::execDemandRecorded(query);
    }

    // Every routing, even after a failure, then the ratios per interval.
    ok = DemandRecordHelper::writeRoutingsAndRatios<DBTools>(db, netId, point, ok);

    // With ownTransaction false the result is just reported: rows already written stay in the
    // caller's transaction, and the caller has to discard them when this returns false.
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// Has no version dispatch and writes no network id, so it must be called for a single-network
// database; insertDecisionPoint makes that choice before its routings are written. The routing row
// goes in first, then one RoutingLink row per link the helper hands over.
bool DBTools::insertRouting(QSqlDatabase& db, long netId, Routing* routing, bool ownTransaction)
{
    Q_UNUSED(netId)
    if (!routing)
        return true;
    if (ownTransaction && !beginTransaction(db))
        return false;

    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into Routing(routingID, deciPointID, routingName, proportion) "
                                     "values(:routingID, :deciPointID, :routingName, :proportion)"));
        DemandRowBinder::bind(query, *routing);
        ok = dbdemand::execDemandRecorded(query);
    }

    // The links, even when the routing row failed.
    QSqlQuery query(db);
    // Prepared once outside the callback, which rebinds it for each link. The callback captures
    // query and ok by reference, so the result of the links adds to that of the routing row.
    query.prepare(QStringLiteral("insert into RoutingLink(routingID, linkID, num1, num2) "
                                 "values(:routingID, :linkID, :num1, :num2)"));
    DemandRecordHelper::forEachRoutingLink(*routing, [&](const Link* link, int num1, int num2) {
        DemandRowBinder::bindRoutingLink(query, routing->routingID, link, num1, num2);
        // The statement stands left of && so that it runs even when ok is already false. With
        // three links and the second failing, ok goes true, false, false, yet the third is still
        // tried and its own error recorded.
        ok = dbdemand::execDemandRecorded(query) && ok;
    });

    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// Writes one row per routing ratio of a time interval. The start comes from the caller and the end
// from the interval: with startTime 0, endTime 600 and three ratios, three rows are bound with the
// same pair 0 and 600. Like insertRouting it does no version dispatch.
bool DBTools::insertRoutingFlowRatio(QSqlDatabase& db, long netId, long startTime, RoutingFlowByInterval* interval,
                                     bool ownTransaction)
{
    Q_UNUSED(netId)
    if (!interval)
        return true;
    if (ownTransaction && !beginTransaction(db))
        return false;

    // Starts as true, so an interval without ratios succeeds and writes nothing.
    bool ok = true;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingFLowRatio(RoutingFLowRatioID, routingID, startDateTime, "
                                 "endDateTime, ratio) values(:RoutingFLowRatioID, :routingID, :startDateTime, "
                                 ":endDateTime, :ratio)"));
    // qAsConst keeps the range loop from detaching, and so copying, a shared Qt list.
    for (const RoutingFLowRatio* ratio : qAsConst(interval->mlRatio)) {
        // A null entry is skipped without making the call fail.
        if (!ratio)
            continue;
        DemandRowBinder::bind(query, *ratio, startTime, interval->endTime);
        // Executed before ok is looked at, so a failed ratio does not stop the later ones. On
        // PostgreSQL a failed statement aborts the open transaction, so the rows after it fail too
        // and add their own entries to the failure list.
        ok = dbdemand::execDemandRecorded(query) && ok;
    }

    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

bool DBTools::insertRoutingLaneConnector(QSqlDatabase& db, long netId, long routingID, long connID, long laneID1,
                                         long laneID2, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertRoutingLaneConnector(db, netId, routingID, connID, laneID1, laneID2, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingLaneConnector(routingID, connID, laneID1, laneID2) "
                                 "values(:routingID, :connID, :laneID1, :laneID2)"));
    DemandRowBinder::bindRoutingLaneConnector(query, routingID, connID, laneID1, laneID2);
    const bool ok = dbdemand::execDemandRecorded(query);
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// ------------------------------------------------------------------------------------
// Departure points
// ------------------------------------------------------------------------------------

bool DBTools::insertDeparturePoint(QSqlDatabase& db, long netId, DeparturePoint point, bool ownTransaction)
{
    // The point is taken by value, so its interval list is read from this call's own copy.
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertDeparturePoint(db, netId, point, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;

    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into DeparturePoint(departurePointID, linkID, name) "
                                     "values(:departurePointID, :linkID, :name)"));
        DemandRowBinder::bind(query, point);
        ok = dbdemand::execDemandRecorded(query);
    }

    // "interval" is quoted: a key word in some dialects.
    QSqlQuery query(db);
    // Just the column is quoted; the placeholder :interval stays bare and has to match the name
    // that is bound.
    query.prepare(QStringLiteral("insert into DepartureInterval(departureIntervalD, departurePointID, \"interval\", "
                                 "vehiCount, vehiCons) values(:departureIntervalD, :departurePointID, :interval, "
                                 ":vehiCount, :vehiCons)"));
    // The intervals are tried even when the point's own row failed, unlike the shares in
    // insertVehicleConstitutent. A point with two intervals leads to three inserts.
    for (const DepartureInterval& interval : qAsConst(point.mlInterval)) {
        // The parent id is taken from the point, not from the interval, so the rows refer to the
        // departure point written above.
        DemandRowBinder::bind(query, interval, point.departurePointID);
        ok = dbdemand::execDemandRecorded(query) && ok;
    }

    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// ------------------------------------------------------------------------------------
// Vehicle types and compositions
// ------------------------------------------------------------------------------------

bool DBTools::insertVehicleType(QSqlDatabase& db, long netId, VehicleType type, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertVehicleType(db, netId, type, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into VehicleType(vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, "
        "speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, "
        "maxPassengerCapacity) values(:vehicleTypeCode, :vehicleTypeName, :Length, :lengthSD, :width, :widthSD, "
        ":avgSpeed, :speedSD, :maxSpeed, :avgAcce, :acceSD, :maxAcce, :avgDece, :deceSD, :maxDece, "
        ":commercialVehicle, :maxPassengerCapacity)"));
    DemandRowBinder::bind(query, type);
    // These two values are bound here; the other fifteen of the seventeen placeholders are left to
    // the binder.
    query.bindValue(QStringLiteral(":commercialVehicle"), type.commercialVehicle);
    query.bindValue(QStringLiteral(":maxPassengerCapacity"), type.maxPassengerCapacity);
    const bool ok = dbdemand::execDemandRecorded(query);
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

bool DBTools::insertVehicleConstitutent(QSqlDatabase& db, long netId, VehicleComposition composition,
                                        bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertVehicleConstitutent(db, netId, composition, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into VehicleConstitutent(VehicleConsCode, name, IsDefault) "
                                     "values(:VehicleConsCode, :name, :IsDefault)"));
        DemandRowBinder::bind(query, composition);
        ok = dbdemand::execDemandRecorded(query);
    }
    // The shares only under a written row, up to the first one that fails.
    if (ok) {
        // With five shares and the third failing, two are written and the last two are never
        // tried. The false result then lets the transaction's owner discard the composition row
        // and those two together.
        for (const VehicleConsDetail& detail : qAsConst(composition.mlDetail)) {
            // Passing false makes the share part of the transaction already open, so it cannot be
            // committed apart from its composition. Each call asks for the schema version and
            // prepares its statement again.
            if (!insertVehicleConsDetail(db, netId, detail, false)) {
                ok = false;
                break;
            }
        }
    }
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

bool DBTools::insertVehicleConsDetail(QSqlDatabase& db, long netId, VehicleConsDetail detail, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertVehicleConsDetail(db, netId, detail, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into VehicleConsDetail(vehicleConsCode, vehicleTypeCode, proportion) "
                                 "values(:vehicleConsCode, :vehicleTypeCode, :proportion)"));
    // The composition code comes from the detail itself, as no composition is passed in. A caller
    // must have set it to the code of the row it belongs to, or the share is stored under another
    // composition.
    DemandRowBinder::bind(query, detail);
    const bool ok = dbdemand::execDemandRecorded(query);
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}
