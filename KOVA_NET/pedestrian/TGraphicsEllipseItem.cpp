/*
 * Gives the shared rectangle-based area its elliptical form: outline and polygon both come from
 * the ellipse inscribed in mRect, whether the item starts from a stored record or a drawn line.
 */
#include "TGraphicsEllipseItem.h"

TGraphicsEllipseItem::TGraphicsEllipseItem(PedestrianEllipseArea* record, QObject* parent)
    : TGraphicsRectShapeBase(parent, false)
{
    initFromRecord(record, true);
    qDebug() << " create TGraphicsItem:";
}

TGraphicsEllipseItem::TGraphicsEllipseItem(QLineF line, QObject* parent) : TGraphicsRectShapeBase(parent, true)
{
    initFromLine(line, true);
    qDebug() << " create TGraphicsItem:";
}

TGraphicsEllipseItem::~TGraphicsEllipseItem()
{
    qDebug() << " delete TGraphicsItem:";
}

QPainterPath TGraphicsEllipseItem::shape() const
{
    QPainterPath path;
    path.addEllipse(mRect);
    return path;
}

QPolygonF TGraphicsEllipseItem::getPolygon()
{
    // The identity transform leaves the flattened outline in item coordinates.
    return shape().toFillPolygon(QTransform());
}

void TGraphicsEllipseItem::applyRect()
{
    setRect(mRect);
}
