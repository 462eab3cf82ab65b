// Writers of detectors and reduced-speed areas on single-network databases: data
// collectors, queue counters, travel-time detectors, signal-actuation vehicle detectors
// with their vehicle types, and reduced-speed areas with their intervals and per-type
// speeds. Schema-5 stores are SQLite files, so the statements use SQLite's dialect
// ("[type]", "insert or replace"). Run on the thread that owns the connection.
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
#include "ZoneRowWriter.h"

namespace zonesdbwrite {

// Runs a prepared statement and records its failure; a statement that could not be
// prepared is recorded as well and counts as failed.
inline bool execPrepared(QSqlQuery& query, bool prepared)
{
    // A failed prepare leaves its error in the query, so execution is skipped and validateQuery is
    // handed that error rather than one from a pointless run.
    if (prepared)
        query.exec();
    // validateQuery stands on the left of && so that it also runs for a statement that failed to
    // prepare; the flag then forces the result to false.
    return DBTools::validateQuery(query) && prepared;
}

} // namespace zonesdbwrite

// Shared path of the writers whose record fills exactly one row. With ownTransaction the insert is
// enclosed in a transaction begun and finished here; without it the statement joins whatever the
// caller has open, and the caller must act on a false result.
template <typename Record>
bool DBTools::insertZoneRow(QSqlDatabase& db, const QString& statement, const Record& record, bool ownTransaction)
{
    // If the transaction cannot be started, nothing is written and there is nothing to finish.
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        // The query lives in its own block so that it is destroyed before finishRoadTransaction
        // runs and no longer holds a statement on the connection.
        QSqlQuery query(db);
        const bool prepared = query.prepare(statement);
        // The values come from the bind for the record's type, so a placeholder added to a
        // caller's statement needs its value there too. Binding after a failed prepare has no
        // effect on the database, as execPrepared then does not execute.
        ZoneRowWriter::bind(query, record);
        ok = zonesdbwrite::execPrepared(query, prepared);
    }
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// The collector is taken by value, so there is no null case here, unlike the pointer-taking
// writers below. netId matters only to the multi-network layer; the row written here carries no
// network id.
bool DBTools::insertDrivInfoCollector(QSqlDatabase& db, long netId, VehicleDrivInfoCollector collector,
                                      bool ownTransaction)
{
    // The choice of layer comes before any transaction is begun, because the multi-network writer
    // receives ownTransaction and deals with it itself.
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertDrivInfoCollector(db, netId, collector, ownTransaction);
    // The spelling of the table and of collecterID belongs to the stored schema, so it cannot be
    // changed in this statement alone.
    return insertZoneRow(
        db,
        QStringLiteral(
            "insert into VehicleDrivInfoCollecter(collecterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
            "distance, dataInterval, startTime, endTime) values(:collecterID, :name, :roadID, :laneNumber, "
            ":toLaneNumber, :x, :y, :z, :distance, :dataInterval, :startTime, :endTime)"),
        collector, ownTransaction);
}

bool DBTools::insertVehicleQueueCounter(QSqlDatabase& db, long netId, VehicleQueueCounter* counter, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertVehicleQueueCounter(db, netId, counter, ownTransaction);
    // Tested before insertZoneRow, which takes a reference, and before a transaction exists that
    // would have to be finished.
    if (!counter)
        return false;
    // Column names in SQLite ignore case, but Qt matches placeholder names exactly: the column is
    // QueueCounterID while the value must be bound as :queueCounterID.
    return insertZoneRow(
        db,
        QStringLiteral(
            "insert into VehicleQueueCounter(QueueCounterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
            "speedLowLimit, speedUpLimit, maxDistInterval, maxQueueLength, startTime, endTime, distance, "
            "dataInterval, countInterval) values(:queueCounterID, :name, :roadID, :laneNumber, :toLaneNumber, :x, "
            ":y, :z, :speedLowLimit, :speedUpLimit, :maxDistInterval, :maxQueueLength, :startTime, :endTime, "
            ":distance, :dataInterval, :countInterval)"),
        *counter, ownTransaction);
}

bool DBTools::insertVehicleTravelDetector(QSqlDatabase& db, long netId, VehicleTravelDetector* detector,
                                          bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertVehicleTravelDetector(db, netId, detector, ownTransaction);
    if (!detector)
        return false;
    // One row holds both ends of the measured stretch: the start columns and the teminal columns,
    // whose spelling is the same in the column list and in the placeholders.
    return insertZoneRow(
        db,
        QStringLiteral(
            "insert into VehicleTravelDetector(detectorId, name, startRoadId, start_laneNumber, start_toLaneNumber, "
            "startDist, startX, startY, teminalRoadId, teminal_laneNumber, teminal_toLaneNumber, teminalDist, "
            "teminalX, teminalY, startTime, endTime, dataInterval, shortestDistance) values(:detectorId, :name, "
            ":startRoadId, :start_laneNumber, :start_toLaneNumber, :startDist, :startX, :startY, :teminalRoadId, "
            ":teminal_laneNumber, :teminal_toLaneNumber, :teminalDist, :teminalX, :teminalY, :startTime, :endTime, "
            ":dataInterval, :shortestDistance)"),
        *detector, ownTransaction);
}

// Writes the detector's row and then one row for each of its vehicle types. insertZoneRow is not
// used because rows of two tables have to share one transaction and one outcome.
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
        ZoneRowWriter::bind(query, *detector);
        ok = zonesdbwrite::execPrepared(query, prepared);

        // Every vehicle-type row is tried, whatever happened before.
        if (!detector->vehicleTypes.isEmpty()) {
            // A second query, prepared once and executed again with new values for each type. A
            // detector without types prepares nothing and its outcome is that of its own row.
            QSqlQuery types(db);
            const bool typesPrepared = types.prepare(QStringLiteral(
                "insert into DetectorVehiType(vehicleDetectorId, vehicleTypeCode) values(:vehicleDetectorId, "
                ":vehicleTypeCode)"));
            // qAsConst keeps the loop from detaching, and so copying, a shared list.
            for (const VehicleType& type : qAsConst(detector->vehicleTypes)) {
                types.bindValue(QStringLiteral(":vehicleDetectorId"), detectorId);
                types.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
                // The call stands before && ok so that an earlier failure cannot short-circuit it.
                // With three types of which the second fails, all three are tried and ok ends as
                // false.
                ok = zonesdbwrite::execPrepared(types, typesPrepared) && ok;
            }
        }
    }
    // The result covers the detector row and its type rows together, so a single failed type row
    // makes the whole write count as failed.
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// Writes the area's row, then its intervals and their speeds per vehicle type, as one outcome
// under one transaction if ownTransaction is set.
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
        // The area row is a plain insert, so unlike the rows below it does not replace a stored
        // row.
        ZoneRowWriter::bind(query, *area);
        ok = zonesdbwrite::execPrepared(query, prepared);

        // Interval and speed rows replace stored rows of the same key; each statement is
        // prepared once and every row is tried.
        QSqlQuery intervalQuery(db);
        // With "insert or replace" a key that occurs twice is no error: the row written later
        // remains.
        const bool intervalPrepared = intervalQuery.prepare(
            QStringLiteral("insert or replace into ReduceSpeedInterval(intervalID, reduceSpeedAreaID, startTime, "
                           "endTime) values(:intervalID, :reduceSpeedAreaID, :startTime, :endTime)"));
        QSqlQuery typeQuery(db);
        const bool typePrepared = typeQuery.prepare(QStringLiteral(
            "insert or replace into ReduceSpeedVehiType(reduceSpeedVehiTypeId, reduceSpeedAreaID, vehicleTypeCode, "
            "avgSpeed, speedSD, reduceSpeedIntervalId) values(:reduceSpeedVehiTypeId, :reduceSpeedAreaID, "
            ":vehicleTypeCode, :avgSpeed, :speedSD, :reduceSpeedIntervalId)"));
        // Each query travels with its own prepared flag, and execPrepared is passed along so that
        // these rows are run and recorded like the area's. The call comes before && ok, so it is
        // made even when the area row failed.
        ok = ZoneRowWriter::writeReduceSpeedRows(*area, intervalQuery, intervalPrepared, typeQuery, typePrepared,
                                                 zonesdbwrite::execPrepared) &&
             ok;
    }
    // All three queries are gone by now, as the block above has ended.
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}
