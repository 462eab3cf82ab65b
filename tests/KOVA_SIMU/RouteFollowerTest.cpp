// The route follower on its own: walking a route's roads from its decision point to its end, a
// road off the route ending the route instead of sending the vehicle back to the route's first
// road, the lane pairs of the next connector (and the route's table filled once for every vehicle
// on it), the share draw and the re-route request.
#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <algorithm>

#include "CrossroadsVehiclesFixture.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "LCStruct.h"
#include "RouteFollower.h"
#include "RunImage.h"

namespace routefollowertest {

class RouteFollowerTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        gpScene->buildRelations();
        ASSERT_TRUE(mLink->mpGDecisionPoint);
        mRoutes = mLink->mpGDecisionPoint->mlGRouting;
        ASSERT_EQ(mRoutes.size(), 3);
        for (GRouting* route : mRoutes)
            ASSERT_GE(route->mlRoad.size(), 3) << "link, connector, link at least";
    }

    // The connector a route takes after the approach link.
    GConnector* firstConnector(GRouting* route) const { return runimage::gConnector(route->nextRoad(mLink)); }

    QList<GRouting*> mRoutes;
};

TEST_F(RouteFollowerTest, WalksEveryRouteToItsEndAndThenDropsIt)
{
    for (GRouting* route : mRoutes) {
        RouteFollower follower;
        follower.takeRouting(route, mLink);
        ASSERT_EQ(follower.routing(), route);
        ASSERT_EQ(follower.nextRoad(), route->mlRoad.at(1)) << "route " << route->mId;
        // The vehicle enters each road in turn; the road it is on asks for the one after it.
        const QList<ISection*> roads = route->mlRoad;
        for (int i = 1; i + 1 < roads.size(); ++i) {
            follower.setNextRoad(nullptr);
            follower.continueRoute(roads.at(i));
            EXPECT_EQ(follower.routing(), route) << "route " << route->mId << ", road " << i;
            EXPECT_EQ(follower.nextRoad(), roads.at(i + 1)) << "route " << route->mId << ", road " << i;
        }
        // The last road has none after it: the route is done.
        follower.setNextRoad(nullptr);
        follower.continueRoute(roads.last());
        EXPECT_EQ(follower.routing(), nullptr) << "route " << route->mId;
        EXPECT_EQ(follower.nextRoad(), nullptr) << "route " << route->mId;
    }
}

TEST_F(RouteFollowerTest, ARoadOffTheRouteEndsItAndAChosenNextRoadIsKept)
{
    GRouting* route = mRoutes.at(0);
    // A road the route does not pass: another route's connector off the approach.
    ISection* off = nullptr;
    for (GRouting* other : mRoutes)
        if (!route->contain(other->nextRoad(mLink)))
            off = other->nextRoad(mLink);
    ASSERT_TRUE(off) << "the routes leave the approach by different connectors";
    ASSERT_NE(route->nextRoad(off), nullptr) << "the route's own answer would be its first road";

    RouteFollower follower;
    follower.takeRouting(route, off);
    EXPECT_EQ(follower.routing(), route) << "the drawn route is taken";
    EXPECT_EQ(follower.nextRoad(), nullptr) << "not the route's first road";
    follower.continueRoute(off);
    EXPECT_EQ(follower.routing(), nullptr);
    EXPECT_EQ(follower.nextRoad(), nullptr);

    // With a next road already chosen the route is not asked, even on a road off it.
    follower.takeRouting(route, mLink);
    ISection* chosen = follower.nextRoad();
    follower.continueRoute(off);
    EXPECT_EQ(follower.routing(), route);
    EXPECT_EQ(follower.nextRoad(), chosen);

    // A null route (a drawn id the scene lacks) ends the route and keeps the next road.
    follower.takeRouting(nullptr, mLink);
    EXPECT_EQ(follower.routing(), nullptr);
    EXPECT_EQ(follower.nextRoad(), chosen);
    follower.clear();
    EXPECT_EQ(follower.nextRoad(), nullptr);
}

TEST_F(RouteFollowerTest, LanePairsOfTheNextConnectorAndTheTableFilledOnceForTheRoute)
{
    GRouting* route = mRoutes.at(0);
    GConnector* connector = firstConnector(route);
    ASSERT_TRUE(connector);
    ASSERT_FALSE(connector->gLaneConnectors().isEmpty());
    QList<QPair<long, long>> all;
    for (GLaneConnector* lc : connector->gLaneConnectors())
        all.append({lc->fromGLane()->id(), lc->toGLane()->id()});

    RouteFollower follower;
    EXPECT_TRUE(follower.routeLanePairs(true).isEmpty()) << "no route";
    follower.takeRouting(route, mLink);
    QList<QPair<long, long>> stored;
    for (const LCStruct* pair : route->mhLCStruct.values(connector->id()))
        stored.append({pair->laneID1, pair->laneID2});
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(follower.routeLanePairs(false), stored);

    // The next road is a link: no pairs.
    follower.setNextRoad(connector->toGLink());
    EXPECT_TRUE(follower.routeLanePairs(true).isEmpty());

    // A connector the route lists no pair for: nothing without addAll; with it every lane
    // connection of the connector, kept in the route's table for the next vehicle, once.
    qDeleteAll(route->mhLCStruct.takeAll(connector->id()));
    follower.setNextRoad(connector);
    EXPECT_TRUE(follower.routeLanePairs(false).isEmpty());
    QList<QPair<long, long>> added = follower.routeLanePairs(true);
    std::sort(added.begin(), added.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(added, all);
    RouteFollower next;
    next.takeRouting(route, mLink);
    EXPECT_EQ(next.routeLanePairs(true).size(), all.size()) << "no second copy";
    EXPECT_EQ(route->mhLCStruct.values(connector->id()).size(), all.size());
}

TEST(RouteFollowerDraw, TheRunningShareAboveTheRandomNumberModulo100Wins)
{
    const QList<QPair<long, double>> shares{{11, 0}, {12, 1}, {13, 1}};
    struct Case
    {
        long random;
        long id;
    } cases[] = {{0, 12}, {49, 12}, {50, 13}, {99, 13}, {100, 12}, {150, 13}, {-1, 13}, {-51, 12}};
    for (const Case& c : cases) {
        long id = 0;
        EXPECT_TRUE(RouteFollower::drawByShares(shares, c.random, id)) << c.random;
        EXPECT_EQ(id, c.id) << "random " << c.random << ": a share of 0 is never drawn";
    }
    long untouched = 7;
    EXPECT_FALSE(RouteFollower::drawByShares({{11, 0}, {12, 0}}, 3, untouched));
    EXPECT_FALSE(RouteFollower::drawByShares({}, 3, untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(RouteFollowerState, AReRouteIsTakenOnceAndTheTargetLanesAreKept)
{
    RouteFollower follower;
    EXPECT_FALSE(follower.takeReRoute());
    follower.requestReRoute();
    follower.requestReRoute();
    EXPECT_TRUE(follower.reRouteDue());
    EXPECT_TRUE(follower.takeReRoute());
    EXPECT_FALSE(follower.takeReRoute()) << "one request, one re-route";

    follower.setRouteTargetLanes({2, 0});
    EXPECT_EQ(follower.routeTargetLanes(), (QList<int>{2, 0}));
    follower.clearRouteTargetLanes();
    EXPECT_TRUE(follower.routeTargetLanes().isEmpty());
    EXPECT_FALSE(follower.laneConnectorChosen());
    follower.setLaneConnectorChosen(true);
    EXPECT_TRUE(follower.laneConnectorChosen());
}

} // namespace routefollowertest
