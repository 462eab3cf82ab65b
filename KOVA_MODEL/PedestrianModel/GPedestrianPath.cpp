/*
 * Draws a pedestrian path as a filled outline whose width follows hover and whose selection mark
 * is painted on top. The outline is taken from the path object on hover, and a press is passed to
 * it. The pointer to that path decides who cleans up: while it is set, deleting the item also
 * retires the path, and once it is cleared the item only cleans up after itself in the view.
 */
#include "GPedestrianPath.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include "GraphicsView.h"
#include "NetUnits.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"

GPedestrianPath::GPedestrianPath(PedestrianPath* path) : mpPath(path)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    setPen(Qt::NoPen);
    setBrush(QBrush(path ? path->getColor() : QColor()));
    setZValue(100);
}

GPedestrianPath::~GPedestrianPath()
{
    if (mpPath) {
        // The pointer is cleared before the path is told, so calls that come back to this item
        // during the notification find no path.
        PedestrianPath* path = mpPath;
        mpPath = nullptr;
        path->itemDestroyed();
        if (PedestriansManager* manager = path->manager())
            manager->onRemovePedestrianPath(path);
        // Deferred to the event loop, so the path object stays valid for callers still on the
        // stack.
        path->deleteLater();
    }
    if (gpView) {
        // The view's point picking must not keep a record of a deleted item.
        gpView->removeItemInRecentItemList(this);
        if (gpView->mpCurrentItem == this)
            gpView->mpCurrentItem = nullptr;
    }
}

long GPedestrianPath::getId() const
{
    return mpPath ? mpPath->getId() : -1;
}

void GPedestrianPath::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // A fresh option: the toolkit's selection frame is never drawn.
    QStyleOptionGraphicsItem plain;
    if (widget)
        plain.initFrom(widget);
    QGraphicsPathItem::paint(painter, &plain, widget);
    if ((option->state & QStyle::State_Selected) && mpPath) {
        painter->setPen(QPen(Qt::yellow, NetUnits::metresToPixels(0.1), Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        // Three times the line width, the same outline hovering uses.
        painter->drawPath(mpPath->getLinePath(3 * mpPath->getLineWidth(), mpPath->isPointsShown()));
    }
}

void GPedestrianPath::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (mpPath)
        setPath(mpPath->getLinePath(3 * mpPath->getLineWidth(), mpPath->isPointsShown()));
    QGraphicsPathItem::hoverEnterEvent(event);
}

void GPedestrianPath::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (mpPath)
        setPath(mpPath->getLinePath(mpPath->getLineWidth(), mpPath->isPointsShown()));
    QGraphicsPathItem::hoverLeaveEvent(event);
}

void GPedestrianPath::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (mpPath)
        mpPath->exclusiveShowPath();
    QGraphicsPathItem::mousePressEvent(event);
}
