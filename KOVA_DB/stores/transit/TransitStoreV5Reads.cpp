// Readers of public transport on single-network databases: bus lines with their stops and
// passenger arrivals, bus stations, and their id lists. Bus lines and stations are read in the
// loader's worker threads on their own connections; gNet's link table is searched under
// gNet.tableLock() only.

#include "TransitStoreV5.h"

#include <QSqlQuery>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "DbFailureList.h"
#include "IdListReader.h"
#include "Link.h"
#include "Net.h"
#include "PassengerArriving.h"
#include "RoadRows.h"
#include "TransitRows.h"

namespace transitdbread {

// Appends the first column of every row of a statement over table to ids (see
// IdListReader::append).
inline bool appendTransitIds(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    return IdListReader::appendChecked(db, -1, table, statement, ids, &DbFailureList::add);
}

} // namespace transitdbread

BusLine* TransitStoreV5::readLine(long lineId)
{
    QSqlDatabase& db = connection();
    auto* line = new BusLine;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select * from BusLine where busLineID = %1").arg(qlonglong(lineId))) ||
            !query.next()) {
            delete line;
            return nullptr;
        }
        TransitRows::read(query, *line);
    }

    // The route keeps the registered links only; other road ids (connectors among them)
    // are skipped.
    QList<long> routeLinkIds;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("select roadID from BusLineRoad where busLineID = %1 order by serialNumber")
                           .arg(qlonglong(lineId)))) {
            while (query.next()) {
                const long linkId = static_cast<long>(dbioroad::wholeOf(query.value(0)));
                if (Link* link = TransitRows::registeredLink(linkId)) {
                    line->mlLink.append(link);
                    routeLinkIds.append(linkId);
                }
            }
        }
    }
    if (routeLinkIds.isEmpty()) {
        delete line;
        return nullptr;
    }

    // Stops at the stations of each route link, in route order.
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        for (const long linkId : qAsConst(routeLinkIds)) {
            if (!query.exec(QStringLiteral("select * from BusStationLine where busLineID = %1 and busStationID in "
                                           "(select busStationId from BusStation where linkId = %2)")
                                .arg(qlonglong(line->busLineID))
                                .arg(qlonglong(linkId))))
                continue;
            while (query.next()) {
                auto* stationLine = new BusStationLine;
                TransitRows::read(query, *stationLine);
                stationLine->linkID = linkId;
                line->mlStationLine.append(stationLine);
            }
            query.finish();
        }
    }

    // Passenger arrivals of each stop.
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        for (BusStationLine* stationLine : qAsConst(line->mlStationLine)) {
            if (!query.exec(QStringLiteral("select * from BusStationPassengerArriving where stationLineID = %1")
                                .arg(qlonglong(stationLine->stationLineID))))
                continue;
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

BusStation* TransitStoreV5::readStation(long stationId)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from BusStation where busStationID = %1").arg(qlonglong(stationId))) ||
        !query.next())
        return nullptr;
    auto* station = new BusStation;
    TransitRows::read(query, *station);
    return station;
}

bool TransitStoreV5::appendLineIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return transitdbread::appendTransitIds(db, QStringLiteral("BusLine"),
                                           QStringLiteral("select busLineID from BusLine order by busLineID"), ids);
}

bool TransitStoreV5::appendStationIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return transitdbread::appendTransitIds(db, QStringLiteral("BusStation"),
                                           QStringLiteral("select busStationID from BusStation where linkID in "
                                                          "(select linkID from Link) order by busStationID"),
                                           ids);
}
