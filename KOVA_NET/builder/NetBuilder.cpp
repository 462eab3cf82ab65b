/*
 * Turns points, lane widths and lane numbers into link and connector records, and records into
 * items of gpScene. The record makers draw ids and have the scene accept them before they allocate
 * the record, so those failures have nothing to free. The item makers wrap a record and enter the
 * item in the scene's lists. A connector finds its links by id among the scene's items, so both
 * links must be wrapped and added before createConnector or wrapConnector is called.
 */
#include "NetBuilder.h"

#include "Connector.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "NetWords.h"
#include "Node.h"
#include "Vertex.h"

NetBuilder gNetBuilder;

namespace {

bool drawId(IdAllocator& ids, const char* table, long& id)
{
    return ids.next(QLatin1String(table), id);
}

// Whether two lanes of the link share an id.
bool hasRepeatedLaneId(const Link* link)
{
    for (int i = 0; i < link->mlLane.size(); ++i)
        for (int j = i + 1; j < link->mlLane.size(); ++j)
            if (link->mlLane.at(i)->laneID == link->mlLane.at(j)->laneID)
                return true;
    return false;
}

} // namespace

Link* NetBuilder::createLink(IdAllocator& ids, QString name, QList<QVector3D> points, QList<double> laneWidths,
                             QString& error)
{
    if (points.size() < 2 || laneWidths.isEmpty() || !gpScene)
        return nullptr;

    long linkId = 0;
    if (!drawId(ids, "Link", linkId))
        return nullptr;

    // The node ids: drawn again while the scene refuses them.
    long startNodeId = 0;
    long endNodeId = 0;
    switch (drawIdPair(ids, QStringLiteral("Node"), linkId, startNodeId, endNodeId)) {
    case PairDraw::DrawFailed:
        error = gNetWords[NetWord::NodeIdError];
        return nullptr;
    case PairDraw::NotUnique:
        error = gNetWords[NetWord::NodeVertexNotUnique];
        return nullptr;
    case PairDraw::Drawn:
        break;
    }

    // Vertex ids: one draw each, no retry.
    QList<long> vertexIds;
    vertexIds.reserve(points.size());
    for (int i = 0; i < points.size(); ++i) {
        long vertexId = 0;
        if (!drawId(ids, "Vertex", vertexId) || !gpScene->checkLinkVertex(linkId, vertexId, true)) {
            error = gNetWords[NetWord::VertexIdError];
            return nullptr;
        }
        vertexIds.append(vertexId);
    }

    auto* link = new Link();
    link->linkID = linkId;
    link->linkName = name;
    link->netId = gNet.id();
    link->laneNumber = laneWidths.size();
    // The link keeps the mean width while createLanes gets the widths as given: 3.5, 3.5 and 3.25
    // sum to 10.25, and 10.25 / 3 = 3.4167 is stored as 3.42. An empty list was turned away at the
    // top, so the divisor is never zero.
    double widthSum = 0;
    for (double width : laneWidths)
        widthSum += width;
    // Kept to two decimals, as the record is shown and stored.
    link->laneWidth = QString::number(widthSum / laneWidths.size(), 'f', 2).toDouble();
    link->linkType = gSpecialWords.getWord(QStringLiteral("城市主干道"));
    link->addValue = 0;
    for (int i = 0; i < points.size(); ++i) {
        const QVector3D& p = points.at(i);
        auto* vertex = new Vertex(vertexIds.at(i), double(p.x()), double(p.y()));
        vertex->z = double(p.z());
        link->mlVertex.append(vertex);
    }
    // The record already owns its two nodes; they are filled, not replaced (replacing leaked them).
    link->mpStartNode->nodeID = startNodeId;
    link->mpStartNode->mpVertex = link->mlVertex.first();
    link->mpEndNode->nodeID = endNodeId;
    link->mpEndNode->mpVertex = link->mlVertex.last();
    link->calcuLength();
    link->createLanes(laneWidths);
    if (link->mlLane.size() != laneWidths.size()) {
        // A lane id could not be had: a link short of lanes is not handed out.
        delete link;
        return nullptr;
    }

    // createLanes is not handed ids, so the lane ids it leaves are checked here and redrawn from
    // ids where needed.
    makeLaneIdsUnique(ids, link);
    return link;
}

// Both ids are drawn afresh on each attempt, even when only one was refused: if 41 passes and 42
// does not, the next attempt may try 43 and 44. A refusal leads to another attempt, a failed draw
// ends the search at once. Use first and second only when the result is Drawn.
NetBuilder::PairDraw NetBuilder::drawIdPair(IdAllocator& ids, const QString& table, long linkId, long& first,
                                            long& second)
{
    if (!gpScene)
        return PairDraw::NotUnique;
    for (int attempt = 0; attempt < kNodeAttempts; ++attempt) {
        if (!ids.next(table, first) || !ids.next(table, second))
            return PairDraw::DrawFailed;
        if (gpScene->checkLinkVertex(linkId, first, true) && gpScene->checkLinkVertex(linkId, second, true))
            return PairDraw::Drawn;
    }
    return PairDraw::NotUnique;
}

void NetBuilder::makeLaneIdsUnique(IdAllocator& ids, Link* link)
{
    if (!link || !gpScene)
        return;
    // The scene is asked about one lane id at a time and is not handed the new link, so repeats
    // inside the link are looked for here. With ids 7, 7 and 8 all three lanes draw again.
    if (hasRepeatedLaneId(link)) {
        for (Lane* lane : link->mlLane) {
            long laneId = 0;
            if (drawId(ids, "Lane", laneId))
                lane->laneID = laneId;
        }
    }
    // The scene is asked before each draw, so an id it accepts straight away costs none. A failed
    // draw still counts as one of the redraws, which keeps the loop finite.
    for (Lane* lane : link->mlLane) {
        for (int redraw = 0; redraw < kLaneRedraws && !gpScene->checkLinkLane(link->linkID, lane->laneID, true);
             ++redraw) {
            long laneId = 0;
            if (drawId(ids, "Lane", laneId))
                lane->laneID = laneId;
        }
    }
}

Connector* NetBuilder::createConnector(IdAllocator& ids, QString name, long fromLinkId, long toLinkId,
                                       QList<int> fromLaneNumbers, QList<int> toLaneNumbers, QString& error)
{
    if (!gpScene)
        return nullptr;
    GLink* from = gpScene->findGLinkByLinkID(fromLinkId);
    GLink* to = gpScene->findGLinkByLinkID(toLinkId);
    if (!from || !to || !from->mpLink || !to->mpLink || fromLaneNumbers.size() != toLaneNumbers.size() ||
        fromLaneNumbers.isEmpty())
        return nullptr;
    Link* fromRecord = from->mpLink;
    Link* toRecord = to->mpLink;

    // Runs before any id is drawn, so a wrong lane number uses up no connector id. With three
    // lanes, 1 to 3 pass and 0 or 4 are refused; the first bad number found is the one reported.
    for (int i = 0; i < fromLaneNumbers.size(); ++i) {
        const int fromNumber = fromLaneNumbers.at(i);
        if (fromNumber < 1 || fromNumber > fromRecord->mlLane.size()) {
            error = gNetWords[NetWord::FromLaneInvalid].arg(fromNumber);
            return nullptr;
        }
        const int toNumber = toLaneNumbers.at(i);
        if (toNumber < 1 || toNumber > toRecord->mlLane.size()) {
            error = gNetWords[NetWord::ToLaneInvalid].arg(toNumber);
            return nullptr;
        }
    }

    long connectorId = 0;
    bool accepted = false;
    for (int attempt = 0; attempt < kConnectorAttempts && !accepted; ++attempt) {
        if (!drawId(ids, "Connector", connectorId)) {
            error = gNetWords[NetWord::ConnectorIdError];
            return nullptr;
        }
        accepted = gpScene->checkConnector(connectorId, fromRecord->linkID, toRecord->linkID, true);
    }
    if (!accepted) {
        error = gNetWords[NetWord::ConnectorLinkNotUnique];
        return nullptr;
    }

    auto* connector = new Connector(connectorId, fromRecord, toRecord);
    connector->connName = name.isEmpty() ? QStringLiteral("%1-%2").arg(fromRecord->linkID).arg(toRecord->linkID) : name;
    // Lanes are paired by position in the two lists, and the 1-based numbers become indexes by
    // subtracting one: from {1, 2} and to {2, 3} join index 0 to 1 and index 1 to 2.
    for (int i = 0; i < fromLaneNumbers.size(); ++i) {
        Lane* fromLane = fromRecord->mlLane.at(fromLaneNumbers.at(i) - 1);
        Lane* toLane = toRecord->mlLane.at(toLaneNumbers.at(i) - 1);
        connector->mlLaneConnector.append(new LaneConnector(connector, fromLane, toLane));
    }
    if (!gpScene->checkLaneConnector(connector)) {
        error = gNetWords[NetWord::LaneConnectorNotUnique];
        delete connector;
        return nullptr;
    }
    return connector;
}

GLink* NetBuilder::wrapLink(Link* link, bool addToScene, bool buildJsonPoints)
{
    if (!link)
        return nullptr;
    auto* item = new GLink(link);
    if (buildJsonPoints) {
        for (GLane* lane : item->mlGLane)
            lane->buildJsonPoints();
        item->buildJsonPoints();
    }
    if (!addToScene || !gpScene)
        return item;
    // Keeps an item already in the graphics scene from being entered twice. Without the null test,
    // an item in no scene would match a missing graphics scene and be taken as already added.
    if (gpScene->scene() && item->scene() == gpScene->scene())
        return item;
    gpScene->addItem(item);
    // A new item: it is on no list yet (no search of the whole list per link).
    gpScene->appendGLink(item);
    gpScene->cacheGLink(item);
    return item;
}

GConnector* NetBuilder::wrapConnector(Connector* connector, bool addToScene)
{
    if (!connector || !gpScene || !connector->mpFromLink || !connector->mpToLink)
        return nullptr;
    // Both link items are found before the connector item is made, so a null return leaves the
    // scene's lists untouched.
    GLink* from = gpScene->findGLinkByLinkID(connector->mpFromLink->linkID);
    GLink* to = gpScene->findGLinkByLinkID(connector->mpToLink->linkID);
    if (!from || !to)
        return nullptr;

    auto* item = new GConnector(connector, from, to);
    // Stacks the connector at the level of the from link's last vertex item; with fewer than two
    // vertex items the link's own level is used.
    item->setZValue(from->mlGVertex.size() > 1 ? from->mlGVertex.last()->zValue() : from->zValue());
    item->buildGLaneConnectors();
    gpScene->appendGConnector(item);
    // The connector goes out of from and into to, hence the To list of one and the From list of
    // the other. Both entries are made even when the item stays out of the scene.
    from->mlToGConnector.append(item);
    to->mlFromGConnector.append(item);
    if (!addToScene)
        return item;

    gpScene->addItem(item);
    gpScene->cacheGConnector(item);
    // Made just now from links that have not changed since: the construction's borders hold
    // (and the lane connectors' lines unless the centre line's point count changes).
    item->adjustAfterBuild();
    from->adjustToConnectorArea(false);
    to->adjustFromConnectorArea(true);
    return item;
}
