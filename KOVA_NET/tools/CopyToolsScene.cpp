// Copying a scene into another scene: the target gets the source's network settings and copies
// of its items around record copies that keep their ids and point at the target network's
// records. While the items are built the target is the current scene (gpScene), so that every
// item anchors on the target's items and never on the source's: deleting either scene leaves
// the other whole.
#include <QPixmap>

#include "AccidentZone.h"
#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "Configuration.h"
#include "Connector.h"
#include "ConnectorArea.h"
#include "CopyTools.h"
#include "CopyToolsSupport.h"
#include "CustomerGraphicsObject.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GAccidentZone.h"
#include "GBackgroundMap.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GuideArrow.h"
#include "LCStruct.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetItemType.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "Routing.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"

namespace copy_tools_scene {
// Makes a scene the current one for the scope's life and puts the previous one back.
class CurrentScene
{
public:
    explicit CurrentScene(GraphicsScene* scene) : mpPrevious(gpScene) { gpScene = scene; }
    ~CurrentScene() { gpScene = mpPrevious; }
    CurrentScene(const CurrentScene&) = delete;
    CurrentScene& operator=(const CurrentScene&) = delete;

private:
    GraphicsScene* mpPrevious;
};

Link* linkOf(GraphicsScene* scene, long id)
{
    return scene ? scene->netSelf()->mhLink.value(id, nullptr) : nullptr;
}

// The links of the scene's network with the ids of the given links, in order; missing ones
// are left out.
QList<Link*> sameLinks(GraphicsScene* scene, const QList<Link*>& links)
{
    QList<Link*> found;
    for (const Link* link : links)
        if (Link* same = link ? linkOf(scene, link->linkID) : nullptr)
            found.append(same);
    return found;
}

// Whether the scene's network carries a lane-point record (collector, queue counter): on a link
// a link with at least its lane number (from 1); on a connector one whose links have its lane
// and to-lane numbers.
template <typename Record> bool carries(GraphicsScene* scene, const Record& record)
{
    if (record.isOnLink()) {
        Link* link = linkOf(scene, record.roadID);
        return link && record.laneNumber >= 1 && record.laneNumber <= link->mlLane.size();
    }
    Connector* connector = scene->netSelf()->mhConnector.value(record.roadID, nullptr);
    return connector && connector->mpFromLink && connector->mpToLink && record.laneNumber >= 1 &&
           record.laneNumber <= connector->mpFromLink->mlLane.size() && record.toLaneNumber >= 1 &&
           record.toLaneNumber <= connector->mpToLink->mlLane.size();
}

// The lane connector of the scene joining the two lanes, else the lane: what a lamp stands on.
ILaneObject* lampAnchor(GraphicsScene* scene, const SignalLamp& lamp)
{
    if (lamp.toLaneID > 0) {
        GLaneConnector* glc = scene->findGLaneConnectorByID(lamp.laneID, lamp.toLaneID);
        return glc ? static_cast<ILaneObject*>(glc) : nullptr;
    }
    GLane* lane = scene->findGLaneByLaneID(lamp.laneID);
    return lane ? static_cast<ILaneObject*>(lane) : nullptr;
}

// The route table of a copied route item takes new copies of the source route's entries.
void copyLaneConnectorTable(GRouting* source, GRouting* target)
{
    for (long key : target->mhLCStruct.keys())
        qDeleteAll(target->mhLCStruct.takeAll(key));
    for (long key : source->mhLCStruct.keys())
        for (const LCStruct* entry : source->mhLCStruct.values(key))
            if (entry)
                target->mhLCStruct.insert(key, new LCStruct(*entry));
}

// A decision point's routes are listed by its record but owned by whoever made them: those of a
// copy go with its item.
void routesGoWithItem(GDecisionPoint* item, const QList<Routing*>& routes)
{
    QObject::connect(item, &QObject::destroyed, [routes]() { qDeleteAll(routes); });
}
} // namespace copy_tools_scene

// --- Record copies into a scene (same ids) ---

Link* CopyTools::copyLink(Link* link, GraphicsScene* scene)
{
    return (link && scene) ? Net::copyLinkTo(link, scene->netSelf()) : nullptr;
}

Connector* CopyTools::copyConnector(Connector* connector, GraphicsScene* scene)
{
    return (connector && scene) ? Net::copyConnectorTo(connector, scene->netSelf()) : nullptr;
}

DecisionPoint* CopyTools::copyDecisionPoint(DecisionPoint* point, GraphicsScene* scene)
{
    using namespace copy_tools_scene;
    Link* link = (point && point->mpLink) ? linkOf(scene, point->mpLink->linkID) : nullptr;
    if (!link)
        return nullptr;
    // Own route flows and lane-change tables (a plain assignment would share them).
    auto* copy = new DecisionPoint;
    Net::copyDecisionPoint(point, copy);
    copy->mpLink = link;
    copy->mlRouting.clear();
    for (const Routing* source : qAsConst(point->mlRouting)) {
        if (!source)
            continue;
        auto* routing = new Routing(*source);
        routing->mpDecisionPoint = copy;
        routing->mllLink.clear();
        bool complete = true;
        for (const QList<Link*>& links : source->mllLink) {
            const QList<Link*> same = sameLinks(scene, links);
            complete = complete && !same.isEmpty();
            routing->mllLink.append(same);
        }
        if (!complete) {
            delete routing;
            continue;
        }
        copy->mlRouting.append(routing);
    }
    return copy;
}

DeparturePoint* CopyTools::copyDeparturePoint(DeparturePoint* point, GraphicsScene* scene)
{
    Link* link = (point && point->mpLink) ? copy_tools_scene::linkOf(scene, point->mpLink->linkID) : nullptr;
    if (!link)
        return nullptr;
    auto* copy = new DeparturePoint(*point);
    copy->mpLink = link;
    return copy;
}

BusStation* CopyTools::copyBusStation(BusStation* station, GraphicsScene* scene)
{
    Link* link = (station && station->mpLink) ? copy_tools_scene::linkOf(scene, station->mpLink->linkID) : nullptr;
    if (!link)
        return nullptr;
    auto* copy = new BusStation(*station);
    copy->mpLink = link;
    return copy;
}

BusLine* CopyTools::copyBusLine(BusLine* line, GraphicsScene* scene)
{
    if (!line || !scene)
        return nullptr;
    auto* copy = new BusLine;
    Net::copyBusLine(line, copy); // new station lines with new passenger arrivals
    copy->mlLink = copy_tools_scene::sameLinks(scene, line->mlLink);
    return copy;
}

AccidentZone* CopyTools::copyAccidentZone(AccidentZone* zone, GraphicsScene* scene)
{
    if (!zone || !copy_tools_scene::linkOf(scene, zone->roadId))
        return nullptr;
    return new AccidentZone(*zone); // with copies of its lane entries and intervals
}

RoadWorkZone* CopyTools::copyRoadWorkZone(RoadWorkZone* zone, GraphicsScene* scene)
{
    if (!zone || !copy_tools_scene::linkOf(scene, zone->roadID))
        return nullptr;
    return new RoadWorkZone(*zone); // with copies of its lane entries
}

GuideArrow* CopyTools::copyGuideArrow(GuideArrow* arrow, GraphicsScene* scene)
{
    GLane* lane = (arrow && scene) ? scene->findGLaneByLaneID(arrow->laneID) : nullptr;
    if (!lane || !lane->laneRecord())
        return nullptr;
    auto* copy = new GuideArrow;
    copy->guideArrowID = arrow->guideArrowID;
    copy->laneID = lane->laneRecord()->laneID;
    copy->arrowType = arrow->arrowType;
    copy->length = arrow->length;
    copy->distToTerminal = arrow->distToTerminal;
    lane->laneRecord()->mlGuideArrow.append(copy);
    return copy;
}

ReduceSpeedArea* CopyTools::copyReduceSpeedArea(ReduceSpeedArea* area, GraphicsScene* scene)
{
    Q_UNUSED(scene)
    if (!area)
        return nullptr;
    auto* copy = new ReduceSpeedArea(*area);
    copy->intervals.clear(); // the source's: the copy gets its own
    for (const ReduceSpeedInterval* source : qAsConst(area->intervals)) {
        if (!source)
            continue;
        auto* interval = new ReduceSpeedInterval(*source);
        interval->vehiTypes.clear();
        for (const ReduceSpeedVehiType* type : source->vehiTypes)
            if (type)
                interval->vehiTypes.append(new ReduceSpeedVehiType(*type));
        copy->intervals.append(interval);
    }
    return copy;
}

SignalLamp* CopyTools::copySignalLamp(SignalLamp* lamp, GraphicsScene* scene)
{
    if (!lamp || !scene || !scene->findGLaneByLaneID(lamp->laneID) || scene->findGSignalLampById(lamp->signalLampID))
        return nullptr;
    auto* copy = new SignalLamp;
    copy->signalLampID = lamp->signalLampID;
    copy->name = lamp->name;
    copy->laneID = lamp->laneID;
    copy->toLaneID = lamp->toLaneID;
    copy->x = lamp->x;
    copy->y = lamp->y;
    copy->z = lamp->z;
    return copy;
}

VehicleDrivInfoCollector* CopyTools::copyVehicleDrivInfoCollector(VehicleDrivInfoCollector* collector,
                                                                  GraphicsScene* scene)
{
    if (!collector || !scene || !copy_tools_scene::carries(scene, *collector))
        return nullptr;
    return new VehicleDrivInfoCollector(*collector);
}

VehicleQueueCounter* CopyTools::copyVehicleQueueCounter(VehicleQueueCounter* counter, GraphicsScene* scene)
{
    if (!counter || !scene || !copy_tools_scene::carries(scene, *counter))
        return nullptr;
    return new VehicleQueueCounter(*counter);
}

VehicleTravelDetector* CopyTools::copyVehicleTravelDetector(VehicleTravelDetector* detector, GraphicsScene* scene)
{
    Q_UNUSED(scene)
    return detector ? new VehicleTravelDetector(*detector) : nullptr;
}

// --- The whole scene ---

void CopyTools::copyScene(GraphicsScene* source, GraphicsScene* target)
{
    using copy_tools_support::enter;
    using namespace copy_tools_scene;
    if (!source || !target || source == target)
        return;
    Net* net = target->netSelf();
    net->copyBaseInfo(*source->netSelf(), false);
    if (GBackgroundMap* map = target->backgroundMap()) {
        QPixmap picture;
        const QByteArray bytes = source->netSelf()->config()->backgroundMap;
        if (!bytes.isEmpty())
            picture.loadFromData(bytes);
        map->setPixmap(picture);
    }
    target->setSceneRect(source->sceneRect());

    CurrentScene current(target);

    for (GLink* link : QList<GLink*>(source->mlGLink)) {
        Link* record = link ? Net::copyLinkTo(link->mpLink, net) : nullptr;
        if (record)
            enter(target, target->mlGLink, new GLink(record));
    }
    for (GGuideArrow* arrow : QList<GGuideArrow*>(source->mlGGuideArrow)) {
        GuideArrow* record = arrow ? copyGuideArrow(arrow->guideArrow(), target) : nullptr;
        GLane* lane = record ? target->findGLaneByLaneID(record->laneID) : nullptr;
        if (!lane)
            continue; // copyGuideArrow found the lane: not reached with a record
        auto* item = new GGuideArrow(record, lane);
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
        enter(target, target->mlGGuideArrow, item);
    }
    for (GConnector* connector : QList<GConnector*>(source->mlGConnector)) {
        Connector* record = connector ? Net::copyConnectorTo(connector->connectorRecord(), net) : nullptr;
        if (!record)
            continue;
        GLink* from = target->findGLinkByLinkID(record->mpFromLink->linkID);
        GLink* to = target->findGLinkByLinkID(record->mpToLink->linkID);
        if (!from || !to)
            continue; // the record stays in the target network's table
        GConnector* item = copy_tools_support::joinedConnector(record, from, to);
        enter(target, target->mlGConnector, item);
    }
    for (GConnectorArea* area : QList<GConnectorArea*>(source->mlGConnectorArea)) {
        if (!area)
            continue;
        // The area record lists its member connectors: the copy lists the target's.
        ConnectorArea* record = nullptr;
        if (area->areaRecord()) {
            record = new ConnectorArea(*area->areaRecord());
            record->mlMember.clear();
        }
        auto* item =
            record ? new GConnectorArea(record, nullptr) : new GConnectorArea(static_cast<QGraphicsItem*>(nullptr));
        for (GConnector* member : area->gConnectors()) {
            GConnector* same = member ? target->findGConnectorByConnID(member->id()) : nullptr;
            if (!same)
                continue;
            item->addGConnector(same);
            if (record)
                record->mlMember.append(same->connectorRecord());
        }
        item->setPolygon(area->polygon());
        enter(target, target->mlGConnectorArea, item);
        item->adjust();
    }
    for (GDecisionPoint* point : QList<GDecisionPoint*>(source->mlGDecisionPoint)) {
        DecisionPoint* record = point ? copyDecisionPoint(point->mpDecisionPoint, target) : nullptr;
        if (!record)
            continue;
        const QList<Routing*> routes = record->mlRouting;
        auto* item = new GDecisionPoint(record);
        routesGoWithItem(item, routes);
        if (item->mpDecisionPoint != record)
            delete record; // the item found no place on its link and did not take it
        for (GRouting* routing : qAsConst(item->mlGRouting)) {
            for (GRouting* sourceRouting : qAsConst(point->mlGRouting)) {
                if (sourceRouting && sourceRouting->mId == routing->mId) {
                    copyLaneConnectorTable(sourceRouting, routing);
                    break;
                }
            }
        }
        if (item->mpGLink)
            item->mpGLink->mpGDecisionPoint = item;
        enter(target, target->mlGDecisionPoint, item);
    }
    for (GDeparturePoint* point : QList<GDeparturePoint*>(source->mlGDeparturePoint)) {
        DeparturePoint* record = point ? copyDeparturePoint(point->mpDeparturePoint, target) : nullptr;
        GLink* link = record ? target->findGLinkByLinkID(record->mpLink->linkID) : nullptr;
        if (!link) {
            delete record;
            continue;
        }
        enter(target, target->mlGDeparturePoint, new GDeparturePoint(link, record));
    }
    for (GSignalLamp* lamp : QList<GSignalLamp*>(source->mlGSignalLamp)) {
        SignalLamp* sourceRecord = lamp ? lamp->signalLamp() : nullptr;
        SignalPhase* phase = (sourceRecord && sourceRecord->signalPhase)
                                 ? target->findSignalPhaseById(sourceRecord->signalPhase->id())
                                 : nullptr;
        SignalLamp* record = phase ? copySignalLamp(sourceRecord, target) : nullptr;
        if (!record)
            continue;
        record->signalPhase = phase;
        ILaneObject* anchor = lampAnchor(target, *record);
        if (!anchor) {
            delete record;
            continue;
        }
        enter(target, target->mlGSignalLamp, new GSignalLamp(anchor, record, nullptr));
    }
    for (GVehicleDrivInfoCollector* collector :
         QList<GVehicleDrivInfoCollector*>(source->mlGVehicleDrivInfoCollector)) {
        VehicleDrivInfoCollector* record =
            collector ? copyVehicleDrivInfoCollector(collector->record(), target) : nullptr;
        if (record)
            enter(target, target->mlGVehicleDrivInfoCollector, new GVehicleDrivInfoCollector(record));
    }
    for (GVehicleQueueCounter* counter : QList<GVehicleQueueCounter*>(source->mlGVehicleQueueCounter)) {
        VehicleQueueCounter* record = counter ? copyVehicleQueueCounter(counter->record(), target) : nullptr;
        if (record)
            enter(target, target->mlGVehicleQueueCounter, new GVehicleQueueCounter(record, nullptr));
    }
    for (GVehicleTravelDetector* detector : QList<GVehicleTravelDetector*>(source->mlGVehicleTravelDetector)) {
        // Two items per detector share one record: the terminal item stands for the pair.
        if (!detector || detector->isStartDetector())
            continue;
        VehicleTravelDetector* record = copyVehicleTravelDetector(detector->record(), target);
        if (!record)
            continue;
        auto* start = new GVehicleTravelDetector(record, true, nullptr);
        auto* terminal = new GVehicleTravelDetector(record, false, nullptr); // the two share the record
        start->setPartner(terminal);
        terminal->setPartner(start);
        if (!start->section() || !terminal->section()) {
            delete start;
            delete terminal; // the last of the pair frees the record
            continue;
        }
        for (GVehicleTravelDetector* item : {start, terminal}) {
            enter(target, target->mlGVehicleTravelDetector, item);
            item->adjust();
        }
    }
    // Vehicle detectors are not copied.
    for (GReduceSpeedArea* area : QList<GReduceSpeedArea*>(source->mlGReduceSpeedArea)) {
        ReduceSpeedArea* record = area ? copyReduceSpeedArea(area->record(), target) : nullptr;
        if (!record)
            continue;
        auto* item = new GReduceSpeedArea(record, target); // owns the record
        if (item->laneObject() && item->startVertex() && item->endVertex())
            enter(target, target->mlGReduceSpeedArea, item);
        else
            delete item; // unplaced: freed at once rather than left for the event loop
    }
    for (GBusStation* station : QList<GBusStation*>(source->mlGBusStation)) {
        BusStation* record = station ? copyBusStation(station->record(), target) : nullptr;
        if (!record)
            continue;
        auto* item = new GBusStation(record); // owns the record
        enter(target, target->mlGBusStation, item);
    }
    for (GBusLine* line : QList<GBusLine*>(source->mlGBusLine)) {
        BusLine* record = line ? copyBusLine(line->record(), target) : nullptr;
        if (!record)
            continue;
        auto* item = new GBusLine(record, nullptr); // builds its path over the target; owns the record
        item->listGBusStation();
        enter(target, target->mlGBusLine, item);
    }
    // Road-work zones, then accident zones; limited zones, reconstructions and plug-in items are
    // not copied.
    const QList<CustomerGraphicsObject*> zones = source->mlCustomerItem;
    for (CustomerGraphicsObject* zone : zones) {
        if (!zone || zone->type() != NetItemType::GRoadWorkZoneType)
            continue;
        RoadWorkZone* record = copyRoadWorkZone(static_cast<GRoadWorkZone*>(zone)->record(), target);
        if (!record)
            continue;
        auto* item = new GRoadWorkZone(record, true, nullptr); // owns the record
        if (item->road() && !record->lanes.isEmpty() && !item->boundingPolygon().isEmpty())
            target->addCustomerItem(item);
        else
            delete item;
    }
    for (CustomerGraphicsObject* zone : zones) {
        if (!zone || zone->type() != NetItemType::GAccidentZoneType)
            continue;
        AccidentZone* record = copyAccidentZone(static_cast<GAccidentZone*>(zone)->record(), target);
        if (!record)
            continue;
        auto* item = new GAccidentZone(record, nullptr); // owns the record
        if (item->road() && !record->lanes.isEmpty())
            target->addCustomerItem(item);
        else
            delete item;
    }
}
