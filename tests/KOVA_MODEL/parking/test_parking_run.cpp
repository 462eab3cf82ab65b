// The parking street along runs on four workers: a parking share of 0.5 and a 60 s parking time.
// Every vehicle's steps on the street are watched through a plug-in; the parking records and
// decisions are read back after the run. The same street with the parking model switched off
// gives the through traffic's travel times to compare with.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <cmath>
#include <mutex>

#include "CustomerSimulator.h"
#include "IDecisionPoint.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "ModelManager.h"
#include "ParkingStreetFixture.h"
#include "RunContext.h"
#include "SimuInterface.h"

namespace parking_run_test {

constexpr int kRunSeconds = 420;

struct Passage
{
    long enteredMs = -1;   // first step on the street
    long exitMs = -1;      // first step on the exit link
    int laneAtRegion = -1; // its lane when its front reached the parking region
};

class StreetWatcher : public CustomerSimulator
{
public:
    StreetWatcher(long streetId, long exitId) : mStreetId(streetId), mExitId(exitId) {}
    void afterStep(IVehicle* vehicle) override
    {
        if (!vehicle->roadIsLink())
            return;
        const long now = gpKovaInterface->simuInterface()->simuTimeIntervalWithAcceMutiples();
        std::lock_guard<std::mutex> guard(mMutex);
        Passage& p = mPassages[vehicle->id()];
        if (vehicle->roadId() == mStreetId) {
            if (p.enteredMs < 0)
                p.enteredMs = now;
            const double front = vehicle->vehicleDriving()->currDistanceInRoad() + vehicle->length() / 2;
            if (p.laneAtRegion < 0 && front >= samplenets::kParkingRegionStart)
                p.laneAtRegion = vehicle->vehicleDriving()->laneNumber();
        } else if (vehicle->roadId() == mExitId && p.exitMs < 0) {
            p.exitMs = now;
        }
    }
    QHash<long, Passage> passages()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mPassages;
    }

private:
    long mStreetId, mExitId;
    std::mutex mMutex;
    QHash<long, Passage> mPassages;
};

class StreetPlugin : public KovaPlugin
{
public:
    StreetPlugin(long streetId, long exitId) : mWatcher(streetId, exitId) {}
    CustomerSimulator* customerSimulator() override { return &mWatcher; }
    StreetWatcher mWatcher;
};

// A plug-in whose simulator is a Watcher, made with the given arguments.
template <class Watcher> class WatcherPlugin : public KovaPlugin
{
public:
    template <typename... Args> explicit WatcherPlugin(Args... args) : mWatcher(args...) {}
    CustomerSimulator* customerSimulator() override { return &mWatcher; }
    Watcher mWatcher;
};

class ParkingRunTest : public parkingtest::ParkingStreetFixture
{
protected:
    // Dense enough for the parking manoeuvres to hold up the lane of the region.
    int vehiclesPerHour() const override { return 600; }
    void SetUp() override
    {
        ParkingStreetFixture::SetUp();
        mSavedBySteps = RunContext::pluginCallsBySteps();
        RunContext::setPluginCallsBySteps(false);
    }
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        RunContext::setPluginCallsBySteps(mSavedBySteps);
        ParkingStreetFixture::TearDown();
    }
    QHash<long, Passage> run(bool parkingOn)
    {
        gpModelManager->activeModel(ModelTypes::parkingGarage, parkingOn);
        StreetPlugin plugin(street()->id(), exitLink()->id());
        kovatest::usePlugin(&plugin);
        EXPECT_FALSE(runFor(kRunSeconds, 4).isEmpty());
        kovatest::usePlugin(nullptr);
        gpModelManager->activeModel(ModelTypes::parkingGarage, true);
        return plugin.mWatcher.passages();
    }
    // Mean seconds from the street's start to the exit link of the vehicles that passed the
    // region on the lane and did not park.
    static double meanThroughTime(const QHash<long, Passage>& passages, int lane, const QSet<long>& parked, int& n)
    {
        double sum = 0;
        n = 0;
        for (auto it = passages.cbegin(); it != passages.cend(); ++it)
            if (!parked.contains(it.key()) && it->exitMs >= 0 && it->laneAtRegion == lane) {
                sum += (it->exitMs - it->enteredMs) / 1000.0;
                ++n;
            }
        return n ? sum / n : 0;
    }

    bool mSavedBySteps = false;
};

TEST_F(ParkingRunTest, HalfTheCarsParkTheirTimeOneToAStallAndLeave)
{
    const QHash<long, Passage> on = run(true);
    const QList<std::shared_ptr<ParkingVehicleInfo>> records = roadsideParkingGarageStore().vehicleRecords();
    QSet<long> parked;
    int decided = 0;
    int accepted = 0;
    for (auto it = on.cbegin(); it != on.cend(); ++it)
        if (const ParkingVehicleDecision* d = parkingDecisionStore().decisionOf(it.key())) {
            ++decided;
            accepted += d->parkingGarageID > 0 ? 1 : 0;
        }
    ASSERT_GT(decided, 20);
    // Share 0.5 met by counting: the 1st, 3rd, 5th ... car decided parks.
    EXPECT_EQ(accepted, (decided + 1) / 2);

    // Per stall, the stays one after the other; each one the parking time, then out and on to
    // the exit link.
    QHash<GParkingStall*, QList<QPair<qint64, qint64>>> stays;
    int left = 0;
    for (const auto& r : records) {
        if (r->parkStartTime <= 0)
            continue;
        parked.insert(r->vehicleId);
        EXPECT_EQ(r->parkingTime, samplenets::kParkingSeconds);
        if (r->state >= 8) {
            EXPECT_GE(r->leaveTime - r->parkStartTime, samplenets::kParkingSeconds * 1000);
            EXPECT_LT(r->leaveTime - r->parkStartTime, (samplenets::kParkingSeconds + 30) * 1000)
                << "a gap to leave is found soon";
            stays[r->stall].append({r->parkStartTime, r->leaveTime});
            ++left;
        } else {
            stays[r->stall].append({r->parkStartTime, std::numeric_limits<qint64>::max()});
            EXPECT_GT(r->parkStartTime, (kRunSeconds - samplenets::kParkingSeconds - 30) * 1000)
                << "still parked only when it came late";
        }
    }
    EXPECT_GE(left, 10);
    for (auto it = stays.begin(); it != stays.end(); ++it) {
        std::sort(it->begin(), it->end());
        for (int i = 1; i < it->size(); ++i)
            EXPECT_GE(it->at(i).first, it->at(i - 1).second) << "no stall holds two vehicles";
    }
    // A car that left its stall in the run's last half minute may still be on its way.
    for (const auto& r : records)
        if (r->state == 9 && parked.contains(r->vehicleId) && r->leaveTime < (kRunSeconds - 30) * 1000)
            EXPECT_GE(on.value(r->vehicleId).exitMs, 0)
                << "vehicle " << r->vehicleId << " reaches the exit (left its stall at " << r->leaveTime << " ms)";

    // The manoeuvres hold up lane 1; lane 2 runs as without the model.
    const QHash<long, Passage> off = run(false);
    int nOn1 = 0, nOff1 = 0, nOn2 = 0, nOff2 = 0;
    const double lane1On = meanThroughTime(on, 0, parked, nOn1);
    const double lane1Off = meanThroughTime(off, 0, {}, nOff1);
    const double lane2On = meanThroughTime(on, 1, parked, nOn2);
    const double lane2Off = meanThroughTime(off, 1, {}, nOff2);
    ASSERT_GT(nOn1, 5);
    ASSERT_GT(nOff1, 5);
    ASSERT_GT(nOn2, 5);
    ASSERT_GT(nOff2, 5);
    EXPECT_GT(lane1On, lane1Off * 1.05) << lane1On << " s against " << lane1Off << " s";
    EXPECT_NEAR(lane2On, lane2Off, lane2Off * 0.05) << lane2On << " s against " << lane2Off << " s";
}

// A run without any region answers every hook at once from a flag taken at its start; the flag
// must be taken again at the next start, so a region put back between two runs parks cars again.
TEST_F(ParkingRunTest, RegionPutBackBetweenRunsTakesPartInTheNextRun)
{
    const auto parkedCount = []() {
        int n = 0;
        for (const auto& r : roadsideParkingGarageStore().vehicleRecords())
            n += r->parkStartTime > 0 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(roadsideParkingGarageStore().removeRoadsideParkingGarage(region()));
    ASSERT_TRUE(roadsideParkingGarageStore().isEmpty());
    EXPECT_FALSE(runFor(150, 2).isEmpty());
    EXPECT_EQ(parkedCount(), 0);

    roadsideParkingGarageStore().restoreRoadsideParkingGarage(region());
    ASSERT_FALSE(roadsideParkingGarageStore().isEmpty());
    EXPECT_FALSE(runFor(150, 2).isEmpty());
    EXPECT_GT(parkedCount(), 0);
}

// A car on a route through the link of a decision point is decided by the shares of its route's
// static path, not by those of vehicles without a route. The sample helper must give the share
// on every path the point lists: here a second region on the exit link, reached by a route that
// starts on the street.
TEST_F(ParkingRunTest, RoutedCarsParkInARegionOnALaterLinkOfTheirRoute)
{
    IDecisionPoint* through = net()->createDecisionPoint(street(), 5, QStringLiteral("through"), Metric);
    ASSERT_NE(through, nullptr);
    ASSERT_NE(net()->createDeciRouting(through, {street(), exitLink()}), nullptr);
    samplenets::RoadsideParking further;
    ASSERT_TRUE(
        samplenets::addRoadsideParking(net(), exitLink(), 40, 10, mStreet.carType, mStreet.timeDisId, 0.5, further));
    ASSERT_NE(further.region, nullptr);
    EXPECT_FALSE(runFor(150, 2).isEmpty());
    int parkedFurther = 0;
    for (const auto& r : roadsideParkingGarageStore().vehicleRecords())
        if (r->parkStartTime > 0 && r->garage && r->garage->region() == further.region)
            ++parkedFurther;
    EXPECT_GT(parkedFurther, 0);
}

TEST_F(ParkingRunTest, ResultFilesAreTheSameOnOneAndFourWorkers)
{
    const auto files = expectRunsAlikeOnOneAndFourWorkers(kRunSeconds);
    EXPECT_GT(files.size(), 1);
    EXPECT_FALSE(roadsideParkingGarageStore().vehicleRecords().isEmpty()) << "cars parked";
}

// Every car parks, more come than the six stalls take: cars queue before the region for a stall,
// standing until one frees, and then take it one after another.
class ParkingQueueRunTest : public parkingtest::ParkingStreetFixture
{
protected:
    double share() const override { return 1.0; }
};

// Watches the cars waiting for a stall: where each first waited, and whether one ever moved on
// while it waited.
class QueueWatcher : public CustomerSimulator
{
public:
    struct Wait
    {
        double front = -1;  // m along the street when first seen waiting
        double fastest = 0; // m/s, while waiting, 15 s after the first sight
        long sinceMs = -1;
    };
    explicit QueueWatcher(long streetId) : mStreetId(streetId) {}
    void afterStep(IVehicle* vehicle) override
    {
        const ParkingVehicleInfo* r = roadsideParkingGarageStore().findVehicleRecord(vehicle->id(), true);
        if (!r || r->state != 1 || !vehicle->roadIsLink() || vehicle->roadId() != mStreetId)
            return;
        const long now = gpKovaInterface->simuInterface()->simuTimeIntervalWithAcceMutiples();
        std::lock_guard<std::mutex> guard(mMutex);
        Wait& w = mWaits[vehicle->id()];
        if (w.sinceMs < 0) {
            w.sinceMs = now;
            w.front = vehicle->vehicleDriving()->currDistanceInRoad() + vehicle->length() / 2;
        } else if (now - w.sinceMs > 15000) {
            w.fastest = std::max(w.fastest, vehicle->currSpeed());
        }
    }
    QHash<long, Wait> waits()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mWaits;
    }

private:
    long mStreetId;
    std::mutex mMutex;
    QHash<long, Wait> mWaits;
};

using QueuePlugin = WatcherPlugin<QueueWatcher>;

TEST_F(ParkingQueueRunTest, ACarFindingTheStallsFullWaitsBeforeTheRegionAndParksWhenOneFrees)
{
    const bool bySteps = RunContext::pluginCallsBySteps();
    RunContext::setPluginCallsBySteps(false);
    QueuePlugin plugin(street()->id());
    kovatest::usePlugin(&plugin);
    const QString results = runFor(kRunSeconds, 2);
    kovatest::usePlugin(nullptr);
    RunContext::setPluginCallsBySteps(bySteps);
    ASSERT_FALSE(results.isEmpty());

    const QHash<long, QueueWatcher::Wait> waits = plugin.mWatcher.waits();
    ASSERT_FALSE(waits.isEmpty()) << "the stalls filled up and cars waited";
    QHash<long, std::shared_ptr<ParkingVehicleInfo>> records;
    for (const auto& r : roadsideParkingGarageStore().vehicleRecords())
        records.insert(r->vehicleId, r);
    int waitedAndParked = 0;
    for (auto it = waits.cbegin(); it != waits.cend(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_LT(it->front, samplenets::kParkingRegionStart) << "it waits before the region";
        EXPECT_LT(it->fastest, 0.5) << "it stands while it waits";
        const auto r = records.value(it.key());
        ASSERT_TRUE(r);
        if (r->parkStartTime > 0) {
            ++waitedAndParked;
            EXPECT_GT(r->parkStartTime, it->sinceMs) << "it parks after its wait";
        }
    }
    EXPECT_GT(waitedAndParked, 0) << "a stall freed and a waiting car took it";

    // A waiting car takes a stall only once its former car has left it.
    QHash<GParkingStall*, QList<QPair<qint64, qint64>>> stays;
    for (const auto& r : qAsConst(records))
        if (r->parkStartTime > 0)
            stays[r->stall].append(
                {r->parkStartTime, r->state >= 8 ? r->leaveTime : std::numeric_limits<qint64>::max()});
    EXPECT_EQ(stays.size(), 6) << "every stall was used";
    for (auto it = stays.begin(); it != stays.end(); ++it) {
        std::sort(it->begin(), it->end());
        for (int i = 1; i < it->size(); ++i)
            EXPECT_GE(it->at(i).first, it->at(i - 1).second) << "no stall holds two vehicles";
    }
}

// A run that stops with cars on every stall and cars waiting: the next run in the process starts
// with every stall free and gives the first run's result files (the start of a run drops the
// last run's stall flags, counters and records).
TEST_F(ParkingQueueRunTest, ASecondRunAfterOneThatStoppedWithTheStallsTakenGivesTheFirstRunsFiles)
{
    const QString first = runFor(kRunSeconds, 2);
    ASSERT_FALSE(first.isEmpty());
    const QMap<QString, QByteArray> expected = kovatest::resultFiles(first);
    kovatest::removeFolder(first);
    int taken = 0;
    for (GParkingStall* stall : region()->stallItems())
        taken += stall->used() ? 1 : 0;
    ASSERT_GT(taken, 0) << "the first run stopped with cars on stalls";
    const QString second = runFor(kRunSeconds, 2);
    ASSERT_FALSE(second.isEmpty());
    kovatest::expectSameFiles(expected, kovatest::resultFiles(second), "the second run");
    kovatest::removeFolder(second);
}

// Watches the parking time of each car while it waits for a stall.
class WaitingTimeWatcher : public CustomerSimulator
{
public:
    void afterStep(IVehicle* vehicle) override
    {
        const ParkingVehicleInfo* r = roadsideParkingGarageStore().findVehicleRecord(vehicle->id(), true);
        if (!r || r->state != 1)
            return;
        std::lock_guard<std::mutex> guard(mMutex);
        mTimes[vehicle->id()].insert(r->parkingTime);
    }
    QHash<long, QSet<qint64>> times()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mTimes;
    }

private:
    std::mutex mMutex;
    QHash<long, QSet<qint64>> mTimes;
};

using WaitingTimePlugin = WatcherPlugin<WaitingTimeWatcher>;

// A car draws its parking time once, when it is sent to a stall or begins to wait for one: a
// waiting car searches again every step and keeps the time it drew. With a distribution of two
// times of equal share, each draw takes the other time, so a car that drew again while it waited
// would show both.
TEST_F(ParkingQueueRunTest, AWaitingCarKeepsTheParkingTimeItDrewWhenItBeganToWait)
{
    Online::ParkingLot::DynaParkingTimeDis dis;
    for (const Online::ParkingLot::DynaParkingTimeDis& each : net()->parkingTimeDis())
        if (each.id == mStreet.timeDisId)
            dis = each;
    ASSERT_EQ(dis.id, mStreet.timeDisId);
    ASSERT_EQ(dis.parkingTimeList.size(), 1);
    Online::ParkingLot::DynaParkingParkTime shorter = dis.parkingTimeList.first(), longer = shorter;
    shorter.time = 40;
    shorter.prop = 0.5;
    longer.time = 80;
    longer.prop = 0.5;
    dis.parkingTimeList = {shorter, longer};
    ASSERT_EQ(net()->updateParkingTimeDis(dis).parkingTimeList.size(), 2);

    const bool bySteps = RunContext::pluginCallsBySteps();
    RunContext::setPluginCallsBySteps(false);
    WaitingTimePlugin plugin;
    kovatest::usePlugin(&plugin);
    const QString results = runFor(kRunSeconds, 2);
    kovatest::usePlugin(nullptr);
    RunContext::setPluginCallsBySteps(bySteps);
    ASSERT_FALSE(results.isEmpty());
    kovatest::removeFolder(results);

    const QHash<long, QSet<qint64>> times = plugin.mWatcher.times();
    ASSERT_FALSE(times.isEmpty()) << "cars waited for a stall";
    QSet<qint64> drawn;
    for (auto it = times.cbegin(); it != times.cend(); ++it) {
        EXPECT_EQ(it->size(), 1) << "car " << it.key() << " drew again while it waited";
        drawn += *it;
    }
    EXPECT_TRUE(QSet<qint64>({40, 80}).contains(drawn));
}

// Takes the stall a car has reserved as if another car had taken it first, 60 to 45 m before the
// region, and notes the car's speed when its front is 16.5 m before the region (15 m before the
// stretch where a car takes a stall).
class TakenStallWatcher : public CustomerSimulator
{
public:
    explicit TakenStallWatcher(long streetId) : mStreetId(streetId) {}
    void afterStep(IVehicle* vehicle) override
    {
        if (!vehicle->roadIsLink() || vehicle->roadId() != mStreetId)
            return;
        ParkingVehicleInfo* r = roadsideParkingGarageStore().findVehicleRecord(vehicle->id(), true);
        const double front = vehicle->vehicleDriving()->currDistanceInRoad() + vehicle->length() / 2;
        const double before = samplenets::kParkingRegionStart - front;
        std::lock_guard<std::mutex> guard(mMutex);
        GParkingStall* stall = r ? r->stall.load() : nullptr;
        if (r && r->preReserved && stall && !stall->used() && 45 < before && before < 60 && mTaken.size() < 3 &&
            !mTaken.contains(vehicle->id())) {
            stall->setUsed(true);
            mTaken.insert(vehicle->id(), -1);
        }
        auto taken = mTaken.find(vehicle->id());
        if (taken != mTaken.end() && taken.value() < 0 && before <= 16.5)
            taken.value() = vehicle->currSpeed();
    }
    QHash<long, double> taken()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mTaken;
    }

private:
    long mStreetId;
    std::mutex mMutex;
    QHash<long, double> mTaken; // car -> m/s 16.5 m before the region (-1: not there yet)
};

using TakenStallPlugin = WatcherPlugin<TakenStallWatcher>;

// A car whose reserved stall another car took first, and that waits for a stall when none is
// free, comes down to 30 km/h before the stretch where it takes a stall, as a car that could
// reserve none does: it can stop there if no stall is free.
TEST_F(ParkingRunTest, ACarWhoseReservedStallWasTakenComesDownToThirtyBeforeTheRegion)
{
    TakenStallPlugin plugin(street()->id());
    kovatest::usePlugin(&plugin);
    const QString results = runFor(150, 2);
    kovatest::usePlugin(nullptr);
    ASSERT_FALSE(results.isEmpty());
    kovatest::removeFolder(results);
    const QHash<long, double> taken = plugin.mWatcher.taken();
    ASSERT_FALSE(taken.isEmpty()) << "no reserved stall was taken";
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_GE(it.value(), 0) << "it did not come near the region";
        EXPECT_LT(it.value(), 30 / 3.6 + 0.5);
    }
}

// The street at the given share, dense and long enough for a few hundred cars to be decided.
class ParkingShareRunTest : public parkingtest::ParkingStreetFixture, public ::testing::WithParamInterface<double>
{
protected:
    int vehiclesPerHour() const override { return 1200; }
    double share() const override { return GetParam(); }
};

TEST_P(ParkingShareRunTest, TheParkedShareIsTheConfiguredShareWithinTheSamplingBound)
{
    const bool bySteps = RunContext::pluginCallsBySteps();
    RunContext::setPluginCallsBySteps(false); // every car's steps reach the watcher
    StreetPlugin plugin(street()->id(), exitLink()->id());
    kovatest::usePlugin(&plugin);
    const QString results = runFor(900, 4);
    kovatest::usePlugin(nullptr);
    RunContext::setPluginCallsBySteps(bySteps);
    ASSERT_FALSE(results.isEmpty());
    int decided = 0;
    int accepted = 0;
    const QHash<long, Passage> passages = plugin.mWatcher.passages();
    for (auto it = passages.cbegin(); it != passages.cend(); ++it)
        if (const ParkingVehicleDecision* d = parkingDecisionStore().decisionOf(it.key())) {
            ++decided;
            accepted += d->parkingGarageID > 0 ? 1 : 0;
        }
    ASSERT_GT(decided, 150);
    const double p = GetParam();
    EXPECT_NEAR(double(accepted) / decided, p, 3 * std::sqrt(p * (1 - p) / decided))
        << accepted << " of " << decided << " cars sent to park";
}

INSTANTIATE_TEST_SUITE_P(Shares, ParkingShareRunTest, ::testing::Values(0.1, 0.5));

} // namespace parking_run_test
