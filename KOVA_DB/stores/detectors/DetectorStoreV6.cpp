// Detectors of a multi-network database: vehicle detectors with the vehicle types they
// react to, data collectors, queue counters and travel-time detectors. Positions and
// lengths are stored as the records hold them (scene px). Readers run on the loader's
// worker threads, each on its own connection; the vehicle-type lookups lock ghVehicleType.

#include "DetectorStoreV6.h"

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

bool DetectorStoreV6::writeVehicleDetector(VehicleDetector* detector, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // Tested before the transaction begins, so a refused record leaves no transaction open.
    if (!detector)
        return false;
    // When no transaction can be started, the call gives up before running a statement, as its
    // rows could not be undone together.
    if (ownTransaction && !beginOwnTransaction())
        return false;
    // Read once and used for both the detector row and its type rows, which keeps them under the
    // same network.
    const qlonglong net = netId();

    QSqlQuery query(db);
    // The result of prepare is not kept here; the check after exec decides whether the row counts
    // as written.
    query.prepare(QStringLiteral(
        "insert into VehicleDetector(NetId, vehicleDetectorId, name, signalGroupID, phaseNumber, roadId, roadType, "
        "laneNumber, toLaneNumber, length, distToTerminal, type, maxGreen) values(:NetId, :vehicleDetectorId, :name, "
        ":signalGroupID, :phaseNumber, :roadId, :roadType, :laneNumber, :toLaneNumber, :length, :distToTerminal, "
        ":type, :maxGreen)"));
    // The network is not part of the record, so it is bound here, apart from the record's own
    // values. The single-network store uses the same ZoneRowWriter with statements that have no
    // such placeholder.
    query.bindValue(QStringLiteral(":NetId"), net);
    // Values find their place by placeholder name, not by position: this statement lists name
    // before signalGroupID, the single-network one the other way round, and both use the same
    // binder. A renamed placeholder would therefore lose its value.
    ZoneRowWriter::bind(query, *detector);
    query.exec();
    bool result = DbFailureList::validateQuery(query);

    // One row per vehicle type, every one tried whatever happened before.
    if (!detector->vehicleTypes.isEmpty()) {
        QSqlQuery types(db);
        const bool prepared =
            types.prepare(QStringLiteral("insert into DetectorVehiType(NetId, vehicleDetectorId, vehicleTypeCode) "
                                         "values(:NetId, :vehicleDetectorId, :vehicleTypeCode)"));
        // A statement the server refused to prepare (in an aborted transaction) is
        // recorded once instead of being run for every row.
        if (!prepared) {
            // Called for the record it leaves; its answer is not needed, because result is set to
            // false in any case.
            DbFailureList::validateQuery(types);
            result = false;
        }
        // The test of prepared makes this loop run zero times after a refused prepare. at() reads
        // the list without detaching it.
        for (int i = 0; prepared && i < detector->vehicleTypes.size(); ++i) {
            const VehicleType& type = detector->vehicleTypes.at(i);
            types.bindValue(QStringLiteral(":NetId"), net);
            // The cast is needed because QVariant has no constructor for long, which would make
            // the call ambiguous.
            types.bindValue(QStringLiteral(":vehicleDetectorId"), qlonglong(detector->vehicleDetectorId));
            types.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
            types.exec();
            // The check comes before && result, so each failure is recorded even after an earlier
            // one. If the second of three types fails, the third is still tried and the answer
            // stays false.
            result = DbFailureList::validateQuery(types) && result;
        }
    }

    // Handing over result lets one failed type row undo the detector row as well, so no detector
    // is kept with part of its types.
    if (ownTransaction)
        return finishOwnTransaction(result);
    return result;
}

bool DetectorStoreV6::writeCollector(const VehicleDrivInfoCollector& collector, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginOwnTransaction())
        return false;
    // The collector comes by reference, so there is no null case to refuse as in the other
    // writers.
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into VehicleDrivInfoCollecter(NetId, collecterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
        "distance, dataInterval, startTime, endTime) values(:NetId, :collecterID, :name, :roadID, :laneNumber, "
        ":toLaneNumber, :x, :y, :z, :distance, :dataInterval, :startTime, :endTime)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
    ZoneRowWriter::bind(query, collector);
    query.exec();
    const bool result = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(result);
    return result;
}

bool DetectorStoreV6::writeQueueCounter(VehicleQueueCounter* counter, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!counter)
        return false;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    // distance stands before the speed limits here and after endTime in the single-network
    // statement; binding by name makes the order irrelevant as long as columns and values agree
    // within the statement.
    query.prepare(QStringLiteral(
        "insert into VehicleQueueCounter(NetId, queueCounterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
        "distance, speedLowLimit, speedUpLimit, maxDistInterval, maxQueueLength, startTime, endTime, dataInterval, "
        "countInterval) values(:NetId, :queueCounterID, :name, :roadID, :laneNumber, :toLaneNumber, :x, :y, :z, "
        ":distance, :speedLowLimit, :speedUpLimit, :maxDistInterval, :maxQueueLength, :startTime, :endTime, "
        ":dataInterval, :countInterval)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
    ZoneRowWriter::bind(query, *counter);
    query.exec();
    const bool result = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(result);
    return result;
}

bool DetectorStoreV6::writeTravelDetector(VehicleTravelDetector* detector, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!detector)
        return false;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    // One row holds both ends of the measured stretch, each with its own road, lanes, distance and
    // point, so no second table is involved.
    query.prepare(QStringLiteral(
        "insert into VehicleTravelDetector(NetId, detectorId, name, startRoadId, start_laneNumber, "
        "start_toLaneNumber, startDist, startX, startY, teminalRoadId, teminal_laneNumber, teminal_toLaneNumber, "
        "teminalDist, teminalX, teminalY, startTime, endTime, dataInterval, shortestDistance) values(:NetId, "
        ":detectorId, :name, :startRoadId, :start_laneNumber, :start_toLaneNumber, :startDist, :startX, :startY, "
        ":teminalRoadId, :teminal_laneNumber, :teminal_toLaneNumber, :teminalDist, :teminalX, :teminalY, :startTime, "
        ":endTime, :dataInterval, :shortestDistance)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
    ZoneRowWriter::bind(query, *detector);
    query.exec();
    const bool result = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(result);
    return result;
}

// ------------------------------------------------------------------------------------
// Readers (their statements are not checked: a failed select reads as no row)
// ------------------------------------------------------------------------------------

VehicleDetector* DetectorStoreV6::readVehicleDetector(long detectorId)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // Each arg call fills the lowest remaining marker, so the network must come first: network 3
    // and detector 17 give "netId = 3 and vehicleDetectorId = 17". Swapped calls would look in
    // network 17. If exec fails, next is not reached.
    if (!query.exec(QStringLiteral("select * from VehicleDetector where netId = %1 and vehicleDetectorId = %2")
                        .arg(qlonglong(netId()))
                        .arg(qlonglong(detectorId))) ||
        !query.next())
        return nullptr;

    // Created only once a row is there, so the early return above has nothing to free.
    auto* detector = new VehicleDetector;
    ZoneRowReader(query).read(*detector);

    // The vehicle types in the order the database returns them.
    QSqlQuery types(db);
    // A failure here does not discard the detector: it is returned without types added, just as if
    // it had no type rows.
    if (types.exec(QStringLiteral("select vehicleTypeCode from DetectorVehiType where NetId = %1 and "
                                  "vehicleDetectorId = %2")
                       .arg(qlonglong(netId()))
                       .arg(qlonglong(detectorId)))) {
        while (types.next()) {
            // A NULL code reads as 0 and is looked up like any other.
            const long code = static_cast<long>(types.value(0).toLongLong());
            detector->vehicleTypes.append(VehicleType::findVeicleType(ghVehicleType, code));
        }
    }
    return detector;
}

VehicleDrivInfoCollector DetectorStoreV6::readCollector(long collectorId)
{
    QSqlDatabase& db = connection();
    // Returned by value, so a missing row and a failed select both give this untouched default,
    // and the caller has nothing to delete.
    VehicleDrivInfoCollector collector;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from VehicleDrivInfoCollecter where NetId = %1 and collecterID = %2")
                        .arg(qlonglong(netId()))
                        .arg(qlonglong(collectorId))) ||
        !query.next())
        return collector;
    ZoneRowReader(query).read(collector);
    return collector;
}

VehicleQueueCounter* DetectorStoreV6::readQueueCounter(long counterId)
{
    QSqlDatabase& db = connection();
    // Allocated before the select because both exits return it; the caller must delete it even
    // when no row was found.
    auto* counter = new VehicleQueueCounter;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from VehicleQueueCounter where NetId = %1 and QueueCounterID = %2")
                        .arg(qlonglong(netId()))
                        .arg(qlonglong(counterId))) ||
        !query.next())
        return counter;
    ZoneRowReader(query).read(*counter);
    return counter;
}

VehicleTravelDetector* DetectorStoreV6::readTravelDetector(long detectorId)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // Unlike the queue counter, a missing travel-time detector answers null, so callers have to
    // test the pointer.
    if (!query.exec(QStringLiteral("select * from VehicleTravelDetector where NetId = %1 and detectorId = %2")
                        .arg(qlonglong(netId()))
                        .arg(qlonglong(detectorId))) ||
        !query.next())
        return nullptr;
    auto* detector = new VehicleTravelDetector;
    ZoneRowReader(query).read(*detector);
    return detector;
}

// ------------------------------------------------------------------------------------
// Id listers
// ------------------------------------------------------------------------------------

bool DetectorStoreV6::appendVehicleDetectorIds(QList<long>& ids)
{
    return appendNetIds("VehicleDetector", "vehicleDetectorId", ids);
}

bool DetectorStoreV6::appendCollectorIds(QList<long>& ids)
{
    // No road condition is passed, unlike in the single-network lister, which leaves out
    // collectors whose road is not a stored link or connector.
    return appendNetIds("VehicleDrivInfoCollecter", "collecterID", ids);
}

bool DetectorStoreV6::appendQueueCounterIds(QList<long>& ids)
{
    return appendNetIds("VehicleQueueCounter", "QueueCounterID", ids);
}

bool DetectorStoreV6::appendTravelDetectorIds(QList<long>& ids)
{
    // The single-network lister demands that both roads are stored; here only the table and its id
    // column are named.
    return appendNetIds("VehicleTravelDetector", "detectorId", ids);
}
