/*
 * Draws one pedestrian path on the graphics scene and lets it be edited there. sequence() gives
 * the points in walking order, and the band outline, the handle positions and the connectivity
 * check are computed from it. showPath and exclusiveShowPath switch between two ways of showing,
 * remembered in mbPointsShown, and updatePath repeats the current one. A dropped handle ends in
 * verifyConnectivity, which inserts a middle point and redraws; the handles are then rebuilt
 * because their number no longer fits the segments. Middle points and handles are held by
 * QPointer, since a scene or a parent item may delete them first, so loops pass over null entries.
 */
#include "PedestrianPath.h"

#include <QGraphicsScene>
#include <QLineF>
#include <QPen>
#include <QTransform>
#include <QVector2D>

#include "GPedestrianPath.h"
#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "NetUnits.h"
#include "PedestrianItemCast.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"

namespace {
QGraphicsScene* toolkitScene()
{
    // Null while gpScene is not set; callers then leave their new items outside a scene.
    return gpScene ? gpScene->scene() : nullptr;
}

IGraphicsRegionItem* areaOf(TGraphicsPedestrianPathPoint* point)
{
    return point ? point->area() : nullptr;
}
} // namespace

VirtualPedestrianPathPoint::VirtualPedestrianPathPoint(IPedestrianPathConnectivityVerifier* verifier)
    : TGraphicsPedestrianPathPoint(verifier, nullptr, false)
{}

QPointF VirtualPedestrianPathPoint::getScenePos(UnitOfMeasure unit)
{
    // pos() can stand for the scene position because a handle has no parent item.
    return NetUnits::toUnit(pos(), unit);
}

PedestrianPath::PedestrianPath(long id, TGraphicsPedestrianPathStartPoint* start, TGraphicsPedestrianPathEndPoint* end,
                               const QList<TGraphicsPedestrianPathPoint*>& middlePoints, PedestriansManager* manager)
    : mlId(id), mpStartPoint(start), mpEndPoint(end), mpManager(manager)
{
    // Null entries are dropped here, so they take no place in the walking order.
    for (TGraphicsPedestrianPathPoint* point : middlePoints)
        if (point)
            mlMiddlePoints.append(point);
    hidePath();
}

PedestrianPath::~PedestrianPath()
{
    for (const QPointer<TGraphicsPedestrianPathPoint>& point : qAsConst(mlMiddlePoints)) {
        if (!point)
            continue;
        // Its removal notice would come back to a path that is going.
        point->disconnect();
        // Detached from its area first, so that the area no longer has it as a child when it is
        // deleted.
        point->setParentItem(nullptr);
        if (point->scene())
            point->scene()->removeItem(point);
        delete point.data();
    }
    mlMiddlePoints.clear();
    if (mpItem) {
        // The item was made with a pointer to this path, so it is detached before it is deleted.
        mpItem->detachPath();
        delete mpItem;
        mpItem = nullptr;
    }
    for (const QPointer<VirtualPedestrianPathPoint>& handle : qAsConst(mlVirtualPoints)) {
        if (!handle)
            continue;
        if (handle->scene())
            handle->scene()->removeItem(handle);
        delete handle.data();
    }
    mlVirtualPoints.clear();
}

IPedestrianPathPoint* PedestrianPath::getPathStartPoint() const
{
    return mpStartPoint;
}

IPedestrianPathPoint* PedestrianPath::getPathEndPoint() const
{
    return mpEndPoint;
}

QList<IPedestrianPathPoint*> PedestrianPath::getPathMiddlePoints()
{
    QList<IPedestrianPathPoint*> points;
    for (TGraphicsPedestrianPathPoint* point : getMiddlePoints())
        points.append(point);
    return points;
}

bool PedestrianPath::isLocalPath() const
{
    // Decided by the item type of the start alone; a path without a start is not local.
    return mpStartPoint && mpStartPoint->type() == NetItemType::GPedestrianDecisionPointType;
}

// Returns the live middle points in stored order. Entries whose point was deleted elsewhere are
// left out here but stay in mlMiddlePoints, so an index into this result need not match an index
// into that list.
QList<TGraphicsPedestrianPathPoint*> PedestrianPath::getMiddlePoints() const
{
    QList<TGraphicsPedestrianPathPoint*> points;
    for (const QPointer<TGraphicsPedestrianPathPoint>& point : mlMiddlePoints)
        if (point)
            points.append(point);
    return points;
}

QList<TGraphicsPedestrianPathPoint*> PedestrianPath::sequence() const
{
    QList<TGraphicsPedestrianPathPoint*> points;
    // Start and end are added even when null. The list therefore has at least two entries, and
    // live middle point i sits at index i + 1.
    points.append(mpStartPoint);
    points.append(getMiddlePoints());
    points.append(mpEndPoint);
    return points;
}

void PedestrianPath::setColor(const QColor& color)
{
    mColor = color;
    if (mpItem)
        mpItem->setBrush(QBrush(color));
}

PedestrianPathData PedestrianPath::getDbData() const
{
    QList<int> middleIds;
    for (TGraphicsPedestrianPathPoint* point : getMiddlePoints())
        middleIds.append(int(point->getId()));
    // An id of 0 stands for a missing start or end.
    return PedestrianPathData(mlId, mpStartPoint ? mpStartPoint->getId() : 0, mpEndPoint ? mpEndPoint->getId() : 0,
                              middleIds);
}

// Adds one closed rectangle per segment, 2w across, so w = 0.2 gives a band 0.4 m wide. A segment
// with a missing point is skipped, and so is one whose points coincide, because the trimming
// divides by its length.
QPainterPath PedestrianPath::getLinePath(double w, bool trimAll) const
{
    QPainterPath band;
    const QList<TGraphicsPedestrianPathPoint*> points = sequence();
    const double halfWidth = NetUnits::metresToPixels(w);
    for (int i = 0; i + 1 < points.size(); ++i) {
        TGraphicsPedestrianPathPoint* from = points.at(i);
        TGraphicsPedestrianPathPoint* to = points.at(i + 1);
        if (!from || !to)
            continue;
        const QLineF segment(from->getScenePos(), to->getScenePos());
        const double a = segment.length();
        if (a <= 0)
            continue;
        const bool first = i == 0;
        const bool last = i + 2 == points.size();
        // t0 and t1 are fractions of the segment's length. For a = 100 px and radii of 10 px they
        // are 0.1 and 0.9. At an inner joint without trimAll they are 0 and 1, so neighbouring
        // rectangles meet at the point's centre.
        const double t0 = trimAll || first ? NetUnits::metresToPixels(from->getRadius()) / a : 0.0;
        const double t1 = trimAll || last ? (a - NetUnits::metresToPixels(to->getRadius())) / a : 1.0;
        const QPointF start = segment.pointAt(t0);
        const QPointF end = segment.pointAt(t1);
        // The segment's direction turned by +90 degrees, m2p(w) long.
        const QPointF v = QPointF(-segment.dy(), segment.dx()) * (halfWidth / a);
        QPolygonF rectangle;
        rectangle << start + v << end + v << end - v << start - v << start + v;
        band.addPolygon(rectangle);
        band.closeSubpath();
    }
    return band;
}

GPedestrianPath* PedestrianPath::ensureItem()
{
    // Made on demand and then reused, so a path that was never shown has no drawing.
    if (!mpItem) {
        mpItem = new GPedestrianPath(this);
        if (QGraphicsScene* scene = toolkitScene())
            scene->addItem(mpItem);
    }
    return mpItem;
}

void PedestrianPath::showPath()
{
    mbPointsShown = false;
    for (TGraphicsPedestrianPathPoint* point : getMiddlePoints())
        point->setVisible(false);
    for (const QPointer<VirtualPedestrianPathPoint>& handle : qAsConst(mlVirtualPoints))
        if (handle)
            handle->setVisible(false);
    GPedestrianPath* item = ensureItem();
    // The points are hidden now, so the band runs through the inner joints without gaps.
    item->setPath(getLinePath(mrLineWidth, false));
    item->setVisible(true);
}

void PedestrianPath::exclusiveShowPath()
{
    // The manager goes first because it may show this very path as a plain band, which hides its
    // points and clears mbPointsShown. What follows turns them on again.
    if (mpManager && mpStartPoint)
        mpManager->showPedestrianPath(mpStartPoint);
    for (TGraphicsPedestrianPathPoint* point : getMiddlePoints())
        point->setVisible(true);
    GPedestrianPath* item = ensureItem();
    item->setPath(getLinePath(mrLineWidth, true));
    item->setVisible(true);
    refreshVirtualPoints();
    mbPointsShown = true;
}

void PedestrianPath::refreshVirtualPoints()
{
    const QList<TGraphicsPedestrianPathPoint*> middle = getMiddlePoints();
    int live = 0;
    for (const QPointer<VirtualPedestrianPathPoint>& handle : qAsConst(mlVirtualPoints))
        if (handle)
            ++live;
    // The handles are rebuilt as a set when none is alive, when one has died or when their number
    // differs from the number of segments. Two middle points, for example, make three segments and
    // need three handles.
    if (live == 0 || live != mlVirtualPoints.size() || mlVirtualPoints.size() != middle.size() + 1) {
        for (const QPointer<VirtualPedestrianPathPoint>& handle : qAsConst(mlVirtualPoints)) {
            if (!handle)
                continue;
            if (handle->scene())
                handle->scene()->removeItem(handle);
            // Deferred: the handle may be the one whose drop is being handled.
            handle->deleteLater();
        }
        mlVirtualPoints.clear();
        for (int i = 0; i <= middle.size(); ++i) {
            auto* handle = new VirtualPedestrianPathPoint(mpManager);
            handle->index = i;
            handle->setFlag(QGraphicsItem::ItemIsSelectable, false);
            handle->setOpacity(0.5);
            handle->setZValue(101);
            if (QGraphicsScene* scene = toolkitScene())
                scene->addItem(handle);
            mlVirtualPoints.append(handle);
        }
    }
    // Positions are set anew even when the handles are reused, so they follow points that were
    // moved. A handle with a missing neighbour stays where it is.
    const QList<TGraphicsPedestrianPathPoint*> points = sequence();
    for (const QPointer<VirtualPedestrianPathPoint>& handle : qAsConst(mlVirtualPoints)) {
        if (!handle)
            continue;
        TGraphicsPedestrianPathPoint* from = points.value(handle->index);
        TGraphicsPedestrianPathPoint* to = points.value(handle->index + 1);
        handle->setVisible(true);
        if (from && to)
            handle->setPos((from->getScenePos() + to->getScenePos()) / 2);
    }
}

void PedestrianPath::hidePath()
{
    for (TGraphicsPedestrianPathPoint* point : getMiddlePoints())
        point->setVisible(false);
    if (mpItem)
        mpItem->setVisible(false);
    for (const QPointer<VirtualPedestrianPathPoint>& handle : qAsConst(mlVirtualPoints))
        if (handle)
            handle->setVisible(false);
    mbPointsShown = false;
}

void PedestrianPath::updatePath()
{
    // A hidden path needs no redraw, since both ways of showing compute the outline afresh.
    if (!mpItem || !mpItem->isVisible())
        return;
    if (mbPointsShown)
        exclusiveShowPath();
    else
        showPath();
}

void PedestrianPath::setSelect()
{
    if (mpItem)
        mpItem->setSelected(true);
}

void PedestrianPath::setLineWidth(double w)
{
    // mbPointsShown picks the trimming that fits the way the path is shown now.
    if (mpItem)
        mpItem->setPath(getLinePath(w, mbPointsShown));
}

void PedestrianPath::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    for (TGraphicsPedestrianPathPoint* point : getMiddlePoints())
        point->onSceneScaleChanged(factor);
    if (mpItem) {
        // Scene coordinates shrink by the factor: with factor 2, a corner at (100, 40) moves to
        // (50, 20). A factor of 0 was turned away above because of this division.
        mpItem->setPath(QTransform::fromScale(1 / factor, 1 / factor).map(mpItem->path()));
        QPen pen = mpItem->pen();
        pen.setWidthF(NetUnits::metresToPixels(DefaultLineWidth));
        mpItem->setPen(pen);
    }
    for (const QPointer<VirtualPedestrianPathPoint>& handle : qAsConst(mlVirtualPoints))
        if (handle)
            handle->onSceneScaleChanged(factor);
}

// Answers true when there is nothing to object to: no point, no manager, or a point that is not
// part of this path. isConnected takes the area further along the path first and the earlier one
// second.
bool PedestrianPath::verifyConnectivity(TGraphicsPedestrianPathPoint* p, IGraphicsRegionItem* target)
{
    if (!p || !mpManager)
        return true;
    const QList<TGraphicsPedestrianPathPoint*> points = sequence();
    if (p->type() == VirtualPedestrianPathPoint::Type) {
        int own = -1;
        for (const QPointer<VirtualPedestrianPathPoint>& handle : qAsConst(mlVirtualPoints))
            if (handle && handle.data() == p)
                own = handle->index;
        if (own < 0 || own + 1 >= points.size())
            return true; // another path's handle
        // The target must link both ends of the handle's segment. With start, m0, m1 and end,
        // handle 1 needs m0's area to connect to the target and the target to m1's area; the new
        // point then goes between m0 and m1.
        if (!mpManager->isConnected(target, areaOf(points.at(own))) ||
            !mpManager->isConnected(areaOf(points.at(own + 1)), target))
            return false;
        QGraphicsItem* host = target ? target->getItem() : nullptr;
        auto* point = new TGraphicsPedestrianPathPoint(mpManager, host);
        connect(point, &TGraphicsPedestrianPathPoint::sigPointRemoved, mpManager,
                &PedestriansManager::onRemovePedestrianPathPoint);
        // A child item's position is in its parent's coordinates, so the drop position is mapped
        // into the area.
        point->setPos(host ? host->mapFromScene(p->scenePos()) : p->scenePos());
        // Middle point i follows handle i's segment start: it goes before middle point `own`.
        int at = 0;
        // The handle's index counts live points only, so dead entries are stepped over without
        // being counted. For a list of dead, m0, m1 and handle 1, the new point goes in at index
        // 2, before m1.
        int seen = 0;
        for (; at < mlMiddlePoints.size() && seen < own; ++at)
            if (mlMiddlePoints.at(at))
                ++seen;
        mlMiddlePoints.insert(at, point);
        exclusiveShowPath();
        return true;
    }
    const int index = points.indexOf(p);
    if (index < 0)
        return true;
    // The start has only a following neighbour and the end only a preceding one; a middle point is
    // checked against both. Links elsewhere on the path do not change with p.
    if (index == 0)
        return mpManager->isConnected(areaOf(points.value(1)), target);
    if (index == points.size() - 1)
        return mpManager->isConnected(target, areaOf(points.at(index - 1)));
    return mpManager->isConnected(areaOf(points.at(index + 1)), target) &&
           mpManager->isConnected(target, areaOf(points.at(index - 1)));
}

void PedestrianPath::removePedestrianPathMiddlePoint(TGraphicsPedestrianPathPoint* p)
{
    int at = -1;
    for (int i = 0; i < mlMiddlePoints.size(); ++i)
        if (mlMiddlePoints.at(i).data() == p)
            at = i;
    if (at < 0)
        return;
    // Taken out before the redraw, so that the new band and handles no longer count it. The point
    // must still be a whole object here, as it is found through its QPointer and then detached
    // from its area.
    mlMiddlePoints.removeAt(at);
    p->setParentItem(nullptr);
    // Redrawn only when shown: a point going with its area while the network closes must not
    // bring the path back into the scene.
    if (mpItem && mpItem->isVisible())
        exclusiveShowPath();
}
