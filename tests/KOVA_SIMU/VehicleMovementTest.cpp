// Vehicles moving through the sample crossroads, driven batch by batch through
// GVehicle::driving without threads: the advance per batch, the crossing from an approach onto
// its connector and the exit link of the route, the route choice at the decision point (share
// balancing within an interval, the draw by shares after the last one), the sub-steps at the
// coarse accuracies, lane-change traces, leaving the network, the speed-and-position history with
// its derived speeds, and the heading.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QLineF>
#include <QtMath>
#include <cmath>
#include <memory>

#include "CautionReactions.h"
#include "CustomerSimulator.h"
#include "DecisionPoint.h"
#include "DrivingTestAccess.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRouting.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "IReduceSpeedArea.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "LCStruct.h"
#include "Lane.h"
#include "NetInterface.h"
#include "NetUnits.h"
#include "OnlineRecords.h"
#include "RandomNumberManager.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "SpeedTracing.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace vehicle_movement_test {

// A plug-in that may take a batch over and records the lane objects a vehicle leaves for.
class MovementSimulator : public CustomerSimulator
{
public:
    void beforeNextPoint(IVehicle*, bool& keepOn) override
    {
        ++mBeforeNextPointCalls;
        if (mTakeOver)
            keepOn = false;
    }
    void leaveForNextLaneObj(IVehicle*, ILaneObject* current, ILaneObject* next) override
    {
        mLeaves.append(qMakePair(current, next));
    }
    // Pins the speed of every step while mHeldSpeed is not negative.
    bool reSetSpeed(IVehicle*, double& inOutSpeed) override
    {
        if (mHeldSpeed < 0)
            return false;
        inOutSpeed = mHeldSpeed;
        return true;
    }
    double mHeldSpeed = -1;
    bool mTakeOver = false;
    int mBeforeNextPointCalls = 0;
    QList<QPair<ILaneObject*, ILaneObject*>> mLeaves;
};

class MovementPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    MovementSimulator mSimulator;
};

class VehicleMovementTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mNet = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mNet.ok()) << mNet.error.toStdString();
        gpScene->buildRelations();
        kovatest::runSettings().simuAccuracy = 10;
        RunContext::setPluginCallsBySteps(false);
    }
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        for (GVehicle* v : mVehicles) {
            if (v->scene())
                v->scene()->removeItem(v);
            v->clearTrace();
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mVehicles.clear();
        SimuNetFixture::TearDown();
    }

    static VehicleType carType()
    {
        VehicleType type;
        type.vehicleTypeCode = 1;
        type.vehicleTypeName = QStringLiteral("car");
        type.width = 2;
        type.widthSD = 0;
        type.Length = 4.5;
        type.lengthSD = 0;
        return type;
    }

    // A reduced-speed area of 20 m on lane 0 of the link from location metres, giving type 1 kmh
    // (no spread) from 0 to 3600 s.
    bool addReduceSpeedArea(GLink* link, double location, double kmh)
    {
        Online::DynaReduceSpeedVehiTypeParam car;
        car.vehicleTypeCode = 1;
        car.avgSpeed = kmh;
        car.speedSD = 0;
        Online::DynaReduceSpeedIntervalParam interval;
        interval.startTime = 0;
        interval.endTime = 3600;
        interval.mlReduceSpeedVehicleTypeParam = {car};
        Online::DynaReduceSpeedAreaParam param;
        param.roadId = link->id();
        param.laneNumber = 0;
        param.location = location; // m
        param.areaLength = 20;
        param.mlReduceSpeedIntervalParam = {interval};
        return net()->createReduceSpeedArea(param);
    }

    // A started vehicle on the lane of the link, dist metres from its start, at a steady speed.
    GVehicle* start(GLink* link, int lane, double dist, double speed)
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        mVehicles.append(v);
        v->init(link, new Vehicle(carType()));
        v->startDriving();
        v->initLane(lane, dist, -1);
        VehicleDriving* d = v->driver();
        d->motion().setPreviousSpeed(speed);
        d->motion().setSpeed(speed);
        d->motion().setAcceleration(0);
        return v;
    }

    // The speed of every step of v is pinned through the plug-in's speed hook, so that the
    // movement alone is measured.
    void holdSpeed(GVehicle* v, double speed)
    {
        kovatest::usePlugin(&mSpeedHolder);
        mSpeedHolder.mSimulator.mHeldSpeed = speed;
        v->driver()->plugin().setSimulator(mSpeedHolder.customerSimulator());
    }

    // One batch of the vehicle, as a worker runs it.
    void drive(GVehicle* v)
    {
        ++mBatch;
        kovatest::runClock().setBatchNumber(mBatch);
        v->setCurrBatchNumber(mBatch);
        v->driving();
    }

    // The approach whose lanes run towards growing x (eastwards).
    GLink* eastwardEntry() const
    {
        for (ILink* link : mNet.entryLinks) {
            GLink* g = GLink::iToGLink(link);
            const QList<QPointF>* centre = g->mlGLane.first()->centerPoints();
            if (centre->last().x() > centre->first().x() + 1)
                return g;
        }
        return nullptr;
    }

    // The three routes of an approach (straight on, right, left), in that order.
    static QList<GRouting*> routesOf(GLink* entry)
    {
        QList<GRouting*> routes;
        if (entry->mpGDecisionPoint)
            routes = entry->mpGDecisionPoint->mlGRouting;
        return routes;
    }

    static GLane* laneOf(GLink* link, int index) { return link->mlGLane.at(index); }

    samplenets::SampleNetwork mNet;
    MovementPlugin mSpeedHolder;
    QList<GVehicle*> mVehicles;
    int mBatch = 0;
};

// ---------------------------------------------------------------------------------------------
// Along the route
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, ABatchAdvancesBySpeedTimesStepAlongTheLane)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 30, 15);
    holdSpeed(v, 15);
    VehicleDriving* d = v->driver();
    for (int batch = 0; batch < 20; ++batch) {
        const QPointF before(d->motion().x(), d->motion().y());
        const double inRoad = d->motion().distanceInRoad();
        drive(v);
        EXPECT_NEAR(d->motion().distanceInRoad() - inRoad, 1.5, 1e-9) << "batch " << batch;
        EXPECT_NEAR(QLineF(before, QPointF(d->motion().x(), d->motion().y())).length(), 1.5, 1e-6) << "batch " << batch;
        EXPECT_NEAR(d->motion().y(), laneOf(entry, 0)->centerPoints()->first().y(), 1e-6)
            << "stays on the lane's centre line";
    }
    EXPECT_NEAR(d->getVehiDrivDistance(), 30 + 20 * 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(d->bounds().subStepLength(), 0.1) << "one sub-step of 1/A s at accuracy 10";
    EXPECT_NEAR(d->angle(), 90, 1e-9) << "heading east";
}

TEST_F(VehicleMovementTest, AVehiclePassesOntoItsConnectorAndTheExitLinkOfItsRoute)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    const QList<GRouting*> routes = routesOf(entry);
    ASSERT_EQ(routes.size(), 3);
    // The approach's first vehicle takes the route with the largest share (straight on).
    GVehicle* v = start(entry, 0, 5, 15);
    holdSpeed(v, 15);
    VehicleDriving* d = v->driver();
    EXPECT_FALSE(d->route().routing()) << "no route before the decision point";

    QList<ISection*> roads{entry};
    double driven = d->getVehiDrivDistance();
    for (int batch = 0; batch < 600 && v->isStarted(); ++batch) {
        drive(v);
        driven += 1.5;
        if (v->isStarted() && v->section() != roads.last())
            roads.append(v->section());
        if (roads.size() == 3)
            break;
    }
    ASSERT_EQ(roads.size(), 3) << "approach, connector, exit link";
    ASSERT_EQ(d->route().routing(), routes.first());
    EXPECT_FALSE(roads.at(1)->isLink());
    EXPECT_TRUE(roads.at(2)->isLink());
    for (ISection* road : roads)
        EXPECT_TRUE(routes.first()->contain(road)) << "road " << road->id() << " is on the route";
    EXPECT_EQ(routes.first()->nextRoad(roads.at(1)), roads.at(2));
    EXPECT_NEAR(d->getVehiDrivDistance(), driven, 1e-6) << "every batch moved speed x step";
    // The vehicle continues on the exit lane its lane connector led to, from its start.
    GLink* exit = GLink::iToGLink(roads.at(2)->castToLink());
    GLane* lane = laneOf(exit, d->laneNumber());
    EXPECT_LT(d->currDistanceInRoad(), 1.5 + 1e-6);
    EXPECT_LT(QLineF(QPointF(d->motion().x(), d->motion().y()), lane->centerPoints()->first()).length(), 1.5 + 1e-6);
    EXPECT_EQ(RunContext::vehicles().lGVehicleOnRoad(exit->id(), exit->type()), QList<GVehicle*>{v});
}

TEST_F(VehicleMovementTest, OvershootsAreCarriedAcrossLaneConnectorsInOneCall)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GRouting* straight = routesOf(entry).first();
    GLane* lane = laneOf(entry, 0);
    const double laneLength = lane->length();

    struct Case
    {
        const char* name;
        double beyondLaneEnd; // metres moved past the end of the approach lane
        bool onExit;          // expected on the exit link (else on the connector)
    };
    const Case cases[] = {{"into the connector's first segment", 0.2, false},
                          {"past the connector's first segment", 6, false},
                          {"past the whole connector", 0, true}};
    for (const Case& c : cases) {
        GVehicle* v = start(entry, 0, laneLength - 1, 10);
        VehicleDriving* d = v->driver();
        d->setRouting(straight);
        RoadAndSegmIndex index = d->roadAndSegm();
        ASSERT_TRUE(d->getNextRoad()) << c.name;
        GConnector* connector = GConnector::iToGConnector(d->getNextRoad()->castToConnector());
        ASSERT_TRUE(connector) << c.name;
        const double connectorLength = connector->gLaneConnectors().first()->length();
        const double beyond = c.onExit ? connectorLength + 5 : c.beyondLaneEnd;
        EXPECT_TRUE(DrivingAccess::travel(*d, 1 + beyond, 1)) << c.name;
        index = d->roadAndSegm();
        if (!c.onExit) {
            ASSERT_EQ(index.mpRoad, static_cast<ISection*>(connector)) << c.name;
            ASSERT_TRUE(index.mpLaneConnector) << c.name;
            const SegmData& segment = index.mpLaneConnector->segmData().at(index.mSegmIndex);
            EXPECT_NEAR(segment.startDist + d->currDistanceInSegment(), beyond, 1e-6) << c.name;
            if (beyond > index.mpLaneConnector->segmLength(0))
                EXPECT_GT(index.mSegmIndex, 0) << c.name;
        } else {
            ASSERT_TRUE(index.mpRoad && index.mpRoad->isLink()) << c.name;
            EXPECT_EQ(index.mpRoad, straight->nextRoad(connector)) << c.name;
            // What is left after the lane connector is driven on the exit link.
            GLaneConnector* used = nullptr;
            for (GLaneConnector* lc : connector->gLaneConnectors())
                if (lc->fromGLane() == lane && lc->toGLane() == index.mpLane)
                    used = lc;
            ASSERT_TRUE(used) << c.name;
            EXPECT_NEAR(d->currDistanceInRoad(), 1 + beyond - 1 - used->length(), 1e-3) << c.name;
        }
    }
}

TEST_F(VehicleMovementTest, TheEndOfTheNetworkStopsTheVehicleAndTellsThePlugin)
{
    MovementPlugin plugin;
    kovatest::usePlugin(&plugin);
    ILink* exitLink = mNet.exitLinks.first();
    GLink* exit = GLink::iToGLink(exitLink);
    GVehicle* v = start(exit, 0, exit->mlGLane.first()->length() - 1, 15);
    ASSERT_TRUE(v->isStarted());
    drive(v);
    EXPECT_FALSE(v->isStarted());
    EXPECT_FALSE(v->section()) << "the vehicle no longer has a road";
    EXPECT_TRUE(RunContext::vehicles().lGVehicleOnRoad(exit->id(), exit->type()).isEmpty());
    ASSERT_FALSE(plugin.mSimulator.mLeaves.isEmpty());
    EXPECT_EQ(plugin.mSimulator.mLeaves.last().first, static_cast<ILaneObject*>(exit->mlGLane.first()));
    EXPECT_EQ(plugin.mSimulator.mLeaves.last().second, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Route choice at the decision point
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, WithinAnIntervalRoutesAreBalancedToTheirShares)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    const QList<GRouting*> routes = routesOf(entry);
    ASSERT_EQ(routes.size(), 3);
    kovatest::runClock().setBatchNumber(100); // 10 s, inside the first interval
    // Shares 0.6 / 0.2 / 0.2: vehicle by vehicle the route furthest behind its share is taken,
    // the largest share when none is behind.
    const int expectedOrder[10] = {0, 1, 2, 0, 0, 0, 1, 2, 0, 0};
    GVehicle* v = start(entry, 0, 30, 0);
    VehicleDriving* d = v->driver();
    QList<int> counts{0, 0, 0};
    for (int k = 0; k < 10; ++k) {
        d->setRouting(nullptr);
        RoadAndSegmIndex index = d->roadAndSegm();
        d->route().chooseNextRoad(index, false, false);
        const int taken = routes.indexOf(d->route().routing());
        ASSERT_GE(taken, 0) << "vehicle " << k;
        EXPECT_EQ(taken, expectedOrder[k]) << "vehicle " << k;
        ++counts[taken];
        EXPECT_EQ(d->getNextRoad(), d->route().routing()->nextRoad(entry)) << "the route's connector comes next";
    }
    EXPECT_EQ(counts, (QList<int>{6, 2, 2}));
    EXPECT_EQ(entry->mpGDecisionPoint->mlRoutingCounter.size(), 3);
}

TEST_F(VehicleMovementTest, WithAZeroShareRoutesAreTriedByLaneDistanceWithinTheTolerance)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    const QList<GRouting*> routes = routesOf(entry);
    ASSERT_EQ(routes.size(), 3);
    RoutingFlowByInterval* interval = entry->mpGDecisionPoint->mpDecisionPoint->mlFlowInterval.first();
    ASSERT_EQ(interval->mlRatio.size(), 3);
    auto entryOf = [&](GRouting* routing) {
        for (RoutingFLowRatio* r : interval->mlRatio)
            if (r->routingID == routing->mId)
                return r;
        return static_cast<RoutingFLowRatio*>(nullptr);
    };
    entryOf(routes.at(2))->ratio = 0; // the left turn is closed in this interval
    kovatest::runClock().setBatchNumber(100);
    // From the left lane straight on needs no lane change, the right turn one: straight on is
    // tried first and taken while it is at most 2 vehicles (the tolerance) ahead of its share.
    GVehicle* v = start(entry, 1, 30, 0);
    VehicleDriving* d = v->driver();
    struct Case
    {
        int sentStraight;
        int expected; // index into routes
    };
    const Case cases[] = {{5, 0}, {7, 0}, {12, 1}};
    for (const Case& c : cases) {
        for (RoutingFLowRatio* r : interval->mlRatio)
            r->mRunTimeVehiCount = 0;
        entryOf(routes.at(0))->mRunTimeVehiCount = c.sentStraight;
        d->setRouting(nullptr);
        RoadAndSegmIndex index = d->roadAndSegm();
        d->route().chooseNextRoad(index, false, false);
        EXPECT_EQ(routes.indexOf(d->route().routing()), c.expected) << c.sentStraight << " sent straight on";
        EXPECT_EQ(entryOf(routes.at(c.expected))->mRunTimeVehiCount, (c.expected == 0 ? c.sentStraight : 0) + 1);
    }
}

TEST_F(VehicleMovementTest, TheLaneConnectorAheadIsFixedFromTheCurrentLaneOnTheRoute)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    const QList<GRouting*> routes = routesOf(entry);
    // Right turns leave from lane 0, left turns from lane 1.
    struct Case
    {
        int route;
        int lane;
        bool fixed;
    };
    const Case cases[] = {{0, 0, true}, {0, 1, true}, {1, 0, true}, {1, 1, false}, {2, 1, true}, {2, 0, false}};
    for (const Case& c : cases) {
        GVehicle* v = start(entry, c.lane, 60, 0);
        VehicleDriving* d = v->driver();
        ASSERT_TRUE(d->setRouting(routes.at(c.route)));
        GConnector* next = GConnector::iToGConnector(d->getNextRoad()->castToConnector());
        ASSERT_TRUE(next);
        RoadAndSegmIndex at = d->roadAndSegm();
        d->route().chooseLaneConnector(at);
        GLaneConnector* lc = d->roadAndSegm().mpLaneConnector;
        EXPECT_EQ(d->route().laneConnectorChosen(), c.fixed) << "route " << c.route << ", lane " << c.lane;
        if (c.fixed) {
            ASSERT_TRUE(lc);
            EXPECT_EQ(lc->gConnector(), next);
            EXPECT_EQ(lc->fromGLane(), laneOf(entry, c.lane));
        } else {
            EXPECT_FALSE(lc) << "no lane connector of the route's connector leaves that lane";
        }
    }
}

// At the lane end a lane connector fixed earlier from another lane (the vehicle changed lanes
// since) is not driven onto: the one fixed from the current lane is, and without one from that
// lane the vehicle leaves the network rather than jump across to the other lane's.
TEST_F(VehicleMovementTest, ALaneConnectorLeftFromAnotherLaneIsNotTakenAtTheLaneEnd)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    const QList<GRouting*> routes = routesOf(entry);
    ASSERT_EQ(routes.size(), 3);
    struct Case
    {
        const char* name;
        int route; // 0 straight on (from both lanes), 1 right (from lane 0 only)
        bool entersConnector;
    };
    const Case cases[] = {{"the route leaves the current lane too", 0, true},
                          {"the route leaves only the other lane", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLane* lane = laneOf(entry, 1);
        GVehicle* v = start(entry, 1, lane->length() - 1, 10);
        VehicleDriving* d = v->driver();
        ASSERT_TRUE(d->setRouting(routes.at(c.route)));
        GConnector* next = GConnector::iToGConnector(d->getNextRoad()->castToConnector());
        ASSERT_TRUE(next);
        GLaneConnector* stale = nullptr;
        for (GLaneConnector* lc : next->gLaneConnectors())
            if (lc->fromGLane() == laneOf(entry, 0))
                stale = lc;
        ASSERT_TRUE(stale);
        d->motion().setLaneConnector(stale);
        d->route().setLaneConnectorChosen(true);

        const bool moved = DrivingAccess::travel(*d, 3, 1);

        EXPECT_EQ(moved, c.entersConnector);
        if (c.entersConnector) {
            const RoadAndSegmIndex index = d->roadAndSegm();
            ASSERT_EQ(index.mpRoad, static_cast<ISection*>(next));
            ASSERT_TRUE(index.mpLaneConnector);
            EXPECT_EQ(index.mpLaneConnector->fromGLane(), lane);
        } else {
            EXPECT_FALSE(v->isStarted());
            EXPECT_TRUE(RunContext::vehicles().lGVehicleOnRoad(next->id(), next->type()).isEmpty());
        }
    }
}

TEST_F(VehicleMovementTest, BeforeTheDecisionPointNoRouteIsTaken)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 10, 0);
    VehicleDriving* d = v->driver();
    d->setRouting(routesOf(entry).at(1));
    RoadAndSegmIndex index = d->roadAndSegm();
    EXPECT_EQ(d->route().chooseNextRoad(index, false, false), nullptr);
    EXPECT_FALSE(d->route().routing()) << "a decision point's route is dropped before its point";
}

TEST_F(VehicleMovementTest, AfterTheLastIntervalRoutesAreDrawnByTheirSharesWithAFixedSeed)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    const QList<GRouting*> routes = routesOf(entry);
    ASSERT_EQ(routes.size(), 3);
    routes.at(0)->mrProportion = 3;
    routes.at(1)->mrProportion = 1;
    routes.at(2)->mrProportion = 0;
    kovatest::runClock().setBatchNumber(40000); // 4000 s, after the last interval (3600 s)
    gRandomNumberManager.setSeed(4242);
    gRandomNumberManager.init();
    GVehicle* v = start(entry, 0, 30, 0);
    VehicleDriving* d = v->driver();

    auto drawFor = [&](long cursor) {
        d->vehicleRecord()->mRandIndex = cursor;
        d->setRouting(nullptr);
        RoadAndSegmIndex index = d->roadAndSegm();
        d->route().chooseNextRoad(index, false, false);
        return routes.indexOf(d->route().routing());
    };
    QList<int> first;
    QList<int> counts{0, 0, 0};
    const int n = 800;
    for (long cursor = 0; cursor < n; ++cursor) {
        const int taken = drawFor(cursor);
        ASSERT_GE(taken, 0);
        first.append(taken);
        ++counts[taken];
    }
    EXPECT_EQ(counts.at(2), 0) << "a share of 0 is never drawn";
    EXPECT_NEAR(counts.at(0) / double(n), 0.75, 0.06);
    EXPECT_NEAR(counts.at(1) / double(n), 0.25, 0.06);
    // The same seed gives every vehicle the same route again.
    gRandomNumberManager.setSeed(4242);
    gRandomNumberManager.init();
    for (long cursor = 0; cursor < n; ++cursor)
        ASSERT_EQ(drawFor(cursor), first.at(int(cursor))) << "cursor " << cursor;
}

// ---------------------------------------------------------------------------------------------
// Sub-steps
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, FiveSubStepsOnlyAtCoarseAccuraciesNearARoadEndALeaderOrALamp)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    const double laneLength = laneOf(entry, 0)->length();
    struct Case
    {
        const char* name;
        int accuracy;
        double dist; // from the lane start
        bool leaderClose;
        bool lamp;
        int subSteps;
    };
    const Case cases[] = {
        {"accuracy 2 near the road end", 2, laneLength - 20, false, false, 5},
        {"accuracy 1 near the road end", 1, laneLength - 29, false, false, 5},
        {"accuracy 1 just beyond the reach", 1, laneLength - 31, false, false, 1},
        {"accuracy 2 far from the end", 2, 40, false, false, 1},
        {"accuracy 2 close behind a leader", 2, 40, true, false, 5},
        {"accuracy 2 with a lamp ahead", 2, 40, false, true, 5},
        {"accuracy 3 near the road end", 3, laneLength - 20, false, false, 1},
        {"accuracy 10 near the road end", 10, laneLength - 5, false, false, 1},
    };
    GVehicle* leader = start(entry, 1, 100, 0);
    for (const Case& c : cases) {
        kovatest::runSettings().simuAccuracy = c.accuracy;
        GVehicle* v = start(entry, 0, c.dist, 10);
        holdSpeed(v, 10);
        VehicleDriving* d = v->driver();
        if (c.leaderClose) {
            d->neighbours().write()->mpFront = leader;
            d->neighbours().write()->mDistFront = 6;
        }
        if (c.lamp)
            d->ahead().setLamp(reinterpret_cast<GSignalLamp*>(leader)); // only its presence is read
        EXPECT_EQ(DrivingAccess::subStepCount(*d, d->roadAndSegm()), c.subSteps) << c.name;
        // The driven distance: a vehicle that starts a lane change in the batch advances along
        // its lane by less than it drives along the change's path.
        const double before = d->getVehiDrivDistance();
        drive(v);
        d->ahead().setLamp(nullptr);
        EXPECT_NEAR(d->bounds().subStepLength(), 1.0 / c.accuracy / c.subSteps, 1e-12) << c.name;
        EXPECT_NEAR(d->getVehiDrivDistance() - before, 10.0 / c.accuracy, 1e-9)
            << c.name << ": the batch covers speed x 1/A whatever the sub-steps";
    }
}

TEST_F(VehicleMovementTest, OnAConnectorTheBatchIsCutIntoFiveAtAccuracy2)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    kovatest::runSettings().simuAccuracy = 2;
    GVehicle* v = start(entry, 0, laneOf(entry, 0)->length() - 1, 10);
    VehicleDriving* d = v->driver();
    d->setRouting(routesOf(entry).first());
    ASSERT_TRUE(DrivingAccess::travel(*d, 2, 1));
    ASSERT_FALSE(d->getCurrRoad()->isLink());
    EXPECT_EQ(DrivingAccess::subStepCount(*d, d->roadAndSegm()), 5);
}

// ---------------------------------------------------------------------------------------------
// The steps that do not move
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, StepsThatLeaveThePositionAlone)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    struct Case
    {
        const char* name;
        double speed;
        bool heldStanding; // the plug-in's speed hook keeps the vehicle at 0
        bool pluginTakesOver;
        bool recorded; // a history sample is written
    };
    const Case cases[] = {
        {"kept standing by the speed hook", 0, true, false, true},
        {"plug-in takes the batch over", 10, false, true, false},
    };
    for (const Case& c : cases) {
        MovementPlugin plugin;
        kovatest::usePlugin(&plugin);
        GVehicle* v = start(entry, 0, 50, c.speed);
        VehicleDriving* d = v->driver();
        d->plugin().setSimulator(plugin.customerSimulator());
        plugin.mSimulator.mTakeOver = c.pluginTakesOver;
        if (c.heldStanding)
            plugin.mSimulator.mHeldSpeed = 0;
        const QPointF before(d->motion().x(), d->motion().y());
        const double driven = d->getVehiDrivDistance();
        EXPECT_TRUE(d->nextPoint()) << c.name;
        EXPECT_EQ(QPointF(d->motion().x(), d->motion().y()), before) << c.name;
        EXPECT_DOUBLE_EQ(d->getVehiDrivDistance(), driven) << c.name;
        EXPECT_EQ(d->recorder().history().count(), c.recorded ? 1 : 0) << c.name;
        if (c.heldStanding)
            EXPECT_DOUBLE_EQ(d->currSpeedValue(), 0) << c.name;
        kovatest::usePlugin(nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Speed of a step
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, NormalSpeedTracingFollowsFreelyAndNeverLeavesANonNumber)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* free = start(entry, 0, 50, 2);
    VehicleDriving* d = free->driver();
    d->bounds().setSubStepLength(0.1);
    RoadAndSegmIndex index = d->roadAndSegm();
    d->speeds().followNormally(index);
    EXPECT_DOUBLE_EQ(d->motion().previousSpeed(), 2) << "the step starts from the old speed";
    EXPECT_GT(d->currSpeedValue(), 2) << "a free road accelerates";

    // A speed hook answering a non-number leaves a standing vehicle, not a broken speed.
    GVehicle* v = start(entry, 1, 50, 10);
    holdSpeed(v, std::nan(""));
    d = v->driver();
    d->bounds().setSubStepLength(0.1);
    index = d->roadAndSegm();
    d->speeds().followNormally(index);
    EXPECT_DOUBLE_EQ(d->currSpeedValue(), 0);
}

// ---------------------------------------------------------------------------------------------
// Lane-change traces
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, ALaneChangeTraceSwitchesTheLaneAfterItsSecondPointAndLandsOnTheTargetLane)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 100, 10);
    VehicleDriving* d = v->driver();
    d->setRouting(routesOf(entry).first());
    GLane* target = laneOf(entry, 1);
    const QPointF from(d->motion().x(), d->motion().y());
    QPointF to;
    int segm = -1;
    ASSERT_TRUE(target->getPointAndIndexByDist(114, to, segm));
    QList<QPointF> points;
    for (int i = 0; i < 8; ++i)
        points.append(from + (to - from) * (i / 7.0));
    d->setTrace(points);
    d->laneChanger().trace().setKind(Trace::LaneChange);
    d->laneChanger().trace().setTargetSegment(segm);
    d->setTracingType(1);
    const double piece = QLineF(points.at(0), points.at(1)).length();

    ASSERT_TRUE(DrivingAccess::travel(*d, 2 * piece - 0.01, 1));
    EXPECT_EQ(d->laneNumber(), 0) << "before the second point";
    ASSERT_TRUE(DrivingAccess::travel(*d, 0.02, 1));
    EXPECT_EQ(d->laneNumber(), 1) << "the second point passed (8 points: a quarter)";
    EXPECT_EQ(d->tracingType(), 1);

    // A step longer than what is left of the trace lands and goes on along the target lane.
    const double rest = 7 * piece - 2 * piece - 0.01;
    ASSERT_TRUE(DrivingAccess::travel(*d, rest + 3, 1));
    EXPECT_EQ(d->tracingType(), 0);
    EXPECT_TRUE(d->laneChanger().trace().points().isEmpty());
    EXPECT_EQ(d->laneNumber(), 1);
    EXPECT_NEAR(d->motion().y(), to.y(), 1e-6) << "on the target lane's centre line";
    EXPECT_NEAR(d->motion().x(), to.x() + 3, 1e-6) << "the remainder driven along the target lane";
}

// ---------------------------------------------------------------------------------------------
// History
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, TheHistoryKeepsTheLastFiveBatches)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 30, 12);
    VehicleDriving* d = v->driver();
    for (int batch = 1; batch <= 12; ++batch) {
        drive(v);
        EXPECT_EQ(d->recorder().history().count(), std::min(batch, 5)) << "batch " << batch;
    }
    const SpeedAndPositionHistory& history = d->recorder().history();
    EXPECT_EQ(history.oldest()->mBatchNumber, mBatch - 4);
    EXPECT_EQ(history.newest()->mBatchNumber, mBatch);
    EXPECT_DOUBLE_EQ(history.newest()->mSimuTime, mBatch * 100.0);
    EXPECT_DOUBLE_EQ(history.newest()->mDistInRoad, d->currDistanceInRoad());
    EXPECT_EQ(history.newest()->mRoadKind, 'l');
    EXPECT_EQ(history.newest()->mLaneId, laneOf(entry, 0)->id());
    // A second record at the same time fills the newest sample again.
    d->motion().setSpeed(3);
    d->recorder().recordStep(mBatch * 100.0);
    EXPECT_EQ(history.count(), 5);
    EXPECT_DOUBLE_EQ(history.newest()->mSpeed, 3);
}

// A sample names the road, lane or lane connector the vehicle is on when it is recorded. The
// identifiers are found again only when the road, lane connector or lane number changes: every
// move below changes one of them alone (the lane on one link, the lane connector on one
// connector) and the sample must follow it, including a return to where it was before and a
// start after the samples were freed.
TEST_F(VehicleMovementTest, ASampleNamesTheRoadAndLaneItWasRecordedOn)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    ASSERT_GE(entry->mlGLane.size(), 2);
    // A connector of the entry's routes with two lane connectors.
    GConnector* connector = nullptr;
    for (GRouting* route : routesOf(entry)) {
        GConnector* c = GConnector::iToGConnector(route->nextRoad(entry)->castToConnector());
        if (c && c->gLaneConnectors().size() >= 2) {
            connector = c;
            break;
        }
    }
    ASSERT_TRUE(connector);
    GLaneConnector* lc0 = connector->gLaneConnectors().at(0);
    GLaneConnector* lc1 = connector->gLaneConnectors().at(1);
    GLink* exit = connector->toGLink();
    ASSERT_TRUE(exit);
    struct Step
    {
        const char* name;
        GLane* lane;                // on a link's lane, or
        GLaneConnector* connection; // on a lane connector
        bool freedBefore;           // the samples freed before the move
    };
    const Step steps[] = {
        {"first lane", laneOf(entry, 0), nullptr, false},
        {"second lane of the same link", laneOf(entry, 1), nullptr, false},
        {"back to the first lane", laneOf(entry, 0), nullptr, false},
        {"a lane connector", nullptr, lc0, false},
        {"another lane connector of the same connector", nullptr, lc1, false},
        {"the next link", laneOf(exit, 0), nullptr, false},
        {"the entry again", laneOf(entry, 1), nullptr, false},
        {"the same lane after the samples were freed", laneOf(entry, 1), nullptr, true},
    };
    GVehicle* v = start(entry, 0, 10, 0);
    VehicleDriving* d = v->driver();
    double time = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.freedBefore)
            d->recorder().releaseHistory();
        if (step.lane)
            ASSERT_TRUE(d->moveToLane(step.lane, 1, Metric));
        else
            ASSERT_TRUE(d->moveToLaneConnector(step.connection, 1, Metric));
        time += 100;
        d->recorder().recordStep(time);
        const SpeedAndPosition* sample = d->recorder().history().newest();
        ASSERT_TRUE(sample);
        EXPECT_DOUBLE_EQ(sample->mSimuTime, time);
        if (step.lane) {
            EXPECT_EQ(sample->mRoadKind, 'l');
            EXPECT_EQ(sample->mRoadId, step.lane->gLink()->id());
            EXPECT_EQ(sample->mLaneId, step.lane->id());
            EXPECT_EQ(sample->mToLaneId, 0);
            EXPECT_EQ(sample->mLaneNumber, step.lane->number());
        } else {
            EXPECT_EQ(sample->mRoadKind, 'c');
            EXPECT_EQ(sample->mRoadId, connector->id());
            EXPECT_EQ(sample->mLaneId, step.connection->fromGLane()->id());
            EXPECT_EQ(sample->mToLaneId, step.connection->toGLane()->id());
            EXPECT_EQ(sample->mLaneNumber, -1);
        }
    }
}

TEST_F(VehicleMovementTest, StandstillCountersAtAccuracy10)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 30, 0);
    holdSpeed(v, 0);
    VehicleDriving* d = v->driver();
    const double stopsBefore = d->recorder().stopCount();
    for (int i = 0; i < 3; ++i)
        drive(v);
    EXPECT_DOUBLE_EQ(d->recorder().zeroSpeedInterval(), 300);
    EXPECT_DOUBLE_EQ(d->recorder().totalStopTime(), 300);
    EXPECT_DOUBLE_EQ(d->recorder().stopCount(), stopsBefore + 1);
    d->motion().setPreviousSpeed(5);
    d->motion().setSpeed(5);
    holdSpeed(v, 5);
    drive(v);
    EXPECT_DOUBLE_EQ(d->recorder().zeroSpeedInterval(), 0);
}

TEST_F(VehicleMovementTest, SpeedsDerivedFromTheHistory)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 30, 0);
    VehicleDriving* d = v->driver();
    v->setCurrBatchNumber(1);
    // Samples every 100 ms over 1.5 s, accelerating: x = i^2 and driven distance = i^2.
    for (int i = 0; i <= 15; ++i) {
        d->motion().setX(i * i);
        d->motion().setY(0);
        d->motion().setDrivenDistance(i * i);
        d->motion().setSpeed(1); // not used while the samples give a speed
        d->recorder().recordStep(i * 100.0);
    }
    // The newest sample against the newest one at least 1000 ms older (t = 500 ms).
    EXPECT_NEAR(d->recorder().recentSpeed(true), (225 - 25) / 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(d->recorder().recentSpeed(false), 1);
    // Over the last 300 ms: the first sample more than 300 ms older is at 1100 ms.
    EXPECT_NEAR(d->recorder().speedOverInterval(300), (225 - 121) / 0.4, 1e-9);
}

TEST_F(VehicleMovementTest, TimeToCloseUpToAnotherVehicle)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* own = start(entry, 0, 30, 10);
    GVehicle* other = start(entry, 1, 60, 0);
    VehicleDriving* d = own->driver();
    struct Case
    {
        const char* name;
        bool withOther;
        double otherSpeed;
        double gap;
        double expected;
    };
    const Case cases[] = {
        {"no other vehicle", false, 0, 20, 3600}, {"no gap", true, 4, 0, 0},
        {"faster leader", true, 12, 20, 3600},    {"leader as fast", true, 10, 20, 3600},
        {"slower leader", true, 6, 20, 5},
    };
    for (const Case& c : cases) {
        other->driver()->motion().setSpeed(c.otherSpeed);
        const double t = DrivingAccess::timeIntervalToAnathorVehi(*d, c.withOther ? other : nullptr, c.gap);
        EXPECT_TRUE(std::isfinite(t)) << c.name;
        EXPECT_DOUBLE_EQ(t, c.expected) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Heading
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, HeadingOfTheSegmentUnderTheVehicle)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 30, 0);
    VehicleDriving* d = v->driver();
    struct Case
    {
        QPointF step;
        double heading;
    };
    const Case cases[] = {{{0, -10}, 0}, {{10, 0}, 90}, {{0, 10}, 180}, {{-10, 0}, 270}, {{10, -10}, 45}};
    for (const Case& c : cases) {
        QList<QPointF> trace{QPointF(0, 0), c.step};
        d->setTrace(trace);
        RoadAndSegmIndex index = d->roadAndSegm();
        EXPECT_NEAR(d->heading().take(index), c.heading, 1e-9) << c.step.x() << "," << c.step.y();
    }
    d->initTrace();
    RoadAndSegmIndex index = d->roadAndSegm();
    EXPECT_NEAR(d->heading().take(index), 90, 1e-9) << "along the eastward lane";
    const QVector3D backward = d->euler(false);
    const QVector3D forward = d->euler(true);
    EXPECT_NEAR(backward.y(), 0, 1e-6);
    EXPECT_NEAR(backward.z(), -M_PI, 1e-6);
    EXPECT_NEAR(forward.y(), 0, 1e-6);
    EXPECT_NEAR(forward.z(), 0, 1e-6);
}

// The thread stepping a vehicle keeps the heading of the segment it last computed: segments of
// one length from one point in turn, each asked twice, and the lane after them, must each get
// their own heading back.
TEST_F(VehicleMovementTest, HeadingKeptByTheSteppingThreadFollowsTheSegment)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 30, 0);
    VehicleDriving* d = v->driver();
    const steppedonthisthread::Scope stepping(d);
    struct Case
    {
        QPointF from, to;
        double heading;
    };
    const Case cases[] = {{{0, 0}, {0, -10}, 0},   {{0, 0}, {10, 0}, 90},   {{0, 0}, {0, 10}, 180},
                          {{0, 0}, {-10, 0}, 270}, {{5, 0}, {15, 0}, 90},   {{5, 0}, {5, 10}, 180},
                          {{5, 0}, {5, -10}, 0},   {{0, 0}, {10, -10}, 45}, {{0, 0}, {-10, 0}, 270}};
    for (const Case& c : cases) {
        QList<QPointF> trace{c.from, c.to};
        d->setTrace(trace);
        for (int ask = 0; ask < 2; ++ask) {
            RoadAndSegmIndex index = d->roadAndSegm();
            EXPECT_NEAR(d->heading().take(index), c.heading, 1e-9)
                << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << "," << c.to.y() << " ask " << ask;
        }
    }
    d->initTrace();
    RoadAndSegmIndex index = d->roadAndSegm();
    EXPECT_NEAR(d->heading().take(index), 90, 1e-9) << "along the eastward lane";
}

// The same for the slope of the lane's segment: heights of its ends changed under a vehicle
// standing still on it, with the plan length unchanged, each give their own slope.
TEST_F(VehicleMovementTest, SlopeKeptByTheSteppingThreadFollowsTheHeights)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 30, 0);
    VehicleDriving* d = v->driver();
    GLane* lane = laneOf(entry, 0);
    const steppedonthisthread::Scope stepping(d);
    RoadAndSegmIndex index = d->roadAndSegm();
    const int i = index.mSegmIndex;
    ASSERT_GE(i, 0);
    ASSERT_LT(i + 1, lane->centerPoint3Ds().size());
    const double len = lane->segmLength(i);
    ASSERT_GT(len, 0);
    struct Case
    {
        float za, zb;
    };
    const Case cases[] = {{0, 0}, {0, 1}, {0, -1}, {1, 2}, {0, 2}, {2, 0}, {0, 0}, {3, 3}};
    for (const Case& c : cases) {
        QMap<QString, QList<QVector3D>> points{{QStringLiteral("left"), lane->leftBreakPoint3Ds()},
                                               {QStringLiteral("center"), lane->centerBreakPoint3Ds()},
                                               {QStringLiteral("right"), lane->rightBreakPoint3Ds()}};
        for (QList<QVector3D>* line :
             {&points[QStringLiteral("left")], &points[QStringLiteral("center")], &points[QStringLiteral("right")]}) {
            (*line)[i].setZ(c.za);
            (*line)[i + 1].setZ(c.zb);
        }
        lane->reBuildCenterAndMarginPoints(points);
        ASSERT_DOUBLE_EQ(lane->segmLength(i), len) << "the plan stays";
        const double rise = double(c.zb) - double(c.za);
        const double up = std::atan2(std::fabs(rise), len);
        const double expected = rise < 0 ? 2 * M_PI - up : up;
        for (int ask = 0; ask < 2; ++ask) {
            index = d->roadAndSegm();
            d->heading().take(index);
            EXPECT_NEAR(d->motion().slopeAngle(), expected, 1e-9) << c.za << " -> " << c.zb << " ask " << ask;
        }
    }
}

} // namespace vehicle_movement_test

namespace vehicle_movement_test {

// ---------------------------------------------------------------------------------------------
// Moves and setters
// ---------------------------------------------------------------------------------------------

TEST_F(VehicleMovementTest, MovesPlaceTheVehicleOnALaneOrLaneConnector)
{
    setScale(0.5); // 2 scene units per metre
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GVehicle* v = start(entry, 0, 20, 0);
    VehicleDriving* d = v->driver();
    GRouting* straight = routesOf(entry).first();
    d->motion().setDistanceInRoad(60);
    ASSERT_TRUE(d->setRouting(straight));
    d->setTracingType(1);
    d->setFollowingType(0);

    // Along the same link: 10 m from the lane's start; the route stays, the lane change ends.
    GLane* other = laneOf(entry, 1);
    ASSERT_TRUE(d->move(other, 10, Metric));
    EXPECT_DOUBLE_EQ(d->currDistanceInRoad(), 20) << "10 m at 0.5 m per scene unit";
    EXPECT_DOUBLE_EQ(d->currDistanceInRoad(Metric), 10);
    EXPECT_EQ(d->laneNumber(), 1);
    EXPECT_EQ(d->tracingType(), 0);
    EXPECT_EQ(d->followingType(), 1);
    EXPECT_EQ(d->route().routing(), straight) << "a move along the same link keeps the route";
    QPointF expected;
    int segm = -1;
    ASSERT_TRUE(other->getPointAndIndexByDist(20, expected, segm));
    EXPECT_EQ(QPointF(d->motion().x(), d->motion().y()), expected);

    // Outside the lane, or onto something that is not a lane object: refused, nothing changes.
    EXPECT_FALSE(d->moveToLane(other, other->length(Metric) + 1, Metric));
    EXPECT_FALSE(d->move(nullptr, 1));
    EXPECT_DOUBLE_EQ(d->currDistanceInRoad(), 20);

    // Onto the route's lane connector and then onto a lane of another link.
    GConnector* connector = GConnector::iToGConnector(straight->nextRoad(entry)->castToConnector());
    GLaneConnector* lc = connector->gLaneConnectors().first();
    ASSERT_TRUE(d->moveToLaneConnector(lc, 1, Metric));
    EXPECT_EQ(d->getCurrRoad(), static_cast<ISection*>(connector));
    EXPECT_EQ(d->currLaneConnector(), lc);
    EXPECT_EQ(d->route().routing(), straight) << "the route stays on a lane connector";
    EXPECT_EQ(d->getNextRoad(), straight->nextRoad(connector));
    GLink* elsewhere = GLink::iToGLink(mNet.exitLinks.last());
    ASSERT_NE(elsewhere, connector->toGLink());
    ASSERT_TRUE(d->moveToLane(laneOf(elsewhere, 0), 5, Metric));
    EXPECT_EQ(d->getCurrRoad(), static_cast<ISection*>(elsewhere));
    EXPECT_FALSE(d->route().routing()) << "a move onto another link drops the route";
    EXPECT_EQ(RunContext::vehicles().lGVehicleOnRoad(elsewhere->id(), elsewhere->type()), QList<GVehicle*>{v});
}

TEST_F(VehicleMovementTest, StoppingAndRouteSetting)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    const QList<GRouting*> routes = routesOf(entry);
    GVehicle* v = start(entry, 0, 60, 8);
    VehicleDriving* d = v->driver();
    ASSERT_TRUE(d->setRouting(routes.at(1)));
    EXPECT_EQ(d->getNextRoad(), routes.at(1)->nextRoad(entry));

    // A route that does not pass the current road is refused and the old one kept.
    GRouting* elsewhere = nullptr;
    for (IRouting* r : mNet.routings)
        if (!r->contain(entry))
            elsewhere = GRouting::iToGRouting(r);
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(d->setRouting(elsewhere));
    EXPECT_EQ(d->route().routing(), routes.at(1));

    // A held vehicle only loses its speed; others leave the run.
    v->setHold(true);
    d->stopVehicle();
    EXPECT_DOUBLE_EQ(d->currSpeedValue(), 0);
    EXPECT_TRUE(v->isStarted());
    EXPECT_EQ(RunContext::vehicles().lGVehicleOnRoad(entry->id(), entry->type()), QList<GVehicle*>{v});
    v->setHold(false);
    d->stopVehicle();
    EXPECT_FALSE(v->isStarted());
    EXPECT_FALSE(d->getCurrRoad());
    EXPECT_FALSE(d->getNextRoad());
    EXPECT_TRUE(RunContext::vehicles().lGVehicleOnRoad(entry->id(), entry->type()).isEmpty());
    EXPECT_FALSE(d->nextPoint()) << "a vehicle without road stops stepping";
}

TEST_F(VehicleMovementTest, ARestrictionTheRouteCannotPassHoldsTheVehicleAtTheLaneEnd)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    GRouting* straight = routesOf(entry).first();
    GLane* lane = laneOf(entry, 0);
    GLane* otherLane = laneOf(entry, 1);
    _LaneLimitChange limit;
    limit.fullLane = true;
    limit.direction = 1;
    lane->laneRecord()->mlLimitChange.append(limit);
    // The route's newest lane connection for its connector leaves from the other lane.
    GConnector* connector = GConnector::iToGConnector(straight->nextRoad(entry)->castToConnector());
    auto* pair = new LCStruct;
    pair->laneID1 = otherLane->id();
    pair->laneID2 = connector->gLaneConnectors().first()->toGLane()->id();
    straight->mhLCStruct.insert(connector->id(), pair);

    GVehicle* v = start(entry, 0, lane->length() - 1, 15);
    VehicleDriving* d = v->driver();
    ASSERT_TRUE(d->setRouting(straight));
    drive(v);
    const QPointF held(d->motion().x(), d->motion().y());
    EXPECT_TRUE(v->isHold());
    EXPECT_TRUE(v->isStarted()) << "a held vehicle is not taken out";
    EXPECT_EQ(d->getCurrRoad(), static_cast<ISection*>(entry));
    EXPECT_LE(held.x(), lane->centerPoints()->last().x() + 1e-9) << "not moved past the lane end";
    d->stopVehicle();
    EXPECT_TRUE(v->isStarted());
    EXPECT_EQ(RunContext::vehicles().lGVehicleOnRoad(entry->id(), entry->type()), QList<GVehicle*>{v});
    drive(v);
    EXPECT_EQ(d->getCurrRoad(), static_cast<ISection*>(entry)) << "still held by the next step";
}

TEST_F(VehicleMovementTest, ALaneChangeRestrictionOnTheVehiclesLaneClosesTheLanesOnItsSides)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    ASSERT_GE(entry->mlGLane.size(), 2);
    struct Case
    {
        const char* name;
        int vehicleLane;
        int restrictedLane;
        int direction; // 1: no change to the left, 2: none to the right
        QList<int> closed;
    };
    const Case cases[] = {
        {"on the restricted right lane, no change left", 0, 0, 1, {1}},
        {"on the restricted right lane, no change right", 0, 0, 2, {}},
        {"on the restricted left lane, no change right", 1, 1, 2, {0}},
        {"on the restricted left lane, no change left", 1, 1, 1, {}},
        {"beside the restricted lane", 1, 0, 3, {}},
        {"beside the restricted lane, the other side", 0, 1, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _LaneLimitChange limit;
        limit.fullLane = true;
        limit.direction = c.direction;
        QList<_LaneLimitChange>& limits = laneOf(entry, c.restrictedLane)->laneRecord()->mlLimitChange;
        limits = {limit};
        GVehicle* v = start(entry, c.vehicleLane, 100, 10);
        EXPECT_EQ(DrivingAccess::cautions(*v->driver()).re_calcLimitedLaneNumber(DrivingAccess::cautionVehicle(*v->driver())), c.closed);
        limits.clear();
        v->driver()->stopVehicle();
    }
}

TEST_F(VehicleMovementTest, TheNeighbourRefreshIsThinnedAboveEfficiencyLevel1)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    using Refresh = VehicleDriving::Refresh;
    GVehicle* leader = start(entry, 1, 200, 0);
    struct Case
    {
        const char* name;
        int efficiency;
        double dist;     // metres from the lane start
        double speed;    // m/s
        double frontGap; // metres, below 0 for no leader
        int tracingType;
        Refresh thinned;   // what the skipped sub-steps run
        int skippedInARow; // sub-steps skipped before a full refresh
    };
    const Case cases[] = {
        {"queued behind a standing leader", 2, 100, 0, 3, 0, Refresh::None, 20},
        {"free driving", 2, 100, 15, 40, 0, Refresh::LampOnly, 10},
        {"free driving at efficiency 1", 1, 100, 15, 40, 0, Refresh::Full, 0},
        {"free driving while changing lanes", 2, 100, 15, 40, 1, Refresh::Full, 0},
        {"free driving near the road start", 2, 30, 15, 40, 0, Refresh::Full, 0},
        {"free driving close to a leader", 2, 100, 15, 12, 0, Refresh::Full, 0},
    };
    for (const Case& c : cases) {
        kovatest::runSettings().efficiency = c.efficiency;
        GVehicle* v = start(entry, 0, c.dist, c.speed);
        VehicleDriving* d = v->driver();
        d->neighbours().write()->mpFront = c.frontGap >= 0 ? leader : nullptr;
        d->neighbours().write()->mDistFront = c.frontGap;
        d->neighbours().write()->mSpeedFront = 0;
        d->laneChanger().setTracingType(c.tracingType);
        for (int k = 0; k < c.skippedInARow; ++k)
            ASSERT_EQ(DrivingAccess::refreshToRun(*d), c.thinned) << c.name << ", sub-step " << k;
        EXPECT_EQ(DrivingAccess::refreshToRun(*d), Refresh::Full) << c.name << ": refreshed in full after the skips";
        EXPECT_EQ(d->neighbours().skipCount(), 0) << c.name;
    }
}

TEST_F(VehicleMovementTest, ATraceGivenInMetresIsStoredInSceneUnits)
{
    setScale(0.5);
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    VehicleDriving* d = start(entry, 0, 60, 0)->driver();
    d->setIndexOfSegmInTrace(3);
    QList<QPointF> points{QPointF(0, 0), QPointF(3, 4)};
    d->setTrace(points, Metric);
    EXPECT_EQ(d->laneChanger().trace().points(), (QList<QPointF>{QPointF(0, 0), QPointF(6, 8)}));
    EXPECT_DOUBLE_EQ(d->changingTraceLength(), 10);
    EXPECT_EQ(d->laneChanger().traceSegment(), 0);
}

// ---------------------------------------------------------------------------------------------
// Reduced-speed areas
// ---------------------------------------------------------------------------------------------

// The full refresh of a step tracks the reduced-speed area the vehicle drives in (for its type,
// with an interval in force), and none before or past it or on another lane: with the areas the
// scene lists for the lane, and with those of the run's image of the network.
class ReducedSpeedAreaTest : public VehicleMovementTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(ReducedSpeedAreaTest, TheStepTracksTheReducedSpeedAreaTheVehicleIsIn)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(addReduceSpeedArea(entry, 40, 20));
    gpScene->buildRelations();
    if (GetParam()) {
        runimage::build(gpScene);
        ASSERT_NE(runimage::reduceSpeedAreasOn(entry->mlGLane.at(0)), nullptr);
        ASSERT_EQ(runimage::reduceSpeedAreasOn(entry->mlGLane.at(0))->size(), 1);
    }

    const double from = NetUnits::metresToPixels(40), to = NetUnits::metresToPixels(60);
    GVehicle* inLane = start(entry, 0, 30, 15);
    GVehicle* beside = start(entry, 1, 30, 15);
    holdSpeed(inLane, 15);
    beside->driver()->plugin().setSimulator(mSpeedHolder.customerSimulator());
    bool seenInside = false;
    for (int batch = 0; batch < 40; ++batch) {
        // The surroundings are refreshed before the vehicle moves: the step sees where it was.
        const double at = inLane->driver()->motion().distanceInRoad();
        drive(inLane);
        drive(beside);
        const bool inside = from < at && at < to;
        if (inside) {
            seenInside = true;
            EXPECT_TRUE(inLane->driver()->ahead().reduceArea()) << "at " << at;
            EXPECT_NEAR(inLane->driver()->ahead().reduceAreaSpeed(), NetUnits::metresToPixels(20 / 3.6), 1e-6);
        } else {
            EXPECT_FALSE(inLane->driver()->ahead().reduceArea()) << "outside the area at " << at;
        }
        EXPECT_FALSE(beside->driver()->ahead().reduceArea()) << "another lane, batch " << batch;
    }
    EXPECT_TRUE(seenInside);
    runimage::clear();
}

// The area rules alone on what a vehicle hands them, over two areas on the entry's lane 0: 40 to
// 60 m with 20 km/h for type 1, and 100 to 120 m with 10 km/h for type 1, both in force from 0 to
// 3600 s. The lane allows 36 km/h.
TEST_F(VehicleMovementTest, TheAreaRulesTakeTheAreaAroundAndTheSlowerOnesAhead)
{
    GLink* entry = eastwardEntry();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(addReduceSpeedArea(entry, 40, 20));
    ASSERT_TRUE(addReduceSpeedArea(entry, 100, 10));
    gpScene->buildRelations();
    auto px = [](double metres) { return NetUnits::metresToPixels(metres); };
    auto input = [&](double atMetres, double kmh, long typeCode, long seconds) {
        ObstaclesAhead::AreaInput in;
        in.laneObject = entry->mlGLane.at(0);
        in.distanceInRoad = px(atMetres);
        in.speed = px(kmh / 3.6);
        in.laneMaxSpeed = px(36 / 3.6);
        in.typeCode = typeCode;
        in.randomNumber = 7;
        in.simuSeconds = seconds;
        in.metresPerPixel = RunContext::scale();
        return in;
    };

    const struct
    {
        double at; // m
        long typeCode;
        long seconds;
        int area;       // 1 or 2: the area taken; 0: none
        double areaKmh; // the speed taken
    } around[] = {
        {50, 1, 10, 1, 20},   // inside the first: its speed for the type
        {110, 1, 10, 2, 10},  // inside the second
        {50, 7, 10, 1, 36},   // a type without a row: the lane maximum
        {30, 1, 10, 0, 0},    // before the first
        {60, 1, 10, 0, 0},    // at its end: outside (the area's ends are not in it)
        {40, 1, 10, 0, 0},    // at its start: outside too
        {50, 1, 4000, 0, 0},  // no interval in force
    };
    for (const auto& c : around) {
        ObstaclesAhead ahead;
        const bool taken = ahead.takeAreaAround(input(c.at, 30, c.typeCode, c.seconds));
        EXPECT_EQ(taken, c.area != 0) << "at " << c.at;
        if (!c.area) {
            EXPECT_EQ(ahead.reduceArea(), nullptr) << "at " << c.at;
            continue;
        }
        ASSERT_TRUE(ahead.reduceArea());
        EXPECT_NEAR(ahead.reduceArea()->record()->location, px(c.area == 1 ? 40 : 100), 1e-9) << "at " << c.at;
        EXPECT_NEAR(ahead.reduceAreaSpeed(), px(c.areaKmh / 3.6), 1e-9) << "at " << c.at;
    }

    // Ahead: every area ahead with an interval in force gives its speed; the distance is to the
    // last of them in the lane's order that is slower than the vehicle, and stays as it was
    // without one. The lane lists the area added last first: the second, then the first.
    const struct
    {
        double at, kmh; // m, km/h
        double start;   // m: the start of the area the distance goes to; -1: the distance stays
        double areaKmh; // the area speed afterwards; -1: it stays
    } slower[] = {
        {10, 30, 40, 20},   // both slower: the first's distance (30 m), listed last
        {10, 15, 100, 20},  // only the second is slower (90 m); the first's speed is the last given
        {10, 5, -1, 20},    // none slower: the distance stays
        {70, 30, 100, 10},  // past the first: the second (30 m)
        {70, 5, -1, 10},    // past the first, the second not slower
        {130, 30, -1, -1},  // past both: nothing changes
    };
    for (const auto& c : slower) {
        ObstaclesAhead ahead;
        ahead.setReduceAreaDistance(px(1000));
        ahead.setReduceAreaSpeed(px(50 / 3.6));
        ahead.takeSlowerAreaAhead(input(c.at, c.kmh, 1, 10));
        EXPECT_EQ(ahead.reduceArea(), nullptr) << "at " << c.at;
        EXPECT_NEAR(ahead.reduceAreaDistance(), px(c.start < 0 ? 1000 : c.start - c.at), 1e-9)
            << "at " << c.at << " with " << c.kmh << " km/h";
        EXPECT_NEAR(ahead.reduceAreaSpeed(), px((c.areaKmh < 0 ? 50 : c.areaKmh) / 3.6), 1e-9) << "at " << c.at;
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, ReducedSpeedAreaTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FromTheRunsImage" : "FromTheScene");
                         });

} // namespace vehicle_movement_test
