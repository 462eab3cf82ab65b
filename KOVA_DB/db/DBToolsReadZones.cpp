// Readers of zones and detectors on single-network databases: accident, limited and
// road-work zones with their lanes, reconstructions with their passage points,
// reduced-speed areas with their intervals and per-type speeds, the four detector kinds,
// and their id lists. Ids go into the statements as decimal numbers; columns are read by
// name without regard to letter case, a missing column or NULL reading as 0, false or the
// empty text. Each reader uses only the connection it is given.
#include <QSqlQuery>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "DBTools.h"
#include "DBToolsRoadRows.h"
#include "DBTools_V6.h"
#include "LimitedZone.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"
#include "ZoneLane.h"

namespace zonesdbread {

// Runs a fixed statement with one id put in as a decimal number; false when it failed.
inline bool execWithId(QSqlQuery& query, const QString& statement, long id)
{
    return query.exec(statement.arg(qlonglong(id)));
}

// Runs a fixed statement and appends the first column of every row to ids.
inline bool appendIds(QSqlQuery& query, const QString& statement, QList<long>& ids)
{
    if (!query.exec(statement))
        return false;
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return true;
}

// The road condition of the detector listers: a stored link or connector.
inline QString storedRoad(const char* column)
{
    return QStringLiteral("(%1 in (select linkID from Link) or %1 in (select connID from Connector))")
        .arg(QLatin1String(column));
}

} // namespace zonesdbread

// ------------------------------------------------------------------------------------
// Shared helpers
// ------------------------------------------------------------------------------------

bool DBTools::selectZoneIdsOfTable(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    // Older files lack the zone tables until they are upgraded: nothing to list. The
    // driver's own catalogue answers on every driver.
    if (!DBTools_V6::tableExists(db, table))
        return true;
    QSqlQuery query(db);
    query.exec(statement);
    if (!validateQuery(query))
        return false;
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return true;
}

QList<ZoneLane*> DBTools::selectZoneLaneRows(QSqlDatabase& db, const QString& statement, long zoneId)
{
    QList<ZoneLane*> lanes;
    QSqlQuery query(db);
    if (!zonesdbread::execWithId(query, statement, zoneId))
        return lanes;
    const dbioroad::RowColumns columns(query);
    while (query.next()) {
        lanes.append(new ZoneLane(static_cast<int>(zoneId),
                                  static_cast<int>(columns.whole(query, QStringLiteral("laneNumber"))),
                                  static_cast<int>(columns.whole(query, QStringLiteral("toLaneNumber")))));
    }
    return lanes;
}

// ------------------------------------------------------------------------------------
// Accident and limited zones
// ------------------------------------------------------------------------------------

AccidentZone* DBTools::selectAccidentZone(QSqlDatabase& db, long netId, long accidentZoneId)
{
    // Runs the same statements on every schema version (no network filter).
    Q_UNUSED(netId)
    AccidentZone* zone = nullptr;
    {
        QSqlQuery query(db);
        if (!zonesdbread::execWithId(query, QStringLiteral("select * from AccidentZone where accidentZoneId = %1"),
                                     accidentZoneId) ||
            !query.next())
            return nullptr;
        const dbioroad::RowColumns columns(query);
        zone = new AccidentZone;
        zone->accidentZoneId = static_cast<long>(columns.whole(query, QStringLiteral("accidentZoneId")));
        zone->name = columns.text(query, QStringLiteral("name"));
        zone->location = static_cast<float>(columns.real(query, QStringLiteral("location")));
        zone->zoneLength = static_cast<float>(columns.real(query, QStringLiteral("zoneLength")));
        zone->roadId = static_cast<long>(columns.whole(query, QStringLiteral("roadId")));
        zone->roadType = columns.text(query, QStringLiteral("roadType"));
        zone->mDuration = static_cast<int>(columns.whole(query, QStringLiteral("duration")));
        zone->startTime = static_cast<int>(columns.whole(query, QStringLiteral("startTime")));
        zone->limitedSpeed = columns.real(query, QStringLiteral("limitedSpeed"));
        zone->controlLength = columns.real(query, QStringLiteral("controlLength"));
    }
    const long zoneId = zone->accidentZoneId;
    zone->lanes = selectZoneLaneRows(
        db, QStringLiteral("select * from AccidentZoneWithLane where accidentZoneId = %1 order by laneNumber"), zoneId);

    QSqlQuery query(db);
    if (zonesdbread::execWithId(
            query, QStringLiteral("select * from AccidentZoneInterval where accidentZoneId = %1 order by startTime"),
            zoneId)) {
        const dbioroad::RowColumns columns(query);
        while (query.next()) {
            auto* interval = new AccidentZoneInterval;
            interval->mIntervalId = static_cast<int>(columns.whole(query, QStringLiteral("intervalID")));
            interval->mAccidentZoneId = static_cast<int>(zoneId);
            interval->mStartTime = static_cast<int>(columns.whole(query, QStringLiteral("startTime")));
            interval->mEndTime = static_cast<int>(columns.whole(query, QStringLiteral("endTime")));
            interval->param->length = static_cast<float>(columns.real(query, QStringLiteral("zoneLength")));
            interval->param->location = static_cast<float>(columns.real(query, QStringLiteral("location")));
            interval->param->limitedSpeed = columns.real(query, QStringLiteral("limitedSpeed"));
            interval->param->controlLength = columns.real(query, QStringLiteral("controlLength"));
            interval->param->laneNumbers = AccidentZoneInterval::jsonStringToList(
                columns.text(query, QStringLiteral("lAccidentZoneWithLaneNumber")));
            interval->applied = true;
            zone->intervals.append(interval);
        }
    }
    return zone;
}

bool DBTools::selectAccidentZoneIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectAccidentZoneIds(db, netId, ids);
    return selectZoneIdsOfTable(db, QStringLiteral("AccidentZone"),
                                QStringLiteral("select accidentZoneId from AccidentZone order by accidentZoneId"), ids);
}

LimitedZone* DBTools::selectLimitedZone(QSqlDatabase& db, long netId, long limitedZoneId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectLimitedZone(db, netId, limitedZoneId);
    LimitedZone* zone = nullptr;
    {
        QSqlQuery query(db);
        if (!zonesdbread::execWithId(query, QStringLiteral("select * from LimitedZone where limitedZoneId = %1"),
                                     limitedZoneId) ||
            !query.next())
            return nullptr;
        const dbioroad::RowColumns columns(query);
        zone = new LimitedZone;
        zone->limitedZoneId = static_cast<long>(columns.whole(query, QStringLiteral("limitedZoneId")));
        zone->name = columns.text(query, QStringLiteral("name"));
        zone->location = columns.real(query, QStringLiteral("location"));
        zone->zoneLength = columns.real(query, QStringLiteral("zoneLength"));
        zone->limitSpeed = columns.real(query, QStringLiteral("limitSpeed"));
        // A real is cut toward zero: a stored 12.7 is road 12.
        zone->roadId = static_cast<int>(columns.whole(query, QStringLiteral("roadId")));
        zone->roadType = columns.text(query, QStringLiteral("roadType"));
    }
    zone->lanes = selectZoneLaneRows(
        db, QStringLiteral("select * from LimitedZoneWithLane where limitedZoneId = %1  order by laneNumber"),
        zone->limitedZoneId);
    return zone;
}

bool DBTools::selectLimitedZoneIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectLimitedZoneIds(db, netId, ids);
    return selectZoneIdsOfTable(db, QStringLiteral("LimitedZone"),
                                QStringLiteral("select limitedZoneId from LimitedZone order by limitedZoneId"), ids);
}

// ------------------------------------------------------------------------------------
// Road-work zones and reconstructions
// ------------------------------------------------------------------------------------

RoadWorkZone* DBTools::selectRoadWorkZone(QSqlDatabase& db, long netId, long roadWorkZoneId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectRoadWorkZone(db, netId, roadWorkZoneId);
    RoadWorkZone* zone = nullptr;
    {
        QSqlQuery query(db);
        if (!zonesdbread::execWithId(query, QStringLiteral("select * from RoadWorkZone where roadWorkZoneId = %1"),
                                     roadWorkZoneId) ||
            !query.next())
            return nullptr;
        const dbioroad::RowColumns columns(query);
        auto text = [&](const char* column) { return columns.text(query, QLatin1String(column)); };
        auto real = [&](const char* column) { return columns.real(query, QLatin1String(column)); };
        auto flag = [&](const char* column) { return columns.flag(query, QLatin1String(column)); };
        auto whole = [&](const char* column) { return columns.whole(query, QLatin1String(column)); };
        zone = new RoadWorkZone;
        zone->roadWorkZoneId = static_cast<long>(whole("roadWorkZoneId"));
        zone->name = text("name");
        zone->location = real("location");
        zone->zoneLength = real("zoneLength");
        zone->limitSpeed = real("limitSpeed");
        zone->roadID = static_cast<int>(whole("roadID")); // a real is cut toward zero
        zone->roadName = text("roadName");
        zone->roadType = text("roadType");
        // Older files lack the columns from "borrowed" on: they read as 0, false or "".
        zone->borrowed = flag("borrowed");
        zone->upCautionLength = real("upCautionLength");
        zone->upTransitionLength = real("upTransitionLength");
        zone->upBufferLength = real("upBufferLength");
        zone->downTransitionLength = real("downTransitionLength");
        zone->downTerminationLength = real("downTerminationLength");
        zone->dispUpCautionLogo = flag("dispUpCautionLogo");
        zone->dispUpTransitionLogo = flag("dispUpTransitionLogo");
        zone->dispBufferLogo = flag("dispBufferLogo");
        zone->dispDownTransitionLogo = flag("dispDownTransitionLogo");
        zone->dispTerminationLogo = flag("dispTerminationLogo");
        zone->duration = static_cast<int>(whole("duration"));
        zone->startTime = static_cast<int>(whole("startTime"));
        zone->roadWorkZoneStartName = text("roadWorkZoneStartName");
        zone->confluenceName = text("confluenceName");
        zone->limitedSpeedName = text("limitedSpeedName");
        zone->driveName = text("driveName");
        zone->fenceName = text("fenceName");
        zone->roadWorkZoneEndName = text("roadWorkZoneEndName");
        zone->removeLimitedSpeedName = text("removeLimitedSpeedName");
        zone->createCPUTime = whole("createCPUTime");
    }
    zone->lanes = selectZoneLaneRows(
        db, QStringLiteral("select * from RoadWorkZoneWithLane where roadWorkZoneId = %1 order by laneNumber"),
        zone->roadWorkZoneId);
    return zone;
}

bool DBTools::selectRoadWorkZoneIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectRoadWorkZoneIds(db, netId, ids);
    return selectZoneIdsOfTable(db, QStringLiteral("RoadWorkZone"),
                                QStringLiteral("select roadWorkZoneId from RoadWorkZone order by roadWorkZoneId"), ids);
}

Reconstruction* DBTools::selectReconstruction(QSqlDatabase& db, long netId, long reconstructionId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectReconstruction(db, netId, reconstructionId);
    Reconstruction* reconstruction = nullptr;
    {
        QSqlQuery query(db);
        if (!zonesdbread::execWithId(query, QStringLiteral("select * from Reconstruction where reconstructionId = %1"),
                                     reconstructionId) ||
            !query.next())
            return nullptr;
        const dbioroad::RowColumns columns(query);
        auto real = [&](const char* column) { return columns.real(query, QLatin1String(column)); };
        auto whole = [&](const char* column) { return static_cast<int>(columns.whole(query, QLatin1String(column))); };
        reconstruction = new Reconstruction;
        reconstruction->reconstructionId = whole("reconstructionId");
        reconstruction->roadWorkZoneId = whole("roadWorkZoneId");
        reconstruction->limitedZoneId = whole("limitedZoneId");
        reconstruction->passagewayLength = real("passagewayLength");
        reconstruction->R = real("R");
        reconstruction->V = real("V");
        reconstruction->phih = real("phih");
        reconstruction->ih = real("ih");
        reconstruction->Da = real("Da");
        reconstruction->Dn = real("Dn");
        reconstruction->Dc = real("Dc");
        reconstruction->length = real("length");
        reconstruction->startDateTime = whole("startDateTime");
        reconstruction->endDateTime = whole("endDateTime");
        reconstruction->borrowedNum = whole("borrowedNum");
    }

    QSqlQuery query(db);
    if (zonesdbread::execWithId(
            query, QStringLiteral("select * from PassagewayLanePoint where reconstructionId = %1 order by number"),
            reconstruction->reconstructionId)) {
        const dbioroad::RowColumns columns(query);
        while (query.next()) {
            auto* point = new PassagewayLanePoint;
            point->passagewayLanePointId =
                static_cast<int>(columns.whole(query, QStringLiteral("passagewayLanePointId")));
            point->reconstructionId = reconstruction->reconstructionId;
            point->laneId = static_cast<int>(columns.whole(query, QStringLiteral("laneId")));
            point->status = static_cast<int>(columns.whole(query, QStringLiteral("status")));
            point->x = columns.real(query, QStringLiteral("x"));
            point->y = columns.real(query, QStringLiteral("y"));
            point->z = columns.real(query, QStringLiteral("z"));
            point->number = static_cast<int>(columns.whole(query, QStringLiteral("number")));
            reconstruction->passagewayLanePoints.append(point);
        }
    }
    return reconstruction;
}

bool DBTools::selectReconstructionIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectReconstructionIds(db, netId, ids);
    return selectZoneIdsOfTable(db, QStringLiteral("Reconstruction"),
                                QStringLiteral("select reconstructionId from Reconstruction order by reconstructionId"),
                                ids);
}

// ------------------------------------------------------------------------------------
// Reduced-speed areas
// ------------------------------------------------------------------------------------

ReduceSpeedArea* DBTools::selectReduceSpeedArea(QSqlDatabase& db, long netId, long reduceSpeedAreaId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectReduceSpeedArea(db, netId, reduceSpeedAreaId);
    ReduceSpeedArea* area = nullptr;
    {
        QSqlQuery query(db);
        if (!zonesdbread::execWithId(query,
                                     QStringLiteral("select * from ReduceSpeedArea where reduceSpeedAreaID = %1"),
                                     reduceSpeedAreaId) ||
            !query.next())
            return nullptr;
        const dbioroad::RowColumns columns(query);
        area = new ReduceSpeedArea;
        area->reduceSpeedAreaID = static_cast<long>(columns.whole(query, QStringLiteral("reduceSpeedAreaID")));
        area->name = columns.text(query, QStringLiteral("name"));
        area->roadID = static_cast<long>(columns.whole(query, QStringLiteral("roadID")));
        area->laneNumber = static_cast<int>(columns.whole(query, QStringLiteral("laneNumber")));
        area->toLaneNumber = static_cast<int>(columns.whole(query, QStringLiteral("toLaneNumber")));
        area->location = columns.real(query, QStringLiteral("location"));
        area->areaLength = columns.real(query, QStringLiteral("areaLength"));
    }

    // Every interval first, then the speeds of each on a statement of its own.
    {
        QSqlQuery query(db);
        if (zonesdbread::execWithId(query,
                                    QStringLiteral("select * from ReduceSpeedInterval where reduceSpeedAreaID = %1"),
                                    reduceSpeedAreaId)) {
            const dbioroad::RowColumns columns(query);
            while (query.next()) {
                auto* interval = new ReduceSpeedInterval;
                interval->intervalID = static_cast<long>(columns.whole(query, QStringLiteral("intervalID")));
                interval->startTime = static_cast<long>(columns.whole(query, QStringLiteral("startTime")));
                interval->endTime = static_cast<long>(columns.whole(query, QStringLiteral("endTime")));
                interval->reduceSpeedAreaID = reduceSpeedAreaId;
                area->intervals.append(interval);
            }
        }
    }

    for (ReduceSpeedInterval* interval : qAsConst(area->intervals)) {
        QSqlQuery query(db);
        // Files that predate intervals lack the column: the select fails, no speeds.
        if (!zonesdbread::execWithId(
                query, QStringLiteral("select * from ReduceSpeedVehiType where reduceSpeedIntervalId = %1"),
                interval->intervalID))
            continue;
        const dbioroad::RowColumns columns(query);
        while (query.next()) {
            auto* type = new ReduceSpeedVehiType;
            type->reduceSpeedVehiTypeId =
                static_cast<long>(columns.whole(query, QStringLiteral("reduceSpeedVehiTypeId")));
            type->reduceSpeedAreaID = reduceSpeedAreaId;
            type->vehicleTypeCode = static_cast<long>(columns.whole(query, QStringLiteral("vehicleTypeCode")));
            type->avgSpeed = columns.real(query, QStringLiteral("avgSpeed"));
            type->speedSD = columns.real(query, QStringLiteral("speedSD"));
            type->reduceSpeedIntervalId = interval->intervalID;
            interval->vehiTypes.append(type);
        }
    }
    return area;
}

bool DBTools::selectReduceSpeedAreaIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectReduceSpeedAreaIds(db, netId, ids);
    QSqlQuery query(db);
    zonesdbread::appendIds(
        query, QStringLiteral("select reduceSpeedAreaID from ReduceSpeedArea order by reduceSpeedAreaID"), ids);
    return true;
}

// ------------------------------------------------------------------------------------
// Detectors
// ------------------------------------------------------------------------------------

VehicleDetector* DBTools::selectVehicleDetector(QSqlDatabase& db, long netId, long detectorId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleDetector(db, netId, detectorId);
    VehicleDetector* detector = nullptr;
    {
        QSqlQuery query(db);
        if (!zonesdbread::execWithId(
                query, QStringLiteral("select * from VehicleDetector where vehicleDetectorId = %1"), detectorId) ||
            !query.next())
            return nullptr;
        const dbioroad::RowColumns columns(query);
        detector = new VehicleDetector;
        detector->vehicleDetectorId = static_cast<long>(columns.whole(query, QStringLiteral("vehicleDetectorId")));
        detector->name = columns.text(query, QStringLiteral("name"));
        detector->signalGroupID = static_cast<long>(columns.whole(query, QStringLiteral("signalGroupID")));
        detector->phaseNumber = static_cast<int>(columns.whole(query, QStringLiteral("phaseNumber")));
        detector->roadId = static_cast<long>(columns.whole(query, QStringLiteral("roadId")));
        detector->roadType = columns.text(query, QStringLiteral("roadType"));
        detector->laneNumber = static_cast<int>(columns.whole(query, QStringLiteral("laneNumber")));
        // NULL keeps the record's -1.
        const QVariant toLane = columns.value(query, QStringLiteral("toLaneNumber"));
        if (!toLane.isNull())
            detector->toLaneNumber = static_cast<int>(dbioroad::wholeOf(toLane));
        detector->length = columns.real(query, QStringLiteral("length"));
        detector->distToTerminal = columns.real(query, QStringLiteral("distToTerminal"));
        detector->type = columns.text(query, QStringLiteral("type"));
        detector->maxGreen = static_cast<int>(columns.whole(query, QStringLiteral("maxGreen")));
    }

    // The vehicle types in the order the database returns them.
    QSqlQuery types(db);
    if (zonesdbread::execWithId(
            types, QStringLiteral("select vehicleTypeCode from DetectorVehiType where vehicleDetectorId = %1"),
            detectorId)) {
        while (types.next()) {
            const long code = static_cast<long>(types.value(0).toLongLong());
            detector->vehicleTypes.append(VehicleType::findVeicleType(ghVehicleType, code));
        }
    }
    return detector;
}

bool DBTools::selectVehicleDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleDetectorIds(db, netId, ids);
    QSqlQuery query(db);
    zonesdbread::appendIds(
        query, QStringLiteral("select vehicleDetectorId from VehicleDetector order by vehicleDetectorId"), ids);
    return true;
}

VehicleDrivInfoCollector DBTools::selectVehicleDrivInfoCollector(QSqlDatabase& db, long netId, long collectorId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleDrivInfoCollector(db, netId, collectorId);
    VehicleDrivInfoCollector collector;
    QSqlQuery query(db);
    if (!zonesdbread::execWithId(query, QStringLiteral("select * from VehicleDrivInfoCollecter where collecterID = %1"),
                                 collectorId) ||
        !query.next())
        return collector;
    const dbioroad::RowColumns columns(query);
    collector.collecterID = static_cast<long>(columns.whole(query, QStringLiteral("collecterID")));
    collector.name = columns.text(query, QStringLiteral("name"));
    collector.roadID = static_cast<long>(columns.whole(query, QStringLiteral("roadID")));
    collector.laneNumber = static_cast<int>(columns.whole(query, QStringLiteral("laneNumber")));
    collector.toLaneNumber = static_cast<int>(columns.whole(query, QStringLiteral("toLaneNumber")));
    collector.x = columns.real(query, QStringLiteral("x"));
    collector.y = columns.real(query, QStringLiteral("y"));
    collector.z = columns.real(query, QStringLiteral("z"));
    collector.distance = columns.real(query, QStringLiteral("distance"));
    collector.dataInterval = static_cast<int>(columns.whole(query, QStringLiteral("dataInterval")));
    collector.startTime = static_cast<int>(columns.whole(query, QStringLiteral("startTime")));
    collector.endTime = static_cast<int>(columns.whole(query, QStringLiteral("endTime")));
    return collector;
}

bool DBTools::selectVehicleDrivInfoCollectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleDrivInfoCollectorIds(db, netId, ids);
    QSqlQuery query(db);
    zonesdbread::appendIds(query,
                           QStringLiteral("select collecterID from VehicleDrivInfoCollecter where %1 order by "
                                          "collecterID")
                               .arg(zonesdbread::storedRoad("roadID")),
                           ids);
    return true;
}

VehicleQueueCounter* DBTools::selectVehicleQueueCounter(QSqlDatabase& db, long netId, long counterId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleQueueCounter(db, netId, counterId);
    // Made before the select: a missing row gives a default counter.
    auto* counter = new VehicleQueueCounter;
    QSqlQuery query(db);
    if (!zonesdbread::execWithId(query, QStringLiteral("select * from VehicleQueueCounter where queueCounterID = %1"),
                                 counterId) ||
        !query.next())
        return counter;
    const dbioroad::RowColumns columns(query);
    counter->queueCounterID = static_cast<long>(columns.whole(query, QStringLiteral("queueCounterID")));
    counter->name = columns.text(query, QStringLiteral("name"));
    counter->roadID = static_cast<long>(columns.whole(query, QStringLiteral("roadID")));
    counter->laneNumber = static_cast<int>(columns.whole(query, QStringLiteral("laneNumber")));
    counter->toLaneNumber = static_cast<int>(columns.whole(query, QStringLiteral("toLaneNumber")));
    counter->x = columns.real(query, QStringLiteral("x"));
    counter->y = columns.real(query, QStringLiteral("y"));
    counter->z = columns.real(query, QStringLiteral("z"));
    counter->distance = columns.real(query, QStringLiteral("distance"));
    counter->speedLowLimit = columns.real(query, QStringLiteral("speedLowLimit"));
    counter->speedUpLimit = columns.real(query, QStringLiteral("speedUpLimit"));
    counter->maxDistInterval = columns.real(query, QStringLiteral("maxDistInterval"));
    counter->maxQueueLength = columns.real(query, QStringLiteral("maxQueueLength"));
    counter->startTime = static_cast<int>(columns.whole(query, QStringLiteral("startTime")));
    counter->endTime = static_cast<int>(columns.whole(query, QStringLiteral("endTime")));
    counter->dataInterval = static_cast<int>(columns.whole(query, QStringLiteral("dataInterval")));
    counter->countInterval = static_cast<int>(columns.whole(query, QStringLiteral("countInterval")));
    return counter;
}

bool DBTools::selectVehicleQueueCounterIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleQueueCounterIds(db, netId, ids);
    QSqlQuery query(db);
    zonesdbread::appendIds(
        query,
        QStringLiteral("select QueueCounterID from VehicleQueueCounter where %1 order by QueueCounterID")
            .arg(zonesdbread::storedRoad("roadID")),
        ids);
    return true;
}

VehicleTravelDetector* DBTools::selectVehicleTravelDetector(QSqlDatabase& db, long netId, long detectorId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleTravelDetector(db, netId, detectorId);
    QSqlQuery query(db);
    if (!zonesdbread::execWithId(query, QStringLiteral("select * from VehicleTravelDetector where detectorId = %1"),
                                 detectorId) ||
        !query.next())
        return nullptr;
    const dbioroad::RowColumns columns(query);
    auto whole = [&](const char* column) { return columns.whole(query, QLatin1String(column)); };
    auto real = [&](const char* column) { return columns.real(query, QLatin1String(column)); };
    auto* detector = new VehicleTravelDetector;
    detector->detectorId = static_cast<long>(whole("detectorId"));
    detector->name = columns.text(query, QStringLiteral("name"));
    detector->startRoadId = static_cast<long>(whole("startRoadId"));
    detector->start_laneNumber = static_cast<int>(whole("start_laneNumber"));
    detector->start_toLaneNumber = static_cast<int>(whole("start_toLaneNumber"));
    detector->startDist = real("startDist");
    detector->startX = real("startX");
    detector->startY = real("startY");
    detector->teminalRoadId = static_cast<long>(whole("teminalRoadId"));
    detector->teminal_laneNumber = static_cast<int>(whole("teminal_laneNumber"));
    detector->teminal_toLaneNumber = static_cast<int>(whole("teminal_toLaneNumber"));
    detector->teminalDist = real("teminalDist");
    detector->teminalX = real("teminalX");
    detector->teminalY = real("teminalY");
    detector->startTime = static_cast<int>(whole("startTime"));
    detector->endTime = static_cast<int>(whole("endTime"));
    detector->dataInterval = static_cast<int>(whole("dataInterval"));
    detector->shortestDistance = real("shortestDistance");
    return detector;
}

bool DBTools::selectVehicleTravelDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleTravelDetectorIds(db, netId, ids);
    QSqlQuery query(db);
    zonesdbread::appendIds(query,
                           QStringLiteral("select detectorId from VehicleTravelDetector where %1 and %2 order by "
                                          "detectorId")
                               .arg(zonesdbread::storedRoad("startRoadId"), zonesdbread::storedRoad("teminalRoadId")),
                           ids);
    return true;
}
