// Net's copy operations: copies keep the source's ids and share no owned record with it.
#include <gtest/gtest.h>

#include <QSet>

#include <cmath>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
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
#include "PassagewayLanePoint.h"
#include "Passenger.h"
#include "PassengerArriving.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RoutingLCTable.h"
#include "Vertex.h"
#include "ZoneLane.h"
#include "test_free_watch.h"

namespace {

// A link with three vertices, end nodes and lanes of the given serial numbers and widths,
// each lane carrying one guide arrow.
Link* makeLink(long id, const QList<int>& serials, const QList<double>& widths, long firstLaneId)
{
    auto* link = new Link;
    link->linkID = id;
    link->linkName = QStringLiteral("link%1").arg(id);
    link->laneWidth = 3.2;
    link->laneNumber = 9; // deliberately not the lane count
    link->length = 1;     // deliberately stale
    // The plan lengths come out whole: (0, 0) to (30, 40) is 50 and (30, 40) to (30, 50) is 10.
    link->mlVertex = {new Vertex(1, 0, 0), new Vertex(2, 30, 40), new Vertex(3, 30, 50)};
    // Only the middle vertex is raised. The recomputed length is still expected to be 60, so
    // height must not enter it; with z the first segment would measure about 50.25.
    link->mlVertex[1]->z = 5;
    // A new Link already has both end nodes, so they are filled in place instead of being
    // allocated here.
    link->mpStartNode->nodeID = 100 + id;
    link->mpStartNode->nodeName = QStringLiteral("start");
    // The end nodes point at vertices from the link's own list. A copy therefore has to re-point
    // its nodes at its own first and last vertex, or they would dangle once the source is deleted.
    link->mpStartNode->mpVertex = link->mlVertex.first();
    link->mpEndNode->nodeID = 200 + id;
    link->mpEndNode->mpVertex = link->mlVertex.last();
    // serials and widths run in parallel, so widths needs at least as many entries as serials. Ids
    // follow the position and not the serial number: serials 2, 5, 7 with firstLaneId 70 give
    // lanes 70, 71, 72.
    for (int i = 0; i < serials.size(); ++i) {
        auto* lane = new Lane;
        lane->laneID = firstLaneId + i;
        lane->linkID = id;
        lane->serialNumber = serials[i];
        lane->width = widths[i];
        lane->mLength = 50;
        lane->emergencyLane = i == 0;
        lane->mlLimitSpeed.append(LaneLimitSpeed{1, lane->laneID, 1, 2, 3});
        auto* arrow = new GuideArrow;
        // The arrow's id is derived from its lane's, so it shows which lane it came from: lane 72
        // carries arrow 1072.
        arrow->guideArrowID = 1000 + lane->laneID;
        arrow->laneID = lane->laneID;
        arrow->arrowType = 2;
        lane->mlGuideArrow.append(arrow);
        link->mlLane.append(lane);
    }
    return link;
}

// Every record a link owns (nodes, vertices, lanes, guide arrows).
QSet<const void*> ownedBy(const Link* link)
{
    // The set holds bare addresses, so it can still be compared after the link is gone, but it
    // must be built while the link is alive. The vertices of the end nodes need no entry of their
    // own because they are in mlVertex.
    QSet<const void*> owned{link, link->mpStartNode, link->mpEndNode};
    for (const Vertex* vertex : link->mlVertex)
        owned.insert(vertex);
    for (const Lane* lane : link->mlLane) {
        owned.insert(lane);
        for (const GuideArrow* arrow : lane->mlGuideArrow)
            owned.insert(arrow);
    }
    return owned;
}

// Releases every link and connector of a network's tables.
void destroyTables(Net& net)
{
    // Connectors refer to links and lanes, so they go first, while those still exist.
    qDeleteAll(net.mhConnector);
    net.mhConnector.clear();
    qDeleteAll(net.mhLink);
    net.mhLink.clear();
    // Lanes are only dropped from the table. Deleting a link frees its lanes, so deleting them
    // here as well would free them twice.
    net.mhLane.clear();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Links and lanes
// ---------------------------------------------------------------------------------------

TEST(CopyLink, CopyLinkToRenumbersLanesAndSharesNothing)
{
    Net net;
    // The serial numbers have gaps and the widths differ, so that renumbering and averaging both
    // leave a visible trace in the copy.
    Link* source = makeLink(7, {2, 5, 7}, {3, 4, 3.5}, 70);
    Link* copy = Net::copyLinkTo(source, &net);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(net.getLinkById(7), copy);
    EXPECT_EQ(copy->linkID, 7);
    EXPECT_EQ(copy->linkName, QStringLiteral("link7"));

    ASSERT_EQ(copy->mlLane.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Lane* lane = copy->mlLane[i];
        // Serial numbers are reassigned by list position, 2, 5, 7 becoming 1, 2, 3, while the lane
        // ids stay as they were.
        EXPECT_EQ(lane->serialNumber, i + 1);
        EXPECT_EQ(lane->laneID, 70 + i);
        EXPECT_EQ(lane->linkID, 7);
        EXPECT_EQ(lane->width, source->mlLane[i]->width);
        EXPECT_EQ(lane->length(), 50);
        EXPECT_EQ(lane->emergencyLane, i == 0);
        EXPECT_EQ(lane->mlLimitSpeed.size(), 1);
        ASSERT_EQ(lane->mlGuideArrow.size(), 1);
        EXPECT_EQ(lane->mlGuideArrow[0]->guideArrowID, 1070 + i);
        EXPECT_EQ(lane->mlGuideArrow[0]->arrowType, 2);
        // The network's table has to name the copy's lane; an entry for the source's lane would
        // dangle after the source is deleted.
        EXPECT_EQ(net.mhLane.value(lane->laneID), lane);
    }
    EXPECT_EQ(copy->laneNumber, 3);
    // The mean of the lane widths, (3 + 4 + 3.5) / 3 = 3.5, replaces the stored 3.2, just as the
    // real lane count replaces the 9.
    EXPECT_DOUBLE_EQ(copy->laneWidth, 3.5);
    EXPECT_DOUBLE_EQ(copy->length, 60); // recomputed from the vertices: 50 + 10

    ASSERT_EQ(copy->mlVertex.size(), 3);
    EXPECT_EQ(copy->mlVertex[1]->vertexID, 2);
    EXPECT_EQ(copy->mlVertex[1]->z, 5);
    EXPECT_EQ(copy->mpStartNode->nodeID, 107);
    EXPECT_EQ(copy->mpStartNode->nodeName, QStringLiteral("start"));
    EXPECT_EQ(copy->mpEndNode->nodeID, 207);
    EXPECT_EQ(copy->mpStartNode->mpVertex, copy->mlVertex.first());
    EXPECT_EQ(copy->mpEndNode->mpVertex, copy->mlVertex.last());

    EXPECT_TRUE(ownedBy(copy).intersect(ownedBy(source)).isEmpty());
    // The copy outlives its source: destroying the source frees what it owned and nothing of the copy.
    const QSet<const void*> sourceOwned = ownedBy(source);
    // Both sets are taken before the delete, because ownedBy follows the pointers; afterwards only
    // the addresses are used.
    const QSet<const void*> copyOwned = ownedBy(copy);
    kovatest::FreeWatch watch;
    for (const void* p : sourceOwned + copyOwned)
        watch.watch(p);
    delete source;
    // Exactly one free for each record: zero would be a leak and two a double free.
    for (const void* p : sourceOwned)
        EXPECT_EQ(watch.timesFreed(p), 1);
    for (const void* p : copyOwned)
        EXPECT_FALSE(watch.freed(p));
    // Reading through the copy after the source is gone reaches the deepest records: the third
    // lane is 70 + 2 = 72.
    EXPECT_EQ(copy->mlLane[2]->mlGuideArrow[0]->laneID, 72);
    EXPECT_EQ(copy->mpEndNode->mpVertex->y, 50);
    destroyTables(net);
}

// Covers the mean width for an even split, (3 + 4) / 2 = 3.5, and for a link with no lanes, where
// there is nothing to average.
TEST(CopyLink, CopyLinkToWidthsAndEmptyLinks)
{
    Net net;
    Link* twoLanes = makeLink(1, {1, 2}, {3, 4}, 10);
    Link* copy = Net::copyLinkTo(twoLanes, &net);
    EXPECT_EQ(copy->laneNumber, 2);
    EXPECT_DOUBLE_EQ(copy->laneWidth, 3.5);

    // Without lanes the mean width is undefined: the source's width stays.
    Link* noLanes = makeLink(2, {}, {}, 0);
    noLanes->laneWidth = 3.75;
    Link* empty = Net::copyLinkTo(noLanes, &net);
    // A mean over no lanes would be 0 / 0, which is NaN and would spread into whatever is computed
    // from the width.
    EXPECT_FALSE(std::isnan(empty->laneWidth));
    EXPECT_DOUBLE_EQ(empty->laneWidth, 3.75);
    EXPECT_EQ(empty->laneNumber, 0);
    EXPECT_TRUE(empty->mlLane.isEmpty());
    // width() is 0 here although laneWidth keeps 3.75, so the two must not be used in place of
    // each other.
    EXPECT_DOUBLE_EQ(empty->width(), 0);
    // The sources were never entered in the network, so they are deleted by hand; the copies go
    // with its tables.
    delete twoLanes;
    delete noLanes;
    destroyTables(net);
}

// Copying a link into a network that already holds one under its id replaces (and
// destroys) the old link; the lane table keeps no entry of the destroyed lanes.
TEST(CopyLink, CopyLinkToReplacesHeldLinkWithoutStaleLanes)
{
    Net net;
    Link* old = makeLink(4, {1, 2, 3}, {3, 3, 3}, 40);
    // The tables are filled by hand, which leaves the old link to the network: copyLinkTo destroys
    // it below, so the test neither reads nor deletes old after that call.
    net.mhLink.insert(4, old);
    for (Lane* lane : qAsConst(old->mlLane))
        net.mhLane.insert(lane->laneID, lane);
    // Link 5 is a bystander. Its link entry and its lane 50 have to survive the replacement of
    // link 4.
    Link* other = makeLink(5, {1}, {3}, 50);
    net.mhLink.insert(5, other);
    net.mhLane.insert(50, other->mlLane[0]);

    // The new version has lanes 40 and 41 only; lane 42 goes with the old link.
    Link* source = makeLink(4, {1, 2}, {3.5, 3.5}, 40);
    Link* copy = Net::copyLinkTo(source, &net);
    EXPECT_EQ(net.getLinkById(4), copy);
    EXPECT_EQ(net.mhLink.size(), 2);

    // Only lanes of these two links may remain in the table, so a leftover entry for a destroyed
    // lane shows up as an address outside this set.
    const QSet<const void*> live = ownedBy(copy) + ownedBy(other);
    for (auto it = net.mhLane.cbegin(); it != net.mhLane.cend(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_TRUE(live.contains(it.value()));
        // The key has to agree with the lane's own id, which also catches a live lane filed under
        // the wrong number.
        EXPECT_EQ(it.value()->laneID, it.key());
    }
    EXPECT_EQ(net.mhLane.value(40), copy->mlLane[0]);
    EXPECT_EQ(net.mhLane.value(41), copy->mlLane[1]);
    EXPECT_FALSE(net.mhLane.contains(42));
    EXPECT_EQ(net.mhLane.value(50), other->mlLane[0]);
    EXPECT_EQ(net.getLaneById(41), copy->mlLane[1]);
    delete source;
    destroyTables(net);
}

// copyLink fills a link the caller supplies and takes its fields as they are, whereas copyLinkTo
// renumbers the lanes and recomputes lane count, width and length.
TEST(CopyLink, CopyLinkKeepsSerialsAndFields)
{
    Net net;
    Link* source = makeLink(3, {2, 5, 7}, {3, 4, 5}, 30);
    Link dest;
    // The destination's previous children are handed back to the caller.
    const QList<Vertex*> oldVertices = dest.mlVertex;
    // The nodes have to be remembered before the call, since copyLink puts new ones in their place
    // without freeing the old; the test deletes them at the end.
    Node* oldStart = dest.mpStartNode;
    Node* oldEnd = dest.mpEndNode;
    Net::copyLink(source, &dest, &net);
    EXPECT_EQ(dest.linkID, 3);
    // The source's 9 arrives unchanged although there are three lanes, so callers of copyLink
    // can't rely on this field as the size of mlLane.
    EXPECT_EQ(dest.laneNumber, 9);
    EXPECT_EQ(dest.length, 1); // not recomputed
    ASSERT_EQ(dest.mlLane.size(), 3);
    EXPECT_EQ(dest.mlLane[0]->serialNumber, 2);
    EXPECT_EQ(dest.mlLane[1]->serialNumber, 5);
    EXPECT_EQ(dest.mlLane[2]->serialNumber, 7);
    EXPECT_EQ(dest.mlLane[2]->laneID, 32);
    // The copied lanes are entered in the network's table even though the link itself is a local
    // object: 30 + 1 = 31 is the second lane.
    EXPECT_EQ(net.mhLane.value(31), dest.mlLane[1]);
    EXPECT_EQ(dest.mpStartNode->mpVertex, dest.mlVertex.first());
    EXPECT_TRUE(ownedBy(&dest).intersect(ownedBy(source)).isEmpty());
    delete source;
    EXPECT_EQ(dest.mlLane[0]->mlGuideArrow[0]->guideArrowID, 1030);
    qDeleteAll(oldVertices);
    delete oldStart;
    delete oldEnd;
}

// copyLane transfers only part of a lane. With a null network the source's id 9, serial number 0
// and emergency flag are not taken over, while the width, the action type and the barred vehicle
// types are.
TEST(CopyLink, CopyLaneAndVertex)
{
    Lane source;
    source.laneID = 9;
    source.serialNumber = 0;
    source.width = 4;
    source.actionType = QStringLiteral("A");
    source.emergencyLane = true;
    VehicleType barred;
    barred.vehicleTypeCode = 3;
    source.mlLimitVehicleType.append(barred);
    Lane dest;
    // A value different from the source's, so that a kept serial number can be told from a copied
    // one.
    dest.serialNumber = 2;
    Net::copyLane(&source, &dest, nullptr);
    EXPECT_EQ(dest.laneID, 0);
    EXPECT_EQ(dest.serialNumber, 2);
    EXPECT_EQ(dest.width, 4);
    EXPECT_EQ(dest.actionType, QStringLiteral("A"));
    EXPECT_FALSE(dest.emergencyLane);
    ASSERT_EQ(dest.mlLimitVehicleType.size(), 1);
    EXPECT_EQ(dest.mlLimitVehicleType[0].vehicleTypeCode, 3);

    Vertex from(5, 1, 2);
    // The height is set apart from the constructor's id and plan position, and a copy that carried
    // over only those would lose it.
    from.z = 3;
    Vertex to;
    Net::copyVertex(&from, &to);
    EXPECT_EQ(to.vertexID, 5);
    EXPECT_EQ(to.z, 3);
}

// ---------------------------------------------------------------------------------------
// Connectors
// ---------------------------------------------------------------------------------------

namespace {
// Two links of two lanes and a connector that joins them lane by lane, 10 to 20 and 11 to 21. The
// fixture owns all three and belongs to no network, so each test can choose which of them the
// network knows.
struct ConnectorFixture
{
    ConnectorFixture()
    {
        from = makeLink(1, {1, 2}, {3, 3}, 10);
        to = makeLink(2, {1, 2}, {3, 3}, 20);
        source = new Connector(30, from, to);
        source->connName = QStringLiteral("c");
        source->mlLimitVehicleType.append(ConnectorLimitVehicle{4, QStringLiteral("Truck")});
        for (int i = 0; i < 2; ++i) {
            auto* lc = new LaneConnector(source, from->mlLane[i], to->mlLane[i]);
            // The values depend on i, so swapped or repeated entries are noticed: 300, 12, 0 for
            // the first and 301, 13, 1 for the second.
            lc->laneConnID = 300 + i;
            lc->mrLength = 12 + i;
            lc->weight = i;
            lc->otherAttrsJson = QJsonObject{{"i", i}};
            source->mlLaneConnector.append(lc);
        }
    }
    ~ConnectorFixture()
    {
        // The connector goes before the links it points to.
        delete source;
        delete from;
        delete to;
    }
    Link* from;
    Link* to;
    Connector* source;
};
} // namespace

// The copied connector is bound to records the network already holds, found by id, and not to
// those of the source. The links therefore have to be copied first.
TEST(CopyConnector, CopyConnectorToKeepsIdsAndUsesTheNetworksRecords)
{
    ConnectorFixture f;
    Net net;
    Net::copyLinkTo(f.from, &net);
    Net::copyLinkTo(f.to, &net);
    // The counter is shared by the whole program, so only its change is compared; its absolute
    // value depends on what ran earlier.
    const int before = LaneConnector::generId.load();
    Connector* copy = Net::copyConnectorTo(f.source, &net);
    ASSERT_NE(copy, nullptr);
    // Creating the two lane connectors advances the counter by two, even though they then carry
    // the source's ids 300 and 301.
    EXPECT_EQ(LaneConnector::generId.load(), before + 2);
    EXPECT_EQ(net.getConnectorById(30), copy);
    EXPECT_EQ(copy->connID, 30);
    EXPECT_EQ(copy->connName, QStringLiteral("c"));
    EXPECT_EQ(copy->mlLimitVehicleType.size(), 1);
    EXPECT_EQ(copy->mpFromLink, net.getLinkById(1));
    EXPECT_EQ(copy->mpToLink, net.getLinkById(2));
    ASSERT_EQ(copy->mlLaneConnector.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const LaneConnector* lc = copy->mlLaneConnector[i];
        EXPECT_EQ(lc->laneConnID, 300 + i);
        EXPECT_EQ(lc->mrLength, 12 + i);
        EXPECT_EQ(lc->weight, i);
        EXPECT_EQ(lc->otherAttrsJson, (QJsonObject{{"i", i}}));
        EXPECT_EQ(lc->mpConnector, copy);
        // Lanes are matched through the network's lane table: the first lane connector gets 10 and
        // 20, the second 11 and 21.
        EXPECT_EQ(lc->mpFromLane, net.mhLane.value(10 + i));
        EXPECT_EQ(lc->mpToLane, net.mhLane.value(20 + i));
        EXPECT_NE(lc, f.source->mlLaneConnector[i]);
    }

    // A second copy replaces (and destroys) the first.
    Connector* again = Net::copyConnectorTo(f.source, &net);
    // The first copy has been destroyed by now, so copy is not touched again and the surviving
    // connector is reached through again.
    EXPECT_EQ(net.getConnectorById(30), again);
    EXPECT_EQ(net.mhConnector.size(), 1);
    destroyTables(net);
}

// A refusal returns null and leaves the network without a new connector. It is tried with no
// links, with one link, and with both links but an empty lane table.
TEST(CopyConnector, CopyConnectorToRefusesMissingLinksOrLanes)
{
    ConnectorFixture f;
    Net empty;
    EXPECT_EQ(Net::copyConnectorTo(f.source, &empty), nullptr);

    Net onlyFrom;
    Net::copyLinkTo(f.from, &onlyFrom);
    const int before = LaneConnector::generId.load();
    EXPECT_EQ(Net::copyConnectorTo(f.source, &onlyFrom), nullptr);
    // An unchanged counter shows that the refusal comes before the first lane connector is built,
    // so there is nothing half-made to undo.
    EXPECT_EQ(LaneConnector::generId.load(), before);
    EXPECT_TRUE(onlyFrom.mhConnector.isEmpty());

    // Both links, but none of the lanes the lane connectors need.
    Net noLanes;
    Net::copyLinkTo(f.from, &noLanes);
    Net::copyLinkTo(f.to, &noLanes);
    // Only the table is emptied; the lanes still belong to their links. The copy thus fails on the
    // table lookup, and destroyTables can still free the lanes through the links.
    noLanes.mhLane.clear();
    EXPECT_EQ(Net::copyConnectorTo(f.source, &noLanes), nullptr);
    EXPECT_TRUE(noLanes.mhConnector.isEmpty());
    destroyTables(onlyFrom);
    destroyTables(noLanes);
}

// Without a network the lane connectors get lanes of their own, with their own guide
// arrows: destroying the source leaves the copy intact.
TEST(CopyConnector, CopyConnectorWithoutNetworkSharesNothing)
{
    // Allocated on the heap so that it can be destroyed in the middle of the test while dest lives
    // on.
    auto* f = new ConnectorFixture;
    Connector dest(0, nullptr, nullptr);
    Net::copyConnector(f->source, &dest, nullptr);
    EXPECT_EQ(dest.connID, 0); // not taken from a value record
    // The source's connID of 30 ends up in roadId, so code that needs the source's id after this
    // call has to look there and not in connID.
    EXPECT_EQ(dest.roadId, 30);
    EXPECT_EQ(dest.connName, QStringLiteral("c"));
    // With no network to take links from, the copy makes its own. They are left to the caller, who
    // deletes them at the end.
    ASSERT_NE(dest.mpFromLink, nullptr);
    ASSERT_NE(dest.mpToLink, nullptr);
    EXPECT_EQ(dest.mpFromLink->linkID, 1);
    EXPECT_EQ(dest.mpToLink->mlLane.size(), 2);
    EXPECT_TRUE(ownedBy(dest.mpFromLink).intersect(ownedBy(f->from)).isEmpty());

    QSet<const void*> sourceOwned = ownedBy(f->from) + ownedBy(f->to);
    QList<Lane*> looseLanes;
    ASSERT_EQ(dest.mlLaneConnector.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const LaneConnector* lc = dest.mlLaneConnector[i];
        EXPECT_EQ(lc->laneConnID, 300 + i);
        EXPECT_EQ(lc->mpConnector, &dest);
        ASSERT_NE(lc->mpFromLane, nullptr);
        EXPECT_EQ(lc->mpFromLane->laneID, 10 + i);
        EXPECT_FALSE(sourceOwned.contains(lc->mpFromLane));
        ASSERT_EQ(lc->mpFromLane->mlGuideArrow.size(), 1);
        EXPECT_FALSE(sourceOwned.contains(lc->mpFromLane->mlGuideArrow[0]));
        EXPECT_FALSE(sourceOwned.contains(lc->mpToLane->mlGuideArrow[0]));
        // These four lanes are separate from the lanes in the copied links, although they have the
        // same ids. No link owns them, so they are collected here to be deleted on their own.
        looseLanes << lc->mpFromLane << lc->mpToLane;
    }
    QSet<const void*> copied = ownedBy(dest.mpFromLink) + ownedBy(dest.mpToLink);
    // Adds the loose lanes and their arrows, which the two calls above miss because ownedBy only
    // walks a link's own lists.
    for (const Lane* lane : qAsConst(looseLanes))
        copied << lane << lane->mlGuideArrow[0];
    kovatest::FreeWatch watch;
    for (const void* p : sourceOwned + copied)
        watch.watch(p);
    // Takes the source connector and both source links with it, so a lane or arrow still shared
    // with the copy would be reported as freed below.
    delete f;
    for (const void* p : sourceOwned)
        EXPECT_EQ(watch.timesFreed(p), 1);
    for (const void* p : copied)
        EXPECT_FALSE(watch.freed(p));
    EXPECT_EQ(looseLanes[0]->mlGuideArrow[0]->guideArrowID, 1010);
    qDeleteAll(looseLanes);
    delete dest.mpFromLink;
    delete dest.mpToLink;
}

// Passing a network changes where the links come from: the ones it already holds are overwritten
// in place, keeping their addresses but getting new lanes, vertices and nodes.
TEST(CopyConnector, CopyConnectorIntoNetworkUsesItsLanes)
{
    ConnectorFixture f;
    Net net;
    Link* netFrom = Net::copyLinkTo(f.from, &net);
    Link* netTo = Net::copyLinkTo(f.to, &net);
    // The children the in-place copies below drop are handed back to the caller.
    QList<Lane*> droppedLanes = netFrom->mlLane + netTo->mlLane;
    QList<Vertex*> droppedVertices = netFrom->mlVertex + netTo->mlVertex;
    QList<Node*> droppedNodes{netFrom->mpStartNode, netFrom->mpEndNode, netTo->mpStartNode, netTo->mpEndNode};
    Connector dest(0, nullptr, nullptr);
    Net::copyConnector(f.source, &dest, &net);
    // The network's links are taken and made deep copies of the source's links in place.
    EXPECT_EQ(dest.mpFromLink, netFrom);
    EXPECT_EQ(dest.mpToLink, netTo);
    EXPECT_EQ(netFrom->mlLane.size(), 2);
    EXPECT_TRUE(ownedBy(netFrom).intersect(ownedBy(f.from)).isEmpty());
    // The network's lane table names the links' new lanes, not the dropped ones, and the lane
    // connectors are bound to those very lanes.
    for (Link* link : {netFrom, netTo}) {
        for (Lane* lane : qAsConst(link->mlLane))
            EXPECT_EQ(net.mhLane.value(lane->laneID), lane);
    }
    // The dropped lanes are still alive here, so their ids can be read. The table has the same
    // ids, 10, 11, 20 and 21, but must name other objects under them.
    for (Lane* dropped : qAsConst(droppedLanes))
        EXPECT_NE(net.mhLane.value(dropped->laneID), dropped);
    ASSERT_EQ(dest.mlLaneConnector.size(), 2);
    EXPECT_EQ(dest.mlLaneConnector[1]->mpToLane, net.mhLane.value(21));
    EXPECT_EQ(dest.mlLaneConnector[0]->mpFromLane, net.mhLane.value(10));
    // The lane connector, the lane table and the link's own list have to agree on one object;
    // otherwise a change made through one would not be seen through the others.
    EXPECT_EQ(dest.mlLaneConnector[0]->mpFromLane, netFrom->mlLane.value(0));
    EXPECT_EQ(dest.mlLaneConnector[1]->mpToLane, netTo->mlLane.value(1));
    destroyTables(net);
    // No link lists the dropped children any more, so clearing the tables does not reach them and
    // they are deleted separately.
    qDeleteAll(droppedLanes);
    qDeleteAll(droppedVertices);
    qDeleteAll(droppedNodes);
}

// ---------------------------------------------------------------------------------------
// Routes, decision points, bus lines
// ---------------------------------------------------------------------------------------

TEST(CopyDemand, CopyRoutingTakesThreeFields)
{
    Routing source;
    source.routingID = 3;
    source.routingName = QStringLiteral("r");
    source.proportion = 0.4;
    // Null links are enough, since only the list sizes matter: the source's path has two entries
    // and the destination's one, so a copied path would show as size 2.
    source.mllLink = {{nullptr, nullptr}};
    DecisionPoint point;
    Routing dest;
    dest.mpDecisionPoint = &point;
    dest.mllLink = {{nullptr}};
    Net::copyRouting(&source, &dest);
    EXPECT_EQ(dest.routingID, 3);
    EXPECT_EQ(dest.routingName, QStringLiteral("r"));
    EXPECT_EQ(dest.proportion, 0.4);
    // The route stays with its own decision point and path, so a caller who wants those from the
    // source has to set them as well.
    EXPECT_EQ(dest.mpDecisionPoint, &point);
    EXPECT_EQ(dest.mllLink.size(), 1);
    EXPECT_EQ(dest.mllLink[0].size(), 1);
}

// Flow intervals, ratios and the lane change tables are duplicated, while the routes themselves
// stay shared between both decision points.
TEST(CopyDemand, CopyDecisionPointIsDeep)
{
    auto* source = new DecisionPoint;
    source->deciPointID = 8;
    source->deciPointName = QStringLiteral("d");
    // A local object, so deleting the source must leave it alone; both decision points hold a
    // pointer to this one route.
    Routing routing;
    source->mlRouting.append(&routing);
    for (int i = 0; i < 2; ++i) {
        auto* interval = new RoutingFlowByInterval;
        interval->endTime = 1800 * (i + 1);
        for (int r = 0; r < 3; ++r) {
            auto* ratio = new RoutingFLowRatio;
            // The id encodes the position: interval 1, ratio 2 gives 12, which is read again after
            // the source is deleted.
            ratio->RoutingFLowRatioID = 10 * i + r;
            ratio->routingID = r;
            ratio->ratio = 0.1 * r;
            interval->mlRatio.append(ratio);
        }
        // One entry is put in the second list so that finding it empty in the copy shows it was
        // left out and not merely empty from the start.
        interval->mlRatio2.append(new RoutingFLowRatio);
        source->mlFlowInterval.append(interval);
    }
    auto* table = new RoutingLCTable;
    table->insert(5, new LCStruct{1, 2});
    // Key 5 is stored twice on purpose. The copy must hold this later entry, whose first lane id
    // is 3, and not the earlier one with 1.
    table->insert(5, new LCStruct{3, 4});
    table->insert(6, new LCStruct{7, 8});
    source->mhRoutingLC.insert(1, table);

    DecisionPoint dest;
    Net::copyDecisionPoint(source, &dest);
    EXPECT_EQ(dest.deciPointID, 8);
    EXPECT_EQ(dest.deciPointName, QStringLiteral("d"));
    EXPECT_EQ(dest.mlRouting.value(0), &routing); // routes are shared
    ASSERT_EQ(dest.mlFlowInterval.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const RoutingFlowByInterval* interval = dest.mlFlowInterval[i];
        EXPECT_NE(interval, source->mlFlowInterval[i]);
        EXPECT_EQ(interval->endTime, 1800 * (i + 1));
        EXPECT_TRUE(interval->mlRatio2.isEmpty());
        ASSERT_EQ(interval->mlRatio.size(), 3);
        for (int r = 0; r < 3; ++r) {
            EXPECT_NE(interval->mlRatio[r], source->mlFlowInterval[i]->mlRatio[r]);
            EXPECT_EQ(interval->mlRatio[r]->RoutingFLowRatioID, 10 * i + r);
        }
    }
    // Writing to the copy must not reach the source, whose ratio there stays 0.1 * 1.
    dest.mlFlowInterval[0]->mlRatio[1]->ratio = 0.9;
    EXPECT_DOUBLE_EQ(source->mlFlowInterval[0]->mlRatio[1]->ratio, 0.1);

    ASSERT_EQ(dest.mhRoutingLC.size(), 1);
    RoutingLCTable* copied = dest.mhRoutingLC.value(1);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, table);
    EXPECT_EQ(copied->values(5).size(), 1); // one structure per key: the one stored last
    EXPECT_EQ(copied->value(5)->laneID1, 3);
    EXPECT_EQ(copied->value(6)->laneID2, 8);
    EXPECT_NE(copied->value(6), table->value(6));

    delete source;
    EXPECT_EQ(dest.mlFlowInterval[1]->mlRatio[2]->RoutingFLowRatioID, 12);
}

// A stop is copied together with its arrival periods and waiting passengers, and the passengers'
// back pointers are moved to the new stop.
TEST(CopyTransit, CopyBusLineCopiesStopsAndArrivals)
{
    auto* stop = new BusStationLine;
    stop->stationLineID = 5;
    stop->parkingTime = 20;
    stop->mlPassengerArriving.append(new PassengerArriving(1, 0, 600, 30));
    stop->mlPassengerArriving.append(new PassengerArriving(2, 600, 1200, 10));
    stop->mlPassenger.append(new Passenger(3, 40, stop));
    BusLine source;
    source.busLineID = 9;
    source.name = QStringLiteral("L1");
    source.mlStationLine.append(stop);
    // The same stop is put in the second list too, to show that this list is not carried over.
    source.mlStationLine2.append(stop);

    BusLine dest;
    Net::copyBusLine(&source, &dest);
    EXPECT_EQ(dest.busLineID, 9);
    EXPECT_EQ(dest.name, QStringLiteral("L1"));
    EXPECT_TRUE(dest.mlStationLine2.isEmpty());
    ASSERT_EQ(dest.mlStationLine.size(), 1);
    BusStationLine* copy = dest.mlStationLine[0];
    EXPECT_NE(copy, stop);
    EXPECT_EQ(copy->stationLineID, 5);
    EXPECT_EQ(copy->parkingTime, 20);
    ASSERT_EQ(copy->mlPassengerArriving.size(), 2);
    EXPECT_NE(copy->mlPassengerArriving[0], stop->mlPassengerArriving[0]);
    EXPECT_EQ(copy->mlPassengerArriving[1]->startTime, 600);
    EXPECT_EQ(copy->mlPassengerArriving[1]->passengerCount, 10);
    ASSERT_EQ(copy->mlPassenger.size(), 1);
    EXPECT_NE(copy->mlPassenger[0], stop->mlPassenger[0]);
    EXPECT_EQ(copy->mlPassenger[0]->id, 3);
    // A back pointer left on the source's stop would dangle as soon as that stop is deleted below.
    EXPECT_EQ(copy->mlPassenger[0]->mpStationLine, copy);

    delete stop; // both stops can go: they share nothing
    delete copy;
}

// ---------------------------------------------------------------------------------------
// Zones
// ---------------------------------------------------------------------------------------

TEST(CopyZones, AccidentZoneIsDeep)
{
    AccidentZone source;
    source.accidentZoneId = 4;
    source.name = QStringLiteral("z");
    source.lanes.append(new ZoneLane(4, 1, -1));
    source.lanes.append(new ZoneLane(4, 2, -1));
    auto* interval = new AccidentZoneInterval;
    interval->mIntervalId = 11;
    interval->mStartTime = 5;
    source.intervals.append(interval);

    AccidentZone dest;
    // Lane number 9 occurs nowhere in the source, so a former lane that stayed would show at once:
    // the list would hold three entries, not two.
    dest.lanes.append(new ZoneLane(0, 9, -1));
    Net::copyAccidentZone(&source, &dest);
    EXPECT_EQ(dest.accidentZoneId, 4);
    EXPECT_EQ(dest.name, QStringLiteral("z"));
    ASSERT_EQ(dest.lanes.size(), 2);
    EXPECT_NE(dest.lanes[0], source.lanes[0]);
    EXPECT_EQ(dest.lanes[1]->laneNumber, 2);
    ASSERT_EQ(dest.intervals.size(), 1);
    EXPECT_NE(dest.intervals[0], interval);
    EXPECT_EQ(dest.intervals[0]->mIntervalId, 11);
    EXPECT_EQ(dest.intervals[0]->mStartTime, 5);
    // The destination's former lane went with the copy: nothing is freed here (a sanitized build
    // reports a leak or a second free otherwise).
    EXPECT_EQ(dest.lanes[0]->laneNumber, 1);
}

// A destination that already holds children gets the source's copies and loses its own, which
// nothing else holds (a sanitized build reports them as leaked otherwise).
TEST(CopyZones, RoadWorkZoneAndReconstructionReplaceTheirChildren)
{
    RoadWorkZone sourceZone;
    sourceZone.roadWorkZoneId = 8;
    sourceZone.lanes.append(new ZoneLane(8, 0, -1));
    sourceZone.lanes.append(new ZoneLane(8, 1, -1));
    RoadWorkZone destZone;
    // A former child that has to go: the result is two lanes, not three, and number 5 is gone.
    destZone.lanes.append(new ZoneLane(1, 5, -1));
    Net::copyRoadWorkZone(&sourceZone, &destZone);
    EXPECT_EQ(destZone.roadWorkZoneId, 8);
    ASSERT_EQ(destZone.lanes.size(), 2);
    EXPECT_NE(destZone.lanes[0], sourceZone.lanes[0]);
    EXPECT_EQ(destZone.lanes[1]->laneNumber, 1);

    Reconstruction sourceRec;
    sourceRec.reconstructionId = 3;
    auto* point = new PassagewayLanePoint;
    point->number = 2;
    sourceRec.passagewayLanePoints.append(point);
    Reconstruction destRec;
    // The destination starts with more points than the source, so the list has to shrink from two
    // to one and not just be overwritten entry by entry.
    destRec.passagewayLanePoints.append(new PassagewayLanePoint);
    destRec.passagewayLanePoints.append(new PassagewayLanePoint);
    Net::copyReconstruction(&sourceRec, &destRec);
    EXPECT_EQ(destRec.reconstructionId, 3);
    ASSERT_EQ(destRec.passagewayLanePoints.size(), 1);
    EXPECT_NE(destRec.passagewayLanePoints[0], point);
    EXPECT_EQ(destRec.passagewayLanePoints[0]->number, 2);
}

// Only the intervals and their vehicle types are copied. The area's id stays 99, so a caller who
// wants the source's own fields has to set them separately.
TEST(CopyZones, ReduceSpeedAreaCopiesIntervalsOnly)
{
    ReduceSpeedArea source;
    source.reduceSpeedAreaID = 3;
    auto* interval = new ReduceSpeedInterval;
    interval->intervalID = 7;
    interval->startTime = 10;
    interval->endTime = 20;
    auto* type = new ReduceSpeedVehiType;
    type->reduceSpeedVehiTypeId = 70;
    type->vehicleTypeCode = 2;
    type->avgSpeed = 5;
    interval->vehiTypes.append(type);
    source.intervals.append(interval);

    ReduceSpeedArea dest;
    dest.reduceSpeedAreaID = 99;
    Net::copyReduceSpeedArea(&source, &dest);
    EXPECT_EQ(dest.reduceSpeedAreaID, 99); // the area's own fields stay
    ASSERT_EQ(dest.intervals.size(), 1);
    ReduceSpeedInterval* copy = dest.intervals[0];
    EXPECT_NE(copy, interval);
    EXPECT_EQ(copy->intervalID, 7);
    EXPECT_EQ(copy->endTime, 20);
    ASSERT_EQ(copy->vehiTypes.size(), 1);
    EXPECT_NE(copy->vehiTypes[0], type);
    EXPECT_EQ(copy->vehiTypes[0]->reduceSpeedVehiTypeId, 70);
    EXPECT_EQ(copy->vehiTypes[0]->avgSpeed, 5);

    // These calls go through interval and copy, so they have to come before the areas release
    // their intervals.
    interval->releaseVehiType();
    source.releaseSpeedInterval();
    copy->releaseVehiType();
    dest.releaseSpeedInterval();
}

// ---------------------------------------------------------------------------------------
// Whole networks
// ---------------------------------------------------------------------------------------

TEST(CopyNet, CopyBaseInfoWithoutTopologyKeepsConnectors)
{
    Net source;
    source.mId = 2;
    source.mName = QStringLiteral("n");
    source.mSourceType = QStringLiteral("OSM");
    source.mCenterX = 10;
    source.mIsDefault = true;
    source.config()->scale = 0.25;
    source.config()->backgroundMap = QByteArray("img");

    Net dest;
    Link* keptLink = new Link;
    dest.mhLink.insert(1, keptLink);
    // A local object, so the copy must neither replace nor delete it.
    Connector connector(3, nullptr, nullptr);
    dest.mhConnector.insert(3, &connector);
    // With false, the links and lanes of the source are not brought over, yet the destination's
    // link table is still emptied. Only its connectors remain, so the caller has to keep a pointer
    // to any link it wants to free.
    dest.copyBaseInfo(source, false);
    EXPECT_EQ(dest.mId, 2);
    EXPECT_EQ(dest.netName(), QStringLiteral("n"));
    EXPECT_EQ(dest.type(), QStringLiteral("OSM"));
    EXPECT_EQ(dest.mCenterX, 10);
    EXPECT_TRUE(dest.mIsDefault);
    // The settings are equal but the objects distinct, so later changes to one network's
    // configuration don't show in the other.
    EXPECT_NE(dest.config(), source.config());
    EXPECT_EQ(dest.config()->scale, 0.25);
    EXPECT_EQ(dest.config()->backgroundMap, QByteArray("img"));
    EXPECT_TRUE(dest.mhLink.isEmpty());
    EXPECT_TRUE(dest.mhLane.isEmpty());
    EXPECT_EQ(dest.mhConnector.value(3), &connector);
    delete keptLink; // emptied from the table, not destroyed
}

// With true, the links, lanes and connectors are copied as well, and the new connectors are bound
// to the destination's own records.
TEST(CopyNet, CopyBaseInfoWithTopologySharesNothing)
{
    ConnectorFixture f;
    Net source;
    Net::copyLinkTo(f.from, &source);
    Net::copyLinkTo(f.to, &source);
    ASSERT_NE(Net::copyConnectorTo(f.source, &source), nullptr);

    Net dest;
    dest.copyBaseInfo(source, true);
    ASSERT_EQ(dest.mhLink.size(), 2);
    ASSERT_EQ(dest.mhConnector.size(), 1);
    // Two links with two lanes each. The lane connectors use these lanes and add none of their own
    // to the table.
    EXPECT_EQ(dest.mhLane.size(), 4);
    QSet<const void*> sourceOwned;
    for (const Link* link : source.mhLink)
        sourceOwned += ownedBy(link);
    for (const Link* link : dest.mhLink) {
        EXPECT_TRUE(ownedBy(link).intersect(sourceOwned).isEmpty());
        EXPECT_EQ(source.getLinkById(link->linkID)->mlLane.size(), link->mlLane.size());
    }
    const Connector* copy = dest.getConnectorById(30);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mpFromLink, dest.getLinkById(1));
    for (const LaneConnector* lc : copy->mlLaneConnector) {
        EXPECT_FALSE(sourceOwned.contains(lc->mpFromLane));
        EXPECT_FALSE(sourceOwned.contains(lc->mpToLane));
        // Looking the lane up by its id has to return the very object the lane connector points
        // to, not just one with an equal id.
        EXPECT_EQ(dest.getLaneById(lc->mpFromLane->laneID), lc->mpFromLane);
    }
    // The source's records go first, so the read that follows works only if the copied connector
    // depends on none of them.
    destroyTables(source);
    EXPECT_EQ(copy->mlLaneConnector[0]->mpToLane->laneID, 20);
    destroyTables(dest);
}
