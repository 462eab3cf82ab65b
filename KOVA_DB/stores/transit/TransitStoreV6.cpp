// Public transport of a multi-network database: bus stations, bus lines with their route
// (the ordered links they run on), the stops of each line at stations and the passenger
// arrivals at each stop. Readers run on the loader's worker threads after links and
// connectors are loaded; gNet's link table is only searched under gNet.tableLock().

#include "TransitStoreV6.h"

#include <QSqlQuery>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "DbFailureList.h"
#include "Link.h"
#include "Net.h"
#include "PassengerArriving.h"
#include "TransitRows.h"

// ------------------------------------------------------------------------------------
// Stations
// ------------------------------------------------------------------------------------

bool TransitStoreV6::writeStation(BusStation* station, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // Unlike the signal writers, which answer true for null, a null station is a failure here. It
    // is refused before a transaction is begun.
    if (!station)
        return false;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    // The same TransitRows writer serves both layouts. A number in the last argument is the
    // network id of the row; the single-network store passes an empty QVariant there.
    const bool ok = TransitRows::writeBusStation(db, *station, static_cast<int>(netId()));
    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

BusStation* TransitStoreV6::readStation(long stationId)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from BusStation where NetId = %1 and busStationID = %2")
                   .arg(qlonglong(netId()))
                   .arg(qlonglong(stationId)));
    // The station is created only once a row is there, so this return has nothing to free.
    if (!query.next())
        return nullptr;

    auto* station = new BusStation;
    TransitRows::read(query, *station);
    return station;
}

bool TransitStoreV6::appendStationIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // The inner join drops stations whose link has no row in this network. Of station 4 on stored
    // link 9 and station 5 with link id 0 and no such link stored, only 4 is listed, although
    // readStation() can still read 5.
    query.exec(QStringLiteral("select s.busStationID from BusStation s join Link l on l.NetId = s.NetId and "
                              "l.linkID = s.linkID where s.NetId = %1 order by s.busStationID")
                   .arg(qlonglong(netId())));
    // Taken before the loop; after a failed select the loop finds no rows, so ids stays as it was
    // and false is returned.
    const bool ok = DbFailureList::validateQuery(query);
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return ok;
}

// ------------------------------------------------------------------------------------
// Lines
// ------------------------------------------------------------------------------------

bool TransitStoreV6::writeLine(BusLine* line, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!line)
        return false;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    const bool result = TransitRows::writeBusLine(db, *line, static_cast<int>(netId()));
    // An own transaction keeps no part of a line that failed.
    if (ownTransaction)
        return finishOwnTransaction(result);
    return result;
}

// The line is built in four steps that feed each other: its row, the registered links of its
// route, the stops at stations on those links, and the arrivals of each stop. Links therefore have
// to be loaded before lines are read.
BusLine* TransitStoreV6::readLine(long lineId)
{
    QSqlDatabase& db = connection();
    const qlonglong net = netId();
    auto* line = new BusLine;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from BusLine where NetId = %1 and busLineID = %2")
                       .arg(net)
                       .arg(qlonglong(lineId)));
        // The line was created ahead of the query so that the row can be read into it, which is
        // why both early returns must delete it.
        if (!query.next()) {
            delete line;
            return nullptr;
        }
        // This has to come before the later selects, which take the line id from line->busLineID
        // and not from the parameter.
        TransitRows::read(query, *line);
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
            if (Link* link = TransitRows::registeredLink(linkId)) {
                // Both lists grow together and keep the order of serialNumber. For a stored route
                // 5, 9, 12 with link 9 not registered, routeLinkIds becomes 5, 12, and stops on
                // link 9 are not read.
                line->mlLink.append(link);
                routeLinkIds.append(linkId);
            }
        }
    }
    // One registered link is enough to keep the line. Only a route with none, an empty route
    // included, gives null.
    if (routeLinkIds.isEmpty()) {
        delete line;
        return nullptr;
    }

    // Stops at the stations of each route link, in route order.
    {
        QSqlQuery query(db);
        for (const long linkId : qAsConst(routeLinkIds)) {
            // Three arguments fill four markers, since %1 occurs in the outer select and in the
            // subquery. Both must name the network because a station id alone does not tell
            // networks apart.
            query.exec(QStringLiteral("select * from BusStationLine where NetId = %1 and busLineID = %2 and "
                                      "busStationID in (select busStationID from BusStation where NetId = %1 and "
                                      "linkID = %3)")
                           .arg(net)
                           .arg(line->busLineID)
                           .arg(linkId));
            while (query.next()) {
                auto* stationLine = new BusStationLine;
                TransitRows::read(query, *stationLine);
                // Set after the row is read, so the stop carries the route link whose station
                // matched.
                stationLine->linkID = linkId;
                line->mlStationLine.append(stationLine);
            }
            // Releases the result set before the same query object is executed for the next link.
            query.finish();
        }
    }

    // Passenger arrivals of each stop.
    {
        QSqlQuery query(db);
        // qAsConst() keeps the loop from detaching the list; the stops themselves are still
        // changed through their pointers.
        for (BusStationLine* stationLine : qAsConst(line->mlStationLine)) {
            query.exec(QStringLiteral("select * from BusStationPassengerArriving where NetId = %1 and "
                                      "stationLineID = %2")
                           .arg(net)
                           .arg(stationLine->stationLineID));
            while (query.next()) {
                auto* passengers = new PassengerArriving;
                TransitRows::read(query, *passengers);
                stationLine->mlPassengerArriving.append(passengers);
            }
            query.finish();
        }
    }
    return line;
}

bool TransitStoreV6::appendLineIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // Routes are not looked at here, so the list can name a line for which readLine() answers null
    // because none of its links is registered.
    query.exec(
        QStringLiteral("select busLineID from BusLine where NetId = %1 order by busLineID").arg(qlonglong(netId())));
    const bool ok = DbFailureList::validateQuery(query);
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return ok;
}
