/*
 * Keeps a parking region bound to one lane: the record holds metres, while the end points, the
 * outline and the handles are scene geometry derived from it. The usual path runs from the record
 * through initData, which finds the link, clamps the stretch and places the handles, to
 * boundingPolygon, whose result serves the shape, the bounds and the painting. A dragged handle
 * goes the other way: adjust projects both handles onto the lane and writes the record. Stalls
 * place themselves from the region's record, so they are moved only after it is written. Removal
 * keeps the list of stall items, because undo finds them through it.
 */
#include "GParkingRegion.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "GLane.h"
#include "GLink.h"
#include "GParkingStall.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ItemEndHandles.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "RoadsideParkingGarage.h"
#include "Vertex.h"

// The record is moved in before the body runs, so initData can read it. No stall items exist yet;
// they come through attachStall or rebuildStallItems.
GParkingRegion::GParkingRegion(std::unique_ptr<ParkingRegion> record, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mRecord(std::move(record))
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    initData(true);
}

GParkingRegion::~GParkingRegion()
{
    // The scene owns the stall items; a store entry must not outlive the item.
    roadsideParkingGarageStore().forget(this);
    // The handles are children and go with the item, each with the record it made.
}

// Null without a link or with a lane number outside the link's list, so the result has to be
// tested before use.
GLane* GParkingRegion::lane() const
{
    const int n = mRecord->laneNumber;
    return mpLink && n >= 0 && n < mpLink->mlGLane.size() ? mpLink->mlGLane.at(n) : nullptr;
}

ISection* GParkingRegion::road()
{
    return mpLink;
}

// A null or an item already listed is ignored; an item listed twice would be removed and restored
// twice.
void GParkingRegion::attachStall(GParkingStall* stall)
{
    if (stall && !mStalls.contains(stall))
        mStalls.append(stall);
}

// Writes back to the record where the stretch does not fit the lane. Without a link, a lane or a
// centre line of two points it stops early: the outline stays empty and the record's stretch is
// untouched. Stall items are not moved here, so a caller that already has some calls adjust_ on
// each afterwards.
void GParkingRegion::initData(bool moveHandles)
{
    mpLink = gpScene ? gpScene->findGLinkByLinkID(static_cast<long>(mRecord->linkID)) : nullptr;
    // The scene has to be told while the old bounds still hold, hence before the outline is
    // emptied.
    prepareGeometryChange();
    mOutline.clear();
    if (!mpLink)
        return;
    setZValue(mpLink->zValue() + 0.0001);
    const int n = mRecord->laneNumber;
    // Stalls beside the lane are reached from the lane itself. Stalls inside it are reached from a
    // neighbour: lane 2 from lane 1, and lane 0, which has none to its right, from lane 1. A link
    // of one lane leaves no choice.
    mAccessLane = mRecord->parkingStallPos != 0 || mpLink->mlGLane.size() == 1 ? n : n > 0 ? n - 1 : 1;
    GLane* l = lane();
    if (!l)
        return;
    const QList<QPointF> centre = l->centerBreakPoints();
    if (centre.size() < 2)
        return;
    const double s = lanestrip::sceneScale();
    const double total = gGeometryTools.lengthOfLine(centre);
    // From here f and g are the two ends in scene units, while the record stays in metres; s
    // converts between them.
    double f = mRecord->location / s;
    double g = (mRecord->location + mRecord->length) / s;
    if (g >= total) {
        g = total;
        mRecord->length = (total - f) * s;
    }
    // At least a metre is kept by moving the start back. On a lane of 100 m, location 99.5 and
    // length 10 are first cut to 0.5 m, then become location 99 and length 1.
    if (g - f < 1 / s) {
        f = g - 1 / s;
        mRecord->location = f * s;
        mRecord->length = 1;
    }
    // The start cannot lie before the lane, and the end is kept: location -2 with length 10
    // becomes 0 with 8. This comes last because the step above can push the start below zero; a
    // lane of 0.6 m so gets a region of 0.6 m.
    if (f < 0) {
        f = 0;
        mRecord->location = 0;
        mRecord->length = g * s;
    }
    mStart = gGeometryTools.pointOnLine(centre, f);
    mEnd = g >= total ? centre.last() : gGeometryTools.pointOnLine(centre, g);
    placeHandles(moveHandles);
    mOutline = boundingPolygon();
}

void GParkingRegion::placeHandles(bool moveHandles)
{
    mAdjusting = true;
    itemhandles::place(this, mpStartHandle, mpEndHandle, mStart, mEnd, moveHandles);
    mAdjusting = false;
}

// Takes the stretch from the handles, or, when the link is what moves, the handles from the
// record. The record is written only once the new stretch has passed the length checks.
void GParkingRegion::adjust()
{
    if (mAdjusting)
        return;
    // Moved with its link (a Ctrl-drag, or the link moved under it: the view's move flag): the
    // record stands, the handles follow it.
    if (!mpStartHandle || !mpEndHandle || (gpView && (gpView->isMovingItems() || gpView->mbMoveDrag))) {
        initData(true);
        for (GParkingStall* stall : qAsConst(mStalls))
            stall->adjust_();
        return;
    }
    GLane* l = lane();
    const QList<QPointF> centre = l ? l->centerBreakPoints() : QList<QPointF>();
    if (centre.size() < 2)
        return;
    const double s = lanestrip::sceneScale();
    QPointF a, b;
    int ia = -1, ib = -1;
    // A handle may be dropped anywhere in the scene; only its nearest point on the centre line
    // counts, measured as a distance from the lane's first point.
    gGeometryTools.getNearestProofFromPointToPoints(mpStartHandle->scenePos(), centre, a, ia, 0);
    gGeometryTools.getNearestProofFromPointToPoints(mpEndHandle->scenePos(), centre, b, ib, 0);
    const double f = gGeometryTools.distToFirstPoint(a, centre);
    double g = gGeometryTools.distToFirstPoint(b, centre);
    // Shorter than a metre, or the ends swapped: nothing changes, and the handles stay where
    // they were dropped until a later move gives a stretch.
    if (g - f < 1 / s)
        return;
    const double total = gGeometryTools.lengthOfLine(centre);
    if (g > total) {
        b = centre.last();
        g = total;
    }
    if (g - f < 1 / s) {
        // Clamped at the lane's end to less than a metre: the handles go back.
        placeHandles(true);
        return;
    }
    // The record comes before the stalls' adjust_, which adds each stall's relative place to this
    // location and clamps it to this length.
    mRecord->location = f * s;
    mRecord->length = (g - f) * s;
    mStart = a;
    mEnd = b;
    placeHandles(true);
    prepareGeometryChange();
    mOutline = boundingPolygon();
    for (GParkingStall* stall : qAsConst(mStalls))
        stall->adjust_();
}

// Builds the strip from mStart, mEnd and the record's stalls, so those must be current. Position 0
// fills the lane between its edges, 1 lies along the right edge and 2 along the left; other values
// give an empty outline.
QPolygonF GParkingRegion::boundingPolygon() const
{
    GLane* l = lane();
    if (!l)
        return {};
    const int position = mRecord->parkingStallPos;
    if (position == 0)
        return lanestrip::between(l->leftBreakPoints(), l->rightBreakPoints(), mStart, mEnd);
    if (position != 1 && position != 2)
        return {};
    const QList<QPointF> edge = position == 1 ? l->rightBreakPoints() : l->leftBreakPoints();
    if (edge.size() < 2)
        return {};
    QPointF a, b;
    int ia = -1, ib = -1;
    gGeometryTools.getNearestProofFromPointToPoints(mStart, edge, a, ia, 0);
    gGeometryTools.getNearestProofFromPointToPoints(mEnd, edge, b, ib, 0);
    QList<QPointF> base;
    base << a;
    // The edge's own vertices between the two feet are kept, so the strip follows a bent lane.
    for (int i = ia + 1; i <= ib && i < edge.size(); ++i)
        base << edge.at(i);
    base << b;
    // The offset below goes to one side of the line's direction. Reversing the left edge turns
    // that side outwards, away from the lane.
    if (position == 2)
        std::reverse(base.begin(), base.end());
    // The deepest stall decides: arrangement 4 counts a stall's width, the others its length.
    // Without stalls the depth is 0 and the strip has no area.
    double depth = 0;
    for (const auto& stall : mRecord->stalls)
        depth = std::max(depth, mRecord->arrangeType == 4 ? stall->parkingStallWidth : stall->parkingStallLength);
    QList<QPointF> far;
    gGeometryTools.borderlineBreakPoints(base, depth / lanestrip::sceneScale(), far);
    QPolygonF outline;
    for (const QPointF& p : qAsConst(base))
        outline << p;
    // The far side is walked backwards so that both lines form one ring without crossing.
    for (int i = far.size() - 1; i >= 0; --i)
        outline << far.at(i);
    return outline;
}

QList<QPointF> GParkingRegion::baseGeometry() const
{
    return mOutline.toList();
}

void GParkingRegion::calcRoadCenterLeftRightV3List(QList<QVector3D>& centre, QList<QVector3D>& left,
                                                   QList<QVector3D>& right) const
{
    GLane* l = lane();
    if (!l)
        return;
    centre = l->centerBreakPoint3Ds();
    left = l->leftBreakPoint3Ds();
    right = l->rightBreakPoint3Ds();
}

void GParkingRegion::calcCenterLeftRightPoints(QList<QPointF>&, QList<QPointF>&, QList<QPointF>&) const {}

double GParkingRegion::calcFontSize() const
{
    return std::max(1.0, 1 / lanestrip::sceneScale());
}

void GParkingRegion::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The selection as a press makes it (the item is not movable: a release has nothing else to do).
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

void GParkingRegion::removeAllStall()
{
    if (!gpScene)
        return;
    for (GParkingStall* stall : qAsConst(mStalls))
        gpScene->removeCustomerItem(stall, nullptr, false);
}

// Each new item reads the region's link, height and location in its constructor, so initData must
// have run for the present record.
void GParkingRegion::rebuildStallItems()
{
    removeAllStall();
    mStalls.clear();
    for (const auto& stall : mRecord->stalls) {
        auto* item = new GParkingStall(this, stall);
        if (gpScene)
            gpScene->addCustomerItem(item);
        mStalls.append(item);
    }
    // The strip beside the lane is as deep as its stalls.
    prepareGeometryChange();
    mOutline = boundingPolygon();
}

// The stall pointers stay in mStalls: restoreData with kind 0 asks them for their ids.
void GParkingRegion::clearSubItem()
{
    roadsideParkingGarageStore().removeRoadsideParkingGarage(this);
    removeAllStall();
}

void GParkingRegion::restoreData(void* data, int kind)
{
    if (kind == 0) {
        roadsideParkingGarageStore().restoreRoadsideParkingGarage(this);
        if (gpScene)
            for (GParkingStall* stall : qAsConst(mStalls))
                gpScene->restoreCustomerItem(GParkingStall::Type, static_cast<long>(stall->identification()));
        return;
    }
    if (kind != 2 || !data || !gpScene)
        return;
    // The undo entry keeps its copy (it may be played once only, but it owns it): the values are
    // taken over, and the stalls are those of the items that held the saved stalls.
    const auto* saved = static_cast<const ParkingRegion*>(data);
    for (GParkingStall* stall : qAsConst(mStalls))
        gpScene->removeCustomerItem(stall, nullptr, true);
    mStalls.clear();
    *mRecord = *saved;
    // The assignment also brought the saved stall list. It is emptied and refilled from the
    // restored items' own records, so that item and region share one record again.
    mRecord->stalls.clear();
    for (const auto& copy : saved->stalls) {
        auto* item = dynamic_cast<GParkingStall*>(
            gpScene->restoreCustomerItem(GParkingStall::Type, static_cast<long>(copy->identity)));
        // A stall whose item does not come back is left out of both lists, which keeps them in
        // step.
        if (!item)
            continue;
        ParkingStall& stall = *item->record();
        stall.parkingStallPos = mRecord->parkingStallPos;
        stall.parkingStallArrangeType = mRecord->arrangeType;
        stall.laneNumber = mRecord->laneNumber;
        mRecord->stalls.append(item->record());
        mStalls.append(item);
    }
    // Only now, because the outline's depth depends on the refilled stall list and adjust_ on the
    // clamped location.
    initData(true);
    for (GParkingStall* stall : qAsConst(mStalls))
        stall->adjust_();
}

// Stalls at equal locations keep their order. The record's own stall list is not sorted.
void GParkingRegion::parkingStallPosChange()
{
    std::stable_sort(mStalls.begin(), mStalls.end(), &GParkingStall::comparison);
}

QList<IParkingStall*> GParkingRegion::parkingStalls()
{
    QList<IParkingStall*> list;
    for (GParkingStall* stall : qAsConst(mStalls))
        list.append(stall);
    return list;
}

Online::ParkingLot::DynaParkingRegion GParkingRegion::dynaParkingRegion()
{
    Online::ParkingLot::DynaParkingRegion d;
    d.id = static_cast<long>(mRecord->ID);
    d.name = mRecord->name;
    d.location = mRecord->location;
    d.length = mRecord->length;
    d.roadId = static_cast<long>(mRecord->linkID);
    d.laneNumber = mRecord->laneNumber;
    d.findParkingStallStrategy = mRecord->findParkingStallStrategy;
    d.parkingStallPos = mRecord->parkingStallPos;
    d.arrangeType = mRecord->arrangeType;
    d.firstParkingStallAttract = mRecord->firstAttract;
    d.middleParkingStallAttract = mRecord->midAttract;
    d.lastParkingStallAttract = mRecord->lastAttract;
    d.menaValue = mRecord->menaValue;
    d.variance = mRecord->variance;
    d.parkingSpeed = mRecord->parkingSpeed;
    d.joinGap = mRecord->joinGap;
    d.parkingType = mRecord->parkingType;
    d.attract = mRecord->attract;
    d.startTime = mRecord->startTime;
    d.endTime = mRecord->endTime;
    // The region carries a single stall size, so the last stall's length and width remain; without
    // stalls neither field is set here.
    for (GParkingStall* stall : qAsConst(mStalls)) {
        const ParkingStall& s = *stall->record();
        d.stallLength = s.parkingStallLength;
        d.stallWidth = s.parkingStallWidth;
        d.parkingStalls.append({mRecord->ID, s.parkingStallType, s.location});
    }
    return d;
}

QPainterPath GParkingRegion::shape() const
{
    return lanestrip::closedPath(mOutline);
}

QRectF GParkingRegion::boundingRect() const
{
    const double m = 1 / lanestrip::sceneScale();
    QRectF r = lanestrip::paddedBounds(shape());
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(calcFontSize());
    const QRectF text = QFontMetricsF(font).boundingRect(tr("路边停车场:%1").arg(mRecord->name));
    const QPointF c = (mStart + mEnd) / 2;
    // The label may be turned to any angle, so a square reaching the full text width each way is
    // reserved around the middle: a text 40 wide gets 80 by 80.
    const double half = std::max(text.width(), text.height());
    r = r.united(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
    return r.adjusted(-5 * m, -5 * m, 10 * m, 10 * m);
}

void GParkingRegion::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (mpLink)
        setZValue(mpLink->v3z());
    const double m = 1 / lanestrip::sceneScale();
    if (isSelected()) {
        painter->setPen(QPen(Qt::red, 0.5 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::darkGray);
    } else {
        const QColor colour(98, 255, 0, 130);
        painter->setPen(QPen(colour, 0.2 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(colour);
    }
    painter->drawPath(shape());
    GLane* l = lane();
    if (!l)
        return;
    const QList<QPointF> centre = l->centerBreakPoints();
    const double s = lanestrip::sceneScale();
    const QPointF anchor = gGeometryTools.pointOnLine(centre, (mRecord->location + mRecord->length / 2) / s);
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(anchor, centre, foot, index, 0);
    // The angle needs a segment, that is, the vertex found and the one after it.
    if (index < 0 || index + 1 >= centre.size())
        return;
    const QPointF a = centre.at(index), b = centre.at(index + 1);
    // The two offsets differ by 180 degrees, so the label is turned round on a segment that runs
    // towards smaller x.
    const double angle = gGeometryTools.calcAnge(a, b) - (b.x() < a.x() ? 270 : 90);
    QFont font(QStringLiteral("宋体"));
    // The cast drops the fraction; the size is never below 1, so the result stays a valid point
    // size.
    font.setPointSize(int(calcFontSize()));
    font.setWeight(75);
    painter->save();
    painter->translate(anchor);
    painter->rotate(angle);
    painter->setFont(font);
    painter->setPen(Qt::red);
    const QString text = tr("路边停车场:%1").arg(mRecord->name);
    const QRectF box = QFontMetricsF(font).boundingRect(text);
    // drawText takes the left end of the baseline: half the width back centres the text, and a
    // quarter of the height down brings its middle near the anchor.
    painter->drawText(QPointF(-box.width() / 2, box.height() / 4), text);
    painter->restore();
}
