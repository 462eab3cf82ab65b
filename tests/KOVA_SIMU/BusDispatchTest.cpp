// Bus dispatch and passenger arrivals on the sample crossroads, with the passes run at the
// manager's generation batches (the first 10, then every batch whose number ends in 1, at 10
// batches a second): buses built at the line's headway up to 1 s ahead, none after the dispatch
// end, none while the entrance is blocked, one without a headway; each bus's record, id,
// passengers and first visit; the type fallback; passengers that follow the stop's demand.
#include <gtest/gtest.h>

#include <QColor>
#include <QMap>
#include <cmath>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "BusDispatch.h"
#include "BusLine.h"
#include "BusStationLine.h"
#include "CrossroadsVehiclesFixture.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "IBusStation.h"
#include "KovaNetGlobals.h"
#include "KovaTestRunSettings.h"
#include "NetUnits.h"
#include "Passenger.h"
#include "PassengerArriving.h"
#include "SimuInterfaceBaseImpl.h"
#include "SpecialWords.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"

namespace bus_dispatch_test {

class BusDispatchTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runClock().setBatchNumber(0);
        mLine = GBusLine::iToBusLine(net()->createBusLine({mLink}));
        ASSERT_NE(mLine, nullptr);
        mLine->miVehiIdPrefix = 7;
        mStation = GBusStation::iToGBusStation(net()->createBusStation(lane(0), 30, 100, QString(), Metric));
        ASSERT_TRUE(net()->addBusStationToLine(mLine, mStation));
        mStop = mLine->busStationLine(mStation);
        ASSERT_NE(mStop, nullptr);
        // The network's vehicle types: a coach (code 2) and the bus (code 3).
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        mSavedTypes = ghVehicleType;
        for (const auto& [code, name] : {std::pair<long, const char*>{1, "小客车"}, {2, "大客车"}, {3, "公交车"}}) {
            VehicleType type;
            type.vehicleTypeCode = code;
            type.vehicleTypeName = gSpecialWords.getWord(QString::fromUtf8(name));
            ghVehicleType.insert(code, type);
        }
    }
    void TearDown() override
    {
        for (IVehicle* vehicle : qAsConst(mLine->mlBus)) {
            GVehicle* bus = GVehicle::iToGVehicle(vehicle);
            RunContext::vehicles().remove(bus, false);
            bus->passengers().clear();
            mVehicles.append(bus); // back to the pool with the fixture's vehicles
        }
        RunContext::vehicles().clearQueue(); // the pool reuses the chain's links
        mLine->mlBus.clear();
        mLine->mlBusWaiting.clear();
        mLine->releasePassenger();
        mStop->releasePassengerArriving();
        {
            std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
            ghVehicleType = mSavedTypes;
        }
        CrossroadsVehiclesFixture::TearDown();
    }

    void dispatch(int start, int headway, int end)
    {
        mLine->record()->dischargeStartTime = start;
        mLine->record()->dischargeFreq = headway;
        mLine->record()->dischargeEndTime = end;
    }
    // Runs the bus passes of every generation batch up to `seconds`; the simulated time (ms) at
    // which each bus was built, by its planned time.
    QMap<double, double> runPasses(int seconds)
    {
        QMap<double, double> builtAt;
        for (long batch = kovatest::runClock().batchNumber(); batch <= seconds * 10L; ++batch) {
            if (batch >= 10 && batch % 10 != 1)
                continue;
            kovatest::runClock().setBatchNumber(batch);
            const int before = mLine->mlBus.size();
            BusDispatch::createGVehiclesForBusLine(mLine, 10);
            for (int i = before; i < mLine->mlBus.size(); ++i)
                builtAt.insert(GVehicle::iToGVehicle(mLine->mlBus.at(i))->startSimuTimeValue(),
                               RunContext::liveSimuTimeMs());
        }
        return builtAt;
    }

    GBusLine* mLine = nullptr; // the scene's
    GBusStation* mStation = nullptr;
    BusStationLine* mStop = nullptr;
    QHash<long, VehicleType> mSavedTypes;
};

TEST_F(BusDispatchTest, BusesAreBuiltAtTheHeadwayInThePassOneSecondAhead)
{
    dispatch(60, 300, 3600);
    const QMap<double, double> builtAt = runPasses(700);
    EXPECT_EQ(builtAt.keys(), (QList<double>{60000, 360000, 660000}));
    for (auto it = builtAt.begin(); it != builtAt.end(); ++it) {
        SCOPED_TRACE(it.key());
        // The first pass at which the planned time is at most 1 s ahead (passes 1 s apart).
        EXPECT_GE(it.key() - it.value(), 0);
        EXPECT_LE(it.key() - it.value(), 1000);
        EXPECT_GT(it.key() - it.value(), 0) << "passes fall at 100 ms past each second";
    }
    EXPECT_EQ(mLine->miDispatchedCount, 3);
}

TEST_F(BusDispatchTest, NoBusIsBuiltOnceTheDispatchHasEnded)
{
    dispatch(0, 50, 100);
    runPasses(400);
    // 0, 50 and 100 s; the bus of 150 s would be built after 101 s.
    EXPECT_EQ(mLine->mlBus.size(), 3);
}

TEST_F(BusDispatchTest, ABlockedEntranceStopsTheBuildingUntilABusHasEntered)
{
    dispatch(0, 1, 3600);
    runPasses(30);
    ASSERT_EQ(mLine->mlBus.size(), 10) << "ten buses wait, the last of them overdue";
    ASSERT_EQ(mLine->mlBusWaiting.size(), 10);
    runPasses(40);
    EXPECT_EQ(mLine->mlBus.size(), 10);
    // Every waiting bus due within 5 s was handed to the registry.
    for (IVehicle* vehicle : qAsConst(mLine->mlBusWaiting))
        EXPECT_TRUE(GVehicle::iToGVehicle(vehicle)->isHandedOver());

    GVehicle* first = GVehicle::iToGVehicle(mLine->mlBusWaiting.first());
    first->setWaitingAtEntrance(false); // a worker let it in
    kovatest::runClock().setBatchNumber(411); // 41.1 s
    BusDispatch::createGVehiclesForBusLine(mLine, 10);
    EXPECT_FALSE(mLine->mlBusWaiting.contains(first));
    // Then every bus due within 1 s is built at once (those planned from 10 s to 42 s), and the
    // entrance is blocked again.
    EXPECT_EQ(mLine->mlBus.size(), 43);
    runPasses(50);
    EXPECT_EQ(mLine->mlBus.size(), 43);
}

TEST_F(BusDispatchTest, TheVehicleTotalCountsABusOnceFromItsBuildingToItsEntry)
{
    // One bus planned at 0 s: the pass at batch 0 builds it (it joins the registry's chain), the
    // pass at batch 1 releases it to the workers with the waiting mark, then a worker lets it in.
    // It waits in its line's list, not in a departure point's, so the total never takes it off
    // for waiting there.
    dispatch(0, 600, 3600);
    SimuInterfaceBaseImpl simu;
    kovatest::runClock().setBatchNumber(0);
    BusDispatch::createGVehiclesForBusLine(mLine, 10);
    ASSERT_EQ(mLine->mlBus.size(), 1);
    GVehicle* bus = GVehicle::iToGVehicle(mLine->mlBus.first());
    struct Stage
    {
        const char* name;
        std::function<void()> step;
        bool handedOver;
        bool waiting;
    };
    const Stage stages[] = {
        {"built, waiting in its line's list", [] {}, false, false},
        {"released to the workers",
         [this] {
             kovatest::runClock().setBatchNumber(1);
             BusDispatch::createGVehiclesForBusLine(mLine, 10);
         },
         true, true},
        {"let in by a worker",
         [bus] {
             bus->setWaitingAtEntrance(false);
             bus->setStarted(true);
         },
         true, false},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        stage.step();
        EXPECT_EQ(bus->isHandedOver(), stage.handedOver);
        EXPECT_EQ(bus->isWaitingAtEntrance(), stage.waiting);
        EXPECT_FALSE(bus->isWaitingAtDeparturePoint());
        EXPECT_EQ(simu.vehiCountTotal(), 1);
    }
}

TEST_F(BusDispatchTest, ALineWithoutAHeadwaySendsOneBus)
{
    dispatch(5, 0, 3600);
    runPasses(60);
    ASSERT_EQ(mLine->mlBus.size(), 1);
    EXPECT_DOUBLE_EQ(GVehicle::iToGVehicle(mLine->mlBus.first())->startSimuTimeValue(), 5000);
}

TEST_F(BusDispatchTest, ABusWaitsHiddenAtTheFirstLinkWithItsPassengersAndFirstVisit)
{
    mLine->record()->passCountAtStartTime = 12;
    kovatest::runClock().setBatchNumber(40); // 4 s
    GVehicle* bus = BusDispatch::createGVehiclesForBusLine2(mLine, 5000);
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->vehicleRecord()->mId, 7 * 100000 + 1);
    EXPECT_EQ(bus->vehicleRecord()->mVehicleType.vehicleTypeCode, 3) << "the type named bus";
    EXPECT_EQ(bus->vehicleRecord()->mColor, QColor(QStringLiteral("#00CD00")));
    EXPECT_EQ(bus->busLine(), mLine);
    EXPECT_FALSE(bus->isStarted());
    EXPECT_FALSE(bus->isVisible());
    EXPECT_DOUBLE_EQ(bus->startSimuTimeValue(), 5000);
    VehicleDriving* d = bus->driver();
    EXPECT_DOUBLE_EQ(d->times().startMs(), 5000);
    EXPECT_EQ(d->followingType(), 0);
    EXPECT_EQ(d->getCurrRoad(), static_cast<ISection*>(mLink));
    // Its speed spread: the line's desired speed moved by at most its deviation.
    const double spread = mLine->record()->speedSD / 3.6 / NetUnits::scale();
    EXPECT_LE(std::abs(bus->vehicleRecord()->mDesirSpeed - mLine->record()->desirSpeed), spread + 1e-9);
    ASSERT_EQ(bus->passengers().size(), 12);
    for (Passenger* p : bus->passengers()) {
        EXPECT_EQ(p->arrivalTime, 4000);
        EXPECT_EQ(p->mpStationLine, nullptr);
    }
    ASSERT_EQ(d->busStop().visits().size(), 1);
    const EnteringBusStation* visit = d->busStop().visits().first();
    EXPECT_EQ(visit->mpBusStation, mStation);
    EXPECT_DOUBLE_EQ(visit->mLeaveTime, 4000);
    EXPECT_EQ(visit->mState, 1);
    EXPECT_EQ(visit->mPassengerCount, 12);
    EXPECT_EQ(mLine->mlBusWaiting, QList<IVehicle*>{bus});
    EXPECT_TRUE(RunContext::vehicles().chainVehicles().contains(bus));

    GVehicle* second = BusDispatch::createGVehiclesForBusLine2(mLine, 6000);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->vehicleRecord()->mId, 7 * 100000 + 2);
}

TEST_F(BusDispatchTest, WithoutATypeNamedBusTheTypeWithCodeTwoIsTaken)
{
    {
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType[3].vehicleTypeName = QStringLiteral("city bus");
    }
    GVehicle* bus = BusDispatch::createGVehiclesForBusLine2(mLine, 0);
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->vehicleRecord()->mVehicleType.vehicleTypeCode, 2);
}

TEST_F(BusDispatchTest, ALineWithoutLinksBuildsNoBus)
{
    mLine->record()->mlLink.clear();
    EXPECT_EQ(BusDispatch::createGVehiclesForBusLine2(mLine, 0), nullptr);
    dispatch(0, 10, 3600);
    runPasses(30);
    EXPECT_TRUE(mLine->mlBus.isEmpty());
}

TEST_F(BusDispatchTest, WaitingPassengersFollowTheStopsCumulativeDemand)
{
    mStop->mlPassengerArriving.append(new PassengerArriving(1, 0, 600, 60));
    mStop->mlPassengerArriving.append(new PassengerArriving(2, 600, 1200, 30));
    const long key = mStop->stationLineID;
    struct Step
    {
        int seconds;
        int takenBefore; // moved from waiting to boarded before the pass
        int waiting, taken;
    };
    // 30 after 300 s (counting those taken by buses), all 60 of the first interval after 600 s,
    // half of the second's 30 after 900 s.
    const Step steps[] = {{0, 0, 0, 0}, {300, 0, 30, 0}, {300, 10, 20, 10}, {600, 0, 50, 10}, {900, 5, 60, 15}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        for (int i = 0; i < step.takenBefore; ++i) {
            const QList<Passenger*> waiting = mLine->mhPassengerWaiting.values(key);
            mLine->mhPassengerWaiting.remove(key, waiting.first());
            mLine->mhPassengerOnBus.insert(key, waiting.first());
        }
        kovatest::runClock().setBatchNumber(step.seconds * 10L);
        BusDispatch::passengerArriving(mLine);
        EXPECT_EQ(mLine->mhPassengerWaiting.values(key).size(), step.waiting);
        EXPECT_EQ(mLine->mhPassengerOnBus.values(key).size(), step.taken);
    }
    for (Passenger* p : mLine->passengerOnStation(mStation))
        EXPECT_EQ(p->mpStationLine, mStop);
}

TEST_F(BusDispatchTest, ExpectedArrivalsAreCumulativeAndTruncated)
{
    mStop->mlPassengerArriving.append(new PassengerArriving(1, 0, 600, 60));
    mStop->mlPassengerArriving.append(new PassengerArriving(2, 600, 900, 7));
    const struct
    {
        double ms;
        long expected;
    } cases[] = {{0, 0},       {9999, 0},    {10000, 1},   {300000, 30}, {599999, 59},
                 {600000, 60}, {700000, 62}, {900000, 67}, {5000000, 67}};
    for (const auto& c : cases)
        EXPECT_EQ(BusDispatch::expectedArrivals(mStop, c.ms), c.expected) << c.ms;
    EXPECT_EQ(BusDispatch::expectedArrivals(nullptr, 1000), 0);
}

} // namespace bus_dispatch_test
