// Writers of detectors on single-network databases: data collectors, queue counters,
// travel-time detectors and signal-actuation vehicle detectors with their vehicle types.
// Schema-5 stores are SQLite files, so the statements use SQLite's dialect ("[type]").
// Run on the thread that owns the connection.
#include "DetectorStoreV5.h"

#include <QSqlQuery>

#include "DBTools.h"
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
    // A statement that was not prepared is never run; it goes straight to the check below.
    if (prepared)
        query.exec();
    // validateQuery stands first so that it runs, and records the failure, even when prepared is
    // false. With the operands swapped, a refused statement would fail without a trace.
    return DBTools::validateQuery(query) && prepared;
}

} // namespace zonesdbwrite

// Serves the records that fill exactly one row: collector, queue counter and travel-time detector.
// The body is visible in this source file only, so writers defined in another one could not
// instantiate it.
template <typename Record>
bool DetectorStoreV5::writeRow(const QString& statement, const Record& record, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    // ok outlives the inner block on purpose: the query is destroyed at the closing brace, so this
    // statement is no longer open on the connection when the transaction is committed or rolled
    // back.
    bool ok = false;
    {
        QSqlQuery query(db);
        const bool prepared = query.prepare(statement);
        // Binding must follow prepare, which resets the query's earlier bindings. After a failed
        // prepare the values are simply not used, since execPrepared skips the run.
        ZoneRowWriter::bind(query, record);
        ok = zonesdbwrite::execPrepared(query, prepared);
    }
    // Without a transaction of its own the call only reports ok; commit or rollback is then left
    // to the caller.
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

bool DetectorStoreV5::writeCollector(const VehicleDrivInfoCollector& collector, bool ownTransaction)
{
    return writeRow(
        QStringLiteral(
            "insert into VehicleDrivInfoCollecter(collecterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
            "distance, dataInterval, startTime, endTime) values(:collecterID, :name, :roadID, :laneNumber, "
            ":toLaneNumber, :x, :y, :z, :distance, :dataInterval, :startTime, :endTime)"),
        collector, ownTransaction);
}

bool DetectorStoreV5::writeQueueCounter(VehicleQueueCounter* counter, bool ownTransaction)
{
    // Refused before writeRow, so a null record neither opens a transaction nor gets dereferenced.
    if (!counter)
        return false;
    return writeRow(
        QStringLiteral(
            "insert into VehicleQueueCounter(QueueCounterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
            "speedLowLimit, speedUpLimit, maxDistInterval, maxQueueLength, startTime, endTime, distance, "
            "dataInterval, countInterval) values(:queueCounterID, :name, :roadID, :laneNumber, :toLaneNumber, :x, "
            ":y, :z, :speedLowLimit, :speedUpLimit, :maxDistInterval, :maxQueueLength, :startTime, :endTime, "
            ":distance, :dataInterval, :countInterval)"),
        *counter, ownTransaction);
}

bool DetectorStoreV5::writeTravelDetector(VehicleTravelDetector* detector, bool ownTransaction)
{
    if (!detector)
        return false;
    // The spelling "teminal" belongs to the stored column names; the reader and the id lister use
    // it too, so correcting it here alone would break the insert.
    return writeRow(
        QStringLiteral(
            "insert into VehicleTravelDetector(detectorId, name, startRoadId, start_laneNumber, start_toLaneNumber, "
            "startDist, startX, startY, teminalRoadId, teminal_laneNumber, teminal_toLaneNumber, teminalDist, "
            "teminalX, teminalY, startTime, endTime, dataInterval, shortestDistance) values(:detectorId, :name, "
            ":startRoadId, :start_laneNumber, :start_toLaneNumber, :startDist, :startX, :startY, :teminalRoadId, "
            ":teminal_laneNumber, :teminal_toLaneNumber, :teminalDist, :teminalX, :teminalY, :startTime, :endTime, "
            ":dataInterval, :shortestDistance)"),
        *detector, ownTransaction);
}

bool DetectorStoreV5::writeVehicleDetector(VehicleDetector* detector, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!detector)
        return false;
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = true;
    {
        // Taken once, as the detector row and its type rows must carry the same id.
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
            QSqlQuery types(db);
            // Prepared once and run again for each type with new values. If this prepare fails,
            // the loop still goes round and records the failure once per type.
            const bool typesPrepared = types.prepare(QStringLiteral(
                "insert into DetectorVehiType(vehicleDetectorId, vehicleTypeCode) values(:vehicleDetectorId, "
                ":vehicleTypeCode)"));
            for (const VehicleType& type : qAsConst(detector->vehicleTypes)) {
                types.bindValue(QStringLiteral(":vehicleDetectorId"), detectorId);
                types.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
                // The run stands left of && so that an earlier failure cannot short-circuit it.
                // With a failed detector row and three types, all three inserts are still tried
                // and ok stays false.
                ok = zonesdbwrite::execPrepared(types, typesPrepared) && ok;
            }
        }
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}
