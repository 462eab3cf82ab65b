/*
 * Draws a circle around a handle by reading the handle's scene position again in adjust(), which
 * paint() also calls; the bounding rectangle and the shape both follow from the centre stored
 * there.
 */
#include "gDatumMark.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <cmath>

#include "GVertex.h"
#include "PlanItems.h"

gDatumMark::gDatumMark()
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsMovable, false);
}

void gDatumMark::adjust()
{
    if (!mpAnchor)
        return;
    // Must precede the new centre: boundingRect() is computed from it, and the scene has to be
    // told before it changes.
    prepareGeometryChange();
    mCenterX = std::trunc(mpAnchor->scenePos().x());
    mCenterY = std::trunc(mpAnchor->scenePos().y());
}

QRectF gDatumMark::boundingRect() const
{
    return QRectF(mCenterX - 5, mCenterY - 5, 10, 10);
}

QPainterPath gDatumMark::shape() const
{
    QPainterPath path;
    path.addEllipse(boundingRect());
    return path;
}

void gDatumMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    adjust();
    QPen pen(isSelected() ? Qt::red : Qt::green);
    pen.setWidthF(0.4);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(boundingRect());
}

void gDatumMark::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (leaveRightPressToMapTools(event))
        return;
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

// The base class's release handling does not run for this item.
void gDatumMark::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
