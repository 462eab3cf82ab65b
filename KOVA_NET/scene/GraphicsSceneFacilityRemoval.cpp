// Taking signal lamps, detectors and zones out of the live network and putting them back:
// their single removals, their steps in the link and connector cascades, their restores by
// record id, the zones' state when a run stops and the release of the signal controllers.
// Nothing is deleted here except by releaseSignalControllers; removed items wait in the
// removal list of their kind.
#include "GraphicsScene.h"

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "CustomerGraphicsObject.h"
#include "GAccidentZone.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsView.h"
#include "ILaneObject.h"
#include "NetItemType.h"
#include "RoadWorkZone.h"
#include "SceneRemovalSupport.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "TrafficLightMainline.h"
#include "VehicleDetector.h"
#include "VehicleTravelDetector.h"

namespace scene_facility_removal {

using scene_removal::appendOnce;

GLane* laneOfLamp(GSignalLamp* lamp)
{
    ILaneObject* object = lamp ? lamp->laneObject() : nullptr;
    return object ? GLane::iToGLane(object->castToLane()) : nullptr;
}

GLaneConnector* laneConnectorOfLamp(GSignalLamp* lamp)
{
    ILaneObject* object = lamp ? lamp->laneObject() : nullptr;
    return object ? GLaneConnector::iToGLaneConnector(object->castToLaneConnector()) : nullptr;
}

// The protocol's scene part: off the parent item (when asked), deselected, off the toolkit
// scene, out of the live list, into the removal list once.
template <typename Item>
void park(GraphicsScene* scene, Item* item, QList<Item*>& live, QList<Item*>& removed, bool detach)
{
    if (detach)
        item->setParentItem(nullptr);
    item->setSelected(false);
    scene->removeItem(item);
    live.removeAll(item);
    scene_removal::retire(removed, item);
}

// A restored item goes back under its road item (kept where it stands in the scene).
void reattach(QGraphicsItem* item, QGraphicsItem* parent)
{
    if (!item || !parent || item->parentItem())
        return;
    const QPointF at = item->scenePos();
    item->setParentItem(parent);
    item->setPos(parent->mapFromScene(at));
}

// A collector or queue counter: under its link, else its connector.
template <typename Item> void reattachDetector(Item* item)
{
    if (item->gLink())
        reattach(item, item->gLink());
    else
        reattach(item, item->gConnector());
}

// The customer item of the type and id in the removal list, oldest first.
CustomerGraphicsObject* removedCustomerItem(const QList<CustomerGraphicsObject*>& removed, int type, long id)
{
    return scene_restore::findRemoved(removed, false, [type, id](CustomerGraphicsObject* item) {
        return item->type() == type && long(item->identification()) == id;
    });
}

long travelDetectorId(GVehicleTravelDetector* detector)
{
    return detector && detector->record() ? detector->id() : 0;
}

} // namespace scene_facility_removal

namespace sfr = scene_facility_removal;

// --- Single removals ---

void GraphicsScene::removeGSignalLamp(GSignalLamp* lamp, OneOper* operation, bool record)
{
    if (!lamp)
        return;
    operation = scene_removal::openOperation(this, operation, record, NetWord::UndoRemoveSignalLamp);
    sfr::park(this, lamp, mlGSignalLamp, mlRemovedGSignalLamp, true);
    scene_removal::noteRemoved(operation, NetItemType::GSignalLampType, lamp->id());
}

void GraphicsScene::removeGCollector(GVehicleDrivInfoCollector* collector, OneOper* operation, bool record)
{
    if (!collector)
        return;
    operation = scene_removal::openOperation(this, operation, record, NetWord::UndoRemoveCollector);
    sfr::park(this, collector, mlGVehicleDrivInfoCollector, mlRemovedGVehicleDrivInfoCollector, true);
    scene_removal::noteRemoved(operation, NetItemType::GVehicleDrivInfoCollecterType, collector->id());
}

void GraphicsScene::removeGQueueCounter(GVehicleQueueCounter* counter, OneOper* operation, bool record)
{
    if (!counter)
        return;
    operation = scene_removal::openOperation(this, operation, record, NetWord::UndoRemoveQueueCounter);
    sfr::park(this, counter, mlGVehicleQueueCounter, mlRemovedGVehicleQueueCounter, true);
    scene_removal::noteRemoved(operation, NetItemType::GVehicleQueueCounterType, counter->id());
}

void GraphicsScene::removeGTravelDetector(GVehicleTravelDetector* detector, OneOper* operation, bool record)
{
    if (!detector)
        return;
    operation = scene_removal::openOperation(this, operation, record, NetWord::UndoRemoveTravelDetector);
    const long id = sfr::travelDetectorId(detector);
    // The start and the end item share the record id; the given item goes also when it has
    // already left the live list.
    QList<GVehicleTravelDetector*> items{detector};
    for (GVehicleTravelDetector* item : qAsConst(mlGVehicleTravelDetector))
        if (item && item != detector && sfr::travelDetectorId(item) == id)
            items.append(item);
    for (GVehicleTravelDetector* item : qAsConst(items))
        sfr::park(this, item, mlGVehicleTravelDetector, mlRemovedGVehicleTravelDetector, false);
    scene_removal::noteRemoved(operation, NetItemType::GVehicleTravelDetectorType, id);
}

void GraphicsScene::removeGVehicleDetector(GVehicleDetector* detector, OneOper* operation, bool record)
{
    if (!detector)
        return;
    operation = scene_removal::openOperation(this, operation, record, NetWord::UndoRemoveVehicleDetector);
    sfr::park(this, detector, mlGVehicleDetector, mlRemovedGVehicleDetector, true);
    scene_removal::noteRemoved(operation, NetItemType::GVehicleDetectorType,
                               detector->record() ? detector->record()->vehicleDetectorId : 0);
}

void GraphicsScene::removeGAccidentZone(GAccidentZone* zone, OneOper* operation, bool record)
{
    removeCustomerItem(zone, operation, record);
}

void GraphicsScene::removeGRoadWorkZone(GRoadWorkZone* zone, OneOper* operation, bool record)
{
    removeCustomerItem(zone, operation, record);
}

void GraphicsScene::removeGReconstruction(GReconstruction* reconstruction, OneOper* operation, bool record)
{
    if (!reconstruction)
        return;
    // The lanes go back first; the limited zone waits in the removal list for the restore.
    reconstruction->revert(true);
    removeCustomerItem(reconstruction, operation, record);
}

void GraphicsScene::removeGLimitedZone(GLimitedZone* zone)
{
    removeCustomerItem(zone, nullptr, false);
}

// --- Steps of the link and connector cascades ---

void GraphicsScene::removeLampsOfLink(GLink* link, OneOper* operation)
{
    for (GSignalLamp* lamp : QList<GSignalLamp*>(mlGSignalLamp)) {
        GLane* lane = sfr::laneOfLamp(lamp);
        if (lane && lane->gLink() == link)
            removeGSignalLamp(lamp, operation, false);
    }
}

void GraphicsScene::removeDetectorsOfLink(GLink* link, OneOper* operation)
{
    for (GVehicleDrivInfoCollector* collector : QList<GVehicleDrivInfoCollector*>(mlGVehicleDrivInfoCollector))
        if (collector && collector->gLink() == link)
            removeGCollector(collector, operation, false);
    for (GVehicleQueueCounter* counter : QList<GVehicleQueueCounter*>(mlGVehicleQueueCounter))
        if (counter && counter->gLink() == link)
            removeGQueueCounter(counter, operation, false);
    ISection* road = link;
    for (GVehicleTravelDetector* item : QList<GVehicleTravelDetector*>(mlGVehicleTravelDetector))
        if (item && item->section() == road && mlGVehicleTravelDetector.contains(item))
            removeGTravelDetector(item, operation, false);
}

void GraphicsScene::removeLampsOfConnector(GConnector* connector, OneOper* operation)
{
    // A lamp left on a lane connector of an earlier copy of a rebuilt connector goes too when
    // this connector joins the same two lanes.
    auto sameLanes = [connector](GLaneConnector* glc) {
        if (!glc->fromGLane() || !glc->toGLane())
            return false;
        for (GLaneConnector* own : connector->gLaneConnectors())
            if (own && own->fromGLane() && own->toGLane() && own->fromGLane()->id() == glc->fromGLane()->id() &&
                own->toGLane()->id() == glc->toGLane()->id())
                return true;
        return false;
    };
    for (GSignalLamp* lamp : QList<GSignalLamp*>(mlGSignalLamp)) {
        GLaneConnector* glc = sfr::laneConnectorOfLamp(lamp);
        if (glc && (glc->gConnector() == connector || sameLanes(glc)))
            removeGSignalLamp(lamp, operation, false);
    }
}

void GraphicsScene::removeDetectorsOfConnector(GConnector* connector, OneOper* operation)
{
    for (GVehicleDrivInfoCollector* collector : QList<GVehicleDrivInfoCollector*>(mlGVehicleDrivInfoCollector))
        if (collector && collector->gConnector() == connector)
            removeGCollector(collector, operation, false);
    for (GVehicleQueueCounter* counter : QList<GVehicleQueueCounter*>(mlGVehicleQueueCounter))
        if (counter && counter->gConnector() == connector)
            removeGQueueCounter(counter, operation, false);
    ISection* road = connector;
    for (GVehicleTravelDetector* item : QList<GVehicleTravelDetector*>(mlGVehicleTravelDetector))
        if (item && item->section() == road && mlGVehicleTravelDetector.contains(item))
            removeGTravelDetector(item, operation, false);
}

// --- Restore by id ---

GSignalLamp* GraphicsScene::restoreGSignalLamp(long id)
{
    // A lamp whose signal controller is gone stays in the removal list.
    GSignalLamp* lamp = scene_restore::findRemoved(mlRemovedGSignalLamp, true, [this, id](GSignalLamp* l) {
        return l->signalLamp() && l->id() == id && findTrafficLightById(l->signalLamp()->TrafficLightId);
    });
    if (!scene_restore::bringBack(this, mlRemovedGSignalLamp, mlGSignalLamp, lamp))
        return nullptr;
    // Back under the road item it was made under, so that it moves with it again.
    if (GLane* lane = sfr::laneOfLamp(lamp))
        sfr::reattach(lamp, lane->gLink());
    else if (GLaneConnector* glc = sfr::laneConnectorOfLamp(lamp))
        sfr::reattach(lamp, glc->gConnector());
    return lamp;
}

GVehicleDrivInfoCollector* GraphicsScene::restoreGVehiInfoCollector(long id)
{
    GVehicleDrivInfoCollector* collector = scene_restore::findRemoved(
        mlRemovedGVehicleDrivInfoCollector, true, [id](GVehicleDrivInfoCollector* c) { return c->id() == id; });
    if (!scene_restore::bringBack(this, mlRemovedGVehicleDrivInfoCollector, mlGVehicleDrivInfoCollector, collector))
        return nullptr;
    sfr::reattachDetector(collector);
    return collector;
}

GVehicleQueueCounter* GraphicsScene::restoreGQueueCounter(long id)
{
    GVehicleQueueCounter* counter = scene_restore::findRemoved(mlRemovedGVehicleQueueCounter, true,
                                                               [id](GVehicleQueueCounter* c) { return c->id() == id; });
    if (!scene_restore::bringBack(this, mlRemovedGVehicleQueueCounter, mlGVehicleQueueCounter, counter))
        return nullptr;
    sfr::reattachDetector(counter);
    return counter;
}

GVehicleTravelDetector* GraphicsScene::restoreGTravelDetector(long id)
{
    GVehicleTravelDetector* last = nullptr;
    const QList<GVehicleTravelDetector*> removed = mlRemovedGVehicleTravelDetector;
    for (int k = removed.size() - 1; k >= 0; --k) {
        GVehicleTravelDetector* item = removed.at(k);
        if (item && sfr::travelDetectorId(item) == id && mlRemovedGVehicleTravelDetector.contains(item))
            last = scene_restore::bringBack(this, mlRemovedGVehicleTravelDetector, mlGVehicleTravelDetector, item);
    }
    return last;
}

GRoadWorkZone* GraphicsScene::restoreGRoadWorkZone(long id)
{
    return dynamic_cast<GRoadWorkZone*>(restoreCustomerItem(NetItemType::GRoadWorkZoneType, id));
}

GAccidentZone* GraphicsScene::restoreGAccidentZone(long id)
{
    auto* zone = dynamic_cast<GAccidentZone*>(restoreCustomerItem(NetItemType::GAccidentZoneType, id));
    if (zone)
        sfr::reattach(zone, dynamic_cast<QGraphicsItem*>(zone->road()));
    return zone;
}

GReconstruction* GraphicsScene::restoreGReconstruction(long id)
{
    auto* reconstruction = dynamic_cast<GReconstruction*>(
        sfr::removedCustomerItem(mlRemovedCustomerItem, NetItemType::GReconstructionType, id));
    if (!reconstruction || reconstruction->limitedZoneId() <= 0)
        return nullptr;
    auto* limited = dynamic_cast<GLimitedZone*>(sfr::removedCustomerItem(
        mlRemovedCustomerItem, NetItemType::GLimitedZoneType, reconstruction->limitedZoneId()));
    if (!limited)
        return nullptr;
    mlRemovedCustomerItem.removeAll(reconstruction);
    mlCustomerItem.append(reconstruction);
    mlRemovedCustomerItem.removeAll(limited);
    mlCustomerItem.append(limited);
    if (!limited->scene())
        addItem(limited);
    sfr::reattach(limited, dynamic_cast<QGraphicsItem*>(limited->road()));
    reconstruction->setLimitedZone(limited);
    reconstruction->borrowLanes(false);
    if (!reconstruction->scene())
        addItem(reconstruction);
    reconstruction->setVisible(true);
    limited->setVisible(true);
    scene_restore::refresh(this);
    return reconstruction;
}

// --- Signal controllers ---

void GraphicsScene::releaseSignalControllers()
{
    // The network tables index the same records: they forget them before they are deleted.
    QList<SignalController*> controllers;
    for (QList<SignalController*>* list : {&mlRemovedTrafficLight, &mlTrafficLight}) {
        for (SignalController* controller : qAsConst(*list))
            scene_removal::appendOnce(controllers, controller);
        list->clear();
    }
    auto forget = [](QHash<long, SignalController*>& table, SignalController* controller) {
        for (auto it = table.begin(); it != table.end();)
            it = it.value() == controller ? table.erase(it) : std::next(it);
    };
    for (SignalController* controller : qAsConst(controllers)) {
        forget(mNet.mhSignalController, controller);
        forget(gNet.mhSignalController, controller);
        Net::mlTrafficLightTemp.removeAll(controller);
        delete controller;
    }
    // The arterials are the scene's own records (loaded or made in the arterial window).
    qDeleteAll(mlTrafficLightMainline);
    mlTrafficLightMainline.clear();
}
