// Detectors of a multi-network database: vehicle detectors with the vehicle types they
// react to, data collectors, queue counters and travel-time detectors. Positions and
// lengths are stored as the records hold them (scene px). Readers run on the loader's
// worker threads, each on its own connection; the vehicle-type lookups lock ghVehicleType.
#include "DBTools_V6.h"

#include <QSqlQuery>

#include "DBTools.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"

// ------------------------------------------------------------------------------------
// Writers
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertVehicleDetector(QSqlDatabase& db, long netId, VehicleDetector* detector, bool ownTransaction)
{
    if (!detector)
        return false;
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    const qlonglong net = netId;

    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into VehicleDetector(NetId, vehicleDetectorId, name, signalGroupID, phaseNumber, roadId, roadType, "
        "laneNumber, toLaneNumber, length, distToTerminal, type, maxGreen) values(:NetId, :vehicleDetectorId, :name, "
        ":signalGroupID, :phaseNumber, :roadId, :roadType, :laneNumber, :toLaneNumber, :length, :distToTerminal, "
        ":type, :maxGreen)"));
    query.bindValue(QStringLiteral(":NetId"), net);
    query.bindValue(QStringLiteral(":vehicleDetectorId"), qlonglong(detector->vehicleDetectorId));
    query.bindValue(QStringLiteral(":name"), detector->name);
    query.bindValue(QStringLiteral(":signalGroupID"), qlonglong(detector->signalGroupID));
    query.bindValue(QStringLiteral(":phaseNumber"), detector->phaseNumber);
    query.bindValue(QStringLiteral(":roadId"), qlonglong(detector->roadId));
    query.bindValue(QStringLiteral(":roadType"), detector->roadType);
    query.bindValue(QStringLiteral(":laneNumber"), detector->laneNumber);
    query.bindValue(QStringLiteral(":toLaneNumber"), detector->toLaneNumber);
    query.bindValue(QStringLiteral(":length"), detector->length);
    query.bindValue(QStringLiteral(":distToTerminal"), detector->distToTerminal);
    query.bindValue(QStringLiteral(":type"), detector->type);
    query.bindValue(QStringLiteral(":maxGreen"), detector->maxGreen);
    query.exec();
    bool result = DBTools::validateQuery(query);

    // One row per vehicle type, every one tried whatever happened before.
    if (!detector->vehicleTypes.isEmpty()) {
        QSqlQuery types(db);
        const bool prepared =
            types.prepare(QStringLiteral("insert into DetectorVehiType(NetId, vehicleDetectorId, vehicleTypeCode) "
                                         "values(:NetId, :vehicleDetectorId, :vehicleTypeCode)"));
        // A statement the server refused to prepare (in an aborted transaction) is
        // recorded once instead of being run for every row.
        if (!prepared) {
            DBTools::validateQuery(types);
            result = false;
        }
        for (int i = 0; prepared && i < detector->vehicleTypes.size(); ++i) {
            const VehicleType& type = detector->vehicleTypes.at(i);
            types.bindValue(QStringLiteral(":NetId"), net);
            types.bindValue(QStringLiteral(":vehicleDetectorId"), qlonglong(detector->vehicleDetectorId));
            types.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
            types.exec();
            result = DBTools::validateQuery(types) && result;
        }
    }

    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

bool DBTools_V6::insertDrivInfoCollector(QSqlDatabase& db, long netId, VehicleDrivInfoCollector collector,
                                         bool ownTransaction)
{
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into VehicleDrivInfoCollecter(NetId, collecterID, name, roadID, laneNumber, toLaneNumber, x, y, z, "
        "distance, dataInterval, startTime, endTime) values(:NetId, :collecterID, :name, :roadID, :laneNumber, "
        ":toLaneNumber, :x, :y, :z, :distance, :dataInterval, :startTime, :endTime)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":collecterID"), qlonglong(collector.collecterID));
    query.bindValue(QStringLiteral(":name"), collector.name);
    query.bindValue(QStringLiteral(":roadID"), qlonglong(collector.roadID));
    query.bindValue(QStringLiteral(":laneNumber"), collector.laneNumber);
    query.bindValue(QStringLiteral(":toLaneNumber"), collector.toLaneNumber);
    query.bindValue(QStringLiteral(":x"), collector.x);
    query.bindValue(QStringLiteral(":y"), collector.y);
    query.bindValue(QStringLiteral(":z"), collector.z);
    query.bindValue(QStringLiteral(":distance"), collector.distance);
    query.bindValue(QStringLiteral(":dataInterval"), qlonglong(collector.dataInterval));
    query.bindValue(QStringLiteral(":startTime"), qlonglong(collector.startTime));
    query.bindValue(QStringLiteral(":endTime"), qlonglong(collector.endTime));
    query.exec();
    const bool result = DBTools::validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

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
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":queueCounterID"), qlonglong(counter->queueCounterID));
    query.bindValue(QStringLiteral(":name"), counter->name);
    query.bindValue(QStringLiteral(":roadID"), qlonglong(counter->roadID));
    query.bindValue(QStringLiteral(":laneNumber"), counter->laneNumber);
    query.bindValue(QStringLiteral(":toLaneNumber"), counter->toLaneNumber);
    query.bindValue(QStringLiteral(":x"), counter->x);
    query.bindValue(QStringLiteral(":y"), counter->y);
    query.bindValue(QStringLiteral(":z"), counter->z);
    query.bindValue(QStringLiteral(":distance"), counter->distance);
    query.bindValue(QStringLiteral(":speedLowLimit"), counter->speedLowLimit);
    query.bindValue(QStringLiteral(":speedUpLimit"), counter->speedUpLimit);
    query.bindValue(QStringLiteral(":maxDistInterval"), counter->maxDistInterval);
    query.bindValue(QStringLiteral(":maxQueueLength"), counter->maxQueueLength);
    query.bindValue(QStringLiteral(":startTime"), qlonglong(counter->startTime));
    query.bindValue(QStringLiteral(":endTime"), qlonglong(counter->endTime));
    query.bindValue(QStringLiteral(":dataInterval"), qlonglong(counter->dataInterval));
    query.bindValue(QStringLiteral(":countInterval"), qlonglong(counter->countInterval));
    query.exec();
    const bool result = DBTools::validateQuery(query);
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
    query.prepare(QStringLiteral(
        "insert into VehicleTravelDetector(NetId, detectorId, name, startRoadId, start_laneNumber, "
        "start_toLaneNumber, startDist, startX, startY, teminalRoadId, teminal_laneNumber, teminal_toLaneNumber, "
        "teminalDist, teminalX, teminalY, startTime, endTime, dataInterval, shortestDistance) values(:NetId, "
        ":detectorId, :name, :startRoadId, :start_laneNumber, :start_toLaneNumber, :startDist, :startX, :startY, "
        ":teminalRoadId, :teminal_laneNumber, :teminal_toLaneNumber, :teminalDist, :teminalX, :teminalY, :startTime, "
        ":endTime, :dataInterval, :shortestDistance)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":detectorId"), qlonglong(detector->detectorId));
    query.bindValue(QStringLiteral(":name"), detector->name);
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
    query.bindValue(QStringLiteral(":startTime"), qlonglong(detector->startTime));
    query.bindValue(QStringLiteral(":endTime"), qlonglong(detector->endTime));
    query.bindValue(QStringLiteral(":dataInterval"), qlonglong(detector->dataInterval));
    query.bindValue(QStringLiteral(":shortestDistance"), detector->shortestDistance);
    query.exec();
    const bool result = DBTools::validateQuery(query);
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
    if (!query.exec(QStringLiteral("select * from VehicleDetector where netId = %1 and vehicleDetectorId = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(detectorId))) ||
        !query.next())
        return nullptr;

    auto* detector = new VehicleDetector;
    detector->vehicleDetectorId =
        static_cast<long>(columnValue(query, QStringLiteral("vehicleDetectorId")).toLongLong());
    detector->name = columnValue(query, QStringLiteral("name")).toString();
    detector->signalGroupID = static_cast<long>(columnValue(query, QStringLiteral("signalGroupID")).toLongLong());
    detector->phaseNumber = columnValue(query, QStringLiteral("phaseNumber")).toInt();
    detector->roadId = static_cast<long>(columnValue(query, QStringLiteral("roadId")).toLongLong());
    detector->roadType = columnValue(query, QStringLiteral("roadType")).toString();
    detector->laneNumber = columnValue(query, QStringLiteral("laneNumber")).toInt();
    const QVariant toLane = columnValue(query, QStringLiteral("toLaneNumber"));
    if (!toLane.isNull())
        detector->toLaneNumber = toLane.toInt();
    detector->length = columnValue(query, QStringLiteral("length")).toDouble();
    detector->distToTerminal = columnValue(query, QStringLiteral("distToTerminal")).toDouble();
    detector->type = columnValue(query, QStringLiteral("type")).toString();
    detector->maxGreen = columnValue(query, QStringLiteral("maxGreen")).toInt();

    // The vehicle types in the order the database returns them.
    QSqlQuery types(db);
    if (types.exec(QStringLiteral("select vehicleTypeCode from DetectorVehiType where NetId = %1 and "
                                  "vehicleDetectorId = %2")
                       .arg(qlonglong(netId))
                       .arg(qlonglong(detectorId)))) {
        while (types.next()) {
            const long code = static_cast<long>(types.value(0).toLongLong());
            detector->vehicleTypes.append(VehicleType::findVeicleType(ghVehicleType, code));
        }
    }
    return detector;
}

VehicleDrivInfoCollector DBTools_V6::selectVehicleDrivInfoCollector(QSqlDatabase& db, long netId, long collectorId)
{
    VehicleDrivInfoCollector collector;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from VehicleDrivInfoCollecter where NetId = %1 and collecterID = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(collectorId))) ||
        !query.next())
        return collector;
    collector.collecterID = static_cast<long>(columnValue(query, QStringLiteral("collecterID")).toLongLong());
    collector.name = columnValue(query, QStringLiteral("name")).toString();
    collector.roadID = static_cast<long>(columnValue(query, QStringLiteral("roadID")).toLongLong());
    collector.laneNumber = columnValue(query, QStringLiteral("laneNumber")).toInt();
    collector.toLaneNumber = columnValue(query, QStringLiteral("toLaneNumber")).toInt();
    collector.x = columnValue(query, QStringLiteral("x")).toDouble();
    collector.y = columnValue(query, QStringLiteral("y")).toDouble();
    collector.z = columnValue(query, QStringLiteral("z")).toDouble();
    collector.distance = columnValue(query, QStringLiteral("distance")).toDouble();
    collector.dataInterval = static_cast<int>(columnValue(query, QStringLiteral("dataInterval")).toLongLong());
    collector.startTime = static_cast<int>(columnValue(query, QStringLiteral("startTime")).toLongLong());
    collector.endTime = static_cast<int>(columnValue(query, QStringLiteral("endTime")).toLongLong());
    return collector;
}

VehicleQueueCounter* DBTools_V6::selectVehicleQueueCounter(QSqlDatabase& db, long netId, long counterId)
{
    auto* counter = new VehicleQueueCounter;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from VehicleQueueCounter where NetId = %1 and QueueCounterID = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(counterId))) ||
        !query.next())
        return counter;
    counter->queueCounterID = static_cast<long>(columnValue(query, QStringLiteral("queueCounterID")).toLongLong());
    counter->name = columnValue(query, QStringLiteral("name")).toString();
    counter->roadID = static_cast<long>(columnValue(query, QStringLiteral("roadID")).toLongLong());
    counter->laneNumber = columnValue(query, QStringLiteral("laneNumber")).toInt();
    counter->toLaneNumber = columnValue(query, QStringLiteral("toLaneNumber")).toInt();
    counter->x = columnValue(query, QStringLiteral("x")).toDouble();
    counter->y = columnValue(query, QStringLiteral("y")).toDouble();
    counter->z = columnValue(query, QStringLiteral("z")).toDouble();
    counter->distance = columnValue(query, QStringLiteral("distance")).toDouble();
    counter->speedLowLimit = columnValue(query, QStringLiteral("speedLowLimit")).toDouble();
    counter->speedUpLimit = columnValue(query, QStringLiteral("speedUpLimit")).toDouble();
    counter->maxDistInterval = columnValue(query, QStringLiteral("maxDistInterval")).toDouble();
    counter->maxQueueLength = columnValue(query, QStringLiteral("maxQueueLength")).toDouble();
    counter->startTime = static_cast<int>(columnValue(query, QStringLiteral("startTime")).toLongLong());
    counter->endTime = static_cast<int>(columnValue(query, QStringLiteral("endTime")).toLongLong());
    counter->dataInterval = static_cast<int>(columnValue(query, QStringLiteral("dataInterval")).toLongLong());
    counter->countInterval = columnValue(query, QStringLiteral("countInterval")).toInt();
    return counter;
}

VehicleTravelDetector* DBTools_V6::selectVehicleTravelDetector(QSqlDatabase& db, long netId, long detectorId)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from VehicleTravelDetector where NetId = %1 and detectorId = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(detectorId))) ||
        !query.next())
        return nullptr;
    auto* detector = new VehicleTravelDetector;
    detector->detectorId = static_cast<long>(columnValue(query, QStringLiteral("detectorId")).toLongLong());
    detector->name = columnValue(query, QStringLiteral("name")).toString();
    detector->startRoadId = static_cast<long>(columnValue(query, QStringLiteral("startRoadId")).toLongLong());
    detector->start_laneNumber = columnValue(query, QStringLiteral("start_laneNumber")).toInt();
    detector->start_toLaneNumber = columnValue(query, QStringLiteral("start_toLaneNumber")).toInt();
    detector->startDist = columnValue(query, QStringLiteral("startDist")).toDouble();
    detector->startX = columnValue(query, QStringLiteral("startX")).toDouble();
    detector->startY = columnValue(query, QStringLiteral("startY")).toDouble();
    detector->teminalRoadId = static_cast<long>(columnValue(query, QStringLiteral("teminalRoadId")).toLongLong());
    detector->teminal_laneNumber = columnValue(query, QStringLiteral("teminal_laneNumber")).toInt();
    detector->teminal_toLaneNumber = columnValue(query, QStringLiteral("teminal_toLaneNumber")).toInt();
    detector->teminalDist = columnValue(query, QStringLiteral("teminalDist")).toDouble();
    detector->teminalX = columnValue(query, QStringLiteral("teminalX")).toDouble();
    detector->teminalY = columnValue(query, QStringLiteral("teminalY")).toDouble();
    detector->startTime = static_cast<int>(columnValue(query, QStringLiteral("startTime")).toLongLong());
    detector->endTime = static_cast<int>(columnValue(query, QStringLiteral("endTime")).toLongLong());
    detector->dataInterval = static_cast<int>(columnValue(query, QStringLiteral("dataInterval")).toLongLong());
    detector->shortestDistance = columnValue(query, QStringLiteral("shortestDistance")).toDouble();
    return detector;
}

// ------------------------------------------------------------------------------------
// Id listers
// ------------------------------------------------------------------------------------

void DBTools_V6::appendDetectorIds(QSqlDatabase& db, long netId, const char* table, const char* idColumn,
                                   QList<long>& ids)
{
    QSqlQuery query(db);
    const QString column = QLatin1String(idColumn);
    if (!query.exec(QStringLiteral("select %1 from %2 where NetId = %3 order by %1")
                        .arg(column, QLatin1String(table), QString::number(qlonglong(netId)))))
        return;
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
}

bool DBTools_V6::selectVehicleDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    appendDetectorIds(db, netId, "VehicleDetector", "vehicleDetectorId", ids);
    return true;
}

bool DBTools_V6::selectVehicleDrivInfoCollectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    appendDetectorIds(db, netId, "VehicleDrivInfoCollecter", "collecterID", ids);
    return true;
}

bool DBTools_V6::selectVehicleQueueCounterIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    appendDetectorIds(db, netId, "VehicleQueueCounter", "QueueCounterID", ids);
    return true;
}

bool DBTools_V6::selectVehicleTravelDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    appendDetectorIds(db, netId, "VehicleTravelDetector", "detectorId", ids);
    return true;
}
