// Copies inside the open network: every copy takes new ids, its relations point at the copies
// made before it in the same run, and the source stays as it was. Then the two runs: the
// selection copied with an offset and an undo step, and the whole network duplicated in place.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QJsonArray>

#include "CopyTools.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GuideArrow.h"
#include "NetFileFixture.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "Node.h"
#include "OneOper.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"

using namespace nettest;

namespace copy_tools_test {

// Runs CopyTools on a small network of two links and a connector and compares the copied records
// and items with their sources. Both fixtures build that network and start the id counters at 500,
// so a copied id is easily told from a source id. One CopyTools object carries the old-to-new id
// pairs in mlItemCopied from call to call, and later copies find their copied links and lanes
// there. The tests therefore copy links first, then what lies on them, and read the newest pair to
// learn which road a copy belongs to.
void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

// Fixture for copies of records and items. Link 1 leads into link 2 through connector 3, and each
// link has two lanes.
class CopyToolsTest : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        // New ids far from the fixture's own (link ids below 10, lane ids id * 10 + n).
        for (const char* table : {"Link", "Lane", "Vertex", "Node", "Connector", "DecisionPoint", "DeparturePoint",
                                  "DepartureInterval", "ReduceSpeedInterval", "ReduceSpeedVehiType"})
            net().mmNextId[table] = 500;
        // The lane widths differ on purpose: their mean, 3.25, equals neither of them, so a copied
        // link width taken from one lane would show. The height of 2 lets the test see that z is
        // copied too.
        mA = addLink(1, {{0, 0, 2}, {100, 0, 2}, {200, 10, 2}}, {3.5, 3.0});
        mB = addLink(2, {{220, 10, 2}, {320, 10, 2}}, {3.5, 3.5});
        // The pairs are lane indexes counted from 0, so {1, 1} joins lane 12 of link 1 to lane 22
        // of link 2.
        mC = addConnector(3, mA, mB, {{0, 0}, {1, 1}});
    }
    kovatest::TestNetInterface& net() { return mHost.host().net(); }

    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GConnector* mC = nullptr;
};

} // namespace copy_tools_test

using copy_tools_test::CopyToolsTest;

TEST_F(CopyToolsTest, LinkCopyTakesNewIdsAndLeavesTheSourceAlone)
{
    // A start value apart from the 500 of the other tables makes it plain which fields carry the
    // link's id: the name, the lanes' linkID and the key in mhLink.
    net().mmNextId["Link"] = 57;
    CopyTools tools;
    Link* copy = tools.copyLink(mA->mpLink, gNet);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->linkID, 57);
    EXPECT_EQ(copy->linkName, QStringLiteral("57"));
    ASSERT_EQ(copy->mlVertex.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->mlVertex.at(i), mA->mpLink->mlVertex.at(i));
        // Vertex ids are drawn in the order of the points, here 500, 501 and 502.
        EXPECT_EQ(copy->mlVertex.at(i)->vertexID, 500 + i);
        EXPECT_EQ(copy->mlVertex.at(i)->x, mA->mpLink->mlVertex.at(i)->x);
        EXPECT_EQ(copy->mlVertex.at(i)->z, 2);
    }
    // Each table counts on its own, so node 500 and vertex 500 exist side by side.
    EXPECT_EQ(copy->mpStartNode->nodeID, 500);
    EXPECT_EQ(copy->mpEndNode->nodeID, 501);
    // The end nodes must refer to the copy's own first and last vertex; a node left on a source
    // vertex would tie the two links together.
    EXPECT_EQ(copy->mpStartNode->mpVertex, copy->mlVertex.first());
    EXPECT_EQ(copy->mpEndNode->mpVertex, copy->mlVertex.last());
    ASSERT_EQ(copy->mlLane.size(), 2);
    EXPECT_EQ(copy->laneNumber, 2);
    EXPECT_DOUBLE_EQ(copy->laneWidth, 3.25);
    EXPECT_EQ(copy->mlLane.at(0)->laneID, 500);
    // Serial numbers count from 1 while the list counts from 0, so the lane at index 1 has serial
    // number 2.
    EXPECT_EQ(copy->mlLane.at(1)->serialNumber, 2);
    EXPECT_EQ(copy->mlLane.at(1)->linkID, 57);
    // The copy is entered in the network's id tables as part of the call, which lets later steps
    // reach it by id alone.
    EXPECT_EQ(gNet.mhLink.value(57), copy);
    EXPECT_EQ(gNet.mhLane.value(501), copy->mlLane.at(1));
    ASSERT_EQ(tools.mlItemCopied.size(), 3); // two lanes, then the link
    // The lanes are noted before their link, so right after a link copy the last entry of
    // mlItemCopied is the link. Several tests below depend on that order.
    EXPECT_EQ(tools.mlItemCopied.at(0).oldId, 11);
    EXPECT_EQ(tools.mlItemCopied.at(0).itemType, NetItemType::GLaneType);
    EXPECT_EQ(tools.mlItemCopied.at(2).oldId, 1);
    EXPECT_EQ(tools.mlItemCopied.at(2).newId, 57);

    // The source keeps its own ids and children.
    EXPECT_EQ(mA->mpLink->linkID, 1);
    EXPECT_EQ(mA->mpLink->mlVertex.at(0)->vertexID, 101);
    EXPECT_EQ(mA->mpLink->mlLane.at(0)->laneID, 11);
    EXPECT_EQ(mA->mpLink->mlLane.at(0)->linkID, 1);
}

TEST_F(CopyToolsTest, LinkCopyFailuresAndLeftOutLanes)
{
    CopyTools tools;
    // A link of one vertex is not copied; its id is spent all the same.
    Link* single = makeLinkRecord(8, {{0, 50, 0}}, {3.5});
    EXPECT_EQ(tools.copyLink(single, gNet), nullptr);
    // Only the link id was asked for, so the copy stopped before it drew an id for a vertex, node
    // or lane.
    EXPECT_EQ(net().mlIdRequests, QStringList{QStringLiteral("Link")});
    EXPECT_TRUE(tools.mlItemCopied.isEmpty());

    // A lane whose id is refused is left out: serial numbers run on without a gap.
    Link* three = makeLinkRecord(9, {{0, 60, 0}, {50, 60, 0}}, {3.0, 3.5, 4.0});
    // Counts the requests for lane ids alone, so that the second lane is refused whatever other
    // ids are drawn in between.
    int laneRequests = 0;
    net().mIdAllocator = [&laneRequests](const QString& table) -> long {
        if (table == QStringLiteral("Lane") && ++laneRequests == 2)
            return -1;
        // One counter serves every table here and is raised before use, so the ids given out are
        // 701, 702 and so on, with no repeats.
        static long next = 700;
        return ++next;
    };
    Link* copy = tools.copyLink(three, gNet);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->mlLane.size(), 2);
    EXPECT_EQ(copy->laneNumber, 2);
    EXPECT_EQ(copy->mlLane.at(0)->serialNumber, 1);
    EXPECT_EQ(copy->mlLane.at(1)->serialNumber, 2);
    // Width 4.0 belongs to the source's third lane, which shows that the refused second lane was
    // passed over and the copying went on after it.
    EXPECT_DOUBLE_EQ(copy->mlLane.at(1)->width, 4.0);
    EXPECT_DOUBLE_EQ(copy->laneWidth, 3.5);

    // Without any id nothing is copied.
    net().mIdAllocator = nullptr;
    net().mbFailIds = true;
    EXPECT_EQ(tools.copyLink(three, gNet), nullptr);
}

TEST_F(CopyToolsTest, ConnectorCopyJoinsTheLinkCopiesLaneByLane)
{
    // The link copies become 57 and 58, from which the connector's name "57-58" is made.
    net().mmNextId["Link"] = 57;
    CopyTools tools;
    // Before its links are copied a connector has nothing to join.
    EXPECT_EQ(tools.copyConnector(mC->connectorRecord(), gNet), nullptr);
    Link* a = tools.copyLink(mA->mpLink, gNet);
    Link* b = tools.copyLink(mB->mpLink, gNet);
    // Lane connector ids come from this static counter and not from the id tables. It is raised
    // before use: from 100 the two copies get 101 and 102.
    LaneConnector::generId = 100;
    Connector* copy = tools.copyConnector(mC->connectorRecord(), gNet);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->connName, QStringLiteral("57-58"));
    EXPECT_EQ(copy->mpFromLink, a);
    EXPECT_EQ(copy->mpToLink, b);
    ASSERT_EQ(copy->mlLaneConnector.size(), 2);
    EXPECT_EQ(copy->mlLaneConnector.at(0)->laneConnID, 101);
    EXPECT_EQ(copy->mlLaneConnector.at(1)->laneConnID, 102);
    // Each lane connector must end on the copied lanes at the same positions as in the source,
    // found through the lane pairs in mlItemCopied.
    EXPECT_EQ(copy->mlLaneConnector.at(0)->mpFromLane, a->mlLane.at(0));
    EXPECT_EQ(copy->mlLaneConnector.at(1)->mpToLane, b->mlLane.at(1));
    EXPECT_EQ(copy->mlLaneConnector.at(1)->mpConnector, copy);
    EXPECT_EQ(gNet.mhConnector.value(copy->connID), copy);
    EXPECT_EQ(tools.mlItemCopied.last().itemType, NetItemType::GConnectorType);
    // The source's lane connectors stay on the source's lanes.
    EXPECT_EQ(mC->connectorRecord()->mlLaneConnector.at(0)->mpFromLane, mA->mpLink->mlLane.at(0));
    EXPECT_EQ(mC->connectorRecord()->mlLaneConnector.size(), 2);

    // Links copied but lanes missing from the mapping: no lane connector, no connector.
    tools.mlItemCopied.erase(std::remove_if(tools.mlItemCopied.begin(), tools.mlItemCopied.end(),
                                            [](const ItemCopied& e) { return e.itemType == NetItemType::GLaneType; }),
                             tools.mlItemCopied.end());
    EXPECT_EQ(tools.copyConnector(mC->connectorRecord(), gNet), nullptr);
}

TEST_F(CopyToolsTest, ItemCopiesLieOverTheirSourcesAndEnterTheSceneOnlyWhenAsked)
{
    CopyTools tools;
    // The links go first: the connector item below takes its two ends from these copies.
    GLink* a = tools.copyGLink(mA, gNet, QPointF(40, 40), true);
    GLink* b = tools.copyGLink(mB, gNet, QPointF(40, 40), true);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(mScene->mlGLink.contains(a));
    EXPECT_EQ(a->scene(), mScene->scene());
    EXPECT_EQ(a->mlCenterPoint, mA->mlCenterPoint); // the offset is not applied

    // With both flags false the item is built and joined to its links but not listed in the scene.
    GConnector* c = tools.copyGConnector(mC, gNet, QPointF(40, 40), false, false);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(mScene->mlGConnector.contains(c));
    EXPECT_EQ(c->fromGLink(), a);
    EXPECT_EQ(c->toGLink(), b);
    // The link copies list the connector even though the scene does not. Deleting it while it is
    // still listed would leave dangling pointers in both lists, which is why it is taken off
    // first.
    EXPECT_TRUE(a->mlToGConnector.contains(c));
    EXPECT_TRUE(b->mlFromGConnector.contains(c));
    EXPECT_EQ(c->gLaneConnectors().size(), 2);
    EXPECT_EQ(c->centerPoints(), mC->centerPoints());
    // Not in the scene: the caller frees it, after taking it off its links.
    a->mlToGConnector.removeAll(c);
    b->mlFromGConnector.removeAll(c);
    delete c;

    // The same source can be copied again with the same CopyTools, since a copy does not use up
    // the pairs in mlItemCopied.
    GConnector* entered = tools.copyGConnector(mC, gNet, QPointF(), true, true);
    ASSERT_NE(entered, nullptr);
    EXPECT_TRUE(mScene->mlGConnector.contains(entered));
    EXPECT_EQ(entered->scene(), mScene->scene());
}

TEST_F(CopyToolsTest, DemandCopiesFollowTheirLinkCopy)
{
    auto* departure = new DeparturePoint;
    departure->departurePointID = 4;
    departure->name = QStringLiteral("keep?");
    DepartureInterval interval;
    interval.departureIntervalD = 40;
    interval.vehiCount = 300;
    // Two equal intervals with the same id 40: the copies must still get separate ids, 500 and
    // 501.
    departure->mlInterval = {interval, interval};
    auto* departureItem = new GDeparturePoint(mA, departure);
    mScene->mlGDeparturePoint.append(departureItem);

    CopyTools tools;
    // The call that fails for want of a copied link spends id 9, so the copy that succeeds gets 10
    // and is named "ID10".
    net().mmNextId["DeparturePoint"] = 9;
    EXPECT_EQ(tools.copyDeparturePoint(departure, gNet), nullptr); // link not copied yet
    tools.copyGLink(mA, gNet, QPointF(), true);
    GDeparturePoint* copy = tools.copyGDeparturePoint(departureItem, gNet, QPointF(), true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mpDeparturePoint->name, QStringLiteral("ID10"));
    // The last pair is still the link's, because copying a departure point adds none of its own.
    EXPECT_EQ(copy->mpDeparturePoint->mpLink, gNet.mhLink.value(tools.mlItemCopied.last().newId));
    ASSERT_EQ(copy->mpDeparturePoint->mlInterval.size(), 2);
    EXPECT_EQ(copy->mpDeparturePoint->mlInterval.at(0).departureIntervalD, 500);
    EXPECT_EQ(copy->mpDeparturePoint->mlInterval.at(1).departureIntervalD, 501);
    EXPECT_EQ(copy->mpDeparturePoint->mlInterval.at(1).vehiCount, 300);
    EXPECT_EQ(departure->mlInterval.at(0).departureIntervalD, 40);
    EXPECT_EQ(departure->name, QStringLiteral("keep?"));

    // A record on the stack is enough: the copy needs the source link only to find that link's
    // copy in mlItemCopied.
    DecisionPoint point;
    point.deciPointID = 6;
    point.deciPointName = QStringLiteral("north");
    point.mpLink = mA->mpLink;
    DecisionPoint* pointCopy = tools.copyDecisionPoint(&point, gNet);
    ASSERT_NE(pointCopy, nullptr);
    EXPECT_EQ(pointCopy->deciPointID, 500);
    EXPECT_EQ(pointCopy->deciPointName, QStringLiteral("north")); // the name stays
    EXPECT_EQ(pointCopy->mpLink->linkID, tools.mlItemCopied.last().newId);
    // No item was made for this record, so the test frees it itself.
    delete pointCopy;
}

namespace copy_tools_test {
// Fixture for areas, guide arrows and selections, with the same layout as the first one but set up
// on NetFileFixture. It owns the areas it makes and frees them in TearDown.
class CopyToolsFileTest : public NetFileFixture
{
protected:
    void SetUp() override
    {
        NetFileFixture::SetUp();
        for (const char* table : {"Link", "Lane", "Vertex", "Node", "Connector", "DeparturePoint", "DepartureInterval",
                                  "ReduceSpeedInterval", "ReduceSpeedVehiType"})
            mHost.host().net().mmNextId[table] = 500;
        mA = addLink(1, {{0, 0, 0}, {200, 0, 0}}, {3.5, 3.5});
        mB = addLink(2, {{220, 10, 0}, {320, 10, 0}}, {3.5, 3.5});
        mC = addConnector(3, mA, mB, {{0, 0}, {1, 1}});
    }
    // A reduced-speed area on lane 2 of link 1 with two intervals of two vehicle types each.
    // Link 1 is made the network's for the test (the fixture keeps owning it).
    ReduceSpeedArea* makeArea()
    {
        // An area names its road by number and holds no pointer to it, so link 1 must be found in
        // the network under that id.
        gNet.mhLink.insert(1, mA->mpLink);
        auto* area = new ReduceSpeedArea;
        area->reduceSpeedAreaID = 77;
        area->roadID = 1;
        area->laneNumber = 2;
        area->location = 30;
        area->areaLength = 20;
        for (long i = 1; i <= 2; ++i) {
            auto* interval = new ReduceSpeedInterval;
            interval->intervalID = 770 + i;
            interval->reduceSpeedAreaID = 77;
            for (long code = 1; code <= 2; ++code) {
                auto* type = new ReduceSpeedVehiType;
                // Gives 7711, 7712, 7721 and 7722; for the second type of the second interval,
                // 7700 + 2 * 10 + 2 = 7722. All lie above 7700 and the copies' ids start at 500,
                // so the two groups cannot overlap.
                type->reduceSpeedVehiTypeId = 7700 + i * 10 + code;
                type->reduceSpeedIntervalId = interval->intervalID;
                type->reduceSpeedAreaID = 77;
                type->vehicleTypeCode = code;
                type->avgSpeed = 10 * code;
                interval->vehiTypes.append(type);
            }
            area->intervals.append(interval);
        }
        // mAreas takes ownership, and the returned pointer stays valid until TearDown.
        mAreas.emplace_back(area);
        return area;
    }
    void TearDown() override
    {
        // The link belongs to the fixture, so its entry must leave the network before the base
        // class tears down. The comparison keeps the test from removing another link stored under
        // id 1.
        if (gNet.mhLink.value(1) == mA->mpLink)
            gNet.mhLink.remove(1);
        // Vehicle types are reached through their intervals, so they are released before the area
        // gives up its intervals.
        for (auto& area : mAreas) {
            for (ReduceSpeedInterval* interval : area->intervals)
                interval->releaseVehiType();
            area->releaseSpeedInterval();
        }
        NetFileFixture::TearDown();
    }
    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GConnector* mC = nullptr;
    std::vector<std::unique_ptr<ReduceSpeedArea>> mAreas;
};
} // namespace copy_tools_test

using copy_tools_test::CopyToolsFileTest;

TEST_F(CopyToolsFileTest, ReducedSpeedAreaCopyGivesEveryEntryItsOwnIds)
{
    ReduceSpeedArea* area = makeArea();
    CopyTools tools;
    // The area can be copied only after its road, whose pair supplies the new roadID.
    tools.copyGLink(mA, gNet, QPointF(), true);
    std::unique_ptr<ReduceSpeedArea> copy(tools.copyReduceSpeedArea(area, gNet));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->reduceSpeedAreaID, 77);
    EXPECT_EQ(copy->name, QString::number(copy->reduceSpeedAreaID));
    EXPECT_EQ(copy->roadID, tools.mlItemCopied.last().newId);
    EXPECT_EQ(copy->laneNumber, 2);
    // On a link the second lane number stays 0; it has a use on a connector, where it names the
    // lane on the to-link.
    EXPECT_EQ(copy->toLaneNumber, 0);
    EXPECT_EQ(copy->location, 30);
    ASSERT_EQ(copy->intervals.size(), 2);
    QSet<long> typeIds;
    for (int i = 0; i < 2; ++i) {
        ReduceSpeedInterval* interval = copy->intervals.at(i);
        EXPECT_NE(interval, area->intervals.at(i));
        EXPECT_EQ(interval->reduceSpeedAreaID, copy->reduceSpeedAreaID);
        EXPECT_NE(interval->intervalID, area->intervals.at(i)->intervalID);
        ASSERT_EQ(interval->vehiTypes.size(), 2);
        for (int j = 0; j < 2; ++j) {
            ReduceSpeedVehiType* type = interval->vehiTypes.at(j);
            EXPECT_NE(type, area->intervals.at(i)->vehiTypes.at(j));
            EXPECT_EQ(type->reduceSpeedIntervalId, interval->intervalID); // the new interval's id
            EXPECT_EQ(type->reduceSpeedAreaID, copy->reduceSpeedAreaID);
            EXPECT_EQ(type->vehicleTypeCode, j + 1);
            EXPECT_LT(type->reduceSpeedVehiTypeId, 7700); // not the source's id
            typeIds.insert(type->reduceSpeedVehiTypeId);
        }
    }
    // Two intervals with two types each need four different ids; a set drops repeats, so a shared
    // id would make it smaller.
    EXPECT_EQ(typeIds.size(), 4);
    // The source's entries are untouched.
    EXPECT_EQ(area->intervals.at(1)->vehiTypes.at(1)->reduceSpeedVehiTypeId, 7722);
    EXPECT_EQ(area->intervals.at(1)->vehiTypes.at(1)->reduceSpeedIntervalId, 772);
    for (ReduceSpeedInterval* interval : copy->intervals)
        interval->releaseVehiType();
    copy->releaseSpeedInterval();
}

TEST_F(CopyToolsFileTest, ReducedSpeedAreaCopyWithoutAllIdsHasNoIntervalsAndBadLanesGiveNone)
{
    ReduceSpeedArea* area = makeArea();
    CopyTools tools;
    tools.copyGLink(mA, gNet, QPointF(), true);
    int intervalRequests = 0;
    mHost.host().net().mIdAllocator = [&intervalRequests](const QString& table) -> long {
        // The first interval gets its id and the second is refused, so the copy fails partway
        // through the list.
        if (table == QStringLiteral("ReduceSpeedInterval") && ++intervalRequests == 2)
            return -1;
        return 900 + intervalRequests;
    };
    std::unique_ptr<ReduceSpeedArea> copy(tools.copyReduceSpeedArea(area, gNet));
    ASSERT_NE(copy, nullptr);
    // Intervals are copied all or none: the first is dropped too, although it had its id, while
    // the area itself is still copied.
    EXPECT_TRUE(copy->intervals.isEmpty());
    // The allocator refers to the local intervalRequests and must not outlive the test. With it
    // gone, ids come from the counters again.
    mHost.host().net().mIdAllocator = nullptr;

    area->laneNumber = 3; // the link has two lanes
    EXPECT_EQ(tools.copyReduceSpeedArea(area, gNet), nullptr);
    // On a connector: lane numbers must lie on the copied connector's links.
    area->roadID = 3;
    // Lane numbers count from 1, so 0 lies on no lane and the copy is refused although
    // toLaneNumber is valid.
    area->laneNumber = 0;
    area->toLaneNumber = 1;
    // Both links need a copy before the connector can have one, and the connector needs its pair
    // before an area on it can be copied.
    tools.copyGLink(mB, gNet, QPointF(), true);
    ASSERT_NE(tools.copyGConnector(mC, gNet, QPointF(), false, true), nullptr);
    EXPECT_EQ(tools.copyReduceSpeedArea(area, gNet), nullptr);
    // The two lane numbers are checked each against its own link. Connector 3 joins lane 1 to 1
    // and 2 to 2, yet an area from lane 2 to lane 1 is accepted.
    area->laneNumber = 2;
    std::unique_ptr<ReduceSpeedArea> onConnector(tools.copyReduceSpeedArea(area, gNet));
    ASSERT_NE(onConnector, nullptr);
    // The connector was copied last, so the newest pair now gives the connector's new id and not a
    // link's.
    EXPECT_EQ(onConnector->roadID, tools.mlItemCopied.last().newId);
    EXPECT_EQ(onConnector->toLaneNumber, 1);
    for (ReduceSpeedInterval* interval : onConnector->intervals)
        interval->releaseVehiType();
    onConnector->releaseSpeedInterval();
}

TEST_F(CopyToolsFileTest, GuideArrowCopyKeepsShapeAndJoinsTheCopiedLane)
{
    auto* record = new GuideArrow;
    record->guideArrowID = 5;
    // Lane 12 is the second lane of link 1, at index 1 in mlLane.
    record->laneID = 12;
    record->arrowType = 4;
    record->length = 7.5;
    record->distToTerminal = 21;
    mA->mpLink->mlLane.at(1)->mlGuideArrow.append(record);
    // The source lane is the network's for the test only (the fixture owns it).
    gNet.mhLane.insert(12, mA->mpLink->mlLane.at(1));
    // Removes the lane from the network when the test ends, even if an ASSERT returns early;
    // otherwise the network would keep a pointer to a lane that the fixture frees.
    struct Unlist
    {
        ~Unlist() { gNet.mhLane.remove(12); }
    } unlist;
    auto* arrow = new GGuideArrow(record, mA->mlGLane.at(1));
    mScene->mlGGuideArrow.append(arrow);

    CopyTools tools;
    tools.copyGLink(mA, gNet, QPointF(), true);
    GGuideArrow* copy = tools.copyGGuideArrow(arrow, gNet, QPointF(), true);
    ASSERT_NE(copy, nullptr);
    GuideArrow* copied = copy->guideArrow();
    EXPECT_NE(copied->guideArrowID, 5);
    EXPECT_EQ(copied->arrowType, 4);
    EXPECT_EQ(copied->length, 7.5);
    EXPECT_EQ(copied->distToTerminal, 21);
    // The arrow's record names its lane by id, so following that id through the network shows
    // whether it leads to the copied lane.
    Lane* lane = gNet.mhLane.value(copied->laneID);
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->linkID, tools.mlItemCopied.last().newId);
    EXPECT_TRUE(lane->mlGuideArrow.contains(copied));
    EXPECT_TRUE(copy->flags().testFlag(QGraphicsItem::ItemIsMovable));
    // The source lane still lists just its own arrow: the copy was added to the new lane and not
    // to both.
    EXPECT_EQ(mA->mpLink->mlLane.at(1)->mlGuideArrow, QList<GuideArrow*>{record});
}

TEST_F(CopyToolsFileTest, SelectionCopyIsShiftedUndoableAndSelected)
{
    auto* departure = new DeparturePoint;
    departure->departurePointID = 4;
    auto* departureItem = new GDeparturePoint(mA, departure);
    mScene->mlGDeparturePoint.append(departureItem);
    GLink* outside = addLink(5, {{0, 100, 0}, {100, 100, 0}}, {3.5});
    GConnector* halfIn = addConnector(6, mB, outside, {{0, 0}});

    // This scene serves as a plain set of lists that tells copyNetByScene what to copy; the copies
    // go into mScene.
    GraphicsScene selection(GraphicsScene::ListsOnly);
    selection.mlGLink = {mA, mB};
    selection.mlGConnector = {mC, halfIn}; // halfIn's to-link is not selected: not copied
    selection.mlGDeparturePoint = {departureItem};
    const int linksBefore = mScene->mlGLink.size();
    // Kept from before the run, so that the test can tell a shift of the copies from a shift of
    // the source.
    const QList<QPointF> sourceCentre = mA->mlCenterPoint;

    CopyTools tools;
    tools.copyNetByScene(&selection, QPointF(10, -5), true);
    // The selection only borrows these items, which stay in use in mScene, so its lists are
    // emptied before it is destroyed.
    selection.mlGLink.clear();
    selection.mlGConnector.clear();
    selection.mlGDeparturePoint.clear();

    ASSERT_EQ(mScene->mlGLink.size(), linksBefore + 2);
    // New links are appended in the order of the selection, so the copy of mA sits at the old size
    // and that of mB just after it.
    GLink* a = mScene->mlGLink.at(linksBefore);
    GLink* b = mScene->mlGLink.at(linksBefore + 1);
    ASSERT_EQ(a->mlCenterPoint.size(), sourceCentre.size());
    for (int i = 0; i < sourceCentre.size(); ++i)
        copy_tools_test::expectNear(a->mlCenterPoint.at(i), sourceCentre.at(i) + QPointF(10, -5));
    EXPECT_EQ(mA->mlCenterPoint, sourceCentre);
    ASSERT_EQ(a->mlToGConnector.size(), 1);
    GConnector* c = a->mlToGConnector.first();
    EXPECT_EQ(c->toGLink(), b);
    // The connector has to move by the same offset as its links, or its ends would part from them.
    copy_tools_test::expectNear(c->centerPoints().first(), mC->centerPoints().first() + QPointF(10, -5));
    copy_tools_test::expectNear(c->centerPoints().last(), mC->centerPoints().last() + QPointF(10, -5));

    ASSERT_FALSE(mScene->mlOneOper.isEmpty());
    OneOper* oper = mScene->mlOneOper.last();
    EXPECT_EQ(oper->msName, gNetWords[NetWord::UndoCopyNet]);
    QList<int> types;
    for (ModifiedItem* item : oper->mlModifiedItem) {
        types.append(item->miType);
        EXPECT_EQ(item->miOperType, ModifiedItem::Added);
        // An added item has no earlier state to go back to, so the undo entry holds no saved copy.
        EXPECT_EQ(item->savedCopy(), nullptr);
    }
    // Links come before the connector that joins them and the departure point that lies on one.
    // The single connector entry also shows that halfIn was left out.
    EXPECT_EQ(types, (QList<int>{NetItemType::GLinkType, NetItemType::GLinkType, NetItemType::GConnectorType,
                                 NetItemType::GDeparturePointType}));
    EXPECT_EQ(oper->mlModifiedItem.at(0)->mId, a->id());

    // The new items are exactly the selection.
    QList<QGraphicsItem*> selected = mScene->scene()->selectedItems();
    // Two links, one connector and one departure point.
    EXPECT_EQ(selected.size(), 4);
    EXPECT_TRUE(selected.contains(a) && selected.contains(b) && selected.contains(c));
    EXPECT_FALSE(mA->isSelected());
}

TEST_F(CopyToolsTest, ASelectionOfDecisionPointsCopiesNothing)
{
    DecisionPoint* record = new DecisionPoint;
    record->deciPointID = 9;
    auto* point = new GDecisionPoint(record);
    GraphicsScene selection(GraphicsScene::ListsOnly);
    selection.mlGDecisionPoint = {point};
    // Selected beforehand so that the test can see the run clear the selection even when it copies
    // nothing.
    mA->setSelected(true);
    const int before = mScene->mlGLink.size();
    CopyTools tools;
    tools.copyNetByScene(&selection, QPointF(5, 5), true);
    selection.mlGDecisionPoint.clear();
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(mScene->mlGLink.size(), before);
    EXPECT_FALSE(mA->isSelected()); // the selection is cleared all the same
    // Must be read before the item is deleted. If the item took the record, deleting the record
    // here as well would free it twice.
    const bool adopted = point->mpDecisionPoint == record;
    delete point;
    if (!adopted)
        delete record; // a point without a link does not take its record
}

TEST_F(CopyToolsTest, SelectionCopyKeptOutOfTheSceneLeavesNoItemBehind)
{
    GraphicsScene selection(GraphicsScene::ListsOnly);
    selection.mlGLink = {mA, mB};
    selection.mlGConnector = {mC};
    const int lanes = mScene->mlGLane.size();
    CopyTools tools;
    tools.copyNetByScene(&selection, QPointF(1, 1), false);
    selection.mlGLink.clear();
    selection.mlGConnector.clear();
    // The lists still have the sizes they had before the run, so the copied items were taken out
    // again and not left half entered.
    EXPECT_EQ(mScene->mlGLink.size(), 2);
    EXPECT_EQ(mScene->mlGConnector.size(), 1);
    EXPECT_EQ(mScene->mlGLane.size(), lanes);
    // An undo step is recorded even though no item stays in the scene. It has entries for the
    // links but none for the connector.
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.first()->mlModifiedItem.size(), 2); // the two links, by id
}

TEST_F(CopyToolsTest, WholeNetworkCopyDoublesLinksConnectorsAndDepartures)
{
    mScene->mlGDeparturePoint.append(new GDeparturePoint(mA, new DeparturePoint));
    CopyTools tools;
    // The offset is passed but has no effect: duplicating the whole network puts each link exactly
    // over its source, and no undo step is made.
    tools.copyCurrNet(QPointF(3, 3), true);
    EXPECT_EQ(mScene->mlGLink.size(), 4);
    EXPECT_EQ(mScene->mlGConnector.size(), 2);
    EXPECT_EQ(mScene->mlGDeparturePoint.size(), 2);
    EXPECT_EQ(mScene->mlGLink.at(2)->mlCenterPoint, mA->mlCenterPoint); // no offset
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    // The second run takes the first run's copies as sources too, so the links go from 2 to 4 to 8
    // and the connectors from 1 to 2 to 4.
    tools.copyCurrNet(QPointF(), true);
    EXPECT_EQ(mScene->mlGLink.size(), 8);
    EXPECT_EQ(mScene->mlGConnector.size(), 4);
}

// The operations kept for older callers copy and move nothing: the link keeps its points, the
// lists keep their entries, no id is drawn.
TEST_F(CopyToolsTest, TheOperationsKeptForOlderCallersChangeNothing)
{
    CopyTools tools;
    const QList<QPointF> before = mA->mlCenterPoint;
    tools.moveGLinks({mA, mB}, QPointF(50, 50), true);
    EXPECT_EQ(mA->mlCenterPoint, before);

    // Building the fixture may already have drawn ids, so the count is compared with this value
    // and not with zero.
    const int requestsBefore = net().mlIdRequests.size();
    EXPECT_EQ(tools.copyRouting(nullptr, gNet), nullptr);
    EXPECT_EQ(tools.copyVehicleDetector(nullptr, gNet), nullptr);
    EXPECT_EQ(tools.copyVehicleTravelDetector(nullptr, gNet), nullptr);
    EXPECT_EQ(tools.copyBusLine(nullptr), nullptr);
    EXPECT_EQ(tools.copySignalLamp(nullptr), nullptr);
    // A null entry makes the source list non-empty, so an unchanged list and an empty target show
    // that nothing was moved or copied.
    QList<LinkType*> fromTypes{nullptr};
    QList<LinkType*> toTypes;
    EXPECT_FALSE(tools.copyLinkType(fromTypes, toTypes));
    EXPECT_EQ(fromTypes.size(), 1);
    EXPECT_TRUE(toTypes.isEmpty());
    QHash<long, VehicleType*> fromVehicles{{1, nullptr}};
    QHash<long, VehicleType*> toVehicles;
    EXPECT_FALSE(tools.copyVehicleType(fromVehicles, toVehicles));
    EXPECT_TRUE(toVehicles.isEmpty());
    QHash<long, VehicleComposition*> toCompositions;
    EXPECT_FALSE(tools.copyVehicleConstitutent(toCompositions, toCompositions));
    QList<ChangeLaneModelParam*> params;
    EXPECT_FALSE(tools.copyChangeLaneParam(params, params));
    // Source and target are the same network; a real copy would draw ids and add pairs, and the
    // two checks below rule out both.
    tools.copyNet(&gNet, &gNet);
    EXPECT_EQ(net().mlIdRequests.size(), requestsBefore);
    EXPECT_TRUE(tools.mlItemCopied.isEmpty());
}
