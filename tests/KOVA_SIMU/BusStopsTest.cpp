// Bus stops on the sample crossroads: the figures of a stop (alighting share, boarding, dwell),
// the height of a bay path read only inside the station lane's points, a bus stepped through a
// roadside station (it brakes into the station, stands for the dwell its passengers need, tells
// the plug-in, exchanges its passengers, closes its visit and leaves, and the bus line statistics
// show the section), and the bay path laid out into, through and out of a bay station.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineF>
#include <cmath>

#include "BusDispatch.h"
#include "BusLine.h"
#include "BusLineSimulator.h"
#include "BusStationLine.h"
#include "BusStopProcedure.h"
#include "CrossroadsVehiclesFixture.h"
#include "CustomerSimulator.h"
#include "DrivingTestAccess.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "KOVA_SIMU_Words.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "Passenger.h"
#include "ResultFilesSupport.h"
#include "RunContext.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"

namespace bus_stops_test {

// ---------------------------------------------------------------------------------------------
// Figures and heights
// ---------------------------------------------------------------------------------------------

TEST(BusStopFigures, AlightingBoardingAndDwellOfAStop)
{
    struct Case
    {
        const char* name;
        int onBoard;
        double percent, outTime;
        int waiting;
        double onTime, parking;
        int alighting;
        double alightingTime;
        int boarding;
        double boardingTime, dwell;
    };
    const Case cases[] = {
        {"boarding takes longest", 30, 20, 2, 5, 3, 10, 6, 12, 5, 15, 25},
        {"share rounded up", 10, 30, 2, 4, 3, 5, 3, 6, 4, 12, 17},
        {"nobody waits", 10, 10, 1, 0, 2, 5, 1, 1, 0, 0, 6},
        {"alighting takes longest", 40, 50, 2, 1, 1, 0, 20, 40, 1, 1, 40},
        {"empty bus", 0, 20, 2, 2, 3, 8, 0, 0, 2, 6, 14},
        // A share above all never empties more than the bus holds; none below zero.
        {"share above 100 %", 4, 150, 1, 0, 1, 0, 4, 4, 0, 0, 4},
        {"negative share", 4, -20, 1, 0, 1, 3, 0, 0, 0, 0, 3},
        {"share not a number", 4, std::nan(""), 1, 0, 1, 3, 0, 0, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const busstops::BusStopProcedure::BusStopFigures f =
            busstops::BusStopProcedure::busStopFigures(c.onBoard, c.percent, c.outTime, c.waiting, c.onTime, c.parking);
        EXPECT_EQ(f.alighting, c.alighting);
        EXPECT_DOUBLE_EQ(f.alightingTime, c.alightingTime);
        EXPECT_EQ(f.boarding, c.boarding);
        EXPECT_DOUBLE_EQ(f.boardingTime, c.boardingTime);
        EXPECT_DOUBLE_EQ(f.dwell, c.dwell);
    }
}

TEST(BusStopFigures, BayPathHeightReadsOnlyInsideTheLanePoints)
{
    const QList<QVector3D> lane3D{{0, 0, 2}, {50, 0, 4}, {100, 0, 8}};
    double height = -1;
    ASSERT_TRUE(busstops::BusStopProcedure::bayPathHeight(lane3D, 0, 2, height));
    EXPECT_DOUBLE_EQ(height, 5);
    // An index counted on a longer polyline (the bay's) is held at the lane's last point.
    ASSERT_TRUE(busstops::BusStopProcedure::bayPathHeight(lane3D, 1, 40, height));
    EXPECT_DOUBLE_EQ(height, 6);
    ASSERT_TRUE(busstops::BusStopProcedure::bayPathHeight(lane3D, -3, 1, height));
    EXPECT_DOUBLE_EQ(height, 3);
    height = -1;
    EXPECT_FALSE(busstops::BusStopProcedure::bayPathHeight({}, 0, 1, height));
    EXPECT_DOUBLE_EQ(height, -1);
}

// ---------------------------------------------------------------------------------------------
// A bus at a station of the crossroads
// ---------------------------------------------------------------------------------------------

// Records the bus hooks of the plug-in.
class BusHookRecorder : public CustomerSimulator
{
public:
    void busOnArriving(IVehicle*, IBusStationLine* stop) override { mArrivals.append(stop); }
    void busArriving(IVehicle*, IBusStationLine*, int alighting, int alightingTime, int boarding,
                     int boardingTime) override
    {
        mDwellSteps.append({alighting, alightingTime, boarding, boardingTime});
    }
    void busOnLeaving(IVehicle*, IBusStationLine*, int alighting, int alightingTime, int boarding, int boardingTime,
                      int onBoard) override
    {
        mLeavings.append({alighting, alightingTime, boarding, boardingTime, onBoard});
    }
    // Lanes the plug-in closes to every vehicle (none unless a test sets them).
    QList<int> calcLimitedLaneNumber(IVehicle*) override { return mClosedLanes; }
    QList<int> mClosedLanes;
    QList<IBusStationLine*> mArrivals;
    QList<QList<int>> mDwellSteps;
    QList<QList<int>> mLeavings;
};

class BusHookPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mRecorder; }
    BusHookRecorder mRecorder;
};

class BusStopsTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().efficiency = 1;
        kovatest::runClock().setBatchNumber(0);
        kovatest::usePlugin(&mPlugin); // the bus takes the plug-in when it is made
        // The line runs from the approach's rightmost lane across the junction.
        GLink* exit = nullptr;
        for (GConnector* connector : mLink->mlToGConnector)
            for (GLaneConnector* lc : connector->gLaneConnectors())
                if (!exit && lc->fromGLane() == lane(0))
                    exit = connector->toGLink();
        ASSERT_NE(exit, nullptr);
        mLine = GBusLine::iToBusLine(net()->createBusLine({mLink, exit}));
        ASSERT_NE(mLine, nullptr);
        mLine->miVehiIdPrefix = 7;
    }
    void TearDown() override
    {
        for (GVehicle* v : qAsConst(mVehicles)) {
            RunContext::vehicles().remove(v, false);
            v->passengers().clear();
        }
        RunContext::vehicles().clearQueue(); // the pool reuses the chain's links
        if (mLine)
            mLine->releasePassenger();
        kovatest::usePlugin(nullptr);
        CrossroadsVehiclesFixture::TearDown();
    }

    // A station of `metres` on the rightmost lane, `at` metres from its start, served by the line
    // with the given dwell data.
    GBusStation* station(double at, double metres, int parking, double percent, double outTime, double onTime)
    {
        GBusStation* s = GBusStation::iToGBusStation(net()->createBusStation(lane(0), metres, at, QString(), Metric));
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(net()->addBusStationToLine(mLine, s));
        BusStationLine* stop = mLine->busStationLine(s);
        EXPECT_NE(stop, nullptr);
        if (stop) {
            stop->parkingTime = parking;
            stop->leavingPercent = percent;
            stop->getOutTimePerson = outTime;
            stop->getOnTimePerson = onTime;
        }
        return s;
    }
    // `count` passengers waiting at the station since the start of the run.
    void waiting(GBusStation* s, int count)
    {
        BusStationLine* stop = mLine->busStationLine(s);
        for (int i = 0; i < count; ++i)
            mLine->mhPassengerWaiting.insert(stop->stationLineID, new Passenger(0, 0, stop));
    }
    // A bus of the line, 12 m long, started on the rightmost lane at the link's start.
    GVehicle* startedBus(int passengers)
    {
        mLine->record()->passCountAtStartTime = passengers;
        GVehicle* bus = BusDispatch::createGVehiclesForBusLine2(mLine, 0);
        EXPECT_NE(bus, nullptr);
        mVehicles.append(bus);
        bus->vehicleRecord()->mLength = NetUnits::metresToPixels(12);
        VehicleDriving* d = bus->driver();
        d->motion().setLaneNumber(0);
        bus->startDriving();
        d->motion().change([&](RoadAndSegmIndex& p) {
            p.mpLane = lane(0);
            p.mSegmIndex = 0;
        });
        return bus;
    }
    // Steps the bus batch by batch (0.1 s each) until done answers true or the bus left the link;
    // false at the limit.
    template <typename Done> bool stepUntil(GVehicle* bus, Done done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            kovatest::runClock().setBatchNumber(kovatest::runClock().batchNumber() + 1);
            bus->driving();
            if (done())
                return true;
        }
        return false;
    }

    // What the bus's sub-step hands its stop procedure, at the given time (ms).
    static busstops::BusAtStop atStop(GVehicle* bus, double nowMs = 0)
    {
        VehicleDriving* d = bus->driver();
        busstops::BusAtStop at;
        at.line = bus->busLine();
        at.laneNumber = d->motion().laneNumber();
        at.centreInRoad = d->motion().distanceInRoad();
        at.length = bus->vehicleRecord()->mLength;
        at.nowMs = nowMs;
        at.self = bus;
        at.plugin = d->plugin().simulator();
        at.bus = bus;
        at.onBoard = &bus->passengers();
        return at;
    }

    BusHookPlugin mPlugin;
    GBusLine* mLine = nullptr; // the scene's
};

// The station ahead is the line's station on the link whose end the bus's front (its centre and
// half its length) has not reached; worked over two 20 m stations placed at 30 and 80 m, from
// their ends as the scene placed them, for a bus whose half length is 6 m. The distance to the
// station is from the front to the station's start: negative once the front is inside it, and
// -1 (not a distance) without a station.
TEST_F(BusStopsTest, TheStationAheadIsTheNearestOfTheLineWhoseEndTheFrontHasNotReached)
{
    GBusStation* first = station(30, 20, 0, 0, 0, 0);
    GBusStation* second = station(80, 20, 0, 0, 0, 0);
    auto px = [](double metres) { return NetUnits::metresToPixels(metres); };
    const double firstEnd = first->distance() + first->length();    // px
    const double secondEnd = second->distance() + second->length(); // px
    ASSERT_GT(secondEnd - px(20), firstEnd);
    const struct
    {
        double front; // px
        GBusStation* ahead;
        double toStart; // px
    } cases[] = {
        {px(4), first, first->distance() - px(4)},              // both ahead, the first nearer
        {firstEnd - px(4), first, -first->length() + px(4)},    // 4 m of the first left: 16 m inside it
        {firstEnd, second, second->distance() - firstEnd},      // at the first's end: it is passed
        {secondEnd - px(1), second, -second->length() + px(1)}, // 1 m of the second left
        {secondEnd, nullptr, -1}, // at the second's end: none ahead, and no distance to one
    };
    for (const auto& c : cases) {
        busstops::BusStopProcedure stops;
        EXPECT_FALSE(stops.takeStationAhead(mLine, mLink, c.front - px(6), px(6))) << c.front;
        EXPECT_EQ(stops.station(), c.ahead) << c.front;
        EXPECT_NEAR(stops.distToGBusStation(c.front - px(6), px(6)), c.toStart, 1e-9) << c.front;
    }

    // Past the last station the bus has lost its station (it chooses its next road again); one
    // that still has one ahead, or had none, has not.
    busstops::BusStopProcedure stops;
    stops.setStation(second);
    EXPECT_TRUE(stops.takeStationAhead(mLine, mLink, secondEnd - px(6), px(6)));
    EXPECT_EQ(stops.station(), nullptr);
    EXPECT_FALSE(stops.takeStationAhead(mLine, mLink, secondEnd - px(6), px(6)));
    stops.setStation(first);
    EXPECT_FALSE(stops.takeStationAhead(mLine, mLink, firstEnd - px(6), px(6)));
    EXPECT_EQ(stops.station(), second);
    // Without a line, or off a link, there is no station and nothing is lost.
    EXPECT_FALSE(stops.takeStationAhead(nullptr, mLink, px(10), px(6)));
    EXPECT_EQ(stops.station(), nullptr);
    stops.setStation(first);
    EXPECT_FALSE(stops.takeStationAhead(mLine, nullptr, px(10), px(6)));
    EXPECT_EQ(stops.station(), nullptr);
}

TEST_F(BusStopsTest, TheStopProcedureDwellsUntilTheDwellHasPassedThenClosesTheVisit)
{
    // 10 on board, 30 % alight: 3 at 2 s each = 6 s; 3 wait, board at 3 s each = 9 s; the dwell is
    // the parking time 5 s plus the longer 9 s = 14 s after the arrival at 1,000 ms: the bus departs
    // at 15,000 ms and not a millisecond before; 10 - 3 + 3 = 10 leave on board.
    struct Case
    {
        double nowMs;
        busstops::BusStopProcedure::StopStep step;
    };
    using Step = busstops::BusStopProcedure::StopStep;
    const Case cases[] = {
        {1000, Step::Dwelling}, {14999, Step::Dwelling}, {15000, Step::Departing}, {40000, Step::Departing}};
    GBusStation* s = station(100, 30, 5, 30, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nowMs);
        // Three waiting at every case (a case that dwells leaves its three behind).
        const int stopId = mLine->busStationLine(s)->stationLineID;
        qDeleteAll(mLine->mhPassengerWaiting.values(stopId));
        mLine->mhPassengerWaiting.remove(stopId);
        waiting(s, 3);
        GVehicle* bus = startedBus(10);
        VehicleDriving* d = bus->driver();
        busstops::BusStopProcedure& stops = d->busStop();
        stops.setStation(s);
        d->motion().setDistanceInRoad(NetUnits::metresToPixels(110));
        busstops::BusStopProcedure::Departure departure;
        ASSERT_EQ(stops.serveStop(atStop(bus, 1000), departure), Step::Dwelling) << "arrives";
        EnteringBusStation* visit = stops.lastVisit();
        EXPECT_EQ(visit->mState, 2);
        EXPECT_DOUBLE_EQ(visit->mArrivalTime, 1000);
        EXPECT_EQ(stops.serveStop(atStop(bus, c.nowMs), departure), c.step);
        if (c.step != Step::Departing) {
            EXPECT_EQ(bus->passengers().size(), 10);
            continue;
        }
        EXPECT_DOUBLE_EQ(visit->mDwell, 14);
        EXPECT_EQ(visit->mAlightingCount, 3);
        EXPECT_EQ(visit->mBoardingCount, 3);
        EXPECT_DOUBLE_EQ(visit->mDepartureTime, c.nowMs);
        EXPECT_EQ(bus->passengers().size(), 10);
        stops.leaveStop(atStop(bus, c.nowMs), departure);
        ASSERT_EQ(stops.visits().size(), 2);
        EXPECT_EQ(stops.lastVisit()->mPassengerCount, 10);
        EXPECT_DOUBLE_EQ(stops.lastVisit()->mLeaveTime, c.nowMs);
        EXPECT_EQ(mPlugin.mRecorder.mLeavings.last(), (QList<int>{3, 6, 3, 9, 10}));
    }
}

TEST_F(BusStopsTest, ABusDwellsAtARoadsideStationForItsPassengersAndLeaves)
{
    // 30 on board, 20 % alight at 2 s each (6, 12 s), 5 board at 3 s each (15 s), 10 s parking.
    GBusStation* s = station(100, 30, 10, 20, 2, 3);
    waiting(s, 5);
    GVehicle* bus = startedBus(30);
    VehicleDriving* d = bus->driver();
    ASSERT_EQ(d->busStop().visits().size(), 1);
    EXPECT_EQ(d->busStop().visits().first()->mpBusStation, s);

    ASSERT_TRUE(stepUntil(bus, [&] { return d->busStop().visits().first()->mState == 2; }))
        << "the bus never arrived; it is at " << d->motion().distanceInRoad();
    const EnteringBusStation* visit = d->busStop().visits().first();
    const double arrival = visit->mArrivalTime;
    const double half = NetUnits::metresToPixels(6);
    EXPECT_GT(d->motion().distanceInRoad() - half, s->distance()) << "stands inside the station";
    EXPECT_LE(d->motion().distanceInRoad() + half, s->distance() + s->length());
    EXPECT_LT(d->currSpeedValue(), NetUnits::metresToPixels(0.5));
    ASSERT_EQ(mPlugin.mRecorder.mArrivals.size(), 1);
    EXPECT_EQ(mPlugin.mRecorder.mArrivals.first(), mLine->busStationLine(s));

    ASSERT_TRUE(stepUntil(bus, [&] { return d->busStop().visits().size() == 2; }));
    const double departure = visit->mDepartureTime;
    EXPECT_GE(departure - arrival, 25000) << "the dwell is 10 s + max(12 s, 15 s)";
    EXPECT_LE(departure - arrival, 25000 + 100) << "the bus leaves at the first step after the dwell";
    EXPECT_DOUBLE_EQ(visit->mDwell, 25);
    EXPECT_EQ(visit->mAlightingCount, 6);
    EXPECT_EQ(visit->mBoardingCount, 5);
    EXPECT_DOUBLE_EQ(visit->mTotalWait, 5 * departure);
    EXPECT_DOUBLE_EQ(visit->mAvgWait, departure);
    // Every step of the dwell told the plug-in the same figures; the departure the new count.
    ASSERT_FALSE(mPlugin.mRecorder.mDwellSteps.isEmpty());
    EXPECT_GE(mPlugin.mRecorder.mDwellSteps.size(), 250);
    for (const QList<int>& step : qAsConst(mPlugin.mRecorder.mDwellSteps))
        EXPECT_EQ(step, (QList<int>{6, 12, 5, 15}));
    EXPECT_EQ(mPlugin.mRecorder.mLeavings, (QList<QList<int>>{{6, 12, 5, 15, 29}}));
    // The passengers moved: 29 aboard, nobody left waiting, five boarded at the stop.
    EXPECT_EQ(bus->passengers().size(), 29);
    const long key = mLine->busStationLine(s)->stationLineID;
    EXPECT_TRUE(mLine->passengerOnStation(s).isEmpty());
    EXPECT_EQ(mLine->mhPassengerOnBus.values(key).size(), 5);
    // The next visit: no station after the last one, driving, with the new count aboard.
    const EnteringBusStation* next = d->busStop().visits().last();
    EXPECT_EQ(next->mpBusStation, nullptr);
    EXPECT_EQ(next->mState, 1);
    EXPECT_EQ(next->mPassengerCount, 29);
    EXPECT_DOUBLE_EQ(next->mLeaveTime, departure);

    // It drives on past the station and does not stop there again.
    const double end = s->distance() + s->length();
    ASSERT_TRUE(stepUntil(
        bus, [&] { return d->motion().distanceInRoad() - half > end || !bus->isStarted(); }, 600));
    EXPECT_EQ(mPlugin.mRecorder.mArrivals.size(), 1);
    EXPECT_EQ(d->busStop().visits().size(), 2);

    // The bus line statistics show the section with its dwell and passenger exchange.
    BusLineSimulator statistics;
    const QString folder = kovatest::tempRoot() + QStringLiteral("/bus-stops");
    ASSERT_TRUE(statistics.writeToFile(mLine, folder));
    const QStringList rows =
        resultfiles::readLines(folder + gSimuWords.mBusSampleFilePrefix + mLine->name() + QStringLiteral(".csv"));
    ASSERT_EQ(rows.size(), 3) << resultfiles::text(rows);
    const QStringList first = rows.at(1).split(QLatin1Char(','));
    ASSERT_EQ(first.size(), 21) << rows.at(1).toStdString();
    EXPECT_EQ(first.at(3), QStringLiteral("->%1").arg(s->id()));
    EXPECT_EQ(first.at(4), QStringLiteral("30"));
    EXPECT_EQ(first.at(10), QStringLiteral("25.00"));
    EXPECT_EQ(first.at(12), QStringLiteral("5"));
    EXPECT_EQ(first.at(13), QStringLiteral("6"));
    kovatest::removeFolder(folder);
}

TEST_F(BusStopsTest, WithNobodyWaitingTheDwellIsParkingPlusAlighting)
{
    GBusStation* s = station(100, 30, 5, 30, 2, 3);
    GVehicle* bus = startedBus(10);
    VehicleDriving* d = bus->driver();
    ASSERT_TRUE(stepUntil(bus, [&] { return d->busStop().visits().size() == 2; }));
    const EnteringBusStation* visit = d->busStop().visits().first();
    EXPECT_EQ(visit->mpBusStation, s);
    EXPECT_DOUBLE_EQ(visit->mDwell, 5 + 3 * 2);
    EXPECT_GE(visit->mDepartureTime - visit->mArrivalTime, 11000);
    EXPECT_LE(visit->mDepartureTime - visit->mArrivalTime, 11100);
    EXPECT_DOUBLE_EQ(visit->mAvgWait, 0);
    EXPECT_DOUBLE_EQ(visit->mTotalWait, 0);
    EXPECT_EQ(bus->passengers().size(), 7);
    EXPECT_EQ(mPlugin.mRecorder.mLeavings, (QList<QList<int>>{{3, 6, 0, 0, 7}}));
}

TEST_F(BusStopsTest, TheStopNeedsTheStationsLaneAndTheWholeBusInside)
{
    GBusStation* s = station(100, 30, 5, 30, 2, 3);
    GVehicle* bus = startedBus(10);
    VehicleDriving* d = bus->driver();
    d->busStop().setStation(s);
    struct Case
    {
        int lane;
        double centreMetres;
        bool arrives;
    };
    // The centre must be more than half the length (6 m) past the station's start.
    for (const Case& c : {Case{1, 115, false}, Case{0, 105, false}, Case{0, 106.5, true}}) {
        SCOPED_TRACE(testing::Message() << "lane " << c.lane << " at " << c.centreMetres);
        d->motion().setLaneNumber(c.lane);
        d->motion().setDistanceInRoad(NetUnits::metresToPixels(c.centreMetres));
        busstops::BusStopProcedure::Departure departure;
        EXPECT_EQ(d->busStop().serveStop(atStop(bus), departure) != busstops::BusStopProcedure::StopStep::NotAtStop,
                  c.arrives);
        EXPECT_EQ(d->busStop().visits().first()->mState == 2, c.arrives);
        EXPECT_EQ(mPlugin.mRecorder.mArrivals.size(), c.arrives ? 1 : 0);
    }
}

TEST_F(BusStopsTest, ABusOnAnotherLaneDoesNotStop)
{
    GBusStation* s = station(100, 30, 5, 30, 2, 3);
    GVehicle* bus = startedBus(10);
    VehicleDriving* d = bus->driver();
    // The station's lane is closed to it, so that it stays on its own lane.
    mPlugin.mRecorder.mClosedLanes = {0};
    d->motion().setLaneNumber(1);
    d->motion().change([&](RoadAndSegmIndex& p) { p.mpLane = lane(1); });
    const double end = s->distance() + s->length();
    ASSERT_TRUE(stepUntil(
        bus, [&] { return d->motion().distanceInRoad() > end; }, 600));
    EXPECT_TRUE(mPlugin.mRecorder.mArrivals.isEmpty());
    EXPECT_EQ(d->busStop().visits().size(), 1);
    EXPECT_EQ(d->busStop().visits().first()->mState, 1);
}

TEST_F(BusStopsTest, ABusOnAnotherLaneChangesToTheStationLaneAndStops)
{
    GBusStation* s = station(100, 30, 5, 30, 2, 3);
    GVehicle* bus = startedBus(10);
    VehicleDriving* d = bus->driver();
    d->motion().setLaneNumber(1);
    d->motion().change([&](RoadAndSegmIndex& p) { p.mpLane = lane(1); });
    const double end = s->distance() + s->length();
    ASSERT_TRUE(stepUntil(
        bus, [&] { return !mPlugin.mRecorder.mArrivals.isEmpty() || d->motion().distanceInRoad() > end; }, 600));
    EXPECT_EQ(d->laneNumber(), 0);
    EXPECT_EQ(mPlugin.mRecorder.mArrivals.size(), 1);
}

// ---------------------------------------------------------------------------------------------
// Bay paths
// ---------------------------------------------------------------------------------------------

class BusBayTest : public BusStopsTest
{
protected:
    // A bay station of 20 m at 100 m on the rightmost lane.
    GBusStation* bay()
    {
        GBusStation* s = station(100, 20, 5, 0, 1, 1);
        s->setType(2);
        s->buildCenterPoint();
        EXPECT_GE(s->bayCenterLine().size(), 2);
        return s;
    }
    // Puts the bus's centre at `metres` along the rightmost lane.
    void placeAt(GVehicle* bus, double metres)
    {
        VehicleDriving* d = bus->driver();
        QPointF point;
        int segment = 0;
        ASSERT_TRUE(lane(0)->getPointAndIndexByDist(NetUnits::metresToPixels(metres), point, segment));
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        d->motion().setDistanceInRoad(NetUnits::metresToPixels(metres));
        d->motion().change([&](RoadAndSegmIndex& p) { p.mSegmIndex = segment; });
    }
    // The bay paths into and out of the station laid as the bus's trace, as its sub-step lays them.
    static void lay(VehicleDriving* d, const busstops::BayPath& path)
    {
        if (!path.points.isEmpty())
            d->laneChanger().startPath(path.kind, path.points, path.bayIndex, path.exitSegment, path.tracingType,
                                       path.level, path.height);
    }
    static busstops::BusOnLane onLane(VehicleDriving* d)
    {
        return {d->vehicleRecord()->mLength, d->motion().distanceInRoad(), &gGeometryTools};
    }
    static void layInto(VehicleDriving* d, GBusStation* s)
    {
        lay(d, busstops::BusStopProcedure::bayPathInto(s, onLane(d), RunContext::viewVectors3D()));
    }
    // The bus's own operation for the exit alone.
    static void layOut(VehicleDriving* d, GBusStation* s) { d->outBusStation(s); }
    // Distance of p from the polyline.
    double offLine(const QPointF& p, const QList<QPointF>& line)
    {
        QPointF foot;
        int segment = -1;
        GeometryTools tools;
        tools.getNearestProofFromPointToPoints(p, line, foot, segment, 0);
        return segment < 0 ? 1e9 : QLineF(p, foot).length();
    }
};

TEST_F(BusBayTest, TheBayPathRunsFromTheLaneThroughTheStoppingPointBackToTheLane)
{
    struct Case
    {
        double busMetres;
        double stopMetres; // along the bay
    };
    // 20 - 4 = 16 m for a 12 m bus; 20 - 22.5 < 0 gives the bay's end for an 18 m bus.
    GBusStation* s = bay();
    const QList<QPointF> bayLine = s->bayCenterLine();
    for (const Case& c : {Case{12, 16}, Case{18, 20}}) {
        SCOPED_TRACE(c.busMetres);
        GVehicle* bus = startedBus(0);
        bus->vehicleRecord()->mLength = NetUnits::metresToPixels(c.busMetres);
        placeAt(bus, 100 - 10 - c.busMetres / 2 + 1); // front 9 m before the bay
        VehicleDriving* d = bus->driver();
        layInto(d, s);
        ASSERT_EQ(d->tracingType(), 7);
        const Trace& trace = d->laneChanger().trace();
        EXPECT_EQ(trace.kind(), Trace::IntoBusStation);
        EXPECT_TRUE(d->laneChanger().traceToStart());
        ASSERT_GE(trace.points().size(), 3);
        EXPECT_GT(trace.length(), NetUnits::metresToPixels(30));
        const QList<QPointF> centre = *lane(0)->centerPoints();
        EXPECT_LT(QLineF(trace.points().first(), QPointF(d->motion().x(), d->motion().y())).length(), 1e-6)
            << "starts at the bus";
        QPointF exit;
        ASSERT_TRUE(lane(0)->getPointByDist(NetUnits::metresToPixels(100 + 20 + 10), exit));
        EXPECT_LT(QLineF(trace.points().last(), exit).length(), 1e-6) << "ends 10 m past the bay on the lane";
        QPointF stop = bayLine.last();
        int index = -1;
        GeometryTools tools;
        if (c.stopMetres < 20)
            ASSERT_TRUE(tools.getPointAndIndexByPointAndDist(bayLine.first(), NetUnits::metresToPixels(c.stopMetres),
                                                             bayLine, stop, index));
        double nearest = 1e9;
        for (const QPointF& p : trace.points())
            nearest = std::min(nearest, QLineF(p, stop).length());
        EXPECT_LT(nearest, NetUnits::metresToPixels(0.01)) << "passes the stopping point";
        // Never further out than the bay's centre line (3.5 m right of the lane's).
        for (const QPointF& p : trace.points())
            EXPECT_LE(offLine(p, centre), NetUnits::metresToPixels(3.51));
    }
}

TEST_F(BusBayTest, ABayShorterThanTheEntryPointGivesAPathToItsEndWithOneHeightFromTheLane)
{
    // 0.75 x 18 m lies beyond a bay of 10 m: the path aims at the bay's end, stops there and
    // leaves; its heights come from the station lane's own points.
    GBusStation* s = station(100, 10, 5, 0, 1, 1);
    s->setType(2);
    s->buildCenterPoint();
    ASSERT_GE(s->bayCenterLine().size(), 2);
    GVehicle* bus = startedBus(0);
    bus->vehicleRecord()->mLength = NetUnits::metresToPixels(18);
    placeAt(bus, 100 - 10 - 9 + 1);
    const bool was3D = RunContext::viewVectors3D();
    RunContext::setViewVectors3D(true);
    layInto(bus->driver(), s);
    RunContext::setViewVectors3D(was3D);
    const Trace& trace = bus->driver()->laneChanger().trace();
    ASSERT_EQ(bus->driver()->tracingType(), 7);
    double nearest = 1e9;
    for (const QPointF& p : trace.points())
        nearest = std::min(nearest, QLineF(p, s->bayCenterLine().last()).length());
    EXPECT_LT(nearest, 1e-6) << "reaches the bay's end";
    QPointF exit;
    ASSERT_TRUE(lane(0)->getPointByDist(NetUnits::metresToPixels(100 + 10 + 10), exit));
    EXPECT_LT(QLineF(trace.points().last(), exit).length(), 1e-6);
    const QList<QVector3D> lane3D = lane(0)->centerBreakPoint3Ds();
    ASSERT_FALSE(lane3D.isEmpty());
    ASSERT_EQ(trace.points3D().size(), trace.points().size());
    for (const QVector3D& p : trace.points3D())
        EXPECT_FLOAT_EQ(p.z(), trace.points3D().first().z());
}

TEST_F(BusBayTest, NoPathOnceTheFrontIsInTheBaysLastEightMetresOrForARoadsideStation)
{
    GBusStation* s = bay();
    GVehicle* bus = startedBus(0);
    placeAt(bus, 100 + 20 - 3 - 6); // front 3 m before the end: 5 m into the last 8 m
    layInto(bus->driver(), s);
    EXPECT_TRUE(bus->driver()->laneChanger().trace().points().isEmpty());
    EXPECT_EQ(bus->driver()->tracingType(), 0);

    s->setType(1);
    placeAt(bus, 80);
    layInto(bus->driver(), s);
    layOut(bus->driver(), s);
    EXPECT_TRUE(bus->driver()->laneChanger().trace().points().isEmpty());
}

TEST_F(BusBayTest, TheExitPathAloneLeavesTheBayTwoMetresBeforeItsEnd)
{
    GBusStation* s = bay();
    GVehicle* bus = startedBus(0);
    placeAt(bus, 110);
    VehicleDriving* d = bus->driver();
    layOut(d, s);
    ASSERT_EQ(d->tracingType(), 8);
    EXPECT_EQ(d->laneChanger().trace().kind(), Trace::OutOfBusStation);
    ASSERT_GE(d->laneChanger().trace().points().size(), 2);
    QPointF start;
    int index = -1;
    GeometryTools tools;
    ASSERT_TRUE(tools.getPointAndIndexByPointAndDist(s->bayCenterLine().first(), NetUnits::metresToPixels(18),
                                                     s->bayCenterLine(), start, index));
    EXPECT_LT(QLineF(d->laneChanger().trace().points().first(), start).length(), 1e-6);
    QPointF exit;
    ASSERT_TRUE(lane(0)->getPointByDist(NetUnits::metresToPixels(130), exit));
    EXPECT_LT(QLineF(d->laneChanger().trace().points().last(), exit).length(), 1e-6);
}

TEST_F(BusBayTest, ABusDwellsInTheBayAndIsBackOnItsLaneAfterThePath)
{
    GBusStation* s = bay();
    waiting(s, 2);
    GVehicle* bus = startedBus(0);
    VehicleDriving* d = bus->driver();
    ASSERT_TRUE(stepUntil(bus, [&] { return d->tracingType() == 7; })) << "never entered the bay";
    ASSERT_TRUE(stepUntil(bus, [&] { return d->busStop().visits().size() == 2; })) << "never left the bay";
    const EnteringBusStation* visit = d->busStop().visits().first();
    EXPECT_DOUBLE_EQ(visit->mDwell, 5 + 2 * 1);
    EXPECT_EQ(visit->mBoardingCount, 2);
    EXPECT_EQ(d->busStop().visits().last()->mState, 0) << "still on the bay's exit";
    ASSERT_TRUE(stepUntil(
        bus, [&] { return d->tracingType() == 0; }, 600))
        << "never left the path";
    EXPECT_EQ(d->busStop().visits().last()->mState, 1);
    EXPECT_EQ(d->laneNumber(), 0);
    EXPECT_GT(d->motion().distanceInRoad(), s->distance() + s->length());
}

} // namespace bus_stops_test
