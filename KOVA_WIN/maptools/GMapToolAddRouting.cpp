/*
 * Creates and re-routes the routes of a decision point with right clicks and drags. The press
 * decides which: with no highlighted route on the link it stores mpTargetLink, with exactly one it
 * stores the segment to bend and readies the preview. The release acts on what was stored and ends
 * in reset, which drops the pointers kept between the events. Creating and reshaping both build on
 * shortestSegment and must keep in step the route's segments, the decision point's Routing record,
 * the lane choices in mhLCStruct and what the links know of their routes.
 */
#include "GMapToolAddRouting.h"

#include <QMouseEvent>

#include "DBTools.h"
#include "DecisionPoint.h"
#include "EditorBoxes.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GEdge.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "LCStruct.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "OneRouting.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"

namespace {

constexpr int kRouteUndoType = 65587;
constexpr int kRouteOpenEnd = 9999999;

// Takes the first path found. Without one the result is a default OneRouting, so callers test
// mlLink for emptiness before they use it.
OneRouting shortestSegment(GLink* from, GLink* to)
{
    QList<OneRouting> found;
    GRouting::calcuShortestRouting(from, to, found);
    return found.isEmpty() ? OneRouting() : found.first();
}

// Every lane connector of the connector as a choice of the route (under its write lock).
void chooseAllLaneConnectors(GRouting* route, GConnector* connector)
{
    for (GLaneConnector* glc : connector->gLaneConnectors()) {
        // One connector id holds many pairs, one for each lane connector, and a missing lane is
        // stored as 0. The hash keeps raw pointers, so whoever removes a pair must also delete it,
        // as reshape does.
        auto* pair = new LCStruct();
        pair->laneID1 = glc->fromGLane() ? glc->fromGLane()->id() : 0;
        pair->laneID2 = glc->toGLane() ? glc->toGLane()->id() : 0;
        route->mhLCStruct.insert(connector->id(), pair);
    }
}

// What the new route takes of the traffic: its weight against the sum of the weights in the
// decision point's first interval (the weights are relative; the route choice divides by the sum).
QString newRouteStatus(const DecisionPoint* record, long routeId)
{
    const RoutingFlowByInterval* first = nullptr;
    // The first interval is the one that ends earliest, wherever it stands in the list; on equal
    // ends the one met first stays.
    for (const RoutingFlowByInterval* interval : record->mlFlowInterval)
        if (!first || interval->endTime < first->endTime)
            first = interval;
    double sum = 0;
    double own = 0;
    for (const RoutingFLowRatio* ratio : first ? first->mlRatio : QList<RoutingFLowRatio*>()) {
        sum += ratio->ratio;
        if (ratio->routingID == routeId)
            own = ratio->ratio;
    }
    // Without a positive sum there is nothing to divide by, so only the id is told. Otherwise,
    // weights of 3 and 1 beside a new weight of 1 give 100 * 1 / 5, shown as 20.0%.
    if (sum <= 0)
        return GMapToolAddRouting::tr("已新建路径 %1").arg(routeId);
    // Short: the status bar shares its line with the scale, mouse and progress fields.
    return GMapToolAddRouting::tr("新路径 %1 占流量 %2%（比重 %3）")
        .arg(routeId)
        .arg(100.0 * own / sum, 0, 'f', 1)
        .arg(own, 0, 'g', 6);
}

} // namespace

GMapToolAddRouting::GMapToolAddRouting() : mpPreview(std::make_unique<GTwoEdge>())
{
    mpPreview->setVisible(false);
}

GMapToolAddRouting::~GMapToolAddRouting()
{
    // A scene owns the items added to it. Removing the preview hands it back, so that the
    // unique_ptr is its only owner when it deletes it.
    if (mpPreview && mpPreview->scene())
        mpPreview->scene()->removeItem(mpPreview.get());
}

GDecisionPoint* GMapToolAddRouting::chosenDecisionPoint() const
{
    if (!gpScene)
        return nullptr;
    const QList<QGraphicsItem*> selected = gpScene->selectedItems();
    QGraphicsItem* candidate = nullptr;
    // A single selected item decides alone, even when it is no decision point and the answer is
    // therefore null. The view's current item counts only when none or several are selected.
    if (selected.size() == 1)
        candidate = selected.first();
    else if (view())
        candidate = view()->mpCurrentItem;
    if (!candidate || candidate->type() != NetItemType::GDecisionType)
        return nullptr;
    return static_cast<GDecisionPoint*>(candidate);
}

void GMapToolAddRouting::activate()
{
    mpDecisionPoint = nullptr;
    if (gpScene) {
        // With several points selected, the last one in the scene's list wins. The next press on a
        // link replaces this choice with that of chosenDecisionPoint.
        for (GDecisionPoint* point : gpScene->mlGDecisionPoint)
            if (point->isSelected())
                mpDecisionPoint = point;
        if (!mpDecisionPoint && view() && view()->mpCurrentItem &&
            view()->mpCurrentItem->type() == NetItemType::GDecisionType)
            mpDecisionPoint = static_cast<GDecisionPoint*>(view()->mpCurrentItem);
    }
    GMapTool::activate();
}

void GMapToolAddRouting::deactivate()
{
    mpDecisionPoint = nullptr;
    GMapTool::deactivate();
}

void GMapToolAddRouting::reset()
{
    mpDecisionPoint = nullptr;
    mpSegmentStart = nullptr;
    mpSegmentEnd = nullptr;
    mpPressedLink = nullptr;
    mpTargetLink = nullptr;
    mpDraggedRoute = nullptr;
    mpPreview->setVisible(false);
    // The preview is in the scene only during a drag, so between drags the unique_ptr is its only
    // owner.
    if (mpPreview->scene())
        mpPreview->scene()->removeItem(mpPreview.get());
}

void GMapToolAddRouting::mousePressEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF p = view()->mapToScene(event->pos());
    GDecisionPoint* point = chosenDecisionPoint();
    if (!point) {
        // A route starts at a decision point: say so instead of doing nothing.
        if (gpScene->identifyGLink(p))
            KovaDialogService::instance()->information(
                view()->window(), tr("提示信息"),
                tr("请先单击选中一个决策点（路段上的三角标记），再右键单击目标路段创建路径。"));
        return;
    }
    GLink* link = gpScene->identifyGLink(p);
    // The link that carries the point is where its routes start, so it cannot be a target.
    if (!link || link->withGDeciPoint() == point)
        return;
    mpDecisionPoint = point;
    QList<GRouting*> routes;
    for (GRouting* route : link->withGRoutings())
        if (route->decisionPoint() == point && route->mbSelected)
            routes.append(route);
    // Only the target is noted here; the route is made at the release. It leads to the link under
    // the press, even if the button comes up over another link.
    if (routes.isEmpty()) {
        mpTargetLink = link;
        return;
    }
    if (routes.size() > 1) {
        KovaDialogService::instance()->warning(
            view()->window(), tr("警告"),
            tr("有多条路径经过当前拖拽路段，可以按 Ctrl+I 弹出决策点属性窗口，从中选择要拖拽的路径"), QMessageBox::Ok);
        reset();
        return;
    }
    GRouting* route = routes.first();
    mpDraggedRoute = route;
    mpPressedLink = link;
    int index = -1;
    // Stops at the first segment that holds the link. A link that joins two segments is therefore
    // found as the end of the earlier one, which the spansNext test below relies on.
    for (int i = 0; i < route->mlOneRouting.size() && index < 0; ++i)
        if (route->mlOneRouting.at(i).mlLink.contains(link))
            index = i;
    if (index < 0 || route->mlOneRouting.at(index).mlLink.isEmpty()) {
        reset();
        return;
    }
    mpSegmentStart = route->mlOneRouting.at(index).mlLink.first();
    mpSegmentEnd = route->mlOneRouting.at(index).mlLink.last();
    const QPointF from = mpSegmentStart->mlGVertex.last()->scenePos();
    // A link that ends one segment and is not the route's end is a joint made by an earlier drag.
    // Dragging it moves the joint, so the line reaches over the next segment too: with A-B-C and
    // C-D-E, pressing C spans A to E.
    const bool spansNext = link == mpSegmentEnd && link != route->mpEndGLink && index + 1 < route->mlOneRouting.size();
    if (spansNext) {
        GLink* last = route->mlOneRouting.at(index + 1).mlLink.last();
        mpPreview->setFromAndToPoint(from, last->mlGVertex.first()->scenePos());
    } else {
        mpPreview->setFromAndToPoint(from, mpSegmentEnd->mlGVertex.first()->scenePos());
        mpPreview->setZValue(std::max(mpSegmentStart->zValue(), mpSegmentEnd->zValue()) + 0.001);
    }
    mpPreview->setMidPoint(link->pos());
    if (!mpPreview->scene())
        gpScene->addItem(mpPreview.get());
}

void GMapToolAddRouting::mouseMoveEvent(QMouseEvent* event)
{
    if (!event || !mpSegmentStart || !mpSegmentEnd || !view())
        return;
    // Shown at the first move rather than at the press, so a plain click flashes no line.
    if (!mpPreview->isVisible())
        mpPreview->setVisible(true);
    mpPreview->setMidPoint(view()->mapToScene(event->pos()));
    mpPreview->adjust();
}

void GMapToolAddRouting::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene) {
        reset();
        return;
    }
    GLink* link = gpScene->identifyGLink(view()->mapToScene(event->pos()));
    if (!link) {
        reset();
        return;
    }
    // A drag let go on the link where it began counts as a click on that link and asks for a route
    // to it.
    if (link == mpPressedLink && !mpTargetLink)
        mpTargetLink = mpPressedLink;
    if (mpTargetLink) {
        if (!mpDecisionPoint || !createRoute(mpDecisionPoint, mpTargetLink)) {
            reset();
            return;
        }
    }
    if (mpSegmentStart && mpSegmentEnd && mpPressedLink)
        reshape(link);
    reset();
}

GRouting* GMapToolAddRouting::createRoute(GDecisionPoint* point, GLink* target)
{
    if (!point || !target || !point->mpGLink || !point->mpDecisionPoint || !gpScene)
        return nullptr;
    const OneRouting candidate = shortestSegment(point->mpGLink, target);
    // Only routes of one segment are compared, since a new route always has one. An empty path is
    // kept out of the comparison and ends silently below. Both tests come before an id is drawn,
    // so a refused route uses none up.
    for (GRouting* route : point->mlGRouting) {
        if (route->mlOneRouting.size() == 1 && route->mlOneRouting.first().mlLink == candidate.mlLink &&
            !candidate.mlLink.isEmpty()) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("相同起终点存在相同路径！"));
            return nullptr;
        }
    }
    if (candidate.mlLink.isEmpty())
        return nullptr;
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("Routing"), id) || id <= 0) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取路径ID时发生错误！"));
        return nullptr;
    }
    auto* route = new GRouting(point, candidate);
    route->mId = id;
    route->mName = QString::number(id);
    // Its roads, for what asks the route where it goes next before a run rebuilds them.
    route->buildRoadList();
    point->mlGRouting.append(route);
    gpScene->mlGRouting.append(route);
    point->mpGLink->adjust();
    if (view())
        gpScene->update(view()->sceneRect());
    DecisionPoint* record = point->mpDecisionPoint;
    // The record is made from the route once its id is set; reshape finds it again by comparing
    // routingID with mId.
    record->mlRouting.append(route->createRouting());

    const OneRouting& segment = route->mlOneRouting.first();
    // Each pair of neighbouring links is joined by its connectors in driving direction, and the
    // new route may use every lane connector of them.
    for (int i = 0; i + 1 < segment.mlLink.size(); ++i) {
        GLink* a = segment.mlLink.at(i);
        for (GConnector* connector : a->mlToGConnector)
            if (connector->toGLink() == segment.mlLink.at(i + 1))
                chooseAllLaneConnectors(route, connector);
    }
    for (GRouting* each : point->mlGRouting)
        each->selectGLinkAndGConnector(true);

    // The shares below hang on intervals, so a point without any gets one that runs to
    // kRouteOpenEnd.
    if (record->mlFlowInterval.isEmpty()) {
        auto* interval = new RoutingFlowByInterval();
        interval->endTime = kRouteOpenEnd;
        record->mlFlowInterval.append(interval);
    }
    int previousEnd = 0;
    for (RoutingFlowByInterval* interval : record->mlFlowInterval) {
        long ratioId = 0;
        // The allocator's answer decides, not the id it leaves behind.
        if (!IdAllocator::current().next(QStringLiteral("RoutingFLowRatio"), ratioId) || ratioId <= 0) {
            EditorBoxes::showMessage(QStringLiteral("DBTools error"), QStringLiteral("RoutingFLowRatio false"));
            continue;
        }
        auto* share = new RoutingFLowRatio();
        share->RoutingFLowRatioID = ratioId;
        share->routingID = id;
        share->ratio = 1.0;
        share->endDateTime = interval->endTime;
        // previousEnd follows the list order: intervals that end at 600 and 1200 and already hold
        // shares give the new route 0 to 600 and 600 to 1200.
        share->startDateTime = interval->mlRatio.isEmpty() ? 0 : previousEnd;
        interval->mlRatio.append(share);
        previousEnd = interval->endTime;
    }
    gpScene->mlOneOper.append(
        new OneOper(tr("新建决策路径"), new ModifiedItem(kRouteUndoType, id, ModifiedItem::Added)));
    // The links draw the routes they know of: they learn of the new one now, not at the next open.
    for (GLink* passed : segment.mlLink)
        passed->withGRoutings();
    if (view())
        gpScene->update(view()->sceneRect());
    showStatus(newRouteStatus(record, id));
    return route;
}

void GMapToolAddRouting::reshape(GLink* through)
{
    GRouting* route = mpDraggedRoute;
    if (!route || route->mlOneRouting.isEmpty())
        return;
    route->selectGLinkAndGConnector(false);
    // The segment is found again by the two ends stored at the press, and the joint test must
    // match the one there, or the preview and the result would differ.
    int i = -1;
    for (int k = 0; k < route->mlOneRouting.size() && i < 0; ++k) {
        const QList<GLink*>& links = route->mlOneRouting.at(k).mlLink;
        if (!links.isEmpty() && links.first() == mpSegmentStart && links.last() == mpSegmentEnd)
            i = k;
    }
    const bool spansNext = i >= 0 && mpPressedLink == mpSegmentEnd && mpPressedLink != route->mpEndGLink &&
                           i + 1 < route->mlOneRouting.size();
    GLink* endPoint = spansNext ? route->mlOneRouting.at(i + 1).mlLink.last() : mpSegmentEnd;
    // Serves only as a test that the route's final link can still be reached from the new one; the
    // path itself is not used.
    const OneRouting toEnd = shortestSegment(through, route->mlOneRouting.last().mlLink.last());
    const OneRouting forward = shortestSegment(mpSegmentStart, through);
    const OneRouting backward = shortestSegment(through, endPoint);
    bool loop = false;
    // A link other than the dragged-to one in both halves would be passed twice. Forward A-B-X
    // with backward X-B-C meets B again, so the change is dropped.
    for (GLink* link : forward.mlLink)
        if (link != through && backward.mlLink.contains(link))
            loop = true;
    // Every reason to give up is tested before the first change, so a refused drag leaves the
    // route as it was, highlighted again.
    if (i < 0 || toEnd.mlLink.isEmpty() || forward.mlLink.isEmpty() || backward.mlLink.isEmpty() || loop) {
        route->selectGLinkAndGConnector(true);
        return;
    }
    route->selectGLinkAndGConnector(false);
    QList<GLink*> passed; // before and after: each link learns whether the route still passes it
    for (const OneRouting& segment : route->mlOneRouting)
        passed += segment.mlLink;
    passed += forward.mlLink;
    passed += backward.mlLink;
    // Lane choices are cleared along the whole old path, kept segments included, while
    // mlOneRouting still describes it. The last loop fills them in again for the new path.
    for (const OneRouting& segment : route->mlOneRouting) {
        for (int k = 0; k + 1 < segment.mlLink.size(); ++k) {
            GConnector* connector = gpScene->findGConnectorByTwoGLink(segment.mlLink.at(k), segment.mlLink.at(k + 1));
            if (!connector)
                continue;
            for (GLaneConnector* glc : connector->gLaneConnectors())
                glc->mlGRouting.removeAll(route);
            // values() returns a list of its own, so taking pairs out of the hash does not disturb
            // this loop.
            for (LCStruct* pair : route->mhLCStruct.values(connector->id())) {
                route->mhLCStruct.remove(connector->id(), pair);
                delete pair;
            }
        }
    }
    route->mlOneRouting.removeAt(i);
    // The next segment has moved up to index i after the first removal, so the same index removes
    // it.
    if (spansNext)
        route->mlOneRouting.removeAt(i);
    // The second insertion at i pushes the first behind it, so forward comes to stand before
    // backward. Moving joint C of A-B-C and C-D-E to X leaves A..X and X..E.
    route->mlOneRouting.insert(i, backward);
    route->mlOneRouting.insert(i, forward);

    if (mpDecisionPoint && mpDecisionPoint->mpGLink)
        mpDecisionPoint->mpGLink->adjust();
    if (GDecisionPoint* point = route->decisionPoint(); point && point->mpDecisionPoint) {
        QList<Routing*>& records = point->mpDecisionPoint->mlRouting;
        for (int k = 0; k < records.size(); ++k) {
            // The old record is replaced by one made from the new segments. The route keeps its
            // mId, so flow shares that name it by routingID still apply.
            if (records.at(k)->routingID == route->mId) {
                delete records.takeAt(k);
                break;
            }
        }
        records.append(route->createRouting());
    }
    for (const OneRouting& segment : route->mlOneRouting) {
        for (int k = 0; k + 1 < segment.mlLink.size(); ++k) {
            GConnector* connector = gpScene->findGConnectorByTwoGLink(segment.mlLink.at(k), segment.mlLink.at(k + 1));
            if (!connector)
                continue;
            const QList<LCStruct*> stored = route->mhLCStruct.values(connector->id());
            // A connector without a stored choice gets all its lane connectors. Where pairs are
            // stored, those whose two lane ids no longer match a lane connector are removed and
            // deleted.
            if (stored.isEmpty()) {
                chooseAllLaneConnectors(route, connector);
                continue;
            }
            for (LCStruct* pair : stored) {
                bool matches = false;
                for (GLaneConnector* glc : connector->gLaneConnectors())
                    if (glc->fromGLane() && glc->toGLane() && glc->fromGLane()->id() == pair->laneID1 &&
                        glc->toGLane()->id() == pair->laneID2)
                        matches = true;
                if (!matches) {
                    route->mhLCStruct.remove(connector->id(), pair);
                    delete pair;
                }
            }
        }
    }
    route->selectGLinkAndGConnector(true);
    // Comes last, when the segments are final, so that links the route has left drop it and new
    // ones take it up.
    for (GLink* link : qAsConst(passed))
        link->withGRoutings();
    if (view())
        gpScene->update(view()->sceneRect());
}
