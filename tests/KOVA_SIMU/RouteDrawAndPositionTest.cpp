// The route draw at a decision point (the interval that holds the present, the point's own
// shares without one, a fixed seed giving the shares within binomial bounds), and the position
// queries of a vehicle placed on a link or a lane connector, before and after a move.
#include <gtest/gtest.h>

#include <QList>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "CrossroadsVehiclesFixture.h"
#include "CustomerSimulator.h"
#include "DecisionPoint.h"
#include "DrivingTestAccess.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLaneConnector.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "ObstaclesAhead.h"
#include "RandomNumberManager.h"
#include "RouteDrawAccess.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RunImage.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace routedrawandpositiontest {

class RouteDrawTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        gpScene->buildRelations();
        mPoint = mLink->mpGDecisionPoint;
        ASSERT_TRUE(mPoint && mPoint->mpDecisionPoint);
        mRoutes = mPoint->mlGRouting;
        ASSERT_EQ(mRoutes.size(), 3);
        kovatest::runSettings().simuAccuracy = 10;
        gRandomNumberManager.setSeed(777);
        gRandomNumberManager.init();
        mVehicle = place(0, 40);
    }

    // The decision point's intervals replaced by ones ending at the given seconds, each with the
    // shares of the three routes.
    void setIntervals(const QList<QPair<int, QList<double>>>& intervals)
    {
        QList<RoutingFlowByInterval*>& list = mPoint->mpDecisionPoint->mlFlowInterval;
        qDeleteAll(list);
        list.clear();
        for (const auto& entry : intervals) {
            auto* interval = new RoutingFlowByInterval;
            interval->endTime = entry.first;
            for (int k = 0; k < 3; ++k) {
                auto* ratio = new RoutingFLowRatio;
                ratio->routingID = mRoutes.at(k)->mId;
                ratio->ratio = entry.second.at(k);
                interval->mlRatio.append(ratio);
            }
            list.append(interval);
        }
    }
    void setOwnShares(double a, double b, double c)
    {
        mRoutes.at(0)->mrProportion = a;
        mRoutes.at(1)->mrProportion = b;
        mRoutes.at(2)->mrProportion = c;
    }
    // The route (index among the point's three, -1 for none) drawn at simulated second t with the
    // vehicle's random number at position cursor.
    int drawAt(double seconds, long cursor = 0)
    {
        kovatest::runClock().setBatchNumber(static_cast<int>(seconds * kovatest::runSettings().simuAccuracy));
        VehicleDriving* d = mVehicle->driver();
        d->vehicleRecord()->mRandIndex = cursor;
        d->route().setRouting(nullptr);
        VehicleDrivingRouteDrawAccess::draw(d, mPoint);
        return mRoutes.indexOf(d->route().routing());
    }

    GDecisionPoint* mPoint = nullptr;
    QList<GRouting*> mRoutes;
    GVehicle* mVehicle = nullptr;
};

TEST_F(RouteDrawTest, TheIntervalHoldingThePresentGivesTheSharesAndThePointsOwnAfterTheLast)
{
    // Each share set sends everything one way, so the set used shows in the route. At exactly the
    // last end no interval ends later and nothing is drawn.
    setIntervals({{600, {1, 0, 0}}, {1200, {0, 1, 0}}});
    setOwnShares(0, 0, 1);
    struct Case
    {
        double seconds;
        int route;
    } cases[] = {{0, 0}, {300, 0}, {599.9, 0}, {600, 1}, {900, 1}, {1200, -1}, {1200.1, 2}, {5000, 2}};
    for (const Case& c : cases)
        for (long cursor : {0L, 1L, 2L, 17L})
            EXPECT_EQ(drawAt(c.seconds, cursor), c.route) << "t = " << c.seconds << " s, cursor " << cursor;

    // Without intervals the point's own shares always hold.
    setIntervals({});
    EXPECT_EQ(drawAt(100), 2);
}

TEST_F(RouteDrawTest, AFixedSeedDrawsTheSharesWithinBinomialBoundsAndRepeatsItself)
{
    setIntervals({{600, {1, 0, 0}}, {1200, {1, 3, 0}}});
    setOwnShares(1, 1, 1);
    const int n = 2000;
    QList<int> first;
    int counts[3] = {0, 0, 0};
    for (long cursor = 0; cursor < n; ++cursor) {
        const int taken = drawAt(900, cursor);
        ASSERT_GE(taken, 0) << "cursor " << cursor;
        first.append(taken);
        ++counts[taken];
    }
    // p = 0.25 for the first route: 4 standard deviations of a binomial of n draws.
    const double sd = std::sqrt(n * 0.25 * 0.75);
    EXPECT_NEAR(counts[0], n * 0.25, 4 * sd);
    EXPECT_NEAR(counts[1], n * 0.75, 4 * sd);
    EXPECT_EQ(counts[2], 0) << "a share of 0 is never drawn";

    // The same seed and the same random positions give every vehicle its route again.
    gRandomNumberManager.setSeed(777);
    gRandomNumberManager.init();
    for (long cursor = 0; cursor < n; ++cursor)
        ASSERT_EQ(drawAt(900, cursor), first.at(int(cursor))) << "cursor " << cursor;
}

TEST_F(RouteDrawTest, ADrawThatFindsNothingOrAnUnknownRouteLeavesTheNextRoad)
{
    VehicleDriving* d = mVehicle->driver();
    ISection* marker = mRoutes.at(1)->nextRoad(mLink);
    ASSERT_TRUE(marker);

    // All shares 0: nothing is drawn, the routing and the next road stay.
    setIntervals({{1200, {0, 0, 0}}});
    d->route().setRouting(mRoutes.at(1));
    d->route().setNextRoad(marker);
    kovatest::runClock().setBatchNumber(100 * kovatest::runSettings().simuAccuracy);
    VehicleDrivingRouteDrawAccess::draw(d, mPoint);
    EXPECT_EQ(d->route().routing(), mRoutes.at(1));
    EXPECT_EQ(d->route().nextRoad(), marker);

    // A share for a routing the scene does not hold: the routing goes, the next road stays.
    setIntervals({{1200, {1, 0, 0}}});
    mPoint->mpDecisionPoint->mlFlowInterval.first()->mlRatio.first()->routingID = 987654;
    VehicleDrivingRouteDrawAccess::draw(d, mPoint);
    EXPECT_EQ(d->route().routing(), nullptr);
    EXPECT_EQ(d->route().nextRoad(), marker);

    // A drawn route takes the road after the current one with it.
    setIntervals({{1200, {0, 0, 1}}});
    VehicleDrivingRouteDrawAccess::draw(d, mPoint);
    EXPECT_EQ(d->route().routing(), mRoutes.at(2));
    EXPECT_EQ(d->route().nextRoad(), mRoutes.at(2)->nextRoad(mLink));

    // A null point or one without routes changes nothing.
    d->route().setRouting(mRoutes.at(0));
    VehicleDrivingRouteDrawAccess::draw(d, nullptr);
    EXPECT_EQ(d->route().routing(), mRoutes.at(0));
}

// ---------------------------------------------------------------------------------------------
// Position queries
// ---------------------------------------------------------------------------------------------

class PositionQueryTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        gpScene->buildRelations();
        ASSERT_TRUE(mLink->mpGDecisionPoint);
        mExit = GLink::iToGLink(mBuilt.exitLinks.first());
        ASSERT_TRUE(mExit && !mExit->mpGDecisionPoint);
        GConnector* connector = mLink->mlToGConnector.first();
        mLaneConnector = connector->gLaneConnectors().first();
    }
    GVehicle* onLaneConnector(double driven)
    {
        GVehicle* v = pooledVehicle(mLaneConnector, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setDrivenDistance(driven);
        return v;
    }
    GVehicle* onExit(double driven)
    {
        GVehicle* v = pooledVehicle(mExit, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setDrivenDistance(driven);
        return v;
    }

    GLink* mExit = nullptr;
    GLaneConnector* mLaneConnector = nullptr;
};

TEST_F(PositionQueryTest, QueriesOnALinkAndOnALaneConnector)
{
    struct Case
    {
        const char* name;
        std::function<GVehicle*()> make;
        bool onLink;
        bool decisionPointAnswer;
    };
    const Case cases[] = {
        {"entry link with a decision point", [&] { return place(1, 50); }, true, true},
        {"exit link, just entered", [&] { return onExit(0.5); }, true, true},
        {"exit link, driven on", [&] { return onExit(30); }, true, false},
        {"lane connector, just entered", [&] { return onLaneConnector(0); }, false, true},
        {"lane connector, driven on", [&] { return onLaneConnector(12); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* v = c.make();
        VehicleDriving* d = v->driver();
        ISection* road = d->getCurrRoad();
        ASSERT_TRUE(road);
        if (c.onLink) {
            GLink* link = runimage::gLink(road);
            ASSERT_TRUE(link);
            EXPECT_EQ(runimage::gConnector(road), nullptr);
            EXPECT_EQ(d->currLane(), link->mlGLane.at(d->laneNumber()));
            EXPECT_EQ(d->currLaneConnector(), nullptr);
        } else {
            EXPECT_EQ(runimage::gLink(road), nullptr);
            EXPECT_EQ(runimage::gConnector(road), mLaneConnector->gConnector());
            EXPECT_EQ(d->currLane(), nullptr);
            EXPECT_EQ(d->currLaneConnector(), mLaneConnector);
        }
        EXPECT_EQ(d->isHavingDeciPointOnLink(), c.decisionPointAnswer);
    }
    EXPECT_EQ(runimage::gLink(static_cast<ISection*>(nullptr)), nullptr);
    EXPECT_EQ(runimage::gConnector(static_cast<ISection*>(nullptr)), nullptr);
}

// The distance to the decision point ahead: from the lane's end less the point's distance before
// the link's end, for the point of the route followed or else the link's own; none (-1, the lane's
// end not asked) off the link of the point, off a link, without a road or with a route whose point
// lies on another link.
TEST_F(PositionQueryTest, TheDecisionPointAheadIsTheRoutesOrTheLinksOwnOnItsLink)
{
    GDecisionPoint* point = mLink->mpGDecisionPoint;
    ASSERT_FALSE(point->mlGRouting.isEmpty());
    GRouting* route = point->mlGRouting.first();
    ASSERT_EQ(route->decisionPoint(), point);
    const double toEnd = 500;
    const double beforeEnd = mLink->length() - point->distance();
    ASSERT_GT(beforeEnd, 0);
    struct Case
    {
        const char* name;
        ISection* road;
        GRouting* routing;
        double expected;
    };
    const Case cases[] = {
        {"the link's own point", mLink, nullptr, toEnd - beforeEnd},
        {"the point of the route followed", mLink, route, toEnd - beforeEnd},
        {"a link without a point", mExit, nullptr, -1},
        {"a route whose point lies on another link", mExit, route, -1},
        {"a connector", mLaneConnector->gConnector(), nullptr, -1},
        {"no road", nullptr, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        const double answer = ObstaclesAhead::toDecisionPoint(c.road, c.routing, [&] {
            ++asked;
            return toEnd;
        });
        EXPECT_NEAR(answer, c.expected, 1e-9);
        EXPECT_EQ(asked, c.expected < 0 ? 0 : 1) << "the lane's end is asked only for a point ahead";
    }
}

TEST_F(PositionQueryTest, AMovedVehicleIsListedOnItsNewLaneObjectAtOnceFrontMostFirst)
{
    GVehicle* near = place(0, 20);
    GVehicle* far = place(0, 80);
    RunContext::vehicles().put(near, mLink, true);
    RunContext::vehicles().put(far, mLink, true);
    RunContext::vehicles().calcGVehicleOnLane();
    ASSERT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)), (QList<GVehicle*>{far, near}));

    // Onto the other lane, the nearer one further along: the new lane's list is in order and the
    // old one no longer holds them.
    ASSERT_TRUE(near->driver()->moveToLane(lane(1), 90));
    ASSERT_TRUE(far->driver()->moveToLane(lane(1), 60));
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(1)), (QList<GVehicle*>{near, far}));
    EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(0)).isEmpty());
    EXPECT_EQ(near->driver()->currLane(), lane(1));

    // Onto a lane connector: listed there, gone from the link's lanes.
    ASSERT_TRUE(far->driver()->moveToLaneConnector(mLaneConnector, 3));
    EXPECT_EQ(RunContext::vehicles().lGVehileInSameGLC(mLaneConnector), QList<GVehicle*>{far});
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(1)), QList<GVehicle*>{near});
    EXPECT_EQ(far->driver()->currLaneConnector(), mLaneConnector);
    EXPECT_EQ(far->driver()->currLane(), nullptr);
}

// A plug-in simulator that names the vehicle a test sets in its error check.
class NamingSimulator : public CustomerSimulator
{
public:
    IVehicle* checkIfErrorForSelfOrOthers(IVehicle*) override { return mpNamed; }
    IVehicle* mpNamed = nullptr;
};

TEST_F(PositionQueryTest, TheErrorCheckStopsTheVehicleOrFlagsTheOneThePlugInNames)
{
    enum class Named { Nobody, Itself, Other };
    struct Case
    {
        const char* name;
        bool withSimulator;
        Named named;
        bool selfRuns;
        bool otherFlagged;
    };
    const Case cases[] = {
        {"no plug-in simulator", false, Named::Itself, true, false},
        {"nobody named", true, Named::Nobody, true, false},
        {"the vehicle itself", true, Named::Itself, false, false},
        {"another vehicle", true, Named::Other, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* self = place(0, 30);
        GVehicle* other = place(1, 60);
        RunContext::vehicles().put(self, mLink, true);
        NamingSimulator simulator;
        simulator.mpNamed = c.named == Named::Itself  ? static_cast<IVehicle*>(self)
                            : c.named == Named::Other ? static_cast<IVehicle*>(other)
                                                      : nullptr;
        VehicleDriving* d = self->driver();
        d->plugin().setSimulator(c.withSimulator ? &simulator : nullptr);
        d->checkIfError();
        d->plugin().setSimulator(nullptr);
        EXPECT_EQ(self->isStarted(), c.selfRuns);
        EXPECT_EQ(d->getCurrRoad() != nullptr, c.selfRuns) << "a stopped vehicle leaves its road";
        EXPECT_FALSE(DrivingAccess::isError(*d));
        EXPECT_EQ(DrivingAccess::isError(*other->driver()), c.otherFlagged);
        EXPECT_TRUE(other->isStarted()) << "the other vehicle stops at its own next step";
    }
}

// The vehicle a plug-in names is stepped by its own worker, which may run beside the worker whose
// check names it: that worker reads the flag while the other writes it (a data race for
// ThreadSanitizer while the flag was a plain bool), and sees it.
TEST_F(PositionQueryTest, TheVehicleNamedByAnotherVehiclesErrorCheckSeesTheFlagOnItsOwnWorker)
{
    GVehicle* self = place(0, 30);
    GVehicle* other = place(1, 60);
    RunContext::vehicles().put(self, mLink, true);
    NamingSimulator simulator;
    simulator.mpNamed = other;
    VehicleDriving* d = self->driver();
    d->plugin().setSimulator(&simulator);
    std::atomic<bool> seen{false};
    std::thread ownWorker([&] {
        while (!DrivingAccess::isError(*other->driver()))
            std::this_thread::yield();
        seen = true;
    });
    d->checkIfError();
    ownWorker.join();
    d->plugin().setSimulator(nullptr);
    EXPECT_TRUE(seen.load());
    EXPECT_TRUE(self->isStarted());
    EXPECT_TRUE(other->isStarted()) << "the other vehicle stops at its own next step";
}

} // namespace routedrawandpositiontest
