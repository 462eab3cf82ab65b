// The route records the toll and the parking decision points share (a route's links in order and
// the lane connectors it crosses) and the rows they are stored in: "<Kind>Routing",
// "<Kind>RoutingLink" and "<Kind>RoutingLaneConnector" with Kind "Toll" or "Parking". Plain
// values; the functions run on the GUI thread inside the saver's transaction (writes) or after a
// network load (reads), every value bound.
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

#include "KovaModelGlobal.h"

struct DecisionRoutingLink
{
    qint64 routingID = 0;
    qint64 linkID = 0;
    qint64 num1 = 1;
    qint64 num2 = 1; // 1-based place of the link along the route
};

struct DecisionRoutingLaneConnector
{
    qint64 routingID = 0;
    qint64 connID = 0;
    qint64 laneID1 = 0;
    qint64 laneID2 = 0;
};

namespace decisionroutes {

// Runs one statement with its values bound; false (logged by the runner) when it fails.
using Runner = std::function<bool(const QString& statement, const QVariantList& values)>;

// The links of every route, by route and place along it, then the lane connectors; each goes
// to `place`, which answers whether its route exists. With a `what` ("toll") a row without its
// route is logged as skipped. False when a table cannot be read.
KOVA_MODEL_EXPORT bool readLinks(QSqlDatabase& db, const QString& kind, const char* what,
                                 const std::function<bool(const DecisionRoutingLink&)>& place);
KOVA_MODEL_EXPORT bool readLaneConnectors(QSqlDatabase& db, const QString& kind, const char* what,
                                          const std::function<bool(const DecisionRoutingLaneConnector&)>& place);
// The rows of one route's links and lane connectors (after the route's own row, which they refer
// to); stops at the first failure.
template <typename Links, typename Connectors>
bool writeRouteRows(const Runner& run, const QString& kind, qint64 routingId, const Links& links,
                    const Connectors& connectors)
{
    const QString linkRow =
        QStringLiteral("insert into %1RoutingLink (routingID, linkID, num1, num2) values (?, ?, ?, ?)").arg(kind);
    for (const auto& l : links)
        if (!run(linkRow, {routingId, l->linkID, l->num1, l->num2}))
            return false;
    const QString connectorRow =
        QStringLiteral("insert into %1RoutingLaneConnector (routingID, connID, laneID1, laneID2) values (?, ?, ?, ?)")
            .arg(kind);
    for (const auto& c : connectors)
        if (!run(connectorRow, {routingId, c->connID, c->laneID1, c->laneID2}))
            return false;
    return true;
}
// The rows of every route of one decision point go: links, lane connectors, then the routes;
// `pointColumn` is the routes' column naming their point.
KOVA_MODEL_EXPORT bool deleteRoutes(const Runner& run, const QString& kind, const QString& pointColumn, qint64 pointId);

} // namespace decisionroutes
