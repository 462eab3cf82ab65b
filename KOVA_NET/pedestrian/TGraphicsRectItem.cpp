/*
 * Supplies what is particular to a rectangular area: both constructors run the base's set-up, and
 * the outline, polygon and toolkit rect are all taken from the one mRect.
 */
#include "TGraphicsRectItem.h"

TGraphicsRectItem::TGraphicsRectItem(PedestrianRectArea* record, QObject* parent)
    : TGraphicsRectShapeBase(parent, false)
{
    // Called here, not in the base constructor, since it reaches applyRect, which is pure virtual
    // there.
    initFromRecord(record, false);
    qDebug() << " create TGraphicsRectItem:";
}

TGraphicsRectItem::TGraphicsRectItem(QLineF line, QObject* parent) : TGraphicsRectShapeBase(parent, true)
{
    initFromLine(line, false);
    qDebug() << " create TGraphicsRectItem:";
}

TGraphicsRectItem::~TGraphicsRectItem()
{
    qDebug() << " delete TGraphicsItem:";
}

QPainterPath TGraphicsRectItem::shape() const
{
    QPainterPath path;
    path.addRect(mRect);
    return path;
}

QPolygonF TGraphicsRectItem::getPolygon()
{
    return QPolygonF({mRect.topLeft(), mRect.topRight(), mRect.bottomRight(), mRect.bottomLeft()});
}

void TGraphicsRectItem::applyRect()
{
    setRect(mRect);
}
