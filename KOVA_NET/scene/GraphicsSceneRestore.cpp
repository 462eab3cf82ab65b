// Putting removed items back (undo), re-fitting lane-bound items after lanes or lane
// connectors were rebuilt, the zones' state after a run, and the toolkit-scene forwarding of
// removal. Restores work on the removal lists only; they never read or write the database.
#include "GraphicsScene.h"

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "Connector.h"
#include "CustomerGraphicsObject.h"
#include "DecisionPoint.h"
#include "GAccidentZone.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "Lane.h"
#include "Link.h"
#include "NetItemType.h"
#include "RoadWorkZone.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SceneRemovalSupport.h"
#include "SignalController.h"
#include "SignalLamp.h"

namespace scene_restore {

template <typename Table, typename Record> void insertAbsent(Table& table, long id, Record* record)
{
    if (!table.contains(id))
        table.insert(id, record);
}

} // namespace scene_restore

using namespace scene_restore;

// --- Restore by id ---

GLink* GraphicsScene::restoreGLink(long id)
{
    GLink* link = findRemoved(mlRemovedGLink, false, [id](GLink* l) { return l->mpLink && l->id() == id; });
    if (!link)
        return nullptr;
    mlRemovedGLink.removeAll(link);
    mlGLink.append(link);
    Link* record = link->mpLink;
    for (Net* net : {&mNet, &gNet}) {
        insertAbsent(net->mhLink, record->linkID, record);
        for (Lane* lane : record->mlLane)
            if (lane)
                insertAbsent(net->mhLane, lane->laneID, lane);
    }
    addItem(link);
    link->setVisible(true);
    return link;
}

GConnector* GraphicsScene::restoreGConnector(long id)
{
    GConnector* connector =
        findRemoved(mlRemovedGConnector, false, [id](GConnector* c) { return c->connectorRecord() && c->id() == id; });
    if (!bringBack(this, mlRemovedGConnector, mlGConnector, connector))
        return nullptr;
    for (GLaneConnector* glc : QList<GLaneConnector*>(mlRemovedGLaneConnector))
        if (glc && glc->gConnector() == connector)
            bringBack(this, mlRemovedGLaneConnector, mlGLaneConnector, glc);
    GLink* from = connector->fromGLink();
    GLink* to = connector->toGLink();
    if (from)
        from->mlToGConnector.append(connector);
    if (to)
        to->mlFromGConnector.append(connector);
    connector->adjust();
    if (from)
        from->adjustToConnectorArea(false);
    if (to)
        to->adjustFromConnectorArea(true);
    Connector* record = connector->connectorRecord();
    insertAbsent(mNet.mhConnector, record->connID, record);
    insertAbsent(gNet.mhConnector, record->connID, record);
    return connector;
}

GDecisionPoint* GraphicsScene::restoreGDecisionPoint(long id)
{
    GDecisionPoint* point = findRemoved(mlRemovedGDecisionPoint, false,
                                        [id](GDecisionPoint* p) { return p->mpDecisionPoint && p->id() == id; });
    if (!bringBack(this, mlRemovedGDecisionPoint, mlGDecisionPoint, point))
        return nullptr;
    for (GRouting* routing : QList<GRouting*>(mlRemovedGRouting))
        if (routing && point->mlGRouting.contains(routing))
            restoreGRouting(routing->id());
    return point;
}

GRouting* GraphicsScene::restoreGRouting(long id)
{
    GRouting* routing = findRemoved(mlRemovedGRouting, false, [id](GRouting* r) { return r->id() == id; });
    if (!bringBack(this, mlRemovedGRouting, mlGRouting, routing))
        return nullptr;
    GDecisionPoint* point = routing->decisionPoint();
    if (!point)
        return routing;
    if (!point->mlGRouting.contains(routing))
        point->mlGRouting.append(routing);
    if (point->mpGLink)
        point->mpGLink->adjust();
    refresh(this);
    DecisionPoint* record = point->mpDecisionPoint;
    if (!record)
        return routing;
    bool held = false;
    for (Routing* r : record->mlRouting)
        held = held || (r && r->routingID == routing->id());
    if (!held)
        record->mlRouting.append(routing->createRouting());
    for (RoutingFlowByInterval* interval : record->mlFlowInterval) {
        if (!interval)
            continue;
        for (RoutingFLowRatio* ratio : QList<RoutingFLowRatio*>(interval->mlRatio2)) {
            if (!ratio || ratio->routingID != routing->id())
                continue;
            interval->mlRatio2.removeAll(ratio);
            if (!interval->mlRatio.contains(ratio))
                interval->mlRatio.append(ratio);
        }
    }
    return routing;
}

GDeparturePoint* GraphicsScene::restoreGDeparturePoint(long id)
{
    GDeparturePoint* point = findRemoved(mlRemovedGDeparturePoint, true,
                                         [id](GDeparturePoint* p) { return p->mpDeparturePoint && p->id() == id; });
    return bringBack(this, mlRemovedGDeparturePoint, mlGDeparturePoint, point);
}

GGuideArrow* GraphicsScene::restoreGGuideArrow(long id)
{
    GGuideArrow* arrow =
        findRemoved(mlRemovedGGuideArrow, false, [id](GGuideArrow* a) { return a->mpGuideArrow && a->id() == id; });
    return bringBack(this, mlRemovedGGuideArrow, mlGGuideArrow, arrow);
}

CustomerGraphicsObject* GraphicsScene::restoreCustomerItem(int type, long id)
{
    CustomerGraphicsObject* item = findRemoved(mlRemovedCustomerItem, false, [type, id](CustomerGraphicsObject* c) {
        return c->type() == type && c->identification() == id;
    });
    if (!bringBack(this, mlRemovedCustomerItem, mlCustomerItem, item))
        return nullptr;
    refresh(this);
    return item;
}

// wired with the facility kinds: restoreGSignalLamp (newest first, only while
// findTrafficLightById finds its controller), restoreGVehiInfoCollector, restoreGQueueCounter,
// restoreGTravelDetector (every item with the id), restoreGReduceSpeedArea, restoreGBusStation
// (with its stops on every bus line), restoreGBusLine (stops, links' and connectors' bus
// lines), restoreGRoadWorkZone, restoreGAccidentZone and restoreGReconstruction (with its
// limited zone and borrowLanes(false)) join here.

// --- Zones after a run ---

void GraphicsScene::restoreFutureCustormerItem()
{
    // Zones with a later start time wait in the future list until they are shown again below.
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlCustomerItem)) {
        int start = 0;
        if (item->type() == NetItemType::GRoadWorkZoneType) {
            auto* zone = dynamic_cast<GRoadWorkZone*>(item);
            RoadWorkZone* record = zone ? zone->record() : nullptr;
            start = record ? record->startTime : 0;
        } else if (item->type() == NetItemType::GAccidentZoneType) {
            auto* zone = dynamic_cast<GAccidentZone*>(item);
            AccidentZone* record = zone ? zone->record() : nullptr;
            start = record ? record->startTime : 0;
        }
        if (start <= 0)
            continue;
        removeCustomerItem(item, nullptr, false);
        addFutureCustomerItem(item);
    }
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlFutureCustomerItem)) {
        mlFutureCustomerItem.removeAll(item);
        addCustomerItem(item);
        item->setVisible(true);
        item->setOpacity(0.5);
    }
}

void GraphicsScene::restoreRoadWorkZone()
{
    for (CustomerGraphicsObject* item : qAsConst(mlCustomerItemRemovedInSimu))
        if (item && item->type() == NetItemType::GRoadWorkZoneType)
            addCustomerItem(item);
}

void GraphicsScene::restoreAccidentZone()
{
    for (CustomerGraphicsObject* item : qAsConst(mlCustomerItemRemovedInSimu))
        if (item && item->type() == NetItemType::GAccidentZoneType)
            addCustomerItem(item);
    // A zone that switched through its intervals shows the first one again and spans them all.
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlCustomerItem)) {
        if (item->type() != NetItemType::GAccidentZoneType)
            continue;
        auto* zone = dynamic_cast<GAccidentZone*>(item);
        AccidentZone* record = zone ? zone->record() : nullptr;
        if (!record || record->intervals.size() <= 1)
            continue;
        emit zone->sigSwitchAccidentZoneInterval(0);
        const AccidentZoneInterval* first = record->intervals.first();
        const AccidentZoneInterval* last = record->intervals.last();
        if (!first || !last)
            continue;
        record->startTime = first->mStartTime;
        record->mDuration = last->mEndTime - first->mStartTime;
    }
}

void GraphicsScene::restoreReconstruction()
{
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(mlCustomerItem)) {
        if (item->type() != NetItemType::GReconstructionType)
            continue;
        auto* reconstruction = dynamic_cast<GReconstruction*>(item);
        if (!reconstruction)
            continue;
        if (!reconstruction->passagewayClosed() && !reconstruction->revertedInSimu())
            continue;
        reconstruction->revert(false);
        if (CustomerGraphicsObject* zone = reconstruction->sourceZone())
            addCustomerItem(zone);
        GLimitedZone* limited = reconstruction->limitedZone();
        if (limited)
            addCustomerItem(limited);
        reconstruction->borrowLanes(false);
        reconstruction->setVisible(true);
        if (limited)
            limited->setVisible(true);
    }
}

// --- Re-fitting ---

void GraphicsScene::removeAndAdjustItemByGLane(int kind)
{
    switch (kind) {
    case NetItemType::GGuideArrowType:
        for (GGuideArrow* arrow : QList<GGuideArrow*>(mlGGuideArrow)) {
            // The lane is looked up by the id the arrow's record keeps: the old lane object
            // may be gone after a rebuild.
            const long laneId = arrow->mpGuideArrow ? arrow->mpGuideArrow->laneID : 0;
            GLane* current = findGLaneByLaneID(laneId);
            GLane* fit = nullptr;
            if (current && current->gLink() && current->laneRecord()) {
                const int serial = current->laneRecord()->serialNumber;
                for (GLane* lane : current->gLink()->mlGLane)
                    if (lane->laneRecord() && lane->laneRecord()->serialNumber == serial) {
                        fit = lane;
                        break;
                    }
            }
            if (fit) {
                arrow->setGLane(fit);
                continue;
            }
            removeItem(arrow);
            arrow->setSelected(false);
            mlGGuideArrow.removeAll(arrow);
            if (!mlRemovedGGuideArrow.contains(arrow))
                mlRemovedGGuideArrow.append(arrow);
        }
        break;
    case NetItemType::GSignalLampType:
        refitLampsByGLane();
        break;
    case NetItemType::GVehicleDrivInfoCollecterType:
    case NetItemType::GVehicleQueueCounterType:
        refitLaneDetectorsByGLane(kind);
        break;
    case NetItemType::GReduceSpeedAreaType:
        // wired with reduced-speed areas: matched by the record's lane number on the link of
        // the old lane, else removeGReduceSpeedArea(area, none, false).
        break;
    case NetItemType::GBusStationType:
        // wired with bus stations: matched on the station's own link, else moved to
        // mlRemovedGBusStation.
        break;
    default:
        refitZonesByGLane();
        break;
    }
}

void GraphicsScene::removeAndAdjustItemByGLaneConnector(int kind)
{
    switch (kind) {
    case NetItemType::GSignalLampType:
        refitLampsByGLaneConnector();
        break;
    case NetItemType::GVehicleDrivInfoCollecterType:
    case NetItemType::GVehicleQueueCounterType:
        refitLaneDetectorsByGLaneConnector(kind);
        break;
    case NetItemType::GVehicleTravelDetectorType:
        refitTravelDetectorsByGLaneConnector();
        break;
    case NetItemType::GReduceSpeedAreaType:
        // wired with reduced-speed areas: as the lamps, else removeGReduceSpeedArea(area, none,
        // false).
        break;
    default:
        refitZonesByGLaneConnector();
        break;
    }
}

namespace {

// adjust() of every customer item of the list whose type is one of the kinds.
void adjustCustomerItems(const QList<CustomerGraphicsObject*>& items, std::initializer_list<int> kinds)
{
    for (int kind : kinds)
        for (CustomerGraphicsObject* item : items)
            if (item && item->type() == kind)
                item->adjust();
}

} // namespace

void GraphicsScene::removeItemsByGLane()
{
    removeAndAdjustItemByGLane(NetItemType::GSignalLampType);
    for (GSignalLamp* lamp : QList<GSignalLamp*>(mlGSignalLamp))
        lamp->adjust();
    removeAndAdjustItemByGLane(NetItemType::GVehicleDrivInfoCollecterType);
    for (GVehicleDrivInfoCollector* collector : QList<GVehicleDrivInfoCollector*>(mlGVehicleDrivInfoCollector))
        collector->adjust();
    removeAndAdjustItemByGLane(NetItemType::GVehicleQueueCounterType);
    for (GVehicleQueueCounter* counter : QList<GVehicleQueueCounter*>(mlGVehicleQueueCounter))
        counter->adjust();
    // wired with reduced-speed areas: removeAndAdjustItemByGLane(65549) and adjust() of each
    // area come here.
    removeAndAdjustItemByGLane(NetItemType::GGuideArrowType);
    for (GGuideArrow* arrow : QList<GGuideArrow*>(mlGGuideArrow))
        arrow->adjust();
    // wired with bus stations: removeAndAdjustItemByGLane(65550) and adjust() of each station.
    removeAndAdjustItemByGLane(0);
    adjustCustomerItems(
        QList<CustomerGraphicsObject*>(mlCustomerItem),
        {NetItemType::GRoadWorkZoneType, NetItemType::GAccidentZoneType, NetItemType::GLimitedZoneType});
    adjustCustomerItems(QList<CustomerGraphicsObject*>(mlFutureCustomerItem),
                        {NetItemType::GRoadWorkZoneType, NetItemType::GAccidentZoneType});
}

void GraphicsScene::removeItemsByGLaneConnector()
{
    removeAndAdjustItemByGLaneConnector(NetItemType::GSignalLampType);
    for (GSignalLamp* lamp : QList<GSignalLamp*>(mlGSignalLamp))
        lamp->adjust();
    removeAndAdjustItemByGLaneConnector(NetItemType::GVehicleDrivInfoCollecterType);
    for (GVehicleDrivInfoCollector* collector : QList<GVehicleDrivInfoCollector*>(mlGVehicleDrivInfoCollector))
        collector->adjust();
    removeAndAdjustItemByGLaneConnector(NetItemType::GVehicleQueueCounterType);
    for (GVehicleQueueCounter* counter : QList<GVehicleQueueCounter*>(mlGVehicleQueueCounter))
        counter->adjust();
    removeAndAdjustItemByGLaneConnector(NetItemType::GVehicleTravelDetectorType);
    for (GVehicleTravelDetector* detector : QList<GVehicleTravelDetector*>(mlGVehicleTravelDetector))
        detector->adjust();
    // wired with reduced-speed areas: removeAndAdjustItemByGLaneConnector(65549) and adjust()
    // of each area come here.
    removeAndAdjustItemByGLaneConnector(0);
    adjustCustomerItems(QList<CustomerGraphicsObject*>(mlCustomerItem),
                        {NetItemType::GRoadWorkZoneType, NetItemType::GAccidentZoneType});
    adjustCustomerItems(QList<CustomerGraphicsObject*>(mlFutureCustomerItem),
                        {NetItemType::GRoadWorkZoneType, NetItemType::GAccidentZoneType});
}

// --- Signal control ---

void GraphicsScene::removeTrafficLight(SignalController* controller)
{
    if (!controller)
        return;
    mlTrafficLight.removeAll(controller);
    if (!mlRemovedTrafficLight.contains(controller))
        mlRemovedTrafficLight.append(controller);
    // Each lamp of the controller gets an undo record of its own.
    for (GSignalLamp* lamp : QList<GSignalLamp*>(mlGSignalLamp))
        if (lamp && lamp->signalLamp() && lamp->signalLamp()->TrafficLightId == controller->mId)
            removeGSignalLamp(lamp, nullptr, true);
}

void GraphicsScene::removeTrafficLightMainline(TrafficLightMainline* mainline)
{
    if (mainline)
        mlTrafficLightMainline.removeAll(mainline);
}

// --- The toolkit scene ---

void GraphicsScene::removeItems()
{
    if (!mpScene)
        return;
    // Top-level items take their children with them; the background map and the grid group
    // are the scene's own and stay.
    const QList<QGraphicsItem*> all = mpScene->items();
    for (QGraphicsItem* item : all)
        item->setSelected(false);
    for (QGraphicsItem* item : all)
        if (!item->parentItem() && item != mpBackgroundMap && item != mpItemGroup)
            mpScene->removeItem(item);
}

void GraphicsScene::doSafeRemoveItem(QGraphicsItem* item)
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    removeItem(item);
}

QRectF GraphicsScene::sceneRect() const
{
    return mpScene ? mpScene->sceneRect() : QRectF();
}

QList<QGraphicsItem*> GraphicsScene::selectedItems() const
{
    return mpScene ? mpScene->selectedItems() : QList<QGraphicsItem*>();
}

void GraphicsScene::setItemIndexMethod(QGraphicsScene::ItemIndexMethod method)
{
    if (mpScene)
        mpScene->setItemIndexMethod(method);
}
