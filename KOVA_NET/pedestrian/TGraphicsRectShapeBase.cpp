/*
 * Moves the edges of a rect to a dragged handle and derives a triangle from a rect, without
 * touching any item.
 */
#include "TGraphicsRectShapeBase.h"

namespace RegionGeometry {

void applySizeHandle(QRectF& rect, HelpDotType type, const QPointF& pos)
{
    // The edges not named stay put, so a handle dragged past the opposite edge gives a negative
    // width or height.
    switch (type) {
    case TopLeft:
        rect.setTopLeft(pos);
        break;
    case TopRight:
        rect.setTopRight(pos);
        break;
    case BottomLeft:
        rect.setBottomLeft(pos);
        break;
    case BottomRight:
        rect.setBottomRight(pos);
        break;
    case TopCenter:
        rect.setTop(pos.y());
        break;
    case BottomCenter:
        rect.setBottom(pos.y());
        break;
    case LeftCenter:
        rect.setLeft(pos.x());
        break;
    case RightCenter:
        rect.setRight(pos.x());
        break;
    default:
        break;
    }
}

QPolygonF triangleOf(const QRectF& rect)
{
    return QPolygonF({rect.bottomLeft(), rect.bottomRight(), QPointF(rect.center().x(), rect.top())});
}

} // namespace RegionGeometry
