// Putting removed items back (undo), re-fitting lane-bound items after lanes or lane
// connectors were rebuilt, the zones' state after a run, and the toolkit-scene forwarding of
// removal. Restores work on the removal lists only; they never read or write the database.
#include "GraphicsScene.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <QHash>
#include <QSet>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "BusLine.h"
#include "BusStationLine.h"
#include "Connector.h"
#include "CustomerGraphicsObject.h"
#include "DecisionPoint.h"
#include "GAccidentZone.h"
#include "GBackgroundMap.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "KovaScriptHooks.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "NetItemType.h"
#include "ReduceSpeedArea.h"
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

namespace scene_restore {

// As bringBack, for an item that lives under the link or connector carrying it: it goes back
// under that parent (taking it off the toolkit scene had detached it), or alone into the
// toolkit scene when the parent is not shown there.
template <typename Item>
Item* bringBackUnder(GraphicsScene* scene, QList<Item*>& removed, QList<Item*>& live, Item* item, QGraphicsItem* parent)
{
    if (!item)
        return nullptr;
    if (parent && parent->scene() == scene->scene())
        item->setParentItem(parent);
    return bringBack(scene, removed, live, item);
}

// The lane (lane connector) item behind the lane object when the scene knows it, live or
// removed; null otherwise. Compared by address: an item a rebuild freed is never read.
GLane* knownLane(const GraphicsScene* scene, const ILaneObject* object)
{
    for (const QList<GLane*>* lanes : {&scene->mlGLane, &scene->mlRemovedGLane})
        for (GLane* lane : *lanes)
            if (object && static_cast<const ILaneObject*>(lane) == object)
                return lane;
    return nullptr;
}

namespace {
// Where each lane connector of a scene's live and removed lists stood when the index was last
// built, so that the lamps, detectors and areas re-fitted after every connector edit find theirs
// without a walk over every lane connector of the network (on a large grid that walk, once per
// lamp and per refit, took minutes). The lists are public and edited in many places, so an entry
// is trusted only when the list still holds the object at that place; any other answer is
// checked against the lists themselves. Scene edits run on the GUI thread; the mutex keeps a
// second caller safe.
class LaneConnectorIndex
{
public:
    GLaneConnector* find(const GraphicsScene* scene, const ILaneObject* object)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return findLocked(scene, object);
    }
    // find() for each object, in order, under one lock. A re-fit asks this for every lamp of
    // the network each time a lamp is adjusted, mostly for the same objects in the same order:
    // where the i-th object stood at the last such call is tried first (an answer only when the
    // list still holds the object there), which spares the lock and the hash per object.
    QVector<GLaneConnector*> findEach(const GraphicsScene* scene, const QVector<const ILaneObject*>& objects)
    {
        const int count = objects.size();
        QVector<GLaneConnector*> found(count);
        std::lock_guard<std::mutex> guard(mMutex);
        const QList<GLaneConnector*>* lists[2] = {&scene->mlGLaneConnector, &scene->mlRemovedGLaneConnector};
        mLastPlaces.resize(count);
        // Plain pointers: the loop runs for every lamp at every re-fit.
        const ILaneObject* const* in = objects.constData();
        GLaneConnector** out = found.data();
        Place* places = mLastPlaces.data();
        for (int i = 0; i < count; ++i) {
            const ILaneObject* object = in[i];
            out[i] = nullptr;
            if (!object)
                continue;
            Place& last = places[i];
            const QList<GLaneConnector*>& list = *lists[last.list];
            if (last.index < list.size()) {
                GLaneConnector* there = list.at(last.index);
                if (static_cast<const ILaneObject*>(there) == object) {
                    out[i] = there;
                    continue;
                }
            }
            out[i] = findLocked(scene, object);
            if (out[i])
                last = mPlaces.value(object); // a found object is indexed (see findLocked)
        }
        return found;
    }

private:
    GLaneConnector* findLocked(const GraphicsScene* scene, const ILaneObject* object)
    {
        const QList<GLaneConnector*>* lists[2] = {&scene->mlGLaneConnector, &scene->mlRemovedGLaneConnector};
        if (GLaneConnector* glc = indexed(lists, object))
            return glc;
        // Not indexed, or indexed at a place that has changed: the index is rebuilt when the
        // lists have changed size, else the lists are walked as they stand.
        if (scene != mpScene || lists[0]->size() != mSizes[0] || lists[1]->size() != mSizes[1]) {
            rebuild(scene, lists);
            return indexed(lists, object);
        }
        for (const QList<GLaneConnector*>* glcs : lists)
            for (GLaneConnector* glc : *glcs)
                if (static_cast<const ILaneObject*>(glc) == object) {
                    rebuild(scene, lists); // stale: the lists changed without changing size
                    return glc;
                }
        return nullptr;
    }

    struct Place
    {
        int list = 0;
        int index = 0;
    };
    GLaneConnector* indexed(const QList<GLaneConnector*>* const lists[2], const ILaneObject* object) const
    {
        if (mpScene == nullptr)
            return nullptr;
        const auto found = mPlaces.constFind(object);
        if (found == mPlaces.constEnd())
            return nullptr;
        const QList<GLaneConnector*>& list = *lists[found->list];
        if (found->index >= list.size())
            return nullptr;
        GLaneConnector* glc = list.at(found->index);
        return static_cast<const ILaneObject*>(glc) == object ? glc : nullptr;
    }
    void rebuild(const GraphicsScene* scene, const QList<GLaneConnector*>* const lists[2])
    {
        mpScene = scene;
        mPlaces.clear();
        for (int l = 0; l < 2; ++l) {
            mSizes[l] = lists[l]->size();
            for (int i = 0; i < lists[l]->size(); ++i)
                if (GLaneConnector* glc = lists[l]->at(i))
                    mPlaces.insert(static_cast<const ILaneObject*>(glc), Place{l, i});
        }
    }

    std::mutex mMutex;
    const GraphicsScene* mpScene = nullptr; // compared only, never read
    int mSizes[2] = {0, 0};
    QHash<const ILaneObject*, Place> mPlaces;
    QVector<Place> mLastPlaces; // findEach: where its i-th object was found last
};


LaneConnectorIndex& laneConnectorIndex()
{
    static LaneConnectorIndex index;
    return index;
}
} // namespace

GLaneConnector* knownLaneConnector(const GraphicsScene* scene, const ILaneObject* object)
{
    if (!object)
        return nullptr;
    return laneConnectorIndex().find(scene, object);
}

QVector<GLaneConnector*> knownLaneConnectors(const GraphicsScene* scene, const QVector<const ILaneObject*>& objects)
{
    return laneConnectorIndex().findEach(scene, objects);
}

// The link or connector item that carries the lane object; null when the scene knows neither.
QGraphicsItem* carrierOf(const GraphicsScene* scene, ILaneObject* object)
{
    if (GLane* lane = knownLane(scene, object))
        return lane->gLink();
    if (GLaneConnector* glc = knownLaneConnector(scene, object))
        return glc->gConnector();
    return nullptr;
}

int serialOf(const Lane* lane)
{
    return lane ? lane->serialNumber : -1;
}

// The first lane of the link with that serial number, or null.
GLane* laneBySerial(const GLink* link, int serial)
{
    if (!link)
        return nullptr;
    for (GLane* lane : link->mlGLane)
        if (lane->laneRecord() && lane->laneRecord()->serialNumber == serial)
            return lane;
    return nullptr;
}

// The first lane connector now on the same connector as `old` that joins lanes of the same
// serial numbers (read from the lane connectors' records), or null.
GLaneConnector* matchingLaneConnector(const GLaneConnector* old)
{
    const LaneConnector* record = old->laneConnectorRecord();
    if (!record || !old->gConnector())
        return nullptr;
    for (GLaneConnector* glc : old->gConnector()->gLaneConnectors()) {
        if (glc == old)
            return glc; // joins the same serials as itself: spares the comparison
        const LaneConnector* candidate = glc->laneConnectorRecord();
        if (candidate && serialOf(candidate->mpFromLane) == serialOf(record->mpFromLane) &&
            serialOf(candidate->mpToLane) == serialOf(record->mpToLane))
            return glc;
    }
    return nullptr;
}

} // namespace scene_restore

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

GBusLine* GraphicsScene::restoreGBusLine(long id)
{
    GBusLine* line = findRemoved(mlRemovedGBusLine, true, [id](GBusLine* l) { return l->record() && l->id() == id; });
    if (!line)
        return nullptr;
    BusLine* record = line->record();
    // A stop at a station that is itself removed waits for the station's restore, so that the
    // line never lists a stop at a station the network does not show.
    QSet<long> removedStations;
    for (GBusStation* station : qAsConst(mlRemovedGBusStation))
        removedStations.insert(station->id());
    for (BusStationLine* stop : QList<BusStationLine*>(record->mlStationLine2)) {
        if (stop && removedStations.contains(stop->busStationID))
            continue;
        record->mlStationLine2.removeAll(stop);
        if (!record->mlStationLine.contains(stop))
            record->mlStationLine.append(stop);
    }
    bringBack(this, mlRemovedGBusLine, mlGBusLine, line);
    for (Link* linkRecord : record->mlLink)
        if (GLink* link = linkRecord ? findGLinkByLinkID(linkRecord->linkID) : nullptr)
            link->withGBusLine();
    for (GConnector* connector : qAsConst(mlGConnector))
        connector->withGBusLine();
    refresh(this);
    return line;
}

GBusStation* GraphicsScene::restoreGBusStation(long id)
{
    GBusStation* station =
        findRemoved(mlRemovedGBusStation, true, [id](GBusStation* s) { return s->record() && s->id() == id; });
    if (!bringBackUnder(this, mlRemovedGBusStation, mlGBusStation, station, station ? station->gLink() : nullptr))
        return nullptr;
    for (GBusLine* line : qAsConst(mlGBusLine)) {
        BusLine* record = line->record();
        if (!record)
            continue;
        for (BusStationLine* stop : QList<BusStationLine*>(record->mlStationLine2)) {
            if (!stop || stop->busStationID != id)
                continue;
            record->mlStationLine2.removeAll(stop);
            if (!record->mlStationLine.contains(stop))
                record->mlStationLine.append(stop);
        }
    }
    return station;
}

GReduceSpeedArea* GraphicsScene::restoreGReduceSpeedArea(long id)
{
    GReduceSpeedArea* area = findRemoved(mlRemovedGReduceSpeedArea, true,
                                         [id](GReduceSpeedArea* a) { return a->record() && a->id() == id; });
    QGraphicsItem* parent = area && area->laneObject() ? carrierOf(this, area->laneObject()) : nullptr;
    return bringBackUnder(this, mlRemovedGReduceSpeedArea, mlGReduceSpeedArea, area, parent);
}

// wired with the facility kinds: restoreGSignalLamp (newest first, only while
// findTrafficLightById finds its controller), restoreGVehiInfoCollector, restoreGQueueCounter,
// restoreGTravelDetector (every item with the id), restoreGRoadWorkZone, restoreGAccidentZone
// and restoreGReconstruction (with its limited zone and borrowLanes(false)) join here.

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
            scene_removal::retire(mlRemovedGGuideArrow, arrow);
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
        for (GReduceSpeedArea* area : QList<GReduceSpeedArea*>(mlGReduceSpeedArea)) {
            GLane* old = knownLane(this, area->laneObject());
            if (!old)
                continue; // on a lane connector, or not placed
            GLane* fit = nullptr;
            if (GLane* current = findGLaneByLaneID(old->id())) {
                area->setLaneObject(current);
                fit = laneBySerial(old->gLink(), area->record() ? area->record()->laneNumber : -1);
            }
            if (fit) {
                area->setLaneObject(fit);
                continue;
            }
            mlGReduceSpeedArea.removeAll(area);
            removeGReduceSpeedArea(area, nullptr, false);
        }
        break;
    case NetItemType::GBusStationType:
        for (GBusStation* station : QList<GBusStation*>(mlGBusStation)) {
            GLane* old = knownLane(this, station->gLane());
            if (!old)
                continue; // not placed
            GLane* fit = nullptr;
            if (GLane* current = findGLaneByLaneID(old->id())) {
                station->setGLane(current);
                fit = laneBySerial(station->gLink(), serialOf(current->laneRecord()));
            }
            if (fit) {
                station->setGLane(fit);
                continue;
            }
            station->setSelected(false);
            removeItem(station);
            mlGBusStation.removeAll(station);
            scene_removal::retire(mlRemovedGBusStation, station);
        }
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
        for (GReduceSpeedArea* area : QList<GReduceSpeedArea*>(mlGReduceSpeedArea)) {
            GLaneConnector* old = knownLaneConnector(this, area->laneObject());
            if (!old)
                continue; // on a lane, or not placed
            if (GLaneConnector* fit = matchingLaneConnector(old)) {
                area->setLaneObject(fit);
                continue;
            }
            if (mlGLaneConnector.contains(old))
                continue;
            mlGReduceSpeedArea.removeAll(area);
            removeGReduceSpeedArea(area, nullptr, false);
        }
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
    removeAndAdjustItemByGLane(NetItemType::GReduceSpeedAreaType);
    for (GReduceSpeedArea* area : QList<GReduceSpeedArea*>(mlGReduceSpeedArea))
        area->adjust();
    removeAndAdjustItemByGLane(NetItemType::GGuideArrowType);
    for (GGuideArrow* arrow : QList<GGuideArrow*>(mlGGuideArrow))
        arrow->adjust();
    removeAndAdjustItemByGLane(NetItemType::GBusStationType);
    for (GBusStation* station : QList<GBusStation*>(mlGBusStation))
        station->adjust();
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
    removeAndAdjustItemByGLaneConnector(NetItemType::GReduceSpeedAreaType);
    for (GReduceSpeedArea* area : QList<GReduceSpeedArea*>(mlGReduceSpeedArea))
        area->adjust();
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
    // Kept for undo, not destroyed: a Python object around it must stop working now.
    KovaScriptHooks::objectGone(static_cast<ISignalController*>(controller));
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

namespace {

// Holds every top-level item of the toolkit scene while the scene is cleared. The clear empties
// the toolkit's item index in one step and then deletes the top-level items, here the holder
// alone, which first takes each of its children off the scene (leaving an index that is
// already empty costs nothing) and off itself: they end parentless and off the scene with their
// own children, as a removeItem of each leaves them. Taking items off one by one instead makes
// the toolkit take each out of its index by moving up to half the index's entries (the
// window's index without a tree keeps its items sorted by address): quadratic in the items.
class SceneClearingHolder : public QGraphicsItem
{
public:
    SceneClearingHolder() { setFlag(ItemHasNoContents); }
    SceneClearingHolder(const SceneClearingHolder&) = delete;
    SceneClearingHolder& operator=(const SceneClearingHolder&) = delete;
    ~SceneClearingHolder() override
    {
        QGraphicsScene* toolkit = scene();
        const QList<QGraphicsItem*> children = childItems();
        for (QGraphicsItem* child : children) {
            if (toolkit)
                toolkit->removeItem(child);
            else
                child->setParentItem(nullptr);
        }
    }
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

} // namespace

void GraphicsScene::removeItems()
{
    if (!mpScene)
        return;
    // Top-level items take their children with them; the background map and the grid group
    // are the scene's own and stay (they leave with the others and come back).
    // They go under the holder in the order they were added: the toolkit finds each item by
    // searching its top-level list from the front, so any other order made closing a large
    // network quadratic. Items that came in otherwise (not through addItem, or by leaving a
    // parent) follow, in stacking order.
    const QList<QGraphicsItem*> all = mpScene->items(Qt::AscendingOrder);
    for (QGraphicsItem* item : all)
        item->setSelected(false);
    const bool mapShown = mpBackgroundMap && mpBackgroundMap->scene() == mpScene;
    const bool gridShown = mpItemGroup && mpItemGroup->scene() == mpScene;
    std::vector<std::pair<quint64, QGraphicsItem*>> order;
    order.reserve(size_t(all.size()));
    const quint64 unstamped = mAddCount + 1;
    for (QGraphicsItem* item : all)
        if (!item->parentItem())
            order.emplace_back(mhAddOrder.value(item, unstamped), item);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto* holder = new SceneClearingHolder();
    mpScene->addItem(holder);
    for (const auto& entry : order)
        if (entry.second->scene() == mpScene && !entry.second->parentItem())
            entry.second->setParentItem(holder);
    mpScene->clear(); // deletes the holder alone
    if (mapShown)
        mpScene->addItem(mpBackgroundMap);
    if (gridShown)
        mpScene->addItem(mpItemGroup);
    mhAddOrder.clear();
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
