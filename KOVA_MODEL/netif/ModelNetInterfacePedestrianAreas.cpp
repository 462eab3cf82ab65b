// The pedestrian areas and path points of the model half of the network interface:
// listed, found by id and removed. Removal deletes the scene item, as the editor's delete does
// (without the question), so the interface parts' destructors tell a script runtime that the
// objects are gone. GUI thread; nothing is written to the network file before it is saved.
#include <QGraphicsScene>

#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "NetInterfaceLists.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTriangleItem.h"

namespace {

using netif::asInterfaces;

template <class Item> Item* byId(const QList<Item*>& items, long id)
{
    return netif::firstWhere(items, [id](Item* item) { return item->getId() == id; });
}

// The scene's item of the kind behind `area`, when the scene lists it (null otherwise: an object the
// scene does not hold is not ours to delete).
template <class Item, class Interface> Item* heldItem(const QList<Item*>& items, Interface* area)
{
    return area ? netif::firstWhere(items, [area](Item* item) { return static_cast<Interface*>(item) == area; })
                : nullptr;
}

void forgetCurrentItem()
{
    if (gpView)
        gpView->mpCurrentItem = nullptr;
}

} // namespace

QList<IPedestrianRegion*> ModelNetInterfaceBaseImpl::pedestrianRegions()
{
    QList<IPedestrianRegion*> out;
    if (!gpScene)
        return out;
    for (IGraphicsRegionItem* region : gpScene->getAllPedestrianRegions())
        if (auto* walkable = dynamic_cast<IPedestrianRegion*>(region))
            out.append(walkable);
    return out;
}

QList<IPedestrianRectRegion*> ModelNetInterfaceBaseImpl::pedestrianRectRegions()
{
    return gpScene ? asInterfaces<IPedestrianRectRegion>(gpScene->mlRectRegion) : QList<IPedestrianRectRegion*>();
}

QList<IPedestrianEllipseRegion*> ModelNetInterfaceBaseImpl::pedestrianEllipseRegions()
{
    return gpScene ? asInterfaces<IPedestrianEllipseRegion>(gpScene->mlEllipseRegion) : QList<IPedestrianEllipseRegion*>();
}

QList<IPedestrianTriangleRegion*> ModelNetInterfaceBaseImpl::pedestrianTriangleRegions()
{
    return gpScene ? asInterfaces<IPedestrianTriangleRegion>(gpScene->mlTriangleRegion)
                   : QList<IPedestrianTriangleRegion*>();
}

QList<IPedestrianFanShapeRegion*> ModelNetInterfaceBaseImpl::pedestrianFanShapeRegions()
{
    return gpScene ? asInterfaces<IPedestrianFanShapeRegion>(gpScene->mlFanShapeRegion)
                   : QList<IPedestrianFanShapeRegion*>();
}

QList<IPedestrianPolygonRegion*> ModelNetInterfaceBaseImpl::pedestrianPolygonRegions()
{
    return gpScene ? asInterfaces<IPedestrianPolygonRegion>(gpScene->mlPolygonRegion) : QList<IPedestrianPolygonRegion*>();
}

QList<IPedestrianSideWalkRegion*> ModelNetInterfaceBaseImpl::pedestrianSideWalkRegions()
{
    return gpScene ? asInterfaces<IPedestrianSideWalkRegion>(gpScene->mlSideWalkRegion)
                   : QList<IPedestrianSideWalkRegion*>();
}

QList<IPedestrianCrossWalkRegion*> ModelNetInterfaceBaseImpl::pedestrianCrossWalkRegions()
{
    return gpScene ? asInterfaces<IPedestrianCrossWalkRegion>(gpScene->mlCrossWalkRegion)
                   : QList<IPedestrianCrossWalkRegion*>();
}

QList<IPedestrianStairRegion*> ModelNetInterfaceBaseImpl::pedestrianStairRegions()
{
    return gpScene ? asInterfaces<IPedestrianStairRegion>(gpScene->mlQueueRegion) : QList<IPedestrianStairRegion*>();
}

QList<IPedestrianPathPoint*> ModelNetInterfaceBaseImpl::pedestrianPathStartPoints()
{
    QList<IPedestrianPathPoint*> out;
    if (!gpScene)
        return out;
    // The start-point list may hold decision points too (a kind of start point): those are listed
    // as decision points only.
    for (TGraphicsPedestrianPathStartPoint* point : qAsConst(gpScene->mlPathStartPoint))
        if (point && point->type() == NetItemType::GPedestrianPathStartPointType)
            out.append(point);
    return out;
}

QList<IPedestrianPathPoint*> ModelNetInterfaceBaseImpl::pedestrianPathEndPoints()
{
    return gpScene ? asInterfaces<IPedestrianPathPoint>(gpScene->mlPathEndPoint) : QList<IPedestrianPathPoint*>();
}

QList<IPedestrianPathPoint*> ModelNetInterfaceBaseImpl::pedestrianPathDecisionPoints()
{
    return gpScene ? asInterfaces<IPedestrianPathPoint>(gpScene->mlPedestrianDecisionPoint) : QList<IPedestrianPathPoint*>();
}

IPedestrianRegion* ModelNetInterfaceBaseImpl::findPedestrianRegion(long id)
{
    for (IPedestrianRegion* region : pedestrianRegions())
        if (region->getId() == id)
            return region;
    return nullptr;
}

IPedestrianRectRegion* ModelNetInterfaceBaseImpl::findPedestrianRectRegion(long id)
{
    return gpScene ? byId(gpScene->mlRectRegion, id) : nullptr;
}

IPedestrianEllipseRegion* ModelNetInterfaceBaseImpl::findPedestrianEllipseRegion(long id)
{
    return gpScene ? byId(gpScene->mlEllipseRegion, id) : nullptr;
}

IPedestrianTriangleRegion* ModelNetInterfaceBaseImpl::findPedestrianTriangleRegion(long id)
{
    return gpScene ? byId(gpScene->mlTriangleRegion, id) : nullptr;
}

IPedestrianFanShapeRegion* ModelNetInterfaceBaseImpl::findPedestrianFanShapeRegion(long id)
{
    return gpScene ? byId(gpScene->mlFanShapeRegion, id) : nullptr;
}

IPedestrianPolygonRegion* ModelNetInterfaceBaseImpl::findPedestrianPolygonRegion(long id)
{
    return gpScene ? byId(gpScene->mlPolygonRegion, id) : nullptr;
}

IPedestrianSideWalkRegion* ModelNetInterfaceBaseImpl::findPedestrianSideWalkRegion(long id)
{
    return gpScene ? byId(gpScene->mlSideWalkRegion, id) : nullptr;
}

IPedestrianCrossWalkRegion* ModelNetInterfaceBaseImpl::findPedestrianCrossWalkRegion(long id)
{
    return gpScene ? byId(gpScene->mlCrossWalkRegion, id) : nullptr;
}

IPedestrianStairRegion* ModelNetInterfaceBaseImpl::findPedestrianStairRegion(long id)
{
    return gpScene ? byId(gpScene->mlQueueRegion, id) : nullptr;
}

IPedestrianPathPoint* ModelNetInterfaceBaseImpl::findPedestrianPathStartPoint(long id)
{
    for (IPedestrianPathPoint* point : pedestrianPathStartPoints())
        if (point->getId() == id)
            return point;
    return nullptr;
}

IPedestrianPathPoint* ModelNetInterfaceBaseImpl::findPedestrianPathEndPoint(long id)
{
    return gpScene ? byId(gpScene->mlPathEndPoint, id) : nullptr;
}

IPedestrianPathPoint* ModelNetInterfaceBaseImpl::findPedestrianDecisionPoint(long id)
{
    return gpScene ? byId(gpScene->mlPedestrianDecisionPoint, id) : nullptr;
}

void ModelNetInterfaceBaseImpl::removePedestrianRectRegion(IPedestrianRectRegion* area)
{
    if (TGraphicsRectItem* item = gpScene ? heldItem(gpScene->mlRectRegion, area) : nullptr)
        gpScene->removeGRectPedestrianArea(item, false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianEllipseRegion(IPedestrianEllipseRegion* area)
{
    if (TGraphicsEllipseItem* item = gpScene ? heldItem(gpScene->mlEllipseRegion, area) : nullptr)
        gpScene->removeGEllipsePedestrianArea(item, false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianTriangleRegion(IPedestrianTriangleRegion* area)
{
    if (TGraphicsTriangleItem* item = gpScene ? heldItem(gpScene->mlTriangleRegion, area) : nullptr)
        gpScene->removeGTrianglePedestrianArea(item, false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianFanShapeRegion(IPedestrianFanShapeRegion* area)
{
    if (TGraphicsFanShapeItem* item = gpScene ? heldItem(gpScene->mlFanShapeRegion, area) : nullptr)
        gpScene->removeGFanShapePedestrianArea(item, false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianPolygonRegion(IPedestrianPolygonRegion* area)
{
    if (TGraphicsPolygonItem* item = gpScene ? heldItem(gpScene->mlPolygonRegion, area) : nullptr)
        gpScene->removeGPolygonPedestrianArea(item, false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianSideWalkRegion(IPedestrianSideWalkRegion* area)
{
    if (TGraphicsSideWalkItem* item = gpScene ? heldItem(gpScene->mlSideWalkRegion, area) : nullptr)
        gpScene->removeGSideWalkPedestrianArea(item, false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianCrossWalkRegion(IPedestrianCrossWalkRegion* area)
{
    if (TGraphicsCrossWalkItem* item = gpScene ? heldItem(gpScene->mlCrossWalkRegion, area) : nullptr)
        gpScene->removeGCrossWalkPedestrianArea(item, false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianStairRegion(IPedestrianStairRegion* area)
{
    if (TGraphicsQueueRegionItem* item = gpScene ? heldItem(gpScene->mlQueueRegion, area) : nullptr)
        gpScene->removeGQueueRegionArea(item, false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianPathStartPoint(IPedestrianPathPoint* point)
{
    if (!gpScene || !point || point->type() != NetItemType::GPedestrianPathStartPointType)
        return;
    if (TGraphicsPedestrianPathStartPoint* item = heldItem(gpScene->mlPathStartPoint, point))
        gpScene->removeGPedestrianPathStartPoint(item);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianPathEndPoint(IPedestrianPathPoint* point)
{
    if (TGraphicsPedestrianPathEndPoint* item = gpScene ? heldItem(gpScene->mlPathEndPoint, point) : nullptr)
        gpScene->removeGPedestrianPathEndPoint(item);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianDecisionPoint(IPedestrianPathPoint* point)
{
    if (TGraphicsPedestrianDecisionPoint* item = gpScene ? heldItem(gpScene->mlPedestrianDecisionPoint, point) : nullptr)
        gpScene->removeGPedestrianDecisionPoint(item);
    forgetCurrentItem();
}
