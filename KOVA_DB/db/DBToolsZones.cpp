// Writers of detectors and reduced-speed areas on single-network databases: data
// collectors, queue counters, travel-time detectors, signal-actuation vehicle detectors
// with their vehicle types, and reduced-speed areas with their intervals and per-type
// speeds. Schema-5 stores are SQLite files, so the statements use SQLite's dialect
// ("[type]", "insert or replace"). Run on the thread that owns the connection.
#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"

namespace zonesdbwrite {

// Runs a prepared statement and records its failure; a statement that could not be
// prepared is recorded as well and counts as failed.
inline bool execPrepared(QSqlQuery& query, bool prepared)
{
    if (prepared)
        query.exec();
    return DBTools::validateQuery(query) && prepared;
}

// Text for a column declared not null: a null text is written as the empty text, so a
// record without a name still saves.
inline QString notNullText(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace zonesdbwrite

bool DBTools::finishZoneTransaction(QSqlDatabase& db, bool ok)
{
    if (!ok) {
        // A partial record is never committed.
        if (!db.rollback())
            addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
        return false;
    }
    if (!commitOrRollback(db))
        return false;
    return validateDatabase(db);
}

bool DBTools::insertDrivInfoCollector(QSqlDatabase& db, long netId, VehicleDrivInfoCollector collector,
                                      bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertDrivInfoCollector(db, netId, collector, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        const bool prepared = query.prepare(QStringLiteral(
            "insert into VehicleDrivInfoCollecter(collecterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
            "distance, dataInterval, startTime, endTime) values(:collecterID, :name, :roadID, :laneNumber, "
            ":toLaneNumber, :x, :y, :z, :distance, :dataInterval, :startTime, :endTime)"));
        query.bindValue(QStringLiteral(":collecterID"), qlonglong(collector.collecterID));
        query.bindValue(QStringLiteral(":name"), zonesdbwrite::notNullText(collector.name));
        query.bindValue(QStringLiteral(":roadID"), qlonglong(collector.roadID));
        query.bindValue(QStringLiteral(":laneNumber"), collector.laneNumber);
        query.bindValue(QStringLiteral(":toLaneNumber"), collector.toLaneNumber);
        query.bindValue(QStringLiteral(":x"), collector.x);
        query.bindValue(QStringLiteral(":y"), collector.y);
        query.bindValue(QStringLiteral(":z"), collector.z);
        query.bindValue(QStringLiteral(":distance"), collector.distance);
        query.bindValue(QStringLiteral(":dataInterval"), collector.dataInterval);
        query.bindValue(QStringLiteral(":startTime"), collector.startTime);
        query.bindValue(QStringLiteral(":endTime"), collector.endTime);
        ok = zonesdbwrite::execPrepared(query, prepared);
    }
    return ownTransaction ? finishZoneTransaction(db, ok) : ok;
}

bool DBTools::insertVehicleQueueCounter(QSqlDatabase& db, long netId, VehicleQueueCounter* counter, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertVehicleQueueCounter(db, netId, counter, ownTransaction);
    if (!counter)
        return false;
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        const bool prepared = query.prepare(QStringLiteral(
            "insert into VehicleQueueCounter(QueueCounterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
            "speedLowLimit, speedUpLimit, maxDistInterval, maxQueueLength, startTime, endTime, distance, "
            "dataInterval, countInterval) values(:QueueCounterID, :name, :roadID, :laneNumber, :toLaneNumber, :x, "
            ":y, :z, :speedLowLimit, :speedUpLimit, :maxDistInterval, :maxQueueLength, :startTime, :endTime, "
            ":distance, :dataInterval, :countInterval)"));
        query.bindValue(QStringLiteral(":QueueCounterID"), qlonglong(counter->queueCounterID));
        query.bindValue(QStringLiteral(":name"), zonesdbwrite::notNullText(counter->name));
        query.bindValue(QStringLiteral(":roadID"), qlonglong(counter->roadID));
        query.bindValue(QStringLiteral(":laneNumber"), counter->laneNumber);
        query.bindValue(QStringLiteral(":toLaneNumber"), counter->toLaneNumber);
        query.bindValue(QStringLiteral(":x"), counter->x);
        query.bindValue(QStringLiteral(":y"), counter->y);
        query.bindValue(QStringLiteral(":z"), counter->z);
        query.bindValue(QStringLiteral(":speedLowLimit"), counter->speedLowLimit);
        query.bindValue(QStringLiteral(":speedUpLimit"), counter->speedUpLimit);
        query.bindValue(QStringLiteral(":maxDistInterval"), counter->maxDistInterval);
        query.bindValue(QStringLiteral(":maxQueueLength"), counter->maxQueueLength);
        query.bindValue(QStringLiteral(":startTime"), counter->startTime);
        query.bindValue(QStringLiteral(":endTime"), counter->endTime);
        query.bindValue(QStringLiteral(":distance"), counter->distance);
        query.bindValue(QStringLiteral(":dataInterval"), counter->dataInterval);
        query.bindValue(QStringLiteral(":countInterval"), counter->countInterval);
        ok = zonesdbwrite::execPrepared(query, prepared);
    }
    return ownTransaction ? finishZoneTransaction(db, ok) : ok;
}

bool DBTools::insertVehicleTravelDetector(QSqlDatabase& db, long netId, VehicleTravelDetector* detector,
                                          bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertVehicleTravelDetector(db, netId, detector, ownTransaction);
    if (!detector)
        return false;
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        const bool prepared = query.prepare(QStringLiteral(
            "insert into VehicleTravelDetector(detectorId, name, startRoadId, start_laneNumber, start_toLaneNumber, "
            "startDist, startX, startY, teminalRoadId, teminal_laneNumber, teminal_toLaneNumber, teminalDist, "
            "teminalX, teminalY, startTime, endTime, dataInterval, shortestDistance) values(:detectorId, :name, "
            ":startRoadId, :start_laneNumber, :start_toLaneNumber, :startDist, :startX, :startY, :teminalRoadId, "
            ":teminal_laneNumber, :teminal_toLaneNumber, :teminalDist, :teminalX, :teminalY, :startTime, :endTime, "
            ":dataInterval, :shortestDistance)"));
        query.bindValue(QStringLiteral(":detectorId"), qlonglong(detector->detectorId));
        query.bindValue(QStringLiteral(":name"), zonesdbwrite::notNullText(detector->name));
        query.bindValue(QStringLiteral(":startRoadId"), qlonglong(detector->startRoadId));
        query.bindValue(QStringLiteral(":start_laneNumber"), detector->start_laneNumber);
        query.bindValue(QStringLiteral(":start_toLaneNumber"), detector->start_toLaneNumber);
        query.bindValue(QStringLiteral(":startDist"), detector->startDist);
        query.bindValue(QStringLiteral(":startX"), detector->startX);
        query.bindValue(QStringLiteral(":startY"), detector->startY);
        query.bindValue(QStringLiteral(":teminalRoadId"), qlonglong(detector->teminalRoadId));
        query.bindValue(QStringLiteral(":teminal_laneNumber"), detector->teminal_laneNumber);
        query.bindValue(QStringLiteral(":teminal_toLaneNumber"), detector->teminal_toLaneNumber);
        query.bindValue(QStringLiteral(":teminalDist"), detector->teminalDist);
        query.bindValue(QStringLiteral(":teminalX"), detector->teminalX);
        query.bindValue(QStringLiteral(":teminalY"), detector->teminalY);
        query.bindValue(QStringLiteral(":startTime"), detector->startTime);
        query.bindValue(QStringLiteral(":endTime"), detector->endTime);
        query.bindValue(QStringLiteral(":dataInterval"), detector->dataInterval);
        query.bindValue(QStringLiteral(":shortestDistance"), detector->shortestDistance);
        ok = zonesdbwrite::execPrepared(query, prepared);
    }
    return ownTransaction ? finishZoneTransaction(db, ok) : ok;
}

bool DBTools::insertVehicleDetector(QSqlDatabase& db, long netId, VehicleDetector* detector, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertVehicleDetector(db, netId, detector, ownTransaction);
    if (!detector)
        return false;
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = true;
    {
        const qlonglong detectorId = detector->vehicleDetectorId;
        QSqlQuery query(db);
        const bool prepared = query.prepare(QStringLiteral(
            "insert into VehicleDetector(vehicleDetectorId, signalGroupID, name, phaseNumber, roadId, roadType, "
            "laneNumber, toLaneNumber, length, distToTerminal, [type], maxGreen) values(:vehicleDetectorId, "
            ":signalGroupID, :name, :phaseNumber, :roadId, :roadType, :laneNumber, :toLaneNumber, :length, "
            ":distToTerminal, :type, :maxGreen)"));
        query.bindValue(QStringLiteral(":vehicleDetectorId"), detectorId);
        query.bindValue(QStringLiteral(":signalGroupID"), qlonglong(detector->signalGroupID));
        query.bindValue(QStringLiteral(":name"), zonesdbwrite::notNullText(detector->name));
        query.bindValue(QStringLiteral(":phaseNumber"), detector->phaseNumber);
        query.bindValue(QStringLiteral(":roadId"), qlonglong(detector->roadId));
        query.bindValue(QStringLiteral(":roadType"), zonesdbwrite::notNullText(detector->roadType));
        query.bindValue(QStringLiteral(":laneNumber"), detector->laneNumber);
        query.bindValue(QStringLiteral(":toLaneNumber"), detector->toLaneNumber);
        query.bindValue(QStringLiteral(":length"), detector->length);
        query.bindValue(QStringLiteral(":distToTerminal"), detector->distToTerminal);
        query.bindValue(QStringLiteral(":type"), zonesdbwrite::notNullText(detector->type));
        query.bindValue(QStringLiteral(":maxGreen"), detector->maxGreen);
        ok = zonesdbwrite::execPrepared(query, prepared);

        // Every vehicle-type row is tried, whatever happened before.
        if (!detector->vehicleTypes.isEmpty()) {
            QSqlQuery types(db);
            const bool typesPrepared = types.prepare(QStringLiteral(
                "insert into DetectorVehiType(vehicleDetectorId, vehicleTypeCode) values(:vehicleDetectorId, "
                ":vehicleTypeCode)"));
            for (const VehicleType& type : qAsConst(detector->vehicleTypes)) {
                types.bindValue(QStringLiteral(":vehicleDetectorId"), detectorId);
                types.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
                ok = zonesdbwrite::execPrepared(types, typesPrepared) && ok;
            }
        }
    }
    return ownTransaction ? finishZoneTransaction(db, ok) : ok;
}

bool DBTools::insertReduceSpeedArea(QSqlDatabase& db, long netId, ReduceSpeedArea* area, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertReduceSpeedArea(db, netId, area, ownTransaction);
    if (!area)
        return false;
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = true;
    {
        QSqlQuery query(db);
        const bool prepared = query.prepare(QStringLiteral(
            "insert into ReduceSpeedArea(reduceSpeedAreaID, name, location, areaLength, roadID, laneNumber, "
            "toLaneNumber) values(:reduceSpeedAreaID, :name, :location, :areaLength, :roadID, :laneNumber, "
            ":toLaneNumber)"));
        query.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(area->reduceSpeedAreaID));
        query.bindValue(QStringLiteral(":name"), zonesdbwrite::notNullText(area->name));
        query.bindValue(QStringLiteral(":location"), area->location);
        query.bindValue(QStringLiteral(":areaLength"), area->areaLength);
        query.bindValue(QStringLiteral(":roadID"), qlonglong(area->roadID));
        query.bindValue(QStringLiteral(":laneNumber"), area->laneNumber);
        query.bindValue(QStringLiteral(":toLaneNumber"), area->toLaneNumber);
        ok = zonesdbwrite::execPrepared(query, prepared);

        // Interval and speed rows replace stored rows of the same key; each statement is
        // prepared once and every row is tried.
        QSqlQuery intervalQuery(db);
        const bool intervalPrepared = intervalQuery.prepare(
            QStringLiteral("insert or replace into ReduceSpeedInterval(intervalID, reduceSpeedAreaID, startTime, "
                           "endTime) values(:intervalID, :reduceSpeedAreaID, :startTime, :endTime)"));
        QSqlQuery typeQuery(db);
        const bool typePrepared = typeQuery.prepare(QStringLiteral(
            "insert or replace into ReduceSpeedVehiType(reduceSpeedVehiTypeId, reduceSpeedAreaID, vehicleTypeCode, "
            "avgSpeed, speedSD, reduceSpeedIntervalId) values(:reduceSpeedVehiTypeId, :reduceSpeedAreaID, "
            ":vehicleTypeCode, :avgSpeed, :speedSD, :reduceSpeedIntervalId)"));
        for (const ReduceSpeedInterval* interval : qAsConst(area->intervals)) {
            if (!interval) {
                ok = false;
                continue;
            }
            intervalQuery.bindValue(QStringLiteral(":intervalID"), qlonglong(interval->intervalID));
            intervalQuery.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(interval->reduceSpeedAreaID));
            intervalQuery.bindValue(QStringLiteral(":startTime"), qlonglong(interval->startTime));
            intervalQuery.bindValue(QStringLiteral(":endTime"), qlonglong(interval->endTime));
            ok = zonesdbwrite::execPrepared(intervalQuery, intervalPrepared) && ok;

            for (const ReduceSpeedVehiType* type : interval->vehiTypes) {
                if (!type) {
                    ok = false;
                    continue;
                }
                typeQuery.bindValue(QStringLiteral(":reduceSpeedVehiTypeId"), qlonglong(type->reduceSpeedVehiTypeId));
                typeQuery.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(type->reduceSpeedAreaID));
                typeQuery.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type->vehicleTypeCode));
                typeQuery.bindValue(QStringLiteral(":avgSpeed"), type->avgSpeed);
                typeQuery.bindValue(QStringLiteral(":speedSD"), type->speedSD);
                typeQuery.bindValue(QStringLiteral(":reduceSpeedIntervalId"), qlonglong(type->reduceSpeedIntervalId));
                ok = zonesdbwrite::execPrepared(typeQuery, typePrepared) && ok;
            }
        }
    }
    return ownTransaction ? finishZoneTransaction(db, ok) : ok;
}
