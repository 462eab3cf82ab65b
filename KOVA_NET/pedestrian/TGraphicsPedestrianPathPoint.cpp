/*
 * Implements the behaviour shared by path points: a disc that grows under the cursor, shows its
 * selection and can be dragged. A drag hides the real point and shows a top-level copy instead. On
 * release the verifier judges the new position, and a refused point goes back to where the press
 * found it. While NetRunState reports a run, itemChange blocks position changes.
 */
#include "TGraphicsPedestrianPathPoint.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QTransform>

#include "DBTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IPedestrianPathConnectivityVerifier.h"
#include "IdAllocator.h"
#include "NetRunState.h"
#include "NetUnits.h"
#include "PedestrianItemCast.h"

namespace {
QPainterPath disc(double metres)
{
    const double r = NetUnits::metresToPixels(metres);
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), r, r);
    return path;
}
} // namespace

TGraphicsPedestrianPathPoint::TGraphicsPedestrianPathPoint(IPedestrianPathConnectivityVerifier* verifier,
                                                           QGraphicsItem* parent, bool newId)
    : IPedestrianPathPoint(parent), mpVerifier(verifier)
{
    // The id stays 0 when the allocator fails or newId is false.
    if (newId) {
        long id = 0;
        if (IdAllocator::current().next(QStringLiteral("PedestrianPathPoint"), id))
            mlId = id;
    }
    setFlag(ItemIsMovable);
    setFlag(ItemIsSelectable);
    // Without this flag Qt doesn't send the position changes that itemChange refuses during a run.
    setFlag(ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setPath(disc(mrRadius));
    setPen(Qt::NoPen);
    setKindColor(Qt::yellow);
}

TGraphicsPedestrianPathPoint::~TGraphicsPedestrianPathPoint()
{
    if (isSelected()) {
        setSelected(false);
        if (gpView && gpView->mpCurrentItem == this)
            gpView->mpCurrentItem = nullptr;
    }
    // Derived destructors have already run here, so type() answers the middle-point kind even for
    // a start or end point.
    emit sigPointRemoved(this);
    removeDragProxy();
}

TGraphicsPedestrianPathPoint* TGraphicsPedestrianPathPoint::fromItem(QGraphicsItem* item)
{
    return PedestrianItemCast::pathPoint(item);
}

void TGraphicsPedestrianPathPoint::setKindColor(const QColor& color)
{
    setBrush(QBrush(color));
}

QPointF TGraphicsPedestrianPathPoint::getScenePos(UnitOfMeasure unit)
{
    if (!parentItem())
        return QPointF(0, 0);
    // pos() is in the parent's coordinates, so the parent has to do the mapping; a point without a
    // parent answers (0, 0) wherever it lies.
    return NetUnits::toUnit(parentItem()->mapToScene(pos()), unit);
}

void TGraphicsPedestrianPathPoint::setRadius(double metres)
{
    setPath(disc(metres));
}

void TGraphicsPedestrianPathPoint::updateRelatedPaths()
{
    if (mpVerifier)
        mpVerifier->updateRelatedPaths(this);
}

void TGraphicsPedestrianPathPoint::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    // A factor of 2 moves a point from (100, 40) to (50, 20) and halves its disc; zero is refused
    // because of the division.
    const QTransform shrink = QTransform::fromScale(1 / factor, 1 / factor);
    setPos(shrink.map(pos()));
    setPath(shrink.map(path()));
}

IGraphicsRegionItem* TGraphicsPedestrianPathPoint::area() const
{
    return PedestrianItemCast::region(parentItem());
}

// Not virtual: through a pointer to this class even a start or end point yields a middle-point
// record.
PedestrianPathMiddlePoint TGraphicsPedestrianPathPoint::getDbData()
{
    IGraphicsRegionItem* host = area();
    return PedestrianPathMiddlePoint(mlId, host ? host->getId() : 0, pos());
}

void TGraphicsPedestrianPathPoint::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!widget)
        return;
    QStyleOptionGraphicsItem plain(*option);
    // Dropping the selected state suppresses Qt's standard selection frame; the dashed outline
    // below replaces it.
    plain.state &= ~QStyle::State_Selected;
    QGraphicsPathItem::paint(painter, &plain, widget);
    if (option->state & QStyle::State_Selected) {
        QPen outline(Qt::white, NetUnits::metresToPixels(0.2), Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(shape());
    }
}

void TGraphicsPedestrianPathPoint::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    setRadius(2 * mrRadius);
    IPedestrianPathPoint::hoverEnterEvent(event);
}

void TGraphicsPedestrianPathPoint::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setRadius(mrRadius);
    IPedestrianPathPoint::hoverLeaveEvent(event);
}

void TGraphicsPedestrianPathPoint::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    if (left)
        mPressPos = pos();
    // Clearing first leaves this point as the only selected item once the base class has handled a
    // left press.
    if (gpScene)
        gpScene->clearSelection();
    IPedestrianPathPoint::mousePressEvent(event);
    const int kind = type();
    const bool pointKind =
        kind == NetItemType::GPedestrianPathPointType || kind == NetItemType::GPedestrianPathStartPointType ||
        kind == NetItemType::GPedestrianPathEndPointType || kind == NetItemType::GPedestrianDecisionPointType;
    if (left && parentItem() && !mpDragProxy && pointKind && scene()) {
        // The copy sits at scene level with a high z value, so it is drawn above items of lower z
        // whatever area they belong to; the original turns transparent but keeps receiving the
        // mouse.
        mpDragProxy = new QGraphicsPathItem(path());
        mpDragProxy->setPen(pen());
        mpDragProxy->setBrush(brush());
        mpDragProxy->setZValue(10000);
        scene()->addItem(mpDragProxy);
        mpDragProxy->setPos(scenePos());
        setOpacity(0);
    }
}

void TGraphicsPedestrianPathPoint::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (mpDragProxy)
        mpDragProxy->setPos(event->scenePos());
    IPedestrianPathPoint::mouseMoveEvent(event);
}

void TGraphicsPedestrianPathPoint::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    // The base class has already moved the point, so the verifier sees the new position; a click
    // without movement skips the check.
    if (left && pos() != mPressPos) {
        // Without a verifier no one can tell whether the new place keeps the paths whole.
        const bool kept = mpVerifier && mpVerifier->isConnected(this, true);
        if (!kept)
            setPos(mPressPos);
    }
    IPedestrianPathPoint::mouseReleaseEvent(event);
    if (left) {
        removeDragProxy();
        setOpacity(1);
    }
}

QVariant TGraphicsPedestrianPathPoint::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Returning the current position cancels the move. This also blocks setPos from code, while a
    // move of the area still carries the point along.
    if (change == ItemPositionChange && NetRunState::isRunning())
        return pos();
    return IPedestrianPathPoint::itemChange(change, value);
}

void TGraphicsPedestrianPathPoint::removeDragProxy()
{
    if (!mpDragProxy)
        return;
    if (mpDragProxy->scene())
        mpDragProxy->scene()->removeItem(mpDragProxy);
    delete mpDragProxy;
    mpDragProxy = nullptr;
}
