#include "GTollPoint.h"

#include <cmath>

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Configuration.h"
#include "GTollLane.h"
#include "GeometryTools.h"
#include "LaneStrip.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetworkChanges.h"
#include "NetworkSettings.h"
#include "ScriptValueBounds.h"
#include "TollParkingTimeDisStore.h"

GTollPoint::GTollPoint(GTollLane* lane, const QSharedPointer<TollPoint>& record, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mpLane(lane), mRecord(record)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemSendsGeometryChanges, true); // a drag onto another toll point is pushed aside
    if (mpLane) {
        setZValue(mpLane->zValue() + 0.001);
        // A sibling of its toll lane under the road's item, not its child: the scene owns and
        // deletes every customer item, so none may own another.
        setParentItem(mpLane->parentItem());
        connect(this, &GTollPoint::positionChange, mpLane, &GTollLane::tollPointPosChange);
        mOffset = mRecord->location - mpLane->record()->location;
    }
    mOutline = boundingPolygon();
}

double GTollPoint::distToStartPoint()
{
    return mRecord->location / lanestrip::sceneScale();
}

double GTollPoint::length()
{
    return mRecord->length / lanestrip::sceneScale();
}

ISection* GTollPoint::road()
{
    if (mpRoad)
        return mpRoad;
    return mpLane ? mpLane->road() : nullptr;
}

long GTollPoint::tollLaneId()
{
    return mpLane ? static_cast<long>(mpLane->record()->ID) : 0;
}

ITollLane* GTollPoint::tollLane()
{
    return mpLane;
}

// A value the next open would refuse, or a type no toll point serves, is not taken (false, and
// the log says why), whoever calls.
bool GTollPoint::setTollType(int type)
{
    if (!ScriptValueBounds::setterTakes("ITollPoint.setTollType", type))
        return false;
    mRecord->tollType = type;
    return true;
}

bool GTollPoint::setTimeDisId(int id)
{
    if (!ScriptValueBounds::setterTakes("ITollPoint.setTimeDisId", id))
        return false;
    const QString unknown = tollParkingTimeDisStore().unknownSetRefusal(id);
    if (!unknown.isEmpty()) {
        qWarning().noquote() << QStringLiteral("ITollPoint.setTimeDisId(%1) refused: %2").arg(id).arg(unknown);
        return false;
    }
    mRecord->timeDisId = id;
    return true;
}

QPolygonF GTollPoint::boundingPolygon() const
{
    if (!mpLane || !mpLane->lane())
        return {};
    const QList<QPointF> centre = mpLane->centreLine();
    if (centre.size() < 2)
        return {};
    const double s = lanestrip::sceneScale();
    const QPointF a = gGeometryTools.pointOnLine(centre, mRecord->location / s);
    const QPointF b = gGeometryTools.pointOnLine(centre, (mRecord->location + mRecord->length) / s);
    return mapFromScene(lanestrip::between(mpLane->leftLine(), mpLane->rightLine(), a, b));
}

void GTollPoint::clampInsideLane()
{
    const TollLane& lane = *mpLane->record();
    if (mRecord->location < lane.location)
        mRecord->location = lane.location + 0.01;
    else if (mRecord->location + mRecord->length > lane.location + lane.length)
        mRecord->location = lane.location + lane.length - mRecord->length - 0.01;
}

void GTollPoint::adjust_()
{
    if (!mpLane)
        return;
    setZValue(mpLane->zValue() + 0.009);
    if (mpLane->lane()) {
        mRecord->location = mOffset + mpLane->record()->location;
        clampInsideLane();
    }
    prepareGeometryChange();
    mOutline = boundingPolygon();
}

void GTollPoint::moveStartTo(double along)
{
    if (!mpLane || !mpLane->lane())
        return;
    mRecord->location = along * lanestrip::sceneScale();
    clampInsideLane();
    mOffset = mRecord->location - mpLane->record()->location;
    prepareGeometryChange();
    mOutline = boundingPolygon();
    emit positionChange();
}

void GTollPoint::restoreOnLane(const QSharedPointer<TollPoint>& record)
{
    prepareGeometryChange();
    mRecord = record;
    if (mpLane) {
        if (mpLane->parentItem() && parentItem() != mpLane->parentItem())
            setParentItem(mpLane->parentItem());
        mOffset = mRecord->location - mpLane->record()->location;
    }
    mOutline = boundingPolygon();
    update();
}

double GTollPoint::alongCentre(const QPointF& scenePoint) const
{
    const QList<QPointF> centre = mpLane ? mpLane->centreLine() : QList<QPointF>();
    if (centre.size() < 2)
        return -1;
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(scenePoint, centre, foot, index, 0);
    if (index < 0 || index >= centre.size())
        return -1;
    return gGeometryTools.distToFirstPoint(foot, centre);
}

void GTollPoint::restoreData(void*, int mode)
{
    if (mode == 0 && mpLane) {
        mpLane->addGtollPoint(this);
        adjust_();
    }
}

void GTollPoint::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!mpLane || !mpLane->lane())
        return; // a toll point on a connector does not move
    if (event->button() == Qt::LeftButton && (flags() & ItemIsMovable)) {
        mDragging = true;
        mPush = QPointF();
        const double along = alongCentre(event->scenePos());
        mGrabOffset = along >= 0 ? along - mRecord->location / lanestrip::sceneScale() : 0;
    }
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

void GTollPoint::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    if ((flags() & ItemIsMovable) && mDragging)
        CustomerGraphicsObject::mouseMoveEvent(event);
}

void GTollPoint::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if ((flags() & ItemIsMovable) && mDragging && mpLane && mpLane->lane()) {
        // Where the pointer left the point, moved by the last push beside another toll point.
        QPointF push = mPush;
        if (parentItem())
            push = parentItem()->mapToScene(mPush) - parentItem()->mapToScene(QPointF());
        const double along = alongCentre(event->scenePos() + push);
        mDragging = false;
        // Back at (0, 0) before the outline is made again: it is taken from the scene.
        setPos(0, 0);
        if (along >= 0) {
            const double before = mRecord->location;
            moveStartTo(along - mGrabOffset);
            // A drag records no undo step: the moved point is a change of the network to save.
            if (mRecord->location != before)
                NetworkChanges::ofOpenNetwork().markChanged();
            return;
        }
    }
    setPos(0, 0);
    prepareGeometryChange();
    mOutline = boundingPolygon();
    emit positionChange();
}

QVariant GTollPoint::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Only a drag is pushed: the release puts the item back at (0, 0) wherever it lies.
    if ((change == ItemPositionChange || change == ItemPositionHasChanged) && scene() && mDragging && !mPushing) {
        const QPointF proposed = value.toPointF();
        if (change == ItemPositionChange)
            mPush = QPointF(); // a new position from the pointer
        const QPointF kept = besideOtherPoint(proposed);
        if (kept != proposed) {
            mPush += kept - proposed;
            mPushing = true;
            setPos(kept);
            mPushing = false;
            return kept;
        }
    }
    return CustomerGraphicsObject::itemChange(change, value);
}

QPointF GTollPoint::besideOtherPoint(const QPointF& proposed) const
{
    const QGraphicsItem* other = nullptr;
    for (const QGraphicsItem* item : collidingItems(Qt::IntersectsItemShape))
        if (item->type() == Type) {
            other = item;
            break;
        }
    if (!other)
        return proposed;
    // Both rectangles in this item's parent coordinates: the other's bounds where it lies, this
    // one's bounds at the proposed position.
    const QRectF r =
        parentItem() ? parentItem()->mapRectFromScene(other->sceneBoundingRect()) : other->sceneBoundingRect();
    const QRectF own = boundingRect().translated(proposed);
    auto widerInX = [](const QPointF& corner, const QPointF& facing) {
        return std::abs(corner.x() - facing.x()) > std::abs(corner.y() - facing.y());
    };
    // The first corner of this item inside the other's rectangle decides; the item moves along
    // the axis on which the two overlap less, 2 units clear of the other's rectangle.
    const QPointF below(0, r.bottom() + 2 - own.top());
    const QPointF above(0, r.top() - 2 - own.bottom());
    const QPointF right(r.right() + 2 - own.left(), 0);
    const QPointF left(r.left() - 2 - own.right(), 0);
    if (r.contains(own.topLeft()))
        return proposed + (widerInX(own.topLeft(), r.bottomRight()) ? below : right);
    if (r.contains(own.topRight()))
        return proposed + (widerInX(own.topRight(), r.bottomLeft()) ? below : left);
    if (r.contains(own.bottomLeft()))
        return proposed + (widerInX(own.bottomLeft(), r.topRight()) ? above : right);
    if (r.contains(own.bottomRight()))
        return proposed + (widerInX(own.bottomRight(), r.topLeft()) ? above : left);
    return proposed;
}

QPainterPath GTollPoint::shape() const
{
    return lanestrip::closedPath(mOutline);
}

QRectF GTollPoint::boundingRect() const
{
    return lanestrip::paddedBounds(shape());
}

void GTollPoint::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::NoPen);
    if (!NetworkSettings::ofOpenNetwork().display.simuRunning ||
        NetworkSettings::ofOpenNetwork().display.facilities.tollPoints)
        painter->setBrush(mRecord->enabled ? QColor(98, 255, 0, 130) : QColor(163, 227, 154, 160));
    else
        painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape());
}
