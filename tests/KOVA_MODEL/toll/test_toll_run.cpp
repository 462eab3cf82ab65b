// The toll plaza along a run: four toll lanes across the plaza link of the toll plaza roads (two
// manual, one electronic, one serving both), 1,200 vehicles per hour for 900 s. Every vehicle's
// steps on the plaza are watched through a plug-in; the service registry and the decisions are
// read back after the run. A decision point with an ETC share on the mixed lane.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <mutex>

#include "CustomerSimulator.h"
#include "GVehicleQueueCounter.h"
#include "ILane.h"
#include "ILink.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "LaneStrip.h"
#include "RunContext.h"
#include "SimuInterface.h"
#include "TollDecisionRecords.h"
#include "TollLaneSim.h"
#include "TollPlazaFixture.h"
#include "VehicleQueueCounterSimulator.h"

namespace toll_run_test {
using namespace tolltest;

// What a vehicle did on the plaza link.
struct Trace
{
    // Longest run of steps at rest with its front at the toll point: its first and last step
    // (simulated ms) and its length in seconds.
    long stillFrom = -1;
    long stillUntil = -1;
    double standingAtPoint = 0;
    long stillSince = -1;       // ms, start of the current run of steps at rest
    double maxSpeedInPoint = 0; // m/s while its front was inside the toll point
    bool reachedExit = false;
};

class PlazaWatcher : public CustomerSimulator
{
public:
    PlazaWatcher(long plazaId, long exitId) : mPlazaId(plazaId), mExitId(exitId) {}
    void afterStep(IVehicle* vehicle) override
    {
        IVehicleDriving* driving = vehicle->vehicleDriving();
        if (!driving || !vehicle->roadIsLink())
            return;
        const long now = gpKovaInterface->simuInterface()->simuTimeIntervalWithAcceMutiples();
        std::lock_guard<std::mutex> guard(mMutex);
        Trace& trace = mTraces[vehicle->id()];
        if (vehicle->roadId() == mExitId) {
            trace.reachedExit = true;
            return;
        }
        if (vehicle->roadId() != mPlazaId)
            return;
        const double front = driving->currDistanceInRoad() + vehicle->length() / 2 + 1;
        const double speed = vehicle->currSpeed();
        const bool atPoint = front > kPointStart - 1 && front < kPointStart + kPointLength + 1;
        if (atPoint && speed < 0.01) {
            if (trace.stillSince < 0)
                trace.stillSince = now;
            if ((now - trace.stillSince) / 1000.0 >= trace.standingAtPoint) {
                trace.standingAtPoint = (now - trace.stillSince) / 1000.0;
                trace.stillFrom = trace.stillSince;
                trace.stillUntil = now;
            }
        } else {
            trace.stillSince = -1;
        }
        if (atPoint)
            trace.maxSpeedInPoint = std::max(trace.maxSpeedInPoint, speed);
    }
    QHash<long, Trace> traces()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mTraces;
    }

private:
    long mPlazaId;
    long mExitId;
    std::mutex mMutex;
    QHash<long, Trace> mTraces;
};

class WatchingPlugin : public KovaPlugin
{
public:
    WatchingPlugin(long plazaId, long exitId) : mWatcher(plazaId, exitId) {}
    CustomerSimulator* customerSimulator() override { return &mWatcher; }
    PlazaWatcher mWatcher;
};

class TollRunTest : public tolltest::TollPlazaFixture
{
protected:
    void SetUp() override
    {
        TollPlazaFixture::SetUp();
        mSavedBySteps = RunContext::pluginCallsBySteps();
        RunContext::setPluginCallsBySteps(false); // every vehicle step reaches the plug-in
    }
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        RunContext::setPluginCallsBySteps(mSavedBySteps);
        TollPlazaFixture::TearDown();
    }

    QHash<long, Trace> run(int seconds)
    {
        WatchingPlugin plugin(plaza()->id(), exitLink()->id());
        kovatest::usePlugin(&plugin);
        EXPECT_FALSE(runFor(seconds, 4).isEmpty()); // four workers
        kovatest::usePlugin(nullptr);
        return plugin.mWatcher.traces();
    }

    QHash<long, TollServiceRecord> served(qint64 tollLaneId) { return tollStation().serviceRegistry.value(tollLaneId); }

    bool mSavedBySteps = false;
};

TEST_F(TollRunTest, ManualVehiclesStandTheirServiceTimeAndElectronicOnesPassAtTheirSpeed)
{
    const auto manual1 = addTollLane(0, TollType::Manual);
    const auto manual2 = addTollLane(1, TollType::Manual);
    const auto etc = addTollLane(2, TollType::Electronic);
    const auto both = addTollLane(3, TollType::Both);
    const QHash<long, Trace> traces = run(900);

    for (const auto& lane : {manual1, manual2, etc, both})
        EXPECT_GT(served(lane->ID).size(), 5) << "toll lane " << lane->ID << " serves vehicles";

    const double step = 1.0 / kovatest::runSettings().simuAccuracy;
    int manualChecked = 0;
    int etcChecked = 0;
    for (const auto& lane : {manual1, manual2, etc, both}) {
        const QHash<long, TollServiceRecord> records = served(lane->ID);
        for (auto it = records.cbegin(); it != records.cend(); ++it) {
            VehicleTollDecision decision;
            ASSERT_TRUE(tollDecisionStore().findTollDecision(it.key(), decision));
            EXPECT_EQ(decision.tollLaneId, lane->ID);
            const Trace trace = traces.value(it.key());
            if (lane == etc)
                EXPECT_EQ(decision.tollType, TollType::Electronic);
            if (decision.tollType == TollType::Electronic) {
                EXPECT_EQ(it->serviceSeconds, 0);
                // On the lane of its own it never waits (on the mixed lane it queues behind
                // vehicles being served).
                if (lane == etc)
                    EXPECT_EQ(trace.standingAtPoint, 0) << "vehicle " << it.key();
                EXPECT_LE(trace.maxSpeedInPoint, kPassingKmh / 3.6 * 1.02) << "vehicle " << it.key();
                ++etcChecked;
            } else {
                EXPECT_EQ(it->serviceSeconds, kServiceSeconds);
                // Served vehicles that left the point before the run ended stood still from the
                // start of their service to its end, within one step.
                if (trace.reachedExit) {
                    EXPECT_LE(trace.stillFrom, it->startMs) << "vehicle " << it.key();
                    EXPECT_NEAR((trace.stillUntil - it->startMs) / 1000.0, kServiceSeconds, step + 1e-9)
                        << "vehicle " << it.key();
                    ++manualChecked;
                }
            }
        }
    }
    EXPECT_GT(manualChecked, 50);
    EXPECT_GT(etcChecked, 50);

    // A manual lane passes at most one vehicle per service time.
    for (const auto& lane : {manual1, manual2})
        EXPECT_LE(served(lane->ID).size(), 900 / kServiceSeconds + 1);
}

TEST_F(TollRunTest, ALaneClosedByItsWindowTakesNoVehicle)
{
    const auto closed = addTollLane(0, TollType::Manual);
    closed->startSimSec = 0;
    closed->endSimSec = 0; // never in service
    const auto open = addTollLane(1, TollType::Manual);
    const auto etc = addTollLane(2, TollType::Electronic);
    const auto later = addTollLane(3, TollType::Electronic);
    later->startSimSec = 100; // opens during the run: the decisions are re-planned
    later->endSimSec = 200;
    run(300);

    EXPECT_TRUE(served(closed->ID).isEmpty());
    EXPECT_FALSE(served(open->ID).isEmpty());
    EXPECT_FALSE(served(etc->ID).isEmpty());
    EXPECT_FALSE(closed->ENABLED);
    const QHash<long, TollServiceRecord> lateServed = served(later->ID);
    EXPECT_FALSE(lateServed.isEmpty());
    for (const TollServiceRecord& record : lateServed)
        EXPECT_GT(record.startMs, 100000) << "no vehicle before its window opened";
    EXPECT_FALSE(later->ENABLED) << "closed again at 200 s";
}

TEST_F(TollRunTest, WithManualCapacityBelowTheDemandTheApproachQueueGrows)
{
    // Two manual lanes serve at most 2 x 360 vehicles per hour of the 1,200 arriving.
    const auto manual1 = addTollLane(0, TollType::Manual);
    const auto manual2 = addTollLane(1, TollType::Manual);
    auto* counter = GVehicleQueueCounter::iToGVehicleQueueCounter(mBuilt.queueCounters.first());
    ASSERT_TRUE(counter);
    const QString samples = VehicleQueueCounterSimulator::sampleFileName(counter);
    WatchingPlugin plugin(plaza()->id(), exitLink()->id());
    kovatest::usePlugin(&plugin);
    const QString results = runFor(900, 4);
    kovatest::usePlugin(nullptr);
    ASSERT_FALSE(results.isEmpty());

    // Each manual lane passes at most one vehicle per service time (3600 / 10 s an hour): one
    // service starts only after the one before it ended.
    for (const auto& lane : {manual1, manual2}) {
        EXPECT_LE(served(lane->ID).size(), 900 / kServiceSeconds + 1);
        QList<qint64> starts;
        for (const TollServiceRecord& record : served(lane->ID))
            starts.append(record.startMs);
        std::sort(starts.begin(), starts.end());
        for (int i = 1; i < starts.size(); ++i)
            EXPECT_GE(starts.at(i) - starts.at(i - 1), kServiceSeconds * 1000) << "toll lane " << lane->ID;
    }
    // The queue counter 5 m before the approach's end: the queue reaches it and grows.
    QFile file(results + QLatin1Char('/') + samples);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    in.readLine(); // header
    double early = 0;
    double late = 0;
    while (!in.atEnd()) {
        const QStringList row = in.readLine().split(QLatin1Char(','));
        if (row.size() < 6)
            continue;
        const double second = row.at(3).toDouble();
        const double length = row.at(5).toDouble();
        (second < 300 ? early : late) = std::max(second < 300 ? early : late, length);
    }
    EXPECT_GT(late, early + 100) << "metres of queue, first 300 s " << early << ", later " << late;
}

TEST_F(TollRunTest, AnEtcShareOfTheMixedLaneIsMetByCounting)
{
    const auto manual = addTollLane(0, TollType::Manual);
    const auto both = addTollLane(3, TollType::Both);
    // A decision point on the approach sends every vehicle type to the mixed lane, 0.8 of them
    // electronic, at all times.
    auto point = std::make_shared<TollDecisionPoint>();
    point->id = 901;
    point->name = QStringLiteral("plaza");
    point->linkID = approach()->id();
    point->location = 50 / lanestrip::sceneScale();
    for (const _VehicleType& type : net()->vehicleTypes()) {
        StaticPathVehicleDis dis;
        dis.id = 910 + type.vehicleTypeCode;
        dis.tollDeciPointID = point->id;
        dis.vehicleCode = type.vehicleTypeCode;
        dis.details.append({dis.id, 0, 1, both->ID, 1.0});
        point->vehicleDisList.append(dis);
    }
    StaticPathToTollEtcConfig etc;
    etc.tollDeciPointID = point->id;
    etc.tollLaneID = both->ID;
    etc.etcRatio = 0.8;
    point->etcConfigs.append(etc);
    TollDecisionPoints::registerPoint(point);
    run(300);

    int decided = 0;
    int electronic = 0;
    for (const VehicleTollDecision& d : qAsConst(tollDecisionStore().decisions)) {
        EXPECT_EQ(d.tollLaneId, both->ID);
        ++decided;
        electronic += d.tollType == TollType::Electronic;
    }
    ASSERT_GT(decided, 40);
    // By counting, never by chance: after any number of decisions the electronic ones are 0.8 of
    // them within one vehicle.
    EXPECT_LE(std::abs(electronic - 0.8 * decided), 1.0) << electronic << " of " << decided;
    EXPECT_TRUE(served(manual->ID).isEmpty());
    const QHash<long, TollServiceRecord> records = served(both->ID);
    EXPECT_FALSE(records.isEmpty());
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        VehicleTollDecision d;
        ASSERT_TRUE(tollDecisionStore().findTollDecision(it.key(), d));
        EXPECT_EQ(it->serviceSeconds, d.tollType == TollType::Electronic ? 0 : kServiceSeconds) << it.key();
    }
}

TEST_F(TollRunTest, ResultFilesAreTheSameOnOneAndFourWorkers)
{
    // Two manual lanes below the demand, and the two others: every vehicle takes the least-loaded
    // lane, so the choices follow the loads the vehicles before it left; the queue counter's
    // files go past the 750 s at which four workers once parted.
    addTollLane(0, TollType::Manual);
    addTollLane(1, TollType::Manual);
    addTollLane(2, TollType::Electronic);
    addTollLane(3, TollType::Both);
    const auto files = expectRunsAlikeOnOneAndFourWorkers(800);
    EXPECT_GT(files.size(), 1);
}

TEST_F(TollRunTest, ASimulatorThatOverridesNothingLeavesTheResultsAsTheyAre)
{
    // The toll lanes close the lanes beside a vehicle's toll lane to free lane changes; a loaded
    // simulator that answers no hook must not open them again.
    addTollLane(0, TollType::Manual);
    addTollLane(1, TollType::Electronic);
    addTollLane(2, TollType::Both);
    addTollLane(3, TollType::Manual);
    const QString plain = runFor(300, 1);
    ASSERT_FALSE(plain.isEmpty());
    const QMap<QString, QByteArray> without = kovatest::resultFiles(plain);
    kovatest::removeFolder(plain);

    class Quiet : public KovaPlugin
    {
    public:
        CustomerSimulator* customerSimulator() override { return &mSimulator; }
        CustomerSimulator mSimulator;
    } quiet;
    kovatest::usePlugin(&quiet);
    const QString loaded = runFor(300, 1);
    kovatest::usePlugin(nullptr);
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_GT(without.size(), 1);
    kovatest::expectSameFiles(without, kovatest::resultFiles(loaded), "the run with the quiet simulator");
}

} // namespace toll_run_test
