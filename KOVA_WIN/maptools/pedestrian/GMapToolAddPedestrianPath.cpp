/*
 * Turns mouse presses into a path built step by step: start point, middle points, end point. A
 * right press looks up the topmost relevant item, and each further point must be connected, by the
 * manager's judgement, to the area of the one before. Middle points already exist as graphics
 * items while the path is pending, so cancelPath() has to delete them unless a PedestrianPath took
 * them first. Removal signals keep the tool's pointers from outliving their points.
 */
#include "GMapToolAddPedestrianPath.h"

#include <QGraphicsScene>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTransform>

#include "DBTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IGraphicsRegionItem.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "NetItemType.h"
#include "PedestrianItemCast.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"

namespace {
bool isStartKind(int type)
{
    return type == NetItemType::GPedestrianPathStartPointType || type == NetItemType::GPedestrianDecisionPointType;
}
} // namespace

GMapToolAddPedestrianPath::~GMapToolAddPedestrianPath()
{
    // Middle points that no path has taken would otherwise stay behind without an owner.
    cancelPath();
}

int GMapToolAddPedestrianPath::type()
{
    return NetItemType::GPedestrianPathType;
}

void GMapToolAddPedestrianPath::deactivate()
{
    // Runs before the base class hides the shown paths and forgets the manager.
    cancelPath();
    GMapToolPedestrianBase::deactivate();
}

void GMapToolAddPedestrianPath::cancelPath()
{
    if (mpStartPoint)
        mpStartPoint->setAsCreatePathStatus(false);
    mpStartPoint = nullptr;
    // The start point may live on after the path is dropped; its later removal must not reach this
    // tool.
    QObject::disconnect(mStartRemoved);
    // Works on a copy with the member already empty, so a removal handler cannot change the list
    // while it is being walked.
    const QList<TGraphicsPedestrianPathPoint*> points = mlMiddlePoints;
    mlMiddlePoints.clear();
    for (TGraphicsPedestrianPathPoint* point : points) {
        // Cuts the link to the handler that edits mlMiddlePoints before the point is taken apart.
        point->disconnect(this);
        point->setParentItem(nullptr);
        if (point->scene())
            point->scene()->removeItem(point);
        delete point;
    }
}

void GMapToolAddPedestrianPath::warnUnreachable()
{
    KovaDialogService::instance()->warning(view() ? view()->window() : nullptr, tr("警告"),
                                           tr("当前路径无法到达该区域！"), QMessageBox::Ok);
}

IGraphicsRegionItem* GMapToolAddPedestrianPath::lastArea() const
{
    // Null without a start point; a finished path empties the list, so the start point's area
    // counts again.
    TGraphicsPedestrianPathPoint* last =
        mlMiddlePoints.isEmpty() ? static_cast<TGraphicsPedestrianPathPoint*>(mpStartPoint) : mlMiddlePoints.last();
    return last ? last->area() : nullptr;
}

void GMapToolAddPedestrianPath::mousePressEvent(QMouseEvent* event)
{
    if (!event || !mpManager || !view() || !gpScene || !gpScene->scene())
        return;
    const QPointF at = view()->mapToScene(event->pos());
    if (event->button() == Qt::LeftButton) {
        // A left press considers the topmost item alone, while the right press below can look
        // through some items.
        QGraphicsItem* top = gpScene->scene()->itemAt(at, QTransform());
        const int kind = top ? top->type() : 0;
        if (isStartKind(kind)) {
            auto* point = static_cast<TGraphicsPedestrianPathStartPoint*>(TGraphicsPedestrianPathPoint::fromItem(top));
            if (point->isPathShowing())
                mpManager->hidPedestrianPath(point);
            else
                mpManager->showPedestrianPath(point);
        } else if (kind == NetItemType::GPedestrianPathEndPointType) {
            auto* point = static_cast<TGraphicsPedestrianPathEndPoint*>(TGraphicsPedestrianPathPoint::fromItem(top));
            if (point->isPathShowing())
                mpManager->hidPedestrianPath(point);
            else
                mpManager->showPedestrianPath(point);
        }
        return;
    }
    if (event->button() != Qt::RightButton)
        return;

    // The first start point, end point or area from the top; other children of areas do not count.
    QGraphicsItem* hit = nullptr;
    // Walks down from the top: a start point, end point or area is the hit, other children of an
    // area are passed over, and anything else ends the search without a hit, even if an area lies
    // beneath it.
    for (QGraphicsItem* item : gpScene->scene()->items(at, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        const int kind = item->type();
        if (isStartKind(kind) || kind == NetItemType::GPedestrianPathEndPointType ||
            PedestrianItemCast::isRegionType(kind)) {
            hit = item;
            break;
        }
        if (PedestrianItemCast::region(item->parentItem()))
            continue;
        break;
    }
    if (!hit) {
        cancelPath();
        return;
    }
    const int kind = hit->type();
    if (isStartKind(kind)) {
        // Drops the previous start point and its pending middle points before the new one is
        // stored, even when the same point is pressed again.
        cancelPath();
        mpStartPoint = static_cast<TGraphicsPedestrianPathStartPoint*>(TGraphicsPedestrianPathPoint::fromItem(hit));
        mpStartPoint->setAsCreatePathStatus(true);
        mpManager->showPedestrianPath(mpStartPoint);
        mStartRemoved = connect(mpStartPoint, &TGraphicsPedestrianPathPoint::sigStartPointRemoved, this,
                                [this](TGraphicsPedestrianPathStartPoint* point) {
                                    if (point != mpStartPoint)
                                        return;
                                    // Cleared before cancelPath(), which would otherwise call into
                                    // the start point that is being removed.
                                    mpStartPoint = nullptr;
                                    cancelPath();
                                });
        return;
    }
    if (!mpStartPoint)
        return;
    if (kind == NetItemType::GPedestrianPathEndPointType) {
        auto* end = static_cast<TGraphicsPedestrianPathEndPoint*>(TGraphicsPedestrianPathPoint::fromItem(hit));
        // A refusal leaves the pending points as they are, so the user can go on from the last
        // one.
        if (!mpManager->isConnected(end->area(), lastArea())) {
            warnUnreachable();
            return;
        }
        // A path without an id of its own would share one with another: refused.
        long id = -1;
        if (!IdAllocator::current().next(QStringLiteral("PedestrianPath"), id) || id < 0)
            return;
        // Hands the points over: from here their removal is reported to the manager, no longer to
        // the tool's list.
        for (TGraphicsPedestrianPathPoint* point : qAsConst(mlMiddlePoints)) {
            point->disconnect(this);
            connect(point, &TGraphicsPedestrianPathPoint::sigPointRemoved, mpManager,
                    &PedestriansManager::onRemovePedestrianPathPoint);
        }
        auto* path = new PedestrianPath(id, mpStartPoint, end, mlMiddlePoints, mpManager);
        // Forgets the pointers without deleting, since the path has them now. mpStartPoint stays
        // set, so the next end point makes a second path, with no middle points unless new ones
        // are added.
        mlMiddlePoints.clear();
        mpManager->addPedestrianPath(path, true);
        return;
    }
    IGraphicsRegionItem* area = PedestrianItemCast::region(hit);
    if (!area)
        return;
    // Obstacles are refused even when connected. The check comes before the point is created, so a
    // refusal leaves nothing to undo.
    if (area->isObstacle() || !mpManager->isConnected(area, lastArea())) {
        warnUnreachable();
        return;
    }
    TGraphicsPedestrianPathPoint* middle = area->addPedestrianPathPoint(mpManager, at);
    if (!middle)
        return;
    mlMiddlePoints.append(middle);
    // A point removed by other means leaves the list, so cancelPath() does not delete it a second
    // time.
    connect(middle, &TGraphicsPedestrianPathPoint::sigPointRemoved, this,
            [this](TGraphicsPedestrianPathPoint* point) { mlMiddlePoints.removeAll(point); });
}
