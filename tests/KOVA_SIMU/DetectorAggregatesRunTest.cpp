// The detectors of the crossroads sample against what the vehicles did: a headless run records
// every vehicle's steps through the plug-in, and the result files of the first approach's data
// collector (40 m before the stop line on lane 1), its queue counter (5 m before the stop line,
// behind the red lamp) and its travel-time pair (50 m into the approach to 250 m into the exit
// straight ahead) must agree with those steps: who crossed, at what speed, how long the queue
// was, how long the trip took and how far it went.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "Configuration.h"
#include "CustomerSimulator.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "KOVA_SIMU_Words.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaResultFiles.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestCsv.h"
#include "KovaTestHost.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "NetworkFile.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "ThreadTestRig.h"
#include "VehicleDrivInfoCollecterSimulator.h"
#include "VehicleDriving.h"
#include "VehicleQueueCounter.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleTravelDetector.h"
#include "VehicleTravelDetectorSimulator.h"

namespace detector_aggregates_run_test {
using threadtest::FakeClock;

// One step of one vehicle (metres, km/h, ms).
struct Step
{
    double time = 0;
    long road = 0;
    bool onLink = true;
    int lane = -1;
    double position = 0; // distance in road
    double speed = 0;
    double driven = 0;
    double length = 0;
};

// Keeps every vehicle's steps as the driving threads report them.
class StepRecorder : public CustomerSimulator
{
public:
    void afterStep(IVehicle* vehicle) override
    {
        GVehicle* g = dynamic_cast<GVehicle*>(vehicle);
        VehicleDriving* d = g ? g->driver() : nullptr;
        ISection* road = d ? d->getCurrRoad() : nullptr;
        if (!road)
            return;
        Step step;
        step.time = RunContext::liveSimuTimeMs();
        step.road = road->id();
        step.onLink = road->isLink();
        step.lane = d->motion().laneNumber();
        step.position = d->currDistanceInRoad();
        step.speed = g->currSpeed() * 3.6;
        step.driven = d->getVehiDrivDistance();
        step.length = g->length();
        std::lock_guard<std::mutex> guard(mMutex);
        mSteps[vehicle->id()].append(step);
    }
    QHash<long, QList<Step>> steps() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mSteps;
    }

private:
    mutable std::mutex mMutex;
    QHash<long, QList<Step>> mSteps;
};

class RecorderPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mRecorder; }
    StepRecorder mRecorder;
};

// The rows of a result file below its header, split at ",".
QList<QStringList> rows(const QString& path, QString* header)
{
    QList<QStringList> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    *header = in.readLine() + QLatin1Char('\n');
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            out.append(line.split(QLatin1Char(',')));
    }
    return out;
}

// The first step at or past `position` on the road after one before it, with the step before.
bool crossing(const QList<Step>& steps, long road, int lane, double position, Step& before, Step& after)
{
    for (int i = 1; i < steps.size(); ++i) {
        const Step& a = steps.at(i - 1);
        const Step& b = steps.at(i);
        if (a.road == road && b.road == road && a.onLink && b.onLink && (lane < 0 || b.lane == lane) &&
            a.position < position && b.position >= position) {
            before = a;
            after = b;
            return true;
        }
    }
    return false;
}

// Driven distance where the vehicle crossed `position`, interpolated between the two steps.
double drivenAt(const Step& before, const Step& after, double position)
{
    const double share = (position - before.position) / (after.position - before.position);
    return before.driven + share * (after.driven - before.driven);
}

class DetectorAggregatesRunTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSavedSettings = kovatest::runSettings();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().setAcceMultiples(1000000);
        kovatest::runSettings().randSeed = 4711;
        kovatest::runSettings().efficiency = 1;
        kovatest::runSettings().byCpuTime = false;
        kovatest::runSettings().writeSimuResult = true;
        kovatest::runSettings().recordTrace = false;
        // The recorder's hook sees every step, not only the gated ones.
        mSaved.bySteps = RunContext::pluginCallsBySteps();
        RunContext::setPluginCallsBySteps(false);
        const QString path = kovatest::tempRoot() + QStringLiteral("/crossroads-detectors.kova");
        QFile::remove(path);
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        gNet.config()->scale = 1;
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        mHost.host().setNetInterface(&mNet);
        mBuilt = samplenets::buildCrossroads(gpKovaInterface->netInterface());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        kovatest::usePlugin(&mPlugin);
    }
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        mHost.host().setNetInterface(nullptr);
        gpScene = nullptr;
        mScene.reset();
        kovatest::runSettings() = mSavedSettings;
        RunContext::setPluginCallsBySteps(mSaved.bySteps);
    }
    QString runFor(int seconds, int threads = 2)
    {
        kovatest::runSettings().simuTimeInterval = seconds;
        kovatest::runSettings().threadCount = threads;
        FakeClock clock;
        SimuRun run;
        run.setClock(&clock);
        if (!run.start())
            return QString();
        run.exec();
        return run.lastResultDir();
    }

    kovatest::TestHostScope mHost;
    kovatest::BuilderNetInterface mNet;
    std::unique_ptr<GraphicsScene> mScene;
    samplenets::SampleNetwork mBuilt;
    RecorderPlugin mPlugin;
    RunSettings mSavedSettings;
    struct
    {
        bool bySteps;
    } mSaved{};
};

TEST_F(DetectorAggregatesRunTest, CollectorQueueCounterAndTravelTimesAgreeWithTheVehicleSteps)
{
    constexpr int kSeconds = 240;
    GVehicleDrivInfoCollector* collector =
        GVehicleDrivInfoCollector::iToGVehicleDrivInfoCollector(mBuilt.collectors.first());
    GVehicleQueueCounter* counter = GVehicleQueueCounter::iToGVehicleQueueCounter(mBuilt.queueCounters.first());
    GVehicleTravelDetector* start = GVehicleTravelDetector::iToGVehicleTravelDetector(mBuilt.travelDetectors.first());
    ASSERT_TRUE(collector && counter && start && start->partner());
    const long entry = collector->record()->roadID;
    const double collectorAt = collector->record()->distance;
    const double counterAt = counter->record()->distance;
    const VehicleTravelDetector travel = *start->record();
    const QString collectorSamples = VehicleDrivInfoCollecterSimulator::sampleFileName(collector);
    const QString queueSamples = VehicleQueueCounterSimulator::sampleFileName(counter);
    const QString travelSamples = VehicleTravelDetectorSimulator::sampleFileName(start->partner());

    const QString results = runFor(kSeconds);
    ASSERT_FALSE(results.isEmpty());
    const QHash<long, QList<Step>> steps = mPlugin.mRecorder.steps();
    ASSERT_FALSE(steps.isEmpty());
    QString header;

    // Data collector: every vehicle in the file crossed the cross-section on lane 1, at a speed
    // it drove around the crossing; every vehicle that crossed well before the end is in it.
    const QList<QStringList> collected = rows(results + QLatin1Char('/') + collectorSamples, &header);
    EXPECT_EQ(header, gSimuWords.mCollectorSampleHeader);
    QHash<long, double> collectedSpeed;
    for (const QStringList& row : collected)
        collectedSpeed.insert(row.at(1).toLong(), row.at(7).toDouble());
    int crossed = 0;
    for (auto it = steps.begin(); it != steps.end(); ++it) {
        Step before, after;
        if (!crossing(it.value(), entry, -1, collectorAt, before, after)) {
            EXPECT_FALSE(collectedSpeed.contains(it.key())) << "vehicle " << it.key() << " never crossed";
            continue;
        }
        if (after.time > (kSeconds - 10) * 1000.0)
            continue; // may not be finalised before the end
        // Only a vehicle that kept to lane 1 around the cross-section must have been seen there.
        const bool onLaneOne = std::all_of(it.value().begin(), it.value().end(), [&](const Step& s) {
            return std::abs(s.time - after.time) > 3000 || (s.road == entry && s.lane == 0) || s.road != entry;
        });
        if (!onLaneOne)
            continue;
        ++crossed;
        ASSERT_TRUE(collectedSpeed.contains(it.key())) << "vehicle " << it.key() << " crossed at " << after.time;
        double low = 1e9, high = -1;
        for (const Step& s : it.value()) {
            if (s.time >= after.time - 2000 && s.time <= after.time + 1000) {
                low = std::min(low, s.speed);
                high = std::max(high, s.speed);
            }
        }
        EXPECT_GE(collectedSpeed.value(it.key()), low - 0.1) << "vehicle " << it.key();
        EXPECT_LE(collectedSpeed.value(it.key()), high + 0.1) << "vehicle " << it.key();
    }
    EXPECT_GT(crossed, 5);
    QString aggregatedHeader;
    const QList<QStringList> collectedAggregates =
        rows(results + QLatin1Char('/') + VehicleDrivInfoCollecterSimulator::aggregatedFileName(collector),
             &aggregatedHeader);
    EXPECT_EQ(aggregatedHeader, gSimuWords.mCollectorAggrHeader);
    ASSERT_EQ(collectedAggregates.size(), 1);
    EXPECT_EQ(collectedAggregates.first().at(5).toInt(), collected.size());

    // Queue counter: the queue never holds more vehicles than stand slowly on the lane at that
    // second; a vehicle standing right before the counter makes a queue; the red phases make one.
    const QList<QStringList> queues = rows(results + QLatin1Char('/') + queueSamples, &header);
    EXPECT_EQ(header, gSimuWords.mQueueSampleHeader);
    ASSERT_GE(queues.size(), kSeconds - 5);
    double longest = 0;
    int checkedStanding = 0;
    for (const QStringList& row : queues) {
        const int second = row.at(3).toInt();
        const int count = row.at(4).toInt();
        const double length = row.at(5).toDouble();
        longest = std::max(longest, length);
        int slow = 0;
        const Step* approaching = nullptr;
        for (auto it = steps.begin(); it != steps.end(); ++it) {
            // The step the measurement saw: the last one at or before the second.
            const Step* seen = nullptr;
            for (const Step& s : it.value())
                if (s.time <= second * 1000.0 + 0.5)
                    seen = &s;
            if (!seen || seen->time < second * 1000.0 - 200 || !seen->onLink || seen->road != entry || seen->lane != 0)
                continue;
            if (seen->speed <= 10.5)
                ++slow;
            if (seen->position < counterAt && (!approaching || seen->position > approaching->position))
                approaching = seen;
        }
        EXPECT_LE(count, slow) << "second " << second;
        EXPECT_GE(length, count * 4.5 - 0.01) << "second " << second;
        if (approaching && approaching->speed < 1 &&
            counterAt - approaching->position - 0.5 * approaching->length < 4) {
            ++checkedStanding;
            EXPECT_GE(count, 1) << "second " << second << ": a vehicle stands right before the counter";
        }
    }
    EXPECT_GT(checkedStanding, 0);
    EXPECT_GT(longest, 10.0);

    // Travel times: each vehicle's time and distance between the two sections as it drove them.
    const QList<QStringList> trips = rows(results + QLatin1Char('/') + travelSamples, &header);
    EXPECT_EQ(header, gSimuWords.mTravelSampleHeader);
    int completed = 0;
    QHash<long, QStringList> tripById;
    for (const QStringList& row : trips)
        tripById.insert(row.at(3).toLong(), row);
    for (auto it = steps.begin(); it != steps.end(); ++it) {
        Step s0, s1, e0, e1;
        const bool started = crossing(it.value(), travel.startRoadId, -1, travel.startDist, s0, s1);
        const bool ended = crossing(it.value(), travel.teminalRoadId, -1, travel.teminalDist, e0, e1);
        if (!started || !ended) {
            EXPECT_FALSE(tripById.contains(it.key())) << "vehicle " << it.key() << " did not drive the pair";
            continue;
        }
        ++completed;
        ASSERT_TRUE(tripById.contains(it.key())) << "vehicle " << it.key();
        const QStringList& row = tripById.value(it.key());
        const double seconds = (e1.time - s0.time) / 1000;
        EXPECT_NEAR(row.at(6).toDouble(), seconds, 0.25) << "vehicle " << it.key();
        const double metres = drivenAt(e0, e1, travel.teminalDist) - drivenAt(s0, s1, travel.startDist);
        EXPECT_NEAR(row.at(7).toDouble(), metres, 0.5) << "vehicle " << it.key();
        EXPECT_GE(row.at(8).toDouble(), 0.0);
    }
    EXPECT_GT(completed, 3);
    EXPECT_EQ(trips.size(), completed);
    kovatest::removeFolder(results);
}

// Every detector file of a run by its exact name, header and number formats.
TEST_F(DetectorAggregatesRunTest, EveryDetectorFileHasItsNameHeaderAndNumberFormat)
{
    const QString results = runFor(120);
    ASSERT_FALSE(results.isEmpty());
    struct Kind
    {
        QString prefix;
        QString header;
        QString row; // pattern of every row
    };
    const QList<Kind> kinds = {
        {QStringLiteral("数据采集点_集计数据_"),
         QStringLiteral("统计时段,起始时间(s),结束时间(s),平均车速(km/h),占有率(%),车辆数"),
         QStringLiteral("^\\d+,\\d+,\\d+,\\d+\\.\\d{4},\\d+\\.\\d{4},\\d+$")},
        {QStringLiteral("数据采集点_样本数据_"),
         QStringLiteral("统计时段,车辆ID,仿真时间(s),已行驶时间(s),车辆类型,车长(m), 期望速度(km/h),当前速度(km/h),"
                        "当前加速度(m/s2),跟车距离(m),跟车时距(s)"),
         QStringLiteral("^\\d+,\\d+,\\d+,\\d+,[^,]+(,\\d+\\.\\d{2}){6}$")},
        {QStringLiteral("排队计数器_集计数据_"),
         QStringLiteral("统计时段,起始时间(s),结束时间(s),最大排队长度(m),最小排队长度(m),平均排队长度(m),"
                        "平均排队车辆数(n),平均停车次数"),
         QStringLiteral("^\\d+,\\d+,\\d+(,\\d+\\.\\d{2}){5}$")},
        {QStringLiteral("排队计数器_样本数据_"),
         QStringLiteral("统计时段,起始时间(s),结束时间(s),采集时间(s),排队车数,排队长度(m),停车次数"),
         QStringLiteral("^\\d+,\\d+,\\d+,\\d+,\\d+,\\d+\\.\\d{2},\\d+$")},
        {QStringLiteral("行程时间检测器_集计数据_"),
         QStringLiteral("统计时段,起始时间(s),结束时间(s),平均行程时间(s),平均行程距离(m),车均延误(s),车辆数"),
         QStringLiteral("^\\d+,\\d+,\\d+(,\\d+\\.\\d{2}){3},\\d+$")},
        {QStringLiteral("行程时间检测器_样本数据_"),
         QStringLiteral("统计时段,起始时间(s),结束时间(s),车辆ID,检测起始时间(s),检测结束时间(s),行程时间(s),"
                        "行程距离(m),延误(s),期望速度(km/h)"),
         QStringLiteral("^\\d+,\\d+,\\d+,\\d+(,\\d+\\.\\d{2}){6}$")},
    };
    // The sample network names each detector by its id.
    for (const Kind& kind : kinds) {
        int withRows = 0;
        for (int id = 1; id <= 4; ++id) {
            const QString name = kind.prefix + QStringLiteral("%1(ID%1).csv").arg(id);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(QFile::exists(results + QLatin1Char('/') + name));
            QString header;
            const QList<QStringList> lines = rows(results + QLatin1Char('/') + name, &header);
            EXPECT_EQ(header, kind.header + QLatin1Char('\n'));
            const QRegularExpression pattern(kind.row);
            for (const QStringList& line : lines)
                EXPECT_TRUE(pattern.match(line.join(QLatin1Char(','))).hasMatch()) << line.join(',').toStdString();
            withRows += lines.isEmpty() ? 0 : 1;
        }
        EXPECT_GT(withRows, 0) << kind.prefix.toStdString();
    }
    QString header;
    rows(results + QStringLiteral("/排队计数器_车道关系.csv"), &header);
    EXPECT_EQ(header, QStringLiteral("排队计数器ID,排队计数器名,道路ID,道路类型,车道ID,车道连接下游车道ID\n"));
    kovatest::removeFolder(results);
}

// Records of a CSV file as RFC 4180 reads them: fields in double quotes may hold commas, doubled
// quotes and line breaks.
QList<QStringList> csvRecords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool wellFormed = false;
    const QList<QStringList> records = kovatest::parseCsv(QString::fromUtf8(file.readAll()), &wellFormed);
    EXPECT_TRUE(wellFormed) << path.toStdString();
    return records;
}

// Names typed by users with a comma, a quote and a line break: every result file of the run still
// has one record per row with the header's number of fields, and the names read back whole.
TEST_F(DetectorAggregatesRunTest, NamesWithCommaQuoteAndLineBreakStayOneFieldInEveryResultFile)
{
    const QString odd = QStringLiteral(",\"甲\"\n乙");
    for (auto it = ghVehicleType.begin(); it != ghVehicleType.end(); ++it)
        it->vehicleTypeName += odd; // buses stay buses: their name still holds the word
    GVehicleQueueCounter* counter = GVehicleQueueCounter::iToGVehicleQueueCounter(mBuilt.queueCounters.first());
    ASSERT_TRUE(counter && counter->record());
    counter->setName(QStringLiteral("排队") + odd);
    const QString savedTraceDir = kovatest::runSettings().traceDirPath;
    const QString savedTraceHeader = kovatest::runSettings().traceHeader;
    kovatest::runSettings().recordTrace = true;
    kovatest::runSettings().traceDirPath.clear(); // into the run's folder
    kovatest::runSettings().traceHeader.clear();

    const QString results = runFor(90);
    kovatest::runSettings().traceDirPath = savedTraceDir;
    kovatest::runSettings().traceHeader = savedTraceHeader;
    ASSERT_FALSE(results.isEmpty());

    const QStringList files = QDir(results).entryList({QStringLiteral("*.csv")}, QDir::Files);
    EXPECT_GE(files.size(), 20);
    QSet<QString> oddFields;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QList<QStringList> records = csvRecords(results + QLatin1Char('/') + name);
        ASSERT_FALSE(records.isEmpty());
        const int width = records.first().size();
        for (int i = 1; i < records.size(); ++i) {
            EXPECT_EQ(records.at(i).size(), width) << "record " << i << ": " << records.at(i).join('|').toStdString();
            for (const QString& field : records.at(i))
                if (field.endsWith(odd))
                    oddFields.insert(name.section(QLatin1Char('_'), 0, 1) + QLatin1Char(':') + field);
        }
    }
    // The names are whole in the lane file of the counters, the vehicles' file and the collectors'.
    EXPECT_TRUE(oddFields.contains(QStringLiteral("排队计数器_车道关系.csv:排队") + odd))
        << QStringList(oddFields.values()).join('\n').toStdString();
    EXPECT_TRUE(std::any_of(oddFields.begin(), oddFields.end(),
                            [](const QString& f) { return f.startsWith(QStringLiteral("轨迹_车辆基本信息.csv:")); }));
    EXPECT_TRUE(std::any_of(oddFields.begin(), oddFields.end(),
                            [](const QString& f) { return f.startsWith(QStringLiteral("数据采集点_样本数据:")); }));
    kovatest::removeFolder(results);
}

TEST_F(DetectorAggregatesRunTest, AtEveryEfficiencyTheDetectorFilesDoNotFollowTheWorkers)
{
    // At an efficiency above 1 the detectors were observed while the workers drove: what a
    // collector, queue counter or travel detector saw of a vehicle depended on how far they had got.
    // The crossroads' lamps and their plans are stepped on every worker count alike.
    for (const int efficiency : {1, 2}) {
        SCOPED_TRACE("efficiency " + std::to_string(efficiency));
        kovatest::runSettings().efficiency = efficiency;
        QMap<QString, QByteArray> first;
        const int workers[] = {1, 1, 4, 4, 8};
        for (int run = 0; run < int(std::size(workers)); ++run) {
            const QString results = runFor(150, workers[run]);
            ASSERT_FALSE(results.isEmpty());
            const QMap<QString, QByteArray> files = kovatest::resultFiles(results);
            kovatest::removeFolder(results);
            if (run == 0) {
                first = files;
                EXPECT_GE(files.size(), 3) << "the collector's, queue counter's and travel detector's files";
            } else {
                kovatest::expectSameFiles(
                    first, files, "run " + std::to_string(run) + " on " + std::to_string(workers[run]) + " workers");
            }
        }
    }
}

} // namespace detector_aggregates_run_test
