// Links and connectors through the network interface only: made in each form, found, changed,
// moved and removed with what depends on them; the break-point thinning; the queries and the
// grid; and the refusal of edits while a run is on.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QStringList>

#include "Configuration.h"
#include "DBTools.h"
#include "IConnector.h"
#include "IConnectorArea.h"
#include "IDecisionPoint.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IRouting.h"
#include "KovaDbGlobals.h"
#include "KovaTestDb.h"
#include "LaneConnector.h"
#include "Net.h"
#include "NetInterfaceFixture.h"
#include "NetworkFile.h"
#include "SampleNets.h"

namespace net_interface_links_test {

using LanePoints = NetInterfaceBaseImpl::LanePoints;

// Tests that share a pair of links and their connector as raw pointers. Calls normally go through
// net(), the network interface. The thinning tests call mNet directly, because they check helpers
// that work on plain point lists. Network contents are built inside each test or by buildPair(),
// which a test calls when it needs the joined pair.
class NetInterfaceLinksTest : public nettest::NetInterfaceFixture
{
protected:
    // Two two-lane links along x, a 30 px gap between them, joined lane 1 to 1 and 2 to 2.
    void buildPair()
    {
        // The arguments are start x, end x, y and lane count, so the facing ends lie at x = 100
        // and x = 130.
        mA = straightLink(0, 100, 0, 2);
        mB = straightLink(130, 230, 0, 2);
        ASSERT_NE(mA, nullptr);
        ASSERT_NE(mB, nullptr);
        // Lane numbers count from 1, and the two lists are read side by side: entry i of the first
        // joins entry i of the second.
        mAB = net()->createConnector(mA->id(), mB->id(), {1, 2}, {1, 2});
        ASSERT_NE(mAB, nullptr);
    }

    // These stay null until a test fills them, either through buildPair() or by building a
    // different layout of its own.
    ILink* mA = nullptr;
    ILink* mB = nullptr;
    IConnector* mAB = nullptr;
};

TEST_F(NetInterfaceLinksTest, LinkCreationConvertsChecksAndIsFound)
{
    // One point has no direction or length, and a link needs at least one lane. Both calls return
    // null, and the count below shows that neither left a link behind.
    EXPECT_EQ(net()->createLink3D({{0, 0, 0}}, 2), nullptr);
    EXPECT_EQ(net()->createLink3D({{0, 0, 0}, {10, 0, 0}}, 0), nullptr);
    EXPECT_EQ(net()->linkCount(), 0);

    // The scale is metres per pixel, so metric input is divided by it: 100 m / 0.5 gives the 200
    // px expected below.
    gNet.config()->scale = 0.5;
    ILink* metric = net()->createLink3D({{0, 0, 0}, {100, 0, 0}}, 3, QStringLiteral("m"), true, Metric);
    ASSERT_NE(metric, nullptr);
    EXPECT_NEAR(metric->length(Default), 200, 1e-3);
    ASSERT_EQ(metric->lanes().size(), 3);
    // Without explicit widths a lane gets 3.5 in default units. The scale does not touch this
    // value, unlike the widths passed to the next link.
    for (ILane* lane : metric->lanes())
        EXPECT_DOUBLE_EQ(lane->width(Default), 3.5);

    ILink* widths = net()->createLinkWithLaneWidth({{0, 50}, {100, 50}}, {3.0, 4.0}, QString(), true, Metric);
    ASSERT_NE(widths, nullptr);
    EXPECT_NEAR(widths->length(Default), 200, 1e-3);
    ASSERT_EQ(widths->lanes().size(), 2);
    // Explicit widths are converted like coordinates: 3.0 m / 0.5 = 6.0 px.
    EXPECT_DOUBLE_EQ(widths->lanes().at(0)->width(Default), 6.0);

    EXPECT_EQ(net()->findLink(metric->id()), metric);
    EXPECT_EQ(net()->findLink(-5), nullptr);
    // The comparison depends on order: ids are listed in the order the links were created.
    EXPECT_EQ(net()->linkIds(), (QList<long>{metric->id(), widths->id()}));
    EXPECT_EQ(net()->links().size(), 2);
    EXPECT_EQ(net()->sections().size(), 2);
    ILane* lane = metric->lanes().first();
    EXPECT_EQ(net()->findLane(lane->id()), lane);
    EXPECT_EQ(net()->findLane(-1), nullptr);
    EXPECT_TRUE(net()->laneCenterPoints(-1).isEmpty());
    EXPECT_TRUE(net()->linkCenterPoints(-1).isEmpty());
    // The way back multiplies by the scale: the end stored at 200 px is returned as 200 * 0.5 =
    // 100 m.
    EXPECT_EQ(net()->linkCenterPoints(metric->id(), Metric).last().x(), 100.0);
}

TEST_F(NetInterfaceLinksTest, LanePointsAndAttributesApplyOnlyWithOneEntryPerLane)
{
    // Builds the three point lines of a lane 3.5 wide around the given y. lane(1.75f) covers y
    // from 0 to 3.5 and lane(-1.75f) covers -3.5 to 0, so the two lie side by side on the centre
    // line y = 0. Each line has three points.
    auto lane = [](float y) {
        return LanePoints{{QStringLiteral("center"), {{0, y, 0}, {50, y, 0}, {100, y, 0}}},
                          {QStringLiteral("left"), {{0, y - 1.75f, 0}, {50, y - 1.75f, 0}, {100, y - 1.75f, 0}}},
                          {QStringLiteral("right"), {{0, y + 1.75f, 0}, {50, y + 1.75f, 0}, {100, y + 1.75f, 0}}}};
    };
    // The centre line has three points, as has each lane line, and there is one type per lane, so
    // the link is made and the types are applied in lane order.
    ILink* typed =
        net()->createLink3DWithLanePointsAndAttrs({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {lane(1.75f), lane(-1.75f)},
                                                  {QStringLiteral("公交专用道"), QStringLiteral("机动车道")});
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->lanes().at(0)->actionType(), QStringLiteral("公交专用道"));

    // Here the centre line has two points while the lane lines still have three.
    ILink* untyped = net()->createLink3DWithLanePointsAndAttrs({{0, 20, 0}, {100, 20, 0}}, {lane(20), lane(16.5f)},
                                                               {QStringLiteral("公交专用道")});
    EXPECT_EQ(untyped, nullptr) << "lane lists longer than the centre line are refused";
}

struct ThinningCase
{
    // Free text with spaces, which a test name may not contain. It is therefore used in failure
    // messages, and the generated test name takes the case's index instead.
    const char* name;
    // Also serves as the lane's own centre and left edge, so only the right edge can differ from
    // it within a case.
    QList<QVector3D> centre;
    QList<QVector3D> right; // first lane's right edge
    // Its size is also the expected point count of the lane's centre, since a point dropped from
    // the link must go from its lanes too.
    QList<QVector3D> centreAfter;
};

// WithParamInterface adds GetParam() without bringing in a second ::testing::Test base, which the
// fixture already has.
class LinkThinningTest : public NetInterfaceLinksTest, public ::testing::WithParamInterface<ThinningCase>
{};

TEST_P(LinkThinningTest, DropsCloseBreakPointsFromCentreAndLanes)
{
    const ThinningCase c = GetParam();
    // The thinning edits both lists in place, so it works on copies and the case's input stays as
    // given.
    QList<QVector3D> centre = c.centre;
    QList<LanePoints> lanes{
        {{QStringLiteral("center"), c.centre}, {QStringLiteral("left"), c.centre}, {QStringLiteral("right"), c.right}}};
    mNet.checkBreakPointsForCreateGLink(centre, lanes);
    EXPECT_EQ(centre, c.centreAfter) << c.name;
    EXPECT_EQ(lanes.first().value(QStringLiteral("center")).size(), c.centreAfter.size()) << c.name;
}

// In the first case the centre points 0 and 0.3 are close and the second goes, although the right
// edge has a gap of 1 there. In the second, 10 and 10.5 are close at the end; 10 goes so that the
// link still ends at 10.5. In the third only the right edge starts with a close pair, 0 and 0.2,
// and nothing is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, LinkThinningTest,
                         ::testing::Values(ThinningCase{"first pair checked on the centre line",
                                                        {{0, 0, 0}, {0.3f, 0, 0}, {10, 0, 0}, {20, 0, 0}},
                                                        {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {20, 0, 0}},
                                                        {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
                                           ThinningCase{"the earlier point of a close pair at the end goes",
                                                        {{0, 0, 0}, {10, 0, 0}, {10.5f, 0, 0}},
                                                        {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
                                                        {{0, 0, 0}, {10.5f, 0, 0}}},
                                           ThinningCase{"a close first pair of an edge alone is kept",
                                                        {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
                                                        {{0, 0, 0}, {0.2f, 0, 0}, {10, 0, 0}},
                                                        {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}}),
                         [](const ::testing::TestParamInfo<ThinningCase>& info) { return std::to_string(info.index); });

TEST_F(NetInterfaceLinksTest, ConnectorThinningKeepsEndsAndNeedsMatchingEdges)
{
    // The inner points 5 and 5.4 are 0.4 apart. The earlier one goes, which leaves 0, 5.4 and 12
    // with both ends untouched.
    const QList<QVector3D> c{{0, 0, 0}, {5, 0, 0}, {5.4f, 0, 0}, {12, 0, 0}};
    QList<LanePoints> full{{{QStringLiteral("center"), c}, {QStringLiteral("left"), c}, {QStringLiteral("right"), c}}};
    mNet.checkBreakPointsForCreateGConnector(full);
    const QList<QVector3D> thinned{{0, 0, 0}, {5.4f, 0, 0}, {12, 0, 0}};
    EXPECT_EQ(full.first().value(QStringLiteral("center")), thinned);
    EXPECT_EQ(full.first().value(QStringLiteral("left")), thinned);

    // The left edge has two points against four in the centre. Points are dropped by position
    // across the three lines, so with unequal lengths the centre is left as it was, close pair
    // included.
    QList<LanePoints> shortLeft{
        {{QStringLiteral("center"), c}, {QStringLiteral("left"), c.mid(0, 2)}, {QStringLiteral("right"), c}}};
    mNet.checkBreakPointsForCreateGConnector(shortLeft);
    EXPECT_EQ(shortLeft.first().value(QStringLiteral("center")), c);
}

TEST_F(NetInterfaceLinksTest, ConnectorGeometryIsTakenInMetresWhenEveryLaneConnectorHasIt)
{
    // The qualified name bypasses virtual dispatch and reaches the base class's own version, which
    // returns null.
    EXPECT_EQ(mNet.NetInterfaceBaseImpl::createConnector(1, 2, {1}, {1}), nullptr);
    mA = straightLink(0, 100, 0, 2);
    mB = straightLink(130, 230, 0, 2);
    EXPECT_EQ(net()->createConnector3DWithPoints(mA->id(), -7, {1}, {1}, {}), nullptr);

    // Set after the links were made in pixels, so it affects only the metric geometry below: 200 m
    // / 2 = 100 px and 260 m / 2 = 130 px, exactly the facing ends of the two links.
    gNet.config()->scale = 2.0;
    auto geometry = [](float y) {
        return LanePoints{{QStringLiteral("center"), {{200, y, 0}, {230, y, 0}, {260, y, 0}}},
                          {QStringLiteral("left"), {{200, y - 3, 0}, {230, y - 3, 0}, {260, y - 3, 0}}},
                          {QStringLiteral("right"), {{200, y + 3, 0}, {230, y + 3, 0}, {260, y + 3, 0}}}};
    };
    // One geometry per lane pair, in the same order as the lane numbers: y = 2 for lanes 1 to 1
    // and y = -2 for lanes 2 to 2.
    IConnector* shaped = net()->createConnector3DWithPoints(mA->id(), mB->id(), {1, 2}, {1, 2},
                                                            {geometry(2), geometry(-2)}, QString(), true, Metric);
    ASSERT_NE(shaped, nullptr);
    ASSERT_EQ(shaped->laneConnectors().size(), 2);
    const QList<QPointF> stored = shaped->laneConnectors().first()->centerBreakPoints(Default);
    ASSERT_FALSE(stored.isEmpty());
    // The first centre point was given as (200, 2) in metres and is held as (100, 1) in pixels.
    EXPECT_NEAR(stored.first().x(), 100, 1e-3);
    EXPECT_NEAR(stored.first().y(), 1, 1e-3);
    EXPECT_EQ(net()->findConnector(shaped->id()), shaped);
    EXPECT_EQ(net()->findConnectorByLinkIds(mA->id(), mB->id()), shaped);
    EXPECT_EQ(net()->connectorIds(), QList<long>{shaped->id()});
}

TEST_F(NetInterfaceLinksTest, LaneConnectorsAreAddedOnceAndRemovedWithTheirRoutingChoices)
{
    mA = straightLink(0, 100, 0, 2);
    mB = straightLink(130, 230, 0, 2);
    // Joins the first lanes only, which leaves the pair a2 to b2 free to be added later.
    mAB = net()->createConnector(mA->id(), mB->id(), {1}, {1});
    ASSERT_NE(mAB, nullptr);
    const long a1 = mA->lanes().at(0)->id(), a2 = mA->lanes().at(1)->id();
    const long b1 = mB->lanes().at(0)->id(), b2 = mB->lanes().at(1)->id();
    EXPECT_EQ(net()->createLaneConnector(mAB, a1, b1), nullptr) << "the pair exists";
    EXPECT_EQ(net()->createLaneConnector(mAB, a1, a2), nullptr) << "to-lane not on the to-link";
    EXPECT_EQ(net()->createLaneConnector(nullptr, a2, b2), nullptr);
    // Read after the refused calls, so the expected id does not depend on whether they drew from
    // the counter.
    const int before = LaneConnector::generId;
    ILaneConnector* added = net()->createLaneConnector(mAB, a2, b2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id(), before + 1);
    EXPECT_EQ(net()->findLaneConnector(added->id()), added);
    EXPECT_EQ(net()->findLaneConnector(a2, b2), added);
    EXPECT_EQ(mAB->laneConnectors().size(), 2);

    IDecisionPoint* point = net()->createDecisionPoint(mA, 20);
    ASSERT_NE(point, nullptr);
    IRouting* routing = net()->createDeciRouting(point, {mA, mB});
    ASSERT_NE(routing, nullptr);
    // Succeeds because both lane pairs have a lane connector at this point. It gives the routing
    // choices that the removal below has to clear.
    ASSERT_TRUE(net()->updateRoutingLaneConnector(routing, mAB, {a1, a2}, {b1, b2}));

    EXPECT_FALSE(net()->removeLaneConnector(nullptr));
    EXPECT_TRUE(net()->removeLaneConnector(added));
    EXPECT_EQ(mAB->laneConnectors().size(), 1);
    EXPECT_EQ(net()->findLaneConnector(a2, b2), nullptr);
    // The routing forgot every lane choice it had at that connector.
    EXPECT_FALSE(net()->updateRoutingLaneConnector(routing, mAB, {a2}, {b2}));

    EXPECT_TRUE(net()->removeLaneConnector(mAB->laneConnectors().first()));
    EXPECT_EQ(net()->connectorCount(), 0) << "the last lane connector takes its connector along";
}

TEST_F(NetInterfaceLinksTest, UpdateLinkChangesAttributesLanesAndCentreLine)
{
    buildPair();
    _Link unknown;
    unknown.linkID = -3;
    EXPECT_EQ(net()->updateLink(unknown), nullptr);

    // Only the id and the name matter here. The call passes no lane list, and that leaves the two
    // lanes as they are rather than removing them.
    _Link values;
    values.linkID = mA->id();
    values.linkName = QStringLiteral("renamed");
    EXPECT_EQ(net()->updateLink(values), mA);
    EXPECT_EQ(mA->name(), QStringLiteral("renamed"));
    EXPECT_EQ(mA->lanes().size(), 2);

    // Lanes given in reverse order are renumbered in the new order.
    const long first = mA->lanes().at(0)->id(), second = mA->lanes().at(1)->id();
    // The ids are handed over swapped. The list order decides the position, so the lanes keep
    // their ids and change places.
    _Lane l1, l2;
    l1.laneID = second;
    l2.laneID = first;
    ASSERT_NE(net()->updateLink(values, {l1, l2}), nullptr);
    EXPECT_EQ(mA->lanes().at(0)->id(), second);
    EXPECT_EQ(mA->lanes().at(1)->id(), first);

    // One unknown lane: a fresh lane in its place, the others go.
    _Lane fresh;
    // No lane has this id, so the entry stands for a new lane, which receives a positive id of its
    // own instead of taking over one of the two that go.
    fresh.laneID = -1;
    fresh.width = 3.0;
    ASSERT_NE(net()->updateLink(values, {fresh}), nullptr);
    ASSERT_EQ(mA->lanes().size(), 1);
    EXPECT_GT(mA->lanes().first()->id(), 0);
    EXPECT_NE(mA->lanes().first()->id(), first);
    EXPECT_NE(mA->lanes().first()->id(), second);

    // A five-point centre line gives three new inner vertices.
    ASSERT_NE(net()->updateLink(values, {}, {{0, 0}, {25, 5}, {50, 0}, {75, 5}, {100, 0}}), nullptr);
    EXPECT_EQ(mA->centerBreakPoints(Default).first(), QPointF(0, 0));
    // The zigzag has four pieces of sqrt(25 * 25 + 5 * 5), about 25.5 each, so the length is about
    // 102 against 100 for the straight line.
    EXPECT_GT(mA->length(Default), 100.0);

    // Heights: one per vertex or nothing.
    net()->updateLinkV3z(mA, {1, 2});
    // Two heights were passed for five vertices, so none is applied. Had they been used in part,
    // the first point would now have z = 1.
    EXPECT_DOUBLE_EQ(mA->centerBreakPoint3Ds(Default).first().z(), 0.0);
}

TEST_F(NetInterfaceLinksTest, MovingBothLinksKeepsTheConnectorShapeAndOneLinkRebuildsIt)
{
    buildPair();
    ILaneConnector* lc = mAB->laneConnectors().first();
    // Copied by value before the move, as the reference for the shift of the whole shape.
    const QPointF start = lc->centerBreakPoints(Default).first();
    // With both ends moving by the same offset, the connector can be shifted as it stands, and its
    // first point moves by exactly (10, 20).
    net()->moveLinks({mA, mB}, QPointF(10, 20));
    EXPECT_EQ(lc->centerBreakPoints(Default).first(), start + QPointF(10, 20));
    EXPECT_EQ(mA->centerBreakPoints(Default).first(), QPointF(10, 20));

    // Now only the end link goes back to y = 0 while the start link stays at y = 20, so a plain
    // shift would detach one end of the connector.
    net()->moveLinks({mB}, QPointF(0, -20), Default);
    // Fetched again from the connector rather than through lc, so the check holds even if the
    // rebuild replaced the lane connector.
    const QPointF end = mAB->laneConnectors().first()->centerBreakPoints(Default).last();
    EXPECT_NEAR(end.y(), mB->lanes().first()->centerBreakPoints(Default).first().y(), 1e-3);
}

TEST_F(NetInterfaceLinksTest, RemovingALinkTakesItsConnectorsAndDecisionPointAlong)
{
    buildPair();
    ASSERT_NE(net()->createDecisionPoint(mA, 50), nullptr);
    // Removing null must do nothing. The counts below would be lower if either call had touched
    // the network.
    net()->removeConnector(nullptr);
    net()->removeLink(nullptr);
    net()->removeLink(mA);
    EXPECT_EQ(net()->findLink(mA->id()), nullptr);
    EXPECT_EQ(net()->connectorCount(), 0);
    EXPECT_TRUE(net()->decisionPoints().isEmpty());
    EXPECT_EQ(net()->linkCount(), 1);
}

TEST_F(NetInterfaceLinksTest, EditsAreRefusedWhileARunIsOn)
{
    buildPair();
    ILaneConnector* lc = mAB->laneConnectors().first();
    // The host's running flag is what makes the interface refuse the edits that follow. Objects
    // and ids are collected while it is still off.
    host().setRunning(true);
    _Link values;
    values.linkID = mA->id();
    values.linkName = QStringLiteral("during run");
    EXPECT_EQ(net()->updateLink(values), nullptr);
    _Connector connector;
    connector.connID = mAB->id();
    EXPECT_EQ(net()->updateConnector(connector), nullptr);
    EXPECT_FALSE(net()->removeLaneConnector(lc));
    // These three calls return nothing to check, so their refusal is verified afterwards from the
    // counts and from the position of mA.
    net()->removeConnector(mAB);
    net()->removeLink(mB);
    net()->moveLinks({mA}, QPointF(5, 5));
    host().setRunning(false);

    EXPECT_NE(mA->name(), QStringLiteral("during run"));
    EXPECT_EQ(net()->connectorCount(), 1);
    EXPECT_EQ(net()->linkCount(), 2);
    EXPECT_EQ(mA->centerBreakPoints(Default).first(), QPointF(0, 0));
    // The same record that was refused above is accepted now, which shows that the run was the
    // reason and not the values.
    EXPECT_EQ(net()->updateConnector(connector), mAB);
}

TEST_F(NetInterfaceLinksTest, JunctionTestAndGridQueries)
{
    buildPair();
    // At this point mA has mB as its one successor, in the same direction. Adding the turn below
    // is what changes the answer.
    EXPECT_FALSE(net()->judgeLinkToCross(mA->id())) << "straight on, nothing crossing";
    EXPECT_FALSE(net()->judgeLinkToCross(-1));
    // Runs along y while mB runs along x, which gives mA two successors at a right angle.
    ILink* turn = net()->createLink3D({{130, 10, 0}, {130, 110, 0}}, 1);
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(net()->createConnector(mA->id(), turn->id(), {1}, {1}), nullptr);
    EXPECT_TRUE(net()->judgeLinkToCross(mA->id())) << "two successors 90 degrees apart";

    net()->buildNetGrid(0.5, Metric);
    // Changed after the grid is built, so the queries convert with the new scale: 100 m / 2 = 50
    // px, the middle of mA, while 5000 m / 2 = 2500 px is far from any link.
    gNet.config()->scale = 2.0;
    EXPECT_FALSE(net()->findSectionOn1Cell(QPointF(100, 0), Metric).isEmpty()) << "looked up at (50, 0)";
    EXPECT_TRUE(net()->findSectionOn1Cell(QPointF(5000, 5000), Metric).isEmpty());
}

TEST_F(NetInterfaceLinksTest, CrossingLaneConnectorsOfAJunctionComeOrderedByDistance)
{
    // West to east straight on, south to north straight on: the two connectors cross at (125, 0).
    ILink* west = straightLink(0, 100, 0, 1);
    ILink* east = straightLink(150, 250, 0, 1);
    // South and north leave a gap from y = 25 to y = -25 at x = 125, the middle of the west-east
    // gap from 100 to 150. Single lanes keep the connectors on the centre lines, so they meet at
    // (125, 0).
    ILink* south = net()->createLink3D({{125, 100, 0}, {125, 25, 0}}, 1);
    ILink* north = net()->createLink3D({{125, -25, 0}, {125, -100, 0}}, 1);
    ASSERT_TRUE(west && east && south && north);
    IConnector* we = net()->createConnector(west->id(), east->id(), {1}, {1});
    IConnector* sn = net()->createConnector(south->id(), north->id(), {1}, {1});
    ASSERT_TRUE(we && sn);
    ASSERT_EQ(net()->allConnectorArea().size(), 1) << "one junction holds both connectors";
    EXPECT_EQ(net()->findConnectorArea(net()->allConnectorArea().first()->id()), net()->allConnectorArea().first());

    const QList<Online::CrossPoint> crossings = net()->crossPoints(we->laneConnectors().first());
    ASSERT_EQ(crossings.size(), 1);
    // The query is made with one lane connector and names the other one at the crossing, not the
    // one passed in.
    EXPECT_EQ(crossings.first().mpLaneConnector, sn->laneConnectors().first());
    EXPECT_NEAR(crossings.first().mCrossPoint.x(), 125, 0.5);
    // The south-north connector starts at y = 25 and crosses at y = 0, hence 25.
    EXPECT_NEAR(crossings.first().mrDistance, 25, 0.5) << "measured along the crossing lane connector";
}

TEST_F(NetInterfaceLinksTest, BoundingRectCoversOnlyThisNetworkOfAMultiNetworkFile)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/multi.kova");
    ASSERT_TRUE(net()->createEmptyNetFile(path, 6));
    // The open connection is closed first, because gDB is then opened on the new file.
    kovatest::closeConnection(gDB);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    // Selects which network of the file the following calls work on.
    gNet.mId = 1;
    QSqlQuery q(gDB);
    // Both networks use link id 1 and vertex id 1, so ids are unique only together with NetId.
    // Matching on the vertex id alone would bring the point (-900, -900) of network 2 into the
    // rectangle of network 1.
    for (const char* sql : {"insert into Vertex (NetId, vertexID, x, y, z) values (1, 1, 10, 20, 0)",
                            "insert into Vertex (NetId, vertexID, x, y, z) values (1, 2, 50, 60, 0)",
                            "insert into Vertex (NetId, vertexID, x, y, z) values (2, 1, -900, -900, 0)",
                            "insert into Vertex (NetId, vertexID, x, y, z) values (2, 3, 900, 900, 0)",
                            "insert into LinkVertex (NetId, linkID, vertexID, num) values (1, 1, 1, 1)",
                            "insert into LinkVertex (NetId, linkID, vertexID, num) values (1, 1, 2, 2)",
                            "insert into LinkVertex (NetId, linkID, vertexID, num) values (2, 1, 1, 1)",
                            "insert into LinkVertex (NetId, linkID, vertexID, num) values (2, 1, 3, 2)"})
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
    EXPECT_EQ(net()->boundingRect(), QRectF(QPointF(10, 20), QPointF(50, 60)));
}

// The messages the id table's writes leave (any thread but the test's own records nothing).
QStringList gIdTableMessages;
// Qt takes a plain function as message handler, so what it keeps has to go into a variable outside
// it. While it is installed, messages that do not mention the table are dropped without output.
void keepIdTableMessages(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.contains(QStringLiteral("IDGenerater")))
        gIdTableMessages << text;
}

TEST_F(NetInterfaceLinksTest, TheCrossroadsBuiltInAMultiNetworkFileDrawEveryIdWithoutAFailedWrite)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/multi-crossroads.kova");
    // A file left by an earlier run would otherwise be in the way. The result is ignored, since
    // the file is usually absent.
    QFile::remove(path);
    ASSERT_TRUE(net()->createEmptyNetFile(path, 6));
    kovatest::closeConnection(gDB);
    gIdTableMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepIdTableMessages);
    // The result is stored and asserted later: a failing ASSERT returns at once and would leave
    // the handler installed for the tests that follow.
    const bool opened = NetworkFile::ofOpenNetwork().open(gDB, path, true);
    gNet.mId = 1;
    // This list is shared by the whole program, so it is emptied to make the entries found later
    // belong to the build alone.
    DBTools::mlCallDbResult.clear();
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
    // Put back before the first assertion, so that no early return can skip it.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    EXPECT_TRUE(gIdTableMessages.isEmpty()) << gIdTableMessages.join(QLatin1Char('\n')).toStdString();
    QStringList failures;
    // Each entry adds a line, even one with an empty text, so an empty list here means that no
    // result was recorded at all.
    for (const CallDbResult& result : DBTools::mlCallDbResult)
        failures << result.errorText;
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    // Every counter row of the file names its network.
    QSqlQuery q(gDB);
    // A count gives one row even when nothing matches, so next() must succeed and the answer is
    // the number 0, not a missing row.
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from IDGenerater where NetId is null")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

} // namespace net_interface_links_test
