// Runs of the two sample networks without a window, read back from what they leave: trajectories
// a vehicle can drive (no braking beyond the emergency limit, no entry above the vehicle's own
// desired speed), distances in road that agree with where the vehicle stands, queue lengths that
// the queued vehicles can fill, a run that ends at its period's last batch, and files that do not
// depend on the number of driving workers.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <mutex>

#include "Configuration.h"
#include "CustomerSimulator.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GLane.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "JunctionAdjacency.h"
#include "KOVA_SIMU_Words.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestHost.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetUnits.h"
#include "NetworkFile.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "SimuResultWriter.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "ThreadTestRig.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleDrivingManagerTask.h"

namespace plausible_runs_test {
using threadtest::FakeClock;

// What the hooks find wrong while the run goes on.
class CheckingSimulator : public CustomerSimulator
{
public:
    // Worker threads, before each vehicle's step: the law the run asks for, then where the step
    // starts and the bound the dependent driving's plan may give it. The step goes on as usual.
    bool nextPoint(IVehicle* vehicle, bool&) override
    {
        GVehicle* g = dynamic_cast<GVehicle*>(vehicle);
        VehicleDriving* d = g ? g->driver() : nullptr;
        if (!d)
            return false;
        if (mLaw >= 0)
            d->law().setModelIndex(mLaw);
        tStep = {g, d->motion().drivenDistance(), JunctionAdjacency::stepBoundOf(d, JunctionAdjacency::stepSeconds()),
                 d->ahead().lamp() != nullptr};
        return false;
    }
    // Worker threads, after each vehicle's step: the distance in road against the position
    // projected on the vehicle's lane.
    void afterStep(IVehicle* vehicle) override
    {
        GVehicle* g = dynamic_cast<GVehicle*>(vehicle);
        VehicleDriving* d = g ? g->driver() : nullptr;
        if (d && tStep.vehicle == g) {
            checkStepBound(d);
            tStep.vehicle = nullptr;
        }
        ISection* road = d ? d->getCurrRoad() : nullptr;
        if (!road || !road->isLink())
            return;
        GLink* link = GLink::iToGLink(road->castToLink());
        const int number = d->laneNumber();
        if (!link || number < 0 || number >= link->mlGLane.size())
            return;
        GLane* lane = link->mlGLane.at(number);
        int segment = -1;
        const double along = lane->distToFirstPoint(QPointF(d->motion().x(), d->motion().y()), segment, false);
        const double distance = d->currDistanceInRoad();
        const double off = NetUnits::pixelsToMetres(std::abs(distance - along));
        const double beyond = NetUnits::pixelsToMetres(distance - link->length());
        std::lock_guard<std::mutex> guard(mMutex);
        if (off > mWorstOff) {
            mWorstOff = off;
            mWorstOffVehicle = vehicle->id();
            mWorstOffWhere = QStringLiteral("at %1 ms, tracing type %2, %3 m of %4 m, lane %5")
                                 .arg(RunContext::liveSimuTimeMs())
                                 .arg(d->tracingType())
                                 .arg(NetUnits::pixelsToMetres(distance))
                                 .arg(NetUnits::pixelsToMetres(link->length()))
                                 .arg(number);
        }
        mWorstBeyond = std::max(mWorstBeyond, beyond);
        ++mSteps;
    }

    // The distance the step drove against its bound.
    void checkStepBound(VehicleDriving* d)
    {
        const double moved = d->motion().drivenDistance() - tStep.start;
        std::lock_guard<std::mutex> guard(mMutex);
        if (tStep.bound < 0) {
            ++mUnbounded;
            return;
        }
        ++mBoundedSteps;
        if (tStep.atLamp)
            ++mBoundedAtLamps;
        mWorstShare = std::max(mWorstShare, tStep.bound > 0 ? moved / tStep.bound : (moved > 0 ? HUGE_VAL : 0));
        if (moved > tStep.bound && mBeyondBound.size() < 5)
            mBeyondBound << QStringLiteral("vehicle %1 at %2 ms: %3 m, bound %4 m")
                                .arg(d->gvehicle() ? d->gvehicle()->id() : 0)
                                .arg(RunContext::liveSimuTimeMs())
                                .arg(NetUnits::pixelsToMetres(moved))
                                .arg(NetUnits::pixelsToMetres(tStep.bound));
    }
    struct StepStart
    {
        GVehicle* vehicle = nullptr;
        double start = 0; // driven distance, pixels
        double bound = -1;
        bool atLamp = false;
    };
    static thread_local StepStart tStep;
    int mLaw = -1; // the law every vehicle takes (-1: its own)

    std::mutex mMutex;
    long long mBoundedSteps = 0, mBoundedAtLamps = 0, mUnbounded = 0;
    double mWorstShare = 0; // the largest step against its bound
    QStringList mBeyondBound;
    double mWorstOff = 0;    // m
    long mWorstOffVehicle = 0;
    QString mWorstOffWhere;
    double mWorstBeyond = -1e9; // m past the end of the link
    long long mSteps = 0;
};

thread_local CheckingSimulator::StepStart CheckingSimulator::tStep;

class CheckingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    CheckingSimulator mSimulator;
};

enum class Sample { Crossroads, Grid };

class PlausibleRunsTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSavedSettings = kovatest::runSettings();
        mSaved.custSimuBySteps = RunContext::pluginCallsBySteps();
        RunContext::setPluginCallsBySteps(false); // afterStep in every batch
        kovatest::runSettings().setAcceMultiples(1000000);
        kovatest::runSettings().randSeed = 4711;
        kovatest::runSettings().efficiency = 1;
        kovatest::runSettings().byCpuTime = false;
        kovatest::runSettings().writeSimuResult = true;
        kovatest::runSettings().recordTrace = true;
        kovatest::runSettings().recordSignalLampStatus = true;
        // The lamp states go to a folder of their own, with every column.
        mLampDir = kovatest::tempRoot() + QStringLiteral("/lamp-states");
        QDir().mkpath(mLampDir);
        kovatest::runSettings().signalLampStatusDirPath = mLampDir;
        kovatest::runSettings().signalLampStatusHeader =
            SimuResultWriter::signalLampStatusColumnNames().join(',') + '\n';
    }
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        mHost.host().setNetInterface(nullptr);
        gpScene = nullptr;
        mScene.reset();
        kovatest::runSettings() = mSavedSettings;
        kovatest::removeFolder(mLampDir);
        RunContext::setPluginCallsBySteps(mSaved.custSimuBySteps);
    }
    // A fresh network file with the sample built in it; the plug-in checks the run.
    void build(Sample sample)
    {
        kovatest::usePlugin(nullptr);
        mHost.host().setNetInterface(nullptr);
        gpScene = nullptr;
        mScene.reset();
        const QString path = kovatest::tempRoot() + QStringLiteral("/plausible.kova");
        QFile::remove(path);
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        gNet.config()->scale = 1;
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        mHost.host().setNetInterface(&mNet);
        const samplenets::SampleNetwork built = sample == Sample::Crossroads
                                                    ? samplenets::buildCrossroads(gpKovaInterface->netInterface())
                                                    : samplenets::buildGrid(gpKovaInterface->netInterface());
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        mPlugin = std::make_unique<CheckingPlugin>();
        kovatest::usePlugin(mPlugin.get());
    }
    // The result folder of a run of the given simulated seconds (empty when it did not start).
    QString runFor(int seconds, int threads)
    {
        kovatest::runSettings().simuTimeInterval = seconds;
        kovatest::runSettings().threadCount = threads;
        FakeClock clock; // every run starts at the same stamp, so the folder is the same
        SimuRun run;
        run.setClock(&clock);
        if (!run.start())
            return QString();
        run.exec();
        return run.lastResultDir();
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString traceFile(const QString& folder) const { return folder + gSimuWords.mTraceFileName + ".csv"; }
    QString basicFile(const QString& folder) const { return folder + gSimuWords.mTraceBasicFileName + ".csv"; }
    // The lamp-state file of the last run, read and removed with its folder.
    QByteArray takeLampStates()
    {
        QByteArray bytes;
        QDirIterator it(mLampDir, {gSimuWords.mLampFileName.mid(1) + QStringLiteral(".csv")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (it.hasNext())
            bytes = fileBytes(it.next());
        for (const QString& entry : QDir(mLampDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            kovatest::removeFolder(mLampDir + QLatin1Char('/') + entry);
        return bytes;
    }

    kovatest::TestHostScope mHost;
    kovatest::BuilderNetInterface mNet;
    std::unique_ptr<GraphicsScene> mScene;
    std::unique_ptr<CheckingPlugin> mPlugin;
    QString mLampDir;
    RunSettings mSavedSettings;
    struct
    {
        bool custSimuBySteps;
    } mSaved{};
};

// One trajectory row: the default columns, speeds in m/s.
struct Row
{
    long time = 0; // ms
    long id = 0;
    double speed = 0, acce = 0;
};

QList<Row> readRows(const QByteArray& bytes)
{
    QList<Row> rows;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cells = lines.at(i).split(',');
        if (cells.size() < 4)
            continue;
        rows.append({cells.at(0).toLong(), cells.at(1).toLong(), cells.at(2).toDouble(), cells.at(3).toDouble()});
    }
    return rows;
}

// A run that writes no result files still gives its lamp states back at its stop: the next run's
// lamp-state file holds that run's states only, the same as the first run's.
TEST_F(PlausibleRunsTest, ARunWithoutResultsLeavesNoLampStatesToTheNextRun)
{
    build(Sample::Crossroads);
    kovatest::runSettings().simuAccuracy = 10;
    const QString first = runFor(60, 2);
    ASSERT_FALSE(first.isEmpty());
    kovatest::removeFolder(first);
    const QByteArray firstLamps = takeLampStates();
    ASSERT_GT(firstLamps.count('\n'), 1);

    kovatest::runSettings().writeSimuResult = false;
    EXPECT_TRUE(runFor(60, 2).isEmpty()) << "no result folder";
    ASSERT_FALSE(gpScene->mlGSignalLamp.isEmpty());
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
        EXPECT_EQ(lamp->statusCount(), 0) << "lamp " << lamp->id();
    EXPECT_TRUE(takeLampStates().isEmpty());

    kovatest::runSettings().writeSimuResult = true;
    const QString third = runFor(60, 2);
    ASSERT_FALSE(third.isEmpty());
    kovatest::removeFolder(third);
    const QByteArray thirdLamps = takeLampStates();
    EXPECT_EQ(thirdLamps.count('\n'), firstLamps.count('\n'));
    EXPECT_TRUE(thirdLamps == firstLamps);
}

struct TrajectoryCase
{
    const char* name;
    Sample sample;
    int accuracy;
    int seconds;
};

class TrajectoryTest : public PlausibleRunsTest, public ::testing::WithParamInterface<TrajectoryCase>
{};

// Braking: never harder than the emergency limit, in the acceleration column and between two rows
// of a vehicle. Entering: never above the vehicle's own desired speed (the basic file's column).
// Distances in road: with the position projected on the lane, and inside the link.
TEST_P(TrajectoryTest, VehiclesDriveWhatAVehicleCanDrive)
{
    const TrajectoryCase& c = GetParam();
    build(c.sample);
    kovatest::runSettings().simuAccuracy = c.accuracy;
    const QString results = runFor(c.seconds, 2);
    ASSERT_FALSE(results.isEmpty());
    const QList<Row> rows = readRows(fileBytes(traceFile(results)));
    const QList<QByteArray> basic = fileBytes(basicFile(results)).split('\n');
    const QStringList queueFiles =
        QDir(results).entryList({gSimuWords.mQueueSampleFilePrefix.mid(1) + QStringLiteral("*.csv")}, QDir::Files);
    // A queue is no longer than its vehicles (none is longer than 20 m) and the gaps between them
    // that still count as queued (at most 20 m each, the counters' setting).
    int queueRows = 0;
    QStringList queueFaults;
    for (const QString& name : queueFiles) {
        const QList<QByteArray> lines = fileBytes(results + QLatin1Char('/') + name).split('\n');
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> cells = lines.at(i).split(',');
            if (cells.size() < 6)
                continue;
            const int count = cells.at(4).toInt();
            const double length = cells.at(5).toDouble();
            if (count <= 0)
                continue;
            ++queueRows;
            if (length > count * 20.0 + (count - 1) * 20.0)
                queueFaults << name + QStringLiteral(": ") + QString::fromUtf8(lines.at(i));
        }
    }
    kovatest::removeFolder(results);
    takeLampStates();
    ASSERT_GT(rows.size(), 1000);

    QHash<long, double> desired; // m/s
    for (int i = 1; i < basic.size(); ++i) {
        const QList<QByteArray> cells = basic.at(i).split(',');
        if (cells.size() > 2)
            desired.insert(cells.at(0).toLong(), cells.at(2).toDouble());
    }
    const double limit = VehicleSpeeds::kEmergencyDecelerationMetres + 0.001;
    QHash<long, Row> previous;
    int harshRows = 0, harshSteps = 0, fastEntries = 0;
    QStringList examples;
    for (const Row& row : rows) {
        if (row.acce < -limit) {
            ++harshRows;
            if (examples.size() < 5)
                examples << QStringLiteral("vehicle %1 at %2 ms: %3 m/s²").arg(row.id).arg(row.time).arg(row.acce);
        }
        const auto last = previous.constFind(row.id);
        if (last == previous.constEnd()) {
            // The rows hold speeds to 4 decimals.
            if (desired.contains(row.id) && row.speed > desired.value(row.id) + 0.001) {
                ++fastEntries;
                if (examples.size() < 5)
                    examples << QStringLiteral("vehicle %1 enters at %2 m/s, wants %3 m/s")
                                    .arg(row.id)
                                    .arg(row.speed)
                                    .arg(desired.value(row.id));
            }
        } else if (row.time > last->time) {
            // Speeds to 4 decimals in the file.
            const double seconds = (row.time - last->time) / 1000.0;
            if ((row.speed - last->speed + 0.0002) / seconds < -limit) {
                ++harshSteps;
                if (examples.size() < 5)
                    examples << QStringLiteral("vehicle %1 from %2 to %3 m/s at %4 ms")
                                    .arg(row.id)
                                    .arg(last->speed)
                                    .arg(row.speed)
                                    .arg(row.time);
            }
        }
        previous.insert(row.id, row);
    }
    EXPECT_EQ(harshRows, 0) << examples.join("; ").toStdString();
    EXPECT_EQ(harshSteps, 0) << examples.join("; ").toStdString();
    EXPECT_EQ(fastEntries, 0) << examples.join("; ").toStdString();

    const CheckingSimulator& s = mPlugin->mSimulator;
    EXPECT_GT(s.mSteps, 1000);
    EXPECT_LT(s.mWorstOff, 0.05) << "vehicle " << s.mWorstOffVehicle << " " << s.mWorstOffWhere.toStdString()
                                 << ": distance in road and position on the lane disagree (m)";
    EXPECT_LE(s.mWorstBeyond, 0.001) << "a distance in road past the end of its link (m)";
    if (c.sample == Sample::Crossroads)
        EXPECT_GT(queueRows, 10) << "the counters found queues";
    EXPECT_TRUE(queueFaults.isEmpty()) << queueFaults.mid(0, 5).join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples, TrajectoryTest,
                         ::testing::Values(TrajectoryCase{"CrossroadsAt20BatchesPerSecond", Sample::Crossroads, 20, 600},
                                           TrajectoryCase{"GridAt10BatchesPerSecond", Sample::Grid, 10, 120}),
                         [](const ::testing::TestParamInfo<TrajectoryCase>& info) {
                             return std::string(info.param.name);
                         });

// No vehicle's step drives it farther than the bound the dependent driving may plan it with,
// whatever its law: the car-following laws, the lamps' stop approaches and the lane changes of
// the sample, at one and at several sub-steps a batch.
struct StepBoundCase
{
    const char* name;
    Sample sample;
    int law; // the vehicles' car-following law (model index)
    int accuracy;
    int seconds;
};

class StepBoundTest : public PlausibleRunsTest, public ::testing::WithParamInterface<StepBoundCase>
{};

TEST_P(StepBoundTest, NoStepGoesBeyondItsBound)
{
    const StepBoundCase& c = GetParam();
    build(c.sample);
    mPlugin->mSimulator.mLaw = c.law;
    kovatest::runSettings().simuAccuracy = c.accuracy;
    const QString results = runFor(c.seconds, 2);
    ASSERT_FALSE(results.isEmpty());
    kovatest::removeFolder(results);
    takeLampStates();
    const CheckingSimulator& s = mPlugin->mSimulator;
    EXPECT_TRUE(s.mBeyondBound.isEmpty()) << s.mBeyondBound.join('\n').toStdString();
    EXPECT_LE(s.mWorstShare, 1.0);
    EXPECT_EQ(s.mUnbounded, 0);
    // The run drove vehicles, some of them towards lamps; the bound is not one no step comes near.
    EXPECT_GT(s.mBoundedSteps, 10000);
    EXPECT_GT(s.mBoundedAtLamps, 1000);
    EXPECT_GT(s.mWorstShare, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Laws, StepBoundTest,
    ::testing::Values(StepBoundCase{"IntelligentDriverOnTheCrossroads", Sample::Crossroads, 0, 10, 300},
                      StepBoundCase{"IntelligentDriverInSubStepsAt2BatchesPerSecond", Sample::Crossroads, 0, 2, 300},
                      StepBoundCase{"Wiedemann74InSubStepsAt1BatchPerSecond", Sample::Crossroads, 2, 1, 300},
                      StepBoundCase{"IntelligentDriverOnTheGridAt20BatchesPerSecond", Sample::Grid, 0, 20, 60},
                      StepBoundCase{"OptimalVelocityOnTheCrossroads", Sample::Crossroads, 1, 10, 300},
                      StepBoundCase{"Wiedemann74OnTheCrossroads", Sample::Crossroads, 2, 10, 300},
                      StepBoundCase{"Wiedemann99OnTheCrossroads", Sample::Crossroads, 3, 10, 300},
                      StepBoundCase{"Wiedemann99OnTheGrid", Sample::Grid, 3, 10, 60}),
    [](const ::testing::TestParamInfo<StepBoundCase>& info) { return std::string(info.param.name); });

// The trajectory and lamp-state files of a run with a fixed seed, efficiency 1 and the simulated
// time following the batches are the same bytes whatever the number of driving workers, the same
// as when the manager drives its lane leaders and connector vehicles one after another instead of
// in waves, and the run ends with its period's last batch. One sample per test: each test builds
// its network once and the harness releases it afterwards.
struct WorkerCountCase
{
    Sample sample;
    const char* name;
    int seconds;
    // With the checking plug-in: a native plug-in may answer every hook, so the dependent driving
    // plans every vehicle with the common step bound; without it, with each vehicle's own.
    bool plugin = true;
    int accuracy = 10; // batches a second
};

class WorkerCountTest : public PlausibleRunsTest, public ::testing::WithParamInterface<WorkerCountCase>
{
};

TEST_P(WorkerCountTest, FilesDoNotDependOnTheWorkerCount)
{
    struct Drive
    {
        int workers;
        bool waves;
    };
#ifdef __SANITIZE_ADDRESS__
    // Under AddressSanitizer every allocation is unwound in full: five runs of the full length take
    // far longer than a test may. The instrumented build compares shorter runs, one after another
    // and in waves with one and with many workers.
    const std::initializer_list<Drive> drives = {Drive{4, false}, Drive{1, true}, Drive{8, true}};
    const int seconds = GetParam().seconds / 3;
#else
    const std::initializer_list<Drive> drives = {Drive{4, false}, Drive{1, true}, Drive{2, true}, Drive{4, true}, Drive{8, true}};
    const int seconds = GetParam().seconds;
#endif
    const WorkerCountCase& c = GetParam();
    build(c.sample);
    if (!c.plugin)
        kovatest::usePlugin(nullptr);
    kovatest::runSettings().simuAccuracy = c.accuracy;
    QByteArray firstTrace, firstLamps;
    for (const Drive drive : drives) {
        SCOPED_TRACE(drive.workers);
        SCOPED_TRACE(drive.waves ? "in waves" : "one after another");
        VehicleDrivingManagerTask::setDrivingInWaves(drive.waves);
        const QString results = runFor(seconds, drive.workers);
        VehicleDrivingManagerTask::setDrivingInWaves(true);
        ASSERT_FALSE(results.isEmpty());
        const QByteArray trace = fileBytes(traceFile(results));
        const QByteArray lamps = takeLampStates();
        kovatest::removeFolder(results);
        ASSERT_GT(trace.count('\n'), 100);
        ASSERT_GT(lamps.count('\n'), 1);
        // The last row is the period's last batch.
        const QList<Row> rows = readRows(trace);
        long last = 0;
        for (const Row& row : rows)
            last = std::max(last, row.time);
        EXPECT_EQ(last, seconds * 1000L);
        if (firstTrace.isEmpty()) {
            firstTrace = trace;
            firstLamps = lamps;
            // Printed so that a change meant to keep the results can be compared with the run
            // of the code before it.
            std::cout << "[ " << c.name << " ] trajectories and lamp states, SHA-1 "
                      << QCryptographicHash::hash(trace + lamps, QCryptographicHash::Sha1).toHex().toStdString()
                      << std::endl;
            continue;
        }
        EXPECT_EQ(trace.size(), firstTrace.size());
        EXPECT_TRUE(trace == firstTrace) << "other trajectories than one after another";
        EXPECT_TRUE(lamps == firstLamps) << "other lamp states than one after another";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, WorkerCountTest,
    ::testing::Values(WorkerCountCase{Sample::Crossroads, "crossroads", 120}, WorkerCountCase{Sample::Grid, "grid", 40},
                      WorkerCountCase{Sample::Crossroads, "crossroadsWithoutPlugIn", 120, false},
                      WorkerCountCase{Sample::Grid, "gridWithoutPlugIn", 60, false},
                      WorkerCountCase{Sample::Grid, "gridWithoutPlugInAt2BatchesPerSecond", 120, false, 2}),
    [](const ::testing::TestParamInfo<WorkerCountCase>& info) { return std::string(info.param.name); });

} // namespace plausible_runs_test
