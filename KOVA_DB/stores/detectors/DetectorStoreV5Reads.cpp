// Readers of the detectors on single-network databases: the four detector kinds and their id lists.
// Ids go into the statements as decimal numbers; columns are read by name without regard to letter
// case, a missing column or NULL reading as 0, false or the empty text.

#include "DetectorStoreV5.h"

#include <QSqlQuery>

#include "DbFailureList.h"
#include "IdListReader.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"
#include "ZoneRowReader.h"

namespace detectorsdbread {

// Runs a fixed statement with one id put in as a decimal number; false when it failed.
inline bool execWithId(QSqlQuery& query, const QString& statement, long id)
{
    return query.exec(statement.arg(qlonglong(id)));
}

// The road condition of the detector listers: a stored link or connector.
inline QString storedRoad(const char* column)
{
    return QStringLiteral("(%1 in (select linkID from Link) or %1 in (select connID from Connector))")
        .arg(QLatin1String(column));
}

} // namespace detectorsdbread

VehicleDetector* DetectorStoreV5::readVehicleDetector(long detectorId)
{
    QSqlDatabase& db = connection();
    VehicleDetector* detector = nullptr;
    {
        QSqlQuery query(db);
        if (!detectorsdbread::execWithId(
                query, QStringLiteral("select * from VehicleDetector where vehicleDetectorId = %1"), detectorId) ||
            !query.next())
            return nullptr;
        detector = new VehicleDetector;
        ZoneRowReader(query).read(*detector);
    }

    // The vehicle types in the order the database returns them.
    QSqlQuery types(db);
    if (detectorsdbread::execWithId(
            types, QStringLiteral("select vehicleTypeCode from DetectorVehiType where vehicleDetectorId = %1"),
            detectorId)) {
        while (types.next()) {
            const long code = static_cast<long>(types.value(0).toLongLong());
            detector->vehicleTypes.append(VehicleType::findVeicleType(ghVehicleType, code));
        }
    }
    return detector;
}

bool DetectorStoreV5::appendVehicleDetectorIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("VehicleDetector"),
        QStringLiteral("select vehicleDetectorId from VehicleDetector order by vehicleDetectorId"), ids,
        &DbFailureList::add);
}

VehicleDrivInfoCollector DetectorStoreV5::readCollector(long collectorId)
{
    QSqlDatabase& db = connection();
    VehicleDrivInfoCollector collector;
    QSqlQuery query(db);
    if (!detectorsdbread::execWithId(
            query, QStringLiteral("select * from VehicleDrivInfoCollecter where collecterID = %1"), collectorId) ||
        !query.next())
        return collector;
    ZoneRowReader(query).read(collector);
    return collector;
}

bool DetectorStoreV5::appendCollectorIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("VehicleDrivInfoCollecter"),
        QStringLiteral("select collecterID from VehicleDrivInfoCollecter where %1 order by "
                       "collecterID")
            .arg(detectorsdbread::storedRoad("roadID")),
        ids, &DbFailureList::add);
}

VehicleQueueCounter* DetectorStoreV5::readQueueCounter(long counterId)
{
    QSqlDatabase& db = connection();
    // Made before the select: a missing row gives a default counter.
    auto* counter = new VehicleQueueCounter;
    QSqlQuery query(db);
    if (!detectorsdbread::execWithId(
            query, QStringLiteral("select * from VehicleQueueCounter where queueCounterID = %1"), counterId) ||
        !query.next())
        return counter;
    ZoneRowReader(query).read(*counter);
    return counter;
}

bool DetectorStoreV5::appendQueueCounterIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("VehicleQueueCounter"),
        QStringLiteral("select QueueCounterID from VehicleQueueCounter where %1 order by QueueCounterID")
            .arg(detectorsdbread::storedRoad("roadID")),
        ids, &DbFailureList::add);
}

VehicleTravelDetector* DetectorStoreV5::readTravelDetector(long detectorId)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (!detectorsdbread::execWithId(query, QStringLiteral("select * from VehicleTravelDetector where detectorId = %1"),
                                     detectorId) ||
        !query.next())
        return nullptr;
    auto* detector = new VehicleTravelDetector;
    ZoneRowReader(query).read(*detector);
    return detector;
}

bool DetectorStoreV5::appendTravelDetectorIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("VehicleTravelDetector"),
        QStringLiteral("select detectorId from VehicleTravelDetector where %1 and %2 order by "
                       "detectorId")
            .arg(detectorsdbread::storedRoad("startRoadId"), detectorsdbread::storedRoad("teminalRoadId")),
        ids, &DbFailureList::add);
}
