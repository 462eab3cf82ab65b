// Record and item copies inside the open network: new ids, names from the ids, references
// re-pointed through the copy mapping.
#include "CopyTools.h"
#include "CopyToolsSupport.h"

#include <QString>

#include "AccidentZone.h"
#include "BusStation.h"
#include "Connector.h"
#include "DBTools.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GuideArrow.h"
#include "IdAllocator.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetInterface.h"
#include "Node.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "Vertex.h"
#include "ZoneLane.h"

namespace copy_tools_ids {
// A new id of the table through the network interface; false when it has none to give.
bool fromInterface(const QString& table, long& id)
{
    // Either step of the chain may be missing. The refusal then leaves id as the caller set it,
    // which is why callers start from 0.
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (!net)
        return false;
    // The id is written even when it is refused, so a caller must go by the return value. Zero and
    // negative numbers count as a refusal.
    id = net->getIDByItemName(table);
    return id > 0;
}

// A new id of the table straight from the network file's allocator.
bool fromDatabase(const QString& table, long& id)
{
    // Cleared first, so an allocator that reports success without setting the id is still refused
    // by the test for a positive value.
    id = 0;
    return IdAllocator::current().next(table, id) && id > 0;
}

// Zone lane entries carrying the new zone id.
QList<ZoneLane*> zoneLanesFor(const QList<ZoneLane*>& source, long zoneId)
{
    // The entries are new objects that pass to the copied zone. Null source entries are left out,
    // so the result can be shorter than the source list.
    QList<ZoneLane*> lanes;
    for (const ZoneLane* lane : source) {
        if (lane)
            lanes.append(new ZoneLane(static_cast<int>(zoneId), lane->laneNumber, lane->toLaneNumber));
    }
    return lanes;
}
} // namespace copy_tools_ids

// --- Mapping ---

const ItemCopied* CopyTools::findCopied(int itemType, long oldId) const
{
    // The first match in append order wins: with 5 to 20 and later 5 to 31 for the same type, old
    // id 5 gives 20. The type belongs to the key because ids are drawn per table, so a link and a
    // lane may carry the same number. The result points into mlItemCopied and must not be kept
    // across an append to it.
    for (const ItemCopied& entry : mlItemCopied) {
        if (entry.itemType == itemType && entry.oldId == oldId)
            return &entry;
    }
    return nullptr;
}

// Works only after copyLink has run for the source link, since that enters both the mapping and
// the net's link table. Null means either that no copy was recorded or that the net does not list
// it.
Link* CopyTools::linkCopy(long sourceLinkId, Net& net) const
{
    const ItemCopied* entry = findCopied(GLink::Type, sourceLinkId);
    return entry ? net.mhLink.value(entry->newId, nullptr) : nullptr;
}

// Goes from the source's scene item to its record, through the mapping, and back to a scene item.
// A record made by copyConnector alone is therefore not enough: the scene must also find an item
// for the new id.
GConnector* CopyTools::connectorItemCopy(long sourceConnectorId) const
{
    if (!gpScene)
        return nullptr;
    GConnector* source = gpScene->findGConnectorByConnID(sourceConnectorId);
    if (!source || !source->connectorRecord())
        return nullptr;
    const ItemCopied* entry = findCopied(GConnector::Type, source->connectorRecord()->connID);
    return entry ? gpScene->findGConnectorByConnID(entry->newId) : nullptr;
}

namespace copy_tools_lanes {
// The connector item copy's lane numbers must exist on its from and its to link.
bool laneNumbersFit(GConnector* connector, int laneNumber, int toLaneNumber)
{
    Connector* record = connector ? connector->connectorRecord() : nullptr;
    if (!record || !record->mpFromLink || !record->mpToLink)
        return false;
    // Lane numbers count from 1. With 3 lanes on the from link and 2 on the to link, the pair 3
    // and 2 fits, while 0 and 1, or 1 and 3, do not.
    return laneNumber >= 1 && laneNumber <= record->mpFromLink->mlLane.size() && toLaneNumber >= 1 &&
           toLaneNumber <= record->mpToLink->mlLane.size();
}
} // namespace copy_tools_lanes

// Gives the id of the copied link or connector, or 0 when there is none, which callers take as a
// refusal. Lane numbers are compared for connectors alone, and kAnyLane as laneNumber turns that
// comparison off.
long CopyTools::copiedRoadId(bool onLink, long roadId, Net& net, int laneNumber, int toLaneNumber) const
{
    if (onLink) {
        // The source link must still be in the net; a mapping entry left from an earlier copy does
        // not suffice.
        Link* link = net.mhLink.contains(roadId) ? linkCopy(roadId, net) : nullptr;
        return link ? link->linkID : 0;
    }
    GConnector* connector = connectorItemCopy(roadId);
    if (!connector)
        return 0;
    if (laneNumber != kAnyLane && !copy_tools_lanes::laneNumbersFit(connector, laneNumber, toLaneNumber))
        return 0;
    return connector->connectorRecord()->connID;
}

// --- Links and connectors ---

Link* CopyTools::copyLink(Link* link, Net& net)
{
    // Every refusal comes before the lanes are copied, so a null result leaves the net's tables
    // and the mapping unchanged. Ids drawn up to that point are not handed back here.
    long newId = 0;
    if (!link || !copy_tools_ids::fromInterface(QStringLiteral("Link"), newId))
        return nullptr;

    auto* copy = new Link;
    // The assignment below overwrites these pointers, so the nodes that the new record came with
    // are freed while they can still be reached.
    delete copy->mpStartNode;
    delete copy->mpEndNode;
    *copy = *link;
    // The plain assignment shares the source's nodes, vertices and lanes: drop them here so that
    // the copy never destroys what belongs to its source.
    copy->mpStartNode = nullptr;
    copy->mpEndNode = nullptr;
    copy->mlVertex.clear();
    copy->mlLane.clear();
    copy->linkID = newId;
    copy->linkName = QString::number(newId);
    // Tested only after the shared pointers are dropped, so that the delete cannot reach the
    // source's nodes, vertices or lanes, and before any vertex id is drawn.
    if (link->mlVertex.size() < 2) {
        delete copy;
        return nullptr;
    }

    // A null vertex or a refused id drops that one point and the copy goes on: 4 source points
    // with one refused give a copy of 3. The test after the loop decides whether enough are left.
    for (const Vertex* vertex : qAsConst(link->mlVertex)) {
        long vertexId = 0;
        if (!vertex || !copy_tools_ids::fromInterface(QStringLiteral("Vertex"), vertexId))
            continue;
        auto* added = new Vertex(vertexId, vertex->x, vertex->y);
        added->z = vertex->z;
        copy->mlVertex.append(added);
    }
    // The vertex count is tested before the node ids are asked for, so a copy that is too short
    // draws none.
    long startNodeId = 0;
    long endNodeId = 0;
    // A link needs a first and a last vertex and two nodes: without them there is no copy.
    if (copy->mlVertex.size() < 2 || !copy_tools_ids::fromInterface(QStringLiteral("Node"), startNodeId) ||
        !copy_tools_ids::fromInterface(QStringLiteral("Node"), endNodeId)) {
        delete copy;
        return nullptr;
    }
    // The nodes point at the copy's own first and last vertex objects rather than at duplicates.
    // Code that later replaces an end vertex must re-point the node as well.
    copy->mpStartNode = new Node;
    copy->mpStartNode->nodeID = startNodeId;
    copy->mpStartNode->mpVertex = copy->mlVertex.first();
    copy->mpEndNode = new Node;
    copy->mpEndNode->nodeID = endNodeId;
    copy->mpEndNode->mpVertex = copy->mlVertex.last();

    // The serial number advances only for lanes that are really copied, so the numbers run from 1
    // without gaps: if the second of three lanes is refused, the remaining two become 1 and 2.
    // This keeps serial number minus 1 equal to the position in mlLane, which copyReduceSpeedArea
    // uses as an index.
    int serial = 1;
    double widthSum = 0;
    for (const Lane* sourceLane : qAsConst(link->mlLane)) {
        long laneId = 0;
        if (!sourceLane || !copy_tools_ids::fromInterface(QStringLiteral("Lane"), laneId))
            continue;
        auto* lane = new Lane(*sourceLane);
        lane->mlGuideArrow.clear(); // the source's arrows: guide-arrow copies make their own
        lane->laneID = laneId;
        lane->linkID = newId;
        lane->serialNumber = serial++;
        copy->mlLane.append(lane);
        net.mhLane.insert(laneId, lane);
        // copyConnector, copyGuideArrow and copyReduceSpeedArea find the new lane through this
        // entry, so links have to be copied before any of these.
        mlItemCopied.append(ItemCopied(sourceLane->laneID, laneId, GLane::Type));
        widthSum += lane->width;
    }
    copy->laneNumber = copy->mlLane.size();
    // The link's width becomes the mean of its copied lanes: widths 3.5, 3.5 and 3.0 give 10 / 3,
    // about 3.33. The test also keeps the count from being zero in the division.
    if (!copy->mlLane.isEmpty())
        copy->laneWidth = widthSum / copy->mlLane.size(); // without lanes the source's width stays
    copy->calcuLength();

    if (!net.mhLink.contains(newId))
        net.mhLink.insert(newId, copy);
    // Reached only when the copy stands. linkCopy and copyConnector resolve link references
    // through this entry.
    mlItemCopied.append(ItemCopied(link->linkID, newId, GLink::Type));
    return copy;
}

// Both end links, with their lanes, must have been copied before. A connector with an end outside
// the copied set gives null, and so does one for which no lane connector can be carried over.
Connector* CopyTools::copyConnector(Connector* connector, Net& net)
{
    long newId = 0;
    if (!connector || !copy_tools_ids::fromInterface(QStringLiteral("Connector"), newId))
        return nullptr;
    const long fromId = connector->mpFromLink ? connector->mpFromLink->linkID : 0;
    const long toId = connector->mpToLink ? connector->mpToLink->linkID : 0;
    Link* fromLink = nullptr;
    Link* toLink = nullptr;
    // One pass looks for both ends. Unlike findCopied, it passes over an entry whose copy the net
    // does not list, so a later copy of the same link can still serve. The two tests are
    // independent, so a connector that leaves and enters the same link gets that link's copy at
    // both ends.
    for (const ItemCopied& entry : qAsConst(mlItemCopied)) {
        if (entry.itemType != GLink::Type)
            continue;
        if (!fromLink && connector->mpFromLink && entry.oldId == fromId)
            fromLink = net.mhLink.value(entry.newId, nullptr);
        if (!toLink && connector->mpToLink && entry.oldId == toId)
            toLink = net.mhLink.value(entry.newId, nullptr);
        if (fromLink && toLink)
            break;
    }
    if (!fromLink || !toLink)
        return nullptr;

    auto* copy = new Connector(newId, fromLink, toLink);
    *copy = *connector;
    copy->mlLaneConnector.clear(); // the source's lane connectors, not ours to destroy
    // The assignment also overwrote the id and links given to the constructor with the source's,
    // so they are set again.
    copy->connID = newId;
    copy->mpFromLink = fromLink;
    copy->mpToLink = toLink;
    // Named after the copied links, not the source's: from link 12 to link 15 gives "12-15".
    copy->connName = QStringLiteral("%1-%2").arg(fromLink->linkID).arg(toLink->linkID);

    for (const LaneConnector* sourceLc : qAsConst(connector->mlLaneConnector)) {
        if (!sourceLc || !sourceLc->mpFromLane || !sourceLc->mpToLane)
            continue;
        Lane* fromLane = nullptr;
        Lane* toLane = nullptr;
        // Lanes are resolved like the links above, through the entries copyLink made. When either
        // lane has no copy, this lane connector alone is skipped.
        for (const ItemCopied& entry : qAsConst(mlItemCopied)) {
            if (entry.itemType != GLane::Type)
                continue;
            if (!fromLane && entry.oldId == sourceLc->mpFromLane->laneID)
                fromLane = net.mhLane.value(entry.newId, nullptr);
            if (!toLane && entry.oldId == sourceLc->mpToLane->laneID)
                toLane = net.mhLane.value(entry.newId, nullptr);
            if (fromLane && toLane)
                break;
        }
        if (!fromLane || !toLane)
            continue;
        // The constructor takes the next value of the global counter as the id.
        auto* laneConnector = new LaneConnector(copy, fromLane, toLane);
        // Kept aside because the assignment replaces it with the source's id. The id, the
        // connector and both lanes are then put back; otherwise the new lane connector would still
        // refer to the source.
        const long laneConnectorId = laneConnector->laneConnID;
        *laneConnector = *sourceLc;
        laneConnector->laneConnID = laneConnectorId;
        laneConnector->mpConnector = copy;
        laneConnector->mpFromLane = fromLane;
        laneConnector->mpToLane = toLane;
        copy->mlLaneConnector.append(laneConnector);
    }
    // Also true for a source that has no lane connectors. The copy is not yet in the net's table
    // or the mapping, so it can simply be deleted.
    if (copy->mlLaneConnector.isEmpty()) {
        delete copy;
        return nullptr;
    }
    if (!net.mhConnector.contains(newId))
        net.mhConnector.insert(newId, copy);
    // connectorItemCopy needs this entry to place zones, detectors and speed areas on the copied
    // connector.
    mlItemCopied.append(ItemCopied(connector->connID, newId, GConnector::Type));
    return copy;
}

// --- Demand and transit ---

DecisionPoint* CopyTools::copyDecisionPoint(DecisionPoint* point, Net& net)
{
    if (!point || !point->mpLink)
        return nullptr;
    // The link is resolved before an id is asked for, so a point on a link that was not copied
    // draws none.
    Link* link = linkCopy(point->mpLink->linkID, net);
    long newId = 0;
    if (!link || !copy_tools_ids::fromInterface(QStringLiteral("DecisionPoint"), newId))
        return nullptr;
    // A plain assignment would share the flow intervals and lane-change tables, which the
    // record destroys: the copy gets its own.
    auto* copy = new DecisionPoint;
    Net::copyDecisionPoint(point, copy);
    // Set after Net::copyDecisionPoint, so that whatever it carried over for the id and the link
    // does not stay. The record is entered in neither the net nor the mapping here; the caller
    // holds it.
    copy->deciPointID = newId;
    copy->mpLink = link;
    return copy;
}

// Gives a complete copy or null: one refused interval id discards the whole point. The link must
// have been copied first, and the record is left to the caller without an entry in the net.
DeparturePoint* CopyTools::copyDeparturePoint(DeparturePoint* point, Net& net)
{
    long newId = 0;
    if (!point || !copy_tools_ids::fromInterface(QStringLiteral("DeparturePoint"), newId) || !point->mpLink)
        return nullptr;
    Link* link = linkCopy(point->mpLink->linkID, net);
    if (!link)
        return nullptr;
    auto* copy = new DeparturePoint(*point);
    copy->departurePointID = newId;
    copy->name = QStringLiteral("ID%1").arg(newId);
    copy->mpLink = link;
    // The intervals are held by value, so the new ids are written into the copy's own entries.
    for (DepartureInterval& interval : copy->mlInterval) {
        long intervalId = 0;
        if (!copy_tools_ids::fromInterface(QStringLiteral("DepartureInterval"), intervalId)) {
            // An interval without an id of its own would overwrite another row when saved.
            delete copy;
            return nullptr;
        }
        interval.departureIntervalD = intervalId;
    }
    return copy;
}

BusStation* CopyTools::copyBusStation(BusStation* station, Net& net)
{
    long newId = 0;
    if (!station || !copy_tools_ids::fromInterface(QStringLiteral("BusStation"), newId) || !station->mpLink)
        return nullptr;
    Link* link = linkCopy(station->mpLink->linkID, net);
    if (!link)
        return nullptr;
    // The copy constructor brings over the remaining fields. The id, the name and the link are
    // replaced, so that the new station sits on the copied link.
    auto* copy = new BusStation(*station);
    copy->busStationID = newId;
    copy->name = QString::number(newId);
    copy->mpLink = link;
    return copy;
}

// --- Zones ---

AccidentZone* CopyTools::copyAccidentZone(AccidentZone* zone, Net& net)
{
    long newId = 0;
    if (!zone || !copy_tools_ids::fromInterface(QStringLiteral("AccidentZone"), newId))
        return nullptr;
    // The road is a link or a connector, as the source zone says. Without a copy of it the result
    // is 0 and no zone is made.
    const long roadId = copiedRoadId(zone->isOnLink(), zone->roadId, net);
    if (roadId <= 0)
        return nullptr;
    auto* copy = new AccidentZone(*zone);
    copy->accidentZoneId = newId;
    copy->name = QString::number(newId);
    copy->roadId = roadId;
    // The entries carry their zone's id, so they are built anew for the new zone. Deleting the
    // present ones relies on the copy constructor having made entries of its own; if it shared the
    // source's, this would destroy them.
    qDeleteAll(copy->lanes);
    copy->lanes = copy_tools_ids::zoneLanesFor(zone->lanes, newId);
    return copy;
}

RoadWorkZone* CopyTools::copyRoadWorkZone(RoadWorkZone* zone, Net& net)
{
    long newId = 0;
    if (!zone || !copy_tools_ids::fromInterface(QStringLiteral("RoadWorkZone"), newId))
        return nullptr;
    const long roadId = copiedRoadId(zone->isOnLink(), zone->roadID, net);
    if (roadId <= 0)
        return nullptr;
    auto* copy = new RoadWorkZone(*zone);
    copy->roadWorkZoneId = newId;
    copy->name = QString::number(newId);
    copy->roadID = static_cast<int>(roadId);
    // As in copyAccidentZone, the entries must belong to the copy before they are deleted, and the
    // new ones carry newId.
    qDeleteAll(copy->lanes);
    copy->lanes = copy_tools_ids::zoneLanesFor(zone->lanes, newId);
    return copy;
}

// --- Lane objects ---

GuideArrow* CopyTools::copyGuideArrow(GuideArrow* arrow, Net& net)
{
    // The copy needs a chain of four: the source lane in the net, its entry in the mapping, a
    // scene item for the new lane, and that lane's link among the scene's links. A break anywhere
    // gives null.
    if (!arrow || !gpScene || !net.mhLane.contains(arrow->laneID))
        return nullptr;
    const ItemCopied* entry = findCopied(GLane::Type, arrow->laneID);
    GLane* lane = entry ? gpScene->findGLaneByLaneID(entry->newId) : nullptr;
    // Only a lane of a link entered in the scene anchors (a link copy kept out of the scene
    // lists its lanes all the same).
    if (lane && !gpScene->mlGLink.contains(lane->gLink()))
        lane = nullptr;
    // The id is asked for last, so an arrow without a lane to stand on draws none.
    long newId = 0;
    if (!lane || !lane->laneRecord() || !copy_tools_ids::fromDatabase(QStringLiteral("GuideArrow"), newId))
        return nullptr;
    auto* copy = new GuideArrow;
    copy->guideArrowID = newId;
    copy->laneID = lane->laneRecord()->laneID;
    copy->arrowType = arrow->arrowType;
    copy->length = arrow->length;
    copy->distToTerminal = arrow->distToTerminal;
    // From here the lane's record lists the arrow. Whoever drops the copy must take it out of this
    // list first, as copyGGuideArrow does.
    lane->laneRecord()->mlGuideArrow.append(copy);
    return copy;
}

void CopyTools::copyWholeReduceSpeedArea(ReduceSpeedArea* from, ReduceSpeedArea* to)
{
    if (!from || !to)
        return;
    Net::copyReduceSpeedArea(from, to);
    // The assignment that follows copies the plain fields but also replaces the interval list with
    // the source's. The list that Net::copyReduceSpeedArea built is therefore saved and put back,
    // so that the two areas do not share interval objects.
    const QList<ReduceSpeedInterval*> intervals = to->intervals;
    *to = *from;
    to->intervals = intervals;
}

// Unlike copyLink, this draws no ids itself and makes no entry in the mapping or the net's tables.
Link* CopyTools::copyLinkForUndo(Link* link)
{
    if (!link)
        return nullptr;
    auto* copy = new Link();
    // Net::copyLink gives the copy new nodes and hands the ones it had back: they go first.
    delete copy->mpStartNode;
    delete copy->mpEndNode;
    // Cleared because Net::copyLink still deals with the nodes it finds here and must not meet the
    // freed ones.
    copy->mpStartNode = nullptr;
    copy->mpEndNode = nullptr;
    Net::copyLink(link, copy, nullptr);
    return copy;
}

// Works in two stages: first the place on the copied link or connector, where a failure gives
// null, then the intervals, where a refused id still returns the area but without intervals.
ReduceSpeedArea* CopyTools::copyReduceSpeedArea(ReduceSpeedArea* area, Net& net)
{
    long newId = 0;
    if (!area || !gpScene || !copy_tools_ids::fromDatabase(QStringLiteral("ReduceSpeedArea"), newId))
        return nullptr;
    auto* copy = new ReduceSpeedArea;
    copy->reduceSpeedAreaID = newId;
    copy->name = QString::number(newId);
    copy->location = area->location;
    copy->areaLength = area->areaLength;
    if (area->isOnLink()) {
        Link* link = net.mhLink.value(area->roadID, nullptr);
        // The lane number counts from 1 and the list from 0, so number 2 is at index 1. The source
        // lane found this way leads through the mapping to its copy.
        Lane* lane = (link && area->laneNumber >= 1 && area->laneNumber <= link->mlLane.size())
                         ? link->mlLane.at(area->laneNumber - 1)
                         : nullptr;
        const ItemCopied* entry = lane ? findCopied(GLane::Type, lane->laneID) : nullptr;
        GLane* laneItem = entry ? gpScene->findGLaneByLaneID(entry->newId) : nullptr;
        if (!laneItem || !laneItem->laneRecord()) {
            delete copy;
            return nullptr;
        }
        // Read from the copied lane instead of the source area, because the number can differ:
        // when copyLink skipped lane 2, source lane 3 is lane 2 of the copy.
        copy->roadID = laneItem->laneRecord()->linkID;
        copy->laneNumber = laneItem->laneRecord()->serialNumber;
        copy->toLaneNumber = 0;
    } else {
        GConnector* connector = connectorItemCopy(area->roadID);
        // This also covers a connector without a copy, since laneNumbersFit is false for null. The
        // connector can be used below without another test.
        if (!copy_tools_lanes::laneNumbersFit(connector, area->laneNumber, area->toLaneNumber)) {
            delete copy;
            return nullptr;
        }
        copy->roadID = connector->connectorRecord()->connID;
        copy->laneNumber = area->laneNumber;
        copy->toLaneNumber = area->toLaneNumber;
    }

    // Every interval and every vehicle-type entry takes an id of its own (entries keeping the
    // source's ids would overwrite the source's rows when saved); when one is refused the copy
    // has no intervals.
    QList<long> intervalIds;
    // Runs parallel to the source lists: typeIds[i][j] is for entry j of interval i. An id is
    // drawn for null entries too, which keeps the positions aligned.
    QList<QList<long>> typeIds;
    bool complete = true;
    for (const ReduceSpeedInterval* interval : qAsConst(area->intervals)) {
        long id = 0;
        if (!interval || !copy_tools_ids::fromInterface(QStringLiteral("ReduceSpeedInterval"), id)) {
            complete = false;
            break;
        }
        intervalIds.append(id);
        QList<long> ids;
        // A refusal ends the drawing at once. The 0 appended for the refused entry is never used,
        // because the second stage does not run then.
        for (int i = 0; complete && i < interval->vehiTypes.size(); ++i) {
            long typeId = 0;
            complete = copy_tools_ids::fromInterface(QStringLiteral("ReduceSpeedVehiType"), typeId);
            ids.append(typeId);
        }
        typeIds.append(ids);
        if (!complete)
            break;
    }
    // All ids are in hand before the first object is made: two intervals with 3 and 2 vehicle
    // types need 2 + 5 = 7. A null interval would have cleared the flag, so the intervals are used
    // here without a test.
    if (complete) {
        for (int i = 0; i < area->intervals.size(); ++i) {
            auto* interval = new ReduceSpeedInterval(*area->intervals.at(i));
            interval->vehiTypes.clear(); // the source's entries: the copy makes its own
            interval->intervalID = intervalIds.at(i);
            interval->reduceSpeedAreaID = newId;
            const QList<ReduceSpeedVehiType*>& sourceTypes = area->intervals.at(i)->vehiTypes;
            for (int j = 0; j < sourceTypes.size(); ++j) {
                if (!sourceTypes.at(j))
                    continue;
                auto* type = new ReduceSpeedVehiType(*sourceTypes.at(j));
                type->reduceSpeedVehiTypeId = typeIds.at(i).at(j);
                type->reduceSpeedIntervalId = interval->intervalID;
                type->reduceSpeedAreaID = newId;
                interval->vehiTypes.append(type);
            }
            copy->intervals.append(interval);
        }
    }
    return copy;
}

VehicleDrivInfoCollector* CopyTools::copyVehicleDrivInfoCollector(VehicleDrivInfoCollector* collector, Net& net)
{
    long newId = 0;
    if (!collector || !copy_tools_ids::fromDatabase(QStringLiteral("VehicleDrivInfoCollecter"), newId))
        return nullptr;
    // The lane numbers go along, so on a connector the copy's end links must have those lanes; on
    // a link they are not compared. The record copied below keeps the same numbers.
    const long roadId =
        copiedRoadId(collector->isOnLink(), collector->roadID, net, collector->laneNumber, collector->toLaneNumber);
    if (roadId <= 0)
        return nullptr;
    auto* copy = new VehicleDrivInfoCollector(*collector);
    copy->collecterID = newId;
    copy->name = QString::number(newId);
    copy->roadID = roadId;
    return copy;
}

VehicleQueueCounter* CopyTools::copyVehicleQueueCounter(VehicleQueueCounter* counter, Net& net)
{
    long newId = 0;
    if (!counter || !copy_tools_ids::fromDatabase(QStringLiteral("VehicleQueueCounter"), newId))
        return nullptr;
    // The same rule as for the collector: no copied road, or lane numbers that do not fit the
    // copied connector, means no counter.
    const long roadId =
        copiedRoadId(counter->isOnLink(), counter->roadID, net, counter->laneNumber, counter->toLaneNumber);
    if (roadId <= 0)
        return nullptr;
    auto* copy = new VehicleQueueCounter(*counter);
    copy->queueCounterID = newId;
    copy->name = QString::number(newId);
    copy->roadID = roadId;
    return copy;
}

// --- Item copies ---

GLink* CopyTools::copyGLink(GLink* link, Net& net, QPointF offset, bool add)
{
    // The offset has no effect: copyLink takes the vertices' coordinates as they are, so the copy
    // lies over its source. With add false the item stays out of the scene, yet its record is
    // already in the net's table, and copyGuideArrow will refuse its lanes.
    Q_UNUSED(offset)
    Link* record = link ? copyLink(link->mpLink, net) : nullptr;
    if (!record)
        return nullptr;
    auto* item = new GLink(record);
    if (add && gpScene) {
        gpScene->mlGLink.append(item);
        gpScene->addItem(item);
    }
    return item;
}

GConnector* CopyTools::copyGConnector(GConnector* connector, Net& net, QPointF offset, bool adjustAreas,
                                      bool addToScene)
{
    Q_UNUSED(offset)
    if (!connector || !gpScene)
        return nullptr;
    Connector* record = copyConnector(connector->connectorRecord(), net);
    if (!record)
        return nullptr;
    // The record now belongs to the network's connector table.
    if (!net.mhLink.contains(record->mpFromLink->linkID) || !net.mhLink.contains(record->mpToLink->linkID))
        return nullptr;
    // The copied links must already have items that the scene can find, so the links are copied as
    // items before their connectors. A null result from here on leaves the record in the net,
    // which is why it is not deleted as copyGDeparturePoint does with its own.
    GLink* from = gpScene->findGLinkByLinkID(record->mpFromLink->linkID);
    GLink* to = gpScene->findGLinkByLinkID(record->mpToLink->linkID);
    if (!from || !to)
        return nullptr;
    GConnector* item = copy_tools_support::joinedConnector(record, from, to);
    if (adjustAreas) {
        from->adjustToConnectorArea(false);
        to->adjustFromConnectorArea(true);
    }
    if (addToScene) {
        gpScene->mlGConnector.append(item);
        gpScene->addItem(item);
    }
    return item;
}

GDecisionPoint* CopyTools::copyGDecisionPoint(GDecisionPoint* point, Net& net, QPointF offset, bool add)
{
    Q_UNUSED(offset)
    DecisionPoint* record = point ? copyDecisionPoint(point->mpDecisionPoint, net) : nullptr;
    // Null covers both a missing source item and a refused record, for instance when the point's
    // link was not copied.
    if (!record)
        return nullptr;
    auto* item = new GDecisionPoint(record);
    if (add && gpScene) {
        gpScene->mlGDecisionPoint.append(item);
        gpScene->addItem(item);
    }
    return item;
}

GDeparturePoint* CopyTools::copyGDeparturePoint(GDeparturePoint* point, Net& net, QPointF offset, bool add)
{
    Q_UNUSED(offset)
    DeparturePoint* record = point ? copyDeparturePoint(point->mpDeparturePoint, net) : nullptr;
    if (!record)
        return nullptr;
    GLink* link = gpScene ? gpScene->findGLinkByLinkID(record->mpLink->linkID) : nullptr;
    // The item needs its link's item. The record is in no table yet, so it is deleted here and
    // nothing else refers to it.
    if (!link) {
        delete record;
        return nullptr;
    }
    auto* item = new GDeparturePoint(link, record);
    // The scene needs no test here, because a link item was found in it above.
    if (add) {
        gpScene->mlGDeparturePoint.append(item);
        gpScene->addItem(item);
    }
    return item;
}

GGuideArrow* CopyTools::copyGGuideArrow(GGuideArrow* arrow, Net& net, QPointF offset, bool add)
{
    Q_UNUSED(offset)
    GuideArrow* record = arrow ? copyGuideArrow(arrow->guideArrow(), net) : nullptr;
    if (!record)
        return nullptr;
    // The scene exists at this point: copyGuideArrow gives no record without one.
    GLane* lane = gpScene->findGLaneByLaneID(record->laneID);
    if (!lane) {
        // copyGuideArrow has already listed the record on its lane, so it is taken out before the
        // delete; otherwise the lane would keep a pointer to a freed arrow.
        if (Lane* laneRecord = net.mhLane.value(record->laneID, nullptr))
            laneRecord->mlGuideArrow.removeAll(record);
        delete record;
        return nullptr;
    }
    auto* item = new GGuideArrow(record, lane);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    if (add) {
        gpScene->mlGGuideArrow.append(item);
        gpScene->addItem(item);
    }
    return item;
}

// --- Copies that copy nothing (kept for callers written against the older tools) ---

Routing* CopyTools::copyRouting(Routing*, Net&)
{
    // Null is also what the copies above return on a refusal, so a caller that tests for it needs
    // no special case.
    return nullptr;
}

VehicleDetector* CopyTools::copyVehicleDetector(VehicleDetector*, Net&)
{
    return nullptr;
}

VehicleTravelDetector* CopyTools::copyVehicleTravelDetector(VehicleTravelDetector*, Net&)
{
    return nullptr;
}

BusLine* CopyTools::copyBusLine(BusLine*)
{
    return nullptr;
}

SignalLamp* CopyTools::copySignalLamp(SignalLamp*)
{
    return nullptr;
}

bool CopyTools::copyChangeLaneParam(QList<ChangeLaneModelParam*>&, QList<ChangeLaneModelParam*>&)
{
    // False says that nothing was copied. Both lists are left as they were, although they are
    // passed by non-const reference; the same holds for the arguments of the bool methods below.
    return false;
}

bool CopyTools::copyDriveFollowedModelParam(DriveFollowedModelParam&, DriveFollowedModelParam&,
                                            DriveFollowedModelParam&, DriveFollowedModelParam&)
{
    return false;
}

bool CopyTools::copyLinkType(QList<LinkType*>&, QList<LinkType*>&)
{
    return false;
}

bool CopyTools::copySimuConfiguration(SimulateConfiguration&, SimulateConfiguration&)
{
    return false;
}

bool CopyTools::copyVehicleConstitutent(QHash<long, VehicleComposition*>&, QHash<long, VehicleComposition*>&)
{
    return false;
}

bool CopyTools::copyVehicleType(QHash<long, VehicleType*>&, QHash<long, VehicleType*>&)
{
    return false;
}

// Leaves both nets untouched and reports nothing, so a caller cannot tell from the call that no
// copy took place.
void CopyTools::copyNet(Net*, Net*) {}
