// Undo of the newest editing step: its entries are played back newest first, each through the
// restore operation of its item kind.
#include <QJsonObject>
#include <QSet>

#include <spdlog/spdlog.h>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "Connector.h"
#include "CopyTools.h"
#include "CustomerGraphicsObject.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GAccidentZone.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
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
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "LimitedZone.h"
#include "Link.h"
#include "Net.h"
#include "NetItemType.h"
#include "Node.h"
#include "OneOper.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "RoadWorkZone.h"
#include "RoutingFlowByInterval.h"
#include "RoutingLCTable.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "Vertex.h"
#include "ZoneLane.h"

namespace restore_tools {
// Undo entries of routings carry this code (route items keep the toolkit's default type).
constexpr int kRoutingType = 65587;
constexpr int kBusLineType = 65551;

// After the link record took its saved values back: the link item and the connectors at both
// of its ends are rebuilt, then the connector areas on both sides are fitted again.
void rebuildLink(GLink* link)
{
    // The saved copy brought records of its own for the vertices and lanes: the network's lane
    // tables and the lane connectors at both ends are pointed at them, so that nothing keeps
    // reading the records the link no longer holds.
    for (Lane* lane : link->mpLink->mlLane) {
        for (Net* net : {&gNet, gpScene->netSelf()}) {
            if (net->mhLane.contains(lane->laneID))
                net->mhLane.insert(lane->laneID, lane);
        }
    }
    const auto repoint = [link](const QList<GConnector*>& connectors, bool fromSide) {
        for (GConnector* connector : connectors) {
            for (LaneConnector* lc : connector->connectorRecord()->mlLaneConnector) {
                Lane*& lane = fromSide ? lc->mpToLane : lc->mpFromLane;
                for (Lane* own : link->mpLink->mlLane) {
                    if (lane && own->laneID == lane->laneID)
                        lane = own;
                }
            }
        }
    };
    repoint(link->mlFromGConnector, true);
    repoint(link->mlToGConnector, false);

    link->buildSelf();
    for (const QList<GConnector*>* list : {&link->mlFromGConnector, &link->mlToGConnector}) {
        for (GConnector* connector : *list) {
            connector->buildGLaneConnectors();
            connector->adjust();
        }
    }
    link->adjustToConnectorArea(false);
    link->adjustFromConnectorArea(true);
}

// The vertices, nodes and lanes a link record holds before a saved copy replaces them. Once
// the link items are rebuilt, release() destroys the vertices and nodes the record no longer
// holds and parks its former lanes with the network's other parked records (items taken out
// of the scene may still name them; Net::releaseNet destroys them with the network).
class FormerLinkChildren
{
public:
    explicit FormerLinkChildren(Link* record)
        : mpRecord(record), mlVertex(record->mlVertex), mpStart(record->mpStartNode), mpEnd(record->mpEndNode),
          mlLane(record->mlLane)
    {}

    void release() const
    {
        for (Lane* lane : mlLane) {
            if (lane && !mpRecord->mlLane.contains(lane) && !Net::mlLaneTemp.contains(lane))
                Net::mlLaneTemp.append(lane);
        }
        for (Vertex* vertex : mlVertex) {
            if (!mpRecord->mlVertex.contains(vertex))
                delete vertex;
        }
        if (mpStart != mpRecord->mpStartNode)
            delete mpStart;
        if (mpEnd != mpRecord->mpEndNode && mpEnd != mpStart)
            delete mpEnd;
    }

private:
    Link* mpRecord;
    QList<Vertex*> mlVertex;
    Node* mpStart;
    Node* mpEnd;
    QList<Lane*> mlLane;
};

// Kinds 0 and 1 of an entry: a removed item comes back through the scene's restore by id, an
// added one is found by id and taken out by the scene's removal (no step, recording off).
// Returns the item restored or removed; null for other kinds or an id that resolves to nothing.
template <typename Find, typename Remove, typename Restore>
QGraphicsItem* playBackRemovedOrAdded(const ModifiedItem* item, Find find, Remove remove, Restore restore)
{
    if (item->miOperType == ModifiedItem::Removed)
        return restore(item->mId);
    if (item->miOperType != ModifiedItem::Added)
        return nullptr;
    auto* found = find(item->mId);
    if (found)
        remove(found);
    return found;
}

// A lamp's record as it was before an edit: name, controller and point, and the phases it showed
// as far as they still belong to a controller of the scene (the edit took the lamp's id out of
// their lamp-id texts; it goes back in). Phases removed since are not named again.
void takeBackLampRecord(GSignalLamp* lamp, const SignalLamp& saved)
{
    QSet<const SignalPhase*> livePhases;
    for (SignalController* controller : gpScene->mlTrafficLight) {
        for (SignalPlan* plan : controller->plans()) {
            for (SignalPhase* phase : plan->getPhases())
                livePhases.insert(phase);
        }
    }
    SignalLamp* record = lamp->signalLamp();
    record->name = saved.name;
    record->TrafficLightId = saved.TrafficLightId;
    record->x = saved.x;
    record->y = saved.y;
    record->phases.clear();
    const QString ownId = QString::number(record->signalLampID);
    for (SignalPhase* phase : saved.phases) {
        if (!livePhases.contains(phase))
            continue;
        record->phases.append(phase);
        QStringList ids = phase->lsignalLampsId.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!ids.contains(ownId)) {
            ids.append(ownId);
            phase->lsignalLampsId = ids.join(QLatin1Char(','));
        }
    }
    record->signalPhase = livePhases.contains(saved.signalPhase) ? saved.signalPhase : nullptr;
    if (!record->signalPhase && !record->phases.isEmpty())
        record->signalPhase = record->phases.first();
    const QPointF point(saved.x, saved.y);
    lamp->locate(point, point);
    lamp->update();
}

// Every link of the routing's link sequences refreshes its list of passing routes.
void refreshRoutingLinks(GRouting* routing)
{
    for (const OneRouting& sequence : routing->mlOneRouting) {
        for (GLink* link : sequence.mlLink) {
            if (link)
                link->withGRoutings();
        }
    }
}
} // namespace restore_tools

bool CopyTools::restoreIncrement()
{
    if (!gpScene || gpScene->mlOneOper.isEmpty())
        return false;
    GConnectorArea::testCount = 0;
    if (gpView)
        gpView->mpCurrentItem = nullptr;
    OneOper* oper = gpScene->mlOneOper.takeLast();
    if (oper->mlModifiedItem.isEmpty()) {
        delete oper;
        return false;
    }
    gpScene->mlOneOperAux.append(oper);

    QList<long> movedLinkIds;
    QPointF movedOffset;
    bool routingRestored = false;
    bool busLineRestored = false;
    while (!oper->mlModifiedItem.isEmpty()) {
        ModifiedItem* item = oper->mlModifiedItem.takeLast();
        switch (item->miType) {
        case NetItemType::GVertexType:
            restoreGVertex(item);
            break;
        case NetItemType::GLinkType:
            restoreGLink(item);
            if (item->miOperType == ModifiedItem::Moved) {
                movedLinkIds.append(item->mId);
                movedOffset = item->mOffset;
            }
            break;
        case NetItemType::GConnectorType:
            restoreGConnector(item);
            break;
        case NetItemType::GDecisionType:
            restoreGDecisionPoint(item);
            break;
        case NetItemType::GDeparturePointType:
            restoreGDeparturePoint(item);
            break;
        case NetItemType::GGuideArrowType:
            restoreGGuideArrow(item);
            break;
        case restore_tools::kRoutingType:
            restoreGRouting(item);
            routingRestored = routingRestored || item->miOperType == ModifiedItem::Removed;
            break;
        case restore_tools::kBusLineType:
            restoreGBusLine(item);
            busLineRestored = busLineRestored || item->miOperType == ModifiedItem::Removed;
            break;
        case NetItemType::GSignalLampType:
            restoreGSignalLamp(item);
            break;
        case NetItemType::GVehicleDrivInfoCollecterType:
            restoreGVehicleDrivInfoCollector(item);
            break;
        case NetItemType::GVehicleQueueCounterType:
            restoreGVehicleQueueCounter(item);
            break;
        case NetItemType::GVehicleTravelDetectorType:
            restoreGTravelDetector(item);
            break;
        case NetItemType::GReduceSpeedAreaType:
            restoreGReduceSpeedArea(item);
            break;
        case NetItemType::GBusStationType:
            restoreGBusStation(item);
            break;
        case NetItemType::GRoadWorkZoneType:
            restoreGRoadWorkZone(item);
            break;
        case NetItemType::GAccidentZoneType:
            restoreGAccidentZone(item);
            break;
        case NetItemType::GReconstructionType:
            restoreGReconstruction(item);
            break;
        default:
            restoreCustomerItem(item);
            break;
        }
        oper->mlUndoneItem.append(item);
    }

    if (!movedLinkIds.isEmpty()) {
        BulkEditScope bulk;
        QList<GLink*> links;
        for (long id : qAsConst(movedLinkIds)) {
            if (GLink* link = gpScene->findGLinkByLinkID(id))
                links.append(link);
        }
        refitConnectorsOfMovedLinks(links, movedOffset);
    }
    if (routingRestored)
        for (GLink* link : qAsConst(gpScene->mlGLink))
            link->withGBusLine();
    if (busLineRestored)
        for (GConnector* connector : qAsConst(gpScene->mlGConnector))
            connector->withGBusLine();
    spdlog::debug("GConnectorArea::testCount: {}", GConnectorArea::testCount);
    gpScene->clearSelection();
    return true;
}

QGraphicsItem* CopyTools::restoreGLink(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    switch (item->miOperType) {
    case ModifiedItem::Added:
        // Undo must not add steps: this removal records none of the connectors it takes.
        if (GLink* link = gpScene->findGLinkByLinkID(item->mId))
            gpScene->removeGLinkUndoingAdd(link);
        break;
    case ModifiedItem::Removed:
        gpScene->restoreGLink(item->mId);
        break;
    case ModifiedItem::Modified: {
        GLink* link = gpScene->findGLinkByLinkID(item->mId);
        auto* saved = item->savedCopyAs<Link>();
        if (!link || !saved)
            break;
        // The saved values come with vertices, nodes and lanes of their own: the link's present
        // ones are released once nothing uses them any more (vertices and nodes after the
        // rebuild; lanes, which items taken out of the scene may still name, go with the
        // network's other parked records).
        const restore_tools::FormerLinkChildren former(link->mpLink);
        Net::copyLink(saved, link->mpLink, nullptr);
        restore_tools::rebuildLink(link);
        former.release();
        break;
    }
    case ModifiedItem::Moved: {
        GLink* link = gpScene->findGLinkByLinkID(item->mId);
        if (!link)
            break;
        BulkEditScope bulk;
        moveGLink(link, item->mOffset, true);
        break;
    }
    default:
        break;
    }
    return nullptr;
}

QGraphicsItem* CopyTools::restoreGVertex(ModifiedItem* item)
{
    if (!item || !gpScene || item->miOperType != ModifiedItem::Modified || !item->savedCopy())
        return nullptr;
    GVertex* handle = nullptr;
    for (QGraphicsItem* candidate : gpScene->items()) {
        auto* vertex = candidate->type() == NetItemType::GVertexType ? static_cast<GVertex*>(candidate) : nullptr;
        if (vertex && vertex->vertex() && vertex->vertex()->vertexID == item->mId)
            handle = vertex; // the last match wins
    }
    if (!handle)
        return nullptr;
    Net::copyVertex(item->savedCopyAs<Vertex>(), handle->vertex());
    if (GLink* link = handle->link())
        restore_tools::rebuildLink(link);
    return nullptr;
}

QGraphicsItem* CopyTools::restoreGConnector(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Relinked) {
        GConnector* connector = gpScene->findGConnectorByConnID(item->mId);
        const long* formerFrom = item->savedCopyAs<long>();
        GLink* from = formerFrom ? gpScene->findGLinkByLinkID(*formerFrom) : nullptr;
        if (!connector || !from)
            return nullptr;
        handConnectorTo(connector, from);
        return connector;
    }
    if (item->miOperType != ModifiedItem::Modified)
        return restore_tools::playBackRemovedOrAdded(
            item, [](long id) { return gpScene->findGConnectorByConnID(id); },
            [](GConnector* c) { gpScene->removeGConnector(c, nullptr, false, false); },
            [](long id) { return gpScene->restoreGConnector(id); });
    GConnector* connector = gpScene->findGConnectorByConnID(item->mId);
    auto* saved = item->savedCopyAs<Connector>();
    GLink* from = connector ? connector->fromGLink() : nullptr;
    GLink* to = connector ? connector->toGLink() : nullptr;
    if (!connector || !saved || !from || !to)
        return nullptr;
    // The copy gives both link records the saved vertices, nodes and lanes, enters the new lanes
    // in gNet's lane table and binds the restored lane connectors to them (a copy without a
    // network would bind them to lane records of no link). The lane connectors it replaces stay
    // with their former items on the scene's removed list, which frees them with the network.
    const restore_tools::FormerLinkChildren formerFrom(from->mpLink);
    const restore_tools::FormerLinkChildren formerTo(to->mpLink);
    Net::copyConnector(saved, connector->connectorRecord(), &gNet);
    // The other connectors at both links, the link items and their connectors follow the new
    // records.
    restore_tools::rebuildLink(from);
    if (to != from)
        restore_tools::rebuildLink(to);
    formerFrom.release();
    if (to != from)
        formerTo.release();
    connector->adjust();
    connector->setZValue(from->mlGVertex.size() >= 2 ? from->mlGVertex.last()->zValue() : from->zValue());
    connector->buildGLaneConnectors();
    if (gpScene->checkLaneConnector(connector->connectorRecord())) {
        connector->adjust();
        from->adjustToConnectorArea(false);
        to->adjustFromConnectorArea(true);
    }
    return connector;
}

QGraphicsItem* CopyTools::restoreGDecisionPoint(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    switch (item->miOperType) {
    case ModifiedItem::Added: {
        GDecisionPoint* point = gpScene->findGDecisionPointByID(item->mId);
        if (point)
            gpScene->removeGDecisionPoint(point, nullptr, false);
        return point;
    }
    case ModifiedItem::Removed: {
        GDecisionPoint* point = gpScene->restoreGDecisionPoint(item->mId);
        if (point) {
            for (GRouting* routing : point->mlGRouting) {
                routing->selectGLinkAndGConnector(true);
                restore_tools::refreshRoutingLinks(routing);
            }
        }
        return point;
    }
    case ModifiedItem::Modified:
        break;
    default:
        return nullptr;
    }
    GDecisionPoint* point = gpScene->findGDecisionPointByID(item->mId);
    auto* saved = item->savedCopyAs<DecisionPoint>();
    if (!point || !saved || !point->mpDecisionPoint)
        return nullptr;
    // A deep copy: a plain assignment would share the flow intervals and tables with the saved
    // copy, which the undo history frees. The copy hands the point's present ones back; they go.
    DecisionPoint* record = point->mpDecisionPoint;
    qDeleteAll(record->mlFlowInterval);
    record->mlFlowInterval.clear();
    record->releaseRoutingLCStruct();
    Net::copyDecisionPoint(saved, record);
    for (GRouting* routing : point->mlGRouting) {
        routing->releaseLCStruct();
        const RoutingLCTable* table = saved->mhRoutingLC.value(routing->id(), nullptr);
        if (!table)
            continue;
        for (long key : table->keys()) {
            for (const LCStruct* lc : table->values(key)) {
                if (!lc)
                    continue;
                auto* added = new LCStruct;
                added->laneID1 = lc->laneID1;
                added->laneID2 = lc->laneID2;
                routing->mhLCStruct.insertUnique(key, added);
            }
        }
    }
    point->adjust();
    return point;
}

QGraphicsItem* CopyTools::restoreGRouting(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    switch (item->miOperType) {
    case ModifiedItem::Added: {
        GRouting* routing = gpScene->findGRoutingByID(item->mId);
        if (!routing)
            return nullptr;
        gpScene->removeGRouting(routing, nullptr, false);
        routing->selectGLinkAndGConnector(false);
        restore_tools::refreshRoutingLinks(routing);
        return routing;
    }
    case ModifiedItem::Removed: {
        GRouting* routing = gpScene->restoreGRouting(item->mId);
        if (routing)
            restore_tools::refreshRoutingLinks(routing);
        return routing;
    }
    default:
        return nullptr; // a changed routing is not taken back
    }
}

QGraphicsItem* CopyTools::restoreGDeparturePoint(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GDeparturePoint* point = gpScene->findGDeparturePointByID(item->mId);
        auto* saved = item->savedCopyAs<DeparturePoint>();
        if (!point || !saved || !point->mpDeparturePoint)
            return nullptr;
        *point->mpDeparturePoint = *saved;
        return point;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGDeparturePointByID(id); },
        [](GDeparturePoint* p) { gpScene->removeGDeparturePoint(p, nullptr, false); },
        [](long id) { return gpScene->restoreGDeparturePoint(id); });
}

QGraphicsItem* CopyTools::restoreGGuideArrow(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GGuideArrow* arrow = gpScene->findGGuideArrowById(item->mId);
        auto* saved = item->savedCopyAs<GuideArrow>();
        if (!arrow || !saved || !arrow->guideArrow())
            return nullptr;
        GuideArrow* record = arrow->guideArrow();
        record->guideArrowID = saved->guideArrowID;
        record->laneID = saved->laneID;
        record->length = saved->length;
        record->distToTerminal = saved->distToTerminal;
        record->arrowType = saved->arrowType;
        arrow->adjust();
        return arrow;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGGuideArrowById(id); },
        [](GGuideArrow* a) { gpScene->removeGGuideArrow(a, nullptr, false); },
        [](long id) { return gpScene->restoreGGuideArrow(id); });
}

// Kinds 0 and 1 of the lamps and detectors: the scene's restore by id, or its removal without
// recording. Kind 2 of a lamp: the record taken back and the item placed at its point again.
// The collectors, queue counters and travel-time detectors also take back a changed record
// (kind 2: the record copied back, then adjust()).
QGraphicsItem* CopyTools::restoreGSignalLamp(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GSignalLamp* lamp = gpScene->findGSignalLampById(item->mId);
        auto* saved = item->savedCopyAs<SignalLamp>();
        if (!lamp || !saved || !lamp->signalLamp())
            return nullptr;
        restore_tools::takeBackLampRecord(lamp, *saved);
        return lamp;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGSignalLampById(id); },
        [](GSignalLamp* lamp) { gpScene->removeGSignalLamp(lamp, nullptr, false); },
        [](long id) { return gpScene->restoreGSignalLamp(id); });
}

QGraphicsItem* CopyTools::restoreGVehicleDrivInfoCollector(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GVehicleDrivInfoCollector* collector = gpScene->findGVehicleDrivInfoCollectorByID(item->mId);
        auto* saved = item->savedCopyAs<VehicleDrivInfoCollector>();
        if (!collector || !saved || !collector->record())
            return nullptr;
        *collector->record() = *saved;
        collector->adjust();
        return collector;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGVehicleDrivInfoCollectorByID(id); },
        [](GVehicleDrivInfoCollector* collector) { gpScene->removeGCollector(collector, nullptr, false); },
        [](long id) { return gpScene->restoreGVehiInfoCollector(id); });
}

QGraphicsItem* CopyTools::restoreGVehicleQueueCounter(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GVehicleQueueCounter* counter = gpScene->findGVehicleQueueCounterByID(item->mId);
        auto* saved = item->savedCopyAs<VehicleQueueCounter>();
        if (!counter || !saved || !counter->record())
            return nullptr;
        *counter->record() = *saved;
        counter->adjust();
        return counter;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGVehicleQueueCounterByID(id); },
        [](GVehicleQueueCounter* counter) { gpScene->removeGQueueCounter(counter, nullptr, false); },
        [](long id) { return gpScene->restoreGQueueCounter(id); });
}

QGraphicsItem* CopyTools::restoreGTravelDetector(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        // The two items of a detector share one record: it is taken back once, both re-place.
        const QList<GVehicleTravelDetector*> pair = gpScene->findGVehicleTravelDetectorById(item->mId);
        auto* saved = item->savedCopyAs<VehicleTravelDetector>();
        if (pair.isEmpty() || !saved || !pair.first()->record())
            return nullptr;
        *pair.first()->record() = *saved;
        for (GVehicleTravelDetector* detector : pair) {
            if (detector->record() != pair.first()->record() && detector->record())
                *detector->record() = *saved;
            detector->adjust();
        }
        return pair.first();
    }
    // Either item of the pair stands for both: the scene removes and restores them together.
    return restore_tools::playBackRemovedOrAdded(
        item,
        [](long id) {
            const QList<GVehicleTravelDetector*> pair = gpScene->findGVehicleTravelDetectorById(id);
            return pair.isEmpty() ? nullptr : pair.first();
        },
        [](GVehicleTravelDetector* detector) { gpScene->removeGTravelDetector(detector, nullptr, false); },
        [](long id) { return gpScene->restoreGTravelDetector(id); });
}

// The bus and reduced-speed kinds. Kind 2 takes back the record copy the editor saved: a
// reduced-speed area gets deep copies of the saved intervals (its own are destroyed), a station
// its fields; a bus line its fields and copies of the saved station links (its own are
// destroyed), then its path, its place in the toolkit scene and the bus-line marks of every link
// and connector are rebuilt. The saved copy stays with the entry, which destroys it.
QGraphicsItem* CopyTools::restoreGReduceSpeedArea(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GReduceSpeedArea* area = gpScene->findGReduceSpeedAreaByID(item->mId);
        auto* saved = item->savedCopyAs<ReduceSpeedArea>();
        if (!area || !saved || !area->record())
            return nullptr;
        GReduceSpeedArea::releaseIntervals(area->record());
        copyWholeReduceSpeedArea(saved, area->record());
        area->adjust();
        return area;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGReduceSpeedAreaByID(id); },
        [](GReduceSpeedArea* area) { gpScene->removeGReduceSpeedArea(area, nullptr, false); },
        [](long id) { return gpScene->restoreGReduceSpeedArea(id); });
}

QGraphicsItem* CopyTools::restoreGBusStation(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GBusStation* station = gpScene->findGBusStationByID(item->mId);
        auto* saved = item->savedCopyAs<BusStation>();
        if (!station || !saved || !station->record())
            return nullptr;
        *station->record() = *saved;
        station->calcTeminalVertex();
        station->adjust();
        return station;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGBusStationByID(id); },
        [](GBusStation* station) { gpScene->removeGBusStation(station, nullptr, false); },
        [](long id) { return gpScene->restoreGBusStation(id); });
}

QGraphicsItem* CopyTools::restoreGBusLine(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GBusLine* line = gpScene->findGBusLineByID(item->mId);
        auto* saved = item->savedCopyAs<BusLine>();
        if (!line || !saved || !line->record())
            return nullptr;
        BusLine* record = line->record();
        const QList<BusStationLine*> current = record->mlStationLine;
        Net::copyBusLine(saved, record);
        qDeleteAll(current);
        line->buildPath(nullptr);
        gpScene->removeItem(line);
        gpScene->addItem(line);
        line->listGBusStation();
        for (GLink* link : qAsConst(gpScene->mlGLink))
            link->withGBusLine();
        for (GConnector* connector : qAsConst(gpScene->mlGConnector))
            connector->withGBusLine();
        return line;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGBusLineByID(id); },
        [](GBusLine* line) { gpScene->removeGBusLine(line, nullptr, false); },
        [](long id) { return gpScene->restoreGBusLine(id); });
}

// Kinds 0 and 1 of the zones; every zone kind also takes back a changed record (kind 2) from the
// copy its editor saved.
QGraphicsItem* CopyTools::restoreGRoadWorkZone(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GRoadWorkZone* zone = gpScene->findGRoadWorkZoneById(item->mId);
        auto* saved = item->savedCopyAs<RoadWorkZone>();
        if (!zone || !saved || !zone->record())
            return nullptr;
        // A deep copy: the lanes of the saved copy stay the undo entry's; the zone's present ones
        // go with the copy.
        RoadWorkZone* record = zone->record();
        Net::copyRoadWorkZone(saved, record);
        zone->setLogoNames({record->roadWorkZoneStartName, record->confluenceName, record->limitedSpeedName,
                            record->driveName, record->fenceName, record->roadWorkZoneEndName,
                            record->removeLimitedSpeedName});
        zone->mSimuStartStamp = qint64(record->startTime) * 1000;
        zone->setOpacity(record->startTime > 0 ? 0.5 : 1.0);
        zone->calcTeminalVertex(false);
        zone->adjust();
        zone->adjustLogo(false);
        return zone;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGRoadWorkZoneById(id); },
        [](GRoadWorkZone* zone) {
            gpScene->removeGRoadWorkZone(zone, nullptr, false);
            zone->setLogosRemoved(true);
        },
        [](long id) {
            GRoadWorkZone* zone = gpScene->restoreGRoadWorkZone(id);
            if (zone)
                zone->setLogosRemoved(false);
            return zone;
        });
}

QGraphicsItem* CopyTools::restoreGAccidentZone(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GAccidentZone* zone = gpScene->findGAccidentZoneById(item->mId);
        auto* saved = item->savedCopyAs<AccidentZone>();
        if (!zone || !saved || !zone->record())
            return nullptr;
        // A deep copy: the intervals and lanes of the saved copy stay the undo entry's; the
        // zone's present ones go with the copy.
        AccidentZone* record = zone->record();
        Net::copyAccidentZone(saved, record);
        zone->calcTeminalVertex(false);
        zone->adjust();
        return zone;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGAccidentZoneById(id); },
        [](GAccidentZone* zone) { gpScene->removeGAccidentZone(zone, nullptr, false); },
        [](long id) { return gpScene->restoreGAccidentZone(id); });
}

QGraphicsItem* CopyTools::restoreGReconstruction(ModifiedItem* item)
{
    if (!item || !gpScene)
        return nullptr;
    if (item->miOperType == ModifiedItem::Modified) {
        GReconstruction* reconstruction = gpScene->findGReconstructionById(item->mId);
        auto* saved = item->savedCopyAs<Reconstruction>();
        if (!reconstruction || !saved || !reconstruction->record())
            return nullptr;
        // The lanes go back, the record takes the saved values and the passage borrows as before.
        reconstruction->revert(false);
        Reconstruction* record = reconstruction->record();
        Net::copyReconstruction(saved, record);
        reconstruction->setBorrowedNum(record->borrowedNum);
        if (GLimitedZone* limited = reconstruction->limitedZone())
            if (limited->record())
                limited->record()->limitSpeed = record->passagewayLimitedSpeed;
        reconstruction->borrowLanes(false);
        return reconstruction;
    }
    return restore_tools::playBackRemovedOrAdded(
        item, [](long id) { return gpScene->findGReconstructionById(id); },
        [](GReconstruction* reconstruction) { gpScene->removeGReconstruction(reconstruction, nullptr, false); },
        [](long id) { return gpScene->restoreGReconstruction(id); });
}

void CopyTools::restoreCustomerItem(ModifiedItem* item)
{
    if (!item || !gpScene)
        return;
    if (item->miOperType == ModifiedItem::Modified) {
        if (CustomerGraphicsObject* object = gpScene->findItemByTypeAndId(item->miType, item->mId)) {
            object->restoreData(item->savedCopy(), 2);
            object->adjust();
        }
        return;
    }
    if (item->miOperType == ModifiedItem::Added) {
        if (CustomerGraphicsObject* object = gpScene->findItemByTypeAndId(item->miType, item->mId)) {
            object->clearSubItem();
            gpScene->removeCustomerItem(object, nullptr, false);
        }
    } else if (item->miOperType == ModifiedItem::Removed) {
        if (CustomerGraphicsObject* object = gpScene->restoreCustomerItem(item->miType, item->mId))
            object->restoreData(nullptr, 0);
    }
}
