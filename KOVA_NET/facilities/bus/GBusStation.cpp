/*
 * Keeps a bus stop fitted to one lane of a link and draws it as a roadside stretch or a bay. The
 * record stores the stop's middle point and length; the constructor turns them into mrDistance,
 * the start along the lane's centre line, and places two end handles there. After that the handles
 * lead: adjust() projects them onto the centre line, cuts the result to what the lane allows and
 * writes start, length and middle point back. The setters therefore change the record first, place
 * the handles with calcTeminalVertex() and call adjust() last. The outline and the bay line are
 * derived from the handles and the lane's borders.
 */
#include "GBusStation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "BusStation.h"
#include "GLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ItemPainting.h"
#include "Lane.h"
#include "LaneStretch.h"
#include "Link.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "ScriptValueBounds.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace busstation {
// Both words pass through gSpecialWords when a type is stored and when it is compared, so the two
// sides stay in step.
const QString kRoadside = QStringLiteral("路侧式");
const QString kBay = QStringLiteral("港湾式");

// While the view moves a selection, stops keep their handles where the move put them.
bool viewMovingSelection()
{
    // Without a view nothing counts as moving, and adjust() then does its full fitting.
    return gpView && gpView->mbMoveDrag;
}
} // namespace busstation

GBusStation::GBusStation(BusStation* record) : mpBusStation(record)
{
    setFlags(ItemIsSelectable);
    // An unplaced stop still answers the accessors that read the record; whatever needs a lane or
    // the handles checks for them and returns early.
    if (!record || !record->mpLink || !gpScene)
        return;
    GLink* link = gpScene->findGLinkByLinkID(record->mpLink->linkID);
    if (!link || record->laneNumber < 1 || record->laneNumber > link->mlGLane.size())
        return;
    mpGLink = link;
    // Lane numbers in the record count from 1, the list from 0.
    mpGLane = link->mlGLane.at(record->laneNumber - 1);
    setZValue(link->zValue() + 0.01);
    setParentItem(link);
    const QList<QPointF> centre = laneCentre();
    // The record gives the middle of the stop, so the start lies half a length before its foot on
    // the centre line: a foot at 50 m and a length of 30 m give 35 m. A foot at 10 m would give -5
    // m and is raised to 0.
    const double foot = LaneStretch::footDistance(centre, QPointF(record->x, record->y));
    mrDistance = std::max(0.0, foot - record->length / 2);
    calcTeminalVertex(centre);
    // Comes after calcTeminalVertex(), because the bay line is cut between the handles and is not
    // built until both exist.
    buildCenterPoint();
}

GBusStation::~GBusStation()
{
    mlBayCenterPoint.clear();
    delete mpBusStation;
    mpBusStation = nullptr;
}

GBusStation* GBusStation::iToGBusStation(IBusStation* station)
{
    // An IBusStation implemented by some other class gives null as well.
    return station ? dynamic_cast<GBusStation*>(station) : nullptr;
}

// --- Record ---

long GBusStation::id()
{
    return mpBusStation ? mpBusStation->busStationID : 0;
}

QString GBusStation::name()
{
    if (!mpBusStation)
        return QString();
    return mpBusStation->name.isEmpty() ? QString::number(mpBusStation->busStationID) : mpBusStation->name;
}

int GBusStation::laneNumber()
{
    return mpBusStation ? mpBusStation->laneNumber : 0;
}

double GBusStation::distance(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mrDistance, unit);
}

double GBusStation::x(UnitOfMeasure unit)
{
    return mpBusStation ? NetUnits::toUnit(mpBusStation->x, unit) : 0;
}

double GBusStation::y(UnitOfMeasure unit)
{
    return mpBusStation ? NetUnits::toUnit(mpBusStation->y, unit) : 0;
}

double GBusStation::length(UnitOfMeasure unit)
{
    return mpBusStation ? NetUnits::toUnit(mpBusStation->length, unit) : 0;
}

int GBusStation::stationType()
{
    return isRoadside() ? 1 : 2;
}

ILink* GBusStation::link()
{
    return mpGLink;
}

ILane* GBusStation::lane()
{
    return mpGLane;
}

void GBusStation::setName(QString name)
{
    if (mpBusStation)
        mpBusStation->name = name;
}

bool GBusStation::coverableStretch(double* from, double* to) const
{
    if (!mpBusStation || !mpGLane)
        return false;
    const QList<QPointF> centre = laneCentre();
    if (centre.size() < 2)
        return false;
    // On a 100 m lane a roadside stop may cover 0 to 100 m and a bay 10 to 90 m. For a bay on a
    // lane shorter than 20 m the end comes out before the start; the callers take a maximum to
    // keep their ranges in order.
    const double margin = isBay() ? NetUnits::metresToPixels(10) : 0.0;
    *from = margin;
    *to = gGeometryTools.lengthOfLine(centre) - margin;
    return true;
}

QString GBusStation::distToStartRefusal(double dist, UnitOfMeasure unit) const
{
    double from = 0;
    double to = 0;
    if (!coverableStretch(&from, &to))
        return QString();
    // The latest start still leaves room for the present length: a 30 m bay on a 100 m lane may
    // start between 10 and 60 m. If the stop is longer than the stretch, the range shrinks to the
    // single value from.
    return ScriptValueBounds::alongRefusal(dist, from, std::max(from, to - mpBusStation->length), unit);
}

QString GBusStation::lengthRefusal(double length, UnitOfMeasure unit) const
{
    double from = 0;
    double to = 0;
    if (!coverableStretch(&from, &to))
        return QString();
    const double oneMetre = NetUnits::metresToPixels(1);
    // The longest length reaches from the present start to the end of the stretch: with the start
    // at 60 m on a 100 m lane, 40 m for a roadside stop and 30 m for a bay. The upper limit does
    // not drop below 1 m.
    return ScriptValueBounds::alongRefusal(length, oneMetre, std::max(oneMetre, to - std::max(from, mrDistance)), unit);
}

void GBusStation::setDistToStart(double dist, UnitOfMeasure unit)
{
    if (!mpBusStation)
        return;
    const QString refused = distToStartRefusal(dist, unit);
    if (!refused.isEmpty()) {
        qWarning("%s", qPrintable(ScriptValueBounds::refusalLine(QStringLiteral("IBusStation.setDistToStart"), 0,
                                                                 refused, dist)));
        return;
    }
    // Without a lane there is no range to check against, so the value is taken as given and
    // nothing but mrDistance changes.
    mrDistance = NetUnits::fromUnit(dist, unit);
    QPointF centre;
    // The record's point is the middle of the stop, hence the half length added to the new start.
    if (mpGLane && mpGLane->getPointByDist(mrDistance + mpBusStation->length / 2, centre)) {
        mpBusStation->x = centre.x();
        mpBusStation->y = centre.y();
    }
    if (!mpGLane)
        return;
    // The handles have to stand at the new start before adjust() runs, since adjust() reads the
    // start back from them and would otherwise bring the old one back.
    calcTeminalVertex(laneCentre());
    buildCenterPoint();
    adjust();
}

void GBusStation::setLength(double length, UnitOfMeasure unit)
{
    if (!mpBusStation)
        return;
    const QString refused = lengthRefusal(length, unit);
    if (!refused.isEmpty()) {
        qWarning("%s", qPrintable(ScriptValueBounds::refusalLine(QStringLiteral("IBusStation.setLength"), 0, refused,
                                                                 length)));
        return;
    }
    mpBusStation->length = NetUnits::fromUnit(length, unit);
    if (!mpGLane)
        return;
    // The start stays and the end handle moves; adjust() then shifts the middle point. A stop
    // starting at 20 m that grows from 30 to 40 m gets its middle at 40 m instead of 35 m.
    calcTeminalVertex(laneCentre());
    buildCenterPoint();
    adjust();
}

void GBusStation::setType(int type)
{
    if (!mpBusStation)
        return;
    if (type != 1 && type != 2) {
        qWarning("%s", qPrintable(ScriptValueBounds::refusalLine(QStringLiteral("IBusStation.setType"), 0,
                                                                 QStringLiteral("out of range: give 1 to 2"), type)));
        return;
    }
    mpBusStation->type = gSpecialWords.getWord(type == 1 ? busstation::kRoadside : busstation::kBay);
    // A bay needs 10 m free at either end, so a change of type can change the stretch: a roadside
    // stop from 0 to 30 m becomes a bay that starts at 10 m and is 20 m long.
    adjust();
}

QPolygonF GBusStation::polygon()
{
    return shape().toFillPolygon();
}

QLineF GBusStation::directionLine()
{
    if (!mHandles.complete())
        return QLineF();
    return QLineF(mHandles.startPoint(), mHandles.endPoint());
}

bool GBusStation::isRoadside() const
{
    return mpBusStation && mpBusStation->type == gSpecialWords.getWord(busstation::kRoadside);
}

bool GBusStation::isBay() const
{
    return mpBusStation && mpBusStation->type == gSpecialWords.getWord(busstation::kBay);
}

QList<QPointF> GBusStation::laneCentre() const
{
    if (!mpGLane)
        return {};
    // Returns a copy, empty when there is no lane or the lane has no points, so callers test the
    // size and not a pointer.
    const QList<QPointF>* points = mpGLane->centerPoints();
    return points ? *points : QList<QPointF>();
}

// --- Placing ---

void GBusStation::calcTeminalVertex()
{
    if (!mpGLane)
        return;
    calcTeminalVertex(laneCentre());
    prepareGeometryChange();
}

void GBusStation::calcTeminalVertex(const QList<QPointF>& points)
{
    if (!mpBusStation || !mpGLane)
        return;
    const LaneStretch::Placement placed =
        LaneStretch::place(points, mrDistance, mpBusStation->length, NetUnits::metresToPixels(1));
    // The placement may differ from what was asked, so start and length are taken back from it;
    // record, end points and handles then describe the same stretch.
    mrDistance = placed.startDist;
    mpBusStation->length = placed.length;
    mStartPoint = placed.start;
    mEndPoint = placed.end;
    mHandles.place(mStartPoint, mEndPoint, this, [this](Vertex* record) { return new GVertex(this, record); });
    update();
}

void GBusStation::cancelMove()
{
    // Returns the handles to the end points last stored by calcTeminalVertex() or adjust(). No
    // factory for new handles is needed, because both exist here.
    if (mHandles.complete())
        mHandles.place(mStartPoint, mEndPoint, this, {});
}

void GBusStation::adjust()
{
    if (mHandles.fitting || !mHandles.complete() || !mpGLane || !mpBusStation)
        return;
    const bool moving = busstation::viewMovingSelection();
    // When the scene lists the stop's lane as removed, the stop changes to the lane of the same
    // link with the same serial number. If none matches, it keeps the old pointer.
    if (gpScene && gpScene->mlRemovedGLane.contains(mpGLane) && mpGLane->gLink()) {
        const int number = mpGLane->laneRecord() ? mpGLane->laneRecord()->serialNumber : -1;
        for (GLane* candidate : mpGLane->gLink()->mlGLane) {
            if (candidate->laneRecord() && candidate->laneRecord()->serialNumber == number) {
                mpGLane = candidate;
                break;
            }
        }
    }
    // The scene can rebind stops through setGLane(), so the lane is tested again after this call,
    // and the centre line is read afterwards.
    if (gpScene && !moving) {
        gpScene->removeAndAdjustItemByGLane(Type);
        if (!mpGLane)
            return;
    }
    const QList<QPointF> centre = laneCentre();
    if (centre.size() < 2)
        return;
    // d1 and d2 are the handles' distances along the centre line, f1 and f2 the matching points on
    // it; a handle dragged sideways is thus pulled back to the line.
    QPointF f1, f2;
    double d1 = LaneStretch::footDistance(centre, mHandles.startPoint(), &f1);
    double d2 = LaneStretch::footDistance(centre, mHandles.endPoint(), &f2);
    const double oneMetre = NetUnits::metresToPixels(1);
    const double tenMetres = NetUnits::metresToPixels(10);
    const double laneLength = gGeometryTools.lengthOfLine(centre);
    // This also catches handles dragged past each other: with the start at 30 m and the end at 20
    // m, the end goes to 31 m.
    if (d2 - d1 < oneMetre) {
        // Never shorter than 1 m: the end follows the start.
        d2 = d1 + oneMetre;
        f2 = LaneStretch::pointAt(centre, d2);
    }
    double start = mrDistance;
    double length = mpBusStation->length;
    // During a view move start and length keep their values, and just the end points follow the
    // handles.
    if (!moving) {
        // A stop cut at the lane's end starts where its start handle stands (d1), as in every other
        // branch: the earlier start would put the centre point and the length off the outline.
        if (isBay()) {
            // On a 100 m lane, handles at 6 and 40 m give a bay from 10 m with a length of 30 m:
            // the end stays and the start gives way.
            if (d1 < tenMetres) {
                start = tenMetres;
                length = d2 - tenMetres;
                f1 = LaneStretch::pointAt(centre, tenMetres);
            } else if (d2 > laneLength - tenMetres) {
                // Here the start stays and the end gives way: handles at 60 and 95 m on a 100 m
                // lane give a length of 100 - 60 - 10 = 30 m, ending at 90 m.
                start = d1;
                length = laneLength - start - tenMetres;
                f2 = LaneStretch::pointAt(centre, laneLength - tenMetres);
            } else {
                start = d1;
                length = d2 - d1;
            }
        } else {
            // A roadside stop has no tapers, so its limits are the lane's own ends.
            if (d1 < 0) {
                start = 0;
                length = d2;
                f1 = centre.first();
            } else if (d2 > laneLength) {
                start = d1;
                length = laneLength - start;
                f2 = centre.last();
            } else {
                start = d1;
                length = d2 - d1;
            }
        }
        // A lane too short for the bay's tapers still leaves a stop of 1 m.
        if (length < oneMetre) {
            length = oneMetre;
            f2 = LaneStretch::pointAt(centre, start + length);
        }
        mrDistance = start;
        mpBusStation->length = length;
    }
    mStartPoint = f1;
    mEndPoint = f2;
    // The handles' records take the fitted points in both cases, but the handle items are left
    // alone while the view is moving them.
    mHandles.moveRecords(f1, f2);
    if (!moving)
        mHandles.moveItems(f1, f2);
    // Stores the middle so that the constructor can find the same start again: a start of 20 m and
    // a length of 30 m store the point at 35 m, and 35 - 15 gives 20 m.
    const QPointF middle = LaneStretch::pointAt(centre, mrDistance + mpBusStation->length / 2);
    mpBusStation->x = middle.x();
    mpBusStation->y = middle.y();
    buildCenterPoint();
    prepareGeometryChange();
}

void GBusStation::buildCenterPoint()
{
    if (!isBay() || !mpGLane || !mHandles.complete())
        return;
    // Takes the lane's right border between the handles and shifts it outwards by half of 3.5 m,
    // so it has to be rebuilt whenever a handle or the lane changes.
    const QList<QPointF> piece =
        LaneStretch::borderPiece(mpGLane->rightBreakPoints(Default), mHandles.startPoint(), mHandles.endPoint());
    mlBayCenterPoint.clear();
    gGeometryTools.borderlineBreakPoints(piece, NetUnits::metresToPixels(3.5 / 2), mlBayCenterPoint);
}

void GBusStation::setTeminalVertexVisible(bool visible)
{
    mHandles.setVisible(visible);
}

// --- Outline and painting ---

QPainterPath GBusStation::shape() const
{
    QPainterPath path;
    if (!mpGLane || !mHandles.complete() || !mpBusStation)
        return path;
    const QPointF s = mHandles.startPoint();
    const QPointF e = mHandles.endPoint();
    const QList<QPointF> right = mpGLane->rightBreakPoints(Default);
    if (isRoadside())
        return LaneStretch::outline(mpGLane->leftBreakPoints(Default), right, s, e);
    if (!isBay())
        return path;
    const QList<QPointF> piece = LaneStretch::borderPiece(right, s, e);
    if (piece.size() < 2)
        return path;
    QList<QPointF> outer;
    gGeometryTools.borderlineBreakPoints(piece, NetUnits::metresToPixels(4), outer);
    const double tenMetres = NetUnits::metresToPixels(10);
    QPolygonF polygon;
    // The outline runs from 10 m before the stop along the lane border to 10 m behind it, then
    // back along the outer edge, 4 m out. For a stop from 20 to 50 m the border side spans 10 to
    // 60 m and the outer side 20 to 50 m, and the slanted joins are the tapers. The outer points
    // are taken in reverse so that the outline does not cross itself.
    polygon << LaneStretch::pointAt(right, mrDistance - tenMetres);
    for (const QPointF& p : piece)
        polygon << p;
    polygon << LaneStretch::pointAt(right, mrDistance + mpBusStation->length + tenMetres);
    for (int i = outer.size() - 1; i >= 0; --i)
        polygon << outer.at(i);
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QRectF GBusStation::boundingRect() const
{
    // The margin leaves room for the outline pen, up to 0.2 m wide, half of which falls outside
    // the shape.
    const double m = NetUnits::metresToPixels(1);
    return shape().boundingRect().adjusted(-m, -m, m, m);
}

void GBusStation::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    if (!config.detailVisible || !mpBusStation || !mpGLane)
        return;
    QPen pen;
    QBrush brush;
    QColor label;
    // A run takes precedence over the selection colours, and the busStations switch hides stops
    // during a run but not in the editor.
    if (config.simuRunning) {
        if (!config.facilities.busStations)
            return;
        pen = ItemPainting::metrePen(QColor("#E0FFFF"), 0.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        brush = QBrush(QColor("#EBEBEB"));
        label = Qt::darkGray;
    } else if (isSelected()) {
        pen = ItemPainting::metrePen(Qt::yellow, 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        brush = QBrush(Qt::yellow);
        label = Qt::red;
    } else {
        pen = ItemPainting::metrePen(Qt::darkGray, 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        brush = QBrush(Qt::gray);
        label = Qt::white;
    }
    painter->save();
    painter->setPen(pen);
    painter->setBrush(brush);
    painter->drawPath(shape());
    // The label stands at the middle of the stop and uses the record's name directly, so an
    // unnamed stop does not show its id as name() would.
    drawLabel(painter, label, mrDistance + mpBusStation->length / 2, mpBusStation->name);
    painter->restore();
}

void GBusStation::drawLabel(QPainter* painter, const QColor& colour, double distance, const QString& text)
{
    ItemPainting::drawLabelAlong(painter, laneCentre(), distance, text, ItemPainting::labelFont(3), colour);
}

void GBusStation::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // update() merely schedules a repaint, so the painting happens after the base class has
    // handled the click and shows the new selection state.
    update();
    QGraphicsObject::mousePressEvent(event);
}

void GBusStation::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    QGraphicsObject::mouseReleaseEvent(event);
}
