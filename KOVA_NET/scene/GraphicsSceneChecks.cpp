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
#include "Vertex.h"

namespace {

long pairFromLaneId(const LaneConnector* lc)
{
    return lc->mpFromLane ? lc->mpFromLane->laneID : 0;
}

// One lane-connector pair as a single key; lane ids are 32-bit.
quint64 lanePairKey(const LaneConnector* lc)
{
    const long from = pairFromLaneId(lc);
    const long to = lc->mpToLane ? lc->mpToLane->laneID : 0;
    return (quint64(quint32(from)) << 32) | quint64(quint32(to));
}

} // namespace

bool GraphicsScene::checkConnector(long id, long fromLinkId, long toLinkId, bool onlyId) const
{
    for (GConnector* connector : mlGConnector) {
        const Connector* record = connector->connectorRecord();
        if (!record || record->connID != id)
            continue;
        if (onlyId)
            return false;
        const long from = record->mpFromLink ? record->mpFromLink->linkID : 0;
        const long to = record->mpToLink ? record->mpToLink->linkID : 0;
        if (from == fromLinkId && to == toLinkId)
            return false;
    }
    return true;
}

bool GraphicsScene::checkLinkLane(long linkId, long laneId, bool onlyLink) const
{
    for (GLink* link : mlGLink) {
        const Link* record = link->mpLink;
        if (!record)
            continue;
        if (record->linkID == linkId) {
            if (onlyLink)
                return false;
            QSet<long> seen;
            for (const Lane* lane : record->mlLane) {
                if (seen.contains(lane->laneID))
                    return false;
                seen.insert(lane->laneID);
            }
        } else if (!onlyLink) {
            for (const Lane* lane : record->mlLane)
                if (lane->laneID == laneId)
                    return false;
        }
    }
    return true;
}

bool GraphicsScene::checkLinkVertex(long linkId, long vertexId, bool onlyLink) const
{
    for (GLink* link : mlGLink) {
        const Link* record = link->mpLink;
        if (!record || record->linkID != linkId)
            continue;
        if (onlyLink)
            return false;
        for (const Vertex* vertex : record->mlVertex)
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
    QVarLengthArray<long, 8> ownFromLanes; // the distinct from-lane ids of the own pairs
    for (const LaneConnector* lc : connector->mlLaneConnector) {
        const quint64 key = lanePairKey(lc);
        if (own.contains(key))
            return false;
        own.insert(key);
        const long from = pairFromLaneId(lc);
        if (std::find(ownFromLanes.cbegin(), ownFromLanes.cend(), from) == ownFromLanes.cend())
            ownFromLanes.append(from);
    }
    // Repeats among the other connectors alone say nothing about this one: only its own pairs
    // are looked for. Every connector of the scene is visited for every new one, so a pair is
    // looked up only when its from lane is one of the few own ones.
    for (GConnector* other : mlGConnector) {
        const Connector* record = other->connectorRecord();
        if (!record || record == connector || record->connID == connector->connID)
            continue;
        for (const LaneConnector* lc : record->mlLaneConnector) {
            const long from = pairFromLaneId(lc);
            if (std::find(ownFromLanes.cbegin(), ownFromLanes.cend(), from) != ownFromLanes.cend() &&
                own.contains(lanePairKey(lc)))
                return false;
        }
    }
    return true;
}
