/*
 * Builds the routes from a toll decision point to a toll lane and appends them to the point's
 * record. A toll lane on the point's own link gets a one-link route. Otherwise the network's
 * static routes are searched for distinct link sequences into the toll lane's lane, and the
 * shortest route is tried only when that search finds none. Each result is cut to the stretch
 * between the two links, given an allocated id and sorted into the record by toll lane.
 */
#include "TollRouteBuilder.h"

#include <QSet>
#include <algorithm>

#include "GRouting.h"
#include "GTollDecisionPoint.h"
#include "IConnector.h"
#include "IDecisionPoint.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "TollDecision.h"
#include "TollLane.h"

namespace {

qint64 newRoutingId()
{
    // A failed draw and an id of 0 or less both come back as -1, so callers need only test for <=
    // 0.
    long id = 0;
    return IdAllocator::current().next(QStringLiteral("TollRouting"), id) && id > 0 ? id : -1;
}

// Whether the route passes a connector into the toll lane's link that has a lane connector to the
// toll lane's lane.
bool entersLane(GRouting* routing, ILink* tollLink, qint64 laneId)
{
    // The toll lane's link may have several incoming connectors; only those on this route count,
    // and one matching lane connector among them is enough.
    for (IConnector* connector : tollLink->fromConnectors()) {
        if (!routing->contain(connector))
            continue;
        for (ILaneConnector* lc : connector->laneConnectors())
            if (lc->toLane() && lc->toLane()->id() == laneId)
                return true;
    }
    return false;
}

// The links and connectors of the route from the decision point's link through the toll lane's.
void fillFromRoute(GRouting* route, ILink* from, ILink* to, TollRouting& r)
{
    // The caller refills the same r for one candidate after another; without clearing, each route
    // would also carry the roads of those before it.
    r.links.clear();
    r.laneConnectors.clear();
    route->buildRoadList();
    bool started = false;
    qint64 links = 0;
    for (ISection* road : qAsConst(route->mlRoad)) {
        if (!road)
            continue;
        // Roads before the point's link are dropped and both end links are kept. For A, from, c1,
        // B, c2, to, X the links are from (1), B (2) and to (3), and the connectors c1 and c2; the
        // sequence number counts links only.
        if (!started && road != static_cast<ISection*>(from))
            continue;
        started = true;
        if (ILink* link = road->castToLink())
            r.links.append(std::make_shared<TollRoutingLink>(TollRoutingLink{r.id, link->id(), 1, ++links}));
        else
            r.laneConnectors.append(
                std::make_shared<TollRoutingLaneConnector>(TollRoutingLaneConnector{r.id, road->id(), 0, 0}));
        if (road == static_cast<ISection*>(to))
            break;
    }
}

void addRouting(GTollDecisionPoint* point, const TollRouting& r)
{
    // The record gets its own copy of r, so the caller may go on changing r. The stable sort keeps
    // routes to the same toll lane in the order they were added.
    point->record()->routings.append(std::make_shared<TollRouting>(r));
    std::stable_sort(point->record()->routings.begin(), point->record()->routings.end(),
                     [](const auto& a, const auto& b) { return a->tollLaneID < b->tollLaneID; });
}

} // namespace

namespace TollRouteBuilder {

QList<qint64> addTollRoutes(GTollDecisionPoint* point, const TollLane& tollLane, QString& refusal)
{
    QList<qint64> added;
    const std::shared_ptr<TollDecisionPoint>& record = point->record();
    for (const auto& r : qAsConst(record->routings))
        if (r->tollLaneID == tollLane.ID && record->id > 0) {
            refusal = gModelWords.mToll069;
            return added;
        }
    TollRouting r;
    // This id serves the one-link route and the shortest route. Each static route draws its own
    // further down.
    r.id = newRoutingId();
    r.tollDeciPointID = record->id;
    r.tollStationID = tollLane.tollStationID;
    r.tollLaneID = tollLane.ID;
    r.proportion = 1.0;
    if (r.id <= 0) {
        refusal = gModelWords.mToll070;
        return added;
    }
    // No connector is crossed here, so neither the network nor entersLane is consulted.
    if (tollLane.roadID == record->linkID) {
        r.links.append(std::make_shared<TollRoutingLink>(TollRoutingLink{r.id, record->linkID, 1, 1}));
        addRouting(point, r);
        added.append(r.id);
        return added;
    }
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    ILink* from = net ? net->findLink(record->linkID) : nullptr;
    ILink* to = net ? net->findLink(tollLane.roadID) : nullptr;
    if (!from || !to) {
        refusal = gModelWords.mToll071;
        return added;
    }
    // Static routes entering the toll lane's lane from the point's link, one per link sequence.
    QList<GRouting*> candidates;
    QSet<QString> keys;
    for (IDecisionPoint* decision : net->decisionPoints()) {
        for (IRouting* routing : decision->routings()) {
            GRouting* g = GRouting::iToGRouting(routing);
            if (!g)
                continue;
            // The key holds the link ids from the point's link to the toll lane's: a route over 4,
            // 7, 9, 12 with ends 7 and 9 gives "7_9_". Routes that differ only outside that
            // stretch therefore count as one. The separator keeps links 1, 23 apart from 12, 3.
            QString key;
            bool passed = false;
            for (ILink* link : routing->getLinks()) {
                if (link == from)
                    passed = true;
                // A route that reaches the link without a connection to the toll lane's lane is
                // given up, its partial key unused.
                if (link == to && !entersLane(g, to, tollLane.laneID))
                    break;
                if (link != from && !passed)
                    continue;
                key += QStringLiteral("%1_").arg(link->id());
                if (link == to) {
                    if (!keys.contains(key)) {
                        keys.insert(key);
                        candidates.append(g);
                    }
                    break;
                }
            }
        }
    }
    for (GRouting* route : qAsConst(candidates)) {
        // A route without an id of its own would collide with others at the save: refused.
        r.id = newRoutingId();
        if (r.id <= 0) {
            refusal = gModelWords.mToll070;
            return added;
        }
        fillFromRoute(route, from, to, r);
        addRouting(point, r);
        added.append(r.id);
    }
    if (candidates.isEmpty()) {
        GRouting* shortest = GRouting::iToGRouting(net->shortestRouting(from, to));
        // The shortest route is found between links, not lanes, so it may arrive without a
        // connection to the toll lane's lane; it is then refused like a missing route.
        if (!shortest || !entersLane(shortest, to, tollLane.laneID)) {
            refusal = gModelWords.mToll071;
            return added;
        }
        fillFromRoute(shortest, from, to, r);
        addRouting(point, r);
        added.append(r.id);
    }
    return added;
}

} // namespace TollRouteBuilder
