/*
 * Finds the pedestrian class of a scene item from the number its type() returns, without run-time
 * type information. Each function accepts null and answers null for codes it doesn't list. The
 * class headers are needed here because a static_cast between base and derived class requires the
 * complete types.
 */
#include "PedestrianItemCast.h"

#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "TGraphicsTriangleItem.h"

namespace PedestrianItemCast {

// The cast goes to the concrete class first, and the return then converts that to its region base.
// The two steps let the compiler adjust the address between the bases of one object. A new area
// kind needs its own case here, and its code must belong to that class alone.
IGraphicsRegionItem* region(QGraphicsItem* item)
{
    if (!item)
        return nullptr;
    switch (item->type()) {
    case NetItemType::GRectPedestrianAreaType:
        return static_cast<TGraphicsRectItem*>(item);
    case NetItemType::GEllipsePedestrianAreaType:
        return static_cast<TGraphicsEllipseItem*>(item);
    case NetItemType::GTrianglePedestrianAreaType:
        return static_cast<TGraphicsTriangleItem*>(item);
    case NetItemType::GFanShapePedestrianAreaType:
        return static_cast<TGraphicsFanShapeItem*>(item);
    case NetItemType::GPolygonPedestrianAreaType:
        return static_cast<TGraphicsPolygonItem*>(item);
    case NetItemType::GSideWalkPedestrianAreaType:
        return static_cast<TGraphicsSideWalkItem*>(item);
    case NetItemType::GCrossWalkPedestrianAreaType:
        return static_cast<TGraphicsCrossWalkItem*>(item);
    case NetItemType::GStairRegionAreaType:
        return static_cast<TGraphicsQueueRegionItem*>(item);
    default:
        return nullptr;
    }
}

TGraphicsPedestrianPathPoint* pathPoint(QGraphicsItem* item)
{
    if (!item)
        return nullptr;
    // The four codes share one base class, so one cast serves them all.
    switch (item->type()) {
    case NetItemType::GPedestrianPathPointType:
    case NetItemType::GPedestrianPathStartPointType:
    case NetItemType::GPedestrianPathEndPointType:
    case NetItemType::GPedestrianDecisionPointType:
        return static_cast<TGraphicsPedestrianPathPoint*>(item);
    default:
        return nullptr;
    }
}

TGraphicsTrafficLightItem* trafficLight(QGraphicsItem* item)
{
    return item && item->type() == NetItemType::GCrossWalkTrafficLightType
               ? static_cast<TGraphicsTrafficLightItem*>(item)
               : nullptr;
}

} // namespace PedestrianItemCast
