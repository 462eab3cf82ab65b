// Net's copy operations for links, lanes, vertices, connectors, routes, decision points
// and bus lines. A copy keeps the ids of its source and shares no owned child with it:
// vertices, nodes, lanes, guide arrows, lane connectors, flow intervals, ratios, guarded
// lane-change tables, station lines, arrivals and passengers are all new records.
#include <QSet>

#include "BusLine.h"
#include "BusStationLine.h"
#include "Configuration.h"
#include "Connector.h"
#include "DecisionPoint.h"
#include "GuideArrow.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
#include "Passenger.h"
#include "PassengerArriving.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RoutingLCTable.h"
#include "Vertex.h"

namespace {
// A new lane with the whole content of the source lane and its own guide arrows.
Lane* netCopyLaneContent(const Lane* source)
{
    auto* lane = new Lane;
    static_cast<_Lane&>(*lane) = static_cast<const _Lane&>(*source);
    lane->mlLimitVehicleType = source->mlLimitVehicleType;
    lane->mlLimitChange = source->mlLimitChange;
    lane->mlLimitSpeed = source->mlLimitSpeed;
    lane->mLength = source->mLength;
    lane->mlGuideArrow.clear();
    for (const GuideArrow* arrow : source->mlGuideArrow) {
        if (arrow)
            lane->mlGuideArrow.append(new GuideArrow(*arrow));
    }
    return lane;
}

// New vertices and end nodes for a link whose fields were just assigned from the source
// (its lists still hold the source's pointers, which are dropped, not destroyed).
void netCopyLinkGeometry(const Link* source, Link* dest)
{
    dest->mlVertex.clear();
    for (const Vertex* vertex : source->mlVertex)
        dest->mlVertex.append(new Vertex(*vertex));

    dest->mpStartNode = new Node;
    dest->mpEndNode = new Node;
    if (source->mpStartNode) {
        dest->mpStartNode->nodeID = source->mpStartNode->nodeID;
        dest->mpStartNode->nodeName = source->mpStartNode->nodeName;
    }
    if (source->mpEndNode) {
        dest->mpEndNode->nodeID = source->mpEndNode->nodeID;
        dest->mpEndNode->nodeName = source->mpEndNode->nodeName;
    }
    dest->mpStartNode->mpVertex = dest->mlVertex.isEmpty() ? nullptr : dest->mlVertex.first();
    dest->mpEndNode->mpVertex = dest->mlVertex.isEmpty() ? nullptr : dest->mlVertex.last();
}
} // namespace

Link* Net::copyLinkTo(Link* source, Net* net)
{
    if (!source)
        return nullptr;
    auto* link = new Link;
    // The plain assignment below takes the source's node pointers: the new link's own
    // nodes go first.
    delete link->mpStartNode;
    delete link->mpEndNode;
    *link = *source;
    netCopyLinkGeometry(source, link);

    link->mlLane.clear();
    int serial = 0;
    double widthSum = 0;
    for (const Lane* sourceLane : qAsConst(source->mlLane)) {
        Lane* lane = netCopyLaneContent(sourceLane);
        lane->laneID = sourceLane->laneID;
        lane->linkID = link->linkID;
        lane->serialNumber = ++serial;
        widthSum += lane->width;
        link->mlLane.append(lane);
    }
    if (!link->mlLane.isEmpty()) {
        link->laneNumber = link->mlLane.size();
        link->laneWidth = widthSum / link->mlLane.size();
    } else {
        // No lanes to average: the source's lane width stays (a mean of nothing is NaN).
        link->laneNumber = 0;
    }
    link->calcuLength();

    if (net) {
        // A link already held under this id is replaced and destroyed; the lane table
        // must not keep entries of its lanes.
        Link* old = net->mhLink.value(link->linkID, nullptr);
        if (old) {
            net->mhLink.remove(link->linkID);
            for (Lane* oldLane : qAsConst(old->mlLane)) {
                if (oldLane && net->mhLane.value(oldLane->laneID, nullptr) == oldLane)
                    net->mhLane.remove(oldLane->laneID);
            }
            delete old;
        }
        for (Lane* lane : qAsConst(link->mlLane)) {
            if (!net->mhLane.contains(lane->laneID))
                net->mhLane.insert(lane->laneID, lane);
        }
        net->mhLink.insert(link->linkID, link);
    }
    return link;
}

void Net::copyLink(Link* source, Link* dest, Net* net)
{
    if (!source || !dest || source == dest)
        return;
    *dest = *source;
    netCopyLinkGeometry(source, dest);
    dest->mlLane.clear();
    for (const Lane* sourceLane : qAsConst(source->mlLane)) {
        Lane* lane = netCopyLaneContent(sourceLane);
        dest->mlLane.append(lane);
        if (net && !net->mhLane.contains(lane->laneID))
            net->mhLane.insert(lane->laneID, lane);
    }
}

void Net::copyLane(Lane* source, Lane* dest, Net* net)
{
    Q_UNUSED(net)
    if (!source || !dest || source == dest)
        return;
    *dest = static_cast<const _Lane&>(*source);
    dest->mlLimitVehicleType = source->mlLimitVehicleType;
}

void Net::copyVertex(Vertex* source, Vertex* dest)
{
    if (!source || !dest)
        return;
    *dest = *source;
}

Connector* Net::copyConnectorTo(Connector* source, Net* net)
{
    if (!source || !net || net->mhLink.isEmpty() || !source->mpFromLink || !source->mpToLink)
        return nullptr;
    Link* fromLink = net->mhLink.value(source->mpFromLink->linkID, nullptr);
    Link* toLink = net->mhLink.value(source->mpToLink->linkID, nullptr);
    if (!fromLink || !toLink)
        return nullptr;

    auto* connector = new Connector(source->connID, fromLink, toLink);
    *connector = *source;
    connector->mpFromLink = fromLink;
    connector->mpToLink = toLink;
    // These are the source's lane connectors: dropped here, not destroyed.
    connector->mlLaneConnector.clear();

    for (const LaneConnector* sourceLc : qAsConst(source->mlLaneConnector)) {
        if (!sourceLc || !sourceLc->mpFromLane || !sourceLc->mpToLane)
            continue;
        Lane* fromLane = net->mhLane.value(sourceLc->mpFromLane->laneID, nullptr);
        Lane* toLane = net->mhLane.value(sourceLc->mpToLane->laneID, nullptr);
        if (!fromLane || !toLane)
            continue;
        auto* laneConnector = new LaneConnector(connector, fromLane, toLane);
        *laneConnector = *sourceLc;
        laneConnector->laneConnID = sourceLc->laneConnID;
        laneConnector->mpConnector = connector;
        laneConnector->mpFromLane = fromLane;
        laneConnector->mpToLane = toLane;
        connector->mlLaneConnector.append(laneConnector);
    }
    if (connector->mlLaneConnector.isEmpty()) {
        delete connector;
        return nullptr;
    }

    Connector* old = net->mhConnector.take(connector->connID);
    delete old;
    net->mhConnector.insert(connector->connID, connector);
    return connector;
}

void Net::copyConnector(Connector* source, Connector* dest, Net* net)
{
    if (!source || !dest || source == dest)
        return;
    *dest = static_cast<const _Connector&>(*source);

    const auto linkEnd = [net](Link* sourceLink, Link*& destLink) {
        if (!sourceLink)
            return;
        const long sourceId = sourceLink->linkID;
        if (!destLink) {
            Link* link = net ? net->mhLink.value(sourceId, nullptr) : nullptr;
            if (!link) {
                link = new Link;
                // copyLink below gives the link new nodes: its own go first.
                delete link->mpStartNode;
                delete link->mpEndNode;
                link->mpStartNode = nullptr;
                link->mpEndNode = nullptr;
            }
            destLink = link;
            if (net && !net->mhLink.contains(sourceId))
                net->mhLink.insert(sourceId, destLink);
        } else if (net && !net->mhLink.contains(destLink->linkID) && !net->mhLink.contains(sourceId)) {
            // Never overwrite another link's entry: that link would be lost to the table.
            net->mhLink.insert(sourceId, destLink);
        }
        // The link's lanes are replaced by copies: the network's lane table must not keep
        // naming the ones it held before (the lane connectors below are bound through it).
        const QList<Lane*> formerLanes = destLink->mlLane;
        Net::copyLink(sourceLink, destLink, nullptr);
        if (!net)
            return;
        for (Lane* lane : qAsConst(destLink->mlLane)) {
            Lane* listed = net->mhLane.value(lane->laneID, nullptr);
            if (!listed || formerLanes.contains(listed))
                net->mhLane.insert(lane->laneID, lane);
        }
    };
    linkEnd(source->mpFromLink, dest->mpFromLink);
    linkEnd(source->mpToLink, dest->mpToLink);

    // The previous lane connectors are dropped, not destroyed.
    dest->mlLaneConnector.clear();
    for (const LaneConnector* sourceLc : qAsConst(source->mlLaneConnector)) {
        if (!sourceLc)
            continue;
        Lane* fromLane = nullptr;
        Lane* toLane = nullptr;
        if (net && sourceLc->mpFromLane && sourceLc->mpToLane) {
            fromLane = net->mhLane.value(sourceLc->mpFromLane->laneID, nullptr);
            toLane = net->mhLane.value(sourceLc->mpToLane->laneID, nullptr);
        }
        if (!fromLane || !toLane) {
            // Lanes of no link and no table, with guide arrows of their own.
            fromLane = sourceLc->mpFromLane ? netCopyLaneContent(sourceLc->mpFromLane) : nullptr;
            toLane = sourceLc->mpToLane ? netCopyLaneContent(sourceLc->mpToLane) : nullptr;
        }
        auto* laneConnector = new LaneConnector(dest, fromLane, toLane);
        laneConnector->laneConnID = sourceLc->laneConnID;
        laneConnector->mrLength = sourceLc->mrLength;
        laneConnector->weight = sourceLc->weight;
        laneConnector->centerLinePointsJson = sourceLc->centerLinePointsJson;
        laneConnector->leftBreakPointsJson = sourceLc->leftBreakPointsJson;
        laneConnector->rightBreakPointsJson = sourceLc->rightBreakPointsJson;
        laneConnector->otherAttrsJson = sourceLc->otherAttrsJson;
        dest->mlLaneConnector.append(laneConnector);
    }
}

void Net::copyRouting(Routing* source, Routing* dest)
{
    if (!source || !dest)
        return;
    dest->routingID = source->routingID;
    dest->routingName = source->routingName;
    dest->proportion = source->proportion;
}

void Net::copyDecisionPoint(DecisionPoint* source, DecisionPoint* dest)
{
    if (!source || !dest || source == dest)
        return;
    *dest = *source;
    // These are the source's flow intervals and guarded tables: dropped, not destroyed.
    dest->mlFlowInterval.clear();
    dest->mhRoutingLC.clear();

    for (const RoutingFlowByInterval* sourceInterval : qAsConst(source->mlFlowInterval)) {
        if (!sourceInterval)
            continue;
        auto* interval = new RoutingFlowByInterval;
        interval->endTime = sourceInterval->endTime;
        for (const RoutingFLowRatio* ratio : sourceInterval->mlRatio) {
            if (ratio)
                interval->mlRatio.append(new RoutingFLowRatio(*ratio));
        }
        dest->mlFlowInterval.append(interval);
    }

    for (auto it = source->mhRoutingLC.cbegin(); it != source->mhRoutingLC.cend(); ++it) {
        const RoutingLCTable* sourceTable = it.value();
        auto* table = new RoutingLCTable;
        if (sourceTable) {
            for (long key : sourceTable->keys()) {
                const LCStruct* lcStruct = sourceTable->value(key);
                if (lcStruct)
                    table->insert(key, new LCStruct(*lcStruct));
            }
        }
        dest->mhRoutingLC.insert(it.key(), table);
    }
}

void Net::copyBusLine(BusLine* source, BusLine* dest)
{
    if (!source || !dest || source == dest)
        return;
    *dest = *source;
    dest->mlStationLine.clear();
    dest->mlStationLine2.clear();
    for (const BusStationLine* sourceLine : qAsConst(source->mlStationLine)) {
        if (!sourceLine)
            continue;
        auto* line = new BusStationLine(*sourceLine);
        line->mlPassengerArriving.clear();
        for (const PassengerArriving* arriving : sourceLine->mlPassengerArriving) {
            if (arriving)
                line->mlPassengerArriving.append(new PassengerArriving(*arriving));
        }
        // The waiting passengers and the third list's records are owned by the source
        // stop: the copy gets passengers of its own and starts without further records.
        line->mlPassenger.clear();
        for (const Passenger* passenger : sourceLine->mlPassenger) {
            if (passenger)
                line->mlPassenger.append(new Passenger(passenger->id, passenger->arrivalTime, line));
        }
        line->mlRecord.clear();
        dest->mlStationLine.append(line);
    }
}

void Net::copyBaseInfo(Net& source, bool withTopology)
{
    if (&source == this)
        return;
    copyAttributes(source);
    mpConfig->copy(*source.config());

    mhLink.clear();
    mhLane.clear();
    if (!withTopology)
        return;
    const QList<Link*> links = source.mhLink.values();
    for (Link* link : links)
        copyLinkTo(link, this);
    mhConnector.clear();
    const QList<Connector*> connectors = source.mhConnector.values();
    for (Connector* connector : connectors)
        copyConnectorTo(connector, this);
}
