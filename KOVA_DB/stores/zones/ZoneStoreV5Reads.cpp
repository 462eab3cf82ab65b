// Readers of zones on single-network databases: limited and road-work zones with their
// lanes, reconstructions with their passage points, reduced-speed areas with their
// intervals and per-type speeds, and the id lists (accident zones: ZoneStore.cpp). Ids go into the statements as decimal numbers; columns are read by
// name without regard to letter case, a missing column or NULL reading as 0, false or the
// empty text. Each reader uses only the connection it is given.
#include "ZoneStoreV5.h"

#include <QSqlQuery>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "DbFailureList.h"
#include "DbSchemaProbe.h"
#include "IdListReader.h"
#include "LimitedZone.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"
#include "ZoneRowReader.h"

namespace zonesdbread {

// Runs a fixed statement with one id put in as a decimal number; false when it failed.
inline bool execWithId(QSqlQuery& query, const QString& statement, long id)
{
    return query.exec(statement.arg(qlonglong(id)));
}

} // namespace zonesdbread

// ------------------------------------------------------------------------------------
// Shared helpers
// ------------------------------------------------------------------------------------

bool ZoneStoreV5::appendIdsOfTable(const QString& table, const QString& statement, QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // Older files lack the zone tables until they are upgraded: nothing to list. The
    // driver's own catalogue answers on every driver.
    if (!DbSchemaProbe::tableExists(db, table))
        return true;
    QSqlQuery query(db);
    query.exec(statement);
    if (!DbFailureList::validateQuery(query))
        return false;
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return true;
}

// ------------------------------------------------------------------------------------
// Accident and limited zones
// ------------------------------------------------------------------------------------

bool ZoneStoreV5::appendAccidentZoneIds(QList<long>& ids)
{
    return appendIdsOfTable(QStringLiteral("AccidentZone"),
                            QStringLiteral("select accidentZoneId from AccidentZone order by accidentZoneId"), ids);
}

LimitedZone* ZoneStoreV5::readLimitedZone(long limitedZoneId)
{
    QSqlDatabase& db = connection();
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
    zone->lanes =
        laneRows(QStringLiteral("select * from LimitedZoneWithLane where limitedZoneId = %1  order by laneNumber"),
                 zone->limitedZoneId);
    return zone;
}

bool ZoneStoreV5::appendLimitedZoneIds(QList<long>& ids)
{
    return appendIdsOfTable(QStringLiteral("LimitedZone"),
                            QStringLiteral("select limitedZoneId from LimitedZone order by limitedZoneId"), ids);
}

// ------------------------------------------------------------------------------------
// Road-work zones and reconstructions
// ------------------------------------------------------------------------------------

RoadWorkZone* ZoneStoreV5::readRoadWorkZone(long roadWorkZoneId)
{
    QSqlDatabase& db = connection();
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
    zone->lanes =
        laneRows(QStringLiteral("select * from RoadWorkZoneWithLane where roadWorkZoneId = %1 order by laneNumber"),
                 zone->roadWorkZoneId);
    return zone;
}

bool ZoneStoreV5::appendRoadWorkZoneIds(QList<long>& ids)
{
    return appendIdsOfTable(QStringLiteral("RoadWorkZone"),
                            QStringLiteral("select roadWorkZoneId from RoadWorkZone order by roadWorkZoneId"), ids);
}

Reconstruction* ZoneStoreV5::readReconstruction(long reconstructionId)
{
    QSqlDatabase& db = connection();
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

bool ZoneStoreV5::appendReconstructionIds(QList<long>& ids)
{
    return appendIdsOfTable(QStringLiteral("Reconstruction"),
                            QStringLiteral("select reconstructionId from Reconstruction order by reconstructionId"),
                            ids);
}

// ------------------------------------------------------------------------------------
// Reduced-speed areas
// ------------------------------------------------------------------------------------

ReduceSpeedArea* ZoneStoreV5::readReduceSpeedArea(long reduceSpeedAreaId)
{
    QSqlDatabase& db = connection();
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
            row.read(*type, reduceSpeedAreaId, interval->intervalID);
            interval->vehiTypes.append(type);
        }
    }
    return area;
}

bool ZoneStoreV5::appendReduceSpeedAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return IdListReader::appendChecked(
        db, -1, QStringLiteral("ReduceSpeedArea"),
        QStringLiteral("select reduceSpeedAreaID from ReduceSpeedArea order by reduceSpeedAreaID"), ids,
        &DbFailureList::add);
}

// ------------------------------------------------------------------------------------
// Detectors
// ------------------------------------------------------------------------------------
