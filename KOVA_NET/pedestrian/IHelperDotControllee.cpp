/*
 * Keeps the drag handles of one shape item and ties their visibility to its selection. Selection
 * changes passed to itemChange show or hide the adopted handles, except during a run or while
 * showing is suppressed. A handle drag deselects the shape yet leaves its handles visible, and the
 * release selects it again and calls centerOrigin. The geometry hooks here are neutral defaults
 * for subclasses to override.
 */
#include "IHelperDotControllee.h"

#include <QAbstractGraphicsShapeItem>
#include <QPen>

#include "NetRunState.h"

IHelperDotControllee::IHelperDotControllee(QAbstractGraphicsShapeItem* shapeItem, QObject* parent)
    : QObject(parent), mpShapeItem(shapeItem)
{}

IHelperDotControllee::~IHelperDotControllee() = default;

QPolygonF IHelperDotControllee::getPolygon()
{
    return QPolygonF();
}

void IHelperDotControllee::helpVerifyPos(QPointF&, HelpDotType, int) {}

QPointF IHelperDotControllee::getPos(HelpDotType, int)
{
    return QPointF(0, 0);
}

void IHelperDotControllee::onHelperVertexDoubleClicked(HelpDotType, int) {}

void IHelperDotControllee::onHelperPointMouseReleased(QPointF, HelpDotType, int) {}

void IHelperDotControllee::centerOrigin() {}

void IHelperDotControllee::showHelperPoints(bool show)
{
    for (QGraphicsItem* handle : std::as_const(mlHelperHandles))
        handle->setVisible(show);
}

void IHelperDotControllee::suppressShowHelperPoints(bool suppress)
{
    // Lifting the suppression shows nothing by itself; the handles return at the next selection.
    mbShowAllowed = !suppress;
    if (suppress)
        showHelperPoints(false);
}

double IHelperDotControllee::currentScaled() const
{
    return mpShapeItem ? mpShapeItem->scale() : 1.0;
}

QRectF IHelperDotControllee::getAccurateRect() const
{
    if (!mpShapeItem)
        return QRectF();
    // The bounding rectangle includes half the pen width on each side: with a 4 px pen, a width of
    // 104 comes back as 100.
    const double half = mpShapeItem->pen().style() == Qt::NoPen ? 0.0 : mpShapeItem->pen().widthF() / 2;
    return mpShapeItem->boundingRect().adjusted(half, half, -half, -half);
}

void IHelperDotControllee::itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value)
{
    if (change == QGraphicsItem::ItemScaleChange) {
        emit scaleChange();
        return;
    }
    if (change != QGraphicsItem::ItemSelectedChange)
        return;
    if (NetRunState::isRunning() || !mbShowAllowed)
        return;
    if (value.toBool())
        showHelperPoints(true);
    else if (!mbHandleDragging)
        showHelperPoints(false);
}

void IHelperDotControllee::onHelperRotateAngleChanged(double degrees)
{
    if (mpShapeItem)
        mpShapeItem->setRotation(degrees);
}

void IHelperDotControllee::onHelperDotMoveOnStatusChanged(bool bMoveOn)
{
    // Set before setSelected(false), because itemChange reads it to keep the handles visible when
    // the drag deselects the shape.
    mbHandleDragging = bMoveOn;
    if (!mpShapeItem)
        return;
    if (bMoveOn) {
        mpShapeItem->setSelected(false);
        return;
    }
    mpShapeItem->setSelected(true);
    centerOrigin();
}

void IHelperDotControllee::adoptHandle(QGraphicsItem* handle)
{
    if (!handle)
        return;
    mlHelperHandles.append(handle);
    handle->setParentItem(mpShapeItem);
    handle->setVisible(false);
}

void IHelperDotControllee::forgetHandle(QGraphicsItem* handle)
{
    mlHelperHandles.removeAll(handle);
}

void IHelperDotControllee::deleteAllHandles()
{
    // Iterates over a copy, so a forgetHandle call during a deletion cannot disturb the loop.
    const QList<QGraphicsItem*> handles = mlHelperHandles;
    mlHelperHandles.clear();
    for (QGraphicsItem* handle : handles) {
        handle->setParentItem(nullptr);
        delete handle;
    }
}
