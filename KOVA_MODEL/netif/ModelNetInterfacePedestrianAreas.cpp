// The pedestrian areas and path points of the model half of the network interface:
// listed, found by id and removed. Removal deletes the scene item, as the editor's delete does
// (without the question), so the interface parts' destructors tell a script runtime that the
// objects are gone. GUI thread; nothing is written to the network file before it is saved.
#include <QGraphicsScene>

#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDbGlobals.h"
#include "LayerManager.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "NetInterfaceLists.h"
#include "PedestrianComposition.h"
#include "PedestrianType.h"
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

// Compares each item's own id; the find operations for single kinds share it and pass the scene's
// list of that kind.
template <class Item> Item* byId(const QList<Item*>& items, long id)
{
    return netif::firstWhere(items, [id](Item* item) { return item->getId() == id; });
}

// The scene's item of the kind behind `area`, when the scene lists it (null otherwise: an object the
// scene does not hold is not ours to delete).
template <class Item, class Interface> Item* heldItem(const QList<Item*>& items, Interface* area)
{
    // Each listed item is cast to the interface before comparing, since the interface part of an
    // object can lie at another address than the item itself. The given pointer is only compared
    // here, not read.
    return area ? netif::firstWhere(items, [area](Item* item) { return static_cast<Interface*>(item) == area; })
                : nullptr;
}

// Called after a removal so that the view does not go on holding a deleted item as its current
// one.
void forgetCurrentItem()
{
    if (gpView)
        gpView->mpCurrentItem = nullptr;
}

// Makes a copy of the layer for the caller; changing the copy does not change the layer. The
// region pointers in it are those of the scene's own items.
Online::Pedestrian::LayerInfo toOnline(const LayerInfo& layer)
{
    Online::Pedestrian::LayerInfo out;
    out.id = layer.id;
    out.name = layer.name;
    out.height = layer.height;
    out.visible = layer.visible;
    out.locked = layer.locked;
    // The cast goes across from the scene side of an object to its interface side. Regions without
    // that side are left out, so the list can be shorter than the layer's.
    for (IGraphicsRegionItem* region : layer.mlRegionItem)
        if (auto* walkable = dynamic_cast<IPedestrianRegion*>(region))
            out.pedestrianRegions.append(walkable);
    return out;
}

// Called before the item is deleted: the view's point picking keeps no record of it.
template <class Item> Item* leavingPicks(Item* item)
{
    // Hands the item back, so the call can stand as the argument of the scene's removal: the
    // argument is worked out first, and the picks are cleaned while the item still exists.
    if (item && gpView)
        gpView->removeItemInRecentItemList(item);
    return item;
}

} // namespace

// Lists regions of all kinds in the scene's order, as far as they offer the region interface; the
// rest are skipped. Without a scene the list is empty.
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

// The typed lists are made anew on each call from the scene's list of that kind, so a caller may
// keep one while regions are added or removed, but its pointers do not outlive the items.
QList<IPedestrianRectRegion*> ModelNetInterfaceBaseImpl::pedestrianRectRegions()
{
    return gpScene ? asInterfaces<IPedestrianRectRegion>(gpScene->mlRectRegion) : QList<IPedestrianRectRegion*>();
}

QList<IPedestrianEllipseRegion*> ModelNetInterfaceBaseImpl::pedestrianEllipseRegions()
{
    return gpScene ? asInterfaces<IPedestrianEllipseRegion>(gpScene->mlEllipseRegion)
                   : QList<IPedestrianEllipseRegion*>();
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
    return gpScene ? asInterfaces<IPedestrianPolygonRegion>(gpScene->mlPolygonRegion)
                   : QList<IPedestrianPolygonRegion*>();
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

// Stairs live in the queue region list, where createPedestrianStairRegion puts them.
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

// End points have a list to themselves, so unlike start points they need no filter by type.
QList<IPedestrianPathPoint*> ModelNetInterfaceBaseImpl::pedestrianPathEndPoints()
{
    return gpScene ? asInterfaces<IPedestrianPathPoint>(gpScene->mlPathEndPoint) : QList<IPedestrianPathPoint*>();
}

// Reads the decision points' own list, which createPedestrianDecisionPoint fills.
QList<IPedestrianPathPoint*> ModelNetInterfaceBaseImpl::pedestrianPathDecisionPoints()
{
    return gpScene ? asInterfaces<IPedestrianPathPoint>(gpScene->mlPedestrianDecisionPoint)
                   : QList<IPedestrianPathPoint*>();
}

// Searches across all kinds through pedestrianRegions(), so regions that are not listed there are
// not found here either. Should two kinds hold the same id, the first in the scene's order is
// returned.
IPedestrianRegion* ModelNetInterfaceBaseImpl::findPedestrianRegion(long id)
{
    for (IPedestrianRegion* region : pedestrianRegions())
        if (region->getId() == id)
            return region;
    return nullptr;
}

// Looks only in the list of this kind: the id of, say, an ellipse gives null here even though
// findPedestrianRegion would find it.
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

// Searches the queue region list, the counterpart of pedestrianStairRegions().
IPedestrianStairRegion* ModelNetInterfaceBaseImpl::findPedestrianStairRegion(long id)
{
    return gpScene ? byId(gpScene->mlQueueRegion, id) : nullptr;
}

// Goes through the filtered listing and not the scene's raw list, so the id of a decision point
// kept among the start points gives null.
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

// Decision points are looked up in their own list, independently of what the start-point list
// holds.
IPedestrianPathPoint* ModelNetInterfaceBaseImpl::findPedestrianDecisionPoint(long id)
{
    return gpScene ? byId(gpScene->mlPedestrianDecisionPoint, id) : nullptr;
}

// The removals of areas share one course: find the scene's item behind the interface, clear it
// from the view's picks, let the scene remove it, then reset the current item. After it the
// caller's pointer must not be used again.
void ModelNetInterfaceBaseImpl::removePedestrianRectRegion(IPedestrianRectRegion* area)
{
    // With no scene, a null argument or an area the scene does not list, the item is null and only
    // the view's current item is reset.
    if (TGraphicsRectItem* item = gpScene ? heldItem(gpScene->mlRectRegion, area) : nullptr)
        gpScene->removeGRectPedestrianArea(leavingPicks(item), false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianEllipseRegion(IPedestrianEllipseRegion* area)
{
    if (TGraphicsEllipseItem* item = gpScene ? heldItem(gpScene->mlEllipseRegion, area) : nullptr)
        gpScene->removeGEllipsePedestrianArea(leavingPicks(item), false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianTriangleRegion(IPedestrianTriangleRegion* area)
{
    if (TGraphicsTriangleItem* item = gpScene ? heldItem(gpScene->mlTriangleRegion, area) : nullptr)
        gpScene->removeGTrianglePedestrianArea(leavingPicks(item), false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianFanShapeRegion(IPedestrianFanShapeRegion* area)
{
    if (TGraphicsFanShapeItem* item = gpScene ? heldItem(gpScene->mlFanShapeRegion, area) : nullptr)
        gpScene->removeGFanShapePedestrianArea(leavingPicks(item), false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianPolygonRegion(IPedestrianPolygonRegion* area)
{
    if (TGraphicsPolygonItem* item = gpScene ? heldItem(gpScene->mlPolygonRegion, area) : nullptr)
        gpScene->removeGPolygonPedestrianArea(leavingPicks(item), false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianSideWalkRegion(IPedestrianSideWalkRegion* area)
{
    if (TGraphicsSideWalkItem* item = gpScene ? heldItem(gpScene->mlSideWalkRegion, area) : nullptr)
        gpScene->removeGSideWalkPedestrianArea(leavingPicks(item), false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianCrossWalkRegion(IPedestrianCrossWalkRegion* area)
{
    if (TGraphicsCrossWalkItem* item = gpScene ? heldItem(gpScene->mlCrossWalkRegion, area) : nullptr)
        gpScene->removeGCrossWalkPedestrianArea(leavingPicks(item), false);
    forgetCurrentItem();
}

// The item is sought in the queue region list and removed by the scene's queue region operation,
// matching how stairs are created.
void ModelNetInterfaceBaseImpl::removePedestrianStairRegion(IPedestrianStairRegion* area)
{
    if (TGraphicsQueueRegionItem* item = gpScene ? heldItem(gpScene->mlQueueRegion, area) : nullptr)
        gpScene->removeGQueueRegionArea(leavingPicks(item), false);
    forgetCurrentItem();
}

void ModelNetInterfaceBaseImpl::removePedestrianPathStartPoint(IPedestrianPathPoint* point)
{
    // Refuses a decision point although the start-point list may hold it; those go through
    // removePedestrianDecisionPoint. The test reads the object's type, so the pointer must still
    // be alive, and a refusal leaves the view's current item as it is.
    if (!gpScene || !point || point->type() != NetItemType::GPedestrianPathStartPointType)
        return;
    if (TGraphicsPedestrianPathStartPoint* item = heldItem(gpScene->mlPathStartPoint, point))
        gpScene->removeGPedestrianPathStartPoint(leavingPicks(item));
    forgetCurrentItem();
}

// A null point needs no test here, because heldItem answers null for it.
void ModelNetInterfaceBaseImpl::removePedestrianPathEndPoint(IPedestrianPathPoint* point)
{
    if (TGraphicsPedestrianPathEndPoint* item = gpScene ? heldItem(gpScene->mlPathEndPoint, point) : nullptr)
        gpScene->removeGPedestrianPathEndPoint(leavingPicks(item));
    forgetCurrentItem();
}

// Takes the item from the decision-point list, so an ordinary start point given by mistake is not
// found and stays.
void ModelNetInterfaceBaseImpl::removePedestrianDecisionPoint(IPedestrianPathPoint* point)
{
    if (TGraphicsPedestrianDecisionPoint* item =
            gpScene ? heldItem(gpScene->mlPedestrianDecisionPoint, point) : nullptr)
        gpScene->removeGPedestrianDecisionPoint(leavingPicks(item));
    forgetCurrentItem();
}

// --- Layers, pedestrian types and compositions ---

QList<Online::Pedestrian::LayerInfo> ModelNetInterfaceBaseImpl::layerInfos()
{
    // Stays empty when there is no layer manager, which a caller cannot tell from a manager
    // without layers.
    QList<Online::Pedestrian::LayerInfo> out;
    if (gpLayerManager)
        for (const LayerInfo& layer : gpLayerManager->getLayersInfo())
            out.append(toOnline(layer));
    return out;
}

Online::Pedestrian::LayerInfo ModelNetInterfaceBaseImpl::addLayerInfo(QString name, qreal height, bool visible,
                                                                      bool locked)
{
    // Without a manager a default-constructed record is returned, so a caller has to look at its
    // contents to see that no layer was added.
    if (!gpLayerManager)
        return Online::Pedestrian::LayerInfo();
    // The answer is made from what the manager returns and not from the arguments, so it shows the
    // layer as the manager holds it.
    return toOnline(gpLayerManager->addLayerInfo(name, height, visible, locked));
}

bool ModelNetInterfaceBaseImpl::updateLayerInfo(long layerId, QString name, qreal height, bool visible, bool locked)
{
    // The manager is asked only when it exists; without one the answer is false, the same as for
    // an update it declines.
    return gpLayerManager && gpLayerManager->updateLayerInfo(layerId, name, height, visible, locked);
}

// Removes a layer by giving the manager a list without it. An unknown id changes nothing and
// causes no refresh.
void ModelNetInterfaceBaseImpl::removeLayerInfo(long layerId)
{
    if (!gpLayerManager)
        return;
    // A list of our own is edited; the manager's layers change only when it is handed back below.
    QList<LayerInfo> layers = gpLayerManager->getLayersInfo();
    for (int i = 0; i < layers.size(); ++i) {
        if (layers.at(i).id != layerId)
            continue;
        // The manager takes the regions of a layer it no longer lists out of the scene.
        layers.removeAt(i);
        // The shortened list is set before the refresh, which has to work on the new state.
        gpLayerManager->setLayersInfo(layers);
        gpLayerManager->refreshLayerInfo();
        // Stops at the first match. Going on after removeAt would skip the layer that moved into
        // the free index.
        return;
    }
}

// Copies each known type into a value record field by field, so a caller's changes stay with the
// caller. The codes listed here are those that the composition operations accept as keys.
QList<IPedestrianType> ModelNetInterfaceBaseImpl::pedestrianTypes()
{
    QList<IPedestrianType> out;
    // The const view keeps Qt from detaching the shared global container just for reading.
    for (const PedestrianType& type : qAsConst(ghPedestrianType)) {
        IPedestrianType value;
        value.pedestrianTypeCode = type.pedestrianTypeCode;
        value.pedestrianTypeName = type.pedestrianTypeName;
        value.radius = type.radius;
        value.radiusStandardDeviation = type.radiusStandardDeviation;
        value.desiredSpeed = type.desiredSpeed;
        value.desiredSpeedStandardDeviation = type.desiredSpeedStandardDeviation;
        value.weight = type.weight;
        value.weightStandardDeviation = type.weightStandardDeviation;
        out.append(value);
    }
    return out;
}

// Returns compositions as values, with the detail list turned into a map from type code to share,
// the form that createPedestrianComposition takes.
QList<Online::Pedestrian::PedestrianComposition> ModelNetInterfaceBaseImpl::pedestrianCompositions()
{
    QList<Online::Pedestrian::PedestrianComposition> out;
    for (const PedestrianComposition& composition : qAsConst(ghPedestrianComposition)) {
        Online::Pedestrian::PedestrianComposition value;
        value.compositionCode = composition.compositionCode;
        value.compositionName = composition.compositionName;
        // Shares of a repeated type are not added up: details of 1: 0.4 and 1: 0.6 give 1: 0.6.
        // Compositions made or updated through this interface come from a map and have no repeats.
        for (const PedestrianCompositionDetail& detail : composition.details)
            value.compositionRatio.insert(detail.pedestrianTypeCode, detail.ratio); // a later one replaces
        out.append(value);
    }
    return out;
}
