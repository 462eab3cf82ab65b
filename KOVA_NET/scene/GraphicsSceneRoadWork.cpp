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
            auto* zone = qobject_cast<GRoadWorkZone*>(item);
            if (zone && zone->record() && zone->record()->roadWorkZoneId == id)
                return zone;
        }
    }
    return nullptr;
}
