// Re-fitting signal lamps, detectors and zones after the lanes of a link or the lane
// connectors of a connector were rebuilt: each item is pointed to the lane (lane connector)
// that now matches it, or taken out of the network when none does. Items taken out wait in
// their removal lists without an undo entry; only invalid current zones are recorded.
#include "GraphicsScene.h"

#include "AccidentZone.h"
#include "CustomerGraphicsObject.h"
#include "GAccidentZone.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "ILaneObject.h"
#include "Lane.h"
#include "NetItemType.h"
#include "RoadWorkZone.h"
#include "SceneRemovalSupport.h"
#include "SignalLamp.h"
#include "ZoneLane.h"

namespace scene_facility_refit {

int serialOf(GLane* lane)
{
    return lane && lane->laneRecord() ? lane->laneRecord()->serialNumber : -1;
}

// What the re-fitting reads of a road-work or accident zone's record.
struct ZoneRoad
{
    bool known = false;
    bool onLink = true;
    long roadId = 0;
    QList<ZoneLane*> lanes;
};

ZoneRoad zoneRoad(CustomerGraphicsObject* item)
{
    ZoneRoad road;
    if (item->type() == NetItemType::GRoadWorkZoneType) {
        auto* zone = dynamic_cast<GRoadWorkZone*>(item);
        if (RoadWorkZone* record = zone ? zone->record() : nullptr)
            road = {true, record->isOnLink(), long(record->roadID), record->lanes};
    } else if (item->type() == NetItemType::GAccidentZoneType) {
        auto* zone = dynamic_cast<GAccidentZone*>(item);
        if (AccidentZone* record = zone ? zone->record() : nullptr)
            road = {true, record->isOnLink(), record->roadId, record->lanes};
    }
    return road;
}

bool inRange(int number, int count)
{
    return number >= 0 && number < count;
}

// Takes a detector item out without an undo entry: off its parent, deselected, off the
// toolkit scene, into the removal list once.
template <typename Item> void dropItem(GraphicsScene* scene, Item* item, QList<Item*>& live, QList<Item*>& removed)
{
    item->setParentItem(nullptr);
    item->setSelected(false);
    scene->removeItem(item);
    live.removeAll(item);
    scene_removal::appendOnce(removed, item);
}

// The lane re-fit of one collector or queue counter: true when it fits.
template <typename Item> bool refitOnLane(GraphicsScene* scene, Item* item)
{
    GLane* current = scene->findGLaneByLaneID(item->gLane()->id());
    if (!current)
        return false;
    item->setGLane(current);
    GLane* fit = item->record() ? scene_restore::laneBySerial(current->gLink(), item->record()->laneNumber) : nullptr;
    if (!fit)
        return false;
    item->setGLane(fit);
    return true;
}

template <typename Item> void refitDetectorsByLane(GraphicsScene* scene, QList<Item*>& live, QList<Item*>& removed)
{
    for (Item* item : QList<Item*>(live)) {
        if (!item || !item->gLane())
            continue;
        if (!refitOnLane(scene, item))
            dropItem(scene, item, live, removed);
    }
}

template <typename Item>
void refitDetectorsByLaneConnector(GraphicsScene* scene, QList<Item*>& live, QList<Item*>& removed)
{
    for (Item* item : QList<Item*>(live)) {
        GLaneConnector* old = item ? item->gLaneConnector() : nullptr;
        if (!old)
            continue;
        if (GLaneConnector* fit = scene_restore::matchingLaneConnector(old))
            item->setGLaneConnector(fit);
        else if (!scene->mlGLaneConnector.contains(old))
            dropItem(scene, item, live, removed);
    }
}

} // namespace scene_facility_refit

namespace sfit = scene_facility_refit;

void GraphicsScene::refitLampsByGLane()
{
    for (GSignalLamp* lamp : QList<GSignalLamp*>(mlGSignalLamp)) {
        GLane* old = lamp ? scene_restore::knownLane(this, lamp->laneObject()) : nullptr;
        if (!old)
            continue;
        GLane* current = findGLaneByLaneID(old->id());
        if (current) {
            lamp->setLaneObject(current);
            if (GLane* fit = scene_restore::laneBySerial(current->gLink(), sfit::serialOf(current))) {
                lamp->setLaneObject(fit);
                if (lamp->signalLamp())
                    lamp->signalLamp()->laneID = fit->id();
                continue;
            }
        }
        // Kept while the lane it points to is still part of the network.
        if (mlGLane.contains(current ? current : old))
            continue;
        sfit::dropItem(this, lamp, mlGSignalLamp, mlRemovedGSignalLamp);
    }
}

void GraphicsScene::refitLaneDetectorsByGLane(int kind)
{
    if (kind == NetItemType::GVehicleDrivInfoCollecterType)
        sfit::refitDetectorsByLane(this, mlGVehicleDrivInfoCollector, mlRemovedGVehicleDrivInfoCollector);
    else if (kind == NetItemType::GVehicleQueueCounterType)
        sfit::refitDetectorsByLane(this, mlGVehicleQueueCounter, mlRemovedGVehicleQueueCounter);
}

void GraphicsScene::refitZonesByGLane()
{
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlCustomerItem)) {
        const sfit::ZoneRoad road = sfit::zoneRoad(item);
        if (!road.known || !road.onLink)
            continue;
        GLink* link = findGLinkByLinkID(road.roadId);
        if (!link)
            continue; // the zone waits for its link
        const int lanes = link->mlGLane.size();
        bool valid = true;
        for (const ZoneLane* entry : road.lanes) {
            if (entry && (entry->toLaneNumber >= 0 || !sfit::inRange(entry->laneNumber, lanes))) {
                valid = false;
                break;
            }
        }
        if (valid)
            continue;
        item->setSelected(false);
        removeCustomerItem(item, nullptr, true);
    }
}

void GraphicsScene::refitLampsByGLaneConnector()
{
    // Every lamp adjusted on a lane connector re-fits all lamps, so this runs once per lamp of
    // the network whenever links or connectors are adjusted: the lamps' lane connectors are
    // looked up in one go. Nothing below changes the lane connector lists, so the answers hold
    // for the whole loop; a lamp whose lane object changed since (one listed twice) asks again.
    const QList<GSignalLamp*> lamps = mlGSignalLamp; // a dropped lamp leaves the live list
    QVector<const ILaneObject*> objects(lamps.size());
    const ILaneObject** object = objects.data();
    for (GSignalLamp* lamp : lamps)
        *object++ = lamp ? lamp->laneObject() : nullptr;
    const QVector<GLaneConnector*> known = scene_restore::knownLaneConnectors(this, objects);
    for (int i = 0; i < lamps.size(); ++i) {
        GSignalLamp* lamp = lamps.at(i);
        if (!lamp)
            continue;
        const ILaneObject* now = lamp->laneObject();
        GLaneConnector* old = now == objects.at(i) ? known.at(i) : scene_restore::knownLaneConnector(this, now);
        if (!old)
            continue;
        if (GLaneConnector* fit = scene_restore::matchingLaneConnector(old))
            lamp->setLaneObject(fit);
        else if (!mlGLaneConnector.contains(old))
            sfit::dropItem(this, lamp, mlGSignalLamp, mlRemovedGSignalLamp);
    }
}

void GraphicsScene::refitLaneDetectorsByGLaneConnector(int kind)
{
    if (kind == NetItemType::GVehicleDrivInfoCollecterType)
        sfit::refitDetectorsByLaneConnector(this, mlGVehicleDrivInfoCollector, mlRemovedGVehicleDrivInfoCollector);
    else if (kind == NetItemType::GVehicleQueueCounterType)
        sfit::refitDetectorsByLaneConnector(this, mlGVehicleQueueCounter, mlRemovedGVehicleQueueCounter);
}

void GraphicsScene::refitTravelDetectorsByGLaneConnector()
{
    for (GVehicleTravelDetector* item : QList<GVehicleTravelDetector*>(mlGVehicleTravelDetector)) {
        GLaneConnector* old = item ? item->gLaneConnector() : nullptr;
        if (!old || !mlGVehicleTravelDetector.contains(item))
            continue;
        if (GLaneConnector* fit = scene_restore::matchingLaneConnector(old)) {
            item->setGLaneConnector(fit);
            continue;
        }
        if (mlGLaneConnector.contains(old))
            continue;
        // The detector goes whole: both its items.
        const long id = item->id();
        for (GVehicleTravelDetector* other : QList<GVehicleTravelDetector*>(mlGVehicleTravelDetector)) {
            if (!other || other->id() != id)
                continue;
            other->setSelected(false);
            removeItem(other);
            mlGVehicleTravelDetector.removeAll(other);
            removeGTravelDetector(other, nullptr, false);
        }
    }
    // An item left without its partner leaves the list.
    for (GVehicleTravelDetector* item : QList<GVehicleTravelDetector*>(mlGVehicleTravelDetector)) {
        if (!item)
            continue;
        bool partnered = false;
        for (GVehicleTravelDetector* other : qAsConst(mlGVehicleTravelDetector))
            partnered = partnered || (other && other != item && other->id() == item->id());
        if (partnered)
            continue;
        mlGVehicleTravelDetector.removeAll(item);
        removeItem(item);
    }
}

void GraphicsScene::refitZonesByGLaneConnector()
{
    auto valid = [this](const sfit::ZoneRoad& road) {
        GConnector* connector = findGConnectorByConnID(road.roadId);
        if (!connector)
            return false;
        const int fromLanes = connector->fromGLink() ? connector->fromGLink()->mlGLane.size() : 0;
        const int toLanes = connector->toGLink() ? connector->toGLink()->mlGLane.size() : 0;
        for (const ZoneLane* entry : road.lanes)
            if (entry && sfit::inRange(entry->laneNumber, fromLanes) && sfit::inRange(entry->toLaneNumber, toLanes))
                return true;
        return false;
    };
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlCustomerItem)) {
        const sfit::ZoneRoad road = sfit::zoneRoad(item);
        if (!road.known || road.onLink || valid(road))
            continue;
        item->setSelected(false);
        removeCustomerItem(item, nullptr, true);
    }
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlFutureCustomerItem)) {
        const sfit::ZoneRoad road = sfit::zoneRoad(item);
        if (!road.known || road.onLink || valid(road))
            continue;
        removeFutureCustomerItem(item);
        scene_removal::retire(mlRemovedCustomerItem, item);
        mhCustomerItemOnRoad.remove(item->road(), item);
        item->setVisible(false);
        item->setSelected(false);
        removeItem(item);
    }
}
