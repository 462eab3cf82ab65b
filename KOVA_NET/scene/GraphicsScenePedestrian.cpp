// The scene's pedestrian operations: destructive removals, lookups and the release of the
// pedestrian items. GUI thread.
#include <QGraphicsScene>

#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "NetWords.h"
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

namespace {
// Detached, deselected, off the toolkit scene, out of its list and deleted.
template <class Item> void deleteFromList(QList<Item*>& list, Item* item)
{
    // An item missing from the list is still deleted, so the caller's pointer is dead after this
    // call in either case.
    item->setParentItem(nullptr);
    item->setSelected(false);
    // The item's own scene is asked, not mpScene, so an item that was never added or was already
    // taken off goes straight to the list step.
    if (item->scene())
        item->scene()->removeItem(item);
    // removeAll drops repeated entries too, so no dead pointer stays in the list once the item is
    // deleted.
    list.removeAll(item);
    delete item;
}

template <class Item> void deleteAll(QList<Item*>& list)
{
    // The list is emptied before the first delete, so code reached from an item's destructor finds
    // no half-deleted entries in it. The copy keeps the pointers for the loop, which deletes once
    // per entry: an item must stand in the list only once.
    const QList<Item*> items = list;
    list.clear();
    for (Item* item : items) {
        if (!item)
            continue;
        item->setParentItem(nullptr);
        if (item->scene())
            item->scene()->removeItem(item);
        delete item;
    }
}
} // namespace

bool GraphicsScene::confirmPedestrianRemoval(bool ask, const QString& question) const
{
    // Without a view there is nothing to show the question on, and the removal counts as confirmed
    // even when ask is true.
    if (!ask || !gpView)
        return true;
    // Only Yes confirms; any other result leaves the item in place.
    return KovaDialogService::instance()->question(gpView, gNetWords[NetWord::HintTitle], question,
                                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void GraphicsScene::removeGRectPedestrianArea(TGraphicsRectItem* item, bool ask)
{
    // The null test comes first, so a null item raises no question. The other area removals keep
    // the same order.
    if (item && confirmPedestrianRemoval(ask, gNetWords[NetWord::AskRemoveRegion]))
        deleteFromList(mlRectRegion, item);
}

void GraphicsScene::removeGEllipsePedestrianArea(TGraphicsEllipseItem* item, bool ask)
{
    if (item && confirmPedestrianRemoval(ask, gNetWords[NetWord::AskRemoveRegion]))
        deleteFromList(mlEllipseRegion, item);
}

void GraphicsScene::removeGTrianglePedestrianArea(TGraphicsTriangleItem* item, bool ask)
{
    if (item && confirmPedestrianRemoval(ask, gNetWords[NetWord::AskRemoveRegion]))
        deleteFromList(mlTriangleRegion, item);
}

void GraphicsScene::removeGFanShapePedestrianArea(TGraphicsFanShapeItem* item, bool ask)
{
    if (item && confirmPedestrianRemoval(ask, gNetWords[NetWord::AskRemoveRegion]))
        deleteFromList(mlFanShapeRegion, item);
}

void GraphicsScene::removeGPolygonPedestrianArea(TGraphicsPolygonItem* item, bool ask)
{
    // A polygon whose helper points are being moved is refused silently, before the user is asked.
    if (item && !item->helperPointsMoving() && confirmPedestrianRemoval(ask, gNetWords[NetWord::AskRemoveRegion]))
        deleteFromList(mlPolygonRegion, item);
}

void GraphicsScene::removeGSideWalkPedestrianArea(TGraphicsSideWalkItem* item, bool ask)
{
    if (item && confirmPedestrianRemoval(ask, gNetWords[NetWord::AskRemoveSideWalk]))
        deleteFromList(mlSideWalkRegion, item);
}

void GraphicsScene::removeGCrossWalkPedestrianArea(TGraphicsCrossWalkItem* item, bool ask)
{
    if (item && confirmPedestrianRemoval(ask, gNetWords[NetWord::AskRemoveCrossWalk]))
        deleteFromList(mlCrossWalkRegion, item);
}

void GraphicsScene::removeGQueueRegionArea(TGraphicsQueueRegionItem* item, bool ask)
{
    // Queue regions are asked about with the stair wording, just as removeGPedestrianArea knows
    // them by GStairRegionAreaType.
    if (item && confirmPedestrianRemoval(ask, gNetWords[NetWord::AskRemoveStair]))
        deleteFromList(mlQueueRegion, item);
}

// Removes a region of whatever kind without asking. The region pointer is dead afterwards for the
// kinds handled below and untouched for the others.
void GraphicsScene::removeGPedestrianArea(IGraphicsRegionItem* region)
{
    QGraphicsItem* item = region ? region->graphicsItem() : nullptr;
    if (!item)
        return;
    // type() alone picks both the list and the static_cast, so a class must report the type of its
    // own case. A new kind of region needs a case here and also a place in
    // getAllPedestrianRegions, findPedestrianAreaById and releasePedestrianItems, which name the
    // lists one by one.
    switch (item->type()) {
    case NetItemType::GRectPedestrianAreaType:
        return deleteFromList(mlRectRegion, static_cast<TGraphicsRectItem*>(item));
    case NetItemType::GEllipsePedestrianAreaType:
        return deleteFromList(mlEllipseRegion, static_cast<TGraphicsEllipseItem*>(item));
    case NetItemType::GTrianglePedestrianAreaType:
        return deleteFromList(mlTriangleRegion, static_cast<TGraphicsTriangleItem*>(item));
    case NetItemType::GFanShapePedestrianAreaType:
        return deleteFromList(mlFanShapeRegion, static_cast<TGraphicsFanShapeItem*>(item));
    case NetItemType::GPolygonPedestrianAreaType:
        return deleteFromList(mlPolygonRegion, static_cast<TGraphicsPolygonItem*>(item));
    case NetItemType::GSideWalkPedestrianAreaType:
        return deleteFromList(mlSideWalkRegion, static_cast<TGraphicsSideWalkItem*>(item));
    case NetItemType::GCrossWalkPedestrianAreaType:
        return deleteFromList(mlCrossWalkRegion, static_cast<TGraphicsCrossWalkItem*>(item));
    case NetItemType::GStairRegionAreaType:
        return deleteFromList(mlQueueRegion, static_cast<TGraphicsQueueRegionItem*>(item));
    default:
        // A region the scene keeps in no list is not the scene's to delete: its owner (a
        // plug-in, a model) frees it, and would free it twice.
        return;
    }
}

void GraphicsScene::removeGPedestrianDecisionPoint(TGraphicsPedestrianDecisionPoint* point)
{
    if (point)
        deleteFromList(mlPedestrianDecisionPoint, point);
}

void GraphicsScene::removeGPedestrianPathStartPoint(TGraphicsPedestrianPathStartPoint* point)
{
    if (point)
        deleteFromList(mlPathStartPoint, point);
}

void GraphicsScene::removeGPedestrianPathEndPoint(TGraphicsPedestrianPathEndPoint* point)
{
    if (point)
        deleteFromList(mlPathEndPoint, point);
}

void GraphicsScene::removeGCrossWalkTrafficLights(TGraphicsTrafficLightItem* light)
{
    if (!light)
        return;
    deleteFromList(mlCrossWalkTrafficLight, light);
    // The current item is cleared whichever item it was, so that the view cannot go on using the
    // deleted light.
    if (gpView)
        gpView->mpCurrentItem = nullptr;
}

// Returns a snapshot grouped by kind, in each list's own order. The regions still belong to the
// scene, so the pointers last only until the next removal.
QList<IGraphicsRegionItem*> GraphicsScene::getAllPedestrianRegions() const
{
    QList<IGraphicsRegionItem*> regions;
    for (auto* item : mlRectRegion)
        regions.append(item);
    for (auto* item : mlEllipseRegion)
        regions.append(item);
    for (auto* item : mlTriangleRegion)
        regions.append(item);
    for (auto* item : mlFanShapeRegion)
        regions.append(item);
    for (auto* item : mlPolygonRegion)
        regions.append(item);
    for (auto* item : mlSideWalkRegion)
        regions.append(item);
    for (auto* item : mlCrossWalkRegion)
        regions.append(item);
    for (auto* item : mlQueueRegion)
        regions.append(item);
    return regions;
}

IGraphicsRegionItem* GraphicsScene::findPedestrianAreaById(long id) const
{
    // The order of the lists decides which region wins when two kinds share an id. Polygons come
    // before fan shapes here, the reverse of getAllPedestrianRegions: with a polygon and a fan
    // shape both of id 7, the polygon is returned.
    QList<IGraphicsRegionItem*> ordered;
    for (auto* item : mlRectRegion)
        ordered.append(item);
    for (auto* item : mlEllipseRegion)
        ordered.append(item);
    for (auto* item : mlTriangleRegion)
        ordered.append(item);
    for (auto* item : mlPolygonRegion)
        ordered.append(item);
    for (auto* item : mlFanShapeRegion)
        ordered.append(item);
    for (auto* item : mlSideWalkRegion)
        ordered.append(item);
    for (auto* item : mlCrossWalkRegion)
        ordered.append(item);
    for (auto* item : mlQueueRegion)
        ordered.append(item);
    for (IGraphicsRegionItem* region : ordered)
        if (region && region->getId() == id)
            return region;
    return nullptr;
}

TGraphicsCrossWalkItem* GraphicsScene::findCrossWalkByid(long id) const
{
    // The qualified call takes the region interface's own getId, without virtual dispatch.
    for (TGraphicsCrossWalkItem* crossWalk : mlCrossWalkRegion)
        if (crossWalk && crossWalk->IGraphicsRegionItem::getId() == id)
            return crossWalk;
    return nullptr;
}

// Searches only the crosswalk lights, skipping null entries; nullptr means that no light has the
// id.
TGraphicsTrafficLightItem* GraphicsScene::findGraphicsTrafficLightById(long id) const
{
    for (TGraphicsTrafficLightItem* light : mlCrossWalkTrafficLight)
        if (light && light->id() == id)
            return light;
    return nullptr;
}

IGraphicsRegionItem* GraphicsScene::identifyGPedestrianArea(QPointF point) const
{
    if (!mpScene)
        return nullptr;
    // The items come topmost first and are tested by their exact shape, not by their bounding
    // rectangle.
    for (QGraphicsItem* item : mpScene->items(point, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform())) {
        if (IGraphicsRegionItem* region = PedestrianItemCast::region(item))
            return region;
        // A child lying on a region does not hide it: the search goes on to the items below. With
        // a decision point on top of its rectangle, the point is passed over and the rectangle is
        // returned on the next turn. Only the direct parent is looked at.
        if (PedestrianItemCast::region(item->parentItem()))
            continue;
        // Any other item on top covers the regions beneath it, so the answer is none even if a
        // region lies further down.
        return nullptr;
    }
    return nullptr;
}

// Deletes without asking. Each list is empty afterwards, so a second call does nothing.
void GraphicsScene::releasePedestrianItems()
{
    // Points and lights are children of their areas: they go first, so that no area takes
    // them along while the lists still name them.
    deleteAll(mlPathStartPoint);
    deleteAll(mlPedestrianDecisionPoint);
    deleteAll(mlPathEndPoint);
    deleteAll(mlCrossWalkTrafficLight);
    // By now the children have been deleted and their lists emptied, so an area's destructor,
    // which deletes the children it still has, cannot reach an item that is yet to be deleted from
    // those lists.
    deleteAll(mlRectRegion);
    deleteAll(mlEllipseRegion);
    deleteAll(mlTriangleRegion);
    deleteAll(mlFanShapeRegion);
    deleteAll(mlPolygonRegion);
    deleteAll(mlSideWalkRegion);
    deleteAll(mlCrossWalkRegion);
    deleteAll(mlQueueRegion);
}
