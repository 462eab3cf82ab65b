// Turns a scene item into the pedestrian class behind it by its type code (the areas 65556 to
// 65563, the four path point kinds, the crosswalk light); null for any other item. Any thread
// that may touch the item.
#pragma once
#include "KovaNetGlobal.h"

class QGraphicsItem;
class IGraphicsRegionItem;
class TGraphicsPedestrianPathPoint;
class TGraphicsTrafficLightItem;

namespace PedestrianItemCast {
KOVA_NET_EXPORT IGraphicsRegionItem* region(QGraphicsItem* item);
KOVA_NET_EXPORT TGraphicsPedestrianPathPoint* pathPoint(QGraphicsItem* item);
KOVA_NET_EXPORT TGraphicsTrafficLightItem* trafficLight(QGraphicsItem* item);
// Whether the type code is one of the eight area kinds.
inline bool isRegionType(int type)
{
    return type >= 65556 && type <= 65563;
}
} // namespace PedestrianItemCast
