// Traffic zones of a multi-network database: accident, limited and road-work zones with
// their lane ranges, reconstructions with their passage points, and reduced-speed areas
// with their intervals and vehicle-type speeds. The zone rows other than reduced-speed
// areas are written by the facility items; only reduced-speed areas are written here.
// Readers run on the loader's worker threads, each on the connection it is given.

#include "ZoneStoreV6.h"

#include <QSqlQuery>
#include <QVariant>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "DbFailureList.h"
#include "LimitedZone.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"
#include "ZoneRowReader.h"
#include "ZoneRowWriter.h"

// ------------------------------------------------------------------------------------
// Shared helpers
// ------------------------------------------------------------------------------------

namespace {

// Runs "select * from <table> where <netColumn> = :netId and <keyColumn> = :key", ordered
// by orderBy when given; table and columns are fixed names of this file. False when the
// statement can't be prepared or run.
bool runZoneRowSelect(QSqlQuery& query, const char* table, const char* netColumn, const char* keyColumn, long netId,
                      long key, const char* orderBy = nullptr)
{
    // Table and column names can't be bound as SQL parameters, so they are spliced into the text,
    // while the two values stay bound. For the limited zones this gives "select * from LimitedZone
    // where NetId = :netId and limitedZoneId = :key".
    QString statement = QStringLiteral("select * from %1 where %2 = :netId and %3 = :key")
                            .arg(QLatin1String(table), QLatin1String(netColumn), QLatin1String(keyColumn));
    // The leading space keeps the clause apart from ":key". Without orderBy the rows come in
    // whatever order the database returns them.
    if (orderBy)
        statement += QStringLiteral(" order by ") + QLatin1String(orderBy);
    const bool prepared = query.prepare(statement);
    // QVariant has no constructor for long, so both values are widened to qlonglong, which also
    // keeps one bound type on platforms where long is 32 or 64 bits wide.
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":key"), qlonglong(key));
    // The select is skipped when the prepare failed. The readers treat false like an empty result:
    // no zone for a main row, no children for a child table.
    return prepared && query.exec();
}

} // namespace

// Works on a query of its own and reads only the id column. Entries already in ids stay in front
// of the new ones, so one list can be passed through several calls.
bool ZoneStoreV6::appendIds(const char* table, const char* netColumn, const char* idColumn, QList<long>& ids)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // table and columns are fixed names of this file.
    query.prepare(QStringLiteral("select %1 from %2 where %3 = :netId order by %1")
                      .arg(QLatin1String(idColumn), QLatin1String(table), QLatin1String(netColumn)));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    query.exec();
    // Checked before the first row is fetched, so ids is still unchanged when the statement fails
    // and false is returned. A network without rows is a success that adds nothing.
    if (!DbFailureList::validateQuery(query))
        return false;
    while (query.next())
        ids.append(long(query.value(0).toLongLong()));
    return true;
}

// A failed select and a zone without lanes both give an empty list, so a caller still gets its
// zone. The lane objects are handed over with the list; the store keeps no pointer to them.
QList<ZoneLane*> ZoneStoreV6::lanes(const char* table, const char* netColumn, const char* idColumn, long zoneId)
{
    QSqlDatabase& db = connection();
    QList<ZoneLane*> lanes;
    QSqlQuery query(db);
    if (!runZoneRowSelect(query, table, netColumn, idColumn, netId(), zoneId, "laneNumber"))
        return lanes;
    // One row reader serves the whole result, because it works on the query and the query moves
    // from row to row.
    const ZoneRowReader row(query);
    while (query.next())
        lanes.append(row.readLane(zoneId));
    return lanes;
}

// ------------------------------------------------------------------------------------
// Accident zones
// ------------------------------------------------------------------------------------

AccidentZone* ZoneStoreV6::readAccidentZone(long accidentZoneId)
{
    QSqlDatabase& db = connection();
    // The pointer is declared outside the block so that the query for the main row is destroyed
    // before the lane and interval selects start on the same connection.
    AccidentZone* zone = nullptr;
    {
        QSqlQuery query(db);
        // next() is reached only after a successful select, and the zone is allocated only once a
        // row is there, so the early return has nothing to free.
        if (!(runZoneRowSelect(query, "AccidentZone", "netId", "accidentZoneId", netId(), accidentZoneId) &&
              query.next()))
            return nullptr;
        zone = new AccidentZone;
        ZoneRowReader(query).read(*zone);
    }
    // The children are looked up by the id taken from the zone just read, and the same value is
    // passed on to each interval.
    const long zoneId = zone->accidentZoneId;
    zone->lanes = lanes("AccidentZoneWithLane", "netId", "accidentZoneId", zoneId);

    QSqlQuery query(db);
    // This table spells its columns NetId and accidentZoneID. The names go unquoted into the
    // statement, where SQL ignores case. If the select fails, the zone is still returned, with its
    // lanes and an empty interval list.
    if (runZoneRowSelect(query, "AccidentZoneInterval", "NetId", "accidentZoneID", netId(), zoneId, "startTime")) {
        const ZoneRowReader row(query);
        while (query.next()) {
            auto* interval = new AccidentZoneInterval;
            row.read(*interval, zoneId);
            // The zone's list takes the raw pointer, in startTime order; nothing else here holds
            // on to the interval.
            zone->intervals.append(interval);
        }
    }
    return zone;
}

// Uses the same table, network column and key as readAccidentZone, so an id listed here can be
// passed straight to that reader. The other id methods pair with their readers in the same way.
bool ZoneStoreV6::appendAccidentZoneIds(QList<long>& ids)
{
    return appendIds("AccidentZone", "netId", "accidentZoneId", ids);
}

// ------------------------------------------------------------------------------------
// Limited zones
// ------------------------------------------------------------------------------------

LimitedZone* ZoneStoreV6::readLimitedZone(long limitedZoneId)
{
    QSqlDatabase& db = connection();
    // Follows the accident zone's pattern with one child table fewer: main row in a closed block,
    // then the lanes.
    LimitedZone* zone = nullptr;
    {
        QSqlQuery query(db);
        // A zone with this id in another network fails the NetId condition, so it ends here as
        // null too.
        if (!(runZoneRowSelect(query, "LimitedZone", "NetId", "limitedZoneId", netId(), limitedZoneId) && query.next()))
            return nullptr;
        zone = new LimitedZone;
        ZoneRowReader(query).read(*zone);
    }
    zone->lanes = lanes("LimitedZoneWithLane", "NetId", "limitedZoneId", zone->limitedZoneId);
    return zone;
}

bool ZoneStoreV6::appendLimitedZoneIds(QList<long>& ids)
{
    return appendIds("LimitedZone", "NetId", "limitedZoneId", ids);
}

// ------------------------------------------------------------------------------------
// Road-work zones
// ------------------------------------------------------------------------------------

RoadWorkZone* ZoneStoreV6::readRoadWorkZone(long roadWorkZoneId)
{
    QSqlDatabase& db = connection();
    RoadWorkZone* zone = nullptr;
    {
        QSqlQuery query(db);
        if (!(runZoneRowSelect(query, "RoadWorkZone", "netId", "roadWorkZoneId", netId(), roadWorkZoneId) &&
              query.next()))
            return nullptr;
        zone = new RoadWorkZone;
        ZoneRowReader(query).read(*zone);
    }
    // Runs after the main query has gone out of scope, since lanes() opens another query on the
    // same connection. An empty lane list does not turn the result into null.
    zone->lanes = lanes("RoadWorkZoneWithLane", "netId", "roadWorkZoneId", zone->roadWorkZoneId);
    return zone;
}

bool ZoneStoreV6::appendRoadWorkZoneIds(QList<long>& ids)
{
    return appendIds("RoadWorkZone", "netId", "roadWorkZoneId", ids);
}

// ------------------------------------------------------------------------------------
// Reconstructions
// ------------------------------------------------------------------------------------

Reconstruction* ZoneStoreV6::readReconstruction(long reconstructionId)
{
    QSqlDatabase& db = connection();
    // Filled from one row in the block below; a failed select or a missing row leaves the method
    // before anything is allocated.
    Reconstruction* reconstruction = nullptr;
    {
        QSqlQuery query(db);
        if (!(runZoneRowSelect(query, "Reconstruction", "NetId", "reconstructionId", netId(), reconstructionId) &&
              query.next()))
            return nullptr;
        reconstruction = new Reconstruction;
        ZoneRowReader(query).read(*reconstruction);
    }

    QSqlQuery query(db);
    // Sorting by number fixes the order of passagewayLanePoints, since the loop appends the points
    // as they arrive. A failed select leaves the list empty and the reconstruction is still
    // returned.
    if (runZoneRowSelect(query, "PassagewayLanePoint", "NetId", "reconstructionId", netId(),
                         reconstruction->reconstructionId, "number")) {
        const ZoneRowReader row(query);
        while (query.next()) {
            auto* point = new PassagewayLanePoint;
            row.read(*point, reconstruction->reconstructionId);
            reconstruction->passagewayLanePoints.append(point);
        }
    }
    return reconstruction;
}

bool ZoneStoreV6::appendReconstructionIds(QList<long>& ids)
{
    return appendIds("Reconstruction", "NetId", "reconstructionId", ids);
}

// ------------------------------------------------------------------------------------
// Reduced-speed areas
// ------------------------------------------------------------------------------------

ReduceSpeedArea* ZoneStoreV6::readReduceSpeedArea(long reduceSpeedAreaId)
{
    QSqlDatabase& db = connection();
    // Built in three levels: the area row, its intervals, then the vehicle types of each interval.
    // Only a missing area row gives null; a failure further down leaves the lists concerned empty.
    ReduceSpeedArea* area = nullptr;
    {
        QSqlQuery query(db);
        if (!(runZoneRowSelect(query, "ReduceSpeedArea", "NetId", "reduceSpeedAreaID", netId(), reduceSpeedAreaId) &&
              query.next()))
            return nullptr;
        area = new ReduceSpeedArea;
        ZoneRowReader(query).read(*area);
    }

    // Every interval first, then the vehicle types of each on a statement of its own.
    {
        // The interval list is completed and this query closed before the type statement runs, so
        // the two result sets are never open together. No sort column is given, so the order of
        // the intervals is the database's.
        QSqlQuery query(db);
        if (runZoneRowSelect(query, "ReduceSpeedInterval", "NetId", "reduceSpeedAreaID", netId(), reduceSpeedAreaId)) {
            const ZoneRowReader row(query);
            while (query.next()) {
                auto* interval = new ReduceSpeedInterval;
                row.read(*interval, reduceSpeedAreaId);
                area->intervals.append(interval);
            }
        }
    }

    QSqlQuery query(db);
    // Prepared once and executed again for each interval with a new :intervalId. With intervals 4
    // and 7 it runs twice, and a row whose reduceSpeedIntervalId is 7 lands in the second one's
    // vehiTypes.
    const bool prepared = query.prepare(QStringLiteral(
        "select * from ReduceSpeedVehiType where NetId = :netId and reduceSpeedIntervalId = :intervalId"));
    // qAsConst keeps the range loop from detaching, and so copying, the implicitly shared list.
    for (ReduceSpeedInterval* interval : qAsConst(area->intervals)) {
        query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
        query.bindValue(QStringLiteral(":intervalId"), qlonglong(interval->intervalID));
        // A failed run leaves this interval without types and goes on with the next; if the
        // prepare failed, each interval is passed over this way.
        if (!(prepared && query.exec()))
            continue;
        const ZoneRowReader row(query);
        while (query.next()) {
            auto* type = new ReduceSpeedVehiType;
            // Both parent ids are passed along with the row, the area's and the interval's.
            row.read(*type, reduceSpeedAreaId, interval->intervalID);
            interval->vehiTypes.append(type);
        }
    }
    return area;
}

bool ZoneStoreV6::appendReduceSpeedAreaIds(QList<long>& ids)
{
    return appendNetIds("ReduceSpeedArea", "reduceSpeedAreaID", ids);
}

// Returns true only if the area row and its child rows were all written. Without ownTxn the caller
// holds the transaction and has to act on false, because rows written before a failure are not
// undone here. The child rows use plain inserts, so one that clashes with a stored unique key
// fails, where the single-network writer replaces it.
bool ZoneStoreV6::writeReduceSpeedArea(ReduceSpeedArea* area, bool ownTxn)
{
    QSqlDatabase& db = connection();
    if (!area)
        return false;
    // Comes after the null check, so a null area never leaves a transaction open.
    if (ownTxn && !beginOwnTransaction())
        return false;
    const qlonglong net = netId();

    bool result = true;
    {
        QSqlQuery query(db);
        const bool areaPrepared =
            query.prepare(QStringLiteral("insert into ReduceSpeedArea(NetId, reduceSpeedAreaID, name, location, "
                                         "areaLength, roadID, laneNumber, toLaneNumber) values(:NetId, "
                                         ":reduceSpeedAreaID, :name, :location, :areaLength, :roadID, :laneNumber, "
                                         ":toLaneNumber)"));
        // ZoneRowWriter::bind also serves the single-network statement, which has no :NetId, so
        // the network is bound separately here.
        query.bindValue(QStringLiteral(":NetId"), net);
        ZoneRowWriter::bind(query, *area);
        if (areaPrepared)
            query.exec();
        // validateQuery stands first so that it runs, and records the error, even when the prepare
        // failed and exec was skipped. A failed area row does not stop the child rows from being
        // tried.
        result = DbFailureList::validateQuery(query) && areaPrepared;
    }

    // Each child statement is prepared once and re-bound per row; every row is tried.
    QSqlQuery intervalQuery(db);
    const bool intervalPrepared =
        intervalQuery.prepare(QStringLiteral("insert into ReduceSpeedInterval(NetId, intervalID, reduceSpeedAreaID, "
                                             "startTime, endTime) values(:NetId, :intervalID, :reduceSpeedAreaID, "
                                             ":startTime, :endTime)"));
    QSqlQuery typeQuery(db);
    const bool typePrepared = typeQuery.prepare(QStringLiteral(
        "insert into ReduceSpeedVehiType(NetId, reduceSpeedVehiTypeId, reduceSpeedAreaID, vehicleTypeCode, avgSpeed, "
        "speedSD, reduceSpeedIntervalId) values(:NetId, :reduceSpeedVehiTypeId, :reduceSpeedAreaID, "
        ":vehicleTypeCode, :avgSpeed, :speedSD, :reduceSpeedIntervalId)"));
    // A statement that cannot be prepared (a table lacking a column) is recorded once
    // and every row it should have written counts as failed.
    if (!intervalPrepared)
        DbFailureList::validateQuery(intervalQuery);
    if (!typePrepared)
        DbFailureList::validateQuery(typeQuery);
    // Handed to writeReduceSpeedRows as the way to run one bound row. An unprepared statement
    // returns false without being validated, since its failure was recorded above; validating it
    // here would record it again for each row.
    auto runPrepared = [](QSqlQuery& query, bool prepared) {
        if (!prepared)
            return false;
        query.exec();
        return DbFailureList::validateQuery(query);
    };
    // Bound values survive exec, so the network is set once per statement and only the row's own
    // values change afterwards.
    intervalQuery.bindValue(QStringLiteral(":NetId"), net);
    typeQuery.bindValue(QStringLiteral(":NetId"), net);
    // The call stands left of && on purpose: with result first, a failed area insert would
    // short-circuit and the intervals and types would never be tried. The earlier false still
    // carries through.
    result = ZoneRowWriter::writeReduceSpeedRows(*area, intervalQuery, intervalPrepared, typeQuery, typePrepared,
                                                 runPrepared) &&
             result;

    // Here the method's answer is that of finishOwnTransaction, which is given the combined
    // result, so closing the transaction can still change the outcome.
    if (ownTxn)
        return finishOwnTransaction(result);
    return result;
}
