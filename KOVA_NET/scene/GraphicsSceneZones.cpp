// The scene's operations on accident zones, limited zones and reconstructions.
#include "GAccidentZone.h"
#include "GLimitedZone.h"
#include "GReconstruction.h"
#include "GraphicsScene.h"

#include <QGraphicsScene>
#include "NetItemType.h"

namespace scenezones_detail {

// The type test has to come before the id test: it is what permits the static_cast, so callers
// must pass the type value that belongs to Item.
template <typename Item> Item* firstOfKind(const QList<CustomerGraphicsObject*>& items, int type, long id)
{
    for (CustomerGraphicsObject* item : items)
        if (item->type() == type && static_cast<Item*>(item)->id() == id)
            return static_cast<Item*>(item);
    return nullptr;
}

template <typename Item> QList<Item*> allOfKind(const QList<CustomerGraphicsObject*>& items, int type)
{
    QList<Item*> result;
    for (CustomerGraphicsObject* item : items)
        if (item->type() == type)
            result.append(static_cast<Item*>(item));
    return result;
}

} // namespace scenezones_detail

using scenezones_detail::allOfKind;
using scenezones_detail::firstOfKind;

// Both lists are searched because initFutureCustormerItem moves a zone with a start time above 0
// out of mlCustomerItem. With equal ids the waiting zone wins.
GAccidentZone* GraphicsScene::findGAccidentZoneById(long id) const
{
    if (GAccidentZone* future = firstOfKind<GAccidentZone>(mlFutureCustomerItem, NetItemType::GAccidentZoneType, id))
        return future;
    return firstOfKind<GAccidentZone>(mlCustomerItem, NetItemType::GAccidentZoneType, id);
}

// One list is enough here: initFutureCustormerItem moves only road-work and accident zones to the
// waiting list.
GLimitedZone* GraphicsScene::findGLimitedZoneById(long id) const
{
    return firstOfKind<GLimitedZone>(mlCustomerItem, NetItemType::GLimitedZoneType, id);
}

GReconstruction* GraphicsScene::findGReconstructionById(long id) const
{
    return firstOfKind<GReconstruction>(mlCustomerItem, NetItemType::GReconstructionType, id);
}

// Leaves out zones still waiting in mlFutureCustomerItem: one moved there for its start time of 30
// is found by id but not listed here.
QList<GAccidentZone*> GraphicsScene::accidentZones() const
{
    return allOfKind<GAccidentZone>(mlCustomerItem, NetItemType::GAccidentZoneType);
}

QList<GLimitedZone*> GraphicsScene::limitedZones() const
{
    return allOfKind<GLimitedZone>(mlCustomerItem, NetItemType::GLimitedZoneType);
}

QList<GReconstruction*> GraphicsScene::reconstructions() const
{
    return allOfKind<GReconstruction>(mlCustomerItem, NetItemType::GReconstructionType);
}

// Detaches the item without deleting it, so it is still the caller's to deal with afterwards;
// mlFutureCustomerItem is not touched.
void GraphicsScene::takeOutCustomerItem(CustomerGraphicsObject* item)
{
    if (!item)
        return;
    if (mpScene && item->scene() == mpScene)
        mpScene->removeItem(item);
    mlCustomerItem.removeAll(item);
    mlRemovedCustomerItem.removeAll(item);
    // Searched by value and to the end, since the item may stand under several keys.
    for (auto it = mhCustomerItemOnRoad.begin(); it != mhCustomerItemOnRoad.end();) {
        if (it.value() == item)
            it = mhCustomerItemOnRoad.erase(it);
        else
            ++it;
    }
}
