// Public transport of a multi-network database: bus stations, bus lines with their route
// (the ordered links they run on), the stops of each line at stations and the passenger
// arrivals at each stop. Readers run on the loader's worker threads after links and
// connectors are loaded; gNet's link table is only searched under gNet.tableLock().
#include "DBTools_V6.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <mutex>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "DBTools.h"
#include "Link.h"
#include "Net.h"
#include "PassengerArriving.h"
#include "SpecialWords.h"

namespace {

// The link of gNet's link table with this id, or null.
Link* dbV6TransitLink(long linkId)
{
    // The lock covers the search only and is released on return, so callers use the returned
    // pointer outside it. std::mutex is not recursive, so a caller must not already hold
    // gNet.tableLock() when it comes here.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    return gNet.getLinkById(linkId);
}

} // namespace

// ------------------------------------------------------------------------------------
// Stations
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertBusStation(QSqlDatabase& db, long netId, BusStation* station, bool ownTransaction)
{
    // The null check comes before the transaction is begun, so this early return leaves nothing
    // open on the connection.
    if (!station)
        return false;
    // With ownTransaction false the insert joins whatever transaction the caller has running, and
    // the caller decides from the returned flag whether to keep it.
    if (ownTransaction && !beginOwnTransaction(db))
        return false;

    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into BusStation(NetId, busStationID, linkID, name, laneNumber, length, x, y, "
                                 "type) values(:NetId, :busStationID, :linkID, :name, :laneNumber, :length, :x, :y, "
                                 ":type)"));
    query.bindValue(QStringLiteral(":NetId"), static_cast<int>(netId));
    query.bindValue(QStringLiteral(":busStationID"), qlonglong(station->busStationID));
    // A station without a link is stored with linkID 0 rather than SQL null. selectBusStationIds
    // joins on Link, so such a station is listed only if the network has a Link row with id 0.
    query.bindValue(QStringLiteral(":linkID"), qlonglong(station->mpLink ? station->mpLink->linkID : 0));
    query.bindValue(QStringLiteral(":name"), station->name);
    query.bindValue(QStringLiteral(":laneNumber"), station->laneNumber);
    query.bindValue(QStringLiteral(":length"), station->length);
    query.bindValue(QStringLiteral(":x"), station->x);
    query.bindValue(QStringLiteral(":y"), station->y);
    // The type is stored in its translated form and selectBusStation applies the reverse
    // translation. The two calls have to stay a pair, otherwise a station saved and loaded again
    // changes its type.
    query.bindValue(QStringLiteral(":type"), gSpecialWords.trZhToEn(station->type));
    query.exec();
    const bool ok = DBTools::validateQuery(query);

    // The outcome of the insert is handed over so that the transaction is ended accordingly, and
    // the value returned from there, not ok itself, is what the caller sees.
    if (ownTransaction)
        return finishOwnTransaction(db, ok);
    return ok;
}

// Builds one station from its row and resolves its link in gNet. The object is allocated here and
// passes to the caller, who must delete it. Null means that no row could be read, which covers
// both an unknown id and a query that failed, since next() is false in either case.
BusStation* DBTools_V6::selectBusStation(QSqlDatabase& db, long netId, long stationId)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from BusStation where NetId = %1 and busStationID = %2")
                   .arg(qlonglong(netId))
                   .arg(qlonglong(stationId)));
    if (!query.next())
        return nullptr;

    // The lambda holds the query by reference and reads the row it is currently on, so it is valid
    // only while the query stays on that row. Columns are fetched by name, which keeps the select
    // * independent of the column order in the table.
    const auto value = [&query](const char* column) { return columnValue(query, QString::fromLatin1(column)); };
    auto* station = new BusStation;
    station->busStationID = static_cast<long>(value("busStationID").toLongLong());
    station->name = value("name").toString();
    station->laneNumber = value("laneNumber").toInt();
    station->length = value("length").toDouble();
    station->x = value("x").toDouble();
    station->y = value("y").toDouble();
    station->type = gSpecialWords.trEnToZh(value("type").toString());
    // The link is looked up, not loaded. If gNet has no link with this id the station is still
    // returned, with a null mpLink, so users of the station must check it.
    station->mpLink = dbV6TransitLink(static_cast<long>(value("linkID").toLongLong()));
    return station;
}

// Lists the stations whose link has a row in the same network; the inner join drops the others.
// For example, stations 1 and 2 on links 10 and 99 with only link 10 in Link give just id 1. Ids
// are appended in ascending order and the list is not cleared first.
bool DBTools_V6::selectBusStationIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select s.busStationID from BusStation s join Link l on l.NetId = s.NetId and "
                              "l.linkID = s.linkID where s.NetId = %1 order by s.busStationID")
                   .arg(qlonglong(netId)));
    // The status is taken before the rows are walked. After a failed exec next() returns false at
    // once, so ids stays as it was and false is returned.
    const bool ok = DBTools::validateQuery(query);
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return ok;
}

// ------------------------------------------------------------------------------------
// Lines
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertBusLine(QSqlDatabase& db, long netId, BusLine* line, bool ownTransaction)
{
    // The insert runs in three steps, line row, stops with arrivals, then route, and each step
    // starts only if result is still true. A null line is refused before a transaction is begun.
    if (!line)
        return false;
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    const int net = static_cast<int>(netId);

    bool result = true;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "insert into BusLine(NetId, busLineID, name, length, dischargeFreq, dischargeStartTime, "
            "dischargeEndTime, startX, startY, endX, endY, desirSpeed, speedSD, passCountAtStartTime) "
            "values(:NetId, :busLineID, :name, :length, :dischargeFreq, :dischargeStartTime, :dischargeEndTime, "
            ":startX, :startY, :endX, :endY, :desirSpeed, :speedSD, :passCountAtStartTime)"));
        query.bindValue(QStringLiteral(":NetId"), net);
        query.bindValue(QStringLiteral(":busLineID"), qlonglong(line->busLineID));
        query.bindValue(QStringLiteral(":name"), line->name);
        query.bindValue(QStringLiteral(":length"), line->length);
        query.bindValue(QStringLiteral(":dischargeFreq"), line->dischargeFreq);
        query.bindValue(QStringLiteral(":dischargeStartTime"), line->dischargeStartTime);
        query.bindValue(QStringLiteral(":dischargeEndTime"), line->dischargeEndTime);
        query.bindValue(QStringLiteral(":startX"), line->startX);
        query.bindValue(QStringLiteral(":startY"), line->startY);
        query.bindValue(QStringLiteral(":endX"), line->endX);
        query.bindValue(QStringLiteral(":endY"), line->endY);
        query.bindValue(QStringLiteral(":desirSpeed"), line->desirSpeed);
        query.bindValue(QStringLiteral(":speedSD"), line->speedSD);
        query.bindValue(QStringLiteral(":passCountAtStartTime"), line->passCountAtStartTime);
        query.exec();
        result = DBTools::validateQuery(query);
    }

    // Stops with their passenger arrivals; the first failure ends both loops.
    if (result) {
        // Both statements are prepared once and only rebound for each row. Two query objects are
        // needed because the inserts alternate: a stop row is written first, then the arrivals
        // that refer to its stationLineID, then the next stop.
        QSqlQuery stop(db);
        stop.prepare(QStringLiteral("insert into BusStationLine(NetId, stationLineID, busStationID, busLineID, "
                                    "parkingTime, leavingPercent, getOnTimePerson, getOutTimePerson) "
                                    "values(:NetId, :stationLineID, :busStationID, :busLineID, :parkingTime, "
                                    ":leavingPercent, :getOnTimePerson, :getOutTimePerson)"));
        QSqlQuery arrival(db);
        arrival.prepare(QStringLiteral("insert into BusStationPassengerArriving(NetId, passengerArrivingID, "
                                       "stationLineID, startTime, endTime, passengerCount) "
                                       "values(:NetId, :passengerArrivingID, :stationLineID, :startTime, :endTime, "
                                       ":passengerCount)"));
        for (const BusStationLine* stationLine : qAsConst(line->mlStationLine)) {
            if (!stationLine)
                continue;
            stop.bindValue(QStringLiteral(":NetId"), net);
            stop.bindValue(QStringLiteral(":stationLineID"), qlonglong(stationLine->stationLineID));
            stop.bindValue(QStringLiteral(":busStationID"), qlonglong(stationLine->busStationID));
            // The id comes from the stop, not from the line being saved. selectBusLine finds stops
            // by this column, so a stop must carry the same busLineID as its line to be loaded
            // with it again.
            stop.bindValue(QStringLiteral(":busLineID"), qlonglong(stationLine->busLineID));
            stop.bindValue(QStringLiteral(":parkingTime"), stationLine->parkingTime);
            stop.bindValue(QStringLiteral(":leavingPercent"), stationLine->leavingPercent);
            stop.bindValue(QStringLiteral(":getOnTimePerson"), stationLine->getOnTimePerson);
            stop.bindValue(QStringLiteral(":getOutTimePerson"), stationLine->getOutTimePerson);
            stop.exec();
            if (!DBTools::validateQuery(stop)) {
                result = false;
                break;
            }
            for (const PassengerArriving* passengers : stationLine->mlPassengerArriving) {
                if (!passengers)
                    continue;
                arrival.bindValue(QStringLiteral(":NetId"), net);
                arrival.bindValue(QStringLiteral(":passengerArrivingID"), qlonglong(passengers->passengerArrivingID));
                arrival.bindValue(QStringLiteral(":stationLineID"), qlonglong(stationLine->stationLineID));
                // The casts bind both times as int, so start and end times must fit the int range.
                arrival.bindValue(QStringLiteral(":startTime"), static_cast<int>(passengers->startTime));
                arrival.bindValue(QStringLiteral(":endTime"), static_cast<int>(passengers->endTime));
                arrival.bindValue(QStringLiteral(":passengerCount"), passengers->passengerCount);
                arrival.exec();
                if (!DBTools::validateQuery(arrival)) {
                    result = false;
                    break;
                }
            }
            // The break after a failed arrival leaves only the inner loop; this check carries the
            // failure out to the loop over the stops.
            if (!result)
                break;
        }
    }

    // The route, numbered from 1, only after everything before succeeded.
    if (result) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into BusLineRoad(NetId, busLineID, serialNumber, roadID) "
                                     "values(:NetId, :busLineID, :serialNumber, :roadID)"));
        // The counter is raised before it is bound, so a route over links 12, 7 and 30 is stored
        // as (1, 12), (2, 7), (3, 30). selectBusLine sorts by this number, and it is the only
        // record of the driving order.
        int serialNumber = 0;
        for (const Link* link : qAsConst(line->mlLink)) {
            query.bindValue(QStringLiteral(":NetId"), net);
            query.bindValue(QStringLiteral(":busLineID"), qlonglong(line->busLineID));
            query.bindValue(QStringLiteral(":serialNumber"), ++serialNumber);
            // A null entry is written as road 0 and still uses up a serial number, so the links
            // after it keep their positions. On loading, it is left out unless gNet has a link
            // with id 0.
            query.bindValue(QStringLiteral(":roadID"), qlonglong(link ? link->linkID : 0));
            query.exec();
            if (!DBTools::validateQuery(query)) {
                result = false;
                break;
            }
        }
    }

    // An own transaction keeps no part of a line that failed.
    if (ownTransaction)
        return finishOwnTransaction(db, result);
    // Without an own transaction, rows inserted before a failure are still pending in the caller's
    // transaction. A caller that gets false must roll back itself if it wants no partial line.
    return result;
}

// Loads a line in four passes: its row, its route, the stops on that route, and the arrivals of
// each stop. Returns null if there is no row or if none of its route links is loaded. Otherwise
// the caller receives the line with the stop and arrival objects allocated here, while the links
// in mlLink still belong to gNet's table.
BusLine* DBTools_V6::selectBusLine(QSqlDatabase& db, long netId, long lineId)
{
    const qlonglong net = netId;
    // Allocated before the row is known to exist, so each path that returns null has to delete it
    // first.
    auto* line = new BusLine;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from BusLine where NetId = %1 and busLineID = %2")
                       .arg(net)
                       .arg(qlonglong(lineId)));
        if (!query.next()) {
            delete line;
            return nullptr;
        }
        const auto value = [&query](const char* column) { return columnValue(query, QString::fromLatin1(column)); };
        line->busLineID = static_cast<long>(value("busLineID").toLongLong());
        line->desirSpeed = value("desirSpeed").toDouble();
        line->dischargeEndTime = value("dischargeEndTime").toInt();
        line->dischargeFreq = value("dischargeFreq").toInt();
        line->dischargeStartTime = value("dischargeStartTime").toInt();
        line->endX = value("endX").toDouble();
        line->endY = value("endY").toDouble();
        line->length = value("length").toDouble();
        line->name = value("name").toString();
        line->passCountAtStartTime = value("passCountAtStartTime").toInt();
        line->speedSD = value("speedSD").toDouble();
        line->startX = value("startX").toDouble();
        line->startY = value("startY").toDouble();
    }

    // The route: links not loaded are left out.
    QList<long> routeLinkIds;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select roadID from BusLineRoad where NetId = %1 and busLineID = %2 "
                                  "order by serialNumber")
                       .arg(net)
                       .arg(line->busLineID));
        while (query.next()) {
            const long linkId = static_cast<long>(query.value(0).toLongLong());
            // The lookup takes the table lock anew for each link, so the lock is not held while
            // the query advances. With a stored route 12, 7, 30 and link 7 not loaded, the line
            // gets 12, 30 in that order.
            if (Link* link = dbV6TransitLink(linkId)) {
                line->mlLink.append(link);
                // Kept in step with mlLink, this list drives the stop search below. Stops on links
                // that were left out are therefore not loaded either.
                routeLinkIds.append(linkId);
            }
        }
    }
    // A line with no usable link is dropped whole. No stops have been attached at this point, so
    // deleting the line object is enough.
    if (routeLinkIds.isEmpty()) {
        delete line;
        return nullptr;
    }

    // Stops at the stations of each route link, in route order.
    {
        QSqlQuery query(db);
        for (const long linkId : qAsConst(routeLinkIds)) {
            // The stop table is not written with a link id, so the link is matched through the
            // station's row. The marker %1 appears twice and one arg() call replaces both, which
            // is why three arguments fill four places; the network test is needed in both selects
            // because ids are looked up per network.
            query.exec(QStringLiteral("select * from BusStationLine where NetId = %1 and busLineID = %2 and "
                                      "busStationID in (select busStationID from BusStation where NetId = %1 and "
                                      "linkID = %3)")
                           .arg(net)
                           .arg(line->busLineID)
                           .arg(linkId));
            while (query.next()) {
                const auto value = [&query](const char* column) {
                    return columnValue(query, QString::fromLatin1(column));
                };
                auto* stationLine = new BusStationLine;
                stationLine->stationLineID = static_cast<long>(value("stationLineID").toLongLong());
                stationLine->busLineID = static_cast<long>(value("busLineID").toLongLong());
                stationLine->busStationID = static_cast<long>(value("busStationID").toLongLong());
                // Taken from the loop, since the row has no such column; it is the link of the
                // stop's station, as the subquery guarantees.
                stationLine->linkID = linkId;
                stationLine->parkingTime = value("parkingTime").toInt();
                stationLine->leavingPercent = value("leavingPercent").toDouble();
                stationLine->getOnTimePerson = value("getOnTimePerson").toDouble();
                stationLine->getOutTimePerson = value("getOutTimePerson").toDouble();
                line->mlStationLine.append(stationLine);
            }
            // Ends the current result set so that the same query object can be executed again for
            // the next link.
            query.finish();
        }
    }

    // Passenger arrivals of each stop.
    {
        QSqlQuery query(db);
        for (BusStationLine* stationLine : qAsConst(line->mlStationLine)) {
            // Arrivals are tied to a stop by stationLineID within the network, the same key
            // insertBusLine writes. A stop without arrivals simply keeps an empty list.
            query.exec(QStringLiteral("select * from BusStationPassengerArriving where NetId = %1 and "
                                      "stationLineID = %2")
                           .arg(net)
                           .arg(stationLine->stationLineID));
            while (query.next()) {
                auto* passengers = new PassengerArriving;
                passengers->passengerArrivingID =
                    static_cast<long>(columnValue(query, QStringLiteral("passengerArrivingID")).toLongLong());
                passengers->startTime = static_cast<long>(columnValue(query, QStringLiteral("startTime")).toLongLong());
                passengers->endTime = static_cast<long>(columnValue(query, QStringLiteral("endTime")).toLongLong());
                passengers->passengerCount = columnValue(query, QStringLiteral("passengerCount")).toInt();
                stationLine->mlPassengerArriving.append(passengers);
            }
            query.finish();
        }
    }
    // Stops are optional: a line with a route but no stops is still returned, unlike one without
    // any route link.
    return line;
}

// Appends the ids of all lines of the network in ascending order, without looking at their routes.
// An id listed here can therefore still give null from selectBusLine when none of the line's links
// is loaded, and callers must expect that.
bool DBTools_V6::selectBusLineIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    QSqlQuery query(db);
    query.exec(
        QStringLiteral("select busLineID from BusLine where NetId = %1 order by busLineID").arg(qlonglong(netId)));
    const bool ok = DBTools::validateQuery(query);
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return ok;
}
