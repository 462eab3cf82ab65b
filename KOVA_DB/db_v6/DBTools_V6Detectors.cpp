// Detectors of a multi-network database: vehicle detectors with the vehicle types they
// react to, data collectors, queue counters and travel-time detectors. Positions and
// lengths are stored as the records hold them (scene px). Readers run on the loader's
// worker threads, each on its own connection; the vehicle-type lookups lock ghVehicleType.
#include "DBTools_V6.h"

#include <QSqlQuery>

#include "DbFailureList.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"
#include "ZoneRowReader.h"
#include "ZoneRowWriter.h"

// ------------------------------------------------------------------------------------
// Writers
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertVehicleDetector(QSqlDatabase& db, long netId, VehicleDetector* detector, bool ownTransaction)
{
    // A missing detector is refused before a transaction exists, so there is nothing to roll back.
    if (!detector)
        return false;
    // After this point each path has to run through finishOwnTransaction at the end, which is why
    // the steps below only clear result instead of returning.
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    const qlonglong net = netId;

    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into VehicleDetector(NetId, vehicleDetectorId, name, signalGroupID, phaseNumber, roadId, roadType, "
        "laneNumber, toLaneNumber, length, distToTerminal, type, maxGreen) values(:NetId, :vehicleDetectorId, :name, "
        ":signalGroupID, :phaseNumber, :roadId, :roadType, :laneNumber, :toLaneNumber, :length, :distToTerminal, "
        ":type, :maxGreen)"));
    // The network id is not part of the record, so it is bound here and ZoneRowWriter supplies the
    // detector's own values. A placeholder renamed in the statement has to be renamed in that
    // binding too.
    query.bindValue(QStringLiteral(":NetId"), net);
    ZoneRowWriter::bind(query, *detector);
    query.exec();
    // A failed detector row does not end the method; the type rows are still tried, and result
    // carries the failure to the end.
    bool result = DbFailureList::validateQuery(query);

    // One row per vehicle type, every one tried whatever happened before.
    if (!detector->vehicleTypes.isEmpty()) {
        QSqlQuery types(db);
        // Prepared once for all types of the detector; the loop only changes the bound values.
        const bool prepared =
            types.prepare(QStringLiteral("insert into DetectorVehiType(NetId, vehicleDetectorId, vehicleTypeCode) "
                                         "values(:NetId, :vehicleDetectorId, :vehicleTypeCode)"));
        // A statement the server refused to prepare (in an aborted transaction) is
        // recorded once instead of being run for every row.
        if (!prepared) {
            // Run on the unexecuted statement to put the error from prepare on the failure list.
            DbFailureList::validateQuery(types);
            result = false;
        }
        // The prepared flag in the condition keeps the loop from starting at all after a refused
        // statement, while result is already false.
        for (int i = 0; prepared && i < detector->vehicleTypes.size(); ++i) {
            const VehicleType& type = detector->vehicleTypes.at(i);
            types.bindValue(QStringLiteral(":NetId"), net);
            types.bindValue(QStringLiteral(":vehicleDetectorId"), qlonglong(detector->vehicleDetectorId));
            // Only the code is stored; the type's other values are looked up again when the
            // detector is read.
            types.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
            types.exec();
            // The check is evaluated before the old result, so a failure is recorded for each row.
            // With three types and a failing second one, the third is still inserted and the
            // answer stays false.
            result = DbFailureList::validateQuery(types) && result;
        }
    }

    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

// Takes the collector by value, so unlike the other writers here it has no null case to refuse.
bool DBTools_V6::insertDrivInfoCollector(QSqlDatabase& db, long netId, VehicleDrivInfoCollector collector,
                                         bool ownTransaction)
{
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    // The table and its id column are spelled with "Collecter" in the database. The reader and the
    // id lister use the same spelling, so it can change only together with the schema.
    query.prepare(QStringLiteral(
        "insert into VehicleDrivInfoCollecter(NetId, collecterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
        "distance, dataInterval, startTime, endTime) values(:NetId, :collecterID, :name, :roadID, :laneNumber, "
        ":toLaneNumber, :x, :y, :z, :distance, :dataInterval, :startTime, :endTime)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    ZoneRowWriter::bind(query, collector);
    query.exec();
    const bool result = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

// A single row holds the whole counter, so result depends on one statement and, with a transaction
// of its own, on the commit.
bool DBTools_V6::insertVehicleQueueCounter(QSqlDatabase& db, long netId, VehicleQueueCounter* counter,
                                           bool ownTransaction)
{
    if (!counter)
        return false;
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into VehicleQueueCounter(NetId, queueCounterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
        "distance, speedLowLimit, speedUpLimit, maxDistInterval, maxQueueLength, startTime, endTime, dataInterval, "
        "countInterval) values(:NetId, :queueCounterID, :name, :roadID, :laneNumber, :toLaneNumber, :x, :y, :z, "
        ":distance, :speedLowLimit, :speedUpLimit, :maxDistInterval, :maxQueueLength, :startTime, :endTime, "
        ":dataInterval, :countInterval)"));
    // Bound separately because the counter does not carry its network; ZoneRowWriter fills the
    // remaining placeholders by their names.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    ZoneRowWriter::bind(query, *counter);
    query.exec();
    const bool result = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

bool DBTools_V6::insertVehicleTravelDetector(QSqlDatabase& db, long netId, VehicleTravelDetector* detector,
                                             bool ownTransaction)
{
    if (!detector)
        return false;
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    // The start and end of the measured stretch lie in one row, each with its own road, lanes,
    // distance and point. The "teminal" spelling belongs to the column names and has to stay as
    // the table has it.
    query.prepare(QStringLiteral(
        "insert into VehicleTravelDetector(NetId, detectorId, name, startRoadId, start_laneNumber, "
        "start_toLaneNumber, startDist, startX, startY, teminalRoadId, teminal_laneNumber, teminal_toLaneNumber, "
        "teminalDist, teminalX, teminalY, startTime, endTime, dataInterval, shortestDistance) values(:NetId, "
        ":detectorId, :name, :startRoadId, :start_laneNumber, :start_toLaneNumber, :startDist, :startX, :startY, "
        ":teminalRoadId, :teminal_laneNumber, :teminal_toLaneNumber, :teminalDist, :teminalX, :teminalY, :startTime, "
        ":endTime, :dataInterval, :shortestDistance)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    ZoneRowWriter::bind(query, *detector);
    query.exec();
    const bool result = DbFailureList::validateQuery(query);
    // When the caller holds the transaction, the row only becomes lasting with the caller's
    // commit, and a false answer is the sign not to make it.
    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

// ------------------------------------------------------------------------------------
// Readers (their statements are not checked: a failed select reads as no row)
// ------------------------------------------------------------------------------------

VehicleDetector* DBTools_V6::selectVehicleDetector(QSqlDatabase& db, long netId, long detectorId)
{
    QSqlQuery query(db);
    // The steps are joined so that next runs only after a successful select; a failed select and
    // an unknown id both end in nullptr.
    if (!query.exec(QStringLiteral("select * from VehicleDetector where netId = %1 and vehicleDetectorId = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(detectorId))) ||
        !query.next())
        return nullptr;

    // Allocated only once a row is known to exist, so the exit above has nothing to free. The
    // caller receives the object.
    auto* detector = new VehicleDetector;
    // Reads the row the query stands on, so it has to follow the successful next above.
    ZoneRowReader(query).read(*detector);

    // The vehicle types in the order the database returns them.
    QSqlQuery types(db);
    // If this select fails, the detector is still returned, with no vehicle types.
    if (types.exec(QStringLiteral("select vehicleTypeCode from DetectorVehiType where NetId = %1 and "
                                  "vehicleDetectorId = %2")
                       .arg(qlonglong(netId))
                       .arg(qlonglong(detectorId)))) {
        while (types.next()) {
            const long code = static_cast<long>(types.value(0).toLongLong());
            // The stored code is turned back into a type through the global table, so the
            // network's vehicle types have to be loaded before its detectors.
            detector->vehicleTypes.append(VehicleType::findVeicleType(ghVehicleType, code));
        }
    }
    return detector;
}

// Returns a value, so a missing row cannot show as nullptr: the caller then gets a collector as
// its default constructor leaves it.
VehicleDrivInfoCollector DBTools_V6::selectVehicleDrivInfoCollector(QSqlDatabase& db, long netId, long collectorId)
{
    VehicleDrivInfoCollector collector;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from VehicleDrivInfoCollecter where NetId = %1 and collecterID = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(collectorId))) ||
        !query.next())
        return collector;
    ZoneRowReader(query).read(collector);
    return collector;
}

// Unlike the detector readers, this one does not answer nullptr for a missing row.
VehicleQueueCounter* DBTools_V6::selectVehicleQueueCounter(QSqlDatabase& db, long netId, long counterId)
{
    // Created before the select because it is returned in either case, filled from the row or with
    // its defaults. The caller has to tell the two apart by content.
    auto* counter = new VehicleQueueCounter;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from VehicleQueueCounter where NetId = %1 and QueueCounterID = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(counterId))) ||
        !query.next())
        return counter;
    ZoneRowReader(query).read(*counter);
    return counter;
}

// Answers nullptr for an unknown id, and otherwise a new object that passes to the caller.
VehicleTravelDetector* DBTools_V6::selectVehicleTravelDetector(QSqlDatabase& db, long netId, long detectorId)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from VehicleTravelDetector where NetId = %1 and detectorId = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(detectorId))) ||
        !query.next())
        return nullptr;
    // Created after the row check, so the nullptr exit leaks nothing.
    auto* detector = new VehicleTravelDetector;
    ZoneRowReader(query).read(*detector);
    return detector;
}

// ------------------------------------------------------------------------------------
// Id listers
// ------------------------------------------------------------------------------------

bool DBTools_V6::selectVehicleDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    // The ids are appended in ascending order to whatever the list already holds. A missing table
    // counts as success without ids, so false means that the select itself failed.
    return appendNetIds(db, netId, "VehicleDetector", "vehicleDetectorId", ids);
}

bool DBTools_V6::selectVehicleDrivInfoCollectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    // Table and column names go into the statement text as they are, so they have to be fixed
    // names like these and never come from input.
    return appendNetIds(db, netId, "VehicleDrivInfoCollecter", "collecterID", ids);
}

bool DBTools_V6::selectVehicleQueueCounterIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    // The column appears as queueCounterID in the insert; the two differ only in letter case,
    // which SQL ignores for unquoted names.
    return appendNetIds(db, netId, "VehicleQueueCounter", "QueueCounterID", ids);
}

bool DBTools_V6::selectVehicleTravelDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    // The ids listed here are the detectorId values that selectVehicleTravelDetector expects,
    // valid only together with the same netId.
    return appendNetIds(db, netId, "VehicleTravelDetector", "detectorId", ids);
}
