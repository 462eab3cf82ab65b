// Traffic zones of a multi-network database: accident, limited and road-work zones with
// their lane ranges, reconstructions with their passage points, and reduced-speed areas
// with their intervals and vehicle-type speeds. The zone rows other than reduced-speed
// areas are written by the facility items; only reduced-speed areas are written here.
// Readers run on the loader's worker threads, each on the connection it is given.
#include "DBTools_V6.h"

#include <QSqlQuery>
#include <QVariant>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "DBTools.h"
#include "LimitedZone.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"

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
    // Table and column names can't be bound as values, so they go into the text and only the two
    // ids are binds. The lanes of an accident zone give "select * from AccidentZoneWithLane where
    // netId = :netId and accidentZoneId = :key order by laneNumber".
    QString statement = QStringLiteral("select * from %1 where %2 = :netId and %3 = :key")
                            .arg(QLatin1String(table), QLatin1String(netColumn), QLatin1String(keyColumn));
    // Without orderBy the row order is left to the database, so a caller whose list order matters
    // has to pass one.
    if (orderBy)
        statement += QStringLiteral(" order by ") + QLatin1String(orderBy);
    const bool prepared = query.prepare(statement);
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":key"), qlonglong(key));
    // A statement that was not prepared is not run. On success the query stands before its first
    // row, so the caller must call next() before reading a column.
    return prepared && query.exec();
}

} // namespace

// Collects the ids of one zone table in ascending order. The id column fills both places marked
// %1, giving for example "select limitedZoneId from LimitedZone where NetId = :netId order by
// limitedZoneId". The ids are added behind whatever the list already holds.
bool DBTools_V6::selectZoneIds(QSqlDatabase& db, long netId, const char* table, const char* netColumn,
                               const char* idColumn, QList<long>& ids)
{
    QSqlQuery query(db);
    // table and columns are fixed names of this file.
    query.prepare(QStringLiteral("select %1 from %2 where %3 = :netId order by %1")
                      .arg(QLatin1String(idColumn), QLatin1String(table), QLatin1String(netColumn)));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.exec();
    // Checked before the first id is added, so a failed statement leaves the caller's list as it
    // was. A network without such zones is no failure: nothing is added and the result is true.
    if (!validateQuery(query))
        return false;
    while (query.next())
        ids.append(long(query.value(0).toLongLong()));
    return true;
}

// Reads the lane ranges of one zone, for accident, limited and road-work zones alike; they differ
// only in the table and column names passed in. The lanes are allocated here and pass to the
// caller, which hangs them on its zone.
QList<ZoneLane*> DBTools_V6::selectZoneLanes(QSqlDatabase& db, long netId, const char* table, const char* netColumn,
                                             const char* idColumn, long zoneId)
{
    QList<ZoneLane*> lanes;
    QSqlQuery query(db);
    // A failed select gives the same empty list as a zone without lane rows, so the zone still
    // loads.
    if (!runZoneRowSelect(query, table, netColumn, idColumn, netId, zoneId, "laneNumber"))
        return lanes;
    while (query.next()) {
        // The zone id comes from the argument, narrowed to int, rather than from the row; the two
        // lane numbers are the ends of the range.
        lanes.append(new ZoneLane(int(zoneId), columnValue(query, QStringLiteral("laneNumber")).toInt(),
                                  columnValue(query, QStringLiteral("toLaneNumber")).toInt()));
    }
    return lanes;
}

// ------------------------------------------------------------------------------------
// Accident zones
// ------------------------------------------------------------------------------------

AccidentZone* DBTools_V6::selectAccidentZone(QSqlDatabase& db, long netId, long accidentZoneId)
{
    // Builds the zone in three steps: its own row, then its lanes, then its intervals. The first
    // query lives in an inner block so that it is finished before the next ones open on the same
    // connection.
    AccidentZone* zone = nullptr;
    {
        QSqlQuery query(db);
        // The operands depend on their order: next() is tried only once the select has run. Both a
        // failed select and a missing row return null, and nothing has been allocated by then.
        if (!(runZoneRowSelect(query, "AccidentZone", "netId", "accidentZoneId", netId, accidentZoneId) &&
              query.next()))
            return nullptr;
        zone = new AccidentZone;
        zone->accidentZoneId = long(columnValue(query, QStringLiteral("accidentZoneId")).toLongLong());
        zone->name = columnValue(query, QStringLiteral("name")).toString();
        zone->location = columnValue(query, QStringLiteral("location")).toFloat();
        zone->zoneLength = columnValue(query, QStringLiteral("zoneLength")).toFloat();
        zone->roadId = long(columnValue(query, QStringLiteral("roadId")).toLongLong());
        zone->roadType = columnValue(query, QStringLiteral("roadType")).toString();
        zone->mDuration = int(columnValue(query, QStringLiteral("duration")).toLongLong());
        zone->startTime = int(columnValue(query, QStringLiteral("startTime")).toLongLong());
        zone->limitedSpeed = columnValue(query, QStringLiteral("limitedSpeed")).toDouble();
        zone->controlLength = columnValue(query, QStringLiteral("controlLength")).toDouble();
    }
    // The lanes and intervals are looked up by the id read back from the row, so the zone and its
    // children carry the same value.
    const long zoneId = zone->accidentZoneId;
    zone->lanes = selectZoneLanes(db, netId, "AccidentZoneWithLane", "netId", "accidentZoneId", zoneId);

    QSqlQuery query(db);
    // Ordering by startTime puts the zone's interval list in time order. If this select fails, the
    // zone is still returned, with its lanes but without intervals.
    if (runZoneRowSelect(query, "AccidentZoneInterval", "NetId", "accidentZoneID", netId, zoneId, "startTime")) {
        while (query.next()) {
            auto* interval = new AccidentZoneInterval;
            interval->mIntervalId = int(columnValue(query, QStringLiteral("intervalID")).toLongLong());
            // Set from the zone itself, so the link back to it doesn't depend on the interval's
            // row.
            interval->mAccidentZoneId = int(zoneId);
            interval->mStartTime = int(columnValue(query, QStringLiteral("startTime")).toLongLong());
            interval->mEndTime = int(columnValue(query, QStringLiteral("endTime")).toLongLong());
            // Nothing here allocates param; the code relies on the AccidentZoneInterval
            // constructor to supply it. The values that can differ between intervals, such as
            // length, location and speed limit, go there, while id and times stay on the interval.
            interval->param->length = columnValue(query, QStringLiteral("zoneLength")).toFloat();
            interval->param->location = columnValue(query, QStringLiteral("location")).toFloat();
            interval->param->limitedSpeed = columnValue(query, QStringLiteral("limitedSpeed")).toDouble();
            interval->param->controlLength = columnValue(query, QStringLiteral("controlLength")).toDouble();
            // An interval keeps its lanes as a JSON text in a single column, unlike the zone,
            // whose lanes are rows of a table of their own.
            interval->param->laneNumbers = AccidentZoneInterval::jsonStringToList(
                columnValue(query, QStringLiteral("lAccidentZoneWithLaneNumber")).toString());
            // Intervals that come from the database are all marked as applied, whatever the row
            // holds.
            interval->applied = true;
            zone->intervals.append(interval);
        }
    }
    return zone;
}

// Gives the ids to pass to selectAccidentZone together with the same netId; false means the
// statement failed, not that the network has no accident zones.
bool DBTools_V6::selectAccidentZoneIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    return selectZoneIds(db, netId, "AccidentZone", "netId", "accidentZoneId", ids);
}

// ------------------------------------------------------------------------------------
// Limited zones
// ------------------------------------------------------------------------------------

LimitedZone* DBTools_V6::selectLimitedZone(QSqlDatabase& db, long netId, long limitedZoneId)
{
    // Same pattern as the accident zone, without intervals: the row is read in a block of its own,
    // and the lanes follow once that query is gone.
    LimitedZone* zone = nullptr;
    {
        QSqlQuery query(db);
        // Null stands for both a failed select and an unknown id; the zone is allocated only after
        // this check.
        if (!(runZoneRowSelect(query, "LimitedZone", "NetId", "limitedZoneId", netId, limitedZoneId) && query.next()))
            return nullptr;
        zone = new LimitedZone;
        zone->limitedZoneId = long(columnValue(query, QStringLiteral("limitedZoneId")).toLongLong());
        zone->name = columnValue(query, QStringLiteral("name")).toString();
        zone->location = columnValue(query, QStringLiteral("location")).toDouble();
        zone->zoneLength = columnValue(query, QStringLiteral("zoneLength")).toDouble();
        zone->limitSpeed = columnValue(query, QStringLiteral("limitSpeed")).toDouble();
        // Truncated, not rounded: a stored 12.7 is road 12.
        zone->roadId = int(columnValue(query, QStringLiteral("roadId")).toDouble());
        zone->roadType = columnValue(query, QStringLiteral("roadType")).toString();
    }
    // Outside the block on purpose: the lane select opens its own query on this connection after
    // the zone's has been destroyed.
    zone->lanes = selectZoneLanes(db, netId, "LimitedZoneWithLane", "NetId", "limitedZoneId", zone->limitedZoneId);
    return zone;
}

bool DBTools_V6::selectLimitedZoneIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    return selectZoneIds(db, netId, "LimitedZone", "NetId", "limitedZoneId", ids);
}

// ------------------------------------------------------------------------------------
// Road-work zones
// ------------------------------------------------------------------------------------

RoadWorkZone* DBTools_V6::selectRoadWorkZone(QSqlDatabase& db, long netId, long roadWorkZoneId)
{
    RoadWorkZone* zone = nullptr;
    {
        QSqlQuery query(db);
        if (!(runZoneRowSelect(query, "RoadWorkZone", "netId", "roadWorkZoneId", netId, roadWorkZoneId) &&
              query.next()))
            return nullptr;
        // The three readers hold the query by reference and read the row it currently stands on,
        // so they are usable only inside this block and after next() has succeeded.
        auto text = [&query](const char* column) { return columnValue(query, QLatin1String(column)).toString(); };
        auto real = [&query](const char* column) { return columnValue(query, QLatin1String(column)).toDouble(); };
        // QVariant decides what counts as true: a number other than 0 does, while an empty text,
        // "0" and "false" do not.
        auto flag = [&query](const char* column) { return columnValue(query, QLatin1String(column)).toBool(); };
        // Allocated only once a row is known to exist, so the null return above leaves nothing
        // behind.
        zone = new RoadWorkZone;
        zone->roadWorkZoneId = long(columnValue(query, QStringLiteral("roadWorkZoneId")).toLongLong());
        zone->name = text("name");
        zone->location = real("location");
        zone->zoneLength = real("zoneLength");
        zone->limitSpeed = real("limitSpeed");
        // Truncated, not rounded.
        zone->roadID = int(real("roadID"));
        zone->roadName = text("roadName");
        zone->roadType = text("roadType");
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
        // Times are read as whole 64-bit numbers and then narrowed to int, so stored values have
        // to fit an int; the lengths above keep their fractions.
        zone->duration = int(columnValue(query, QStringLiteral("duration")).toLongLong());
        zone->startTime = int(columnValue(query, QStringLiteral("startTime")).toLongLong());
        zone->roadWorkZoneStartName = text("roadWorkZoneStartName");
        zone->confluenceName = text("confluenceName");
        zone->limitedSpeedName = text("limitedSpeedName");
        zone->driveName = text("driveName");
        zone->fenceName = text("fenceName");
        zone->roadWorkZoneEndName = text("roadWorkZoneEndName");
        zone->removeLimitedSpeedName = text("removeLimitedSpeedName");
        // Not narrowed like startTime: the full 64-bit value is passed on.
        zone->createCPUTime = columnValue(query, QStringLiteral("createCPUTime")).toLongLong();
    }
    // The lane rows are matched by the id read from the row. A zone with no lane rows, or whose
    // lane select fails, comes back with an empty list.
    zone->lanes = selectZoneLanes(db, netId, "RoadWorkZoneWithLane", "netId", "roadWorkZoneId", zone->roadWorkZoneId);
    return zone;
}

bool DBTools_V6::selectRoadWorkZoneIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    return selectZoneIds(db, netId, "RoadWorkZone", "netId", "roadWorkZoneId", ids);
}

// ------------------------------------------------------------------------------------
// Reconstructions
// ------------------------------------------------------------------------------------

Reconstruction* DBTools_V6::selectReconstruction(QSqlDatabase& db, long netId, long reconstructionId)
{
    // Reads the reconstruction's own row first and then its passage points, which need the id from
    // that row.
    Reconstruction* reconstruction = nullptr;
    {
        QSqlQuery query(db);
        if (!(runZoneRowSelect(query, "Reconstruction", "NetId", "reconstructionId", netId, reconstructionId) &&
              query.next()))
            return nullptr;
        auto real = [&query](const char* column) { return columnValue(query, QLatin1String(column)).toDouble(); };
        // Reads 64 bits and keeps an int, so ids and times in this table have to stay within the
        // int range.
        auto whole = [&query](const char* column) {
            return int(columnValue(query, QLatin1String(column)).toLongLong());
        };
        reconstruction = new Reconstruction;
        reconstruction->reconstructionId = whole("reconstructionId");
        // The road-work zone and the limited zone are kept as plain ids. Neither is loaded here,
        // so a caller that needs them has to look them up itself.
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
    // The order by number is what gives the point list its sequence; without it the points could
    // arrive in an order that doesn't follow the passage. A failed select leaves the list empty
    // and the reconstruction is still returned.
    if (runZoneRowSelect(query, "PassagewayLanePoint", "NetId", "reconstructionId", netId,
                         reconstruction->reconstructionId, "number")) {
        while (query.next()) {
            auto* point = new PassagewayLanePoint;
            point->passagewayLanePointId =
                int(columnValue(query, QStringLiteral("passagewayLanePointId")).toLongLong());
            // Taken from the parent already in memory, so a point and its reconstruction agree on
            // the id.
            point->reconstructionId = reconstruction->reconstructionId;
            point->laneId = int(columnValue(query, QStringLiteral("laneId")).toLongLong());
            point->status = columnValue(query, QStringLiteral("status")).toInt();
            point->x = columnValue(query, QStringLiteral("x")).toDouble();
            point->y = columnValue(query, QStringLiteral("y")).toDouble();
            point->z = columnValue(query, QStringLiteral("z")).toDouble();
            point->number = columnValue(query, QStringLiteral("number")).toInt();
            // The points are allocated one by one and reachable only through this list, so whoever
            // takes the reconstruction takes them too.
            reconstruction->passagewayLanePoints.append(point);
        }
    }
    return reconstruction;
}

bool DBTools_V6::selectReconstructionIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    return selectZoneIds(db, netId, "Reconstruction", "NetId", "reconstructionId", ids);
}

// ------------------------------------------------------------------------------------
// Reduced-speed areas
// ------------------------------------------------------------------------------------

ReduceSpeedArea* DBTools_V6::selectReduceSpeedArea(QSqlDatabase& db, long netId, long reduceSpeedAreaId)
{
    // Loads a three-level tree: the area, its intervals, and under each interval the speeds per
    // vehicle type. A missing area row gives null, while a failure further down only leaves the
    // lists below it empty.
    ReduceSpeedArea* area = nullptr;
    {
        QSqlQuery query(db);
        if (!(runZoneRowSelect(query, "ReduceSpeedArea", "NetId", "reduceSpeedAreaID", netId, reduceSpeedAreaId) &&
              query.next()))
            return nullptr;
        area = new ReduceSpeedArea;
        area->reduceSpeedAreaID = long(columnValue(query, QStringLiteral("reduceSpeedAreaID")).toLongLong());
        area->name = columnValue(query, QStringLiteral("name")).toString();
        area->roadID = long(columnValue(query, QStringLiteral("roadID")).toLongLong());
        area->laneNumber = columnValue(query, QStringLiteral("laneNumber")).toInt();
        area->toLaneNumber = columnValue(query, QStringLiteral("toLaneNumber")).toInt();
        area->location = columnValue(query, QStringLiteral("location")).toDouble();
        area->areaLength = columnValue(query, QStringLiteral("areaLength")).toDouble();
    }

    // Every interval first, then the vehicle types of each on a statement of its own.
    {
        QSqlQuery query(db);
        // No order is asked for, so the intervals stand in the order the database returns them;
        // code that needs them by time must sort them.
        if (runZoneRowSelect(query, "ReduceSpeedInterval", "NetId", "reduceSpeedAreaID", netId, reduceSpeedAreaId)) {
            while (query.next()) {
                auto* interval = new ReduceSpeedInterval;
                interval->intervalID = long(columnValue(query, QStringLiteral("intervalID")).toLongLong());
                interval->startTime = long(columnValue(query, QStringLiteral("startTime")).toLongLong());
                interval->endTime = long(columnValue(query, QStringLiteral("endTime")).toLongLong());
                // The id asked for is written into the interval instead of a column of its row;
                // the select has already matched on it.
                interval->reduceSpeedAreaID = reduceSpeedAreaId;
                area->intervals.append(interval);
            }
        }
    }

    QSqlQuery query(db);
    // Prepared once and run again for each interval. The rows are matched by network and interval
    // id without the area id, so interval ids must be unique within the whole network: if two
    // areas both had an interval 5, each would receive the vehicle types of both.
    const bool prepared = query.prepare(QStringLiteral(
        "select * from ReduceSpeedVehiType where NetId = :netId and reduceSpeedIntervalId = :intervalId"));
    for (ReduceSpeedInterval* interval : qAsConst(area->intervals)) {
        query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
        query.bindValue(QStringLiteral(":intervalId"), qlonglong(interval->intervalID));
        // An interval whose select fails keeps an empty type list and the loop moves on to the
        // next. If the statement could not be prepared, this happens for every interval.
        if (!(prepared && query.exec()))
            continue;
        while (query.next()) {
            auto* type = new ReduceSpeedVehiType;
            type->reduceSpeedVehiTypeId =
                long(columnValue(query, QStringLiteral("reduceSpeedVehiTypeId")).toLongLong());
            // The area id is the one asked for and the interval id further down is the parent's,
            // so both links in memory match the tree the type hangs in.
            type->reduceSpeedAreaID = reduceSpeedAreaId;
            type->vehicleTypeCode = long(columnValue(query, QStringLiteral("vehicleTypeCode")).toLongLong());
            type->avgSpeed = columnValue(query, QStringLiteral("avgSpeed")).toDouble();
            type->speedSD = columnValue(query, QStringLiteral("speedSD")).toDouble();
            type->reduceSpeedIntervalId = interval->intervalID;
            interval->vehiTypes.append(type);
        }
    }
    return area;
}

// Runs its own select instead of selectZoneIds and treats a statement that can't run as a network
// without areas: the list is left as it was and the result is still true.
bool DBTools_V6::selectReduceSpeedAreaIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    QSqlQuery query(db);
    const bool prepared = query.prepare(QStringLiteral(
        "select reduceSpeedAreaID from ReduceSpeedArea where NetId = :netId order by reduceSpeedAreaID"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    if (prepared && query.exec()) {
        while (query.next())
            ids.append(long(query.value(0).toLongLong()));
    }
    return true;
}

// Writes the area row, then each interval followed by its vehicle types. One failure doesn't stop
// the rest; it is remembered and turns the overall result to false.
bool DBTools_V6::insertReduceSpeedArea(QSqlDatabase& db, long netId, ReduceSpeedArea* area, bool ownTxn)
{
    // Tested before the transaction is opened, so this early return leaves none pending.
    if (!area)
        return false;
    if (ownTxn && !beginOwnTransaction(db))
        return false;
    // Widened once for all the binds below, since QVariant can't be built from a long.
    const qlonglong net = netId;

    bool result = true;
    {
        QSqlQuery query(db);
        const bool areaPrepared =
            query.prepare(QStringLiteral("insert into ReduceSpeedArea(NetId, reduceSpeedAreaID, name, location, "
                                         "areaLength, roadID, laneNumber, toLaneNumber) values(:NetId, "
                                         ":reduceSpeedAreaID, :name, :location, :areaLength, :roadID, :laneNumber, "
                                         ":toLaneNumber)"));
        query.bindValue(QStringLiteral(":NetId"), net);
        query.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(area->reduceSpeedAreaID));
        query.bindValue(QStringLiteral(":name"), area->name);
        query.bindValue(QStringLiteral(":location"), area->location);
        query.bindValue(QStringLiteral(":areaLength"), area->areaLength);
        query.bindValue(QStringLiteral(":roadID"), qlonglong(area->roadID));
        query.bindValue(QStringLiteral(":laneNumber"), area->laneNumber);
        query.bindValue(QStringLiteral(":toLaneNumber"), area->toLaneNumber);
        // An insert that was not prepared is not run, but it still reaches the check below.
        if (areaPrepared)
            query.exec();
        // validateQuery comes first so that the query is examined in either case; areaPrepared
        // then makes a failed prepare count even if that check were to pass.
        result = DBTools::validateQuery(query) && areaPrepared;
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
        DBTools::validateQuery(intervalQuery);
    if (!typePrepared)
        DBTools::validateQuery(typeQuery);
    // Without a prepared statement it returns false at once and skips validateQuery; otherwise the
    // same prepare error would be recorded again for each row.
    auto runPrepared = [](QSqlQuery& query, bool prepared) {
        if (!prepared)
            return false;
        query.exec();
        return DBTools::validateQuery(query);
    };
    for (const ReduceSpeedInterval* interval : qAsConst(area->intervals)) {
        if (!interval) {
            // A null entry can't be written, so it counts as a failed row, and the remaining
            // intervals are still tried.
            result = false;
            continue;
        }
        intervalQuery.bindValue(QStringLiteral(":NetId"), net);
        intervalQuery.bindValue(QStringLiteral(":intervalID"), qlonglong(interval->intervalID));
        // Taken from the interval, not from the area being written. selectReduceSpeedArea finds
        // intervals by this column, so the caller must have set it to the area's id, or the
        // interval won't come back under this area.
        intervalQuery.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(interval->reduceSpeedAreaID));
        intervalQuery.bindValue(QStringLiteral(":startTime"), qlonglong(interval->startTime));
        intervalQuery.bindValue(QStringLiteral(":endTime"), qlonglong(interval->endTime));
        // The run stands on the left so that && can't skip it. If interval 1 fails, result is
        // false, yet interval 2 is still written and result stays false; with the operands
        // swapped, interval 2 would not be tried.
        result = runPrepared(intervalQuery, intervalPrepared) && result;

        // The types are tried even when their interval's row has failed. No qAsConst is needed, as
        // the list is already const through the pointer to a const interval.
        for (const ReduceSpeedVehiType* type : interval->vehiTypes) {
            if (!type) {
                result = false;
                continue;
            }
            typeQuery.bindValue(QStringLiteral(":NetId"), net);
            typeQuery.bindValue(QStringLiteral(":reduceSpeedVehiTypeId"), qlonglong(type->reduceSpeedVehiTypeId));
            typeQuery.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(type->reduceSpeedAreaID));
            typeQuery.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type->vehicleTypeCode));
            typeQuery.bindValue(QStringLiteral(":avgSpeed"), type->avgSpeed);
            typeQuery.bindValue(QStringLiteral(":speedSD"), type->speedSD);
            // Comes from the type itself and must equal the id of the interval it hangs under,
            // because the reader attaches types to intervals by this column alone.
            typeQuery.bindValue(QStringLiteral(":reduceSpeedIntervalId"), qlonglong(type->reduceSpeedIntervalId));
            result = runPrepared(typeQuery, typePrepared) && result;
        }
    }

    // The transaction is settled only after the last row, so one failed row among many decides for
    // the whole area. Without ownTxn the rows already written remain in the caller's transaction,
    // and a false result is its cue to act.
    if (ownTxn)
        return finishOwnTransaction(db, result);
    return result;
}
