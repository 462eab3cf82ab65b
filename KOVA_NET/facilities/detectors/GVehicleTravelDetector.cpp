/*
 * Handles the two ends of a travel-time detector as two scene items that share one record. Each
 * item draws and drags its own end, while the script calls can ask either item about both ends.
 * The distance in the record leads: the stored point, the angle and the item's position are worked
 * out from it, and a drag writes point and distance together. On a link the outline is in scene
 * coordinates and the item stays at zero; on a connector it lies round the origin and the item is
 * moved and turned into place.
 */
#include "GVehicleTravelDetector.h"

#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <mutex>

#include "DetectorPlacement.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "KovaDbGlobals.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "ScriptValueBounds.h"
#include "VehiTravel.h"

namespace travel_detector_item {

// The records shared by the items of a pair: the first item built on a record takes it over,
// further items built on the same record share it, and the last one to go deletes it.
std::mutex gSharedLock;
// Holds weak pointers, so that the table itself does not keep a record alive.
QHash<VehicleTravelDetector*, std::weak_ptr<VehicleTravelDetector>> gShared;

std::shared_ptr<VehicleTravelDetector> share(VehicleTravelDetector* record)
{
    if (!record)
        return {};
    std::lock_guard<std::mutex> guard(gSharedLock);
    // A record not yet in the table yields an empty weak pointer, whose lock() is null, and the
    // code below then creates the owner.
    if (std::shared_ptr<VehicleTravelDetector> held = gShared.value(record).lock())
        return held;
    // The entry is removed before the record is deleted. In the other order a new record could get
    // the same address and have its own entry removed. The inner braces release the lock before
    // the delete.
    std::shared_ptr<VehicleTravelDetector> owner(record, [](VehicleTravelDetector* r) {
        {
            std::lock_guard<std::mutex> inner(gSharedLock);
            gShared.remove(r);
        }
        delete r;
    });
    gShared.insert(record, owner);
    return owner;
}

} // namespace travel_detector_item

// The record is taken over even if no road is found. The section stays null in that case, and with
// it the outline is empty and adjust() does nothing.
GVehicleTravelDetector::GVehicleTravelDetector(VehicleTravelDetector* record, bool isStart, QGraphicsObject*)
    : mpRecord(travel_detector_item::share(record)), mbIsStart(isStart)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    if (!record || !gpScene)
        return;
    const End own = ownEnd();
    QGraphicsItem* holder = nullptr;
    if (own.onLink) {
        if (GLink* link = gpScene->findGLinkByLinkID(*own.roadId)) {
            mpSection = link;
            holder = link;
        }
    } else {
        GConnector* connector = gpScene->findGConnectorByConnID(*own.roadId);
        // A missing connector is fine here, since the search returns null for it.
        mpLaneConnector = DetectorPlacement::laneConnectorByNumbers(connector, *own.laneNumber, *own.toLaneNumber);
        if (mpLaneConnector) {
            mpSection = connector;
            holder = connector;
            // Also sets the segment index, without which shape() stays empty on a connector.
            calcAngle();
            setPos(*own.x, *own.y);
        }
    }
    if (holder) {
        setParentItem(holder);
        setZValue(holder->zValue() + 0.01);
    }
}

GVehicleTravelDetector::~GVehicleTravelDetector()
{
    releaseVehiTravel();
    // The partner is used in paint() and setDistance(), so it must not keep a pointer to a deleted
    // item. The test leaves it alone if it has since been paired with another item.
    if (mpPartner && mpPartner->mpPartner == this)
        mpPartner->mpPartner = nullptr;
    mpPartner = nullptr;
}

GVehicleTravelDetector* GVehicleTravelDetector::iToGVehicleTravelDetector(IVehicleTravelDetector* detector)
{
    return dynamic_cast<GVehicleTravelDetector*>(detector);
}

void GVehicleTravelDetector::pair(GVehicleTravelDetector* start, GVehicleTravelDetector* end)
{
    if (!start || !end)
        return;
    start->mpPartner = end;
    end->mpPartner = start;
}

// Gives pointers into the shared record, so writing through them changes the record for both
// items. The record is not checked here; callers must do that first. The onLink value is a copy
// taken at the time of the call.
GVehicleTravelDetector::End GVehicleTravelDetector::end(bool start) const
{
    VehicleTravelDetector* r = mpRecord.get();
    if (start)
        return {&r->startRoadId, &r->start_laneNumber, &r->start_toLaneNumber, &r->startDist,
                &r->startX,      &r->startY,           r->isOnLinkStart()};
    return {&r->teminalRoadId, &r->teminal_laneNumber, &r->teminal_toLaneNumber, &r->teminalDist,
            &r->teminalX,      &r->teminalY,           r->isOnLinkTeminal()};
}

// --- Placement ---

QList<QPointF> GVehicleTravelDetector::ownLine() const
{
    if (!mpSection)
        return {};
    if (auto* link = dynamic_cast<GLink*>(mpSection))
        return link->getPointList();
    // Looked up from the record's numbers on each call, not taken from the stored pointer.
    GLaneConnector* glc = laneConnectorOf(mbIsStart);
    return glc ? glc->centerPoints().toList() : QList<QPointF>();
}

// Brings the stored point in line with the stored distance. If the distance lies beyond the line,
// the point becomes the last one while the distance stays as it is: 120 on a line of 100 puts the
// detector at the end.
void GVehicleTravelDetector::adjust()
{
    if (!mpSection || !mpRecord)
        return;
    const End own = ownEnd();
    const QList<QPointF> line = ownLine();
    if (line.size() >= 2) {
        QPointF point;
        int index = -1;
        DetectorPlacement::walkFromStart(line, *own.dist, point, index);
        *own.x = point.x();
        *own.y = point.y();
    }
    if (mpSection->gtype() == NetItemType::GConnectorType && mpLaneConnector) {
        calcAngle();
        setPos(*own.x, *own.y);
        LaneConnector* lc = mpLaneConnector->laneConnectorRecord();
        // The lanes may have been renumbered, so the record takes over the numbers of the lane
        // connector the item is bound to.
        if (lc && lc->mpFromLane && lc->mpToLane) {
            *own.laneNumber = lc->mpFromLane->serialNumber;
            *own.toLaneNumber = lc->mpToLane->serialNumber;
        }
    }
}

// Besides the angle this refreshes the segment index, which shape() and polygonOf() rely on. It
// becomes -1 when the distance lies beyond the line, and the detector then has no outline.
void GVehicleTravelDetector::calcAngle()
{
    if (!mpLaneConnector || !mpRecord) {
        mrAngle = 0;
        return;
    }
    mrAngle =
        DetectorPlacement::angleAtDistance(mpLaneConnector->centerPoints().toList(), *ownEnd().dist, miSegmentIndex);
}

void GVehicleTravelDetector::releaseVehiTravel()
{
    miReportedPeriod = 1;
    // Emptied before the records are deleted through the table by period, so that no pointer to a
    // deleted one stays behind.
    mhTravelByTime.clear();
    qDeleteAll(mhTravelByPeriod.takeEverything());
}

// --- Outline and painting ---

QPainterPath GVehicleTravelDetector::shape() const
{
    if (!mpSection || !mpRecord)
        return {};
    const End own = ownEnd();
    if (auto* link = dynamic_cast<GLink*>(mpSection)) {
        // A strip across the whole link, reaching one metre to each side of the stored point. The
        // right boundary's segment serves for both sides.
        return DetectorPlacement::laneCrossing(QPointF(*own.x, *own.y), link->leftBreakPoints(Default),
                                               link->rightBreakPoints(Default), NetUnits::metresToPixels(1.0), true);
    }
    // A rectangle of 2 m by 3.5 m round the origin; the item's position and rotation bring it to
    // the lane connector.
    if (mpLaneConnector && miSegmentIndex >= 0 && miSegmentIndex < mpLaneConnector->centerPoints().size())
        return DetectorPlacement::axisRect(NetUnits::metresToPixels(1.0), NetUnits::metresToPixels(1.75));
    return {};
}

QRectF GVehicleTravelDetector::boundingRect() const
{
    const double m = NetUnits::metresToPixels(1.0);
    return shape().boundingRect().adjusted(-m, -m, m, m);
}

void GVehicleTravelDetector::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!NetworkSettings::ofOpenNetwork().display.detailVisible ||
        (NetworkSettings::ofOpenNetwork().display.simuRunning &&
         !NetworkSettings::ofOpenNetwork().display.facilities.travelDetectors))
        return;
    painter->setPen(Qt::NoPen);
    QColor fill = mbIsStart ? Qt::green : Qt::red;
    // Selecting one end highlights both, so that the pair can be recognised.
    if (isSelected() || (mpPartner && mpPartner->isSelected())) {
        fill = Qt::yellow;
    } else if (miSplash > 0) {
        // Counts paint calls, not time: a value of 3 gives three yellow paints, and paints made
        // while either end is selected use none of them up.
        fill = Qt::yellow;
        --miSplash;
    }
    painter->setBrush(fill);
    const QPainterPath path = shape();
    if (mpSection && mpSection->gtype() == NetItemType::GConnectorType) {
        // The outline is parallel to the axes, so the item itself is turned to match the segment.
        calcAngle();
        setRotation(mrAngle);
    }
    painter->drawPath(path);
}

// --- Ends ---

ILink* GVehicleTravelDetector::linkOf(bool start) const
{
    if (!mpRecord || !gpScene)
        return nullptr;
    const End e = end(start);
    return e.onLink ? gpScene->findGLinkByLinkID(*e.roadId) : nullptr;
}

// Works for either end from the record and the scene alone, so the partner item need not exist.
GLaneConnector* GVehicleTravelDetector::laneConnectorOf(bool start) const
{
    if (!mpRecord || !gpScene)
        return nullptr;
    const End e = end(start);
    if (e.onLink)
        return nullptr;
    return DetectorPlacement::laneConnectorByNumbers(gpScene->findGConnectorByConnID(*e.roadId), *e.laneNumber,
                                                     *e.toLaneNumber);
}

// Worked out afresh from the distance, not read from the stored x and y. On a link it is the
// midpoint between the first and the last lane: points (0,0) and (0,7) give (0,3.5). If either
// lane has no point at that distance, the result is (0,0), which callers cannot tell from a real
// point there.
QPointF GVehicleTravelDetector::pointOf(bool start) const
{
    if (!mpRecord)
        return {};
    const End e = end(start);
    if (e.onLink) {
        ILink* link = linkOf(start);
        const QList<ILane*> lanes = link ? link->lanes() : QList<ILane*>();
        QPointF first;
        QPointF last;
        if (!lanes.isEmpty() && lanes.first()->getPointByDist(*e.dist, first, Default) &&
            lanes.last()->getPointByDist(*e.dist, last, Default))
            return (first + last) / 2;
        return {};
    }
    QPointF point;
    if (GLaneConnector* glc = laneConnectorOf(start); glc && glc->getPointByDist(*e.dist, point, Default))
        return point;
    return {};
}

QPolygonF GVehicleTravelDetector::polygonOf(bool start)
{
    // The outline belongs to the item of the end asked for. If that is the other end and there is
    // no partner, the polygon is empty.
    GVehicleTravelDetector* item = mbIsStart == start ? this : mpPartner;
    if (!item || !mpRecord)
        return {};
    // On a link the outline is already in scene coordinates. On a connector it lies round the
    // origin, so the same rectangle is built again below at the stored point.
    if (!item->mpLaneConnector)
        return item->shape().toFillPolygon();
    const QVector<QPointF>& line = item->mpLaneConnector->centerPoints();
    const int i = item->miSegmentIndex;
    if (i < 0 || i + 1 >= line.size())
        return {};
    const End e = end(start);
    return DetectorPlacement::turnedRect(QPointF(*e.x, *e.y), line.at(i), line.at(i + 1), NetUnits::metresToPixels(1.0),
                                         NetUnits::metresToPixels(1.75));
}

// Returns the reason for refusing a distance, or an empty string if it is accepted. With outer
// lanes of 100 and 96 the limit is 96, because pointOf() needs a point on both.
QString GVehicleTravelDetector::distanceRefusal(bool start, double dist, UnitOfMeasure unit) const
{
    if (!mpRecord)
        return QString();
    // An end on a link spans its lanes and is placed on the outer two: it lies on both.
    double length = -1;
    if (end(start).onLink) {
        ILink* link = linkOf(start);
        const QList<ILane*> lanes = link ? link->lanes() : QList<ILane*>();
        if (!lanes.isEmpty())
            length = std::min(lanes.first()->length(Default), lanes.last()->length(Default));
    } else if (GLaneConnector* glc = laneConnectorOf(start)) {
        length = glc->length(Default);
    }
    // Still negative only if neither a lane nor a lane connector was found.
    if (length < 0)
        return QStringLiteral("lies on no lane or lane connector");
    return ScriptValueBounds::alongRefusal(dist, 0, length, unit);
}

// A refused distance leaves the record as it was and writes a warning. The check gets the distance
// in the caller's unit; the conversion to pixels follows only once it has passed.
void GVehicleTravelDetector::setDistance(bool start, double dist, UnitOfMeasure unit)
{
    if (!mpRecord)
        return;
    const QString refused = distanceRefusal(start, dist, unit);
    if (!refused.isEmpty()) {
        const QString method = start ? QStringLiteral("IVehicleTravelDetector.setDistance_startDetector")
                                     : QStringLiteral("IVehicleTravelDetector.setDistance_endDetector");
        qWarning("%s", qPrintable(ScriptValueBounds::refusalLine(method, 0, refused, dist)));
        return;
    }
    *end(start).dist = NetUnits::fromUnit(dist, unit);
    // Either item may hold the end that changed, and adjust() places only its own end, so both are
    // called.
    adjust();
    if (mpPartner)
        mpPartner->adjust();
}

long GVehicleTravelDetector::id()
{
    return mpRecord ? mpRecord->detectorId : 0;
}

QString GVehicleTravelDetector::detectorName()
{
    return mpRecord ? mpRecord->name : QString();
}

bool GVehicleTravelDetector::isOnLink_startDetector()
{
    return mpRecord && mpRecord->isOnLinkStart();
}

bool GVehicleTravelDetector::isOnLink_endDetector()
{
    return mpRecord && mpRecord->isOnLinkTeminal();
}

ILink* GVehicleTravelDetector::link_startDetector()
{
    return linkOf(true);
}

ILink* GVehicleTravelDetector::link_endDetector()
{
    return linkOf(false);
}

ILaneConnector* GVehicleTravelDetector::laneConnector_startDetector()
{
    return laneConnectorOf(true);
}

ILaneConnector* GVehicleTravelDetector::laneConnector_endDetector()
{
    return laneConnectorOf(false);
}

double GVehicleTravelDetector::distance_startDetector(UnitOfMeasure unit)
{
    return mpRecord ? NetUnits::toUnit(mpRecord->startDist, unit) : 0;
}

double GVehicleTravelDetector::distance_endDetector(UnitOfMeasure unit)
{
    return mpRecord ? NetUnits::toUnit(mpRecord->teminalDist, unit) : 0;
}

// A failed search gives (0,0) here too, as the unit change is applied to whatever pointOf()
// returns.
QPointF GVehicleTravelDetector::point_startDetector(UnitOfMeasure unit)
{
    return NetUnits::toUnit(pointOf(true), unit);
}

QPointF GVehicleTravelDetector::point_endDetector(UnitOfMeasure unit)
{
    return NetUnits::toUnit(pointOf(false), unit);
}

long GVehicleTravelDetector::fromTime()
{
    return mpRecord ? mpRecord->startTime : 0;
}

long GVehicleTravelDetector::toTime()
{
    return mpRecord ? mpRecord->endTime : 0;
}

long GVehicleTravelDetector::aggregateInterval()
{
    return mpRecord ? mpRecord->dataInterval : 0;
}

// The record is shared, so the new name holds for both items of the pair. The same goes for the
// times and the interval set below.
void GVehicleTravelDetector::setName(QString name)
{
    if (mpRecord)
        mpRecord->name = name;
}

void GVehicleTravelDetector::setDistance_startDetector(double dist, UnitOfMeasure unit)
{
    setDistance(true, dist, unit);
}

void GVehicleTravelDetector::setDistance_endDetector(double dist, UnitOfMeasure unit)
{
    setDistance(false, dist, unit);
}

void GVehicleTravelDetector::setFromTime(long time)
{
    // The time is narrowed to int, so a value outside its range is not kept.
    if (mpRecord)
        mpRecord->startTime = int(time);
}

void GVehicleTravelDetector::setToTime(long time)
{
    if (mpRecord)
        mpRecord->endTime = int(time);
}

void GVehicleTravelDetector::setAggregateInterval(int interval)
{
    if (mpRecord)
        mpRecord->dataInterval = interval;
}

QPolygonF GVehicleTravelDetector::polygon_startDetector()
{
    return polygonOf(true);
}

QPolygonF GVehicleTravelDetector::polygon_endDetector()
{
    return polygonOf(false);
}

// --- Mouse ---

void GVehicleTravelDetector::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    // Kept so that the release can tell a drag from a plain click.
    mPressPos = event->scenePos();
    QGraphicsObject::mousePressEvent(event);
}

void GVehicleTravelDetector::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Only a left drag moves an item; a right drag belongs to the view (its context menu).
    if ((flags() & QGraphicsItem::ItemIsMovable) && event->button() == Qt::LeftButton && mpSection && mpRecord) {
        const QPointF s = event->scenePos();
        auto* link = dynamic_cast<GLink*>(mpSection);
        const bool onLink = link != nullptr;
        // The outline on a link follows the stored point in scene coordinates, so a shift left
        // over from the drag would displace it twice.
        if (onLink)
            setPos(0, 0);
        const QList<QPointF> line =
            onLink ? link->getPointList()
                   : (mpLaneConnector ? mpLaneConnector->centerPoints().toList() : QList<QPointF>());
        QPointF foot;
        int index = -1;
        // A click without movement must not shift the detector to the foot of the pointer, so the
        // record changes only if the position differs from the press.
        if (DetectorPlacement::footOnLine(s, line, foot, index) && s != mPressPos) {
            const End own = ownEnd();
            *own.x = foot.x();
            *own.y = foot.y();
            *own.dist = gGeometryTools.distToFirstPoint(foot, line);
            if (!onLink) {
                // Needs the new distance already in the record, as the angle and segment are read
                // from there. Setting the position then snaps the item from the pointer onto the
                // centre line.
                calcAngle();
                setPos(*own.x, *own.y);
            }
        }
    }
    update();
    QGraphicsObject::mouseReleaseEvent(event);
}
