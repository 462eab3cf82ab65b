/*
 * Gives a rectangle-based region its triangular outline: the hit shape, the polygon handed out and
 * the polygon drawn are each recomputed from mRect by one helper, so they agree.
 */
#include "TGraphicsTriangleItem.h"

TGraphicsTriangleItem::TGraphicsTriangleItem(PedestrianTriangleArea* record, QObject* parent)
    : TGraphicsRectShapeBase(parent, false)
{
    initFromRecord(record, true);
    qDebug() << " create TGraphicsTriangleItem:";
}

TGraphicsTriangleItem::TGraphicsTriangleItem(QLineF line, QObject* parent) : TGraphicsRectShapeBase(parent, true)
{
    initFromLine(line, true);
    qDebug() << " create TGraphicsTriangleItem:";
}

TGraphicsTriangleItem::~TGraphicsTriangleItem()
{
    qDebug() << " delete TGraphicsTriangleItem:";
}

QPainterPath TGraphicsTriangleItem::shape() const
{
    QPainterPath path;
    path.addPolygon(RegionGeometry::triangleOf(mRect));
    path.closeSubpath();
    return path;
}

QPolygonF TGraphicsTriangleItem::getPolygon()
{
    return RegionGeometry::triangleOf(mRect);
}

// The polygon set here does not follow mRect by itself, so this has to run after mRect changes.
void TGraphicsTriangleItem::applyRect()
{
    setPolygon(RegionGeometry::triangleOf(mRect));
}
