// The kernel's simulation interface: its setters and their bounds, the run clock with and without
// a manager task, the vehicle counts and lists against the registry, the online vehicle and
// signal queries, and snapshots through a cluster library.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <functional>
#include <mutex>
#include <shared_mutex>

#include "CrossroadsVehiclesFixture.h"
#include "GDeparturePoint.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "IKovaCluster.h"
#include "IVehicleDrivingManagerTask.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCluster.h"
#include "KovaTestHost.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimulateConfiguration.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace simu_interface_test {

// The interface with a running state and a manager task that a test sets.
class SettableSimu : public SimuInterfaceBaseImpl
{
public:
    // The answer is whatever the test last stored in mbRunning, so a test can play a run in
    // progress with one assignment, without starting workers or a clock.
    bool isRunning() override { return mbRunning; }
    IVehicleDrivingManagerTask* vehicleDrivingManagerTask() override { return mpManager; }
    bool mbRunning = false;
    // A borrowed pointer, null until a test sets it. The manager a test puts here is a local of
    // the test body and ends before the fixture does, so nothing may ask the interface for
    // measurements after the body.
    IVehicleDrivingManagerTask* mpManager = nullptr;
};

// A manager task whose measurements are fixed.
class MeasuredManager : public IVehicleDrivingManagerTask
{
public:
    // The three fixed answers differ from what the interface gives without a manager in the same
    // test (3.0, 0 and 12.5), so an equal value shows which source was read.
    double acceMultiplesReally() override { return 7.5; }
    // The answer depends on the argument, which shows that the batch number is passed on: batch 4
    // gives 1000000 + 4 * 3 = 1000012.
    long long timeOnBatchNumber(long batchNumber) override { return 1000000 + batchNumber * 3; }
    double batchIntervalReally() override { return 42.0; }
};

// These tests need no net. They go in through mSimu and read back through the run settings and the
// run clock, or the other way round. GoogleTest builds a new fixture for each test, so mSimu
// starts with no run and no manager.
class SimuInterfaceSettingsTest : public kovatest::Test
{
protected:
    SettableSimu mSimu;
};

// Each row puts a known value in place, calls one setter and reads the stored value back from the
// run settings, not through the interface's own getter.
TEST_F(SimuInterfaceSettingsTest, SettersKeepTheirBounds)
{
    // The number depends on the machine, so the thread rows are computed from it instead of being
    // written out. With 8 cores the highest count is 7; with 1 core max(0, 1) gives 1.
    const int ideal = QThread::idealThreadCount();
    // The highest count a run gets: one core is left to the application, but a run always has
    // one driving worker.
    const int highest = std::max(ideal - 1, 1);
    // The row holds functions, not values, because the setting has to be written and read while
    // the loop runs, not when the table is built. Reading as long lets one comparison serve the
    // different settings.
    struct Case
    {
        const char* what;
        std::function<void()> before; // the value in place before the call
        std::function<void()> set;
        std::function<long()> read;
        long expected;
    };
    SimuInterfaceBaseImpl& s = mSimu;
    const std::function<long()> period = [] { return long(kovatest::runSettings().simuTimeInterval); };
    const std::function<long()> accuracy = [] { return long(kovatest::runSettings().simuAccuracy); };
    const std::function<long()> multiple = [] { return long(kovatest::runSettings().acceMultiples()); };
    const std::function<long()> threads = [] { return long(kovatest::runSettings().threadCount); };
    const std::function<void()> period600 = [] { kovatest::runSettings().simuTimeInterval = 600; };
    const std::function<void()> accuracy5 = [] { kovatest::runSettings().simuAccuracy = 5; };
    const std::function<void()> multiple3 = [] { kovatest::runSettings().setAcceMultiples(3); };
    const std::function<void()> threads1 = [] { kovatest::runSettings().threadCount = 1; };
    // Accuracy and multiple are raised to 1 when the request is lower: -4 over a former 5 ends as
    // 1. A negative period instead leaves the former 600 in place, while period 0 is a valid
    // request and is stored as 0.
    const Case cases[] = {
        {"negative period keeps the period", period600, [&] { s.setSimuIntervalScheming(-5); }, period, 600},
        {"period 0 means no limit", period600, [&] { s.setSimuIntervalScheming(0); }, period, 0},
        {"period 7200", period600, [&] { s.setSimuIntervalScheming(7200); }, period, 7200},
        {"accuracy 0 is held at 1", accuracy5, [&] { s.setSimuAccuracy(0); }, accuracy, 1},
        {"negative accuracy is held at 1", accuracy5, [&] { s.setSimuAccuracy(-4); }, accuracy, 1},
        {"accuracy 1", accuracy5, [&] { s.setSimuAccuracy(1); }, accuracy, 1},
        {"accuracy 10", accuracy5, [&] { s.setSimuAccuracy(10); }, accuracy, 10},
        {"multiple 0 is held at 1", multiple3, [&] { s.setAcceMultiples(0); }, multiple, 1},
        {"negative multiple is held at 1", multiple3, [&] { s.setAcceMultiples(-2); }, multiple, 1},
        {"multiple 1", multiple3, [&] { s.setAcceMultiples(1); }, multiple, 1},
        {"multiple 50", multiple3, [&] { s.setAcceMultiples(50); }, multiple, 50},
        {"thread count 0 is ignored", threads1, [&] { s.setThreadCount(0); }, threads, 1},
        {"negative thread count is ignored", threads1, [&] { s.setThreadCount(-3); }, threads, 1},
        {"the ideal count leaves one core", threads1, [&] { s.setThreadCount(ideal); }, threads, highest},
        {"far above the ideal count", threads1, [&] { s.setThreadCount(ideal + 12); }, threads, highest},
        {"one worker", threads1, [&] { s.setThreadCount(1); }, threads, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The former value is written straight into the settings, past the setter under test, so a
        // row does not depend on what the row before it left behind.
        c.before();
        c.set();
        EXPECT_EQ(c.read(), c.expected);
    }
    // Above 3 cores the request is at least 3, so it cannot be mistaken for the 1 stored just
    // before. On 8 cores a request for 7 stores 7, the same count that a request for 8 is cut down
    // to.
    if (ideal > 3) {
        kovatest::runSettings().threadCount = 1;
        s.setThreadCount(ideal - 1);
        EXPECT_EQ(kovatest::runSettings().threadCount, ideal - 1) << "a count below the ideal one is stored as it is";
    }
}

TEST_F(SimuInterfaceSettingsTest, SwitchesAndTheClockReadTheRunSettings)
{
    mSimu.setIsRecordTrace(true);
    mSimu.setIsRecordPedestrianTrace(true);
    EXPECT_TRUE(kovatest::runSettings().recordTrace);
    EXPECT_TRUE(kovatest::runSettings().recordPedestrianTrace);
    // Just one of the two switches goes off. The mixed answer that follows shows that vehicle and
    // pedestrian traces are stored apart.
    mSimu.setIsRecordTrace(false);
    EXPECT_FALSE(mSimu.isRecordTrace());
    EXPECT_TRUE(mSimu.isRecordPedestrianTrace());

    // Accuracy 4 means four batches per simulated second, so a batch lasts 1000 / 4 = 250 ms and
    // batch 10 stands at 2500 ms.
    kovatest::runSettings().simuAccuracy = 4;
    kovatest::runClock().setBatchNumber(10);
    // Start and stop lie 5000 ms apart, so getters that read each other's value would fail the
    // checks below.
    kovatest::runClock().setStartMSecsSinceEpoch(1700000000000);
    kovatest::runClock().setStopMSecsSinceEpoch(1700000005000);
    EXPECT_EQ(mSimu.batchNumber(), 10);
    EXPECT_EQ(mSimu.simuTimeIntervalWithAcceMutiples(), 2500) << "10 batches of 250 ms";
    EXPECT_EQ(mSimu.startMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(mSimu.stopMSecsSinceEpoch(), 1700000005000);

    // An accuracy set to 0 through the interface still gives the run a clock.
    mSimu.setSimuAccuracy(0);
    // With the accuracy held at 1 a batch lasts a whole simulated second, so batch 5 stands at
    // 5000 ms.
    kovatest::runClock().setBatchNumber(5);
    EXPECT_EQ(mSimu.simuTimeIntervalWithAcceMutiples(), 5000);
}

TEST_F(SimuInterfaceSettingsTest, MeasurementsComeFromTheManagerTaskWhenThereIsOne)
{
    // Without a manager the interface falls back on what it can reach itself: the multiple that
    // was asked for, 0 as the time of any batch asked here, and the clock's last step as the batch
    // interval.
    kovatest::runSettings().setAcceMultiples(3);
    kovatest::runClock().lastStepMSecs = 12.5;
    EXPECT_EQ(mSimu.acceMultiplesReally(), 3.0);
    EXPECT_EQ(mSimu.timeOnBatchNumber(4), 0);
    EXPECT_EQ(mSimu.batchIntervalReally(), 12.5);

    MeasuredManager manager;
    // The same interface object has already answered without a manager. The new answers below show
    // that it looks for the manager on each call and keeps no earlier result.
    mSimu.mpManager = &manager;
    EXPECT_EQ(mSimu.acceMultiplesReally(), 7.5);
    EXPECT_EQ(mSimu.timeOnBatchNumber(4), 1000012);
    EXPECT_EQ(mSimu.batchIntervalReally(), 42.0);
}

TEST_F(SimuInterfaceSettingsTest, ClockTimeCannotBeSwitchedDuringARun)
{
    // The result tells whether the request was accepted, not whether the value changed: asking for
    // false over a stored false gives true while no run is on. During a run the request gives
    // false and the stored value stays.
    const struct
    {
        bool running;
        bool asked;
        bool result;
        bool stored;
    } cases[] = {{false, true, true, true}, {false, false, true, false}, {true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << ", asked " << c.asked);
        // Reset past the setter, because the first row leaves true behind and the last row must
        // show that a refused request keeps the false that was there.
        kovatest::runSettings().byCpuTime = false;
        mSimu.mbRunning = c.running;
        EXPECT_EQ(mSimu.setByCpuTime(c.asked), c.result);
        EXPECT_EQ(mSimu.byCpuTime(), c.stored);
    }
}

// ---------------------------------------------------------------------------------------------
// Vehicles of the registry
// ---------------------------------------------------------------------------------------------

class SimuInterfaceRegistryTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    // The base TearDown comes last because it deals with the vehicles in mVehicles; by then the
    // chain, the registry and the departure points must have let go of them.
    void TearDown() override
    {
        // The test's nodes go back to the pool: nothing may point at them any more.
        RunContext::vehicles().clearQueue();
        RunContext::vehicles().removeAll();
        for (GDeparturePoint* point : qAsConst(mScene->mlGDeparturePoint)) {
            // Clearing writes to the list, so the point's lock is taken exclusively. It is
            // released at the end of each pass, so two points are never locked together here.
            std::unique_lock<std::shared_mutex> lock(point->mLock);
            point->mlNotStarted.clear();
        }
        CrossroadsVehiclesFixture::TearDown();
    }

    // A vehicle of the pool on the approach, not started, not registered.
    GVehicle* made()
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(mLink, new Vehicle(VehicleType()));
        // TearDown gives back what is in mVehicles. A vehicle acquired but not entered here would
        // stay out of the pool.
        mVehicles.append(v);
        return v;
    }
    // The chain and the waiting lists take pool nodes, not vehicles. This is why the tests get
    // their vehicles from the pool and never construct one directly.
    static MemCache::MemNode<GVehicle>* nodeOf(GVehicle* v) { return MemCache::MemNode<GVehicle>::nodeOf(v); }

    SimuInterfaceBaseImpl mSimu;
};

TEST_F(SimuInterfaceRegistryTest, CountsAndListsFollowTheChain)
{
    // The waiting vehicles are spread over two departure points, so the total has to add up more
    // than one list. The assertion also stops the test before at(1) could go out of range.
    ASSERT_GE(mScene->mlGDeparturePoint.size(), 2);
    // In the chain: 6 started, 2 still waiting at the entrance of their departure point, 2 made
    // and not yet handed over, and one with id 0 that no count sees.
    QList<IVehicle*> chain;
    QList<IVehicle*> started;
    for (int i = 0; i < 10; ++i) {
        GVehicle* v = made();
        // Indices 0 to 5 become the started ones and 6 and 7 wait at the entrance. Indices 8 and 9
        // get neither flag and stand for those made but not handed over.
        if (i < 6) {
            v->setStarted(true);
            started.append(v);
        } else if (i < 8) {
            v->setWaitingAtEntrance(true);
        }
        // The expected list grows in the same order as the chain, so the comparison with
        // allVehicle() below checks the order as well as the members.
        RunContext::vehicles().appendGVehicleToQueue(nodeOf(v));
        chain.append(v);
    }
    GVehicle* anonymous = made();
    anonymous->setId(0);
    // The started flag is set on purpose: if id 0 were not passed over, the running count would be
    // 7 instead of 6 and both lists would have one entry too many.
    anonymous->setStarted(true);
    RunContext::vehicles().appendGVehicleToQueue(nodeOf(anonymous));
    // Three waiting in the departure points' lists, four released from the chain during the run.
    mScene->mlGDeparturePoint.at(0)->appendNotStarted(nodeOf(made()));
    mScene->mlGDeparturePoint.at(0)->appendNotStarted(nodeOf(made()));
    mScene->mlGDeparturePoint.at(1)->appendNotStarted(nodeOf(made()));
    for (int i = 0; i < 4; ++i) {
        GVehicle* v = made();
        RunContext::vehicles().appendGVehicleToQueue(nodeOf(v));
        // The vehicle has to enter the chain and leave it again, since that is how the registry
        // comes to count it as released. These four still belong to the total although the chain
        // no longer holds them.
        RunContext::vehicles().takeFromQueue(nodeOf(v));
    }

    {
        // The count's four parts go to the debug log as bare numbers.
        std::ostringstream log;
        // The default logger is shared by the whole process, so the former one is kept and put
        // back right after the call. The sink writes into the local stream, which ends with this
        // block; a logger left in place would then write into a dead stream.
        const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("count", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
        // The count is logged at debug level, which spdlog's default level, info, would drop. The
        // pattern %v leaves out time and level, so the expression below can match the whole output
        // from its start to its end.
        logger->set_level(spdlog::level::debug);
        logger->set_pattern("%v");
        spdlog::set_default_logger(logger);
        // Three waiting at departure points, four released and ten with an id in the chain make
        // 17. The two that wait at the entrance are taken off, which leaves 15.
        EXPECT_EQ(mSimu.vehiCountTotal(), 3 + 4 + 10 - 2);
        spdlog::set_default_logger(previous);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^vehiCountTotal: \\d+, \\d+, \\d+, \\d+\\n$"))
                        .match(QString::fromStdString(log.str()))
                        .hasMatch())
            << log.str();
    }
    EXPECT_EQ(mSimu.vehiCountRunning(), 6);
    EXPECT_EQ(mSimu.allVehicle(), chain);
    EXPECT_EQ(mSimu.allVehiStarted(), started);
}

TEST_F(SimuInterfaceRegistryTest, VehiclesPerLinkAndLaneAreThoseOnThem)
{
    // The rear vehicle is placed first, so the expected order of lane 0, front-most first, is the
    // reverse of the order of placing and cannot come out right by accident.
    GVehicle* rear0 = place(0, 20);
    GVehicle* front0 = place(0, 120);
    GVehicle* only1 = place(1, 60);
    RunContext::vehicles().calcGVehicleOnLane();

    QList<IVehicle*> onLink = mSimu.vehisInLink(mLink->id());
    // The order within a link is not checked, so both lists are sorted by address before they are
    // compared. The lane lists below are compared unsorted, because there the order counts.
    std::sort(onLink.begin(), onLink.end());
    QList<IVehicle*> expected{rear0, front0, only1};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(onLink, expected);
    EXPECT_EQ(mSimu.vehisInLane(lane(0)->id()), (QList<IVehicle*>{front0, rear0})) << "front-most first";
    EXPECT_EQ(mSimu.vehisInLane(lane(1)->id()), QList<IVehicle*>{only1});
    // An empty road and an unknown lane id give the same answer, an empty list, so a caller cannot
    // tell the two apart from the result.
    EXPECT_TRUE(mSimu.vehisInLink(mBuilt.exitLinks.first()->id()).isEmpty());
    EXPECT_TRUE(mSimu.vehisInLane(-1).isEmpty());
    EXPECT_TRUE(mSimu.vehisInConnector(mBuilt.connectors.first()->id()).isEmpty());

    // The interface finds a vehicle by id once it is in the chain.
    EXPECT_EQ(mSimu.getVehicle(front0->id()), nullptr);
    RunContext::vehicles().appendGVehicleToQueue(nodeOf(front0));
    EXPECT_EQ(mSimu.getVehicle(front0->id()), front0);
    EXPECT_EQ(mSimu.getVehicle(999999), nullptr);
}

TEST_F(SimuInterfaceRegistryTest, QueueQueryOfAnUnknownCounterIsFalse)
{
    // Both outputs start at -1, a value no real queue has. Finding it unchanged shows that a
    // failed query leaves the caller's variables alone.
    double length = -1;
    int count = -1;
    EXPECT_FALSE(mSimu.queueRecently(987654, length, count, Metric));
    EXPECT_EQ(length, -1);
    EXPECT_EQ(count, -1);
}

// ---------------------------------------------------------------------------------------------
// Online queries
// ---------------------------------------------------------------------------------------------

class SimuInterfaceOnlineTest : public SimuInterfaceRegistryTest
{
protected:
    // A started vehicle in the chain with history samples of the given batches (simulation time
    // 100 ms per batch); it moves 10 pixels along its lane between samples.
    GVehicle* withHistory(int laneIndex, double dist, const QList<int>& batches)
    {
        GVehicle* v = place(laneIndex, dist);
        v->vehicleRecord()->mColor = QColor(Qt::white);
        for (int batch : batches) {
            // The recording call gets just the time, so the vehicle's batch number must be set
            // before it for the sample to belong to the right batch.
            v->setCurrBatchNumber(batch);
            v->driver()->recorder().recordStep(batch * 100.0);
        }
        RunContext::vehicles().appendGVehicleToQueue(nodeOf(v));
        return v;
    }
};

TEST_F(SimuInterfaceOnlineTest, StatusOfEveryStartedVehicleInMetres)
{
    setScale(0.5);
    kovatest::runSettings().simuAccuracy = 10;
    // The clock stands one batch past the newest sample. Asking for batch 0 means the present, so
    // the status carries batch 9 and 9 * 100 = 900 ms, not the 8 of the last sample.
    kovatest::runClock().setBatchNumber(9);
    GVehicle* a = withHistory(0, 40, {6, 7, 8});
    GVehicle* b = withHistory(1, 80, {8});
    // These values are set after the samples were recorded, so the status must take them from the
    // vehicle's present motion. At 0.5 m per pixel, 20, -4 and 40 come out as 10, -2 and 20.
    a->driver()->motion().setSpeed(20); // pixels per second
    a->driver()->motion().setAcceleration(-4);
    a->driver()->motion().setDrivenDistance(40);
    GVehicle* waiting = made(); // not started: never reported
    RunContext::vehicles().appendGVehicleToQueue(nodeOf(waiting));

    const QList<Online::VehicleStatus> all = mSimu.getVehisStatus(0, Metric);
    ASSERT_EQ(all.size(), 2);
    const Online::VehicleStatus& s = all.first();
    EXPECT_EQ(s.vehiId, a->id());
    EXPECT_DOUBLE_EQ(s.mrLength, a->vehicleRecord()->mLength * 0.5);
    EXPECT_DOUBLE_EQ(s.mrWidth, a->vehicleRecord()->mWidth * 0.5);
    EXPECT_EQ(s.mColor, QColor(Qt::white));
    EXPECT_EQ(s.startLinkId, mLink->id());
    EXPECT_EQ(s.mrDatetime, 900);
    EXPECT_DOUBLE_EQ(s.mrSpeed, 10.0);
    EXPECT_DOUBLE_EQ(s.mrAcce, -2.0);
    EXPECT_DOUBLE_EQ(s.mrDrivDistance, 20.0);
    EXPECT_FLOAT_EQ(s.mPoint.x(), float(a->driver()->motion().x() * 0.5));
    EXPECT_FLOAT_EQ(s.mPoint.y(), float(a->driver()->motion().y() * 0.5));
    EXPECT_EQ(s.mrRoadId, mLink->id());
    EXPECT_EQ(s.roadType, QStringLiteral("L"));
    EXPECT_EQ(s.mrLaneNumber, lane(0)->number()) << "the lane's number from the sample";
    EXPECT_EQ(s.mrBatchNumber, 9);
    EXPECT_EQ(all.at(1).vehiId, b->id());
    EXPECT_EQ(all.at(1).mrLaneNumber, lane(1)->number());

    // Pixels for the default unit.
    const QList<Online::VehicleStatus> inPixels = mSimu.getVehisStatus(0, Default);
    ASSERT_EQ(inPixels.size(), 2);
    EXPECT_FLOAT_EQ(inPixels.first().mPoint.x(), float(a->driver()->motion().x()));

    // A batch that only one history still holds.
    const QList<Online::VehicleStatus> ofBatch7 = mSimu.getVehisStatus(7, Default);
    ASSERT_EQ(ofBatch7.size(), 1);
    EXPECT_EQ(ofBatch7.first().vehiId, a->id());
}

TEST_F(SimuInterfaceOnlineTest, TraceOfOneVehicleInStoredOrder)
{
    setScale(2);
    // No history samples are needed here, since the trace is stored apart from them. The helper
    // still puts the vehicle into the chain, where the query can find it by id.
    GVehicle* v = withHistory(0, 30, {});
    for (int batch = 1; batch <= 3; ++batch) {
        v->setCurrBatchNumber(batch);
        // The extra 0.7 ms tells cutting from rounding: 100.7 must be reported as 100, where
        // rounding would give 101.
        v->driver()->times().setStepMs(batch * 100.0 + 0.7);
        v->driver()->motion().setX(10.0 * batch);
        v->driver()->motion().setY(-5.0);
        v->driver()->motion().setAngle(90 + batch);
        // This stores the state as it is now, so everything set above must come first. Three calls
        // give three entries, in the order of the calls.
        v->recordTrace();
    }
    const QList<Online::VehiclePosition> trace = mSimu.getVehiTrace(v->id(), Metric);
    ASSERT_EQ(trace.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trace.at(i).vehiId, v->id());
        EXPECT_EQ(trace.at(i).mrDatetime, (i + 1) * 100) << "time truncated";
        // Scale 2 doubles the pixels: x values of 10, 20 and 30 become 20, 40 and 60, and y goes
        // from -5 to -10.
        EXPECT_FLOAT_EQ(trace.at(i).mPoint.x(), 20.0f * (i + 1));
        EXPECT_FLOAT_EQ(trace.at(i).mPoint.y(), -10.0f);
        EXPECT_DOUBLE_EQ(trace.at(i).mrAngle, 91.0 + i);
        EXPECT_EQ(trace.at(i).mrBatchNumber, i + 1);
    }
    EXPECT_FLOAT_EQ(mSimu.getVehiTrace(v->id(), Default).first().mPoint.x(), 10.0f);
    EXPECT_TRUE(mSimu.getVehiTrace(v->id() + 1000, Default).isEmpty());
    v->clearTrace();
}

TEST_F(SimuInterfaceOnlineTest, EachPhaseReportsTheColourOfItsFirstLamp)
{
    // Every lamp grey first; then per phase the first lamp in scene order gets a colour of its own
    // and the later lamps of the phase another, which must not show.
    QList<SignalPhase*> phases;
    // This list runs parallel to phases: the lamp at index i is the first one met of the phase at
    // index i. The loops below rely on it, and on the interface reporting phases in that same
    // order.
    QList<GSignalLamp*> firstLamps;
    for (GSignalLamp* lamp : qAsConst(mScene->mlGSignalLamp)) {
        // A lamp may have no record, or a record without a phase. Such a lamp belongs to no report
        // and is passed over.
        SignalPhase* phase = lamp->signalLamp() ? lamp->signalLamp()->signalPhase : nullptr;
        if (!phase)
            continue;
        if (!phases.contains(phase)) {
            phases.append(phase);
            firstLamps.append(lamp);
        } else {
            lamp->setLampColor(QColor(Qt::green));
            // The timing has to differ as well as the colour: in the round where the first lamps
            // turn green too, just the 1 would give away a report taken from a later lamp.
            lamp->setIntervalTiming(1, 1, 1);
        }
    }
    ASSERT_GE(phases.size(), 2) << "the crossroads has a phase per direction";
    // Three signal colours have a letter and plain grey has a word; any other shade tried gives an
    // empty text. Dark red is among them to show that a colour near red does not pass as red.
    const struct
    {
        QColor color;
        QString text;
    } shades[] = {{QColor(Qt::red), "R"},   {QColor(Qt::yellow), "Y"},        {QColor(Qt::gray), "gray"},
                  {QColor(Qt::green), "G"}, {QColor(Qt::darkRed), QString()}, {QColor("#123456"), QString()}};
    for (const auto& shade : shades) {
        SCOPED_TRACE(shade.color.name().toStdString());
        for (int i = 0; i < firstLamps.size(); ++i) {
            firstLamps.at(i)->setLampColor(shade.color);
            // The numbers depend on the index, so timings swapped between phases would show: the
            // phase at index 2 must report 30002 set and 2000 passed.
            firstLamps.at(i)->setIntervalTiming(30000 + i, 1000 * i, 0);
        }
        const QList<Online::SignalPhaseColor> colours = mSimu.getSignalPhasesColor();
        ASSERT_EQ(colours.size(), phases.size()) << "one record per phase of a plan";
        for (int i = 0; i < phases.size(); ++i) {
            EXPECT_EQ(colours.at(i).phaseId, phases.at(i)->id());
            EXPECT_EQ(colours.at(i).signalGroupId, phases.at(i)->plan() ? phases.at(i)->plan()->id() : 0);
            EXPECT_EQ(colours.at(i).color, shade.text);
            EXPECT_EQ(colours.at(i).mrIntervalSetted, 30000 + i);
            EXPECT_EQ(colours.at(i).mrIntervalByNow, 1000 * i);
        }
        // Two phases of one plan never report under the same number.
        for (int i = 1; i < colours.size(); ++i)
            if (colours.at(i).signalGroupId == colours.at(i - 1).signalGroupId)
                EXPECT_NE(colours.at(i).phaseNumber, colours.at(i - 1).phaseNumber);
    }
}

// ---------------------------------------------------------------------------------------------
// Snapshots
// ---------------------------------------------------------------------------------------------

// A cluster library whose snapshot is a fixed block of bytes carried in a Latin-1 text.
class SnapshotCluster : public kovatest::NullCluster
{
public:
    bool catchSnapshot(QString& outData) override
    {
        // The call is counted and the text filled in even when the answer is false, so a test can
        // see whether the library was asked at all and that the interface goes by the answer, not
        // by the text.
        ++mCaptures;
        // Latin-1 maps the byte values 0 to 255 one to one onto characters, and toLatin1() in
        // loadSnapshot() undoes it. The explicit size is needed because the block begins with a
        // zero byte, which would otherwise end the text at once.
        outData = QString::fromLatin1(mSnapshot.constData(), mSnapshot.size());
        return mbCaptures;
    }
    bool loadSnapshot(const QString& data) override
    {
        mlLoaded.append(data.toLatin1());
        return true;
    }

    QByteArray mSnapshot;
    bool mbCaptures = true;
    int mCaptures = 0;
    QList<QByteArray> mlLoaded;
};

class SnapshotTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // Since 7 and 256 share no factor, any 256 steps in a row give each byte value once; 2600
        // bytes hold ten such rounds.
        for (int i = 0; i < 2600; ++i)
            mCluster.mSnapshot.append(char(i * 7 % 256)); // every byte value, more than two blocks
        gpKovaCluster = &mCluster;
    }
    // The global pointer refers to a member of this fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { gpKovaCluster = nullptr; }

    kovatest::TestHostScope mHost;
    SnapshotCluster mCluster;
    SimuInterfaceBaseImpl mSimu;
};

TEST_F(SnapshotTest, ATextCapturedDuringARunReachesTheLibraryAsTheSameBytes)
{
    mHost.host().setRunning(true);
    const QString text = mSimu.catchSnapshotAsString();
    // The interface passes the snapshot on as Base64 text, which keeps zero bytes and values above
    // 127 intact: 2600 bytes become 867 groups of four, 3468 characters. Loading turns it back
    // into bytes before the library sees it.
    EXPECT_EQ(text, QString::fromLatin1(mCluster.mSnapshot.toBase64()));
    ASSERT_TRUE(mSimu.loadSnapshotFromString(text));
    ASSERT_EQ(mCluster.mlLoaded.size(), 1);
    EXPECT_EQ(mCluster.mlLoaded.first(), mCluster.mSnapshot);
}

TEST_F(SnapshotTest, NothingIsCapturedOrLoadedWithoutARunATextOrTheLibrary)
{
    EXPECT_TRUE(mSimu.catchSnapshotAsString().isEmpty()) << "no run";
    // Without a run the library is not even called, which the empty text alone would not show.
    EXPECT_EQ(mCluster.mCaptures, 0);
    mHost.host().setRunning(true);
    mCluster.mbCaptures = false;
    EXPECT_TRUE(mSimu.catchSnapshotAsString().isEmpty()) << "the library has no snapshot";
    EXPECT_FALSE(mSimu.loadSnapshotFromString(QString()));
    EXPECT_TRUE(mCluster.mlLoaded.isEmpty());
    gpKovaCluster = nullptr;
    // The library is set to succeed again, and the run is still on, so the missing library is the
    // one reason left for the empty text.
    mCluster.mbCaptures = true;
    EXPECT_TRUE(mSimu.catchSnapshotAsString().isEmpty()) << "no library";
    EXPECT_FALSE(mSimu.loadSnapshotFromString(QStringLiteral("AAEC")));
    EXPECT_TRUE(mCluster.mlLoaded.isEmpty());
}

TEST_F(SnapshotTest, TheConfiguredFileIsLoadedAsItsRawBytes)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/run.snapshot");
    {
        // The inner block closes the file before any row loads it, so the buffered bytes are on
        // disk by then. Unlike the text route, the file holds the snapshot without Base64.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(mCluster.mSnapshot), mCluster.mSnapshot.size());
    }
    const struct
    {
        const char* what;
        QJsonObject config;
        bool loads;
    } cases[] = {
        {"no key", QJsonObject(), false},
        {"a null path", QJsonObject{{QStringLiteral("__snapshotfilepath"), QJsonValue::Null}}, false},
        {"a missing file",
         QJsonObject{{QStringLiteral("__snapshotfilepath"), kovatest::tempRoot() + QStringLiteral("/none.snapshot")}},
         false},
        {"the file", QJsonObject{{QStringLiteral("__snapshotfilepath"), path}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is emptied for each row, so the number of loads checked below belongs to this
        // row's configuration alone.
        mCluster.mlLoaded.clear();
        mHost.host().setConfig(c.config);
        mSimu.loadSnapshotByConfig();
        ASSERT_EQ(mCluster.mlLoaded.size(), c.loads ? 1 : 0);
        if (c.loads)
            EXPECT_EQ(mCluster.mlLoaded.first(), mCluster.mSnapshot);
    }
    QFile::remove(path);
}

} // namespace simu_interface_test
