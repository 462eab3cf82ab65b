// The scene's lookups of road-work zones. The zones are customer items: addItemToList files them
// in mlCustomerItem; zones that enter later in a run wait in mlFutureCustomerItem.
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "RoadWorkZone.h"

GRoadWorkZone* GraphicsScene::findGRoadWorkZoneById(long id) const
{
    // A zone waiting for its start time wins over one in the scene.
    for (const QList<CustomerGraphicsObject*>* list : {&mlFutureCustomerItem, &mlCustomerItem}) {
        for (CustomerGraphicsObject* item : *list) {
            if (!item || item->type() != NetItemType::GRoadWorkZoneType)
                continue;
            auto* zone = static_cast<GRoadWorkZone*>(item);
            if (zone->record() && zone->record()->roadWorkZoneId == id)
                return zone;
        }
    }
    return nullptr;
}

void GraphicsScene::releaseRoadWorkZones()
{
    QList<CustomerGraphicsObject*> zones;
    for (QList<CustomerGraphicsObject*>* list :
         {&mlCustomerItem, &mlFutureCustomerItem, &mlRemovedCustomerItem, &mlCustomerItemRemovedInSimu}) {
        for (int i = list->size() - 1; i >= 0; --i) {
            CustomerGraphicsObject* item = list->at(i);
            if (item && item->type() == NetItemType::GRoadWorkZoneType) {
                list->removeAt(i);
                if (!zones.contains(item))
                    zones.append(item);
            }
        }
    }
    for (auto it = mhCustomerItemOnRoad.begin(); it != mhCustomerItemOnRoad.end();) {
        if (zones.contains(it.value()))
            it = mhCustomerItemOnRoad.erase(it);
        else
            ++it;
    }
    qDeleteAll(zones);
}
