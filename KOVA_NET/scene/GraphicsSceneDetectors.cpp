// The scene's lookups of data collectors, queue counters and travel-time detectors, and the
// highlighting of the partner of a selected travel-time detector.
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"

#include <QSet>

namespace scene_detectors {

// Looks up data collectors, queue counters and travel-time detectors by id or point, marks the
// partners of selected travel-time detectors, and deletes these items along with signal lamps and
// vehicle detectors. Collectors and counters share one template that returns the first live item
// with the id, skipping null entries. Travel-time detectors get a lookup of their own, because a
// start item and its partner carry the same id. The release pairs each live list with its removal
// list and empties both.
template <typename Item> Item* firstWithId(const QList<Item*>& list, long id)
{
    for (Item* item : list)
        if (item && item->id() == id)
            return item;
    return nullptr;
}

} // namespace scene_detectors

GVehicleDrivInfoCollector* GraphicsScene::findGVehicleDrivInfoCollectorByID(long id) const
{
    return scene_detectors::firstWithId(mlGVehicleDrivInfoCollector, id);
}

GVehicleQueueCounter* GraphicsScene::findGVehicleQueueCounterByID(long id) const
{
    return scene_detectors::firstWithId(mlGVehicleQueueCounter, id);
}

// Returns every live item with the id in list order, so the result can hold both partners; it is
// empty when none matches.
QList<GVehicleTravelDetector*> GraphicsScene::findGVehicleTravelDetectorById(long id) const
{
    QList<GVehicleTravelDetector*> found;
    for (GVehicleTravelDetector* item : mlGVehicleTravelDetector)
        if (item && item->id() == id)
            found.append(item);
    return found;
}

GVehicleDrivInfoCollector* GraphicsScene::identifyGVehicleDrivInfoCollector(QPointF point) const
{
    return qgraphicsitem_cast<GVehicleDrivInfoCollector*>(
        identifyItem(point, NetItemType::GVehicleDrivInfoCollecterType));
}

GVehicleQueueCounter* GraphicsScene::identifyGVehicleQueueCounter(QPointF point) const
{
    return qgraphicsitem_cast<GVehicleQueueCounter*>(identifyItem(point, NetItemType::GVehicleQueueCounterType));
}

GVehicleTravelDetector* GraphicsScene::identifyGVehicleTravelDetector(QPointF point) const
{
    return qgraphicsitem_cast<GVehicleTravelDetector*>(identifyItem(point, NetItemType::GVehicleTravelDetectorType));
}

void GraphicsScene::highlightTravelDetectorPartners()
{
    // With a selected start item of id 7, the item of id 7 that is not a start gets the splash;
    // another start item of id 7 does not. If both partners are selected, each marks the other.
    // Nothing here takes a splash back.
    for (GVehicleTravelDetector* item : mlGVehicleTravelDetector) {
        if (!item || !item->isSelected())
            continue;
        for (GVehicleTravelDetector* other : mlGVehicleTravelDetector)
            if (other && other != item && other->id() == item->id() &&
                other->isStartDetector() != item->isStartDetector())
                other->setSplash(1);
    }
}

namespace scene_detectors {

template <typename Item> void deleteAll(QList<Item*>& live, QList<Item*>& removed)
{
    // An item on both lists (or twice on one) is deleted once.
    QSet<Item*> items;
    // Both lists are emptied before the first delete, so code run by a destructor finds no
    // dangling entries in them.
    for (QList<Item*>* list : {&live, &removed}) {
        for (Item* item : *list)
            items.insert(item);
        list->clear();
    }
    items.remove(nullptr);
    qDeleteAll(items);
}

} // namespace scene_detectors

// A second call finds the lists empty and deletes nothing.
void GraphicsScene::releaseSignalAndDetectorItems()
{
    // The lamp index must not keep pointers to deleted lamps.
    mhGSignalLampOnLaneObject.clear();
    scene_detectors::deleteAll(mlGSignalLamp, mlRemovedGSignalLamp);
    scene_detectors::deleteAll(mlGVehicleDrivInfoCollector, mlRemovedGVehicleDrivInfoCollector);
    scene_detectors::deleteAll(mlGVehicleQueueCounter, mlRemovedGVehicleQueueCounter);
    scene_detectors::deleteAll(mlGVehicleTravelDetector, mlRemovedGVehicleTravelDetector);
    scene_detectors::deleteAll(mlGVehicleDetector, mlRemovedGVehicleDetector);
}
