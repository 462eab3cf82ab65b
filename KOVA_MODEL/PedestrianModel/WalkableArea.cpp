/*
 * Builds the closed outline once, in the constructor, so that the getters and containsPos
 * afterwards only read it.
 */
#include "WalkableArea.h"

IWalkableArea::~IWalkableArea() = default;

PlainWalkableArea::PlainWalkableArea(long id, const QPolygonF& outlineMetres, long layerId, double elevation,
                                     bool obstacle)
    : mId(id), mLayerId(layerId), mElevation(elevation), mbObstacle(obstacle)
{
    QPolygonF closed = outlineMetres;
    // An empty polygon is left alone, as first() and last() need a point.
    if (!closed.isEmpty() && closed.first() != closed.last())
        closed << closed.first();
    mOutline.addPolygon(closed);
    mOutline.closeSubpath();
    // Bounds computed now: containsPos, read from several threads, then writes nothing.
    mOutline.controlPointRect();
    mOutline.boundingRect();
}
