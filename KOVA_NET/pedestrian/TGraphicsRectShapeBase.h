// What the rectangle, ellipse and triangle areas share: a rect (item coordinates, scene pixels,
// centred on the origin after every edit) laid from a dragged line, eight size handles on its
// corners and edge midpoints plus the rotation handle, re-centring, rescaling, painting and the
// record. The concrete class hands the rect to its toolkit item (applyRect) and answers its
// outline. Scene items owned by the scene; GUI thread (see IGraphicsRegionItem for the run).
#pragma once
#include <QAbstractGraphicsShapeItem>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QTransform>
#include <QWidget>

#include <cmath>

#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "TGraphicsHelpModifySizeDotItem.h"
#include "TGraphicsHelpRotateItem.h"

namespace RegionGeometry {
// The rect of a dragged line read as the diagonal, centred on the origin.
inline QRectF lineRect(const QLineF& line)
{
    const double w = std::abs(line.dx());
    const double h = std::abs(line.dy());
    return QRectF(QPointF(-w / 2, -h / 2), QPointF(w / 2, h / 2));
}
// Applies a size handle's position to the rect; other handle types leave it.
KOVA_NET_EXPORT void applySizeHandle(QRectF& rect, HelpDotType type, const QPointF& pos);
// The isosceles triangle of a rect: bottom-left, bottom-right, apex at the top edge's middle.
KOVA_NET_EXPORT QPolygonF triangleOf(const QRectF& rect);
// Paints a region the common way: the brush first (where `setBrush`: striped for obstacles),
// the toolkit's drawing without its selection frame, then the red selection outline. Nothing
// without a widget.
template <class Shape>
void paintRegion(Shape* item, IGraphicsRegionItem* region, QPainter* painter, const QStyleOptionGraphicsItem* option,
                 QWidget* widget, bool setBrush = true)
{
    if (!widget)
        return;
    if (setBrush)
        region->itemPaint();
    QStyleOptionGraphicsItem fresh;
    fresh.initFrom(widget);
    const bool selected = option && (option->state & QStyle::State_Selected);
    if (selected)
        fresh.state = QStyle::State_None;
    item->Shape::paint(painter, &fresh, widget);
    if (selected)
        region->paintForSelection(painter);
}
// The flags every editable area has.
inline void setEditableFlags(QGraphicsItem* item)
{
    item->setFlag(QGraphicsItem::ItemIsMovable);
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    item->setFlag(QGraphicsItem::ItemIsFocusable);
    item->setFlag(QGraphicsItem::ItemSendsGeometryChanges);
}
// A right-button press stays with the view below (its context menu): true when ignored.
inline bool ignoreRightPress(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return false;
    event->ignore();
    return true;
}
} // namespace RegionGeometry

template <class Shape, class Record>
class TGraphicsRectShapeBase : public IHelperDotControllee, public IGraphicsRegionItem, public Shape
{
public:
    KOVA_FLAGGED_REGION_FORWARDS

    Record getDbData()
    {
        Record record;
        static_cast<PedestrianRegion&>(record) = IGraphicsRegionItem::getDBData();
        record.rect = mRect;
        return record;
    }
    QRectF rect() const { return mRect; }

    void setSceneLine(QLineF line) override
    {
        mRect = RegionGeometry::lineRect(line);
        applyRect();
        emit rectChange();
    }

    void onSceneScaleChanged(double factor) override
    {
        if (factor == 0)
            return;
        const QTransform shrink = QTransform::fromScale(1 / factor, 1 / factor);
        mRect = shrink.mapRect(mRect);
        applyRect();
        setPosition(shrink.map(Shape::pos()), UnitOfMeasure::Default);
        emit scaleChange();
        emit rectChange();
    }

    void centerOrigin() override
    {
        Shape::prepareGeometryChange();
        const QPointF c = mRect.center();
        const QPointF sc = Shape::mapToScene(c);
        const QPointF old = Shape::pos();
        mRect.translate(-c);
        applyRect();
        Shape::setPos(sc);
        resetPathPointPos(old - sc);
        emit rectChange();
    }

    void onHelperPointPositionChanged(QPointF pos, HelpDotType type, int) override
    {
        RegionGeometry::applySizeHandle(mRect, type, pos);
        applyRect();
        emit rectChange();
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        RegionGeometry::paintRegion<Shape>(this, this, painter, option, widget);
    }

protected:
    explicit TGraphicsRectShapeBase(QObject* parent, bool newId)
        : IHelperDotControllee(nullptr, parent), IGraphicsRegionItem(nullptr, newId)
    {
        IHelperDotControllee::attachShapeItem(this);
        IGraphicsRegionItem::attachShapeItem(this);
        RegionGeometry::setEditableFlags(this);
    }

    // Gives the rect to the toolkit item.
    virtual void applyRect() = 0;

    // The outline pen: region colour, 0.01 m (cut to whole pixels where `whole`).
    void setOutlinePen(bool whole)
    {
        QPen pen(getRegionColor());
        pen.setWidthF(whole ? std::trunc(mrOutlineWidth) : mrOutlineWidth);
        Shape::setPen(pen);
    }

    void initFromRecord(Record* record, bool wholePen)
    {
        setOutlinePen(wholePen);
        IGraphicsRegionItem::setDBData(record);
        if (record)
            mRect = record->rect;
        applyRect();
        createHandles();
        emit rectChange();
    }

    void initFromLine(const QLineF& line, bool wholePen)
    {
        Shape::setBrush(QBrush(getRegionColor()));
        setOutlinePen(wholePen);
        mRect = RegionGeometry::lineRect(line);
        applyRect();
        createHandles();
        emit rectChange();
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        if (!RegionGeometry::ignoreRightPress(event))
            Shape::mousePressEvent(event);
    }

    QVariant itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value) override
    {
        IHelperDotControllee::itemChange(change, value);
        return Shape::itemChange(change, IGraphicsRegionItem::itemChange(change, value));
    }

    QRectF mRect;
    TGraphicsHelpModifySizeDotItem* mpSizeDots[8] = {};
    TGraphicsHelpRotateItem* mpRotateDot = nullptr;

private:
    void createHandles()
    {
        for (int type = TopLeft; type <= RightCenter; ++type) {
            mpSizeDots[type] = new TGraphicsHelpModifySizeDotItem(static_cast<HelpDotType>(type), this, 0);
            adoptHandle(mpSizeDots[type]);
        }
        mpRotateDot = new TGraphicsHelpRotateItem(this);
        adoptHandle(mpRotateDot);
    }
};
