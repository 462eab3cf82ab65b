// Decision points and routes on a hand-built chain a -> b -> c: loading from records, answers
// of IDecisionPoint and IRouting (next road, length from the point, links), routes without a
// decision point, lane-connector stores and highlighting, flow-ratio detachment, the marker
// triangle, keeping the place after a reshape, and the scene's finds and relations.
#include "NetItemFixture.h"

#include <QLineF>

#include "DecisionPoint.h"
#include "GDecisionPoint.h"
#include "GRouting.h"
#include "GVertex.h"
#include "LCStruct.h"
#include "NetItemType.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"

using namespace nettest;

namespace {
class RouteItemTest : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mA = addLink(1, {{0, 0, 0}, {60, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mB = addLink(2, {{110, 0, 0}, {200, 0, 0}}, {3.5, 3.5});
        mC = addLink(3, {{210, 0, 0}, {300, 0, 0}}, {3.5, 3.5});
        mAB = addConnector(12, mA, mB, {{0, 0}, {1, 1}});
        mBC = addConnector(23, mB, mC, {{0, 0}});
    }
    void TearDown() override
    {
        NetItemFixture::TearDown();
    }
    // A decision point record at (x, 0) on a with one route per link list.
    DecisionPoint* record(double x, const QList<QList<QList<Link*>>>& routes)
    {
        auto* point = new DecisionPoint();
        point->deciPointID = 77;
        point->deciPointName = QStringLiteral("dp");
        point->X = x;
        point->Y = 0;
        point->mpLink = mA->mpLink;
        long id = 500;
        for (const auto& sequences : routes) {
            auto* r = new Routing();
            r->routingID = ++id;
            r->routingName = QString::number(id);
            r->mllLink = sequences;
            r->mpDecisionPoint = point;
            point->mlRouting.append(r);
        }
        return point;
    }
    // The loaded point entered in the scene's list.
    GDecisionPoint* load(DecisionPoint* r)
    {
        auto* point = new GDecisionPoint(r);
        mScene->mlGDecisionPoint.append(point);
        return point;
    }
    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GLink* mC = nullptr;
    GConnector* mAB = nullptr;
    GConnector* mBC = nullptr;
};
} // namespace

TEST_F(RouteItemTest, LoadedPointAnswersAndItsRouteCountsFromThePoint)
{
    GDecisionPoint* point = load(record(50, {{{mA->mpLink, mB->mpLink, mC->mpLink}}}));
    ASSERT_NE(point->mpDecisionPoint, nullptr);
    EXPECT_EQ(point->id(), 77);
    EXPECT_EQ(point->name(), QStringLiteral("dp"));
    EXPECT_EQ(point->link(), static_cast<ILink*>(mA));
    EXPECT_EQ(point->fromGVertex(), mA->mlGVertex.at(0));
    EXPECT_EQ(point->toGVertex(), mA->mlGVertex.at(1));
    // The foot point nudges a handle of a horizontal segment by 1e-4 (as map tools do).
    EXPECT_NEAR(point->scaleFromToPos(), 50.0 / 60.0, 1e-5);
    EXPECT_NEAR(point->locate(), 50, 1e-9);
    EXPECT_NEAR(point->distance(Default), 50, 1e-6);
    EXPECT_TRUE(point->routingFLowRatios().isEmpty());
    EXPECT_EQ(mScene->findItemById(77, NetItemType::GDecisionType), point);
    EXPECT_EQ(mScene->findGDecisionPointByID(78), nullptr);

    ASSERT_EQ(point->routings().size(), 1);
    GRouting* route = point->mlGRouting.first();
    EXPECT_EQ(mScene->findGRoutingByID(501), route);
    EXPECT_EQ(route->deciPointId(), 77);
    EXPECT_EQ(mA->mlWithGRouting, (QList<GRouting*>{route}));
    const double expected = 50 + mAB->length() + 90 + mBC->length() + 90;
    EXPECT_NEAR(route->calcuLength(Default), expected, 1e-6);
    {
        ScaleGuard two(2.0);
        EXPECT_NEAR(route->calcuLength(Metric), 2 * expected, 1e-6);
        EXPECT_NEAR(point->distance(Metric), 100, 1e-6);
    }
    EXPECT_NEAR(route->zValue(), 1000000.001, 1e-9);

    // Next road along link, connector, link, connector, link.
    const struct
    {
        ISection* section;
        ISection* next;
    } cases[] = {{mA, mAB}, {mAB, mB}, {mB, mBC}, {mBC, mC}, {mC, nullptr}, {nullptr, mA}};
    for (const auto& c : cases)
        EXPECT_EQ(route->nextRoad(c.section), c.next);
    EXPECT_TRUE(route->contain(mBC));
    EXPECT_FALSE(route->contain(nullptr));
    EXPECT_EQ(route->getLinks(), (QList<ILink*>{mA, mB, mC}));
    EXPECT_TRUE(route->containsConnector(mBC));

    mScene->buildRelations();
    EXPECT_EQ(mA->mpGDecisionPoint, point);
    EXPECT_NEAR(mA->mrDeciPointDist, 50, 1e-9);
    EXPECT_EQ(mA->withGDeciPoint(), point);
    EXPECT_FALSE(mA->judgeIfMayCut());
    EXPECT_FALSE(mC->judgeIfMayCut()); // a route passes c
}

TEST_F(RouteItemTest, BrokenRoutesAreDroppedAndSharedJunctionsCountOnce)
{
    // Route 501: a, c (no connector) -> dropped from the record. Route 502: two sequences
    // sharing b.
    GDecisionPoint* point =
        load(record(50, {{{mA->mpLink, mC->mpLink}}, {{mA->mpLink, mB->mpLink}, {mB->mpLink, mC->mpLink}}}));
    ASSERT_EQ(point->mlGRouting.size(), 1);
    GRouting* route = point->mlGRouting.first();
    EXPECT_EQ(route->mId, 502);
    ASSERT_EQ(point->mpDecisionPoint->mlRouting.size(), 1);
    EXPECT_EQ(point->mpDecisionPoint->mlRouting.first()->routingID, 502);
    EXPECT_EQ(route->mlRoad, (QList<ISection*>{mA, mAB, mB, mBC, mC}));
    EXPECT_EQ(route->getLinks(), (QList<ILink*>{mA, mB, mC}));
    EXPECT_EQ(route->nextRoad(mB), mBC);
}

// A connector lists the routes that drive from its from link straight into its to link, each
// once however many of its sequences do.
TEST_F(RouteItemTest, AConnectorListsTheRoutesThroughItOnceEach)
{
    GDecisionPoint* point = load(record(50, {{{mA->mpLink, mB->mpLink, mC->mpLink}},
                                             {{mA->mpLink, mB->mpLink}, {mA->mpLink, mB->mpLink, mC->mpLink}},
                                             {{mA->mpLink, mB->mpLink}}}));
    ASSERT_EQ(point->mlGRouting.size(), 3);
    GRouting* all = mScene->findGRoutingByID(501);
    GRouting* twice = mScene->findGRoutingByID(502);
    GRouting* firstOnly = mScene->findGRoutingByID(503);
    ASSERT_TRUE(all && twice && firstOnly);
    EXPECT_EQ(mAB->withGRoutings(), (QList<GRouting*>{all, twice, firstOnly}));
    EXPECT_EQ(mBC->withGRoutings(), (QList<GRouting*>{all, twice}));
    // A connector whose links no sequence joins in its direction.
    GConnector* back = addConnector(32, mC, mB, {{0, 0}});
    EXPECT_TRUE(back->withGRoutings().isEmpty());
}

TEST_F(RouteItemTest, RouteWithoutDecisionPointHasDefinedAnswers)
{
    GRouting route(nullptr, OneRouting({mA, mB}));
    route.mId = ++GRouting::generId;
    route.buildRoadList();
    EXPECT_EQ(route.mId, 1000001);
    EXPECT_EQ(route.deciPointId(), 0);
    EXPECT_EQ(route.getRouting(), nullptr);
    EXPECT_NEAR(route.calcuLength(Default), 100 + mAB->length() + 90, 1e-6);
    std::unique_ptr<Routing> made(route.createRouting());
    EXPECT_EQ(made->mpDecisionPoint, nullptr);
    EXPECT_EQ(made->routingName, QString());
    ASSERT_EQ(made->mllLink.size(), 1);
    EXPECT_EQ(made->mllLink.first(), (QList<Link*>{mA->mpLink, mB->mpLink}));
    EXPECT_FALSE(route.shape().isEmpty());

    GRouting empty(nullptr, OneRouting());
    empty.buildRoadList();
    EXPECT_EQ(empty.calcuLength(Default), 0);
    EXPECT_TRUE(empty.getLinks().isEmpty());
    EXPECT_EQ(empty.nextRoad(mA), nullptr);
    EXPECT_TRUE(empty.shape().isEmpty());

    GRouting single(nullptr, OneRouting({mA}));
    single.buildRoadList();
    EXPECT_EQ(single.nextRoad(mA), nullptr);
    EXPECT_EQ(single.nextRoad(mB), nullptr);
}

TEST_F(RouteItemTest, LaneConnectorStoreDecidesWhatIsHighlighted)
{
    GRouting route(nullptr, OneRouting({mA, mB, mC}));
    route.buildRoadList();
    GLaneConnector* lane1 = mAB->gLaneConnectors().at(0);
    GLaneConnector* lane2 = mAB->gLaneConnectors().at(1);

    // Empty store: every lane connector of the passed connectors is used.
    route.selectGLinkAndGConnector(true);
    EXPECT_TRUE(lane1->isRoutingSelected());
    EXPECT_TRUE(lane2->isRoutingSelected());
    EXPECT_TRUE(mA->isRoutingSelected());
    EXPECT_EQ(lane1->mlGRouting, (QList<GRouting*>{&route}));

    // Only lane 2's pair allowed on a -> b.
    auto* only = new LCStruct();
    only->laneID1 = lane2->fromGLane()->id();
    only->laneID2 = lane2->toGLane()->id();
    route.mhLCStruct.insert(mAB->id(), only);
    route.selectGLinkAndGConnector(true);
    EXPECT_FALSE(lane1->isRoutingSelected());
    EXPECT_TRUE(lane1->mlGRouting.isEmpty());
    EXPECT_TRUE(lane2->isRoutingSelected());
    route.selectGLinkAndGConnector(false);
    EXPECT_FALSE(lane2->isRoutingSelected());
    EXPECT_FALSE(mA->isRoutingSelected());

    route.releaseLCStruct();
    route.buildLCS();
    EXPECT_EQ(route.mhLCStruct.values(mAB->id()).size(), 2);
    EXPECT_EQ(route.mhLCStruct.values(mBC->id()).size(), 1);
    route.releaseLCStruct();
    EXPECT_TRUE(route.mhLCStruct.isEmpty());

    // A sequence with a gap is cut back to the links before it.
    GRouting gap(nullptr, OneRouting({mA, mC, mB}));
    gap.buildLCS();
    EXPECT_EQ(gap.mlOneRouting.first().mlLink, (QList<GLink*>{mA}));
    EXPECT_TRUE(gap.mhLCStruct.isEmpty());
}

TEST_F(RouteItemTest, RemovingARouteDetachesItsFlowRatiosOnly)
{
    GDecisionPoint* point = load(record(50, {{{mA->mpLink, mB->mpLink}}, {{mA->mpLink, mB->mpLink, mC->mpLink}}}));
    ASSERT_EQ(point->mlGRouting.size(), 2);
    auto* interval = new RoutingFlowByInterval();
    for (long routingId : {501, 502}) {
        auto* row = new RoutingFLowRatio();
        row->routingID = routingId;
        row->ratio = 0.5;
        interval->mlRatio.append(row);
    }
    point->mpDecisionPoint->mlFlowInterval.append(interval);
    EXPECT_EQ(point->routingFLowRatios().size(), 2);

    GRouting* first = point->mlGRouting.first();
    point->removeGRouting(first);
    EXPECT_EQ(point->mlGRouting.size(), 1);
    EXPECT_EQ(point->mpDecisionPoint->mlRouting.size(), 1);
    ASSERT_EQ(interval->mlRatio.size(), 1);
    EXPECT_EQ(interval->mlRatio.first()->routingID, 502);
    ASSERT_EQ(interval->mlRatio2.size(), 1);
    EXPECT_EQ(interval->mlRatio2.first()->routingID, 501);
    EXPECT_EQ(point->routingFLowRatios().size(), 1);
}

TEST_F(RouteItemTest, MarkerIsAnEquilateralTrianglePointingDownTheSegment)
{
    GDecisionPoint* point = load(record(50, {}));
    const struct
    {
        QPointF from, to, tipDirection;
    } cases[] = {
        {{0, 0}, {60, 0}, {1, 0}},  // east
        {{0, 0}, {0, 60}, {0, 1}},  // straight down the screen
        {{0, 60}, {0, 0}, {0, -1}}, // straight up
    };
    for (const auto& c : cases) {
        point->mpDecisionPoint->mPoint1 = c.from;
        point->mpDecisionPoint->mPoint2 = c.to;
        const QPolygonF triangle = point->polygon();
        ASSERT_EQ(triangle.size(), 3);
        const QPointF at(point->mpDecisionPoint->X, point->mpDecisionPoint->Y);
        EXPECT_TRUE(pointNear(triangle.at(0), at + c.tipDirection * 2, 1e-9)); // half of 4 m ahead
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(QLineF(triangle.at(i), triangle.at((i + 1) % 3)).length(), 4, 1e-9);
    }
    // A segment of no length has no direction: no marker, no division by zero.
    point->mpDecisionPoint->mPoint2 = point->mpDecisionPoint->mPoint1;
    EXPECT_TRUE(point->polygon().isEmpty());
}

TEST_F(RouteItemTest, PointKeepsItsPlaceWhenTheLinkChanges)
{
    GDecisionPoint* point = load(record(50, {}));
    mScene->buildRelations();
    // The middle vertex moves up: the point goes to the foot of its former place.
    mA->mlGVertex.at(1)->setPos(60, -20);
    EXPECT_EQ(point->fromGVertex(), mA->mlGVertex.at(0));
    EXPECT_EQ(point->toGVertex(), mA->mlGVertex.at(1));
    const QPointF at = point->pos();
    EXPECT_NEAR(QLineF(QPointF(0, 0), at).angleTo(QLineF(QPointF(0, 0), QPointF(60, -20))), 0, 1e-6);
    EXPECT_NEAR(point->scaleFromToPos(), QLineF(QPointF(0, 0), at).length() / QLineF(0, 0, 60, -20).length(), 1e-9);

    // A segment of no length gives a defined relative place.
    point->setToGVertex(point->fromGVertex());
    point->calculateScaleFromToPos();
    EXPECT_EQ(point->scaleFromToPos(), 0);
}

TEST_F(RouteItemTest, VertexInsertMovesTheDecisionPointsHandlesAndRemovalRefusesWhileItStands)
{
    GDecisionPoint* point = load(record(50, {}));
    // Removing a vertex of a link carrying a decision point is refused; ends always are.
    EXPECT_FALSE(mA->removeGVertxt(mA->mlGVertex.at(1)));
    EXPECT_FALSE(mB->removeGVertxt(mB->mlGVertex.first()));
    EXPECT_EQ(mA->mlGVertex.size(), 3);

    // New vertex between the from-vertex and the point: it becomes the from-vertex.
    const struct
    {
        double x;
        bool becomesFrom;
    } cases[] = {{30, true}, {55, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        GVertex* after = point->fromGVertex();
        auto* record = new Vertex(900 + long(c.x), c.x, 0);
        auto* added = new GVertex(mA, record);
        mA->insertGVertex(after, added);
        EXPECT_EQ(mA->mlGVertex.indexOf(added), mA->mlGVertex.indexOf(after) + 1);
        EXPECT_EQ(mA->mpLink->mlVertex.indexOf(record), mA->mlGVertex.indexOf(added));
        EXPECT_EQ(c.becomesFrom ? point->fromGVertex() : point->toGVertex(), added);
    }
    EXPECT_EQ(mA->mlGVertex.size(), 5);
    EXPECT_EQ(mA->mlGLane.first()->centerPoints()->size(), 5);
}

TEST_F(RouteItemTest, BareLinkVertexRemovalAndCutJudgement)
{
    GLink* bare = addLink(9, {{0, 50, 0}, {40, 50, 0}, {80, 50, 0}}, {3.5});
    EXPECT_TRUE(bare->judgeIfMayCut());
    EXPECT_TRUE(bare->removeGVertxt(bare->mlGVertex.at(1)));
    EXPECT_EQ(bare->mlGVertex.size(), 2);
    EXPECT_EQ(bare->mpLink->mlVertex.size(), 2);
    EXPECT_NEAR(bare->mpLink->length, 80, 1e-12);
    EXPECT_FALSE(bare->removeGVertxt(bare->mlGVertex.at(1))); // now an end
}
