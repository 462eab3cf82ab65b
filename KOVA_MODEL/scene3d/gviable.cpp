/*
 * Keeps a pillar on the centre line of its link. footAt() is the common step: it projects a point
 * onto that line and writes the foot, the segment and, on request, the height into the row.
 * snapToLink(), placeOnLink() and the mouse release all go through it, and shape() then builds the
 * footprint from the row's foot and the link's two borders. The row holds scene coordinates, so
 * the item's own position has to be back at (0, 0) after a drag.
 */
#include "gviable.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "GeometryTools.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetworkChanges.h"

gviable::gviable()
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsMovable, true);
}

void gviable::setPosition(const QVector3D& position)
{
    mRow.x = position.x();
    mRow.y = position.y();
    mRow.z = position.z();
    setZValue(position.z() + 0.01);
}

// Looked up by id on each call instead of being held as a pointer; the result is null without an
// open network, and callers test for it.
ILink* gviable::link() const
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    return net ? net->findLink(mRow.linkId) : nullptr;
}

bool gviable::footAt(const QPointF& p, bool setHeight)
{
    ILink* road = link();
    if (!road)
        return false;
    const QList<QPointF> centre = road->centerBreakPoints();
    QPointF nearest;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, centre, nearest, index, 0);
    // Returns before the row is touched, so a failed projection leaves the pillar where it was.
    if (index < 0 || index >= centre.size())
        return false;
    // Needed before the row changes, since shape() and boundingRect() are computed from it.
    prepareGeometryChange();
    mRow.x = float(nearest.x());
    mRow.y = float(nearest.y());
    mSegmentIndex = index;
    const QList<QVector3D> heights = road->centerBreakPoint3Ds();
    const double length = road->length();
    // The height runs linearly between the link's two end heights, ignoring those in between: a
    // quarter of the way from 2 to 6 it is 3. An empty list or zero length keeps the old height.
    if (setHeight && !heights.isEmpty() && length > 0) {
        const double z0 = heights.first().z(), z1 = heights.last().z();
        mRow.z = float(z0 + (z1 - z0) * gGeometryTools.distToFirstPoint(nearest, centre) / length);
    }
    return true;
}

void gviable::snapToLink()
{
    if (!link()) {
        mSegmentIndex = 0;
        return;
    }
    footAt(QPointF(mRow.x, mRow.y), true);
}

void gviable::placeOnLink()
{
    ILink* road = link();
    if (!road || !footAt(QPointF(mRow.x, mRow.y), true))
        return;
    const QList<QVector3D> heights = road->centerBreakPoint3Ds();
    // Stacks the pillar just above the link's higher end, replacing the value setPosition() gave
    // it.
    if (!heights.isEmpty())
        setZValue(std::max(heights.first().z(), heights.last().z()) + 0.01);
}

QPainterPath gviable::shape() const
{
    QPainterPath path;
    ILink* road = link();
    if (!road)
        return path;
    const QList<QPointF> left = road->leftBreakPoints();
    const QList<QPointF> right = road->rightBreakPoints();
    if (left.size() < 2 || right.size() < 2)
        return path;
    const QPointF foot(mRow.x, mRow.y);
    const double metre = 1.0 / NetUnits::scale();
    QPointF nL, nR;
    int kL = -1, kR = -1;
    gGeometryTools.getNearestProofFromPointToPoints(foot, left, nL, kL, 0);
    gGeometryTools.getNearestProofFromPointToPoints(foot, right, nR, kR, 0);
    // Both ends of each found segment are read below, hence the tests on index + 1; failing them
    // gives an empty shape.
    if (kL < 0 || kR < 0 || kL + 1 >= left.size() || kR + 1 >= right.size())
        return path;
    const auto towards = [&](const QPointF& p, const QPointF& q) {
        // Equal points give no direction to move in, so the point is kept.
        return p == q ? p : gGeometryTools.pointOnLine(p, q, metre);
    };
    QPolygonF footprint;
    // The order, left start, left end, right end, right start, runs round the footprint without
    // crossing.
    footprint << towards(nL, left.at(kL)) << towards(nL, left.at(kL + 1)) << towards(nR, right.at(kR + 1))
              << towards(nR, right.at(kR));
    footprint << footprint.first();
    path.addPolygon(footprint);
    path.closeSubpath();
    return path;
}

QRectF gviable::boundingRect() const
{
    const double metre = 1.0 / NetUnits::scale();
    return shape().boundingRect().adjusted(-metre, -metre, metre, metre);
}

void gviable::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(isSelected() ? Qt::red : Qt::darkGray);
    // Snapping again here lets the pillar follow a link that was changed since the last painting.
    snapToLink();
    painter->drawPath(shape());
}

void gviable::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

void gviable::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // footAt() stands last because it writes the row, which must not happen for a locked item or
    // without a link item.
    if ((flags() & QGraphicsItem::ItemIsMovable) && mpLinkItem && mpLinkItem->type() == NetItemType::GLinkType &&
        footAt(event->scenePos(), true)) {
        setPos(0, 0); // the drag offset is dropped: the pillar is drawn at its snapped foot
        NetworkChanges::ofOpenNetwork().markChanged();
    }
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
}
