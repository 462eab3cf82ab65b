/*
 * Draws a round handle and turns its drag into calls on the owner. The owner's scaleChange and
 * rectChange signals make it recompute its size and place. While it is pressed, each position
 * change passes through itemChange(), which limits the point with verifyPosition(), reports it to
 * the owner and then lets Qt move the handle there. mbPressed separates such drags from moves made
 * by the program and keeps the owner's rectChange from repositioning the handle in mid-drag.
 */
#include "TGraphicsHelpModifySizeDotItem.h"

#include <QBrush>
#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPen>

#include "NetUnits.h"

TGraphicsHelpModifySizeDotItem::TGraphicsHelpModifySizeDotItem(HelpDotType type, IHelperDotControllee* owner, int index)
    : mpOwner(owner), mType(type), mIndex(index)
{
    applyTypeStyle();
    setFlag(ItemIsMovable);
    // Without this flag Qt sends no ItemPositionChange, and drags would not reach the owner.
    setFlag(ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setBrush(QBrush(mNormalColor));
    if (mpOwner) {
        connect(mpOwner, &IHelperDotControllee::scaleChange, this, &TGraphicsHelpModifySizeDotItem::updateSize);
        connect(mpOwner, &IHelperDotControllee::rectChange, this, &TGraphicsHelpModifySizeDotItem::updatePosition);
        connect(this, &TGraphicsHelpModifySizeDotItem::moveOnStatusChange, mpOwner,
                &IHelperDotControllee::onHelperDotMoveOnStatusChanged);
    }
    // Runs after the brush is set, since for SegmentCenter it fades the brush's current colour.
    updateSize();
    updatePosition();
    switch (mType) {
    case TopLeft:
    case BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case TopRight:
    case BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case TopCenter:
    case BottomCenter:
        setCursor(Qt::SizeVerCursor);
        break;
    case LeftCenter:
    case RightCenter:
        setCursor(Qt::SizeHorCursor);
        break;
    default:
        break;
    }
}

TGraphicsHelpModifySizeDotItem::~TGraphicsHelpModifySizeDotItem()
{
    qDebug() << "dot delete!!!!!!!";
}

void TGraphicsHelpModifySizeDotItem::applyTypeStyle()
{
    // Starts again from the defaults, so repeated type changes do not multiply the radius further.
    // Side walk points end at 0.8 * 0.65 = 0.52 m and segment centres at 0.4 m.
    mrRadius = 0.8;
    mPenColor = QColor("#F5F8F9");
    mNormalColor = QColor("#4EB4F0");
    mPressedColor = QColor("#8EF4F0");
    if (mType == SideWalkLeftPoint || mType == SideWalkRightPoint) {
        mNormalColor = QColor("#FAA249");
        mPressedColor = QColor("#FAC249");
        mrRadius *= 0.65;
    } else if (mType == SegmentCenter) {
        mPenColor = QColor("#4EB4F0");
        mrRadius *= 0.5;
    }
}

void TGraphicsHelpModifySizeDotItem::setDotType(HelpDotType type)
{
    mType = type;
    applyTypeStyle();
    updateSize();
}

void TGraphicsHelpModifySizeDotItem::setDrawnRadius(double metres)
{
    const double scaled = mpOwner ? mpOwner->currentScaled() : 1.0;
    // Dividing by the owner's scale offsets its magnification: at scale 2 the circle gets half the
    // pixels. A scale of 0 counts as 1 to avoid the division by zero. The circle is centred on the
    // item's origin, so pos() is the handle's centre.
    const double r = NetUnits::metresToPixels(metres) / (scaled == 0 ? 1.0 : scaled);
    setRect(-r, -r, 2 * r, 2 * r);
}

void TGraphicsHelpModifySizeDotItem::updateSize()
{
    const double scaled = mpOwner ? mpOwner->currentScaled() : 1.0;
    setDrawnRadius(mrRadius);
    QPen pen(mPenColor);
    pen.setWidthF(NetUnits::metresToPixels(mrPenWidth) / (scaled == 0 ? 1.0 : scaled));
    setPen(pen);
    if (mType == SegmentCenter) {
        QColor faded = brush().color();
        // Only the fill becomes translucent; the outline keeps its full colour.
        faded.setAlphaF(0.3);
        setBrush(QBrush(faded));
    } else {
        setOpacity(1);
    }
}

void TGraphicsHelpModifySizeDotItem::updatePosition()
{
    // The owner's reaction to a drag can emit rectChange while this handle is still inside its own
    // itemChange(); moving it here would work against the drag.
    if (mbPressed || !mpOwner)
        return;
    const QRectF r = mpOwner->getAccurateRect();
    switch (mType) {
    case TopLeft:
        setPos(r.topLeft());
        break;
    case TopRight:
        setPos(r.topRight());
        break;
    case BottomLeft:
        setPos(r.bottomLeft());
        break;
    case BottomRight:
        setPos(r.bottomRight());
        break;
    case TopCenter:
        setPos(r.center().x(), r.top());
        break;
    case BottomCenter:
        setPos(r.center().x(), r.bottom());
        break;
    case LeftCenter:
        setPos(r.left(), r.center().y());
        break;
    case RightCenter:
        setPos(r.right(), r.center().y());
        break;
    // Polygon handles get no place from the rectangle and stay where they are.
    case PolygonVertex:
    case PolygonEdgeCenter:
        break;
    default:
        setPos(mpOwner->getPos(mType, mIndex));
        break;
    }
}

void TGraphicsHelpModifySizeDotItem::verifyPosition(QPointF& pos)
{
    if (!mpOwner)
        return;
    const QRectF r = mpOwner->getAccurateRect();
    // One metre in pixels, the least distance from the opposite edge; it keeps a drag from turning
    // the rectangle inside out. If a metre were 10 pixels and the right edge at 100, a left handle
    // would stop at x = 90. Corners are limited on both axes, while edge midpoints have the other
    // axis pinned to the centre.
    const double f = NetUnits::metresToPixels(1);
    switch (mType) {
    case TopLeft:
        pos = QPointF(std::min(pos.x(), r.right() - f), std::min(pos.y(), r.bottom() - f));
        break;
    case TopRight:
        pos = QPointF(std::max(pos.x(), r.left() + f), std::min(pos.y(), r.bottom() - f));
        break;
    case BottomLeft:
        pos = QPointF(std::min(pos.x(), r.right() - f), std::max(pos.y(), r.top() + f));
        break;
    case BottomRight:
        pos = QPointF(std::max(pos.x(), r.left() + f), std::max(pos.y(), r.top() + f));
        break;
    case TopCenter:
        pos = QPointF(r.center().x(), std::min(pos.y(), r.bottom() - f));
        break;
    case BottomCenter:
        pos = QPointF(r.center().x(), std::max(pos.y(), r.top() + f));
        break;
    case LeftCenter:
        pos = QPointF(std::min(pos.x(), r.right() - f), r.center().y());
        break;
    case RightCenter:
        pos = QPointF(std::max(pos.x(), r.left() + f), r.center().y());
        break;
    case FanRadius1:
    case FanRadius2:
    case FanEndAngle:
    case FanStartAngle:
    case ControlPoint:
    case SegmentCenter:
        mpOwner->helpVerifyPos(pos, mType, mIndex);
        break;
    // The remaining types pass with their position unchanged.
    default:
        break;
    }
}

QVariant TGraphicsHelpModifySizeDotItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // ItemPositionChange arrives before the move, and the value returned is the one Qt applies.
    // The owner therefore gets the same limited point the handle ends up on. Moves by setPos()
    // outside a drag are not reported, which keeps updatePosition() from feeding back into the
    // owner.
    if (change == ItemPositionChange && mbPressed && scene() && mpOwner) {
        QPointF pos = value.toPointF();
        verifyPosition(pos);
        mpOwner->onHelperPointPositionChanged(pos, mType, mIndex);
        return QGraphicsEllipseItem::itemChange(change, pos);
    }
    return QGraphicsEllipseItem::itemChange(change, value);
}

void TGraphicsHelpModifySizeDotItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    mbPressed = true;
    emit moveOnStatusChange(true);
    setBrush(QBrush(mPressedColor));
    QGraphicsEllipseItem::mousePressEvent(event);
}

void TGraphicsHelpModifySizeDotItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Cleared before the owner is called, so a rectChange it emits in response can put the handle
    // back on its exact place.
    mbPressed = false;
    emit moveOnStatusChange(false);
    setBrush(QBrush(mNormalColor));
    if (mpOwner) {
        // This is the cursor's position in the parent's coordinates, without the limits of
        // verifyPosition(), so it can differ from where the handle stands.
        const QPointF pos = parentItem() ? parentItem()->mapFromScene(event->scenePos()) : event->scenePos();
        mpOwner->onHelperPointMouseReleased(pos, mType, mIndex);
    }
    QGraphicsEllipseItem::mouseReleaseEvent(event);
}

void TGraphicsHelpModifySizeDotItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // Only the circle grows; the pen width stays. An updateSize() during the hover returns it to
    // the normal radius.
    setDrawnRadius(2.0);
    QGraphicsEllipseItem::hoverEnterEvent(event);
}

void TGraphicsHelpModifySizeDotItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setDrawnRadius(mrRadius);
    QGraphicsEllipseItem::hoverLeaveEvent(event);
}
