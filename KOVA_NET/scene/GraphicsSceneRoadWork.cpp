// The scene's lookups of road-work zones. The zones are customer items: addItemToList files them
// in mlCustomerItem; zones that enter later in a run wait in mlFutureCustomerItem.
#include "AccidentZone.h"
#include "GAccidentZone.h"
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "NetItemType.h"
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

void GraphicsScene::initFutureCustormerItem()
{
    // Over a copy: the removals change the list.
    const QList<CustomerGraphicsObject*> items = mlCustomerItem;
    for (CustomerGraphicsObject* item : items) {
        if (!item)
            continue;
        bool later = false;
        if (item->type() == NetItemType::GRoadWorkZoneType) {
            const RoadWorkZone* record = static_cast<GRoadWorkZone*>(item)->record();
            later = record && record->startTime > 0;
        }
        if (!later && item->type() == NetItemType::GAccidentZoneType) {
            const AccidentZone* record = static_cast<GAccidentZone*>(item)->record();
            later = record && record->startTime > 0;
        }
        if (!later)
            continue;
        removeCustomerItem(item, nullptr, false);
        addFutureCustomerItem(item);
    }
}
