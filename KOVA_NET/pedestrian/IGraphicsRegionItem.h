// What a pedestrian region item (rectangle, ellipse, triangle, fan, polygon, side walk, cross
// walk, stair) offers to the layer manager: its graphics item, whose z value and visibility the
// manager sets, its layer, the edit lock of a locked layer and the height of its layer. The
// region items implement it and own their RegionMessager. GUI thread only.
//
// Units: the layer height is the layer's elevation as stored (scene units of height).
#pragma once
#include "KovaNetGlobal.h"

class QGraphicsItem;
class RegionMessager;

class KOVA_NET_EXPORT IGraphicsRegionItem
{
public:
    virtual ~IGraphicsRegionItem() = default;

    // The region's own graphics item; its type() is one of 65556 to 65563 (65563 a stair).
    virtual QGraphicsItem* graphicsItem() = 0;
    // The layer the region lies on; -1 when it has none.
    virtual long getLayerId() = 0;
    virtual void setLayerId(long layerId) = 0;
    // True restricts modifying the region (the state of a locked layer), false lifts it.
    virtual void restrictModify(bool restricted) = 0;
    // The height of the region's layer.
    virtual void setLayerHeight(double height) = 0;
    // The messenger the region owns; it announces the region's destruction.
    virtual RegionMessager* getRegionMessager() = 0;
};
