// The route follower on its own: walking a route's roads from its decision point to its end, a
// road off the route ending the route instead of sending the vehicle back to the route's first
// road, the lane pairs of the next connector (and the route's table filled once for every vehicle
// on it), the share draw and the re-route request; and the route following it does with what the
// vehicle hands it (the next road, the target lanes, the lane connector ahead, an assigned route),
// without a vehicle around it.
#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <algorithm>

#include "BusStopProcedure.h"
#include "CrossroadsVehiclesFixture.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "LCStruct.h"
#include "LaneChanger.h"
#include "MotionState.h"
#include "NeighbourPart.h"
#include "PluginPart.h"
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

// The parts of a vehicle the route following reads and writes, and its answers to the questions,
// counted.
struct HandedVehicle : RouteFollower::Asks
{
    long randomNumber() override
    {
        ++randomAsks;
        return random;
    }
    double toLaneEnd() override { return 1000; }
    bool hookDue(int) override
    {
        ++hookAsks;
        return false; // no plug-in simulator to ask
    }

    MotionState motion;
    PluginPart plugin;
    LaneChanger change;
    busstops::BusStopProcedure busStop;
    NeighbourPart neighbours;
    // No running vehicle and no record: the follower is made alone.
    const VehicleParts parts = [this] {
        VehicleParts p;
        p.motion = &motion;
        p.plugin = &plugin;
        p.change = &change;
        p.busStop = &busStop;
        p.neighbours = &neighbours;
        return p;
    }();
    long random = 0;
    int randomAsks = 0;
    int hookAsks = 0;
};

TEST_F(RouteFollowerTest, ChoosesTheRoadAheadAndTheTargetLanesFromWhatItIsHanded)
{
    const double decisionAt = mLink->mrDeciPointDist;
    ASSERT_GT(decisionAt, 1);
    // The lanes of the approach each route leaves it from, by the route's lane pairs.
    auto routeLanes = [&](GRouting* route) {
        QList<int> lanes;
        for (const LCStruct* pair : route->mhLCStruct.values(firstConnector(route)->id()))
            for (int i = 0; i < mLink->mlGLane.size(); ++i)
                if (mLink->mlGLane.at(i)->id() == pair->laneID1 && !lanes.contains(i))
                    lanes.append(i);
        std::sort(lanes.begin(), lanes.end());
        return lanes;
    };
    struct Case
    {
        const char* name;
        double distanceInRoad;
        long random;
        bool expectsRoute; // a route drawn, with its connector next and its lanes as the targets
    };
    const Case cases[] = {
        {"before the decision point the vehicle waits", decisionAt - 1, 0, false},
        {"past it a route is drawn", decisionAt + 1, 0, true},
        {"another random number", decisionAt + 1, 57, true},
        {"and another", decisionAt + 1, 99, true},
    };
    for (const Case& c : cases) {
        HandedVehicle v;
        RouteFollower follower;
        follower.bind(v.parts, v);
        v.random = c.random;
        v.motion.setDistanceInRoad(c.distanceInRoad);
        RoadAndSegmIndex index{mLink, lane(0), nullptr, nullptr, 0};
        ISection* next = follower.chooseNextRoad(index, false, false);
        EXPECT_EQ(v.hookAsks, 1) << c.name << ": the plug-in's hook is asked about first";
        if (!c.expectsRoute) {
            EXPECT_EQ(next, nullptr) << c.name;
            EXPECT_EQ(follower.routing(), nullptr) << c.name;
            EXPECT_EQ(v.randomAsks, 0) << c.name;
            continue;
        }
        GRouting* route = follower.routing();
        ASSERT_TRUE(route) << c.name;
        EXPECT_TRUE(mRoutes.contains(route)) << c.name;
        EXPECT_GE(v.randomAsks, 1) << c.name;
        EXPECT_EQ(next, firstConnector(route)) << c.name;
        EXPECT_EQ(follower.nextRoad(), next) << c.name;
        QList<int> targets = v.change.targetLanes();
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ(targets, routeLanes(route)) << c.name;
        EXPECT_EQ(follower.routeTargetLanes(), v.change.targetLanes()) << c.name << ": the route keeps them too";

        // The lane connector into the route's connector from the own lane, one the route allows,
        // set on the position.
        const int own = targets.first();
        v.motion.setLaneNumber(own);
        RoadAndSegmIndex on{mLink, lane(own), nullptr, nullptr, 0};
        follower.chooseLaneConnector(on);
        GLaneConnector* taken = v.motion.own().mpLaneConnector;
        ASSERT_TRUE(taken) << c.name;
        EXPECT_EQ(on.mpLaneConnector, taken) << c.name;
        EXPECT_TRUE(follower.laneConnectorChosen()) << c.name;
        EXPECT_EQ(taken->fromGLane(), mLink->mlGLane.at(own)) << c.name;
        EXPECT_TRUE(route->mhLCStruct.values(next->id()).size() > 0) << c.name;
        bool allowed = false;
        for (const LCStruct* pair : route->mhLCStruct.values(next->id()))
            allowed = allowed || (pair->laneID1 == taken->fromGLane()->id() && pair->laneID2 == taken->toGLane()->id());
        EXPECT_TRUE(allowed) << c.name;

        // On the connector the next road is the link it leads to, and the lane number becomes
        // that of the lane connector's to-lane there.
        GConnector* connector = runimage::gConnector(next);
        RoadAndSegmIndex across{connector, nullptr, taken, nullptr, 0};
        follower.setRouting(nullptr);
        follower.setNextRoad(nullptr);
        EXPECT_EQ(follower.chooseNextRoad(across, false, false), connector->toGLink()) << c.name;
        EXPECT_EQ(v.motion.laneNumber(), connector->toGLink()->mlGLane.indexOf(taken->toGLane())) << c.name;
    }

    // Without a road there is nothing ahead, and nothing is asked.
    HandedVehicle v;
    RouteFollower follower;
    follower.bind(v.parts, v);
    RoadAndSegmIndex nowhere;
    EXPECT_EQ(follower.chooseNextRoad(nowhere, false, false), nullptr);
    EXPECT_EQ(v.hookAsks, 0);
}

TEST_F(RouteFollowerTest, AnAssignedRouteIsTakenOnlyWhereItHoldsTheVehiclesRoad)
{
    HandedVehicle v;
    RouteFollower follower;
    follower.bind(v.parts, v);
    GRouting* route = mRoutes.at(0);
    v.motion.setDistanceInRoad(mLink->mrDeciPointDist + 1);

    // A route that does not hold the road (the vehicle stands on another route's connector) is
    // refused and changes nothing.
    ISection* off = nullptr;
    for (GRouting* other : mRoutes)
        if (!route->contain(other->nextRoad(mLink)))
            off = other->nextRoad(mLink);
    ASSERT_TRUE(off);
    RoadAndSegmIndex there{off, nullptr, nullptr, nullptr, 0};
    EXPECT_FALSE(follower.assign(route, there));
    EXPECT_EQ(follower.routing(), nullptr);

    // On the approach it is followed from there: its connector is next.
    RoadAndSegmIndex index{mLink, lane(0), nullptr, nullptr, 0};
    EXPECT_TRUE(follower.assign(route, index));
    EXPECT_EQ(follower.routing(), route);
    EXPECT_EQ(follower.nextRoad(), firstConnector(route));
    EXPECT_EQ(v.randomAsks, 0) << "nothing drawn for an assigned route";

    // None: neither a route nor a next road.
    EXPECT_TRUE(follower.assign(nullptr, index));
    EXPECT_EQ(follower.routing(), nullptr);
    EXPECT_EQ(follower.nextRoad(), nullptr);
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
        EXPECT_TRUE(routechoice::drawByShares(shares, c.random, id)) << c.random;
        EXPECT_EQ(id, c.id) << "random " << c.random << ": a share of 0 is never drawn";
    }
    long untouched = 7;
    EXPECT_FALSE(routechoice::drawByShares({{11, 0}, {12, 0}}, 3, untouched));
    EXPECT_FALSE(routechoice::drawByShares({}, 3, untouched));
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
