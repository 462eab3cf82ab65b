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
#include "DBTools_V6.h"
#include "DbSchemaProbe.h"
#include "IdListReader.h"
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
#include "ZoneRowReader.h"

namespace zonesdbread {

// Runs a fixed statement with one id put in as a decimal number; false when it failed.
inline bool execWithId(QSqlQuery& query, const QString& statement, long id)
{
    // The statement must hold the marker %1, which arg replaces by plain digits: id 12 turns
    // "where limitedZoneId = %1" into "where limitedZoneId = 12". Because the value is a number,
    // it needs no quoting and no bound parameter. The query is left before its first row, so a
    // caller has to call next() before reading.
    return query.exec(statement.arg(qlonglong(id)));
}

// The road condition of the detector listers: a stored link or connector.
inline QString storedRoad(const char* column)
{
    // One arg call fills both markers with the same column, and the outer parentheses let the
    // condition be joined with "and" to another one. For roadID it accepts a row whose value is
    // found in Link.linkID or in Connector.connID; a NULL column matches neither, so that row is
    // not listed. Both tables must exist, or the whole statement fails.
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
    if (!DbSchemaProbe::tableExists(db, table))
        return true;
    // From here on the table exists, so a failing statement is a real error and gives false,
    // whereas an absent table gave true with ids unchanged.
    QSqlQuery query(db);
    query.exec(statement);
    // The result of exec is not looked at above because the check is made here on the query
    // itself. On failure ids still holds just what the caller passed in.
    if (!validateQuery(query))
        return false;
    // Ids are added behind whatever the list already holds, so a caller wanting only this table's
    // ids must pass an empty list. The statement has to select the id as its first column.
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return true;
}

// Loads the lanes of accident, limited and road-work zones; the caller's statement picks the table
// and the order. The list and its lanes pass to the caller. A failed select gives an empty list,
// just as a zone without lanes does, so the two cannot be told apart from the result.
QList<ZoneLane*> DBTools::selectZoneLaneRows(QSqlDatabase& db, const QString& statement, long zoneId)
{
    QList<ZoneLane*> lanes;
    QSqlQuery query(db);
    if (!zonesdbread::execWithId(query, statement, zoneId))
        return lanes;
    // One row reader serves the whole loop: it is tied to the query and reads whichever row next()
    // has moved to, so it is created once the select has succeeded.
    const ZoneRowReader row(query);
    while (query.next())
        lanes.append(row.readLane(zoneId));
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
        // The inner block ends this query, and with it its result, before the lane and interval
        // selects run on the same connection.
        QSqlQuery query(db);
        // The order of the two tests matters: next() is tried only after the statement has
        // succeeded. A failed select and an unknown id both give nullptr.
        if (!zonesdbread::execWithId(query, QStringLiteral("select * from AccidentZone where accidentZoneId = %1"),
                                     accidentZoneId) ||
            !query.next())
            return nullptr;
        // Created only once a row is known to exist, so the early return above has nothing to
        // free. The caller receives the zone and everything hung on it.
        zone = new AccidentZone;
        ZoneRowReader(query).read(*zone);
    }
    const long zoneId = zone->accidentZoneId;
    // The list keeps ascending laneNumber order. If the select fails, the zone is still returned,
    // with no lanes.
    zone->lanes = selectZoneLaneRows(
        db, QStringLiteral("select * from AccidentZoneWithLane where accidentZoneId = %1 order by laneNumber"), zoneId);

    QSqlQuery query(db);
    // Intervals are optional in the same way: a failing select skips the loop and the zone comes
    // back without them. Otherwise the list runs by ascending startTime.
    if (zonesdbread::execWithId(
            query, QStringLiteral("select * from AccidentZoneInterval where accidentZoneId = %1 order by startTime"),
            zoneId)) {
        const ZoneRowReader row(query);
        while (query.next()) {
            auto* interval = new AccidentZoneInterval;
            row.read(*interval, zoneId);
            zone->intervals.append(interval);
        }
    }
    return zone;
}

bool DBTools::selectAccidentZoneIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    // A database holding several networks goes to the DBTools_V6 reader, which needs netId to pick
    // one. Below this branch netId is unused, since the tables hold a single network.
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectAccidentZoneIds(db, netId, ids);
    return selectZoneIdsOfTable(db, QStringLiteral("AccidentZone"),
                                QStringLiteral("select accidentZoneId from AccidentZone order by accidentZoneId"), ids);
}

// Unlike selectAccidentZone, this reader first branches on the database kind. In the
// single-network branch it returns nullptr for an unknown id or a failed select, otherwise a new
// zone that the caller owns.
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
        zone = new LimitedZone;
        ZoneRowReader(query).read(*zone);
    }
    // The lanes are looked up by the id the zone holds after its row was read, so this has to
    // follow the block above.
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
        zone = new RoadWorkZone;
        ZoneRowReader(query).read(*zone);
    }
    // Runs after the first query has gone out of scope, and only for a zone that was found; a
    // failure here costs the lanes, not the zone.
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

// Builds the reconstruction from its own row, then adds its passage points. Only the first select
// decides between nullptr and an object; a failure of the second leaves the point list empty.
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
        reconstruction = new Reconstruction;
        ZoneRowReader(query).read(*reconstruction);
    }

    QSqlQuery query(db);
    // Sorting by number fixes the order of the points in the list, whatever order they were stored
    // in.
    if (zonesdbread::execWithId(
            query, QStringLiteral("select * from PassagewayLanePoint where reconstructionId = %1 order by number"),
            reconstruction->reconstructionId)) {
        const ZoneRowReader row(query);
        while (query.next()) {
            auto* point = new PassagewayLanePoint;
            row.read(*point, reconstruction->reconstructionId);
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
    // Loading goes down three levels: area, intervals, speeds per vehicle type. An area with 3
    // intervals takes 5 selects: one for the area, one for the intervals and one for each
    // interval.
    ReduceSpeedArea* area = nullptr;
    {
        QSqlQuery query(db);
        if (!zonesdbread::execWithId(query,
                                     QStringLiteral("select * from ReduceSpeedArea where reduceSpeedAreaID = %1"),
                                     reduceSpeedAreaId) ||
            !query.next())
            return nullptr;
        area = new ReduceSpeedArea;
        ZoneRowReader(query).read(*area);
    }

    // Every interval first, then the speeds of each on a statement of its own.
    {
        // No order is asked for, so the intervals stand in the order the database returns them.
        // The block closes this query before the speeds are read, so no interval cursor stays open
        // during those selects.
        QSqlQuery query(db);
        if (zonesdbread::execWithId(query,
                                    QStringLiteral("select * from ReduceSpeedInterval where reduceSpeedAreaID = %1"),
                                    reduceSpeedAreaId)) {
            const ZoneRowReader row(query);
            while (query.next()) {
                auto* interval = new ReduceSpeedInterval;
                row.read(*interval, reduceSpeedAreaId);
                area->intervals.append(interval);
            }
        }
    }

    // qAsConst keeps the loop from detaching the shared list; the intervals are still changed
    // through their pointers. If the interval select failed or found nothing, the list is empty
    // and no speed select runs.
    for (ReduceSpeedInterval* interval : qAsConst(area->intervals)) {
        QSqlQuery query(db);
        // Files that predate intervals lack the column: the select fails, no speeds.
        if (!zonesdbread::execWithId(
                query, QStringLiteral("select * from ReduceSpeedVehiType where reduceSpeedIntervalId = %1"),
                interval->intervalID))
            continue;
        const ZoneRowReader row(query);
        while (query.next()) {
            auto* type = new ReduceSpeedVehiType;
            // The speed row is given the ids of both its area and its interval, as known from the
            // levels above.
            row.read(*type, reduceSpeedAreaId, interval->intervalID);
            interval->vehiTypes.append(type);
        }
    }
    return area;
}

bool DBTools::selectReduceSpeedAreaIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectReduceSpeedAreaIds(db, netId, ids);
    // Areas are listed without a condition on their road, and the ids come in ascending order.
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("ReduceSpeedArea"),
        QStringLiteral("select reduceSpeedAreaID from ReduceSpeedArea order by reduceSpeedAreaID"), ids,
        &DBTools::addCallDbResult);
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
        detector = new VehicleDetector;
        ZoneRowReader(query).read(*detector);
    }

    // The vehicle types in the order the database returns them.
    QSqlQuery types(db);
    // A failing select leaves the detector with an empty type list and does not discard it.
    if (zonesdbread::execWithId(
            types, QStringLiteral("select vehicleTypeCode from DetectorVehiType where vehicleDetectorId = %1"),
            detectorId)) {
        while (types.next()) {
            const long code = static_cast<long>(types.value(0).toLongLong());
            // The stored code is resolved through the global ghVehicleType, so the outcome depends
            // on what that holds at the time of the call. Each row adds one entry, whatever the
            // lookup returns for its code.
            detector->vehicleTypes.append(VehicleType::findVeicleType(ghVehicleType, code));
        }
    }
    return detector;
}

bool DBTools::selectVehicleDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleDetectorIds(db, netId, ids);
    // Unlike the other three detector listers, this one puts no condition on the road, so every
    // stored detector is listed.
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("VehicleDetector"),
        QStringLiteral("select vehicleDetectorId from VehicleDetector order by vehicleDetectorId"), ids,
        &DBTools::addCallDbResult);
}

// Returns by value, so there is nothing to free and no null to test. In the single-network branch,
// a failed select or unknown id gives a default-constructed collector.
VehicleDrivInfoCollector DBTools::selectVehicleDrivInfoCollector(QSqlDatabase& db, long netId, long collectorId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleDrivInfoCollector(db, netId, collectorId);
    VehicleDrivInfoCollector collector;
    QSqlQuery query(db);
    // The table and its id column are spelled with "Collecter" in the SQL, unlike the class. These
    // are the names used in the database, so they must not be aligned with the C++ spelling.
    if (!zonesdbread::execWithId(query, QStringLiteral("select * from VehicleDrivInfoCollecter where collecterID = %1"),
                                 collectorId) ||
        !query.next())
        return collector;
    ZoneRowReader(query).read(collector);
    return collector;
}

bool DBTools::selectVehicleDrivInfoCollectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleDrivInfoCollectorIds(db, netId, ids);
    // A collector whose roadID is in neither Link nor Connector is left out here, although
    // selectVehicleDrivInfoCollector would still load it if given its id.
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("VehicleDrivInfoCollecter"),
        QStringLiteral("select collecterID from VehicleDrivInfoCollecter where %1 order by "
                       "collecterID")
            .arg(zonesdbread::storedRoad("roadID")),
        ids, &DBTools::addCallDbResult);
}

// The caller owns the counter. The single-network branch does not return nullptr, so a caller
// cannot use a null test to learn whether the id exists.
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
    ZoneRowReader(query).read(*counter);
    return counter;
}

bool DBTools::selectVehicleQueueCounterIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleQueueCounterIds(db, netId, ids);
    // The road condition is put in by arg before the statement is handed over, so the helper
    // receives finished SQL. A counter on a road that is no longer stored is not listed.
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("VehicleQueueCounter"),
        QStringLiteral("select QueueCounterID from VehicleQueueCounter where %1 order by QueueCounterID")
            .arg(zonesdbread::storedRoad("roadID")),
        ids, &DBTools::addCallDbResult);
}

VehicleTravelDetector* DBTools::selectVehicleTravelDetector(QSqlDatabase& db, long netId, long detectorId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleTravelDetector(db, netId, detectorId);
    // One select suffices here, so the query needs no block of its own. An unknown id gives
    // nullptr, where the queue counter reader gives a default object.
    QSqlQuery query(db);
    if (!zonesdbread::execWithId(query, QStringLiteral("select * from VehicleTravelDetector where detectorId = %1"),
                                 detectorId) ||
        !query.next())
        return nullptr;
    auto* detector = new VehicleTravelDetector;
    ZoneRowReader(query).read(*detector);
    return detector;
}

bool DBTools::selectVehicleTravelDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleTravelDetectorIds(db, netId, ids);
    // Both ends of the measured stretch must be stored roads: with startRoadId 5 in Link but
    // teminalRoadId 9 in neither table, the detector is left out. The two-argument arg fills %1
    // and %2 in one pass. The spelling teminalRoadId is the column's name in the SQL and has to
    // stay.
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("VehicleTravelDetector"),
        QStringLiteral("select detectorId from VehicleTravelDetector where %1 and %2 order by "
                       "detectorId")
            .arg(zonesdbread::storedRoad("startRoadId"), zonesdbread::storedRoad("teminalRoadId")),
        ids, &DBTools::addCallDbResult);
}
