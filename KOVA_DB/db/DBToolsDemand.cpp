// Writers of the demand side and the vehicle types on single-network databases: decision
// points with their routings, route links and flow ratios per time interval, routing lane
// connectors, departure points with their intervals, vehicle types and vehicle
// compositions with their shares. Each statement is prepared once per call and rebound per
// row. A writer with its own transaction never commits a partial record.
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DecisionPoint.h"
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
    query.exec();
    return DBTools::validateQuery(query);
}

} // namespace dbdemand

bool DBTools::finishDemandTransaction(QSqlDatabase& db, bool ok)
{
    if (!ok) {
        // A partial record is never committed.
        if (!db.rollback())
            addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
        return false;
    }
    if (!db.commit()) {
        addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
        db.rollback();
        return false;
    }
    return validateDatabase(db);
}

// ------------------------------------------------------------------------------------
// Decision points and routings
// ------------------------------------------------------------------------------------

bool DBTools::insertDecisionPoint(QSqlDatabase& db, long netId, DecisionPoint* point, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertDecisionPoint(db, netId, point, ownTransaction);
    if (!point)
        return false;
    if (ownTransaction && !beginTransaction(db))
        return false;

    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into DecisionPoint(deciPointID, deciPointName, linkID, X, Y, Z) "
                                     "values(:deciPointID, :deciPointName, :linkID, :X, :Y, :Z)"));
        query.bindValue(QStringLiteral(":deciPointID"), qlonglong(point->deciPointID));
        query.bindValue(QStringLiteral(":deciPointName"), point->deciPointName);
        query.bindValue(QStringLiteral(":linkID"), qlonglong(point->mpLink ? point->mpLink->linkID : 0));
        query.bindValue(QStringLiteral(":X"), point->X);
        query.bindValue(QStringLiteral(":Y"), point->Y);
        query.bindValue(QStringLiteral(":Z"), point->Z);
        ok = dbdemand::execDemandRecorded(query);
    }

    // Every routing, even after a failure.
    QSet<long> routingIds;
    for (Routing* routing : qAsConst(point->mlRouting)) {
        ok = insertRouting(db, netId, routing, false) && ok;
        if (routing)
            routingIds.insert(routing->routingID);
    }

    long start = 1;
    for (RoutingFlowByInterval* interval : qAsConst(point->mlFlowInterval)) {
        if (!interval)
            continue;
        // Shares of routings the point no longer has. The interval owns the ratios of both
        // of its lists, so a destroyed ratio must leave both, or the interval would destroy
        // it a second time.
        QList<RoutingFLowRatio*> orphans;
        for (RoutingFLowRatio* ratio : qAsConst(interval->mlRatio)) {
            if (ratio && !routingIds.contains(ratio->routingID) && !orphans.contains(ratio))
                orphans.append(ratio);
        }
        for (RoutingFLowRatio* ratio : qAsConst(orphans)) {
            interval->mlRatio.removeAll(ratio);
            interval->mlRatio2.removeAll(ratio);
        }
        qDeleteAll(orphans);

        ok = insertRoutingFlowRatio(db, netId, start, interval, false) && ok;
        start = long(interval->endTime) + 1;
    }

    return ownTransaction ? finishDemandTransaction(db, ok) : ok;
}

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
        query.bindValue(QStringLiteral(":routingID"), qlonglong(routing->routingID));
        query.bindValue(QStringLiteral(":deciPointID"),
                        qlonglong(routing->mpDecisionPoint ? routing->mpDecisionPoint->deciPointID : 0));
        query.bindValue(QStringLiteral(":routingName"), routing->routingName);
        query.bindValue(QStringLiteral(":proportion"), routing->proportion);
        ok = dbdemand::execDemandRecorded(query);
    }

    // The links, even when the routing row failed.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingLink(routingID, linkID, num1, num2) "
                                 "values(:routingID, :linkID, :num1, :num2)"));
    int num1 = 0;
    for (const QList<Link*>& group : qAsConst(routing->mllLink)) {
        ++num1;
        int num2 = 0;
        for (const Link* link : group) {
            ++num2;
            query.bindValue(QStringLiteral(":routingID"), qlonglong(routing->routingID));
            query.bindValue(QStringLiteral(":linkID"), qlonglong(link ? link->linkID : 0));
            query.bindValue(QStringLiteral(":num1"), num1);
            query.bindValue(QStringLiteral(":num2"), num2);
            ok = dbdemand::execDemandRecorded(query) && ok;
        }
    }

    return ownTransaction ? finishDemandTransaction(db, ok) : ok;
}

bool DBTools::insertRoutingFlowRatio(QSqlDatabase& db, long netId, long startTime, RoutingFlowByInterval* interval,
                                     bool ownTransaction)
{
    Q_UNUSED(netId)
    if (!interval)
        return true;
    if (ownTransaction && !beginTransaction(db))
        return false;

    bool ok = true;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingFLowRatio(RoutingFLowRatioID, routingID, startDateTime, "
                                 "endDateTime, ratio) values(:RoutingFLowRatioID, :routingID, :startDateTime, "
                                 ":endDateTime, :ratio)"));
    for (const RoutingFLowRatio* ratio : qAsConst(interval->mlRatio)) {
        if (!ratio)
            continue;
        query.bindValue(QStringLiteral(":RoutingFLowRatioID"), qlonglong(ratio->RoutingFLowRatioID));
        query.bindValue(QStringLiteral(":routingID"), qlonglong(ratio->routingID));
        query.bindValue(QStringLiteral(":startDateTime"), qlonglong(startTime));
        query.bindValue(QStringLiteral(":endDateTime"), qlonglong(interval->endTime));
        query.bindValue(QStringLiteral(":ratio"), ratio->ratio);
        ok = dbdemand::execDemandRecorded(query) && ok;
    }

    return ownTransaction ? finishDemandTransaction(db, ok) : ok;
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
    query.bindValue(QStringLiteral(":routingID"), qlonglong(routingID));
    query.bindValue(QStringLiteral(":connID"), qlonglong(connID));
    query.bindValue(QStringLiteral(":laneID1"), qlonglong(laneID1));
    query.bindValue(QStringLiteral(":laneID2"), qlonglong(laneID2));
    const bool ok = dbdemand::execDemandRecorded(query);
    return ownTransaction ? finishDemandTransaction(db, ok) : ok;
}

// ------------------------------------------------------------------------------------
// Departure points
// ------------------------------------------------------------------------------------

bool DBTools::insertDeparturePoint(QSqlDatabase& db, long netId, DeparturePoint point, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertDeparturePoint(db, netId, point, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;

    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into DeparturePoint(departurePointID, linkID, name) "
                                     "values(:departurePointID, :linkID, :name)"));
        query.bindValue(QStringLiteral(":departurePointID"), qlonglong(point.departurePointID));
        query.bindValue(QStringLiteral(":linkID"), qlonglong(point.mpLink ? point.mpLink->linkID : 0));
        query.bindValue(QStringLiteral(":name"), point.name);
        ok = dbdemand::execDemandRecorded(query);
    }

    // "interval" is quoted: a key word in some dialects.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into DepartureInterval(departureIntervalD, departurePointID, \"interval\", "
                                 "vehiCount, vehiCons) values(:departureIntervalD, :departurePointID, :interval, "
                                 ":vehiCount, :vehiCons)"));
    for (const DepartureInterval& interval : qAsConst(point.mlInterval)) {
        query.bindValue(QStringLiteral(":departureIntervalD"), qlonglong(interval.departureIntervalD));
        query.bindValue(QStringLiteral(":departurePointID"), qlonglong(point.departurePointID));
        query.bindValue(QStringLiteral(":interval"), interval.interval);
        query.bindValue(QStringLiteral(":vehiCount"), interval.vehiCount);
        query.bindValue(QStringLiteral(":vehiCons"), qlonglong(interval.vehiCons.vehicleConsCode));
        ok = dbdemand::execDemandRecorded(query) && ok;
    }

    return ownTransaction ? finishDemandTransaction(db, ok) : ok;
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
    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
    query.bindValue(QStringLiteral(":vehicleTypeName"), gSpecialWords.trZhToEn(type.vehicleTypeName));
    query.bindValue(QStringLiteral(":Length"), type.Length);
    query.bindValue(QStringLiteral(":lengthSD"), type.lengthSD);
    query.bindValue(QStringLiteral(":width"), type.width);
    query.bindValue(QStringLiteral(":widthSD"), type.widthSD);
    query.bindValue(QStringLiteral(":avgSpeed"), type.avgSpeed);
    query.bindValue(QStringLiteral(":speedSD"), type.speedSD);
    query.bindValue(QStringLiteral(":maxSpeed"), type.maxSpeed);
    query.bindValue(QStringLiteral(":avgAcce"), type.avgAcce);
    query.bindValue(QStringLiteral(":acceSD"), type.acceSD);
    query.bindValue(QStringLiteral(":maxAcce"), type.maxAcce);
    query.bindValue(QStringLiteral(":avgDece"), type.avgDece);
    query.bindValue(QStringLiteral(":deceSD"), type.deceSD);
    query.bindValue(QStringLiteral(":maxDece"), type.maxDece);
    query.bindValue(QStringLiteral(":commercialVehicle"), type.commercialVehicle);
    query.bindValue(QStringLiteral(":maxPassengerCapacity"), type.maxPassengerCapacity);
    const bool ok = dbdemand::execDemandRecorded(query);
    return ownTransaction ? finishDemandTransaction(db, ok) : ok;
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
        query.bindValue(QStringLiteral(":VehicleConsCode"), qlonglong(composition.vehicleConsCode));
        query.bindValue(QStringLiteral(":name"), composition.name);
        query.bindValue(QStringLiteral(":IsDefault"),
                        composition.isDefault ? QStringLiteral("T") : QStringLiteral("F"));
        ok = dbdemand::execDemandRecorded(query);
    }
    // The shares only under a written row, up to the first one that fails.
    if (ok) {
        for (const VehicleConsDetail& detail : qAsConst(composition.mlDetail)) {
            if (!insertVehicleConsDetail(db, netId, detail, false)) {
                ok = false;
                break;
            }
        }
    }
    return ownTransaction ? finishDemandTransaction(db, ok) : ok;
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
    query.bindValue(QStringLiteral(":vehicleConsCode"), qlonglong(detail.vehicleConsCode));
    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(detail.vehicleTypeCode));
    query.bindValue(QStringLiteral(":proportion"), detail.proportion);
    const bool ok = dbdemand::execDemandRecorded(query);
    return ownTransaction ? finishDemandTransaction(db, ok) : ok;
}
