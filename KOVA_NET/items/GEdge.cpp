/*
 * Draws red measuring arrows, one kind between two vertex handles and one through three given
 * points. GEdge copies the handle positions in adjust() and makes its line, arrowhead and label
 * from those copies, whereas its bounds and shape read the handles directly; adjust() must
 * therefore run after a handle moves. GTwoEdge draws its stored points and uses GEdge's arrowhead
 * calculation for its second leg. Pen widths and arrow sizes are divided by the zoom factor, so
 * they keep their screen size when the view is scaled.
 */
#include "GEdge.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "GVertex.h"
#include "GeometryTools.h"
#include "ItemHooks.h"
#include "NetUnits.h"

namespace edgeitem {
QPen redPen(double zoom)
{
    return QPen(QBrush(Qt::red), 1 / zoom, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
} // namespace edgeitem

using edgeitem::redPen;

GEdge::GEdge(GVertex* source, GVertex* dest) : mpSource(source), mpDest(dest)
{
    // With no accepted buttons, mouse presses go on to the items below the line.
    setAcceptedMouseButtons(Qt::NoButton);
    if (mpSource)
        mpSource->mRole = 4;
    if (mpDest)
        mpDest->mRole = 4;
    adjust();
}

GEdge::~GEdge() = default;

void GEdge::adjust()
{
    if (!mpSource || !mpDest)
        return;
    prepareGeometryChange();
    // pos() is relative to the handle's parent but is used here as a point of this item, so the
    // edge must stay at position (0, 0) and share its parent with the handles.
    mSourcePoint = mpSource->pos();
    mDestPoint = mpDest->pos();
}

QRectF GEdge::boundingRect() const
{
    if (!mpSource || !mpDest)
        return QRectF();
    const double m = NetUnits::metresToPixels(20);
    const QPointF from = mpSource->pos();
    const QPointF to = mpDest->pos();
    // The size is negative when the destination lies left of or above the source, so the box is
    // normalized before it is widened: from x = 100 to x = 40 gives a left edge of 40 and a width
    // of 60.
    return QRectF(from, QSizeF(to.x() - from.x(), to.y() - from.y())).normalized().adjusted(-m, -m, 2 * m, 2 * m);
}

QPainterPath GEdge::shape() const
{
    QPainterPath path;
    if (!mpSource || !mpDest)
        return path;
    path.moveTo(mpSource->pos());
    path.lineTo(mpDest->pos());
    path.closeSubpath();
    return path;
}

QString GEdge::lengthLabel() const
{
    const double length = QLineF(mSourcePoint, mDestPoint).length();
    return QString::number(NetUnits::pixelsToMetres(length), 'f', 2) + QStringLiteral("m");
}

double GEdge::labelAngle(QPointF from, QPointF to)
{
    // A line running left with bearing 270 gets 270 - 90 - 180 = 0, so its text is level and
    // upright. A vertical line is not turned by the further 180.
    double angle = gGeometryTools.calcAnge(from, to) - 90;
    if (from.x() > to.x())
        angle -= 180;
    return angle;
}

QPolygonF GEdge::arrowHead(QPointF from, QPointF tip, double size)
{
    const double dx = tip.x() - from.x();
    const double dy = tip.y() - from.y();
    const double length = std::hypot(dx, dy);
    // Stops a division by zero; callers get an empty polygon for a segment of no length.
    if (length <= 0)
        return QPolygonF();
    // acos covers only half a turn, so the sign of dy picks the other half; y grows downwards on
    // the screen. From (0, 0) to tip (10, 0) with size 5, the base corners come out near (5.67,
    // 2.5) and (5.67, -2.5), an equilateral triangle of side 5.
    double a = std::acos(dx / length);
    if (dy >= 0)
        a = 2 * M_PI - a;
    const QPointF c1 = tip + QPointF(std::sin(a - M_PI / 3) * size, std::cos(a - M_PI / 3) * size);
    const QPointF c2 = tip + QPointF(std::sin(a - M_PI + M_PI / 3) * size, std::cos(a - M_PI + M_PI / 3) * size);
    return QPolygonF({tip, c1, c2});
}

void GEdge::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!mpSource || !mpDest)
        return;
    const QLineF line(mSourcePoint, mDestPoint);
    if (qFuzzyCompare(line.length(), 0.0))
        return;
    const double zoom = ItemHooks::zoomFactor();
    painter->setPen(redPen(zoom));
    painter->drawLine(line);
    painter->setBrush(Qt::red);
    painter->drawPolygon(arrowHead(mSourcePoint, mDestPoint, mArrowSize / zoom));

    const QFont font(QStringLiteral("宋体"), 20);
    const QString text = lengthLabel();
    QPainterPath label;
    const QRectF box = QFontMetricsF(font).boundingRect(text);
    // The text box is measured from the baseline, so shifting by its centre puts the middle of the
    // label on the origin, the point it is turned and scaled about.
    label.addText(-box.center(), font, text);
    const QTransform before = painter->transform();
    // The painter applies the last call first: the label is scaled, then rotated, then moved to
    // the middle of the line. Another order would scale or turn the offset too.
    painter->translate((mSourcePoint + mDestPoint) / 2);
    painter->rotate(labelAngle(mSourcePoint, mDestPoint));
    painter->scale(1 / zoom, 1 / zoom);
    painter->fillPath(label, Qt::gray);
    painter->setTransform(before);
}

void GEdge::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mousePressEvent(event);
}

void GEdge::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
}

GTwoEdge::GTwoEdge(QGraphicsItem* parent) : QGraphicsItem(parent) {}

GTwoEdge::~GTwoEdge() = default;

void GTwoEdge::setFromAndToPoint(QPointF from, QPointF to)
{
    mFromPoint = from;
    mToPoint = to;
}

void GTwoEdge::setMidPoint(QPointF mid)
{
    mMidPoint = mid;
}

void GTwoEdge::adjust()
{
    prepareGeometryChange();
}

QRectF GTwoEdge::boundingRect() const
{
    const double m = NetUnits::metresToPixels(4);
    return QPolygonF({mFromPoint, mMidPoint, mToPoint, mFromPoint}).boundingRect().adjusted(-m, -m, 2 * m, 2 * m);
}

QPainterPath GTwoEdge::shape() const
{
    QPainterPath path;
    path.moveTo(mFromPoint);
    path.lineTo(mMidPoint);
    path.lineTo(mToPoint);
    // Closing the path makes the shape the whole triangle of the three points, so hits between the
    // two legs count as well.
    path.closeSubpath();
    return path;
}

void GTwoEdge::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double zoom = ItemHooks::zoomFactor();
    painter->setPen(redPen(zoom));
    painter->drawLine(mFromPoint, mMidPoint);
    painter->drawLine(mMidPoint, mToPoint);
    const QPolygonF head = GEdge::arrowHead(mMidPoint, mToPoint, 5 / zoom);
    // The head is empty when the middle and end points coincide.
    if (!head.isEmpty())
        painter->drawPolygon(head);
}
