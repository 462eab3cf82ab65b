// A run of the crossroads sample network without a window, end to end: vehicles are generated
// at the departure points, enter their entry links, follow their routes across the junction's
// connectors onto the exit links and leave the network at their ends; the run's result files
// exist afterwards; two runs with the same seed write the same trajectories, and runs of two
// networks one after the other in one process each write what they write after their own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "Configuration.h"
#include "CustomerSimulator.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDeparturePoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "IKovaModel.h"
#include "ILaneObject.h"
#include "IModelSimu.h"
#include "ISection.h"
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
#include "Lane.h"
#include "NetUnits.h"
#include "NetworkFile.h"
#include "NetworkRunSettings.h"
#include "NetworkSettings.h"
#include "NetworkStores.h"
#include "OnlineRecords.h"
#include "PassengerArriving.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "SettingsStore.h"
#include "SignalControl.h"
#include "SignalLamp.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "SimulateConfiguration.h"
#include "SpecialWords.h"
#include "ThreadTestRig.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"

namespace headless_run_test {
using threadtest::FakeClock;

// What one vehicle did in the run, as the plug-in hooks saw it.
struct Journey
{
    QList<long> roads;        // the roads it was driven on, in order, each once per stay
    QList<bool> roadIsLink;   // alongside roads
    QList<long> roadBatches;  // alongside roads: the batch of its first step there
    long entryLane = 0;       // the lane it was last driven on on its entry link (id)
    QList<long> stoodOnEntry; // the batches in which it stood on its entry link
    double firstDistance = -1;
    double lastDistance = -1; // on the current road
    int entries = 0;          // initVehicle calls
    bool removed = false;     // taken off the network at the end of a lane
    long removedFrom = 0;     // the link of that lane
    long removedBatch = -1;   // in which batch
    bool finite = true;       // position and speed were numbers at every step
};

// Records the vehicles' steps from the driving threads and the generation count from the
// manager thread.
class JourneySimulator : public CustomerSimulator
{
public:
    void initVehicle(IVehicle* vehicle) override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mJourneys[vehicle->id()].entries += 1;
    }
    void afterStep(IVehicle* vehicle) override
    {
        GVehicle* g = dynamic_cast<GVehicle*>(vehicle);
        VehicleDriving* d = g ? g->driver() : nullptr;
        ISection* road = d ? d->getCurrRoad() : nullptr;
        if (!road)
            return;
        const double speed = g->currSpeed();
        const long batch = vehicle->currBatchNumber();
        GLink* link = road->isLink() ? GLink::iToGLink(road->castToLink()) : nullptr;
        const int laneNumber = d->laneNumber();
        GLane* lane =
            link && laneNumber >= 0 && laneNumber < link->mlGLane.size() ? link->mlGLane.at(laneNumber) : nullptr;
        std::lock_guard<std::mutex> guard(mMutex);
        Journey& j = mJourneys[vehicle->id()];
        if (!std::isfinite(d->motion().x()) || !std::isfinite(d->motion().y()) || !std::isfinite(speed))
            j.finite = false;
        if (j.roads.isEmpty() || j.roads.last() != road->id() || j.roadIsLink.last() != road->isLink()) {
            j.roads.append(road->id());
            j.roadIsLink.append(road->isLink());
            j.roadBatches.append(batch);
        }
        if (j.roads.size() == 1 && lane) {
            j.entryLane = lane->id();
            if (speed < NetUnits::metresToPixels(0.1))
                j.stoodOnEntry.append(batch);
        }
        if (j.firstDistance < 0)
            j.firstDistance = d->getVehiDrivDistance();
        j.lastDistance = d->getVehiDrivDistance();
    }
    void leaveForNextLaneObj(IVehicle* vehicle, ILaneObject* current, ILaneObject* next) override
    {
        // Without a next lane object the vehicle is taken off the network at the lane's end: at
        // the end of an exit link, or where no lane connector leads from its lane into the
        // connector of its route. The release at the end of the run stops the vehicles still
        // driving without passing here.
        if (next)
            return;
        ISection* road = current ? current->section() : nullptr;
        std::lock_guard<std::mutex> guard(mMutex);
        Journey& j = mJourneys[vehicle->id()];
        j.removed = true;
        j.removedFrom = road && road->isLink() ? road->id() : 0;
        j.removedBatch = vehicle->currBatchNumber();
    }
    void afterOneStep() override
    {
        // Manager thread, between batches: the departure points' counts before the release, and
        // the colour each lane's lamps show to the vehicles driven in the next batch.
        int created = 0;
        QHash<long, QChar> colours;
        if (gpScene) {
            for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
                created += point->mCreatedCount;
            for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
                ILaneObject* laneConnector = lamp->laneObject();
                ILaneObject* from = laneConnector ? laneConnector->fromLaneObject() : nullptr;
                if (!from)
                    continue;
                const QColor colour = lamp->lampColor();
                colours.insert(from->id(), colour == Qt::red      ? QLatin1Char('R')
                                           : colour == Qt::green  ? QLatin1Char('G')
                                           : colour == Qt::yellow ? QLatin1Char('Y')
                                                                  : QLatin1Char('-'));
            }
        }
        std::lock_guard<std::mutex> guard(mMutex);
        mCreated = std::max(mCreated, created);
        mColours.insert(kovatest::runClock().batchNumber() + 1, colours);
    }
    QHash<long, Journey> journeys() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mJourneys;
    }
    int created() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mCreated;
    }
    // Batch -> lane id -> the colour (R, Y, G, - for grey) its lamps showed in that batch.
    QHash<long, QHash<long, QChar>> colours() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mColours;
    }

private:
    mutable std::mutex mMutex;
    QHash<long, Journey> mJourneys;
    QHash<long, QHash<long, QChar>> mColours;
    int mCreated = 0;
};

class JourneyPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    JourneySimulator mSimulator;
};

class HeadlessRunTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // The open network's run settings, of which each run takes a copy; restored at the end.
        mSavedSettings = kovatest::runSettings();
        mSaved.custSimuBySteps = RunContext::pluginCallsBySteps();
        // The journeys are recorded by afterStep in every batch: with the plug-in's steps gate on
        // the hook is asked only in a vehicle's first 10 batches and then every 3000th.
        RunContext::setPluginCallsBySteps(false);
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().setAcceMultiples(1000000); // the pacing never waits
        kovatest::runSettings().randSeed = 4711;
        kovatest::runSettings().efficiency = 1;
        kovatest::runSettings().byCpuTime = false;
        kovatest::runSettings().writeSimuResult = true;
        kovatest::runSettings().recordTrace = false;

        mHost.host().setNetInterface(&mNet);
        ASSERT_NO_FATAL_FAILURE(openNetwork(QStringLiteral("crossroads"), &samplenets::buildCrossroads));
        kovatest::usePlugin(&mPlugin);
    }
    // Opens a new network file built by build, in a scene of its own (the last one's goes).
    void openNetwork(const QString& name, samplenets::SampleNetwork (*build)(NetInterface*))
    {
        const QString path = kovatest::tempRoot() + QStringLiteral("/%1-headless.kova").arg(name);
        closeScene();
        QFile::remove(path);
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        gNet.config()->scale = 1;
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        const samplenets::SampleNetwork built = build(gpKovaInterface->netInterface());
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
    }
    // Closes the network open in the fixture's scene as the host closes one: gNet's tables name
    // records that the scene's items own, so they are emptied before the items go.
    void closeScene()
    {
        if (mScene) {
            gNet.removeNet();
            mScene->releaseSelf();
        }
        gpScene = nullptr;
        mScene.reset();
    }
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        mHost.host().setNetInterface(nullptr);
        closeScene();
        kovatest::runSettings() = mSavedSettings;
        RunContext::setPluginCallsBySteps(mSaved.custSimuBySteps);
    }
    // Runs the network for the given simulated seconds; the result folder of the run.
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
    // Runs with the trajectory output on; the text of the run's trajectory file, its result folder
    // removed.
    QByteArray trajectoriesOfRun(int seconds, int threads)
    {
        kovatest::runSettings().recordTrace = true;
        const QString results = runFor(seconds, threads);
        EXPECT_FALSE(results.isEmpty());
        QFile file(results + gSimuWords.mTraceFileName + QStringLiteral(".csv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray text = file.readAll();
        file.close();
        EXPECT_GT(text.count('\n'), 100) << "the trajectories hold the vehicles' steps";
        kovatest::removeFolder(results);
        return text;
    }
    // The links the departure points feed.
    QSet<long> entryLinks() const
    {
        QSet<long> ids;
        for (GDeparturePoint* point : qAsConst(mScene->mlGDeparturePoint))
            if (point->link())
                ids.insert(point->link()->id());
        return ids;
    }

    kovatest::TestHostScope mHost;
    kovatest::BuilderNetInterface mNet;
    std::unique_ptr<GraphicsScene> mScene;
    JourneyPlugin mPlugin;
    RunSettings mSavedSettings;
    struct
    {
        bool custSimuBySteps;
    } mSaved{};
};

TEST_F(HeadlessRunTest, GeneratedVehiclesEnterEveryEntryLinkAndTheRunWritesItsResults)
{
    const QString results = runFor(300, 2);
    ASSERT_FALSE(results.isEmpty());

    const QSet<long> entries = entryLinks();
    ASSERT_EQ(entries.size(), 4);
    const QHash<long, Journey> journeys = mPlugin.mSimulator.journeys();
    QSet<long> enteredOn;
    int entered = 0;
    for (auto it = journeys.begin(); it != journeys.end(); ++it) {
        const Journey& j = it.value();
        SCOPED_TRACE(testing::Message() << "vehicle " << it.key());
        EXPECT_TRUE(j.finite) << "position and speed stay numbers";
        // Ids are unique over all departure points: one entry per id.
        EXPECT_LE(j.entries, 1);
        if (j.entries == 0)
            continue;
        ++entered;
        if (j.roads.isEmpty())
            continue;
        EXPECT_TRUE(j.roadIsLink.first() && entries.contains(j.roads.first())) << "starts on an entry link";
        enteredOn.insert(j.roads.first());
    }
    const int created = mPlugin.mSimulator.created();
    std::cout << "[ crossroads 300 s ] generated " << created << ", entered " << entered << std::endl;
    // Four approaches of 600 vehicles an hour: about 200 arrive in five minutes.
    EXPECT_GE(created, 100);
    EXPECT_GT(entered, 0);
    EXPECT_LE(entered, created);
    EXPECT_EQ(enteredOn, entries) << "vehicles enter on every approach";

    const QStringList files = QDir(results).entryList(QDir::Files, QDir::Name);
    EXPECT_TRUE(files.contains(QStringLiteral("运行环境及仿真用时.txt"))) << files.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("排队计数器_车道关系.csv")))
        << files.join(QLatin1Char('|')).toStdString();
    kovatest::removeFolder(results);
}

TEST_F(HeadlessRunTest, VehiclesCrossTheJunctionAndLeaveOnTheExitLinks)
{
    const QString results = runFor(300, 2);
    ASSERT_FALSE(results.isEmpty());
    const QSet<long> entries = entryLinks();
    // Exit links end the network: no connector leaves them.
    QSet<long> exits;
    for (GLink* link : qAsConst(mScene->mlGLink))
        if (link->toConnectors().isEmpty())
            exits.insert(link->id());
    ASSERT_FALSE(exits.isEmpty());

    const QHash<long, Journey> journeys = mPlugin.mSimulator.journeys();
    int entered = 0, crossed = 0, left = 0, removedOnEntry = 0;
    for (auto it = journeys.begin(); it != journeys.end(); ++it) {
        const Journey& j = it.value();
        SCOPED_TRACE(testing::Message() << "vehicle " << it.key());
        EXPECT_TRUE(j.finite);
        if (j.entries == 0 || j.roads.isEmpty())
            continue;
        ++entered;
        EXPECT_TRUE(j.roadIsLink.first() && entries.contains(j.roads.first()));
        for (int i = 1; i < j.roadIsLink.size(); ++i) {
            EXPECT_NE(j.roadIsLink.at(i), j.roadIsLink.at(i - 1)) << "links and connectors alternate";
            // Each connector joins the link before it to the link after it.
            const int c = j.roadIsLink.at(i) ? i - 1 : i;
            GConnector* connector = mScene->findGConnectorByConnID(j.roads.at(c));
            ASSERT_NE(connector, nullptr);
            if (c > 0)
                EXPECT_EQ(connector->fromGLink()->id(), j.roads.at(c - 1));
            if (c + 1 < j.roads.size())
                EXPECT_EQ(connector->toGLink()->id(), j.roads.at(c + 1));
        }
        EXPECT_GE(j.lastDistance, j.firstDistance) << "no vehicle drives backwards";
        if (j.roads.size() >= 3)
            ++crossed;
        if (!j.removed)
            continue;
        EXPECT_EQ(j.removedFrom, j.roads.last()) << "taken off the road it was last driven on";
        if (exits.contains(j.removedFrom)) {
            ++left;
            EXPECT_EQ(j.roads.size(), 3) << "entry link, junction connector, exit link";
        } else {
            // A vehicle that could not change to a lane of its turn finds no lane connector into
            // the connector of its route and is taken off at the stop line.
            ++removedOnEntry;
            EXPECT_EQ(j.roads.size(), 1);
        }
    }
    const int created = mPlugin.mSimulator.created();
    std::cout << "[ crossroads 300 s ] generated " << created << ", entered " << entered << ", crossed " << crossed
              << ", left " << left << ", taken off at the stop line " << removedOnEntry << std::endl;
    EXPECT_GE(entered, created / 2);
    EXPECT_GT(crossed, 0);
    EXPECT_GT(left, 0);
    EXPECT_LE(left, crossed);
    kovatest::removeFolder(results);
}

// At the crossing the approaches' lamps switch every 30 s; a vehicle passes its stop line when it
// enters the junction's connector (or, in the wrong lane for its turn, is taken off there).
TEST_F(HeadlessRunTest, VehiclesStopAtRedAndDischargeOnGreenAtASaturationHeadway)
{
    const QString results = runFor(300, 2);
    ASSERT_FALSE(results.isEmpty());
    kovatest::removeFolder(results);
    QSet<long> exits;
    for (GLink* link : qAsConst(mScene->mlGLink))
        if (link->toConnectors().isEmpty())
            exits.insert(link->id());
    const QHash<long, Journey> journeys = mPlugin.mSimulator.journeys();
    const QHash<long, QHash<long, QChar>> colours = mPlugin.mSimulator.colours();
    auto colourAt = [&](long lane, long batch) { return colours.value(batch).value(lane, QLatin1Char('?')); };

    struct Passage
    {
        long batch;
        const Journey* journey;
    };
    QHash<long, QList<Passage>> byLane;
    for (auto it = journeys.begin(); it != journeys.end(); ++it) {
        const Journey& j = it.value();
        long passed = -1;
        if (j.roads.size() >= 2)
            passed = j.roadBatches.at(1);
        else if (j.removed && !exits.contains(j.removedFrom))
            passed = j.removedBatch;
        if (passed < 0 || j.entryLane == 0)
            continue;
        // A vehicle taken off at the stop line (no lane connector of its turn from its lane) is
        // held there by the lamp of its lane all the same.
        const QChar colour = colourAt(j.entryLane, passed);
        EXPECT_TRUE(colour == QLatin1Char('G') || colour == QLatin1Char('Y'))
            << "vehicle " << it.key() << " passes its stop line in batch " << passed << " at "
            << QString(colour).toStdString();
        byLane[j.entryLane].append({passed, &j});
    }
    ASSERT_EQ(byLane.size(), 8) << "vehicles pass on both lanes of every approach";

    const double batchSeconds = 1.0 / kovatest::runSettings().simuAccuracy;
    QList<double> headways;
    int queues = 0;
    for (auto it = byLane.begin(); it != byLane.end(); ++it) {
        const long lane = it.key();
        for (long g = 1; colours.contains(g); ++g) {
            if (colourAt(lane, g) != QLatin1Char('G') || colourAt(lane, g - 1) != QLatin1Char('R'))
                continue;
            // The vehicles standing on the lane when its lamp turns green, in the order they pass.
            QList<long> queued;
            for (const Passage& p : it.value())
                if (p.journey->stoodOnEntry.contains(g - 1))
                    queued.append(p.batch);
            if (queued.isEmpty())
                continue;
            std::sort(queued.begin(), queued.end());
            SCOPED_TRACE(testing::Message() << "lane " << lane << ", green from batch " << g);
            ++queues;
            EXPECT_GE(queued.first(), g) << "no queued vehicle passes before the green";
            EXPECT_LE((queued.first() - g) * batchSeconds, 10.0) << "the first queued vehicle starts promptly";
            EXPECT_LT((queued.last() - g) * batchSeconds, 30.0) << "a short queue clears within green and amber";
            for (int i = 1; i < queued.size(); ++i)
                headways.append((queued.at(i) - queued.at(i - 1)) * batchSeconds);
        }
    }
    std::sort(headways.begin(), headways.end());
    const double median = headways.isEmpty() ? 0 : headways.at(headways.size() / 2);
    std::cout << "[ crossroads 300 s ] queues discharged " << queues << ", headways " << headways.size() << ", median "
              << median << " s, from " << (headways.isEmpty() ? 0 : headways.first()) << " to "
              << (headways.isEmpty() ? 0 : headways.last()) << " s" << std::endl;
    ASSERT_GE(headways.size(), 10) << "enough queued vehicles to measure a discharge";
    // Saturation flows of 1,000 to 2,400 vehicles an hour per lane.
    EXPECT_GE(median, 1.5);
    EXPECT_LE(median, 3.6);
    EXPECT_GE(headways.first(), 0.5) << "queued vehicles never pass together";
}

TEST_F(HeadlessRunTest, AnEarlierRunsEndOfPeriodSignalDoesNotEndTheNextRun)
{
    // The manager drives the first run to its period and signals the end; the GUI thread serves
    // no event meanwhile, so the signal is still queued when that run is stopped (as a script's
    // stop does) and the next one starts.
    kovatest::runSettings().simuTimeInterval = 2;
    kovatest::runSettings().threadCount = 1;
    FakeClock clock;
    SimuRun run;
    run.setClock(&clock);
    ASSERT_TRUE(run.start());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (RunContext::liveSimuTimeMs() < 2000.0 && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(1);
    ASSERT_GE(RunContext::liveSimuTimeMs(), 2000.0) << "the first run did not reach its period";
    QThread::msleep(200); // the manager signals right after the period's last batch
    run.stop();
    kovatest::runSettings().simuTimeInterval = 600;
    ASSERT_TRUE(run.start());
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_TRUE(run.isRunning()) << "the first run's signal ended the second run";
    run.stop();
}

TEST_F(HeadlessRunTest, TwoRunsWithTheSameSeedWriteTheSameTrajectories)
{
    QByteArray first;
    for (int runNumber = 0; runNumber < 2; ++runNumber) {
        SCOPED_TRACE(runNumber);
        // The kernel ends the run with the period's last batch itself, so the whole files agree.
        const QByteArray text = trajectoriesOfRun(120, 2);
        if (runNumber == 0)
            first = text;
        else
            EXPECT_TRUE(text == first) << "the second run wrote other trajectories";
    }
}

// Runs of two networks follow each other in one process, each run by a run object of its own, as a
// script host opening one network after another does: every run writes the trajectories the same
// run writes after a run of its own network, so nothing of a run (its vehicles, their pools and
// numbering, the departures, its settings and clock) reaches the next run of another network.
TEST_F(HeadlessRunTest, RunsOfTwoNetworksInOneProcessEachWriteWhatTheyWriteAlone)
{
    const auto trajectories = [&](const char* what) {
        SCOPED_TRACE(what);
        return trajectoriesOfRun(90, 2);
    };
    using Builder = samplenets::SampleNetwork (*)(NetInterface*);
    const Builder crossroads = &samplenets::buildCrossroads;
    const Builder grid = [](NetInterface* net) { return samplenets::buildGrid(net, 900, 2); };

    const QByteArray crossroadsFirst = trajectories("the crossroads, the fixture's network");
    ASSERT_NO_FATAL_FAILURE(openNetwork(QStringLiteral("crossroads-again"), crossroads));
    EXPECT_TRUE(trajectories("the crossroads after the crossroads") == crossroadsFirst);
    ASSERT_NO_FATAL_FAILURE(openNetwork(QStringLiteral("grid"), grid));
    const QByteArray gridAfterCrossroads = trajectories("the grid after the crossroads");
    EXPECT_FALSE(gridAfterCrossroads == crossroadsFirst) << "the second network is another one";
    ASSERT_NO_FATAL_FAILURE(openNetwork(QStringLiteral("grid-again"), grid));
    EXPECT_TRUE(trajectories("the grid after the grid") == gridAfterCrossroads);
    ASSERT_NO_FATAL_FAILURE(openNetwork(QStringLiteral("crossroads-last"), crossroads));
    EXPECT_TRUE(trajectories("the crossroads after the grid") == crossroadsFirst);
}

// Models that count what a run asks of them: the vehicles met and the batches ended.
class CountingModelSimu : public IModelSimu
{
public:
    void initVehicle(IVehicle*) override { ++mVehicles; }
    void afterOneStep() override { ++mBatches; }
    std::atomic<int> mVehicles{0};
    std::atomic<int> mBatches{0};
};

class CountingModels : public IKovaModel
{
public:
    IModelSimu* modelSimu() override { return &mSimu; }
    CountingModelSimu mSimu;
};

// The plug-in name the run-conditions file of a result folder gives.
QString conditionsPlugIn(const QString& results)
{
    QFile file(QDir(results).filePath(gSimuWords.mConditionFileName));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no conditions file)");
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(gSimuWords.mConditionPlugin))
            return line.mid(gSimuWords.mConditionPlugin.size());
    return QStringLiteral("(no plug-in line)");
}

// Two runs in one process, the first with the host's plug-in and models, the second after the host
// has released both, then a third with them again: the run without calls neither (nor names the
// plug-in in its results), and the third run drives as the first did, so nothing of the run without
// a plug-in, nor of the first run's calls, reaches the next run.
TEST_F(HeadlessRunTest, RunsWithAndWithoutAPlugInInOneProcessEachCallWhatTheHostHadLoaded)
{
    mPlugin.name() = QStringLiteral("journeys");
    CountingModels models;
    kovatest::useModels(&models);
    kovatest::runSettings().recordTrace = true;
    const auto run = [&](const char* what, bool withPlugIn) {
        SCOPED_TRACE(what);
        const int journeysBefore = mPlugin.mSimulator.journeys().size();
        const int vehiclesBefore = models.mSimu.mVehicles;
        const QString results = runFor(60, 2);
        EXPECT_FALSE(results.isEmpty());
        EXPECT_EQ(conditionsPlugIn(results), withPlugIn ? QStringLiteral("journeys") : QString());
        QFile file(results + gSimuWords.mTraceFileName + QStringLiteral(".csv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray trajectories = file.readAll();
        file.close();
        kovatest::removeFolder(results);
        if (withPlugIn) {
            EXPECT_GT(mPlugin.mSimulator.journeys().size(), 20) << "the plug-in meets the run's vehicles";
            EXPECT_GT(models.mSimu.mVehicles, vehiclesBefore) << "so do the models";
        } else {
            EXPECT_EQ(mPlugin.mSimulator.journeys().size(), journeysBefore) << "a released plug-in was called";
            EXPECT_EQ(models.mSimu.mVehicles, vehiclesBefore) << "released models were called";
        }
        return trajectories;
    };
    const QByteArray first = run("with the plug-in and the models", true);
    kovatest::usePlugin(nullptr);
    kovatest::useModels(nullptr);
    run("after the host released them", false);
    kovatest::usePlugin(&mPlugin);
    kovatest::useModels(&models);
    EXPECT_TRUE(run("with them again", true) == first) << "the third run drove otherwise than the first";
    kovatest::useModels(nullptr);
}

// What the host loads or releases while a run goes on reaches the next run, not this one: the run
// calls the plug-in and the models it took at its start from its first batch to the end of its
// stop, so its vehicles never meet two plug-ins, nor one that came late.
TEST_F(HeadlessRunTest, APlugInOrModelsLoadedDuringARunReachTheNextRunOnly)
{
    CountingModels late;
    JourneyPlugin other;
    kovatest::runSettings().simuTimeInterval = 60;
    kovatest::runSettings().threadCount = 2;
    kovatest::runSettings().writeSimuResult = false;
    FakeClock clock;
    {
        SimuRun run;
        run.setClock(&clock);
        ASSERT_TRUE(run.start());
        // The run's threads have started; the host swaps its plug-in and loads models.
        kovatest::usePlugin(&other);
        kovatest::useModels(&late);
        run.exec();
    }
    EXPECT_GT(mPlugin.mSimulator.journeys().size(), 20) << "the run calls the plug-in it took at its start";
    EXPECT_EQ(other.mSimulator.journeys().size(), 0) << "a plug-in loaded during the run was called";
    EXPECT_EQ(late.mSimu.mVehicles, 0) << "models loaded during the run met its vehicles";
    EXPECT_EQ(late.mSimu.mBatches, 0) << "models loaded during the run were asked after its batches";

    const int firstRunJourneys = mPlugin.mSimulator.journeys().size();
    {
        SimuRun run;
        run.setClock(&clock);
        ASSERT_TRUE(run.start());
        run.exec();
    }
    EXPECT_EQ(mPlugin.mSimulator.journeys().size(), firstRunJourneys) << "the next run called the plug-in released";
    EXPECT_GT(other.mSimulator.journeys().size(), 20) << "the next run calls what the host holds at its start";
    EXPECT_GT(late.mSimu.mVehicles, 20);
    EXPECT_GT(late.mSimu.mBatches, 100);
    kovatest::useModels(nullptr);
}

// The journeys and lamps as JourneySimulator records them, and a signal timing of its own for the
// plans named: the plug-in takes those plans' lamps over from the fixed-time plans.
class TimingSimulator : public JourneySimulator
{
public:
    QList<Online::SignalContralParam> calcDynaSignalContralParameters() override { return mTimings; }
    QList<Online::SignalContralParam> mTimings;
};

// A plug-in whose simulator the test chooses run by run.
class ChosenSimulatorPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return mpSimulator; }
    CustomerSimulator* mpSimulator = nullptr;
};

// A run object runs twice, as the window's and a script host's do: in the first run the plug-in
// times the crossroads' plan itself, in the second it does not. The second run's lamps are those of
// a run of a fresh run object (the fixed-time plan's), not held where the first run's plug-in
// timing left them: each run has simulators of its own, so the first run's signal controllers and
// the lamps they took over do not reach the next run.
TEST_F(HeadlessRunTest, ASecondRunOfTheRunObjectKeepsNoSignalControlOfTheFirst)
{
    QSet<long> plans;
    for (GSignalLamp* lamp : qAsConst(mScene->mlGSignalLamp))
        if (lamp->signalLamp() && lamp->signalLamp()->signalPhase)
            plans.insert(SignalControl::planIdOf(lamp->signalLamp()->signalPhase));
    ASSERT_FALSE(plans.isEmpty()) << "the crossroads is signalled";
    TimingSimulator timed;
    for (long plan : qAsConst(plans)) {
        Online::SignalContralParam timing;
        timing.signalGroupId = plan;
        timing.period = 30;
        timing.mlPhaseGreen = {5, 5, 5, 5};
        timed.mTimings.append(timing);
    }
    kovatest::runSettings().simuTimeInterval = 120;
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().writeSimuResult = false;
    ChosenSimulatorPlugin plugin;
    kovatest::usePlugin(&plugin);
    const auto runOn = [&](SimuRun& run, CustomerSimulator& simulator) {
        plugin.mpSimulator = &simulator;
        FakeClock clock;
        run.setClock(&clock);
        ASSERT_TRUE(run.start());
        run.exec();
        run.setClock(nullptr);
    };
    JourneySimulator second;
    JourneySimulator fresh;
    {
        SimuRun run;
        runOn(run, timed);
        runOn(run, second);
    }
    {
        SimuRun run;
        runOn(run, fresh);
    }
    // The batches in which a run's lamps showed other colours than the fresh run's.
    const QHash<long, QHash<long, QChar>> expected = fresh.colours();
    const auto batchesApart = [&](const JourneySimulator& simulator) {
        const QHash<long, QHash<long, QChar>> colours = simulator.colours();
        int apart = 0;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (colours.value(it.key()) != it.value())
                ++apart;
        return apart + std::abs(colours.size() - expected.size());
    };
    ASSERT_GT(expected.size(), 1000);
    ASSERT_GT(batchesApart(timed), 100) << "the plug-in's timing changes the lamps";
    EXPECT_EQ(batchesApart(second), 0) << "the second run's lamps kept the first run's plug-in timing";
}

// Runs one after another in one process, each with settings of its own (seed, accuracy, worker
// count, car-following law): each run's trajectories are those a fresh process writes with its
// settings, whatever run came before it, so nothing of an earlier run's settings or state is kept
// into the next (a value taken once from the first run would agree from run to run, but not with a
// fresh process). The fresh runs are this test again in a child process, told by the environment
// which settings to run and where to leave the trajectories.
struct RunCase
{
    const char* name;
    int seed, accuracy, threads, followingModel;
};
const RunCase kRunSettings[] = {{"first settings", 4711, 10, 2, 0}, {"second settings", 17, 5, 1, 2}};
const char kFreshRunSettings[] = "KOVA_TEST_FRESH_RUN_SETTINGS";
const char kFreshRunOutput[] = "KOVA_TEST_FRESH_RUN_OUTPUT";

TEST_F(HeadlessRunTest, EachRunOfAProcessAnswersForItsOwnSettings)
{
    const int savedModel = NetworkSettings::ofOpenNetwork().drivingModels.motorLawIndex;
    kovatest::runSettings().recordTrace = true;
    const QString traceName = gSimuWords.mTraceFileName + QStringLiteral(".csv");
    // The trajectories of one run with the settings given; empty when the run wrote none.
    const auto trajectories = [&](const RunCase& settings) {
        kovatest::runSettings().randSeed = settings.seed;
        kovatest::runSettings().simuAccuracy = settings.accuracy;
        NetworkSettings::ofOpenNetwork().drivingModels.motorLawIndex = settings.followingModel;
        const QString results = runFor(120, settings.threads);
        NetworkSettings::ofOpenNetwork().drivingModels.motorLawIndex = savedModel;
        if (results.isEmpty())
            return QByteArray();
        QFile file(results + traceName);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        kovatest::removeFolder(results);
        return text;
    };

    // In the child: the one run, its trajectories left where the parent reads them.
    if (qEnvironmentVariableIsSet(kFreshRunSettings)) {
        const RunCase& settings = kRunSettings[qEnvironmentVariableIntValue(kFreshRunSettings)];
        QSaveFile out(qEnvironmentVariable(kFreshRunOutput));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(trajectories(settings));
        ASSERT_TRUE(out.commit());
        return;
    }

    // Each settings' run in a process of its own.
    QByteArray fresh[std::size(kRunSettings)];
    for (int i = 0; i < int(std::size(kRunSettings)); ++i) {
        SCOPED_TRACE(kRunSettings[i].name);
        const QString output = kovatest::tempRoot() + QStringLiteral("/fresh-run-%1.csv").arg(i);
        QFile::remove(output);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFreshRunSettings), QString::number(i));
        environment.insert(QString::fromLatin1(kFreshRunOutput), output);
        // The child runs this one case whatever shard of the executable ctest gave the parent.
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=HeadlessRunTest.EachRunOfAProcessAnswersForItsOwnSettings")});
        ASSERT_TRUE(child.waitForFinished(300000)) << "the fresh run did not end";
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << output.toStdString();
        fresh[i] = file.readAll();
        file.close();
        QFile::remove(output);
        EXPECT_GT(fresh[i].count('\n'), 100) << "the trajectories hold the vehicles' steps";
    }
    EXPECT_FALSE(fresh[0] == fresh[1]) << "the two settings give different runs";

    // Here, one after another: the second settings after the first and after themselves, the
    // first after the second.
    for (const int i : {0, 1, 1, 0}) {
        SCOPED_TRACE(kRunSettings[i].name);
        EXPECT_TRUE(trajectories(kRunSettings[i]) == fresh[i]) << "the run answered otherwise than a fresh process";
    }
}

// Records what its run answered for its settings and clock; asked for run settings of its own at
// the run's start, and shortening the period through the simulation interface during the run.
class RunSettingsSimulator : public CustomerSimulator
{
public:
    bool calcSimuConfig(Online::SimuConfig& config) override
    {
        if (!mOwnSettings)
            return false;
        config.simuTimeInterval = 40;
        config.acceMultiples = 7;
        config.simuAccuracy = 5;
        config.threadCount = 1;
        return true;
    }
    void afterOneStep() override
    {
        mAccuracies.insert(RunContext::accuracy());
        mLastSeconds = RunContext::liveSimuTimeMs() / 1000.0;
        mFirstBatch = std::min(mFirstBatch, RunContext::liveBatchNumber());
        if (mOwnSettings && mpInterface && mLastSeconds >= 2.0)
            mpInterface->setSimuIntervalScheming(12);
    }
    bool mOwnSettings = false;
    SimuInterface* mpInterface = nullptr;
    QSet<int> mAccuracies;
    double mLastSeconds = 0; // simulated s of the last batch
    long mFirstBatch = 1000000;
};

// The run settings a plug-in gives its run at the start, and those it sets during the run through
// the simulation interface, hold for that run alone: the network's run settings, which a save
// writes and the next run takes, stay as the network had them, and the next run starts its clock
// from the first batch.
TEST_F(HeadlessRunTest, WhatARunChangesOfItsSettingsReachesNeitherTheNetworkNorTheNextRun)
{
    RunSettings& network = NetworkSettings::ofOpenNetwork().runSettings;
    network.simuTimeInterval = 20;
    network.simuAccuracy = 10;
    network.setAcceMultiples(2);
    network.threadCount = 2;
    class Plugin : public KovaPlugin
    {
    public:
        CustomerSimulator* customerSimulator() override { return &mRecorder; }
        RunSettingsSimulator mRecorder;
    } plugin;
    kovatest::usePlugin(&plugin);
    const auto runOnce = [&plugin](bool ownSettings) {
        plugin.mRecorder = RunSettingsSimulator();
        plugin.mRecorder.mOwnSettings = ownSettings;
        FakeClock clock;
        SimuRun run;
        run.setClock(&clock);
        SimuRunInterface simulation(run);
        plugin.mRecorder.mpInterface = &simulation;
        ASSERT_TRUE(run.start());
        run.exec();
    };

    runOnce(true);
    // The plug-in's settings and its setter reached its run: accuracy 5, the period cut to 12 s.
    EXPECT_EQ(plugin.mRecorder.mAccuracies, QSet<int>{5});
    EXPECT_GE(plugin.mRecorder.mLastSeconds, 11.0);
    EXPECT_LT(plugin.mRecorder.mLastSeconds, 14.0) << "the period set during the run ends it";
    // The network's settings are what the network had.
    EXPECT_EQ(network.simuTimeInterval, 20);
    EXPECT_EQ(network.simuAccuracy, 10);
    EXPECT_EQ(network.acceMultiples(), 2);
    EXPECT_EQ(network.threadCount, 2);
    // A save writes them, and the file reads them back.
    ASSERT_TRUE(NetworkRunSettings::write(gDB, gNet.mId, true));
    RunSettings stored;
    ASSERT_TRUE(NetworkStores(gDB, gNet.mId).settingsStore().selectSimuConfiguration(stored).recorded());
    EXPECT_EQ(stored.simuTimeInterval, 20);
    EXPECT_EQ(stored.simuAccuracy, 10);
    EXPECT_EQ(stored.acceMultiples(), 2);

    // The next run, without settings of the plug-in's, runs the network's from its first batch.
    runOnce(false);
    EXPECT_EQ(plugin.mRecorder.mAccuracies, QSet<int>{10});
    EXPECT_LE(plugin.mRecorder.mFirstBatch, 1);
    EXPECT_GE(plugin.mRecorder.mLastSeconds, 19.0) << "the network's period, not the last run's";
    EXPECT_LT(plugin.mRecorder.mLastSeconds, 22.0);
    kovatest::usePlugin(&mPlugin);
}

// Between batches, the oldest departure among the finished vehicles still in the run's chain: those
// the manager may free (a record id of 0 or more, a stop time, more than 10 m driven).
class FinishedVehiclesSimulator : public CustomerSimulator
{
public:
    void afterOneStep() override
    {
        const long now = long(RunContext::liveSimuTimeMs());
        const double tenMetres = NetUnits::metresToPixels(10);
        for (VehicleSupervisor::Node* node = RunContext::vehicles().firstNode(); node; node = node->mpNext) {
            GVehicle& vehicle = node->mElement;
            const Vehicle* record = vehicle.vehicleRecord();
            const VehicleDriving* driving = vehicle.driver();
            if (!record || record->mId < 0 || !driving || vehicle.isStarted() || vehicle.simuTimeOnStop() <= 0 ||
                driving->motion().drivenDistance() <= tenMetres)
                continue;
            mOldestLeftMs = std::max(mOldestLeftMs, now - vehicle.simuTimeOnStop());
        }
        mFreed = RunContext::vehicles().releasedCount();
        mMaxIntervalSeconds = kovatest::runClock().maxIntervalForAggrData;
    }
    long mOldestLeftMs = 0;
    int mFreed = 0;
    int mMaxIntervalSeconds = 0;
};

// Without result output a finished vehicle goes back to its pool within 10 s of the moment no
// aggregation interval can need it (more than the longest interval M plus 10 s after it left); with result
// output every finished vehicle stays for the result writers until the run ends.
TEST_F(HeadlessRunTest, FinishedVehiclesAreFreedSoonAfterTheLongestIntervalUnlessResultsAreWritten)
{
    for (const bool writeResults : {false, true}) {
        SCOPED_TRACE(writeResults);
        kovatest::runSettings().writeSimuResult = writeResults;
        class Plugin : public KovaPlugin
        {
        public:
            CustomerSimulator* customerSimulator() override { return &mFinished; }
            FinishedVehiclesSimulator mFinished;
        } plugin;
        kovatest::usePlugin(&plugin);
        // Long enough for the first vehicles to have left more than M + 20 s before the end.
        const QString results = runFor(400, 1);
        kovatest::usePlugin(nullptr);
        if (!results.isEmpty())
            kovatest::removeFolder(results);
        const FinishedVehiclesSimulator& seen = plugin.mFinished;
        ASSERT_GT(seen.mMaxIntervalSeconds, 0);
        // Freed once more than M + 10 whole seconds have gone by, at the next look (every 10 s).
        const long limitMs = (seen.mMaxIntervalSeconds + 11 + 10) * 1000L;
        if (writeResults) {
            EXPECT_EQ(seen.mFreed, 0);
            EXPECT_GT(seen.mOldestLeftMs, limitMs) << "the finished vehicles stay for the result writers";
        } else {
            EXPECT_GT(seen.mFreed, 0);
            EXPECT_GT(seen.mOldestLeftMs, (seen.mMaxIntervalSeconds + 10) * 1000L) << "none freed too early";
            EXPECT_LE(seen.mOldestLeftMs, limitMs) << "a vehicle that left long ago was kept";
        }
    }
}
} // namespace headless_run_test

// A bus line across the crossroads: the buses enter at the line's departure times, stop at the
// station on their bus lane for the dwell their passengers need (parking time plus the longer of
// alighting and boarding), leave, and the bus line statistics of the run show every stop.
namespace headless_bus_run {
using headless_run_test::HeadlessRunTest;

// The simulated time (ms) at which each vehicle entered, from the driving threads.
class EntryRecorder : public CustomerSimulator
{
public:
    void initVehicle(IVehicle* vehicle) override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mEntries.insert(vehicle->id(), RunContext::liveSimuTimeMs());
    }
    QHash<long, double> entries() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mEntries;
    }

private:
    mutable std::mutex mMutex;
    QHash<long, double> mEntries;
};

class EntryPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mRecorder; }
    EntryRecorder mRecorder;
};

// The network's bus type for the scope (a bus keeps to a bus lane from its start).
class BusTypeScope
{
public:
    BusTypeScope()
    {
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        mSaved = ghVehicleType;
        VehicleType bus;
        bus.vehicleTypeCode = 3;
        bus.vehicleTypeName = gSpecialWords.getWord(QStringLiteral("公交车"));
        bus.Length = 12;
        bus.lengthSD = 0;
        ghVehicleType.insert(3, bus);
    }
    ~BusTypeScope()
    {
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType = mSaved;
    }

private:
    QHash<long, VehicleType> mSaved;
};

// The line on the rightmost lane of the scene's first approach, made a bus lane, across the
// junction: buses at 10 s and every 60 s until 300 s with 10 aboard, one roadside station 100 m in
// (parking 5 s, 30 % alight at 2 s each, boarding 3 s each, one passenger arriving every 5 s).
// Null (with a test failure) when the network does not offer it.
GBusLine* busLineAcrossTheJunction(GraphicsScene* scene, GBusStation*& station)
{
    GLink* entry =
        scene->mlGDeparturePoint.isEmpty() ? nullptr : GLink::iToGLink(scene->mlGDeparturePoint.first()->link());
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return nullptr;
    GLane* busLane = GLane::iToGLane(entry->lanes().first());
    busLane->laneRecord()->actionType = gSpecialWords.lanes.mBusLane;
    GLink* exit = nullptr;
    for (GConnector* connector : entry->mlToGConnector)
        for (GLaneConnector* lc : connector->gLaneConnectors())
            if (!exit && lc->fromGLane() == busLane)
                exit = connector->toGLink();
    EXPECT_NE(exit, nullptr);
    NetInterface* net = gpKovaInterface->netInterface();
    GBusLine* line = exit ? GBusLine::iToBusLine(net->createBusLine({entry, exit})) : nullptr;
    station = GBusStation::iToGBusStation(net->createBusStation(busLane, 30, 100, QString(), Metric));
    EXPECT_TRUE(line && station && net->addBusStationToLine(line, station));
    if (!line || !station || !line->busStationLine(station))
        return nullptr;
    line->record()->dischargeStartTime = 10;
    line->record()->dischargeFreq = 60;
    line->record()->dischargeEndTime = 300;
    line->record()->passCountAtStartTime = 10;
    BusStationLine* stop = line->busStationLine(station);
    stop->parkingTime = 5;
    stop->leavingPercent = 30;
    stop->getOutTimePerson = 2;
    stop->getOnTimePerson = 3;
    stop->mlPassengerArriving.append(new PassengerArriving(1, 0, 300, 60));
    return line;
}

TEST_F(HeadlessRunTest, BusesLeaveOnTimeDwellForTheirPassengersAndLeaveTheStation)
{
    EntryPlugin plugin;
    kovatest::usePlugin(&plugin);
    BusTypeScope busType;
    GBusStation* station = nullptr;
    GBusLine* line = busLineAcrossTheJunction(mScene.get(), station);
    ASSERT_NE(line, nullptr);

    const QString results = runFor(300, 2);
    ASSERT_FALSE(results.isEmpty());

    // Departures at 10, 70, 130, 190 and 250 s: each bus enters in the batches after its time.
    const QHash<long, double> entries = plugin.mRecorder.entries();
    const long prefix = line->miVehiIdPrefix;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const long id = prefix * 100000 + k + 1;
        ASSERT_TRUE(entries.contains(id)) << "bus " << id << " never entered";
        const double planned = (10 + 60 * k) * 1000.0;
        EXPECT_GE(entries.value(id), planned);
        EXPECT_LE(entries.value(id), planned + 1000);
    }

    // Every stop in the statistics took the parking time plus the longer of 2 s per alighting
    // and 3 s per boarding passenger; at least the first three buses stopped and left.
    QFile sample(results + gSimuWords.mBusSampleFilePrefix + line->name() + QStringLiteral(".csv"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly)) << sample.fileName().toStdString();
    QStringList rows = QString::fromUtf8(sample.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 2);
    const QString stationId = QString::number(station->id());
    int stops = 0;
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList c = rows.at(i).split(QLatin1Char(','));
        ASSERT_EQ(c.size(), 21) << rows.at(i).toStdString();
        if (c.at(11) != stationId || c.at(10).toDouble() == 0)
            continue; // a section after the station, or a bus still on its way
        SCOPED_TRACE(rows.at(i).toStdString());
        ++stops;
        const int boarding = c.at(12).toInt();
        const int alighting = c.at(13).toInt();
        EXPECT_EQ(alighting, 3) << "30 % of the 10 aboard";
        EXPECT_DOUBLE_EQ(c.at(10).toDouble(), 5 + std::max(2.0 * alighting, 3.0 * boarding));
        // The bus went on: the next row is its section after the station.
        ASSERT_LT(i + 1, rows.size());
        const QStringList after = rows.at(i + 1).split(QLatin1Char(','));
        EXPECT_EQ(after.at(3), stationId + QStringLiteral("->"));
        EXPECT_EQ(after.at(4).toInt(), 10 - alighting + boarding);
        EXPECT_GT(after.at(5).toDouble(), 10) << "drove on from the station";
    }
    EXPECT_GE(stops, 3);
    kovatest::removeFolder(results);
}
// A plug-in that answers the bus pass's question with a fixed keep-on flag.
class BusPassVeto : public EntryRecorder
{
public:
    explicit BusPassVeto(bool keepOn) : mKeepOn(keepOn) {}
    void beforeCreateGVehiclesForBusLine(IBusLine* line, bool& keepOn) override
    {
        mAsked.fetch_add(line ? 1 : 0);
        keepOn = mKeepOn;
    }
    const bool mKeepOn;
    std::atomic<int> mAsked{0};
};

TEST_F(HeadlessRunTest, APlugInThatClearsKeepOnSendsNoBus)
{
    BusTypeScope busType;
    GBusStation* station = nullptr;
    GBusLine* line = busLineAcrossTheJunction(mScene.get(), station);
    ASSERT_NE(line, nullptr);
    for (const bool keepOn : {false, true}) {
        SCOPED_TRACE(keepOn);
        class Plugin : public KovaPlugin
        {
        public:
            explicit Plugin(bool keepOn) : mVeto(keepOn) {}
            CustomerSimulator* customerSimulator() override { return &mVeto; }
            BusPassVeto mVeto;
        } plugin(keepOn);
        kovatest::usePlugin(&plugin);
        const QString results = runFor(30, 1);
        kovatest::usePlugin(nullptr);
        ASSERT_FALSE(results.isEmpty());
        EXPECT_GT(plugin.mVeto.mAsked.load(), 0) << "asked before every bus pass";
        const long bus = line->miVehiIdPrefix * 100000L + 1;
        EXPECT_EQ(plugin.mVeto.entries().contains(bus), keepOn);
        kovatest::removeFolder(results);
    }
}
} // namespace headless_bus_run
