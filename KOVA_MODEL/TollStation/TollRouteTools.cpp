/*
 * Two map tools that edit the routes between toll decision points and toll lanes with the right
 * mouse button. On release, both use pick to pair the toll lane under the cursor with the selected
 * decision point, so a point has to be selected beforehand. The edit tool then builds routes
 * through addTollRoutes, which reports a refusal as text that buildTollRoutes shows in a box. The
 * delete tool takes one route to that toll lane out of the point's record. Both work directly on
 * the shared record and afterwards have the point show its routes again.
 */
#include "TollRouteTools.h"

#include <QMouseEvent>
#include <QSet>

#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GRouting.h"
#include "GTollDecisionPoint.h"
#include "GTollLane.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IDecisionPoint.h"
#include "ILaneConnector.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "TollDecision.h"

namespace {

void refuse(const QString& text)
{
    KovaDialogService::instance()->critical(nullptr, gModelWords.mToll065, text, QMessageBox::Ok);
}

qint64 newRoutingId()
{
    // Gives -1 for a failed draw as well as for an id that is not positive, which is why
    // addTollRoutes tests r.id <= 0.
    long id = 0;
    return IdAllocator::current().next(QStringLiteral("TollRouting"), id) && id > 0 ? id : -1;
}

// Whether the route passes a connector into the toll lane's link that has a lane connector to the
// toll lane's lane.
bool entersLane(GRouting* routing, ILink* tollLink, qint64 laneId)
{
    // Looks at the connectors leading into the toll lane's link and skips those the route does not
    // use, since a lane connection on another connector says nothing about this route.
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
    // r is reused from candidate to candidate, so the roads of the previous one must go first.
    r.links.clear();
    r.laneConnectors.clear();
    route->buildRoadList();
    bool started = false;
    qint64 links = 0;
    for (ISection* road : qAsConst(route->mlRoad)) {
        if (!road)
            continue;
        // Skips what the route passes before the decision point's link; the loop ends after the
        // toll lane's link has been taken. Links are numbered from 1 in driving order, while
        // connectors carry no running number.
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
    // Stores a copy, leaving r free for the next candidate. Sorting by toll lane keeps a lane's
    // routes together, and being stable it leaves them in the order they were added.
    point->record()->routings.append(std::make_shared<TollRouting>(r));
    std::stable_sort(point->record()->routings.begin(), point->record()->routings.end(),
                     [](const auto& a, const auto& b) { return a->tollLaneID < b->tollLaneID; });
}

} // namespace

GMapToolEditTollRouter::GMapToolEditTollRouter(bool enabled) : mEnabled(enabled)
{
    if (GraphicsView* v = view())
        v->setCursor(Qt::ArrowCursor);
}

int GMapToolEditTollRouter::type()
{
    return NetItemType::GTollAddRouting;
}

// Both outputs are reset first and true means both are set. On false, lane may already be set
// while point is null, so callers must go by the result.
bool GMapToolEditTollRouter::pick(const QPointF& scenePoint, GTollLane*& lane, GTollDecisionPoint*& point)
{
    lane = nullptr;
    point = nullptr;
    if (!gpScene)
        return false;
    GLane* under = gpScene->identifyGLane(scenePoint);
    if (!under)
        return false;
    QPointF foot;
    int index = -1;
    // The toll lane is looked up at the foot on the lane's centre line and not at the click
    // itself, so a click towards the lane's edge can still find it.
    gGeometryTools.getNearestProofFromPointToPoints(scenePoint, under->centerBreakPoints(), foot, index, 0);
    lane = dynamic_cast<GTollLane*>(gpScene->identifyItem(foot, NetItemType::GTollLane));
    if (!lane)
        return false;
    // With several decision points selected, the first in the scene's item list is taken. The type
    // test comes first because the static_cast relies on it.
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
        if (item->type() == GTollDecisionPoint::Type && item->isSelected()) {
            point = static_cast<GTollDecisionPoint*>(item);
            break;
        }
    return point != nullptr;
}

bool GMapToolEditTollRouter::buildTollRoutes(GTollDecisionPoint* point, const TollLane& tollLane)
{
    QString refusal;
    // The returned ids are not needed here: an empty refusal is what marks success.
    addTollRoutes(point, tollLane, refusal);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    point->showRoutings(-1);
    return true;
}

QList<qint64> GMapToolEditTollRouter::addTollRoutes(GTollDecisionPoint* point, const TollLane& tollLane,
                                                    QString& refusal)
{
    QList<qint64> added;
    const std::shared_ptr<TollDecisionPoint>& record = point->record();
    // Checked before an id is drawn, so a refused repeat uses none up. A point whose id is not
    // positive skips this refusal.
    for (const auto& r : qAsConst(record->routings))
        if (r->tollLaneID == tollLane.ID && record->id > 0) {
            refusal = gModelWords.mToll069;
            return added;
        }
    TollRouting r;
    // Used by the one-link route and by the shortest route; static routes replace it with an id
    // each.
    r.id = newRoutingId();
    r.tollDeciPointID = record->id;
    r.tollStationID = tollLane.tollStationID;
    r.tollLaneID = tollLane.ID;
    r.proportion = 1.0;
    if (r.id <= 0) {
        refusal = gModelWords.mToll070;
        return added;
    }
    // A toll lane on the decision point's own link needs a single link and no connectors, so this
    // case is settled without the network.
    if (tollLane.roadID == record->linkID) {
        r.links.append(std::make_shared<TollRoutingLink>(TollRoutingLink{r.id, record->linkID, 1, 1}));
        addRouting(point, r);
        added.append(r.id);
        return added;
    }
    // A missing interface or network leaves both ends null and so ends in the same refusal as a
    // link that cannot be found.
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
            // Link ids are joined only from the decision point's link onwards. With ends 7 and 9,
            // the routes 4, 7, 8, 9 and 5, 7, 8, 9 both give "7_8_9_" and only the first becomes a
            // candidate, while 7, 9 gives "7_9_" and is kept as well.
            QString key;
            bool passed = false;
            for (ILink* link : routing->getLinks()) {
                if (link == from)
                    passed = true;
                // Tested before the link joins the key, so a route with no way into the toll
                // lane's lane never becomes a candidate.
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
    // Candidates are only collected above and turned into routes here, so ids are drawn just for
    // distinct link sequences.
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
    // The fallback keeps the id drawn at the start. It must pass the same lane test as the static
    // routes, because the search is given links and knows nothing of the toll lane's lane.
    if (candidates.isEmpty()) {
        GRouting* shortest = GRouting::iToGRouting(net->shortestRouting(from, to));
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

void GMapToolEditTollRouter::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons and a disabled tool leave the network untouched; the view is tested because
    // the click is mapped through it.
    if (!mEnabled || event->button() != Qt::RightButton || !view())
        return;
    GTollLane* lane = nullptr;
    GTollDecisionPoint* point = nullptr;
    // A click that misses a toll lane, or comes with no decision point selected, does nothing and
    // shows no box.
    if (pick(view()->mapToScene(event->pos()), lane, point))
        buildTollRoutes(point, *lane->record());
}

GMapToolDelTollRouter::GMapToolDelTollRouter(bool enabled) : mEnabled(enabled)
{
    if (GraphicsView* v = view())
        v->setCursor(Qt::ArrowCursor);
}

int GMapToolDelTollRouter::type()
{
    return NetItemType::GTollDelRouting;
}

void GMapToolDelTollRouter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mEnabled || event->button() != Qt::RightButton || !view())
        return;
    GTollLane* lane = nullptr;
    GTollDecisionPoint* point = nullptr;
    if (!GMapToolEditTollRouter::pick(view()->mapToScene(event->pos()), lane, point))
        return;
    // Taken by reference, so the removal changes the point's record itself and not a copy.
    auto& routings = point->record()->routings;
    for (int i = 0; i < routings.size(); ++i) {
        // Only the first match goes: with routes to toll lanes 5, 5, 8, a click on lane 5 leaves
        // 5, 8, and a second click removes the other. Stopping there also means the shifted
        // indexes are not used again.
        if (routings.at(i)->tollLaneID == lane->record()->ID) {
            routings.removeAt(i);
            break;
        }
    }
    point->showRoutings(-1);
}
