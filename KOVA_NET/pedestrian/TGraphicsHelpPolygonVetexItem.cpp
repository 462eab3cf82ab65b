/*
 * Draws a handle for a polygon's vertex or edge midpoint, selected by mType, with mIndex naming
 * the vertex or the edge's first end. Unlike a handle that reports every step, a drag here only
 * redraws two dashed preview lines, and the owner receives the new position on release. The
 * owner's rectChange then brings the handle to its place through updatePosition(), which does
 * nothing while mbPressed is set. Preview lines exist from press to release.
 */
#include "TGraphicsHelpPolygonVetexItem.h"

#include <QBrush>
#include <QDebug>
#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainterPath>
#include <QPen>

#include "NetUnits.h"
#include "TGraphicsPolygonItem.h"

TGraphicsHelpPolygonVetexItem::TGraphicsHelpPolygonVetexItem(int index, TGraphicsPolygonItem* owner)
    : mIndex(index), mpOwner(owner)
{
    setFlag(ItemIsMovable);
    // Needed for keyboard focus, without which keyPressEvent() would not see the Delete key.
    setFlag(ItemIsFocusable);
    setFlag(ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    if (IHelperDotControllee* o = owner ? static_cast<IHelperDotControllee*>(owner) : nullptr) {
        connect(o, &IHelperDotControllee::scaleChange, this, &TGraphicsHelpPolygonVetexItem::updateSize);
        connect(o, &IHelperDotControllee::rectChange, this, &TGraphicsHelpPolygonVetexItem::updatePosition);
        connect(this, &TGraphicsHelpPolygonVetexItem::moveOnStatusChange, o,
                &IHelperDotControllee::onHelperDotMoveOnStatusChanged);
    }
    updateSize();
    updatePosition();
}

TGraphicsHelpPolygonVetexItem::~TGraphicsHelpPolygonVetexItem()
{
    deletePreviews();
}

IHelperDotControllee* TGraphicsHelpPolygonVetexItem::owner() const
{
    return mpOwner ? static_cast<IHelperDotControllee*>(mpOwner) : nullptr;
}

void TGraphicsHelpPolygonVetexItem::setDrawnRadius(double metres)
{
    const double scaled = owner() ? owner()->currentScaled() : 1.0;
    const double r = NetUnits::metresToPixels(metres) / (scaled == 0 ? 1.0 : scaled);
    setRect(-r, -r, 2 * r, 2 * r);
}

void TGraphicsHelpPolygonVetexItem::updateSize()
{
    const double scaled = owner() ? owner()->currentScaled() : 1.0;
    setDrawnRadius(mrRadius);
    QPen pen(mPenColor);
    pen.setWidthF(NetUnits::metresToPixels(mrPenWidth) / (scaled == 0 ? 1.0 : scaled));
    setPen(pen);
    setBrush(QBrush(mNormalColor));
    // Fades the whole handle, outline included, to set edge midpoints apart from real vertices.
    setOpacity(mType == PolygonEdgeCenter ? 0.3 : 1.0);
}

void TGraphicsHelpPolygonVetexItem::updatePosition()
{
    if (mbPressed || !owner())
        return;
    const QPolygonF polygon = owner()->getPolygon();
    const int n = polygon.size();
    // Also covers an empty polygon, so the modulo below never divides by zero. The last edge wraps
    // round: with four points, edge 3 has its midpoint between points 3 and 0.
    if (mIndex < 0 || mIndex >= n)
        return;
    if (mType == PolygonVertex)
        setPos(polygon.at(mIndex));
    else if (mType == PolygonEdgeCenter)
        setPos((polygon.at(mIndex) + polygon.at((mIndex + 1) % n)) / 2);
}

void TGraphicsHelpPolygonVetexItem::setDotType(HelpDotType type)
{
    mType = type;
    // Raises vertices above sibling handles left at the default z of 0, so a vertex gets the mouse
    // first where they overlap. The place is not recomputed here; setDotIndex() or the next
    // rectChange does that.
    if (type == PolygonVertex)
        setZValue(1);
    updateSize();
}

void TGraphicsHelpPolygonVetexItem::setDotIndex(int index)
{
    mIndex = index;
    updatePosition();
}

void TGraphicsHelpPolygonVetexItem::deletePreviews()
{
    // The lines are children of the handle's parent, not of the handle, so they would outlive it
    // unless deleted here. Resetting the pointers makes repeated calls harmless; press, release
    // and the destructor all come through here.
    for (QGraphicsPathItem** line : {&mpPreviewLine1, &mpPreviewLine2}) {
        if (!*line)
            continue;
        (*line)->setParentItem(nullptr);
        delete *line;
        *line = nullptr;
    }
}

void TGraphicsHelpPolygonVetexItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    mbPressed = true;
    emit moveOnStatusChange(true);
    // A second press without a release in between would otherwise lose the pointers to the earlier
    // lines and leave them on screen.
    deletePreviews();
    QPen dashed(Qt::red);
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(NetUnits::metresToPixels(0.2));
    // Sharing the handle's parent puts the lines in the same coordinates as the polygon's points.
    mpPreviewLine1 = new QGraphicsPathItem(parentItem());
    mpPreviewLine2 = new QGraphicsPathItem(parentItem());
    mpPreviewLine1->setPen(dashed);
    mpPreviewLine2->setPen(dashed);
    setBrush(QBrush(mPressedColor));
    QGraphicsEllipseItem::mousePressEvent(event);
}

void TGraphicsHelpPolygonVetexItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (mbPressed && mpPreviewLine1 && mpPreviewLine2 && owner()) {
        const QPointF p = parentItem() ? parentItem()->mapFromScene(event->scenePos()) : event->scenePos();
        const QPolygonF polygon = owner()->getPolygon();
        const int n = polygon.size();
        if (n > 0 && mIndex >= 0 && mIndex < n) {
            // A vertex is previewed between its two neighbours, an edge midpoint as if the edge
            // were split at the cursor. With four points, vertex 0 gives lines from 3 to the
            // cursor and on to 1; edge 3 gives 3, cursor, 0. Adding n - 1 instead of subtracting 1
            // keeps the index from going negative at vertex 0.
            const QPointF from = mType == PolygonVertex ? polygon.at((mIndex + n - 1) % n) : polygon.at(mIndex);
            QPainterPath first(from);
            first.lineTo(p);
            QPainterPath second(p);
            second.lineTo(polygon.at((mIndex + 1) % n));
            mpPreviewLine1->setPath(first);
            mpPreviewLine2->setPath(second);
        }
    }
    QGraphicsEllipseItem::mouseMoveEvent(event);
}

void TGraphicsHelpPolygonVetexItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (mbPressed) {
        // Cleared before the owner is told, so that its rectChange can already reposition this
        // handle.
        mbPressed = false;
        const QPointF pos = parentItem() ? parentItem()->mapFromScene(event->scenePos()) : event->scenePos();
        qDebug() << "release pos:" << pos;
        // The handle is still used after this call, for the signal, the previews and the base
        // handler, so the owner must not delete it during the call.
        if (owner())
            owner()->onHelperPointPositionChanged(pos, mType, mIndex);
        emit moveOnStatusChange(false);
        deletePreviews();
        setBrush(QBrush(mNormalColor));
    }
    QGraphicsEllipseItem::mouseReleaseEvent(event);
}

void TGraphicsHelpPolygonVetexItem::keyPressEvent(QKeyEvent* event)
{
    // Delete on a vertex takes the same owner call as a double click. The base handler runs
    // afterwards, so here too the handle has to outlive the call.
    if (event->key() == Qt::Key_Delete && mType == PolygonVertex && owner())
        owner()->onHelperVertexDoubleClicked(PolygonVertex, mIndex);
    QGraphicsEllipseItem::keyPressEvent(event);
}

void TGraphicsHelpPolygonVetexItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // Hovering doubles this handle's own radius; leaving restores it.
    setDrawnRadius(2 * mrRadius);
    QGraphicsEllipseItem::hoverEnterEvent(event);
}

void TGraphicsHelpPolygonVetexItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setDrawnRadius(mrRadius);
    QGraphicsEllipseItem::hoverLeaveEvent(event);
}
