/*
 * Binds a reduced-speed area to the lane or lane connector that carries it, keeps its time
 * intervals in order and draws it. Both constructors hand the lane object and its parent item to
 * placeOn, which binds them and lets calcTeminalVertex derive the two ends from the record. After
 * a handle moves, adjust works the other way and turns the handle positions back into the record's
 * location and length. The outline, the bounding rectangle and the painting follow the handles and
 * the lane borders, so an area without a lane object has an empty outline and paints nothing.
 */
#include "GReduceSpeedArea.h"

#include <QPainter>
#include <QPainterPath>

#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "ItemPainting.h"
#include "Lane.h"
#include "LaneStretch.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "NetworkSettings.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "Vertex.h"

#include <atomic>

namespace reducespeed {
// A missing lane or lane record gives -1, so callers can compare serial numbers without testing
// for null first.
int serialOf(GLane* lane)
{
    return lane && lane->laneRecord() ? lane->laneRecord()->serialNumber : -1;
}
} // namespace reducespeed

namespace {
// Every write of an area's lane object counts here (relaxed: the run's manager compares it between
// batches; the count only has to differ after a write it would otherwise not see).
std::atomic<std::uint64_t> gAreaLaneObjectChanges{0};
} // namespace

void GReduceSpeedArea::setLaneObject(ILaneObject* laneObject)
{
    mpLaneObject = laneObject;
    // Counts every call, even one that binds the same object again: a changed number tells a
    // reader to compare, not that something differs.
    gAreaLaneObjectChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t GReduceSpeedArea::laneObjectChanges()
{
    return gAreaLaneObjectChanges.load(std::memory_order_relaxed);
}

GReduceSpeedArea::GReduceSpeedArea(ILaneObject* laneObject, ReduceSpeedArea* record) : mpReduceSpeedArea(record)
{
    // Counted even when the area stays unplaced; placing it adds another count through
    // setLaneObject.
    gAreaLaneObjectChanges.fetch_add(1, std::memory_order_relaxed); // a new area counts once
    setFlags(ItemIsSelectable);
    if (!laneObject)
        return;
    // An object that is neither a lane nor a lane connector leaves the area unplaced.
    if (GLane* lane = GLane::iToGLane(laneObject->castToLane()))
        placeOn(lane, lane->gLink(), 0.01);
    else if (GLaneConnector* glc = GLaneConnector::iToGLaneConnector(laneObject->castToLaneConnector()))
        placeOn(glc, glc->gConnector(), 0.01);
}

GReduceSpeedArea::GReduceSpeedArea(ReduceSpeedArea* record, GraphicsScene* scene) : mpReduceSpeedArea(record)
{
    gAreaLaneObjectChanges.fetch_add(1, std::memory_order_relaxed); // a new area counts once
    setFlags(ItemIsSelectable);
    if (!scene)
        scene = gpScene;
    if (!record || !scene)
        return;
    if (record->isOnLink()) {
        GLink* link = scene->findGLinkByLinkID(record->roadID);
        // Lane numbers start at 1 and the list at 0, so lane 3 is entry 2. The range test comes
        // first because at() must not be called with an index outside the list.
        if (link && record->laneNumber >= 1 && record->laneNumber <= link->mlGLane.size())
            placeOn(link->mlGLane.at(record->laneNumber - 1), link, 0.0001);
        // Ends here even when no lane was found; otherwise the link's id would be looked up as a
        // connector id.
        return;
    }
    GConnector* connector = scene->findGConnectorByConnID(record->roadID);
    if (!connector)
        return;
    for (GLaneConnector* glc : connector->gLaneConnectors()) {
        // Both ends have to match, since lane connectors that share a from-lane differ only in
        // their to-lane.
        if (reducespeed::serialOf(glc->fromGLane()) == record->laneNumber &&
            reducespeed::serialOf(glc->toGLane()) == record->toLaneNumber) {
            placeOn(glc, connector, 0.0001);
            return;
        }
    }
}

GReduceSpeedArea::~GReduceSpeedArea()
{
    // The item deletes the record it was given, so one record must not be handed to two items.
    deleteRecord(mpReduceSpeedArea);
    mpReduceSpeedArea = nullptr;
}

void GReduceSpeedArea::deleteRecord(ReduceSpeedArea* record)
{
    // The intervals are reached through the record, so they go first. A null record passes through
    // both steps unharmed.
    releaseIntervals(record);
    delete record;
}

void GReduceSpeedArea::releaseIntervals(ReduceSpeedArea* record)
{
    if (!record)
        return;
    // The vehicle-type entries are reached through the intervals, so they are released before the
    // interval list is emptied. The const view keeps the loop from detaching a shared list.
    for (ReduceSpeedInterval* interval : qAsConst(record->intervals))
        if (interval)
            interval->releaseVehiType();
    record->releaseSpeedInterval();
}

void GReduceSpeedArea::placeOn(ILaneObject* laneObject, QGraphicsItem* parent, double dz)
{
    // Without a parent nothing is bound, and the area stays unplaced.
    if (!parent)
        return;
    // Has to come before the ends are calculated: centre() returns no points and calcTeminalVertex
    // does nothing while the lane object is null.
    setLaneObject(laneObject);
    setZValue(parent->zValue() + dz);
    setParentItem(parent);
    calcTeminalVertex(centre());
}

GReduceSpeedArea* GReduceSpeedArea::iToGReduceSpeedArea(IReduceSpeedArea* area)
{
    // Another implementation of the interface gives null.
    return area ? dynamic_cast<GReduceSpeedArea*>(area) : nullptr;
}

QList<QPointF> GReduceSpeedArea::centre() const
{
    if (!mpLaneObject)
        return {};
    if (GLane* lane = GLane::iToGLane(mpLaneObject->castToLane())) {
        const QList<QPointF>* points = lane->centerPoints();
        return points ? *points : QList<QPointF>();
    }
    return mpLaneObject->centerBreakPoints(Default);
}

double GReduceSpeedArea::laneObjectLength() const
{
    if (!mpLaneObject)
        return 0;
    // The lane record's length is preferred; the lane item's own length serves only when there is
    // no record.
    if (GLane* lane = GLane::iToGLane(mpLaneObject->castToLane()))
        return lane->laneRecord() ? lane->laneRecord()->length() : lane->length(Default);
    return mpLaneObject->length(Default);
}

// --- Record ---

long GReduceSpeedArea::id()
{
    return mpReduceSpeedArea ? mpReduceSpeedArea->reduceSpeedAreaID : 0;
}

QString GReduceSpeedArea::name()
{
    return mpReduceSpeedArea ? mpReduceSpeedArea->name : QString();
}

double GReduceSpeedArea::location(UnitOfMeasure unit)
{
    // Without a record the result is 0, which a caller cannot tell from an area at the very start
    // of its lane.
    return mpReduceSpeedArea ? NetUnits::toUnit(mpReduceSpeedArea->location, unit) : 0;
}

double GReduceSpeedArea::areaLength(UnitOfMeasure unit)
{
    return mpReduceSpeedArea ? NetUnits::toUnit(mpReduceSpeedArea->areaLength, unit) : 0;
}

long GReduceSpeedArea::sectionId()
{
    return mpReduceSpeedArea ? mpReduceSpeedArea->roadID : 0;
}

int GReduceSpeedArea::laneNumber()
{
    return mpReduceSpeedArea ? mpReduceSpeedArea->laneNumber : 0;
}

int GReduceSpeedArea::toLaneNumber()
{
    return mpReduceSpeedArea ? mpReduceSpeedArea->toLaneNumber : 0;
}

// --- Intervals ---

ReduceSpeedInterval* GReduceSpeedArea::intervalById(long id) const
{
    if (!mpReduceSpeedArea)
        return nullptr;
    for (ReduceSpeedInterval* interval : mpReduceSpeedArea->intervals)
        if (interval && interval->intervalID == id)
            return interval;
    return nullptr;
}

bool GReduceSpeedArea::checkTimes(long& start, long end, ReduceSpeedInterval* self) const
{
    if (start >= end)
        return false;
    // Clamping keeps start before end only together with the next test: -10 to 5 becomes 0 to 5,
    // while -10 to -2 passes the first test and is refused by the next.
    if (start < 0)
        start = 0;
    if (end <= 0)
        return false;
    // The record is not tested here; both callers do that before they call.
    const QList<ReduceSpeedInterval*>& list = mpReduceSpeedArea->intervals;
    // A new interval is compared with the last one only, which is enough while the list is in time
    // order. Intervals may touch: after one that ends at 600, a start of 600 is accepted and 599
    // is refused.
    if (!self)
        return list.isEmpty() || !list.last() || start >= list.last()->endTime;
    // An interval that changes stays between its neighbours in the time order.
    const int at = list.indexOf(self);
    // Between neighbours 0 to 300 and 600 to 900, an interval may take any times from 300 to 600,
    // both limits included.
    if (at > 0 && list.at(at - 1) && start < list.at(at - 1)->endTime)
        return false;
    if (at >= 0 && at + 1 < list.size() && list.at(at + 1) && end > list.at(at + 1)->startTime)
        return false;
    return true;
}

IReduceSpeedInterval* GReduceSpeedArea::addReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param)
{
    if (!mpReduceSpeedArea)
        return nullptr;
    // A local copy, because checkTimes may raise it to 0 and the raised value is the one to store.
    long start = param.startTime;
    if (!checkTimes(start, param.endTime, nullptr))
        return nullptr;
    long newId = 0;
    // Asked for only after the times have passed, so refused times never reach the allocator.
    if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedInterval"), newId))
        return nullptr;
    auto* interval = new ReduceSpeedInterval();
    interval->intervalID = newId;
    interval->reduceSpeedAreaID = mpReduceSpeedArea->reduceSpeedAreaID;
    interval->startTime = start;
    interval->endTime = param.endTime;
    for (const Online::DynaReduceSpeedVehiTypeParam& entry : param.mlReduceSpeedVehicleTypeParam) {
        // The interval is not in the record's list yet, so a refused entry is undone by deleting
        // the interval with the entries it already has, and the area stays as it was.
        if (!interval->addReduceSpeedVehiType(entry)) {
            interval->releaseVehiType();
            delete interval;
            return nullptr;
        }
    }
    // Appending keeps the time order, because checkTimes has refused a start before the last
    // interval's end.
    mpReduceSpeedArea->intervals.append(interval);
    // The record keeps ownership: the caller must not delete the interval, and the pointer dies
    // when the interval is removed or the area is deleted.
    return interval;
}

void GReduceSpeedArea::removeReduceSpeedInterval(long id)
{
    ReduceSpeedInterval* interval = intervalById(id);
    if (!interval)
        return;
    // Taken out of the list before it is deleted, so the list never holds a dead pointer. An
    // interval was found, so the record is known to exist.
    mpReduceSpeedArea->intervals.removeOne(interval);
    interval->releaseVehiType();
    delete interval;
}

bool GReduceSpeedArea::updateReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param)
{
    if (!mpReduceSpeedArea || param.reduceSpeedAreaId != mpReduceSpeedArea->reduceSpeedAreaID)
        return false;
    ReduceSpeedInterval* interval = intervalById(param.id);
    if (!interval)
        return false;
    long start = param.startTime;
    if (!checkTimes(start, param.endTime, interval))
        return false;
    // Nothing is written until the ids and times have passed, so a refusal up to here leaves the
    // interval unchanged.
    interval->startTime = start;
    interval->endTime = param.endTime;
    // The new entries replace the old ones and are not merged with them. From here on a false
    // result comes with the new times already stored and the old entries gone.
    interval->releaseVehiType();
    for (const Online::DynaReduceSpeedVehiTypeParam& entry : param.mlReduceSpeedVehicleTypeParam)
        if (!interval->addReduceSpeedVehiType(entry))
            return false;
    return true;
}

QList<IReduceSpeedInterval*> GReduceSpeedArea::reduceSpeedIntervals()
{
    QList<IReduceSpeedInterval*> result;
    // The list is the caller's own, but the intervals in it still belong to the record.
    if (mpReduceSpeedArea)
        for (ReduceSpeedInterval* interval : mpReduceSpeedArea->intervals)
            result.append(interval);
    return result;
}

IReduceSpeedInterval* GReduceSpeedArea::findReduceSpeedIntervalById(long id)
{
    return intervalById(id);
}

IReduceSpeedInterval* GReduceSpeedArea::findReduceSpeedIntervalByStartTime(long startTime)
{
    // Looks for an exact start, not for the interval that covers a time: with a single interval
    // from 0 to 600, asking for 300 finds nothing.
    if (mpReduceSpeedArea)
        for (ReduceSpeedInterval* interval : mpReduceSpeedArea->intervals)
            if (interval && interval->startTime == startTime)
                return interval;
    return nullptr;
}

QPolygonF GReduceSpeedArea::polygon()
{
    // The polygon is in the item's own coordinates, like shape(), and is empty while the area is
    // unplaced.
    return shape().toFillPolygon();
}

// --- Placing ---

void GReduceSpeedArea::calcTeminalVertex()
{
    if (!mpLaneObject)
        return;
    calcTeminalVertex(mpLaneObject->centerBreakPoints(Default));
    prepareGeometryChange();
}

void GReduceSpeedArea::calcTeminalVertex(const QList<QPointF>& points)
{
    if (!mpReduceSpeedArea || !mpLaneObject)
        return;
    const LaneStretch::Placement placed = LaneStretch::place(
        points, mpReduceSpeedArea->location, mpReduceSpeedArea->areaLength, NetUnits::metresToPixels(1));
    // The placed values are written back so that the record agrees with the ends on screen;
    // placing an area can therefore change its record.
    mpReduceSpeedArea->location = placed.startDist;
    mpReduceSpeedArea->areaLength = placed.length;
    mStartPoint = placed.start;
    mEndPoint = placed.end;
    mHandles.place(mStartPoint, mEndPoint, this, [this](Vertex* record) { return new GVertex(this, record); });
    update();
}

void GReduceSpeedArea::cancelMove()
{
    // The stored points are still the last accepted ends, because adjust overwrites them only
    // after it has accepted a move. No function for making handles is passed, hence the test that
    // both exist.
    if (mHandles.complete())
        mHandles.place(mStartPoint, mEndPoint, this, {});
}

void GReduceSpeedArea::adjust()
{
    if (mHandles.fitting || !mHandles.complete() || !mpLaneObject || !mpReduceSpeedArea)
        return;
    bool moveHandles = true;
    if (GLane* lane = GLane::iToGLane(mpLaneObject->castToLane())) {
        // A lane on the removed list has been replaced, so the area moves over to the lane of the
        // same link that has the same serial number.
        if (gpScene && gpScene->mlRemovedGLane.contains(lane) && lane->gLink()) {
            for (GLane* candidate : lane->gLink()->mlGLane) {
                if (reducespeed::serialOf(candidate) == reducespeed::serialOf(lane)) {
                    setLaneObject(candidate);
                    break;
                }
            }
        }
        // During a drag in the view, an area on a lane updates its handles' records but leaves the
        // handle items where they are. An area on a lane connector moves both.
        moveHandles = !(gpView && gpView->mbMoveDrag);
    } else if (GLaneConnector* glc = GLaneConnector::iToGLaneConnector(mpLaneObject->castToLaneConnector())) {
        // The current lane connector is found through the ids of the two lanes that the removed
        // one joined.
        if (gpScene && gpScene->mlRemovedGLaneConnector.contains(glc) && glc->fromGLane() && glc->toGLane())
            if (GLaneConnector* current = gpScene->findGLaneConnectorByID(glc->fromGLane()->id(), glc->toGLane()->id()))
                setLaneObject(current);
    }
    // Read after any rebinding, so the handles are measured against the current lane object. Fewer
    // than two points give no line to measure along.
    const QList<QPointF> line = centre();
    if (line.size() < 2)
        return;
    QPointF f1, f2;
    const double d1 = LaneStretch::footDistance(line, mHandles.startPoint(), &f1);
    const double d2 = LaneStretch::footDistance(line, mHandles.endPoint(), &f2);
    const double total = laneObjectLength();
    if (d1 < 0) {
        // The start handle lies before the line, so the start is pinned to the first point: d1 =
        // -5 and d2 = 40 give location 0 and length 40.
        mpReduceSpeedArea->location = 0;
        mpReduceSpeedArea->areaLength = d2;
        f1 = line.first();
    } else if (d2 > total) {
        // The end handle lies past the line, so the area runs to the last point from its recorded
        // location: a total of 200 and a location of 150 give length 50.
        mpReduceSpeedArea->areaLength = total - mpReduceSpeedArea->location;
        f2 = line.last();
    } else if (d2 - d1 < NetUnits::metresToPixels(1)) {
        // Crossed handles end up here too: d1 = 30 and d2 = 20 differ by -10. The record and the
        // stored ends are still untouched, which is what makes putting the handles back possible.
        cancelMove();
        prepareGeometryChange();
        return;
    } else {
        // With d1 = 30 and d2 = 80, the area starts at 30 and is 50 long.
        mpReduceSpeedArea->location = d1;
        mpReduceSpeedArea->areaLength = d2 - d1;
    }
    // The foot points are stored instead of the raw handle positions, which brings a handle
    // dragged sideways back to the centre line.
    mStartPoint = f1;
    mEndPoint = f2;
    mHandles.moveRecords(f1, f2);
    if (moveHandles)
        mHandles.moveItems(f1, f2);
    prepareGeometryChange();
}

void GReduceSpeedArea::setTeminalVertexVisible(bool visible)
{
    mHandles.setVisible(visible);
}

// --- Outline and painting ---

QPainterPath GReduceSpeedArea::shape() const
{
    if (!mpLaneObject || !mHandles.complete())
        return QPainterPath();
    // The cut follows the handles' current positions, not the stored end points, so the outline
    // already changes while a handle is being moved.
    return LaneStretch::outline(mpLaneObject->leftBreakPoints(Default), mpLaneObject->rightBreakPoints(Default),
                                mHandles.startPoint(), mHandles.endPoint());
}

QRectF GReduceSpeedArea::boundingRect() const
{
    const double one = NetUnits::metresToPixels(1);
    const double two = NetUnits::metresToPixels(2);
    // An outline 10 m by 4 m gives a rectangle 13 m by 7 m. The margin leaves room for the pen
    // stroke, half of which falls outside the outline.
    return shape().boundingRect().adjusted(-one, -one, two, two);
}

void GReduceSpeedArea::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    // drawLabel reads the record without a test of its own and relies on this one.
    if (!mpLaneObject || !mpReduceSpeedArea)
        return;
    const QColor olive("#cdcd00");
    QColor pen = olive;
    QBrush brush(Qt::NoBrush);
    QColor label = Qt::white;
    // During a run the display switch decides whether the area is drawn, and selection has no
    // effect on its colours. Outside a run the switch is not consulted.
    if (config.simuRunning) {
        if (!config.facilities.reducedSpeedAreas)
            return;
        label = Qt::gray;
    } else if (isSelected()) {
        pen = Qt::yellow;
        brush = QBrush(Qt::yellow);
        label = Qt::red;
    }
    painter->save();
    painter->setPen(ItemPainting::metrePen(pen, 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(brush);
    painter->drawPath(shape());
    drawLabel(painter, label);
    painter->restore();
}

void GReduceSpeedArea::drawLabel(QPainter* painter, const QColor& colour)
{
    // The label is centred on the middle of the area: location 100 and length 40 put it 120 along
    // the centre line.
    const QString text = gNetWords[NetWord::ReduceSpeedLabel].arg(mpReduceSpeedArea->reduceSpeedAreaID);
    // Drawn with the outline at every zoom: the label names the area's limit.
    ItemPainting::drawLabelAlongAtAnyZoom(painter, centre(),
                                          mpReduceSpeedArea->location + mpReduceSpeedArea->areaLength / 2, text,
                                          ItemPainting::labelFont(3), colour);
}

void GReduceSpeedArea::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Only schedules a repaint, so the colours are chosen after the base class has handled the
    // press and perhaps changed the selection.
    update();
    QGraphicsObject::mousePressEvent(event);
}

void GReduceSpeedArea::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    QGraphicsObject::mouseReleaseEvent(event);
}
