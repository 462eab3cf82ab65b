/*
 * Draws a text from its record, which is the one source of its geometry: box, outline, font and
 * rotation are all computed from it when asked. The item's own position rests at 0, 0, so the
 * record's corner places the text directly; a drag shifts that position for a while and the
 * release folds the shift into the record. The transform is the one stored derivative, so a change
 * of text, font, corner or angle must be followed by applyRotation.
 */
#include "GTextItem.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTransform>
#include <algorithm>

#include "ToolsItemUnits.h"

GTextItem::GTextItem(const NetTextRecord& record, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mRecord(record)
{
    setFlags(ItemIsMovable | ItemIsSelectable);
    applyRotation();
}

// The record's default angle is 0, so no rotation has to be applied here.
GTextItem::GTextItem(const QPointF& topLeft, QGraphicsItem* parent) : CustomerGraphicsObject(parent)
{
    mRecord.posX = topLeft.x();
    mRecord.posY = topLeft.y();
    setFlags(ItemIsMovable | ItemIsSelectable);
}

void GTextItem::setRecord(const NetTextRecord& record)
{
    // Must come before the record changes, because boundingRect is computed from it and the scene
    // still needs the old box.
    prepareGeometryChange();
    mRecord = record;
    applyRotation();
    update();
}

QFont GTextItem::font() const
{
    QFont font(mRecord.frontFamily);
    // At 0.5 m per scene unit, 8 m gives a point size of 16. The floor of 0.01 keeps the size
    // positive, as setPointSizeF requires.
    font.setPointSizeF(std::max(mRecord.fontSize / toolsitems::networkScale(), 0.01));
    return font;
}

QColor GTextItem::color() const
{
    // Unsigned, so that the shifts work on plain bits when red is 128 or more and the stored value
    // is negative.
    const quint32 rgba = quint32(mRecord.frontColor);
    return QColor(int((rgba >> 24) & 0xff), int((rgba >> 16) & 0xff), int((rgba >> 8) & 0xff));
}

QRectF GTextItem::boundingRect() const
{
    const QFontMetricsF metrics(font());
    const QStringList lines = mRecord.text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // An empty text still splits into one empty line, giving a box of zero width and one line's
    // height.
    return QRectF(mRecord.posX, mRecord.posY, width, metrics.lineSpacing() * lines.size());
}

QPainterPath GTextItem::shape() const
{
    QPainterPath path;
    path.addPolygon(QPolygonF(boundingRect()));
    path.closeSubpath();
    return path;
}

void GTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (isSelected()) {
        painter->setPen(QPen(Qt::red, 0.5 / toolsitems::networkScale(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(shape());
    }
    painter->setFont(font());
    painter->setPen(QPen(color(), 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawText(boundingRect(), Qt::AlignLeft | Qt::AlignTop, mRecord.text);
}

void GTextItem::applyRotation()
{
    const QPointF centre = boundingRect().center();
    // Turning about the centre leaves the centre in place: with centre (10, 5) and 90 degrees,
    // (12, 5) lands on (10, 7).
    setTransform(toolsitems::rotationAbout(centre, mRecord.angle));
}

void GTextItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (flags() & ItemIsMovable && event->button() == Qt::LeftButton)
        mPressPos = event->scenePos();
    CustomerGraphicsObject::mousePressEvent(event);
}

void GTextItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (flags() & ItemIsMovable && event->button() == Qt::LeftButton) {
        const QPointF offset = event->scenePos() - mPressPos;
        prepareGeometryChange();
        mRecord.posX += offset.x();
        mRecord.posY += offset.y();
        // The record now holds the offset, so the position the drag gave the item is cleared;
        // keeping both would shift the text twice.
        setPos(0, 0);
        applyRotation();
    }
    CustomerGraphicsObject::mouseReleaseEvent(event);
    if (scene())
        scene()->update();
}

QVariant GTextItem::extension(const QVariant& variant) const
{
    if (variant.toInt() == toolsitems::kExtensionOutline)
        return boundingRect();
    return QVariant();
}
