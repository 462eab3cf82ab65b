// Headless runs of the pedestrian manager on a plain network: a corridor of two areas, a start
// point with a generation interval, a path through both areas and a travel detector.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QLineF>
#include <QPolygonF>
#include <QSet>
#include <QTemporaryDir>
#include <QVariant>
#include <QThread>
#include <functional>
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

#include "IModelSimu.h"
#include "KovaDbGlobals.h"
#include "KovaTestHost.h"
#include "KovaSettings.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "Pedestrian.h"
#include "PedestrianModel.h"
#include "PedestrianModelSimu.h"
#include "PedestrianNetworkSource.h"
#include "PedestrianResultFiles.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianTravelDetector.h"
#include "WalkableArea.h"

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The network's one pedestrian type (0.25 m, 1.4 m/s, 60 kg, no spread) in composition 1.
void addAdults()
{
    ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0, 1.4, 0, 60, 0));
    PedestrianComposition mix;
    mix.compositionCode = 1;
    mix.compositionName = "默认";
    mix.details = {{1, 1.0}};
    ghPedestrianComposition.insert(1, mix);
}

// A start point's settings: `count` adults evenly over the first `ms` milliseconds.
PedestrianPathStartPointConfigInfo generationOf(int id, int ms, int count)
{
    PedestrianPathStartPointConfigInfo config;
    config.id = id;
    GenPedestrianInfo interval;
    interval.timeInterval = ms;
    interval.pedestrianCount = count;
    interval.pedestrianCompositionCode = 1;
    config.genPedestrianConfigInfo = {interval};
    return config;
}

// A path from the start point through the given waypoints and their areas.
PedestrianRouteInfo pathOf(long id, long startPointId, const QList<QPointF>& waypoints, const QList<long>& areas)
{
    PedestrianRouteInfo path;
    path.id = id;
    path.startPointId = startPointId;
    path.waypoints = waypoints;
    path.waypointAreaIds = areas;
    return path;
}

// A bus station away from every area: its passengers make a run start prepare the areas.
PedestrianBusStationInfo farBusStation()
{
    PedestrianBusStationInfo station;
    station.id = 9;
    station.polygon = QPolygonF(QRectF(100, 100, 20, 3));
    station.directionLine = QLineF(100, 100, 120, 100);
    return station;
}

class PedestrianRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addAdults();
        mNetwork.addArea(&mWest);
        mNetwork.addArea(&mEast);
        mNetwork.addArea(&mElsewhere);
        mNetwork.addStartPoint({1, 1, QPointF(2, 2)});
        mNetwork.addPath(pathOf(1, 1, {QPointF(2, 2), QPointF(27, 2)}, {1, 2}));
        mManager.setNetworkSource(&mNetwork);

        mManager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 60000, 5));
        PedestrianTravelDetector detector;
        detector.pedestrianTravelDetectorId = 3;
        detector.name = "corridor";
        detector.startRegionId = 1;
        detector.endRegionId = 2;
        // Both ends as the map tool hands them over (here without a scene).
        auto* record = new PedestrianTravelDetector(detector);
        auto* start = new TGraphicsPedestrianTravelDetector(record, &mManager, true, nullptr);
        auto* end = new TGraphicsPedestrianTravelDetector(record, &mManager, false, nullptr);
        start->setPairItem(end);
        end->setPairItem(start);
        mManager.addPedestrianTravelDetector(qMakePair(start, end));
    }

    // Runs from 0 to untilMs in steps of 100 ms; answers the walking counts per step.
    QList<int> run(int workers, int untilMs, bool cache = true)
    {
        PedestriansManager::RunSettings settings;
        settings.simuAccuracy = 10;
        settings.workerCount = workers;
        settings.recordTrace = true;
        settings.poissonArrivals = false;
        settings.cachePerRegion = cache;
        mManager.prepareRun(settings);
        QList<int> walking;
        for (int t = 0; t <= untilMs; t += 100) {
            mManager.calcOneStep(t);
            walking << mManager.runInfo().runningCount;
            if (t == 5000)
                mMidRunRegion = mManager.getPedestriansStatusByRegionId(1).size();
        }
        return walking;
    }

    PlainWalkableArea mWest{1, QPolygonF(QRectF(0, 0, 15.5, 4))};
    PlainWalkableArea mEast{2, QPolygonF(QRectF(15, 0, 15, 4))};
    PlainWalkableArea mElsewhere{5, QPolygonF(QRectF(0, 50, 5, 5))};
    PlainPedestrianNetwork mNetwork;
    PedestriansManager mManager;
    int mMidRunRegion = -1;
};

TEST_F(PedestrianRunTest, PedestriansAppearOnTimeWalkTheirPathAndFinish)
{
    const QList<int> walking = run(2, 90000);
    EXPECT_TRUE(mManager.pathRouted(1));
    EXPECT_EQ(mManager.runInfo().totalCount, 5);
    EXPECT_EQ(walking.first(), 1) << "the first arrives at the start of the interval";
    EXPECT_EQ(walking.at(119), 1) << "11.9 s: the second is not due yet";
    EXPECT_EQ(walking.at(120), 2) << "12 s: the second arrives exactly on time";
    EXPECT_EQ(walking.last(), 0) << "everybody reached the end point";
    EXPECT_GT(mMidRunRegion, 0);
    EXPECT_EQ(mManager.stepMs(), 100);

    QTemporaryDir dir(kovatest::tempRoot() + QStringLiteral("/pedestrian-run-XXXXXX"));
    mManager.writePedestrianSimuResult(dir.path());
    const QString base = QString::fromUtf8(contentOf(PedestrianResultFiles::baseInfoPath(dir.path())));
    EXPECT_EQ(base, QStringLiteral("行人ID,类型,半径(m),质量(kg)\n100001,1,0.25,60\n100002,1,0.25,60\n"
                                   "100003,1,0.25,60\n100004,1,0.25,60\n100005,1,0.25,60\n"));
    const QList<QByteArray> trajectory = contentOf(PedestrianResultFiles::trajectoryPath(dir.path())).split('\n');
    ASSERT_GT(trajectory.size(), 100);
    EXPECT_TRUE(trajectory.at(1).startsWith("0,100001,"));
    // Grouped by pedestrian, time ascending within each; positions stay inside the corridor.
    long lastId = 0;
    int lastTime = -1;
    for (int i = 1; i < trajectory.size() - 1; ++i) {
        const QList<QByteArray> fields = trajectory.at(i).split(',');
        ASSERT_EQ(fields.size(), 7) << trajectory.at(i).constData();
        const long id = fields.at(1).toLong();
        const int time = fields.at(0).toInt();
        EXPECT_GE(id, lastId);
        if (id == lastId)
            EXPECT_GT(time, lastTime);
        lastId = id;
        lastTime = time;
        const QList<QByteArray> pos = fields.at(2).mid(1, fields.at(2).size() - 2).split(' ');
        EXPECT_GT(pos.at(1).toDouble(), 0);
        EXPECT_LT(pos.at(1).toDouble(), 4);
    }
    // Every pedestrian crossed from the west to the east area: one sample each.
    const QList<QByteArray> samples =
        contentOf(PedestrianResultFiles::detectorSamplePath(dir.path(), "corridor", 3)).split('\n');
    EXPECT_EQ(samples.size(), 1 + 5 + 1);
    for (int i = 1; i <= 5; ++i) {
        const QList<QByteArray> fields = samples.at(i).split(',');
        ASSERT_EQ(fields.size(), 10);
        EXPECT_GT(fields.at(7).toDouble(), 0.5) << "distance walked";
        EXPECT_DOUBLE_EQ(fields.at(9).toDouble(), 1.4);
    }
}

TEST_F(PedestrianRunTest, DecisionPointsSendPedestriansOnTheirLocalPathsOnce)
{
    // The main path gets a middle point in the east area, where a decision point offers two local
    // paths; its split sends every other pedestrian to each.
    const PedestrianRouteInfo main = pathOf(1, 1, {QPointF(2, 2), QPointF(20, 2), QPointF(28, 2)}, {1, 2, 2});
    PlainPedestrianNetwork network;
    network.addArea(&mWest);
    network.addArea(&mEast);
    network.addStartPoint({1, 1, QPointF(2, 2)});
    network.addStartPoint({50, 2, QPointF(17, 2), true});
    network.addPath(main);
    for (long id : {60L, 61L}) {
        network.addPath(pathOf(id, 50, {QPointF(17, 2), id == 60 ? QPointF(22, 3.2) : QPointF(24, 0.8)}, {2, 2}));
    }
    mManager.setNetworkSource(&network);
    QMap<long, QSet<int>> pathsWalked;
    QStringList lines[2];
    for (int workers : {1, 3}) {
        PedestriansManager::RunSettings settings;
        settings.simuAccuracy = 10;
        settings.workerCount = workers;
        settings.poissonArrivals = false;
        mManager.prepareRun(settings);
        for (int t = 0; t <= 90000; t += 100) {
            mManager.calcOneStep(t);
            for (Pedestrian* p : mManager.getAllPedestrian()) {
                pathsWalked[p->id()].insert(p->currentPath().pathId);
                lines[workers == 3] << p->trajectoryLine(t);
                // The choice is made after the parallel step: the status committed with it says so.
                const bool local = p->currentPath().pathId != 1;
                EXPECT_EQ(p->current().state == WalkingLocalPath, local) << p->id() << " at " << t;
            }
        }
    }
    EXPECT_EQ(lines[0], lines[1]) << "the choices do not depend on thread timing";
    // The check gave the decision point its defaults: incoming path 1 and -1, weight 1 each.
    PedestrianDecisionPointConfigInfo config;
    ASSERT_TRUE(mManager.getPedestrianDecisionPointConfigInfo(50, config));
    EXPECT_EQ(config.pedestrianTrafficDistributionConfigInfo.keys(), (QList<int>{-1, 1}));
    EXPECT_EQ(mManager.runInfo().runningCount, 0);
    ASSERT_EQ(pathsWalked.size(), 5);
    int onSixty = 0;
    for (const QSet<int>& walked : pathsWalked) {
        EXPECT_TRUE(walked.contains(1));
        EXPECT_EQ(walked.size(), 2) << "exactly one local path each";
        onSixty += walked.contains(60) ? 1 : 0;
    }
    EXPECT_GE(onSixty, 2);
    EXPECT_LE(onSixty, 3);
}

// A decision point that gives a pedestrian no local path leaves its walk exactly as without the
// point: one that has no local paths, and one in an area where pedestrians wait to board (whose
// paths are never taken there). The step that reaches the middle point still moves.
TEST_F(PedestrianRunTest, ADecisionPointThatGivesNoLocalPathLeavesTheWalkAsItWas)
{
    struct Case
    {
        const char* name;
        bool localPaths;
        bool boardingArea;
    };
    const Case cases[] = {
        {"a decision point without local paths", false, false},
        {"a decision point in a boarding area", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainWalkableArea west{1, QPolygonF(QRectF(0, 0, 15.5, 4))};
        PlainWalkableArea east{2, QPolygonF(QRectF(15, 0, 15, 4))};
        east.setBoardingArea(c.boardingArea);
        QStringList lines[2];
        QSet<int> pathsWalked;
        for (bool withPoint : {false, true}) {
            PlainPedestrianNetwork network;
            network.addArea(&west);
            network.addArea(&east);
            network.addStartPoint({1, 1, QPointF(2, 2)});
            network.addPath(pathOf(1, 1, {QPointF(2, 2), QPointF(20, 2), QPointF(28, 2)}, {1, 2, 2}));
            if (withPoint) {
                network.addStartPoint({50, 2, QPointF(17, 2), true});
                if (c.localPaths)
                    network.addPath(pathOf(60, 50, {QPointF(17, 2), QPointF(22, 3.2)}, {2, 2}));
            }
            PedestriansManager manager;
            manager.setNetworkSource(&network);
            manager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 60000, 5));
            PedestriansManager::RunSettings settings;
            settings.simuAccuracy = 10;
            settings.workerCount = 2;
            settings.poissonArrivals = false;
            manager.prepareRun(settings);
            for (int t = 0; t <= 90000; t += 100) {
                manager.calcOneStep(t);
                for (Pedestrian* p : manager.getAllPedestrian()) {
                    lines[withPoint] << p->trajectoryLine(t);
                    pathsWalked.insert(p->currentPath().pathId);
                }
            }
            EXPECT_EQ(manager.runInfo().totalCount, 5);
            EXPECT_EQ(manager.runInfo().runningCount, 0);
        }
        EXPECT_EQ(pathsWalked, QSet<int>{1}) << "nobody took a local path";
        ASSERT_FALSE(lines[0].isEmpty());
        int same = 0;
        while (same < lines[0].size() && same < lines[1].size() && lines[0].at(same) == lines[1].at(same))
            ++same;
        EXPECT_EQ(same, lines[0].size()) << "first difference: " << lines[0].value(same).toStdString() << " | "
                                         << lines[1].value(same).toStdString();
        EXPECT_EQ(lines[0].size(), lines[1].size());
    }
}

// Every step sends the status list to those who draw the walking pedestrians (at most every 10 ms
// of wall time), also when nobody walks: an empty list then.
TEST(PedestrianRunStepTest, AStepWithNobodyWalkingSendsAnEmptyStatusList)
{
    addAdults();
    struct Case
    {
        const char* name;
        bool busStation; // prepares the run without anybody walking yet
    };
    const Case cases[] = {
        {"nothing prepared", false},
        {"prepared, nobody made yet", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainWalkableArea west{1, QPolygonF(QRectF(0, 0, 15.5, 4))};
        PlainPedestrianNetwork network;
        network.addArea(&west);
        network.addStartPoint({1, 1, QPointF(2, 2)});
        network.addPath(pathOf(1, 1, {QPointF(2, 2), QPointF(12, 2)}, {1, 1}));
        if (c.busStation)
            network.addBusStation(farBusStation());
        PedestriansManager manager;
        manager.setNetworkSource(&network);
        PedestriansManager::RunSettings settings;
        settings.simuAccuracy = 10;
        settings.workerCount = 1;
        manager.prepareRun(settings);
        QList<int> lists;
        QObject::connect(
            &manager, &PedestriansManager::sigUpdatePedestrianInfos, &manager,
            [&lists](const QList<PedestrianStatusInfo>& statuses) { lists.append(statuses.size()); },
            Qt::DirectConnection);
        // Past the 10 ms the lists are at least apart.
        QThread::msleep(12);
        manager.calcOneStep(0);
        EXPECT_EQ(lists, QList<int>{0});
        EXPECT_EQ(manager.runInfo().runningCount, 0);
    }
}

TEST_F(PedestrianRunTest, RunsAreIdenticalWhateverTheThreadCount)
{
    QTemporaryDir first(kovatest::tempRoot() + QStringLiteral("/pedestrian-a-XXXXXX"));
    QTemporaryDir second(kovatest::tempRoot() + QStringLiteral("/pedestrian-b-XXXXXX"));
    run(1, 40000);
    mManager.writePedestrianSimuResult(first.path());
    mManager.stopSimu(); // the reset comes queued, as after a run
    QCoreApplication::processEvents();
    EXPECT_TRUE(mManager.getAllPedestrian().isEmpty());
    run(3, 40000);
    mManager.writePedestrianSimuResult(second.path());
    const QByteArray a = contentOf(PedestrianResultFiles::trajectoryPath(first.path()));
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a, contentOf(PedestrianResultFiles::trajectoryPath(second.path())));
}

// Starts made through the model's hook take the region cache switch from the configuration only
// when the key holds a bool; a start whose configuration lacks it, or holds another value, keeps
// the switch of the start before.
TEST_F(PedestrianRunTest, TheRegionCacheSwitchChangesOnlyWithABool)
{
    const QString key = QStringLiteral("__enablecachepedestriansinregion");
    struct Case
    {
        const char* what;
        QJsonObject config;
        bool listed;
    };
    const Case cases[] = {
        {"true", {{key, true}}, true},
        {"then absent", {}, true},
        {"then a string", {{key, "false"}}, true},
        {"then false", {{key, false}}, false},
        {"then absent again", {}, false},
        {"then a number", {{key, 1}}, false},
        {"then true again", {{key, true}}, true},
    };
    kovatest::TestHostScope scope;
    PedestrianModelSimu simu(&mManager);
    mManager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 20000, 40));
    for (const Case& c : cases) {
        scope.host().setConfig(c.config);
        bool keepOn = true;
        simu.beforeStart(keepOn);
        EXPECT_TRUE(keepOn);
        EXPECT_EQ(mManager.runSettings().cachePerRegion, c.listed) << c.what;
        for (int t = 0; t <= 5000; t += 100)
            mManager.calcOneStep(t);
        ASSERT_GT(mManager.getAllPedestrian().size(), 0) << c.what;
        EXPECT_EQ(!mManager.getPedestriansStatusByRegionId(1).isEmpty(), c.listed) << c.what;
        simu.afterStop();
    }
}

// What scripts read after each commit is the walking list itself, in its order, also in the steps
// in which pedestrians finish and leave it.
TEST_F(PedestrianRunTest, TheSnapshotFollowsTheWalkingList)
{
    mManager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 20000, 40));
    PedestriansManager::RunSettings settings;
    settings.simuAccuracy = 10;
    settings.workerCount = 3;
    settings.poissonArrivals = false;
    settings.cachePerRegion = true;
    mManager.prepareRun(settings);
    // Steps in which some pedestrians finished while others walked on.
    int finishingSteps = 0;
    int previousWalking = 0;
    int previousCreated = 0;
    for (int t = 0; t <= 60000; t += 100) {
        mManager.calcOneStep(t);
        const QList<Pedestrian*> walking = mManager.getAllPedestrian();
        const int created = mManager.runInfo().totalCount;
        if (!walking.isEmpty() && walking.size() < previousWalking + created - previousCreated)
            ++finishingSteps;
        const QList<IPedestrian*> views = mManager.allPedestrianStarted();
        const QList<Online::Pedestrian::PedestrianStatus> statuses = mManager.allPedestrianStatus();
        ASSERT_EQ(views.size(), walking.size()) << t;
        ASSERT_EQ(statuses.size(), walking.size()) << t;
        int inWest = 0;
        for (int i = 0; i < walking.size(); ++i) {
            const PedestrianStatusInfo& now = walking.at(i)->current();
            EXPECT_EQ(views.at(i)->getId(), walking.at(i)->id()) << t;
            EXPECT_EQ(views.at(i)->getPos(), now.pos) << t;
            EXPECT_EQ(views.at(i)->getSpeed(), now.speed) << t;
            EXPECT_EQ(statuses.at(i).id, walking.at(i)->id()) << t;
            EXPECT_EQ(statuses.at(i).pos, now.pos) << t;
            inWest += walking.at(i)->regionId() == 1 ? 1 : 0;
        }
        EXPECT_EQ(mManager.getPedestriansStatusByRegionId(1).size(), inWest) << t;
        previousWalking = walking.size();
        previousCreated = created;
    }
    EXPECT_GT(finishingSteps, 0);
    EXPECT_EQ(mManager.runInfo().totalCount, 40);
    EXPECT_EQ(mManager.runInfo().runningCount, 0) << "all arrived";
}

// A run start prepares the pedestrians' areas, grids and paths only when somebody can walk: a start
// point with a generation, or a bus station whose passengers alight. Without either nothing is
// routed, and the step keeps the length of the last run that prepared one (50 ms before any).
TEST(PedestrianRunStartTest, WithoutAGenerationOrABusStationNothingIsPrepared)
{
    addAdults();
    struct Case
    {
        const char* name;
        bool generation;
        bool busStation;
        bool prepared;
    };
    const Case cases[] = {
        {"neither", false, false, false},
        {"a bus station alone", false, true, true},
        {"a generation alone", true, false, true},
        {"both", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainWalkableArea west{1, QPolygonF(QRectF(0, 0, 15.5, 4))};
        PlainWalkableArea east{2, QPolygonF(QRectF(15, 0, 15, 4))};
        PlainPedestrianNetwork network;
        network.addArea(&west);
        network.addArea(&east);
        network.addStartPoint({1, 1, QPointF(2, 2)});
        network.addPath(pathOf(1, 1, {QPointF(2, 2), QPointF(27, 2)}, {1, 2}));
        if (c.busStation)
            network.addBusStation(farBusStation());
        PedestriansManager manager;
        manager.setNetworkSource(&network);
        if (c.generation)
            manager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 60000, 5));
        PedestriansManager::RunSettings settings;
        settings.simuAccuracy = 4;
        settings.workerCount = 1;
        manager.prepareRun(settings);
        EXPECT_EQ(manager.pathRouted(1), c.prepared);
        EXPECT_EQ(manager.stepMs(), c.prepared ? 250 : 50);
        manager.calcOneStep(0);
        EXPECT_EQ(manager.runInfo().totalCount, c.generation ? 1 : 0);

        // A later start with neither keeps the step length.
        if (c.prepared && !c.busStation) {
            manager.clearNetworkSettings();
            settings.simuAccuracy = 10;
            manager.prepareRun(settings);
            EXPECT_FALSE(manager.pathRouted(1));
            EXPECT_EQ(manager.stepMs(), 250);
        }
    }
}

TEST_F(PedestrianRunTest, APathThatCannotBeRoutedMakesNobody)
{
    mNetwork.addPath(pathOf(2, 1, {QPointF(2, 2), QPointF(2, 52)}, {1, 5}));
    std::ostringstream out;
    const auto previous = spdlog::default_logger();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("pedestrian", std::make_shared<spdlog::sinks::ostream_sink_mt>(out)));
    run(2, 30000, false);
    spdlog::set_default_logger(previous);
    EXPECT_NE(out.str().find("编号：2 网格路径计算失败！"), std::string::npos);
    EXPECT_NE(out.str().find("编号：1 网格路径计算成功！"), std::string::npos);
    EXPECT_FALSE(mManager.pathRouted(2));
    // The start point's pedestrians alternate between its two paths; those for the stray one are
    // not made and not counted.
    EXPECT_EQ(mManager.runInfo().totalCount, 2);
    for (Pedestrian* p : mManager.getAllPedestrian())
        EXPECT_EQ(p->currentPath().pathId, 1);
    EXPECT_EQ(mMidRunRegion, 0) << "without the per-area cache the query answers empty";
}

} // namespace

namespace {

// Every run takes the arrival choice stored for pedestrians (行人生成分布) when there is one, also
// when the window was not opened since the program started; without one the network's setting.
TEST(PedestrianModelTest, ARunTakesTheStoredArrivalChoiceOverTheNetworksSetting)
{
    const QString key = KovaSettings::simulationKey();
    const QString name = QStringLiteral("mbPedestrianDistWithPossion");
    const bool network = kovatest::runSettings().pedestrianDistWithPossion;
    const struct
    {
        const char* name;
        QVariant stored; // null: none
        bool network;
        bool poisson;
    } cases[] = {{"none stored", QVariant(), true, true},
                 {"none stored, the network even", QVariant(), false, false},
                 {"even stored", QVariant(false), true, false},
                 {"Poisson stored", QVariant(true), false, true}};
    for (const auto& c : cases) {
        KovaSettings(key).remove(name);
        if (!c.stored.isNull())
            KovaSettings::writeValue(key, name, c.stored);
        kovatest::runSettings().pedestrianDistWithPossion = c.network;
        EXPECT_EQ(PedestrianModelSimu::currentRunSettings(false).poissonArrivals, c.poisson) << c.name;
    }
    KovaSettings(key).remove(name);
    kovatest::runSettings().pedestrianDistWithPossion = network;
}

TEST(PedestrianModelTest, PartsExistBetweenInitAndUnload)
{
    PedestrianModel model;
    EXPECT_EQ(model.modelSimu(), nullptr);
    EXPECT_EQ(model.getPedestriansManager(), nullptr);
    model.init(false);
    ASSERT_NE(model.modelSimu(), nullptr);
    ASSERT_NE(model.getPedestriansManager(), nullptr);
    PedestriansManager* manager = model.getPedestriansManager();
    model.init(true);
    EXPECT_EQ(model.getPedestriansManager(), manager) << "a second init creates nothing";
    EXPECT_EQ(model.modelGui(), nullptr);
    EXPECT_EQ(model.modelNet(), nullptr);
    for (bool flag : {true, false}) {
        bool keepOn = flag;
        model.modelSimu()->beforeStart(keepOn);
        EXPECT_EQ(keepOn, flag) << "the pedestrian model never refuses a start";
    }
    model.unload();
    EXPECT_EQ(model.modelSimu(), nullptr);
    EXPECT_EQ(model.getPedestriansManager(), nullptr);
    model.unload();
    EXPECT_EQ(model.modelSimu(), nullptr);
}

} // namespace

namespace {

QPainterPath rectPath(double left, double top, double width, double height)
{
    QPainterPath path;
    path.addRect(QRectF(left, top, width, height));
    return path;
}

// Two side walks 20 m long, areas 1 (south, ending at y = 4) and 2 (north, from y = 14), each
// `sideWidth` deep, joined by crosswalk 10 from y = 3 to 15 (x from `left`, `width` wide), with a
// waiting area 1 m deep at each end under one light.
struct CrossWalkStreet
{
    CrossWalkStreet(double sideWidth, double left, double width, std::function<QColor()> light)
        : south(1, QPolygonF(QRectF(0, 4 - sideWidth, 20, sideWidth))),
          north(2, QPolygonF(QRectF(0, 14, 20, sideWidth))), crossing(10, QPolygonF(QRectF(left, 3, width, 12)))
    {
        for (IWalkableArea* area : {static_cast<IWalkableArea*>(&south), static_cast<IWalkableArea*>(&north),
                                    static_cast<IWalkableArea*>(&crossing)})
            network.addArea(area);
        CrossWalkView view;
        view.id = 10;
        view.area = crossing.outline();
        view.axis = QVector2D(0, 1);
        view.waitingAreas = {{QUuid::createUuid(), rectPath(left, 3, width, 1), QVector2D(0, 1), light},
                             {QUuid::createUuid(), rectPath(left, 14, width, 1), QVector2D(0, -1), light}};
        view.noneRed = [light]() { return light() != QColor(Qt::red); };
        view.colorFor = [light](const QVector2D&) { return light(); };
        network.addCrossWalk(view);
    }
    // The manager on this network with the start points' generation, prepared for a run of 10
    // steps a second on two workers with even arrivals.
    void start(PedestriansManager& manager, const QList<PedestrianPathStartPointConfigInfo>& generation)
    {
        manager.setNetworkSource(&network);
        for (const PedestrianPathStartPointConfigInfo& config : generation)
            manager.updatePedestrianPathStartPointConfigInfo(config.id, config);
        PedestriansManager::RunSettings settings;
        settings.simuAccuracy = 10;
        settings.workerCount = 2;
        settings.poissonArrivals = false;
        manager.prepareRun(settings);
    }
    PlainWalkableArea south;
    PlainWalkableArea north;
    PlainWalkableArea crossing;
    PlainPedestrianNetwork network;
};

TEST(PedestrianCrossWalkRunTest, PedestriansEnterTheCrosswalkOnlyOnGreen)
{
    addAdults();
    QColor light = Qt::red;
    CrossWalkStreet street(4, 8, 4, [&light]() { return light; });
    PlainPedestrianNetwork& network = street.network;
    network.addStartPoint({1, 1, QPointF(10, 1)});
    network.addPath(pathOf(1, 1, {QPointF(10, 1), QPointF(10, 17)}, {1, 2}));

    PedestriansManager manager;
    street.start(manager, {generationOf(1, 20000, 5)});
    ASSERT_TRUE(manager.pathRouted(1));

    double farthestAtRed = 0;
    bool stoppedSeen = false;
    int onCrossWalkAtGreen = 0;
    for (int t = 0; t <= 120000; t += 100) {
        light = t < 40000 ? QColor(Qt::red) : QColor(Qt::green);
        manager.calcOneStep(t);
        for (Pedestrian* p : manager.getAllPedestrian()) {
            if (t < 40000) {
                farthestAtRed = qMax(farthestAtRed, p->current().pos.y());
                stoppedSeen = stoppedSeen || p->current().waitStatus == StopAtRedLight;
            } else if (p->current().crossWalkId == 10) {
                ++onCrossWalkAtGreen;
            }
        }
    }
    EXPECT_TRUE(stoppedSeen);
    EXPECT_LT(farthestAtRed, 4.0) << "nobody went beyond the waiting area while the light was red";
    EXPECT_GT(onCrossWalkAtGreen, 0);
    EXPECT_EQ(manager.runInfo().totalCount, 5);
    EXPECT_EQ(manager.runInfo().runningCount, 0) << "all crossed once the light turned green";
}

// Two flows of 2,000 pedestrians an hour meet head-on on a crosswalk 3 m wide under a light that
// stays green: both walk the crosswalk's centre line, so every pair meets exactly face to face.
// They must step aside and pass; nobody is left on the crosswalk.
TEST(PedestrianCrossWalkRunTest, HeadOnFlowsPassEachOtherOnANarrowCrosswalk)
{
    addAdults();
    CrossWalkStreet street(8, 8.5, 3, []() { return QColor(Qt::green); });
    PlainPedestrianNetwork& network = street.network;
    // Each flow starts 3 m behind where the other ends, all on the crosswalk's centre line.
    network.addStartPoint({1, 1, QPointF(10, -2)});
    network.addStartPoint({2, 2, QPointF(10, 20)});
    network.addPath(pathOf(1, 1, {QPointF(10, -2), QPointF(10, 17)}, {1, 2}));
    network.addPath(pathOf(2, 2, {QPointF(10, 20), QPointF(10, 1)}, {2, 1}));

    PedestriansManager manager;
    // 2,000 an hour each way for three minutes.
    const int each = 100;
    street.start(manager, {generationOf(1, 180000, each), generationOf(2, 180000, each)});
    ASSERT_TRUE(manager.pathRouted(1));
    ASSERT_TRUE(manager.pathRouted(2));
    for (int t = 0; t <= 420000; t += 100)
        manager.calcOneStep(t);
    EXPECT_EQ(manager.runInfo().totalCount, 2 * each);
    EXPECT_EQ(manager.runInfo().runningCount, 0) << "everyone got across";
}

} // namespace

namespace {

TEST_F(PedestrianRunTest, StoppedAndTracedPedestrians)
{
    PedestriansManager::RunSettings settings;
    settings.simuAccuracy = 10;
    settings.poissonArrivals = false;
    mManager.prepareRun(settings);
    mManager.calcOneStep(0);
    ASSERT_EQ(mManager.getAllPedestrian().size(), 1);
    Pedestrian* first = mManager.getAllPedestrian().first();
    first->setDebugTrace(true);
    mManager.calcOneStep(100);
    EXPECT_TRUE(first->current().infoText.startsWith(QStringLiteral("id:100001\npos:[")));
    EXPECT_TRUE(first->current().infoText.endsWith(QStringLiteral("typeName:adult")));
    // Scripts see views of the last commit; stopping one ends the walk at the next step.
    const QList<IPedestrian*> views = mManager.allPedestrianStarted();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views.first()->getId(), 100001);
    EXPECT_EQ(views.first()->getPos(), first->current().pos);
    EXPECT_DOUBLE_EQ(views.first()->getDesiredSpeed(), 1.4);
    views.first()->stop();
    EXPECT_EQ(first->nextStatus().state, Walking) << "the walking pedestrian is not touched from here";
    mManager.calcOneStep(200);
    EXPECT_TRUE(mManager.getAllPedestrian().isEmpty()) << "gone at the next commit";
    first = nullptr;
    EXPECT_EQ(mManager.runInfo().runningCount, 0);
    EXPECT_TRUE(mManager.allPedestrianStatus().isEmpty());
    EXPECT_TRUE(mManager.allPedestrianStarted().isEmpty());

    // A pedestrian stopped through its own interface takes no further step.
    mManager.calcOneStep(12000);
    ASSERT_EQ(mManager.getAllPedestrian().size(), 1);
    Pedestrian* second = mManager.getAllPedestrian().first();
    second->stop();
    EXPECT_FALSE(second->calcStep());
}

} // namespace

namespace {

class PedestrianTravelRegistryTest : public PedestrianRunTest
{};

// The registry of travel detectors: lookups, the run's copies and the removal of a detector
// while a run goes (it is measured to the end of the run with what it had at the start).
TEST_F(PedestrianTravelRegistryTest, ARunMeasuresWithTheDetectorsItStartedWith)
{
    ASSERT_EQ(mManager.travelDetectorPairs().size(), 1);
    ASSERT_NE(mManager.getPedestrianTravelDetectorInfoById(3), nullptr);
    EXPECT_EQ(mManager.getPedestrianTravelDetectorInfoById(3)->name, "corridor");
    EXPECT_EQ(mManager.getPedestrianTravelDetectorInfoById(4), nullptr);
    EXPECT_EQ(mManager.getCrossWalkItemById(1), nullptr) << "no crosswalk";
    EXPECT_EQ(mManager.getMeshWidth(), 0) << "before a run";

    PedestriansManager::RunSettings settings;
    settings.simuAccuracy = 10;
    settings.poissonArrivals = false;
    mManager.prepareRun(settings);
    EXPECT_DOUBLE_EQ(mManager.getMeshWidth(), mManager.getPedestrianModelParam().meshSideLength);
    for (int t = 0; t <= 90000; t += 100) {
        mManager.calcOneStep(t);
        if (t == 20000) {
            mManager.getPedestrianTravelDetectorInfoById(3)->name = "renamed";
            delete mManager.travelDetectorPairs().first().first; // takes its other end and record
            EXPECT_TRUE(mManager.travelDetectorPairs().isEmpty());
        }
    }
    QTemporaryDir dir(kovatest::tempRoot() + QStringLiteral("/pedestrian-registry-XXXXXX"));
    mManager.writePedestrianSimuResult(dir.path());
    const QList<QByteArray> samples =
        contentOf(PedestrianResultFiles::detectorSamplePath(dir.path(), "corridor", 3)).split('\n');
    EXPECT_EQ(samples.size(), 1 + 5 + 1);

    // A half-drawn detector owns its record alone: deleting its start end frees it.
    auto* lone = new TGraphicsPedestrianTravelDetector(new PedestrianTravelDetector, &mManager, true, nullptr);
    EXPECT_EQ(lone->type(), 65571);
    delete lone;
    EXPECT_TRUE(mManager.travelDetectorPairs().isEmpty());
}

} // namespace
