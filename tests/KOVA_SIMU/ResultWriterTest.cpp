// The result files of a run written by SimuResultWriter on the crossroads sample network: the
// lamp-state file (its folder below the chosen one, named from the network file and the start
// time; columns chosen by the header in a fixed order; states consumed only once on disk), the
// queue-counter lane file, the run-conditions file, every detector kind's result files with their
// columns, what writeToFile writes by the switches,
// UTF-8 on disk, and the refusals and failures that are reported instead of passing silently.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <algorithm>

#include <memory>

#include "AppVersionManager.h"
#include "BusLineSimulator.h"
#include "CustomerSimulator.h"
#include "DetectorKindRuns.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleQueueCounter.h"
#include "IBusLine.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ISignalLamp.h"
#include "ISignalPhase.h"
#include "IVehicleQueueCounter.h"
#include "KOVA_SIMU_Words.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSimulators.h"
#include "LampColorSimulator.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "ResultFilesSupport.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"
#include "VehicleDetector.h"
#include "VehicleDetectorSimulator.h"
#include "VehicleDrivInfoCollecterSimulator.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleTravelDetectorSimulator.h"

namespace result_writer_test {

class TraceExportingSimulator : public CustomerSimulator
{
public:
    void exportVehiTrace(QString dirPath) override { mlFolders.append(dirPath); }
    QStringList mlFolders;
};

class TracePlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    TraceExportingSimulator mSimulator;
};

using resultfiles::readBytes;
using resultfiles::readLines;
using resultfiles::WarningLog;

const QString kFullLampHeader = QString::fromUtf8(
    "时间(ms),信号灯ID,当前灯色,倒计时(s),所属相位ID,所属信号机ID,X(px-像素),Y(px-像素),Z(px-像素),X(m),Y(m),Z(m)\n");

class ResultWriterTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mSample = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mSample.ok()) << mSample.error.toStdString();
        mHostScope = std::make_unique<resultfiles::RunHostScope>(mHost);
        mHost.mSimu.mStart = QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)).toMSecsSinceEpoch();
        mHost.mSimu.mStop = mHost.mSimu.mStart + 125400;
        mResults = kovatest::tempRoot() + "/results";
        mConfig.signalLampStatusDirPath = kovatest::tempRoot() + "/lamps";
        mConfig.signalLampStatusHeader = kFullLampHeader;
    }
    void TearDown() override
    {
        mHostScope.reset();
        kovatest::usePlugin(nullptr);
        SimuNetFixture::TearDown();
    }

    QList<GSignalLamp*> lamps() const { return gpScene->mlGSignalLamp; }
    QString lampFile() const
    {
        return mConfig.signalLampStatusDirPath + "/simu-network.kova/20240301080509" + gSimuWords.mLampFileName +
               ".csv";
    }
    // Every lamp records `count` states, 1000 ms apart, each 2500 ms before the end of a
    // 5000 ms green.
    void recordLampStates(int count)
    {
        for (int i = 0; i < count; ++i)
            for (GSignalLamp* lamp : lamps()) {
                lamp->setLampColor(i, 1000 * i, QStringLiteral("G"), 5000, 2500, 2500);
                lamp->recordStatus(1000.0 * i + 0.75);
            }
    }

    samplenets::SampleNetwork mSample;
    resultfiles::RunHost mHost;
    std::unique_ptr<resultfiles::RunHostScope> mHostScope;
    SimulateConfiguration mConfig;
    QString mResults;
};

TEST_F(ResultWriterTest, LampStateFileBelowNetworkAndStartTimeWithAllColumns)
{
    ASSERT_GE(lamps().size(), 2);
    recordLampStates(2);
    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeSignalLampStatusToFile());

    const QStringList lines = readLines(lampFile());
    ASSERT_EQ(lines.size(), 1 + 2 * lamps().size());
    EXPECT_EQ(lines.first() + "\n", kFullLampHeader);

    long previousId = -1;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(',');
        ASSERT_EQ(f.size(), 12) << lines.at(i).toStdString();
        const long id = f.at(1).toLong();
        EXPECT_GE(id, previousId) << "lamps in ascending id";
        previousId = id;
        GSignalLamp* lamp = gpScene->findGSignalLampById(id);
        ASSERT_NE(lamp, nullptr);
        // Per lamp its states in recorded order, the time truncated to whole ms.
        EXPECT_EQ(f.at(0), (i - 1) % 2 ? "1000" : "0");
        EXPECT_EQ(f.at(2), "G");
        EXPECT_EQ(f.at(3), "2") << "2500 ms left shows 2";
        EXPECT_EQ(f.at(4).toLong(), lamp->signalPhase()->id());
        EXPECT_EQ(f.at(5).toInt(), lamp->groupId());
        EXPECT_EQ(f.at(6), QString::number(lamp->pos().x(), 'f', 3));
        EXPECT_EQ(f.at(7), QString::number(lamp->pos().y(), 'f', 3));
        EXPECT_EQ(f.at(8), "0.000");
        for (int c = 6; c < 12; ++c)
            EXPECT_EQ(f.at(c).section('.', 1).size(), 3) << "three decimals: " << f.at(c).toStdString();
        EXPECT_EQ(f.at(10), QString::number(-lamp->pos().y(), 'f', 3)) << "metre y points up (scale 1)";
    }
    for (GSignalLamp* lamp : lamps())
        EXPECT_EQ(lamp->statusCount(), 0) << "written states go back to the pool";
}

// Two minutes of the crossroads' fixed-time lamp step recorded through the running simulation's
// settings and read back: one row per lamp and batch in time order, colours of the plans, a
// countdown within its colour, and the two phases of the crossing never green together.
TEST_F(ResultWriterTest, LampStatesOfTheLampStepReadBack)
{
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().recordSignalLampStatus = true;
    kovatest::runSettings().signalLampStatusDirPath = mConfig.signalLampStatusDirPath;
    kovatest::runSettings().signalLampStatusHeader = kFullLampHeader;
    constexpr int kBatches = 1200; // 100 ms each
    LampColorSimulator lampStep;
    lampStep.initSignalGroup();
    for (int batch = 0; batch < kBatches; ++batch)
        lampStep.calcLampColors(batch * 100L, batch);
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;

    SimuResultWriter writer;
    ASSERT_TRUE(writer.writeSignalLampStatusToFile());
    const QStringList lines = readLines(lampFile());
    // A lamp records from the first batch its plan window holds (time 0 may lie outside).
    ASSERT_GE(lines.size(), 1 + (kBatches - 1) * lamps().size());
    ASSERT_LE(lines.size(), 1 + kBatches * lamps().size());
    QMap<long, QMap<long, QString>> colourByTimeAndPhase; // time -> phase -> colour
    QMap<long, long> lastTimeOfLamp;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(',');
        ASSERT_EQ(f.size(), 12);
        const long time = f.at(0).toLong();
        const long lamp = f.at(1).toLong();
        if (lastTimeOfLamp.contains(lamp))
            EXPECT_EQ(time, lastTimeOfLamp.value(lamp) + 100) << "lamp " << lamp;
        else
            EXPECT_LE(time, 100) << "lamp " << lamp;
        lastTimeOfLamp[lamp] = time;
        EXPECT_TRUE(QStringList({"G", "Y", "R"}).contains(f.at(2))) << f.at(2).toStdString();
        EXPECT_GE(f.at(3).toInt(), 0);
        const QString earlier = colourByTimeAndPhase[time].value(f.at(4).toLong());
        EXPECT_TRUE(earlier.isEmpty() || earlier == f.at(2)) << "lamps of one phase agree at " << time;
        colourByTimeAndPhase[time][f.at(4).toLong()] = f.at(2);
    }
    for (long last : lastTimeOfLamp)
        EXPECT_EQ(last, (kBatches - 1) * 100L);
    int greenTimes = 0;
    for (const QMap<long, QString>& phases : colourByTimeAndPhase) {
        EXPECT_LE(std::count(phases.begin(), phases.end(), QStringLiteral("G")), 1);
        greenTimes += phases.values().contains(QStringLiteral("G")) ? 1 : 0;
    }
    EXPECT_GT(greenTimes, 0);
    for (GSignalLamp* lamp : lamps())
        EXPECT_EQ(lamp->statusCount(), 0);
}

struct HeaderCase
{
    const char* name;
    const char* header; // the chosen header as the options store it
    const char* row;    // row of a state at 1000.75 ms, G, 2500 ms left; {lamp}, {controller}: ids
};

class LampHeaderTest : public ResultWriterTest, public ::testing::WithParamInterface<HeaderCase>
{};

TEST_P(LampHeaderTest, ColumnsFollowTheFixedOrderWhateverTheHeaderOrder)
{
    GSignalLamp* lamp = lamps().first();
    for (GSignalLamp* other : lamps())
        if (other->id() < lamp->id())
            lamp = other;
    lamp->setLampColor(1, 1000, QStringLiteral("G"), 5000, 2500, 2500);
    lamp->recordStatus(1000.75);
    mConfig.signalLampStatusHeader = QString::fromUtf8(GetParam().header);
    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeSignalLampStatusToFile());

    QString row = QString::fromUtf8(GetParam().row);
    row.replace("{lamp}", QString::number(lamp->id())).replace("{controller}", QString::number(lamp->groupId()));
    const QString expected = mConfig.signalLampStatusHeader + row;
    EXPECT_EQ(readBytes(lampFile()).toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Headers, LampHeaderTest,
                         ::testing::Values(HeaderCase{"TimeAndColour", "时间(ms),当前灯色\n", "1000,G\n"},
                                           HeaderCase{"ColourNamedFirst", "当前灯色,时间(ms)\n", "1000,G\n"},
                                           HeaderCase{"CountdownAndIds", "信号灯ID,倒计时(s),所属信号机ID\n",
                                                      "{lamp},2,{controller}\n"},
                                           HeaderCase{"LastNameWithoutLineBreak", "倒计时(s),时间(ms)", "1000,2\n"},
                                           HeaderCase{"WindowsLineBreak", "时间(ms),倒计时(s)\r\n", "1000,2\n"},
                                           HeaderCase{"GroupIdIsNeverWritten", "所属灯组ID,当前灯色\n", "G\n"},
                                           HeaderCase{"OnlyTheGroupId", "所属灯组ID\n", ""},
                                           HeaderCase{"NameMustMatchWhole", "时间,灯色\n", ""},
                                           HeaderCase{"EmptyHeaderGivesAnEmptyFile", "", ""}),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// An empty lamp-state folder would put the network's folder straight into the filesystem root,
// and so would the root itself: both are refused, reported, and the states are kept.
TEST_F(ResultWriterTest, LampStateFolderThatIsRootOrUnsetIsRefused)
{
    recordLampStates(1);
    const QStringList refused = {QString(), QStringLiteral("   "), QStringLiteral("/"), QStringLiteral("//"),
                                 QStringLiteral("/tmp/..")};
    for (const QString& folder : refused) {
        mConfig.signalLampStatusDirPath = folder;
        WarningLog log;
        SimuResultWriter writer(mConfig);
        EXPECT_FALSE(writer.writeSignalLampStatusToFile()) << folder.toStdString();
        EXPECT_FALSE(log.mLines.isEmpty()) << folder.toStdString();
        EXPECT_FALSE(QFileInfo::exists("/simu-network.kova")) << folder.toStdString();
        for (GSignalLamp* lamp : lamps())
            EXPECT_EQ(lamp->statusCount(), 1) << folder.toStdString();
    }
}

// A result file that cannot be made is reported by the result and in the log, and the lamp
// states stay for another attempt; the earlier file at the target is not touched.
TEST_F(ResultWriterTest, FilesThatCannotBeWrittenAreReported)
{
    recordLampStates(1);
    // The lamp file's place is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(lampFile()));
    {
        WarningLog log;
        SimuResultWriter writer(mConfig);
        EXPECT_FALSE(writer.writeSignalLampStatusToFile());
        EXPECT_TRUE(log.mentions(lampFile()));
        for (GSignalLamp* lamp : lamps())
            EXPECT_EQ(lamp->statusCount(), 1);
    }
    // The result folder's place is taken by a file.
    {
        QFile blocker(mResults);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("earlier");
    }
    WarningLog log;
    SimuResultWriter writer(mConfig);
    EXPECT_FALSE(writer.writeQueueLocation(mResults));
    EXPECT_FALSE(writer.writeConditionAndStatistic(mResults));
    EXPECT_FALSE(writer.writeToFile(mResults));
    EXPECT_TRUE(log.mentions(mResults));
    EXPECT_EQ(readBytes(mResults), QByteArray("earlier"));
    EXPECT_FALSE(writer.writeQueueLocation(QString())) << "no folder given";
    EXPECT_FALSE(writer.writeConditionAndStatistic(QStringLiteral("/"))) << "the root";
}

TEST_F(ResultWriterTest, QueueLaneFileNamesEachCounterRoadAndLanes)
{
    // One more counter, on a lane connector of a connector.
    ILaneConnector* laneConnector = nullptr;
    for (IConnector* connector : net()->connectors())
        if (!connector->laneConnectors().isEmpty()) {
            laneConnector = connector->laneConnectors().first();
            break;
        }
    ASSERT_NE(laneConnector, nullptr);
    IVehicleQueueCounter* onConnector = net()->createVehiQueueCounterOnConnector(laneConnector, 2, Metric);
    ASSERT_NE(onConnector, nullptr);
    onConnector->setName(QString::fromUtf8("路口内"));

    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeQueueLocation(mResults));
    const QStringList lines = readLines(mResults + QString::fromUtf8("/排队计数器_车道关系.csv"));
    ASSERT_EQ(lines.size(), 1 + mSample.queueCounters.size() + 1);
    EXPECT_EQ(lines.first() + "\n",
              QString::fromUtf8("排队计数器ID,排队计数器名,道路ID,道路类型,车道ID,车道连接下游车道ID\n"));

    // Rows in scene order.
    const QList<GVehicleQueueCounter*> counters = gpScene->mlGVehicleQueueCounter;
    ASSERT_EQ(counters.size(), lines.size() - 1);
    for (int i = 0; i < counters.size(); ++i) {
        const QStringList f = lines.at(i + 1).split(',');
        IVehicleQueueCounter* counter = counters.at(i);
        EXPECT_EQ(f.at(0).toLong(), counter->id());
        EXPECT_EQ(f.at(1), counter->counterName());
        if (counter->onLink()) {
            // The header's six fields, the downstream lane empty.
            ASSERT_EQ(f.size(), 6) << lines.at(i + 1).toStdString();
            EXPECT_EQ(f.at(2).toLong(), counter->link()->id());
            EXPECT_EQ(f.at(3), QString::fromUtf8("路段"));
            EXPECT_EQ(f.at(4).toLong(), counter->lane()->id());
            EXPECT_EQ(f.at(5), QString());
        } else {
            ASSERT_EQ(f.size(), 6) << lines.at(i + 1).toStdString();
            EXPECT_EQ(counter, onConnector);
            EXPECT_EQ(f.at(2).toLong(), counter->connector()->id());
            EXPECT_EQ(f.at(3), QString::fromUtf8("连接段"));
            EXPECT_EQ(f.at(4).toLong(), laneConnector->fromLane()->id());
            EXPECT_EQ(f.at(5).toLong(), laneConnector->toLane()->id());
        }
    }
}

TEST_F(ResultWriterTest, RunConditionsFileHoldsTenLabelledLines)
{
    mHost.mSimu.mAccuracy = 10;
    mHost.mSimu.mMultiple = 4;
    mHost.mSimu.mbByCpuTime = true;
    mHost.mSimu.mSimuTimeMs = 3599999;
    TracePlugin plugin;
    plugin.name() = QString::fromUtf8("示例插件");
    kovatest::usePlugin(&plugin);

    for (const QString& folder : {mResults, mResults + "/"}) {
        SimuResultWriter writer(mConfig);
        ASSERT_TRUE(writer.writeConditionAndStatistic(folder));
        const QStringList lines = readLines(mResults + QString::fromUtf8("/运行环境及仿真用时.txt"));
        const QStringList expected = {
            QString::fromUtf8("软件版本：") + AppVersionManager().currVersion().versionName,
            QString::fromUtf8("插件名称：示例插件"),
            QString::fromUtf8("路网：") + net()->netFilePath(),
            QString::fromUtf8("仿真精度(每秒计算次数)：10"),
            QString::fromUtf8("加速倍数：4"),
            QString::fromUtf8("byCpuTime：true"),
            QString::fromUtf8("仿真时长(秒)：3599"),
            QString::fromUtf8("实际用时(秒)：125"),
            QString::fromUtf8("仿真开始现实时间：2024年03月01日 08时05分09秒"),
            QString::fromUtf8("仿真结束现实时间：2024年03月01日 08时07分14秒"),
        };
        EXPECT_EQ(resultfiles::text(lines), resultfiles::text(expected)) << folder.toStdString();
    }
    kovatest::usePlugin(nullptr);
    mHost.mSimu.mbByCpuTime = false;
    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeConditionAndStatistic(mResults));
    const QStringList lines = readLines(mResults + QString::fromUtf8("/运行环境及仿真用时.txt"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(1), QString::fromUtf8("插件名称："));
    EXPECT_EQ(lines.at(5), QString::fromUtf8("byCpuTime：false"));
}

// The whole output asks the vehicle detector simulator for every vehicle detector of the scene.
TEST_F(ResultWriterTest, WholeOutputWritesEveryVehicleDetector)
{
    auto* record = new VehicleDetector();
    record->vehicleDetectorId = 41;
    record->name = QStringLiteral("north");
    auto* detector = new GVehicleDetector(record);
    gpScene->mlGVehicleDetector.append(detector);
    VehicleDetectorSimulator simulator;
    bool written = false;
    {
        const simutest::PublishedSimulators published(&simulator);
        SimuResultWriter writer(mConfig);
        written = writer.writeToFile(mResults);
    }
    ASSERT_TRUE(written);
    const QStringList lines = readLines(mResults + "/" + VehicleDetectorSimulator::sampleFileName(detector));
    EXPECT_EQ(lines, QStringList{gSimuWords.mDetectorSampleHeader.trimmed()});
}

// The whole output writes every detector kind's files, kind by kind from the kinds' rows: the
// crossroads' collectors, queue counters and travel-time pairs and a loop detector, with each
// kind's simulator installed, leave the files each kind's row names, each starting with the
// kind's columns.
TEST_F(ResultWriterTest, WholeOutputWritesEveryDetectorKindsFilesWithTheirColumns)
{
    auto* record = new VehicleDetector();
    record->vehicleDetectorId = 42;
    record->name = QStringLiteral("south");
    gpScene->mlGVehicleDetector.append(new GVehicleDetector(record));
    VehicleDrivInfoCollecterSimulator collectors;
    VehicleQueueCounterSimulator queues;
    VehicleTravelDetectorSimulator travels;
    VehicleDetectorSimulator loops;
    {
        const simutest::PublishedSimulators published(&collectors, &queues, &travels, &loops);
        SimuResultWriter writer(mConfig);
        EXPECT_TRUE(writer.writeToFile(mResults));
    }

    for (const DetectorKindRun& kind : detectorKindRuns()) {
        SCOPED_TRACE(int(kind.kind));
        const QList<QPair<QString, long>> writers = kind.writers();
        ASSERT_FALSE(writers.isEmpty()) << "the sample holds detectors of every kind";
        ASSERT_TRUE(kind.samples.written());
        for (const auto& [name, id] : writers)
            for (const DetectorResultFile& file : {kind.aggregated, kind.samples}) {
                if (!file.written())
                    continue;
                const QString path = mResults + "/" + file.fileName(name, id);
                const QStringList lines = readLines(path);
                ASSERT_FALSE(lines.isEmpty()) << path.toStdString();
                EXPECT_EQ(lines.first(), file.columns().trimmed()) << path.toStdString();
            }
    }
}

// What a finished run leaves in its result folder when the host writes the results and then the
// run conditions, with trajectories on and the running simulation's settings: exactly these files
// (no temporary file left behind), each starting with its header.
TEST_F(ResultWriterTest, ResultFolderOfAFinishedRun)
{
    IBusLine* line = net()->createBusLine({mSample.links.first()});
    ASSERT_NE(line, nullptr);
    line->setName(QStringLiteral("B7"));
    BusLineSimulator busSimulator;
    const simutest::PublishedSimulators published(&busSimulator);
    kovatest::runSettings().recordTrace = true;

    SimuResultWriter writer;
    ASSERT_TRUE(writer.writeToFile(mResults));
    ASSERT_TRUE(writer.writeConditionAndStatistic(mResults));

    QStringList files = QDir(mResults).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    QStringList expected = {
        gSimuWords.mBusAggrFilePrefix.mid(1) + "B7.csv", gSimuWords.mBusSampleFilePrefix.mid(1) + "B7.csv",
        gSimuWords.mQueueLaneFileName.mid(1) + ".csv",   gSimuWords.mTraceBasicFileName.mid(1) + ".csv",
        gSimuWords.mTraceFileName.mid(1) + ".csv",       gSimuWords.mConditionFileName};
    expected.sort();
    EXPECT_EQ(resultfiles::text(files), resultfiles::text(expected));
    const QList<QPair<QString, QString>> headers = {
        {gSimuWords.mBusAggrFilePrefix + "B7.csv", gSimuWords.mBusAggrHeader},
        {gSimuWords.mBusSampleFilePrefix + "B7.csv", gSimuWords.mBusSampleHeader},
        {gSimuWords.mQueueLaneFileName + ".csv", gSimuWords.mQueueLaneHeader},
        {gSimuWords.mTraceBasicFileName + ".csv", gSimuWords.mTraceBasicHeader},
        {gSimuWords.mTraceFileName + ".csv", gSimuWords.mTraceHeader},
        {"/" + gSimuWords.mConditionFileName, gSimuWords.mConditionVersion},
    };
    for (const auto& [name, header] : headers)
        EXPECT_TRUE(QString::fromUtf8(readBytes(mResults + name)).startsWith(header)) << name.toStdString();
}

// The whole output follows the switches: the plug-in's own trajectory export and the lamp file
// only when switched on; the queue-counter lane file always. Texts are UTF-8 on disk.
TEST_F(ResultWriterTest, WholeOutputFollowsTheSwitches)
{
    recordLampStates(1);
    TracePlugin plugin;
    kovatest::usePlugin(&plugin);
    const QString queueFile = mResults + QString::fromUtf8("/排队计数器_车道关系.csv");

    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeToFile(mResults));
    EXPECT_TRUE(plugin.mSimulator.mlFolders.isEmpty()) << "trajectories off: the plug-in is not asked";
    EXPECT_FALSE(QFileInfo::exists(lampFile()));
    EXPECT_FALSE(QFileInfo::exists(mResults + gSimuWords.mTraceFileName + ".csv"));
    const QByteArray bytes = readBytes(queueFile);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xE6\x8E\x92\xE9\x98\x9F"))) << "UTF-8 of the header's first word";

    mConfig.recordTrace = true;
    mConfig.recordSignalLampStatus = true;
    ASSERT_TRUE(writer.writeToFile(mResults));
    EXPECT_EQ(plugin.mSimulator.mlFolders, QStringList{mResults});
    EXPECT_EQ(readLines(lampFile()).size(), 1 + lamps().size());
}

} // namespace result_writer_test
