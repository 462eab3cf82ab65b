/*
 * Places a guide arrow on its lane and lets the user drag it along the lane. The record's distance
 * to the lane end is the source of the position: init() turns it into a point, a segment index and
 * a rotation, and a drop does the reverse, writing a new distance that is kept only if validate()
 * accepts it. The item also keeps the lane record's arrow list in step when it changes lane or is
 * destroyed.
 */
#include "GGuideArrow.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "GLane.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "GuideArrowPainter.h"
#include "KovaDialogService.h"
#include "Lane.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "NetworkSettings.h"

GGuideArrow::GGuideArrow(GuideArrow* record, GLane* lane) : mpGuideArrow(record), mpGLane(lane)
{
    setFlag(ItemIsSelectable);
    if (mpGLane) {
        // The lane record is remembered apart from the lane item, so the destructor can leave its
        // list without touching the lane item. The constructor does not add the arrow to that
        // list.
        mpLaneRecord = mpGLane->laneRecord();
        if (GLink* link = mpGLane->gLink()) {
            setZValue(link->zValue() + 0.01);
            setParentItem(link);
        }
    }
    init();
}

GGuideArrow::~GGuideArrow()
{
    // The pointer must leave the lane's list before the record is deleted, or the list would keep
    // a dangling entry. The remembered lane record must still exist here, unless setGLane(nullptr)
    // was called first.
    if (mpLaneRecord)
        mpLaneRecord->mlGuideArrow.removeAll(mpGuideArrow);
    delete mpGuideArrow;
    mpGuideArrow = nullptr;
}

void GGuideArrow::setGLane(GLane* lane)
{
    mpGLane = lane;
    Lane* record = lane ? lane->laneRecord() : nullptr;
    // A different item for the same lane record changes only the item pointer; the list stays as
    // it is. Neither the parent nor the position is updated by this method, so init() or adjust()
    // has to follow.
    if (record == mpLaneRecord)
        return;
    if (mpLaneRecord)
        mpLaneRecord->mlGuideArrow.removeAll(mpGuideArrow);
    mpLaneRecord = record;
    // The contains test prevents a second entry when the new lane already lists this arrow.
    if (mpLaneRecord && mpGuideArrow && !mpLaneRecord->mlGuideArrow.contains(mpGuideArrow))
        mpLaneRecord->mlGuideArrow.append(mpGuideArrow);
}

// --- IGuidArrow ---

long GGuideArrow::id()
{
    return mpGuideArrow ? mpGuideArrow->guideArrowID : 0;
}

ILane* GGuideArrow::lane()
{
    return mpGLane;
}

double GGuideArrow::length(UnitOfMeasure unit)
{
    if (!mpGuideArrow)
        return 0;
    // The record holds metres, so only the other units need converting.
    return unit == Metric ? mpGuideArrow->length : NetUnits::metresToPixels(mpGuideArrow->length);
}

double GGuideArrow::distToTerminal(UnitOfMeasure unit)
{
    if (!mpGuideArrow)
        return 0;
    return unit == Metric ? mpGuideArrow->distToTerminal : NetUnits::metresToPixels(mpGuideArrow->distToTerminal);
}

Online::GuideArrowType GGuideArrow::arrowType()
{
    return static_cast<Online::GuideArrowType>(mpGuideArrow ? mpGuideArrow->arrowType : 0);
}

GGuideArrow* GGuideArrow::iToGGuideArrow(IGuidArrow* arrow)
{
    return arrow ? dynamic_cast<GGuideArrow*>(arrow) : nullptr;
}

// --- Placing ---

void GGuideArrow::init()
{
    if (!mpGuideArrow || !mpGLane || !mpGLane->laneRecord())
        return;
    const QList<QPointF>* points = mpGLane->centerPoints();
    // The lane length is in pixels and the record's distance in metres, so the latter is converted
    // first. On a lane of 100 m, an arrow 30 m from the end lies 70 m along the centre points.
    const double d = mpGLane->laneRecord()->length() - NetUnits::metresToPixels(mpGuideArrow->distToTerminal);
    QPointF point;
    int index = -1;
    // Without a point at that distance, the index is forced to -1 and the arrow goes to the origin
    // with no rotation.
    if (!points || points->isEmpty() ||
        !gGeometryTools.getPointAndIndexByPointAndDist(points->first(), d, *points, point, index))
        index = -1;
    mSegmIndex = index;
    mArrowPos = index < 0 ? QPointF() : point;
    double angle = 0;
    const double segment = index < 0 ? 0 : mpGLane->segmLength(index);
    // The direction needs a following point and a segment with length; otherwise the angle stays 0
    // and no division by zero occurs.
    if (index >= 0 && index + 1 < points->size() && segment > 0) {
        const QPointF a = points->at(index);
        const QPointF b = points->at(index + 1);
        // The angle runs clockwise from straight up. A segment from (0, 0) to (10, 0) gives
        // acos(0) = 90 degrees; one running left also gives 90 and is turned into 270 below. The
        // clamp keeps rounding from pushing the ratio past 1, where acos has no result.
        double radians = std::acos(std::clamp((a.y() - b.y()) / segment, -1.0, 1.0));
        if (a.x() > b.x())
            radians = 2 * M_PI - radians;
        angle = radians * 180 / M_PI;
    }
    mArrowAngle = angle;
    setPos(mArrowPos);
    setRotation(mArrowAngle);
}

void GGuideArrow::adjust()
{
    init();
    prepareGeometryChange();
}

bool GGuideArrow::validate() const
{
    if (!mpGuideArrow || !mpGLane || !mpGLane->laneRecord())
        return false;
    const double laneMetres = NetUnits::pixelsToMetres(mpGLane->laneRecord()->length());
    // At least 9 m must remain at both ends: a 30 m lane accepts distances from 9 to 21, and a
    // lane under 18 m accepts none.
    return mpGuideArrow->distToTerminal >= 9 && laneMetres - mpGuideArrow->distToTerminal >= 9;
}

QRectF GGuideArrow::boundingRect() const
{
    const double h = NetUnits::metresToPixels(5);
    return QRectF(-h, -h, 2 * h, 2 * h);
}

QPainterPath GGuideArrow::shape() const
{
    // The area that can be clicked is a fixed 4 m square, whatever length the record gives.
    const double h = NetUnits::metresToPixels(2);
    QPainterPath path;
    path.addRect(QRectF(-h, -h, 2 * h, 2 * h));
    return path;
}

void GGuideArrow::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Both the general detail switch and the lane arrow switch must be on.
    if (!NetworkSettings::ofOpenNetwork().display.detailVisible ||
        !NetworkSettings::ofOpenNetwork().display.link.laneArrows)
        return;
    GuideArrowPainter(this, painter).draw();
}

// --- Dragging ---

void GGuideArrow::pressAt(QPointF scenePoint)
{
    update();
    // Kept so that dropAt() can tell a plain click from a drag.
    mPressPos = scenePoint;
}

void GGuideArrow::dropAt(QPointF scenePoint)
{
    if (!(flags() & ItemIsMovable) || !mpGuideArrow || !mpGLane)
        return;
    const QList<QPointF>* points = mpGLane->centerPoints();
    QPointF foot;
    int index = -1;
    if (points)
        gGeometryTools.getNearestProofFromPointToPoints(scenePoint, *points, foot, index, 0);
    // A click without movement, or a lane without a foot point, leaves the record unchanged.
    if (index >= 0 && scenePoint != mPressPos) {
        // validate() reads the record itself, so the new distance is written first and the old one
        // is kept for putting back.
        const double before = mpGuideArrow->distToTerminal;
        mpGuideArrow->distToTerminal = NetUnits::pixelsToMetres(gGeometryTools.distToLastPoint(foot, *points));
        if (!validate()) {
            // Without a view no message appears, but the old distance is still restored.
            if (gpScene && gpScene->view())
                KovaDialogService::instance()->critical(gpScene->view()->window(), QString(),
                                                        gNetWords[NetWord::GuideArrowTooNearEnds], QMessageBox::Ok);
            mpGuideArrow->distToTerminal = before;
        }
    }
    // Placing again is needed after a refused drop too: it puts the item back on the lane from the
    // record, wherever dragging left it.
    init();
    prepareGeometryChange();
    update();
}

void GGuideArrow::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    pressAt(event->scenePos());
    QGraphicsObject::mousePressEvent(event);
}

void GGuideArrow::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The constructor makes the item selectable only, so a drop has an effect only once
    // ItemIsMovable has been set elsewhere.
    if (flags() & ItemIsMovable)
        dropAt(event->scenePos());
    QGraphicsObject::mouseReleaseEvent(event);
}
