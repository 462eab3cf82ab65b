// The scene's consistency checks of ids that editors and the network builder have just drawn
// from the id allocator: they decide whether an id must be replaced by a further one.
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

#include "Connector.h"
#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Node.h"
#include "Vertex.h"

namespace {

// One lane-connector pair as a single key; lane ids are 32-bit.
quint64 lanePairKey(const LaneConnector* lc)
{
    const long from = lc->mpFromLane ? lc->mpFromLane->laneID : 0;
    const long to = lc->mpToLane ? lc->mpToLane->laneID : 0;
    return (quint64(quint32(from)) << 32) | quint64(quint32(to));
}

} // namespace

bool GraphicsScene::checkConnector(long id, long fromLinkId, long toLinkId, bool onlyId) const
{
    for (GConnector* connector : mIdIndex.connectorsWithId(mlGConnector, id)) {
        if (onlyId)
            return false;
        const Connector* record = connector->connectorRecord();
        const long from = record->mpFromLink ? record->mpFromLink->linkID : 0;
        const long to = record->mpToLink ? record->mpToLink->linkID : 0;
        if (from == fromLinkId && to == toLinkId)
            return false;
    }
    return true;
}

bool GraphicsScene::checkLinkLane(long linkId, long laneId, bool onlyLink) const
{
    const QList<GLink*> withId = mIdIndex.linksWithId(mlGLink, linkId);
    if (onlyLink)
        return withId.isEmpty();
    for (GLink* link : withId) {
        QSet<long> seen;
        for (const Lane* lane : link->mpLink->mlLane) {
            if (seen.contains(lane->laneID))
                return false;
            seen.insert(lane->laneID);
        }
    }
    // A lane id can sit on any other link: these are read as they are now.
    for (GLink* link : mlGLink) {
        const Link* record = link->mpLink;
        if (!record || record->linkID == linkId)
            continue;
        for (const Lane* lane : record->mlLane)
            if (lane->laneID == laneId)
                return false;
    }
    return true;
}

bool GraphicsScene::checkLinkVertex(long linkId, long vertexId, bool onlyLink) const
{
    for (GLink* link : mIdIndex.linksWithId(mlGLink, linkId)) {
        if (onlyLink)
            return false;
        for (const Vertex* vertex : link->mpLink->mlVertex)
            if (vertex->vertexID == vertexId)
                return false;
    }
    return true;
}

bool GraphicsScene::checkLaneConnector(const Connector* connector) const
{
    if (!connector)
        return false;
    QSet<quint64> own;
    QVarLengthArray<const Lane*, 8> fromLanes; // the distinct from lanes of the own pairs
    bool fromLaneMissing = false;
    for (const LaneConnector* lc : connector->mlLaneConnector) {
        const quint64 key = lanePairKey(lc);
        if (own.contains(key))
            return false;
        own.insert(key);
        if (!lc->mpFromLane)
            fromLaneMissing = true;
        else if (std::find(fromLanes.cbegin(), fromLanes.cend(), lc->mpFromLane) == fromLanes.cend())
            fromLanes.append(lc->mpFromLane);
    }
    auto holdsOwnPair = [&own, connector](const GConnector* other) {
        const Connector* record = other->connectorRecord();
        if (!record || record == connector || record->connID == connector->connID)
            return false;
        for (const LaneConnector* lc : record->mlLaneConnector)
            if (own.contains(lanePairKey(lc)))
                return true;
        return false;
    };
    // Only connectors with a lane connector from one of the own from lanes can hold an own
    // pair; the index names them. A pair without a from lane has no such lane, so then every
    // connector is looked at.
    if (fromLaneMissing)
        return std::none_of(mlGConnector.cbegin(), mlGConnector.cend(), holdsOwnPair);
    for (const Lane* lane : fromLanes) {
        const long linkId = connector->mpFromLink ? connector->mpFromLink->linkID : lane->linkID;
        for (GConnector* other : mIdIndex.connectorsFromLane(mlGConnector, linkId, lane->laneID))
            if (holdsOwnPair(other))
                return false;
        if (lane->linkID != linkId)
            for (GConnector* other : mIdIndex.connectorsFromLane(mlGConnector, lane->linkID, lane->laneID))
                if (holdsOwnPair(other))
                    return false;
    }
    return true;
}

bool GraphicsScene::checkNodeVertex(long vertexId) const
{
    for (GLink* link : mlGLink) {
        const Link* record = link ? link->mpLink : nullptr;
        if (!record)
            continue;
        for (const Node* node : {record->mpStartNode, record->mpEndNode})
            if (node && node->mpVertex && node->mpVertex->vertexID == vertexId && node->nodeID != vertexId)
                return false;
    }
    return true;
}
