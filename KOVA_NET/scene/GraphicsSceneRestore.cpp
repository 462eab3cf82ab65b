// Putting removed items back (undo), re-fitting lane-bound items after lanes or lane
// connectors were rebuilt, the zones' state after a run, and the toolkit-scene forwarding of
// removal. Restores work on the removal lists only; they never read or write the database.
#include "GraphicsScene.h"

#include "Connector.h"
#include "CustomerGraphicsObject.h"
#include "DecisionPoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "Lane.h"
#include "Link.h"
#include "NetItemType.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SignalController.h"

namespace scene_restore {

// The first item of the removal list (oldest first, or newest first) whose id matches.
template <typename Item, typename Match> Item* findRemoved(const QList<Item*>& removed, bool newestFirst, Match match)
{
    const int n = removed.size();
    for (int k = 0; k < n; ++k) {
        Item* item = removed.at(newestFirst ? n - 1 - k : k);
        if (item && match(item))
            return item;
    }
    return nullptr;
}

template <typename Table, typename Record> void insertAbsent(Table& table, long id, Record* record)
{
    if (!table.contains(id))
        table.insert(id, record);
}

} // namespace scene_restore

using namespace scene_restore;

namespace {

// Moves the item from the removal list to the live list, back into the toolkit scene, shown.
template <typename Item> Item* bringBack(GraphicsScene* scene, QList<Item*>& removed, QList<Item*>& live, Item* item)
{
    if (!item)
        return nullptr;
    removed.removeAll(item);
    live.append(item);
    if (!item->scene())
        scene->addItem(item);
    item->setVisible(true);
    return item;
}

void refresh(GraphicsScene* scene)
{
    if (gpView)
        scene->update(gpView->sceneRect());
}

} // namespace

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
    // wired with road-work and accident zones: every zone of mlCustomerItem whose record's
    // start time is above 0 is removed here (removeCustomerItem(item, none, false)) and
    // handed to addFutureCustomerItem.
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
    // wired with accident zones: a zone of mlCustomerItem with more than one interval emits
    // sigSwitchAccidentZoneInterval(0); its record's start time becomes the first interval's
    // and its duration runs to the last interval's end.
}

void GraphicsScene::restoreReconstruction()
{
    // wired with reconstructions: a reconstruction whose passageway was closed or that was
    // reverted during the run runs revert(false), its road-work and limited zone items go
    // back through addCustomerItem, it borrows its lanes again and both are shown.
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
        // wired with signal lamps: re-pointed (the record's lane id follows), or kept while the
        // lane still is in mlGLane, else moved to mlRemovedGSignalLamp.
        break;
    case NetItemType::GVehicleDrivInfoCollecterType:
    case NetItemType::GVehicleQueueCounterType:
        // wired with detectors: matched by the record's lane number, else moved to their
        // removal lists.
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
        // wired with road-work and accident zones: a zone on a link is invalid when an entry has
        // a to-lane number of 0 or more or a lane number outside the link's lanes; invalid
        // zones go with removeCustomerItem(zone, none, true).
        break;
    }
}

void GraphicsScene::removeAndAdjustItemByGLaneConnector(int kind)
{
    switch (kind) {
    case NetItemType::GSignalLampType:
        // wired with signal lamps: re-pointed to the lane connector of the same connector with
        // the same lane serial numbers, kept while the old one is in mlGLaneConnector, else
        // moved to mlRemovedGSignalLamp.
        break;
    case NetItemType::GVehicleDrivInfoCollecterType:
    case NetItemType::GVehicleQueueCounterType:
    case NetItemType::GVehicleTravelDetectorType:
        // wired with detectors: as the lamps; a travel-time detector goes with all its items,
        // and an item left without its partner leaves mlGVehicleTravelDetector.
        break;
    case NetItemType::GReduceSpeedAreaType:
        // wired with reduced-speed areas: as the lamps, else removeGReduceSpeedArea(area, none,
        // false).
        break;
    default:
        // wired with road-work and accident zones: zones not on a link, current then future,
        // are valid with one entry inside both links' lanes; invalid current ones go with
        // removeCustomerItem(zone, none, true), future ones leave their list unrecorded.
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
    // wired with signal lamps, detectors and reduced-speed areas: removeAndAdjustItemByGLane
    // and adjust() for lamps, collectors, queue counters and reduced-speed areas, in this
    // order, come first.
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
    // wired with signal lamps, detectors and reduced-speed areas: removeAndAdjustItemByGLaneConnector
    // and adjust() for lamps, collectors, queue counters, travel-time detectors and
    // reduced-speed areas, in this order, come first.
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
    // wired with signal lamps: every lamp of mlGSignalLamp whose record names this
    // controller is removed here with removeGSignalLamp(lamp, none, true).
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
