// The collector, queue-counter and travel-time simulators step by step on the crossroads sample's
// first approach (300 m, scale 1: pixels are metres): vehicles are placed and moved by hand, each
// move recorded as the vehicle's step, and the detectors are asked at chosen times. Also the
// shared time ids, the batches in which queues are measured (accuracy 1 included), the longest
// aggregation interval, and the result files written from hand-made records.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "CrossroadsVehiclesFixture.h"
#include "DetectorPasses.h"
#include "DetectorSupport.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "KOVA_SIMU_Words.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSimulators.h"
#include "KovaTestSupport.h"
#include "NetInterface.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimulateConfiguration.h"
#include "VehiQueue.h"
#include "VehiTravel.h"
#include "VehicleDrivInfoCollecterSimulator.h"
#include "VehicleQueueCounter.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleStatus.h"
#include "VehicleSupervisor.h"
#include "VehicleTravelDetector.h"
#include "VehicleTravelDetectorSimulator.h"

namespace detector_simulators_test {

// The lines of a file below its header.
QStringList bodyLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("<missing>")};
    QTextStream in(&file);
    in.setCodec("UTF-8");
    in.readLine();
    QStringList lines;
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

TEST(DetectorTimeIds, IntervalsTimeIdsAndLabels)
{
    struct Case
    {
        int runSetting, own;
        double time;
        int interval, timeId, from, to, endTime;
    };
    const QList<Case> cases = {
        {0, 300, 0, 300, 1, 1, 300, 3600},                                   // the first interval holds second 0
        {0, 300, 300000, 300, 1, 1, 300, 3600},                              // I * 1000 ms still belongs to interval 1
        {0, 300, 301000, 300, 2, 301, 600, 3600},                            // one second later the next
        {0, 300, 3599999, 300, 12, 3301, 3600, 3600},                        // the last interval of an hour
        {0, 300, 3500000, 300, 12, 3301, 3500, 3500},                        // cut at the end of recording
        {60, 300, 61000, 60, 2, 61, 120, 3600},                              // the run's setting wins
        {0, 0, 301000, DetectorSupport::DefaultInterval, 2, 301, 600, 3600}, // no interval at all
        {-5, -1, 900, DetectorSupport::DefaultInterval, 1, 1, 300, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runSetting << "/" << c.own << " at " << c.time);
        const int interval = DetectorSupport::interval(c.runSetting, c.own);
        EXPECT_EQ(interval, c.interval);
        const int id = DetectorSupport::timeId(c.time, interval);
        EXPECT_EQ(id, c.timeId);
        EXPECT_EQ(DetectorSupport::fromSecond(id, interval), c.from);
        EXPECT_EQ(DetectorSupport::toSecond(id, interval, c.endTime), c.to);
    }
}

TEST(DetectorPassesTest, QueuesAreMeasuredInTheFirstBatchOfEverySecondAtEveryAccuracy)
{
    struct Case
    {
        long now, batch;
        bool measured;
    };
    const QList<Case> cases = {
        {0, 100, false},    {100, 100, true},   {200, 100, false},  {1000, 100, false},
        {1100, 100, true},  {2100, 100, true},  {50, 50, true},     {1050, 50, true},
        {1100, 50, false},  {1333, 333, true},  {1666, 333, false}, // accuracy 3
        {0, 1000, false},   {1000, 1000, true}, {2000, 1000, true}, // accuracy 1: every later batch
        {3000, 1000, true}, {2000, 2000, true},                     // a measured batch of two seconds
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectorPasses::isQueueSecond(c.now, c.batch), c.measured) << c.now << " / " << c.batch;
}

class DetectorSimulatorsTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        // Named first: TearDown removes it even when a step below fails.
        mDir = kovatest::tempRoot() + QStringLiteral("/detector-files");
        CrossroadsVehiclesFixture::SetUp();
        gpScene->buildRelations();
        mCollector = GVehicleDrivInfoCollector::iToGVehicleDrivInfoCollector(mBuilt.collectors.first());
        mCounter = GVehicleQueueCounter::iToGVehicleQueueCounter(mBuilt.queueCounters.first());
        ASSERT_TRUE(mCollector && mCounter);
        ASSERT_EQ(mCollector->gLane(), lane(0));
        ASSERT_EQ(mCounter->gLane(), lane(0));
        kovatest::removeFolder(mDir);
        QDir().mkpath(mDir);
    }
    void TearDown() override
    {
        gpScene->removeRelations();
        kovatest::removeFolder(mDir);
        CrossroadsVehiclesFixture::TearDown();
    }

    // A started vehicle of the given id on lane laneIndex, its centre at dist, driving at kmh;
    // its step is recorded at timeMs.
    GVehicle* put(long id, int laneIndex, double dist, double kmh, double timeMs)
    {
        GVehicle* v = place(laneIndex, dist);
        v->setId(id);
        v->setLength(4.5);
        {
            v->driver()->motion().change([&](RoadAndSegmIndex& p) { p.mpRoad = mLink; });
        }
        move(v, dist, kmh, timeMs);
        return v;
    }
    // Moves the vehicle along its lane (its driven distance grows with its position) and records
    // the step at timeMs.
    void move(GVehicle* v, double dist, double kmh, double timeMs)
    {
        VehicleDriving* d = v->driver();
        QPointF point;
        int segment = 0;
        lane(d->motion().laneNumber())->getPointAndIndexByDist(dist, point, segment);
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        d->motion().setDrivenDistance(d->motion().drivenDistance() + (dist - d->motion().distanceInRoad()));
        d->motion().setDistanceInRoad(dist);
        d->motion().setSpeed(kmh / 3.6);
        d->motion().change([&](RoadAndSegmIndex& p) { p.mSegmIndex = segment; });
        d->recorder().recordStep(timeMs);
        RunContext::vehicles().calcGVehicleOnLane();
    }
    // Takes the vehicle off the network (its lane no longer lists it).
    void leave(GVehicle* v)
    {
        v->driver()->motion().setLaneNumber(99);
        RunContext::vehicles().calcGVehicleOnLane();
    }

    // A queue sample of the counter filed by time id (and by second when asked).
    VehiQueue* fileSample(int second, double length, int count, bool bySecond)
    {
        auto* q = new VehiQueue;
        q->mSecond = second;
        q->mLength = length;
        q->mVehicleCount = count;
        q->mPeriod = DetectorSupport::timeId(second * 1000.0, 300);
        mCounter->mhQueueByPeriod.insert(q->mPeriod, q);
        if (bySecond)
            mCounter->mhQueueBySecond.insert(second, q);
        return q;
    }
    // A final collector record of the vehicle in the interval, at the speed, filed by time id.
    static VehicleStatus* fileStatus(GVehicleDrivInfoCollector* c, int vehicle, int timeId, double kmh)
    {
        auto* s = new VehicleStatus;
        s->mpCollector = c;
        s->mVehiId = vehicle;
        s->mPeriodNumber = timeId;
        s->mHeadwaySpeed = kmh / 3.6;
        s->mbDone = true;
        c->mhStatusByVehicle.insert(vehicle, s);
        c->mhStatusByPeriod.insert(timeId, s);
        return s;
    }

    GVehicleDrivInfoCollector* mCollector = nullptr;
    GVehicleQueueCounter* mCounter = nullptr;
    QString mDir;
};

// The collector stands 260 m into lane 1. Positions of the vehicle's centre (m) and speeds at
// one-second steps, and what the collector makes of them.
TEST_F(DetectorSimulatorsTest, CollectorRecordsAVehicleOnceItHasCrossed)
{
    struct Step
    {
        double dist, kmh;
    };
    struct Case
    {
        const char* name;
        QList<Step> steps;
        bool final;
        double speedKmh; // at the cross-section
        double acce;     // m/s2
    };
    const QList<Case> cases = {
        {"seen before and just past", {{250, 36}, {262, 36}}, true, 12 * 3.6, 2}, // 10 m/s, then 12 m in 1 s
        {"seen before, next 30 m past after a long step", {{250, 36}, {291, 54}}, true, 36, 0.01},
        {"first seen past: waits until 30 m past", {{265, 54}, {296, 54}}, true, 54, 0.01},
        {"first seen past only", {{265, 54}}, false, 0, 0},
        {"seen before only", {{250, 36}, {255, 18}}, false, 0, 0},
    };
    VehicleDrivInfoCollecterSimulator simulator;
    long id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mCollector->relaeseVehiStatus();
        GVehicle* v = nullptr;
        double time = 1000;
        for (const Step& s : c.steps) {
            if (!v)
                v = put(id, 0, s.dist, s.kmh, time);
            else
                move(v, s.dist, s.kmh, time);
            simulator.collect(mCollector, time);
            time += 1000;
        }
        VehicleStatus* status = mCollector->mhStatusByVehicle.value(static_cast<int>(id), nullptr);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->mbDone, c.final);
        EXPECT_EQ(mCollector->mhStatusByPeriod.size(), c.final ? 1 : 0);
        if (c.final) {
            EXPECT_NEAR(status->mHeadwaySpeed * 3.6, c.speedKmh, 0.01);
            EXPECT_NEAR(status->mAcce, c.acce, 1e-9);
            EXPECT_EQ(status->mPeriodNumber, 1);
        }
        leave(v);
        ++id;
    }
}

// Hand-made records of two collectors: a vehicle counted at one is not counted again at a
// collector less than 50 m away in the same or the next interval; the rows' numbers.
TEST_F(DetectorSimulatorsTest, CollectorFilesCountAVehicleOnceAtNearbyCrossSections)
{
    GVehicleDrivInfoCollector* other = GVehicleDrivInfoCollector::iToGVehicleDrivInfoCollector(mBuilt.collectors.at(1));
    auto record = [](GVehicleDrivInfoCollector* c, int vehicle, int timeId, double kmh, double acce) {
        VehicleStatus* s = fileStatus(c, vehicle, timeId, kmh);
        s->mAcce = acce;
        s->mFirstGap = 10;
        s->mSecondGap = 20;
        s->mHeadway = 1.5;
        s->mSampleTime = timeId * 300000 - 1500;
    };
    struct Case
    {
        double apart; // m between the two collectors
        int otherTimeId;
        int otherRows;
    };
    const QList<Case> cases = {{40, 1, 0}, {40, 2, 0}, {40, 3, 1}, {60, 1, 1}};
    VehicleDrivInfoCollecterSimulator simulator;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apart << " m, interval " << c.otherTimeId);
        mCollector->relaeseVehiStatus();
        other->relaeseVehiStatus();
        other->record()->x = mCollector->record()->x + c.apart;
        other->record()->y = mCollector->record()->y;
        record(mCollector, 7, 1, 36, -2);
        record(other, 7, c.otherTimeId, 36, 1);
        VehicleDrivInfoCollecterSimulator::Written written;
        ASSERT_TRUE(simulator.writeToFile(mCollector, mDir, written));
        ASSERT_TRUE(simulator.writeToFile(other, mDir, written));
        const QStringList first = bodyLines(mDir + QLatin1Char('/') + simulator.sampleFileName(mCollector));
        ASSERT_EQ(first.size(), 1);
        // A deceleration reads 0; the mean gap of 10 and 20 m is 15 m.
        EXPECT_EQ(first.first(), QStringLiteral("1,7,298,0,小客车,4.50,60.00,36.00,0.00,15.00,1.50"));
        EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.sampleFileName(other)).size(), c.otherRows);
        // Time occupancy: 4.5 m at 10 m/s over 300 s.
        EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.aggregatedFileName(mCollector)),
                  QStringList{QStringLiteral("1,1,300,36.0000,0.1500,1")});
    }
}

TEST_F(DetectorSimulatorsTest, StandingVehiclesReadTheSpaceOccupancy)
{
    VehicleStatus* s = fileStatus(mCollector, 3, 2, 0);
    s->mFirstGap = s->mSecondGap = 1.5;
    s->mHeadway = 3600;
    VehicleDrivInfoCollecterSimulator simulator;
    VehicleDrivInfoCollecterSimulator::Written written;
    ASSERT_TRUE(simulator.writeToFile(mCollector, mDir, written));
    // 4.5 m of vehicle in 6 m of road; the first interval saw no vehicle and reads 0.
    EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.aggregatedFileName(mCollector)),
              (QStringList{QStringLiteral("1,1,300,0.0000,0.0000,0"), QStringLiteral("2,301,600,0.0000,75.0000,1")}));
}

// Every interval up to the one the run ended in has its row in the aggregated file, those no
// vehicle passed in with zeros; without the run's end the rows go to the last interval seen.
TEST_F(DetectorSimulatorsTest, CollectorFilesHaveARowForEveryIntervalOfTheRun)
{
    struct Case
    {
        const char* what;
        int runLastSecond;
        QStringList rows;
    };
    const QString second = QStringLiteral("2,301,600,36.0000,0.1500,1");
    const QString fourth = QStringLiteral("4,901,1200,36.0000,0.1500,1");
    const QList<Case> cases = {
        {"run end unknown", DetectorSupport::NoRunEnd,
         {QStringLiteral("1,1,300,0.0000,0.0000,0"), second, QStringLiteral("3,601,900,0.0000,0.0000,0"), fourth}},
        {"run stopped in the fifth interval", 1350,
         {QStringLiteral("1,1,300,0.0000,0.0000,0"), second, QStringLiteral("3,601,900,0.0000,0.0000,0"), fourth,
          QStringLiteral("5,1201,1350,0.0000,0.0000,0")}},
        {"run stopped at the end of the fourth", 1200,
         {QStringLiteral("1,1,300,0.0000,0.0000,0"), second, QStringLiteral("3,601,900,0.0000,0.0000,0"), fourth}},
    };
    VehicleDrivInfoCollecterSimulator simulator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mCollector->relaeseVehiStatus();
        fileStatus(mCollector, 3, 2, 36);
        fileStatus(mCollector, 4, 4, 36);
        VehicleDrivInfoCollecterSimulator::Written written;
        ASSERT_TRUE(simulator.writeToFile(mCollector, mDir, written, nullptr, c.runLastSecond));
        EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.aggregatedFileName(mCollector)), c.rows);
        // The samples are the vehicles', empty intervals add none.
        EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.sampleFileName(mCollector)).size(), 2);
    }
    // A collector that saw nothing in a run of 10 minutes: two rows of zeros.
    mCollector->relaeseVehiStatus();
    VehicleDrivInfoCollecterSimulator::Written written;
    ASSERT_TRUE(simulator.writeToFile(mCollector, mDir, written, nullptr, 600));
    EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.aggregatedFileName(mCollector)),
              (QStringList{QStringLiteral("1,1,300,0.0000,0.0000,0"), QStringLiteral("2,301,600,0.0000,0.0000,0")}));
}

// The counter stands 295 m into lane 1: slow vehicles close before it start a queue that reaches
// back while the gaps stay below 20 m.
TEST_F(DetectorSimulatorsTest, QueueCounterMeasuresTheLineOfSlowVehicles)
{
    struct Placed
    {
        double front; // m before the counter
        double kmh;
    };
    struct Case
    {
        const char* name;
        QList<Placed> vehicles; // front first
        double maxLength;       // m
        int count;
        double length; // m
    };
    const QList<Case> cases = {
        {"front 4 m before the counter", {{4, 0}, {10, 0}}, 500, 2, 10.5},
        {"front 6 m before the counter", {{6, 0}, {12, 0}}, 500, 0, 0},
        {"the head is too fast", {{2, 20}, {8, 0}}, 500, 0, 0},
        {"a fast vehicle leaves a gap", {{1, 0}, {7, 0}, {13, 30}, {40, 0}}, 500, 2, 10.5},
        {"a fast vehicle in a tight line", {{1, 0}, {7, 0}, {13, 30}, {19, 0}}, 500, 3, 22.5},
        {"cut to the longest queue", {{1, 0}, {7, 0}, {13, 0}}, 12, 2, 10.5},
    };
    VehicleQueueCounterSimulator simulator;
    long id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mCounter->releaseVehiQueue();
        mCounter->record()->maxQueueLength = c.maxLength;
        QList<GVehicle*> placed;
        for (const Placed& p : c.vehicles)
            placed.append(put(id++, 0, 295 - p.front - 2.25, p.kmh, 5000));
        simulator.detect(mCounter, 5000);
        double length = -1;
        int count = -1;
        ASSERT_TRUE(simulator.queueLast(mCounter, length, count));
        EXPECT_EQ(count, c.count);
        EXPECT_NEAR(length, c.length, 1e-6);
        EXPECT_EQ(mCounter->mlQueuedVehicle.size(), c.count);
        for (GVehicle* v : placed)
            leave(v);
    }
}

TEST_F(DetectorSimulatorsTest, QueueFilesGiveOneRowPerSecondAndReleaseTheSamples)
{
    auto sample = [&](int second, double length, int count) { fileSample(second, length, count, false); };
    sample(0, 50, 9); // before the first measurement: never written
    sample(5, 0, 0);
    sample(6, 12, 2);
    sample(6, 12, 2); // the same second again
    sample(7, 30, 5);
    sample(301, 6, 1);
    VehicleQueueCounterSimulator simulator;
    ASSERT_TRUE(simulator.writeToFile(mCounter, mDir));
    EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.sampleFileName(mCounter)),
              (QStringList{QStringLiteral("1,1,300,5,0,0.00,0"), QStringLiteral("1,1,300,6,2,12.00,0"),
                           QStringLiteral("1,1,300,7,5,30.00,0"), QStringLiteral("2,301,600,301,1,6.00,0")}));
    EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.aggregatedFileName(mCounter)),
              (QStringList{QStringLiteral("1,1,300,30.00,0.00,14.00,2.33,0.00"),
                           QStringLiteral("2,301,600,6.00,6.00,6.00,1.00,0.00")}));
    double length = 0;
    int count = 0;
    EXPECT_FALSE(simulator.queueLast(mCounter, length, count)) << "the samples are released";
}

// At accuracy 1 every batch time is a whole second: the queue pass still measures once a second.
TEST_F(DetectorSimulatorsTest, QueuePassMeasuresAtAccuracyOne)
{
    VehicleQueueCounterSimulator simulator;
    const simutest::PublishedSimulators published(&simulator);
    GVehicle* v = put(1, 0, 295 - 2 - 2.25, 0, 2000);
    for (long now = 1000; now <= 4000; now += 1000)
        DetectorPasses::queueCount(now, 1000, 0);
    const QList<int> seconds = mCounter->mhQueueBySecond.keys();
    EXPECT_EQ(seconds.size(), 4);
    EXPECT_TRUE(v->isQueued());
    // Outside its recording window the counter lets go of its vehicles.
    mCounter->record()->endTime = 4;
    DetectorPasses::queueCount(5000, 1000, 0);
    EXPECT_FALSE(v->isQueued());
}

// A travel-time pair on the approach itself, from 50 m to 150 m: the start keeps the last
// sighting before its section, the end the first past its section, any lane.
TEST_F(DetectorSimulatorsTest, TravelTimesFromTheSightingsAroundBothSections)
{
    const QList<IVehicleTravelDetector*> pair =
        net()->createVehicleTravelDetector_link2link(mLink, mLink, 50, 150, Metric);
    ASSERT_EQ(pair.size(), 2);
    GVehicleTravelDetector* start = GVehicleTravelDetector::iToGVehicleTravelDetector(pair.at(0));
    GVehicleTravelDetector* end = GVehicleTravelDetector::iToGVehicleTravelDetector(pair.at(1));
    ASSERT_TRUE(start->isStartDetector() && !end->isStartDetector());
    VehicleTravelDetectorSimulator simulator;
    struct Case
    {
        int laneIndex;
        QList<double> positions; // one a second, from 1 s
        bool row;
        double seconds, metres;
    };
    const QList<Case> cases = {
        {0, {35, 45, 55, 145, 155, 165}, true, 3, 100}, // start seen at 45 m (2 s), end at 155 m (5 s)
        {1, {40, 60, 140, 160}, true, 3, 100},          // on the other lane, from 40 m to 160 m
        {0, {60, 155}, false, 0, 0},                    // never seen before the start section
        {0, {40, 145}, false, 0, 0},                    // never seen past the end section
    };
    long id = 1;
    QList<GVehicle*> placed;
    for (const Case& c : cases) {
        GVehicle* v = nullptr;
        double time = 1000;
        for (double p : c.positions) {
            if (!v)
                v = put(id, c.laneIndex, p, 36, time);
            else
                move(v, p, 36, time);
            simulator.detect(start, time);
            simulator.detect(end, time);
            time += 1000;
        }
        placed.append(v);
        leave(v);
        ++id;
    }
    ASSERT_TRUE(simulator.writeToFile(start, mDir));
    EXPECT_FALSE(QFile::exists(mDir + QLatin1Char('/') + simulator.sampleFileName(start)))
        << "the start item writes nothing; its file name is the pair's";
    ASSERT_TRUE(simulator.writeToFile(end, mDir));
    // Vehicle 1 passes the start section at 45 m, the end one at 155 m; its desired speed decides
    // the delay.
    const QStringList samples = bodyLines(mDir + QLatin1Char('/') + simulator.sampleFileName(end));
    ASSERT_EQ(samples.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList f = samples.at(i).split(QLatin1Char(','));
        SCOPED_TRACE(samples.at(i).toStdString());
        ASSERT_EQ(f.size(), 10);
        EXPECT_EQ(f.at(3).toLong(), i + 1);
        EXPECT_DOUBLE_EQ(f.at(6).toDouble(), cases.at(i).seconds);
        EXPECT_DOUBLE_EQ(f.at(7).toDouble(), cases.at(i).metres);
        const double desired = f.at(9).toDouble() / 3.6;
        EXPECT_NEAR(f.at(8).toDouble(), std::max(0.0, cases.at(i).seconds - 100 / desired), 0.006);
    }
    EXPECT_EQ(bodyLines(mDir + QLatin1Char('/') + simulator.aggregatedFileName(end)).size(), 1);
    EXPECT_TRUE(start->mhTravelByPeriod.isEmpty() && end->mhTravelByPeriod.isEmpty()) << "both released";
}

TEST_F(DetectorSimulatorsTest, LongestAggregationIntervalOfTheRun)
{
    SimulateConfiguration config;
    EXPECT_EQ(DetectorPasses::calcMaxIntervalForAggrData(config), 300); // every detector's own 300
    mCounter->record()->dataInterval = 900;
    EXPECT_EQ(DetectorPasses::calcMaxIntervalForAggrData(config), 900);
    config.vehiQueueDataInterval = 60;
    EXPECT_EQ(DetectorPasses::calcMaxIntervalForAggrData(config), 300);
    config.vehiCollectDataInterval = 1200;
    EXPECT_EQ(DetectorPasses::calcMaxIntervalForAggrData(config), 1200);
    EXPECT_EQ(config.maxIntervalForAggrData, 1200);
}

TEST_F(DetectorSimulatorsTest, NoDetectorsAndNoSettingsGiveTheDefaultLongestInterval)
{
    GraphicsScene empty(GraphicsScene::WithToolkitScene);
    GraphicsScene* saved = gpScene;
    gpScene = &empty;
    SimulateConfiguration config;
    EXPECT_EQ(DetectorPasses::calcMaxIntervalForAggrData(config), 300);
    gpScene = saved;
}

// The interface's detector queries over hand-made records, at chosen batches (accuracy 10).
class DetectorQueriesTest : public DetectorSimulatorsTest
{
protected:
    void SetUp() override
    {
        DetectorSimulatorsTest::SetUp();
        mAccuracy = kovatest::runSettings().simuAccuracy;
        mBatch = kovatest::runClock().batchNumber();
        kovatest::runSettings().simuAccuracy = 10;
        mPublished = std::make_unique<simutest::PublishedSimulators>(&mQueues);
    }
    void TearDown() override
    {
        mPublished.reset();
        kovatest::runSettings().simuAccuracy = mAccuracy;
        kovatest::runClock().setBatchNumber(mBatch);
        DetectorSimulatorsTest::TearDown();
    }
    void at(long ms) { kovatest::runClock().setBatchNumber(static_cast<int>(ms / 100)); }

    SimuInterfaceBaseImpl mSimu;
    VehicleQueueCounterSimulator mQueues;
    std::unique_ptr<simutest::PublishedSimulators> mPublished;
    int mAccuracy = 0;
    int mBatch = 0;
};

TEST_F(DetectorQueriesTest, AggregatesReportTheLastCompletedIntervalOnce)
{
    fileStatus(mCollector, 4, 1, 36);
    auto collectorIds = [&](long ms) {
        at(ms);
        QList<QPair<int, int>> out; // time id, count of the first collector
        for (const Online::VehiInfoAggregated& a : mSimu.getVehisInfoAggregated())
            if (a.collectorId == mCollector->record()->collecterID)
                out.append({a.timeId, a.vehiCount});
        return out;
    };
    EXPECT_TRUE(collectorIds(300000).isEmpty()) << "interval 1 is not over at 300 s";
    EXPECT_EQ(collectorIds(301000), (QList<QPair<int, int>>{{1, 1}}));
    EXPECT_TRUE(collectorIds(305000).isEmpty()) << "reported once";
    EXPECT_EQ(collectorIds(601000), (QList<QPair<int, int>>{{2, 0}}));
    at(301000);
    mCollector->setReportedPeriod(1);
    const QList<Online::VehiInfoAggregated> again = mSimu.getVehisInfoAggregated();
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(again.first().fromTime, 1);
    EXPECT_EQ(again.first().toTime, 300);
    EXPECT_DOUBLE_EQ(again.first().avgSpeed, 36);
}

TEST_F(DetectorQueriesTest, QueueSamplesOfTheSecondAndTheirInterval)
{
    auto sample = [&](int second, double length, int count) { fileSample(second, length, count, true); };
    sample(5, 12, 2);
    sample(5, 12, 2); // the same second twice counts once
    sample(6, 30, 5);
    auto counted = [&](long ms) {
        at(ms);
        QList<QPair<int, double>> out;
        for (const Online::VehiQueueCounted& q : mSimu.getVehisQueueCounted())
            if (q.counterId == mCounter->record()->queueCounterID)
                out.append({q.vehiCount, q.queueLength});
        return out;
    };
    EXPECT_EQ(counted(5000), (QList<QPair<int, double>>{{2, 12}}));
    EXPECT_EQ(counted(5100), (QList<QPair<int, double>>{{2, 12}}));
    EXPECT_TRUE(counted(5200).isEmpty()) << "only in the first step of a second";
    EXPECT_EQ(counted(7000), (QList<QPair<int, double>>{{0, 0}})) << "no sample: a zero record";
    at(301000);
    Online::VehiQueueAggregated first;
    for (const Online::VehiQueueAggregated& q : mSimu.getVehisQueueAggregated())
        if (q.counterId == mCounter->record()->queueCounterID)
            first = q;
    EXPECT_EQ(first.timeId, 1);
    EXPECT_DOUBLE_EQ(first.maxQueueLength, 30);
    EXPECT_DOUBLE_EQ(first.minQueueLength, 12);
    EXPECT_DOUBLE_EQ(first.avgQueueLength, 21);
    EXPECT_DOUBLE_EQ(first.avgVehiCount, 3.5);
    double length = 0;
    int count = 0;
    ASSERT_TRUE(mSimu.queueRecently(mCounter->record()->queueCounterID, length, count, Metric));
    EXPECT_EQ(count, 5);
    EXPECT_DOUBLE_EQ(length, 30);
}

TEST_F(DetectorQueriesTest, TravelRecordsOfTheTimeAndOfTheInterval)
{
    GVehicleTravelDetector* start = GVehicleTravelDetector::iToGVehicleTravelDetector(mBuilt.travelDetectors.first());
    GVehicleTravelDetector* end = start->partner();
    ASSERT_TRUE(end);
    auto travel = [](GVehicleTravelDetector* item, int vehicle, double ms, double dist, double offset) {
        auto* t = new VehiTravel;
        t->mVehiId = vehicle;
        t->mDesiredSpeed = 20;
        (item->isStartDetector() ? t->mStartTime : t->mEndTime) = ms;
        (item->isStartDetector() ? t->mStartDist : t->mEndDist) = dist;
        (item->isStartDetector() ? t->mStartOffset : t->mEndOffset) = offset;
        t->mKey = DetectorSupport::timeId(ms, 300);
        item->mhTravelByPeriod.insert(t->mKey, t);
        item->mhTravelByTime.insert(static_cast<qint64>(ms), t);
    };
    travel(start, 1, 10000, 100, 5);
    travel(end, 1, 40000, 700, 5); // 30 s for 590 m
    travel(start, 2, 40000, 100, 0);
    travel(end, 2, 40000, 150, 0); // no time between the sections: never reported
    at(40000);
    const QList<Online::VehiTravelDetected> detected = mSimu.getVehisTravelDetected();
    ASSERT_EQ(detected.size(), 1);
    EXPECT_EQ(detected.first().vehiId, 1);
    EXPECT_DOUBLE_EQ(detected.first().travelTime, 30);
    EXPECT_DOUBLE_EQ(detected.first().travelDistance, 590);
    EXPECT_DOUBLE_EQ(detected.first().delay, 30 - 590.0 / 20);
    EXPECT_DOUBLE_EQ(detected.first().desireSpeed, 72);
    at(301000);
    const QList<Online::VehiTravelAggregated> aggregated = mSimu.getVehisTravelAggregated();
    Online::VehiTravelAggregated mine;
    for (const Online::VehiTravelAggregated& a : aggregated)
        if (a.detectedId == start->record()->detectorId)
            mine = a;
    EXPECT_EQ(mine.timeId, 1);
    EXPECT_EQ(mine.vehiCount, 1);
    EXPECT_DOUBLE_EQ(mine.avgTravelTime, 30);
}

} // namespace detector_simulators_test
