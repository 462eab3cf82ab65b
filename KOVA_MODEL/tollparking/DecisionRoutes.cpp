/*
 * Reads and deletes the stored route rows for either kind of decision point. The kind is put into
 * the table names as text, because SQL cannot bind identifiers, so it must be a fixed name and not
 * user input. The readers hand each row to the caller's place function and keep nothing
 * themselves.
 */
#include "DecisionRoutes.h"

#include <QSqlQuery>
#include <QVariant>

#include <spdlog/spdlog.h>

namespace decisionroutes {

bool readLinks(QSqlDatabase& db, const QString& kind, const char* what,
               const std::function<bool(const DecisionRoutingLink&)>& place)
{
    QSqlQuery q(db);
    // Sorting by num2 within a route lets the receiver simply append each link and still get them
    // in driving order.
    if (!q.exec(QStringLiteral("select routingID, linkID, num1, num2 from %1RoutingLink order by routingID, num2")
                    .arg(kind)))
        return false;
    while (q.next()) {
        const DecisionRoutingLink link{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                                       q.value(3).toLongLong()};
        // place runs for each row, with or without a what; a null what only silences the warning.
        // A refused row does not stop the reading.
        if (!place(link) && what)
            spdlog::warn("{} route link {} skipped: its route {} is gone", what, link.linkID, link.routingID);
    }
    return true;
}

bool readLaneConnectors(QSqlDatabase& db, const QString& kind, const char* what,
                        const std::function<bool(const DecisionRoutingLaneConnector&)>& place)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select routingID, connID, laneID1, laneID2 from %1RoutingLaneConnector").arg(kind)))
        return false;
    while (q.next()) {
        const DecisionRoutingLaneConnector c{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                                             q.value(3).toLongLong()};
        if (!place(c) && what)
            spdlog::warn("{} route lane connector of connector {} skipped: its route {} is gone", what, c.connID,
                         c.routingID);
    }
    return true;
}

bool deleteRoutes(const Runner& run, const QString& kind, const QString& pointColumn, qint64 pointId)
{
    const QString routes = QStringLiteral("(select ID from %1Routing where %2 = ?)").arg(kind, pointColumn);
    // The routes go last because the subquery finds their ids in the routing table: deleted first,
    // they would leave it empty and the link and connector rows would stay behind.
    return run(QStringLiteral("delete from %1RoutingLink where routingID in ").arg(kind) + routes, {pointId}) &&
           run(QStringLiteral("delete from %1RoutingLaneConnector where routingID in ").arg(kind) + routes,
               {pointId}) &&
           run(QStringLiteral("delete from %1Routing where %2 = ?").arg(kind, pointColumn), {pointId});
}

} // namespace decisionroutes
