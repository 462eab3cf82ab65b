/*
 * Keeps a ring sector as two radii and two angles and rebuilds the painter path when they change.
 * A dragged handle first has its point limited by helpVerifyPos(), then
 * onHelperPointPositionChanged() turns that point into a radius or an angle, and rectChange makes
 * the other handles fetch their places from getPos(). These points are item coordinates with the
 * ring's centre at the origin. The geometry must be set before the handles are created, because
 * they place themselves on construction.
 */
#include "TGraphicsFanShapeItem.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QTransform>

#include "NetUnits.h"
#include "PedestrianGeometry.h"
#include "TGraphicsHelpModifySizeDotItem.h"
#include "TGraphicsHelpRotateItem.h"
#include "TGraphicsRectShapeBase.h"

namespace pg = PedestrianGeometry;

TGraphicsFanShapeItem::TGraphicsFanShapeItem(PedestrianFanShapeArea* record, QObject* parent)
    : IHelperDotControllee(nullptr, parent), IGraphicsRegionItem(nullptr, false)
{
    init();
    IGraphicsRegionItem::setDBData(record);
    // A null record leaves the member defaults: a quarter ring between 50 and 100 pixels.
    if (record) {
        mrInnerRadius = record->r1;
        mrOuterRadius = record->r2;
        mrStartAngle = record->startAngle;
        mrSweepAngle = record->sweepAngle;
    }
    resetFanPath();
    createHandles();
    emit rectChange();
    qDebug() << " create TGraphicsFanShapeItem:";
}

TGraphicsFanShapeItem::TGraphicsFanShapeItem(QLineF line, QObject* parent)
    : IHelperDotControllee(nullptr, parent), IGraphicsRegionItem(nullptr, true)
{
    init();
    setBrush(QBrush(getRegionColor()));
    setSceneLine(line);
    createHandles();
    emit rectChange();
    qDebug() << " create TGraphicsFanShapeItem:";
}

TGraphicsFanShapeItem::~TGraphicsFanShapeItem()
{
    qDebug() << "delete TGraphicsFanShapeItem";
}

void TGraphicsFanShapeItem::init()
{
    IHelperDotControllee::attachShapeItem(this);
    IGraphicsRegionItem::attachShapeItem(this);
    RegionGeometry::setEditableFlags(this);
    QPen pen(getRegionColor());
    pen.setWidthF(mrOutlineWidth);
    setPen(pen);
}

void TGraphicsFanShapeItem::createHandles()
{
    adoptHandle(new TGraphicsHelpRotateItem(this));
    // Relies on the fan handle types being consecutive enum values; a type inserted between them
    // would get a handle here too.
    for (int type = FanRadius1; type <= FanStartAngle; ++type)
        adoptHandle(new TGraphicsHelpModifySizeDotItem(static_cast<HelpDotType>(type), this, 0));
}

double TGraphicsFanShapeItem::normalizeAngle(double degrees)
{
    while (degrees < 0)
        degrees += 360;
    // Must follow the first loop: a tiny negative angle plus 360 can round to exactly 360, which
    // this brings to 0. Otherwise -30 becomes 330 and 360 becomes 0.
    while (degrees >= 360)
        degrees -= 360;
    return degrees;
}

void TGraphicsFanShapeItem::resetFanPath()
{
    prepareGeometryChange();
    const QRectF inner(-mrInnerRadius, -mrInnerRadius, 2 * mrInnerRadius, 2 * mrInnerRadius);
    const QRectF outer(-mrOuterRadius, -mrOuterRadius, 2 * mrOuterRadius, 2 * mrOuterRadius);
    QPainterPath fan;
    // One closed outline: arcTo() joins the current point to the start of its arc by a straight
    // line, which draws the two straight sides. With radii 50 and 100, start 0 and sweep 90 it
    // runs (50,0), (100,0), arc to (0,-100), (0,-50), and the negative sweep returns to (50,0).
    fan.arcMoveTo(inner, mrStartAngle);
    fan.arcTo(outer, mrStartAngle, mrSweepAngle);
    fan.arcTo(inner, mrStartAngle + mrSweepAngle, -mrSweepAngle);
    fan.closeSubpath();
    setPath(fan);
}

QPainterPath TGraphicsFanShapeItem::shape() const
{
    return path();
}

void TGraphicsFanShapeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    RegionGeometry::paintRegion<QGraphicsPathItem>(this, this, painter, option, widget);
}

PedestrianFanShapeArea TGraphicsFanShapeItem::getDbData()
{
    return PedestrianFanShapeArea(IGraphicsRegionItem::getDBData(), mrInnerRadius, mrOuterRadius, mrStartAngle,
                                  mrSweepAngle);
}

void TGraphicsFanShapeItem::setSceneLine(QLineF line)
{
    mrInnerRadius = line.length() / 2;
    mrOuterRadius = line.length();
    resetFanPath();
    // Item rotation is clockwise, line angles are counter-clockwise. With start angle 0 this lays
    // the fan's bisector on the line: for a sweep of 90 and a line at 30 degrees the rotation is
    // 15, and the bisector at 45 lands on 30.
    setRotation(mrSweepAngle / 2 - line.angle());
    emit rectChange();
}

void TGraphicsFanShapeItem::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    mrInnerRadius /= factor;
    mrOuterRadius /= factor;
    resetFanPath();
    // The position shrinks about the scene origin by the same factor as the radii: factor 2 takes
    // a radius of 100 to 50 and a position (200,80) to (100,40).
    setPosition(QTransform::fromScale(1 / factor, 1 / factor).map(pos()), UnitOfMeasure::Default);
    emit scaleChange();
    emit rectChange();
}

QPolygonF TGraphicsFanShapeItem::getPolygon()
{
    return path().toFillPolygon(QTransform());
}

QPointF TGraphicsFanShapeItem::getPos(HelpDotType type, int)
{
    const double bisector = mrStartAngle + mrSweepAngle / 2;
    const double mid = (mrInnerRadius + mrOuterRadius) / 2;
    switch (type) {
    case FanRadius1:
        return pg::along(QPointF(0, 0), mrInnerRadius, bisector);
    case FanRadius2:
        return pg::along(QPointF(0, 0), mrOuterRadius, bisector);
    case FanEndAngle:
        return pg::along(QPointF(0, 0), mid, mrStartAngle + mrSweepAngle);
    case FanStartAngle:
        return pg::along(QPointF(0, 0), mid, mrStartAngle);
    default:
        return QPointF(0, 0);
    }
}

void TGraphicsFanShapeItem::helpVerifyPos(QPointF& pos, HelpDotType type, int)
{
    const QPointF bisector = pg::along(QPointF(0, 0), 1, mrStartAngle + mrSweepAngle / 2);
    const double length = std::hypot(pos.x(), pos.y());
    switch (type) {
    case FanRadius1: {
        // The cursor's distance from the centre counts, not its projection on the bisector. Behind
        // the centre the radius is 0, and it stays 1 m below the outer one; the max() below covers
        // an outer radius under 1 m.
        const double r =
            pg::dot(pos, bisector) < 0 ? 0.0 : std::min(length, mrOuterRadius - NetUnits::metresToPixels(1));
        pos = bisector * std::max(0.0, r);
        break;
    }
    case FanRadius2:
        pos = bisector * std::max(length, mrInnerRadius + NetUnits::metresToPixels(1));
        break;
    case FanEndAngle:
    case FanStartAngle:
        pos = pg::along(QPointF(0, 0), (mrInnerRadius + mrOuterRadius) / 2, QLineF(QPointF(0, 0), pos).angle());
        break;
    default:
        break;
    }
}

void TGraphicsFanShapeItem::onHelperPointPositionChanged(QPointF pos, HelpDotType type, int)
{
    const double length = std::hypot(pos.x(), pos.y());
    const double angle = QLineF(QPointF(0, 0), pos).angle();
    switch (type) {
    case FanRadius1:
        mrInnerRadius = length;
        break;
    case FanRadius2:
        mrOuterRadius = length;
        break;
    case FanEndAngle:
        // Normalizing lets the sweep cross the zero direction: start 350 and a handle at 20 give
        // -330, so 30. A handle exactly on the start angle gives a sweep of 0, not 360.
        mrSweepAngle = normalizeAngle(angle - mrStartAngle);
        break;
    case FanStartAngle: {
        // Taken before the start angle is overwritten, so that the end edge stays put while the
        // start edge moves: from 0 with sweep 90, a drag to 330 gives a sweep of 120.
        const double end = mrStartAngle + mrSweepAngle;
        mrStartAngle = normalizeAngle(angle);
        mrSweepAngle = normalizeAngle(end - mrStartAngle);
        break;
    }
    default:
        break;
    }
    resetFanPath();
    emit rectChange();
}

void TGraphicsFanShapeItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!RegionGeometry::ignoreRightPress(event))
        IPedestrianFanShapeRegion::mousePressEvent(event);
}

QVariant TGraphicsFanShapeItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    IHelperDotControllee::itemChange(change, value);
    // The region base's answer replaces the value handed on to Qt, whereas the result of the
    // handle base's call is dropped.
    return IPedestrianFanShapeRegion::itemChange(change, IGraphicsRegionItem::itemChange(change, value));
}
