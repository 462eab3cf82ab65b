/*
 * Shows a lane-change restriction as a strip on its lane and converts between the record's metres
 * and distances along the lane in scene units. Data flows two ways: a new record places the
 * handles, while a dragged handle is projected onto the lane, changes the record and is written
 * back to the lane. In both cases the outline is rebuilt from the record afterwards, and shape,
 * boundingRect and paint rely on that stored outline. A flag keeps the item's own handle moves
 * from starting the second path.
 */
#include "GLimitLane.h"

#include <QAction>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "GLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsView.h"
#include "ItemEndHandles.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "ToolsItemUnits.h"
#include "Vertex.h"

namespace {
// A guarded pointer: once the action is deleted it reads as null, and the strips count as switched
// off.
QPointer<QAction> gLimitLaneAction;

// The part of the polyline between the distances d1 <= d2 from its first point, from the d2 end
// back to the d1 end.
QList<QPointF> cutBackwards(const QList<QPointF>& points, double d1, double d2)
{
    QList<QPointF> cut;
    if (points.size() < 2)
        return cut;
    cut.append(gGeometryTools.pointOnLine(points, d2));
    double along = 0;
    // Inner points are prepended because the result runs backwards. For vertices at distances 0,
    // 10, 20 and 30 with d1 = 5 and d2 = 25, the result lies at 25, 20, 10 and 5. The strict
    // comparison keeps a vertex lying exactly on a cut from appearing twice.
    QList<QPointF> inner;
    for (int i = 1; i < points.size() - 1; ++i) {
        along += QLineF(points.at(i - 1), points.at(i)).length();
        if (along > d1 && along < d2)
            inner.prepend(points.at(i));
    }
    cut += inner;
    cut.append(gGeometryTools.pointOnLine(points, d1));
    return cut;
}

QPointF towards(const QPointF& from, const QPointF& to, double dist)
{
    return gGeometryTools.pointOnLine(from, to, dist);
}
} // namespace

GLimitLane::GLimitLane(const _LaneLimitChange& record, GLane* lane, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mRecord(record), mpLane(lane)
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    if (!mpLane)
        return;
    if (GLink* link = GLink::iToGLink(mpLane->link())) {
        setParentItem(link);
        setZValue(link->zValue() + 9.0111e-5);
    }
    // Runs after the parent is set, because the outline is stored in item coordinates and these
    // depend on the parent's placement.
    calcTeminalVertex(mpLane->rightBreakPoints(), true);
    mOutline = boundingPolygon();
}

// The handles are children and go with the item, each with the record it made.
GLimitLane::~GLimitLane() = default;

void GLimitLane::setLimitLaneAction(QAction* action)
{
    gLimitLaneAction = action;
}

bool GLimitLane::limitLaneActionChecked()
{
    return gLimitLaneAction && gLimitLaneAction->isChecked();
}

ISection* GLimitLane::road()
{
    return mpLane ? dynamic_cast<ISection*>(mpLane->link()) : nullptr;
}

// Changes this item's copy only; the write to the lane's list happens in adjust.
void GLimitLane::setRecord(const _LaneLimitChange& record)
{
    mRecord = record;
    calcTeminalVertex();
}

void GLimitLane::calcTeminalVertex()
{
    if (!mpLane)
        return;
    calcTeminalVertex(mpLane->centerBreakPoints(), true);
    // boundingRect depends on mOutline, not directly on the record, so the announcement belongs
    // just before the outline is replaced.
    prepareGeometryChange();
    mOutline = boundingPolygon();
}

void GLimitLane::calcTeminalVertex(const QList<QPointF>& points, bool moveHandles)
{
    if (points.size() < 2)
        return;
    const double s = toolsitems::networkScale();
    const double total = gGeometryTools.lengthOfLine(points);
    // A record that no longer fits its lane still gets both ends on it.
    const double f = std::clamp(mRecord.location / s, 0.0, total);
    // The end is limited to the range from f to the lane's end, and a restriction running past it
    // is shortened in the record too. With s = 0.5, a total of 100, location 40 and length 20, f
    // is 80, the end is cut from 120 to 100, and the length becomes 10.
    double g = std::clamp((mRecord.location + mRecord.length) / s, f, total);
    if ((mRecord.location + mRecord.length) / s >= total) {
        g = total;
        mRecord.length = (total - f) * s;
    }
    mStartPoint = gGeometryTools.pointOnLine(points, f);
    mEndPoint = g >= total ? points.last() : gGeometryTools.pointOnLine(points, g);
    placeHandles(moveHandles);
}

void GLimitLane::placeHandles(bool moveHandles)
{
    // Moving a handle can call adjust, which would read the handles while only one of them is in
    // place. The flag makes that call return at once.
    mAdjusting = true;
    itemhandles::place(this, mpStartHandle, mpEndHandle, mStartPoint, mEndPoint, moveHandles);
    mAdjusting = false;
}

void GLimitLane::adjust()
{
    if (mAdjusting || !mpStartHandle || !mpEndHandle || !mpLane)
        return;
    const QList<QPointF> points = mpLane->rightBreakPoints();
    if (points.size() < 2)
        return;
    if (gpView && gpView->mbMoveDrag) {
        // The lane moves under the handles: the restriction keeps its place on the lane, and the
        // handles (left where the lane was) follow it instead of moving it.
        calcTeminalVertex(points, true);
        prepareGeometryChange();
        mOutline = boundingPolygon();
        return;
    }
    const double s = toolsitems::networkScale();
    QPointF foot1, foot2;
    int index1 = -1, index2 = -1;
    // Scene positions are used because the lane's points are scene coordinates, while a handle's
    // own position is relative to this item.
    gGeometryTools.getNearestProofFromPointToPoints(mpStartHandle->scenePos(), points, foot1, index1, 0);
    gGeometryTools.getNearestProofFromPointToPoints(mpEndHandle->scenePos(), points, foot2, index2, 0);
    double d1 = index1 < 0 ? 0 : gGeometryTools.distToFirstPoint(foot1, points);
    double d2 = index2 < 0 ? 0 : gGeometryTools.distToFirstPoint(foot2, points);
    const double total = gGeometryTools.lengthOfLine(points);
    // With no projection found, the start falls back to the lane's first point. Distance and foot
    // are set together so that the record and the handle agree.
    if (d1 < 0 || index1 < 0) {
        d1 = 0;
        foot1 = points.first();
    }
    if (d2 > total) {
        d2 = total;
        foot2 = points.last();
    }
    // The record changes only if the end lies at least one metre beyond the start. With s = 0.5
    // that is 2 scene units, so feet at 20 and 60 give location 10 and length 20. A shorter span,
    // or handles that have passed each other, keeps the old location and length.
    if (d2 - d1 >= 1 / s) {
        mRecord.location = d1 * s;
        mRecord.length = (d2 - d1) * s;
    }
    mStartPoint = foot1;
    mEndPoint = foot2;
    // Puts the handles on their projections, so one dragged off the lane returns to its edge.
    placeHandles(true);
    prepareGeometryChange();
    mOutline = boundingPolygon();
    mpLane->updateLimitChange(mRecord);
}

// Deletes by id from the lane's list only; the item itself stays in existence.
bool GLimitLane::clearData()
{
    if (mpLane)
        mpLane->delLimitChange(mRecord.id);
    return true;
}

QPolygonF GLimitLane::boundingPolygon() const
{
    QPolygonF band;
    if (!mpLane)
        return band;
    const double s = toolsitems::networkScale();
    const QList<QPointF> right = mpLane->rightBreakPoints();
    const QList<QPointF> left = mpLane->leftBreakPoints();
    const double d1 = mRecord.location / s;
    const double d2 = (mRecord.location + mRecord.length) / s;
    // Each edge is cut at the same share of its own length, so that curved edges stay paired.
    const double rightLength = gGeometryTools.lengthOfLine(right);
    const double leftLength = gGeometryTools.lengthOfLine(left);
    // Also protects the division below from a zero length.
    if (rightLength <= 0 || leftLength <= 0)
        return band;
    // On a bend the edges differ in length. With 100 on the right and 110 on the left, k is 1.1,
    // and a cut from 20 to 40 on the right becomes 22 to 44 on the left.
    const double k = leftLength / rightLength;
    const QList<QPointF> rc = cutBackwards(right, d1, std::min(d2, rightLength));
    const QList<QPointF> lc = cutBackwards(left, d1 * k, std::min(d2 * k, leftLength));
    // The edges can have different numbers of inner vertices within the cut, so pairing stops at
    // the shorter list.
    const int n = std::min(rc.size(), lc.size());
    // The far side is walked from the restriction's end to its start and the near side back again,
    // which makes the points a ring around the strip instead of a crossed figure.
    for (int j = 0; j < n; ++j)
        band << towards(rc.at(j), lc.at(j), 1.5 / s);
    for (int j = n - 1; j >= 0; --j)
        band << towards(rc.at(j), lc.at(j), 0.5 / s);
    return mapFromScene(band);
}

QPainterPath GLimitLane::shape() const
{
    QPainterPath path;
    path.addPolygon(mOutline);
    path.closeSubpath();
    return path;
}

QRectF GLimitLane::boundingRect() const
{
    const double margin = 5 / toolsitems::networkScale();
    return shape().boundingRect().adjusted(-margin, -margin, margin, margin);
}

void GLimitLane::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool toolOn = limitLaneActionChecked();
    // The handles are switched while painting, so a change of the action takes effect at the next
    // repaint.
    for (GVertex* handle : {mpStartHandle, mpEndHandle})
        if (handle)
            handle->setVisible(toolOn);
    const double width = 0.05 / toolsitems::networkScale();
    // The strip is drawn transparent rather than hidden: a hidden item is not painted, and its
    // handles could then not be switched back on here. A running simulation blanks the strip but
    // does not affect the handles.
    if (NetworkSettings::ofOpenNetwork().display.simuRunning || !toolOn) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::transparent);
    } else if (isSelected()) {
        painter->setPen(QPen(Qt::yellow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::yellow);
    } else {
        painter->setPen(QPen(QColor(255, 255, 255, 60), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::white);
    }
    painter->drawPath(shape());
}

void GLimitLane::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
}

QVariant GLimitLane::extension(const QVariant& variant) const
{
    if (variant.toInt() != toolsitems::kExtensionOutline || mOutline.isEmpty())
        return QVariant();
    // The mean is that of the vertices, not of the area. Corners (2, 2), (4, 2), (4, 4) and (2, 4)
    // have the mean (3, 3) and come out between -1 and 1. The empty outline was turned away above,
    // so the division has a nonzero count.
    QPointF mean;
    for (const QPointF& p : mOutline)
        mean += p;
    mean /= mOutline.size();
    return QVariant::fromValue(mOutline.translated(-mean));
}
