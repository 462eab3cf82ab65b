// The junction result files: written from known results and read back (names, headers, rows,
// units), and along a run over the crossroads whose files are read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextCodec>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "CustomerSimulator.h"
#include "FileHelper.h"
#include "IVehicle.h"
#include "JunctionAlgorithm.h"
#include "JunctionCrossroadsFixture.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionRecords.h"
#include "JunctionResultFiles.h"
#include "JunctionResultImport.h"
#include "KovaModelRunFixture.h"
#include "KovaPlugin.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestCallees.h"
#include "KovaTestSupport.h"
#include "ResultFilesSupport.h"
#include "SimuInterface.h"

namespace junctiontest {
namespace {

// The lines of a result file, or one line "missing".
QStringList linesOf(const QString& path)
{
    // The list holds the header plus one entry per row, so the callers below expect a size of one
    // more than the number of rows.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("missing")};
    QTextStream stream(&file);
    // The codec has to be set before the first readLine, because the headers are Chinese text and
    // are compared character by character.
    stream.setCodec(junctionResultCodec());
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();
    return lines;
}

// Nine columns. After the interval number and its two times come the series with indicator ids 8,
// 1, 2, 7, 3 and 4, in that order, as the rows checked below show.
const QString kTurnHeader = QStringLiteral("统计时段,起始时间(s),结束时间(s),平均车速(km/h),车辆数(n),最大排队长度(m),"
                                           "最大排队车辆数(n),车均延误时间(s),平均停车次数(n)");

// Fixture for tests that fill the junction data by hand or write the files themselves, so that
// each expected field can be worked out without a simulation run.
class JunctionResultRows : public JunctionCrossroadsFixture
{
protected:
    JunctionResultImport& import() { return mImport; }
    JunctionResultImport mImport;
    void SetUp() override
    {
        JunctionCrossroadsFixture::SetUp();
        folder = kovatest::tempRoot() + QStringLiteral("/junction-rows/");
        // The tests of this fixture share one path. Leftover files would falsify the count of turn
        // files, and a leftover folder could stand where a file is to be written.
        kovatest::removeFolder(folder);
    }
    QString folder;
};

// Fills one turn, one conflict point and the PET and TTC lists in memory, writes all files in one
// call and compares their text with values worked out by hand.
TEST_F(JunctionResultRows, FilesHoldTheIntervalRowsInMetresAndKilometresPerHour)
{
    // A scale other than 1 makes a missing conversion visible: a length of 40 in the scene must
    // appear as 20 m in the file.
    setScale(0.5);
    GJunction* junction = drawJunction(20, QStringLiteral("Main/North"));
    addConnectorTurns(junction);
    gmJunctions.insert(junction->getId(), junction);
    const auto& turn = junction->junctionData->mTurnConnectors.first();
    // Keyed by indicator id, one value per interval. Speed 10 becomes 10 * 3.6 = 36 km/h and queue
    // 61 becomes 61 * 0.5 = 30.5 m. Series 3 has one value for two intervals and series 4 is
    // absent, which gives the empty fields at the ends of the rows.
    turn->turnResult->hIndicatorHistory = {{1, {5, 7}}, {8, {10, 12.5}}, {2, {40, 61}}, {7, {3, 4}}, {3, {2.5}}};

    auto point = QSharedPointer<JunctionConflictPoint>::create();
    point->id = 1;
    point->point = QPointF(100, 300);
    point->connectorId = 11;
    point->fromLinkId = 1;
    point->otherConnectorId = 12;
    // The two samples differ only in vehicle and time. In the sample file the length 8 and the
    // acceleration 2 are halved by the scale to 4 and 1, while the speed 10 is only turned into 36
    // km/h.
    const auto sample = [](int vehicle, int ms) {
        auto s = VehicleSamplePtr::create();
        s->vehicleId = vehicle;
        s->simuTimeMs = ms;
        s->roadId = 11;
        s->vehicleTypeCode = 1;
        s->length = 8;
        s->speed = 10;
        s->acce = 2;
        return s;
    };
    auto conflict = QSharedPointer<ConflictSample>::create();
    *conflict = ConflictSample{sample(1, 59500), sample(2, 59900), 59.5, 59.9};
    // The key is the end of the interval in seconds: 60 with 30 s intervals is interval 2, from 30
    // to 60. The same conflict is entered twice and counted twice, giving two sample rows and an
    // intensity of 2.
    point->mConflictSamples[60] = {conflict, conflict};
    junction->junctionData->mConflictPoints.insert(1, point);
    // The last field names the junction directly and becomes the first column of the PET row. The
    // times and the value are written with two decimals, so 59.5 reads 59.50.
    glPetEvents = {{1, 2, 59.5, 59.9, 0.4, static_cast<int>(junction->getId())}};
    // A TTC sample on a connector of the junction and one on a connector of no junction.
    const int connectorId = junction->junctionData->hConnectors.keys().first();
    // A TTC event carries a connector, not a junction, so the writer has to find the junction from
    // it. The time is in milliseconds: 42300 is written as 42.3.
    glTtcEvents = {{1, 2, 1.25, 42300, connectorId}, {3, 4, 2.0, 42300, -7}};

    // The interval is given in milliseconds, and 30000 makes the rows run 0 to 30 and 30 to 60.
    // The writer reads the global junction map and event lists, so these must be filled before the
    // call.
    ASSERT_TRUE(writeJunctionResultFiles(folder, 30000));
    const QString turnFile =
        folder +
        QStringLiteral("节点_集计数据_Main_North_%1(ID%2).csv").arg(turn->strDirectionName).arg(turn->nTurnningID);
    EXPECT_EQ(linesOf(turnFile), (QStringList{kTurnHeader, QStringLiteral("1,0,30,36,5,20,3,2.5,"),
                                              QStringLiteral("2,30,60,45,7,30.5,4,,")}))
        << "speeds in km/h, queues in metres at scale 0.5, empty fields where a series is short";
    // Every other turn writes its header only.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("节点_集计数据_*(ID*).csv")}).size(),
              junction->junctionData->mTurnConnectors.size());

    // The point (100, 300) is written as 50,150 at scale 0.5. The slash stays in the junction's
    // name here, whereas in file names it is replaced by an underscore. Lane and link numbers that
    // were not set come out as 0.
    EXPECT_EQ(linesOf(folder + QStringLiteral("冲突点静态位置.csv")).value(1),
              QStringLiteral("1,%1,Main/North,50,150,11,1,0,0,0,12,0,0,0,0").arg(junction->getId()));
    const QStringList samples = linesOf(folder + QStringLiteral("节点冲突样本数据.csv"));
    ASSERT_EQ(samples.size(), 3);
    EXPECT_TRUE(samples.first().contains(QStringLiteral("当前加速度(m/s²), 车辆ID")));
    EXPECT_EQ(samples.at(1), QStringLiteral("2,59.5,1,1,11,1,4,36,1,2,11,1,4,36,1"));
    // The single row reads: interval 2, from 30 to 60, conflict point 1, intensity 2.
    EXPECT_EQ(
        linesOf(folder + QStringLiteral("节点_集计数据_Main_North_冲突强度(节点编号%1).csv").arg(junction->getId())),
        (QStringList{QStringLiteral("统计时段,起始时间,结束时间,冲突点编号,冲突强度"), QStringLiteral("2,30,60,1,2")}));
    EXPECT_EQ(linesOf(folder + QStringLiteral("节点_样本数据_PET指标.csv")),
              (QStringList{QStringLiteral("节点ID,车辆1ID,车辆2ID,车辆1通过时间(s),车辆2通过时间(s),指标值(s)"),
                           QStringLiteral("%1,1,2,59.50,59.90,0.40").arg(junction->getId())}));
    EXPECT_EQ(linesOf(folder + QStringLiteral("节点_样本数据_TTC指标.csv")),
              (QStringList{QStringLiteral("节点ID,车辆1ID,车辆2ID,仿真时间(s),指标值(s)"),
                           QStringLiteral("%1,1,2,42.3,1.25").arg(junction->getId())}))
        << "a sample on a connector of no junction writes no row";
    // The event lists are global and outlive the test, so they are emptied to keep these rows out
    // of the files of later tests.
    glPetEvents.clear();
    glTtcEvents.clear();
}

TEST_F(JunctionResultRows, AnUnwritableFileIsSkippedAndTheOthersWritten)
{
    GJunction* junction = drawJunction(20, QStringLiteral("J"));
    addConnectorTurns(junction);
    gmJunctions.insert(junction->getId(), junction);
    const auto& turn = junction->junctionData->mTurnConnectors.first();
    // A folder where the first turn's file should be.
    ASSERT_TRUE(QDir().mkpath(
        folder + QStringLiteral("节点_集计数据_J_%1(ID%2).csv").arg(turn->strDirectionName).arg(turn->nTurnningID)));
    // The log must exist before the files are written, so that it can catch the warning about the
    // blocked file.
    resultfiles::WarningLog log;
    // The return value reports that some file failed. It does not mean that writing stopped there,
    // as the checks of the other files show.
    EXPECT_FALSE(writeJunctionResultFiles(folder, 30000));
    EXPECT_TRUE(log.mentions(QStringLiteral("无法打开文件")));
    EXPECT_EQ(linesOf(folder + QStringLiteral("节点冲突样本数据.csv")).size(), 1);
    // The last turn stands for the files that come after the blocked one. It has no results, so
    // its file holds the header alone.
    const auto& last = junction->junctionData->mTurnConnectors.last();
    EXPECT_EQ(
        linesOf(folder +
                QStringLiteral("节点_集计数据_J_%1(ID%2).csv").arg(last->strDirectionName).arg(last->nTurnningID)),
        QStringList{kTurnHeader});
}

// Writes a run folder by hand with good, odd and broken lines, then follows the import through its
// results, its skipped line count and the dialogs it raises.
TEST_F(JunctionResultRows, ImportSkipsBadLinesInOneWarningAndRefusesFoldersWithoutTurnFiles)
{
    KovaScriptedDialogs dialogs;
    // Dialogs are recorded in place of being shown, so the test can count them and read their
    // texts.
    KovaDialogService::setInstance(&dialogs);
    const QString run = folder + QStringLiteral("net.kova/20260101120000");
    ASSERT_TRUE(QDir().mkpath(run));
    // ASSERT_TRUE in here leaves only the lambda, not the test. The stream is declared after the
    // file and so is destroyed first, which flushes the text while the file is still open.
    const auto write = [&run](const QString& name, const QString& text) {
        QFile file(run + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream stream(&file);
        stream.setCodec(junctionResultCodec());
        stream << text;
    };
    // Rows 1 and 4 are kept, with "nan" and the empty field of row 1 read as 0. Row 2 is dropped
    // for its "x" and row 3 for having two fields, so each series ends up with two values.
    write(QStringLiteral("节点_集计数据_J1_东左转(ID12).csv"),
          kTurnHeader +
              QStringLiteral("\n1,0,30,nan,5,,3,2.5,1\n2,30,60,20,x,1,1,1,1\n3,60\n4,90,120,36,7,10,2,1,0\n"));
    // A turn file without rows is still a turn, and it appears among the data items.
    write(QStringLiteral("节点_集计数据_J1_南直行(ID14).csv"), kTurnHeader + QStringLiteral("\n"));
    write(QStringLiteral("节点_集计数据_J2_西右转(ID3).csv"), kTurnHeader + QStringLiteral("\n1,0,30,1,1,1,1,1,1\n"));
    // A file whose name is not that of a turn file is ignored. It neither adds a data item nor
    // counts as a skipped line.
    write(QStringLiteral("other.csv"), QStringLiteral("a,b\n"));

    ASSERT_TRUE(import().addFolder(run));
    EXPECT_FALSE(import().addFolder(run)) << "chosen already";
    EXPECT_EQ(import().dataItems(), (QStringList{"J1_东左转(ID12)", "J1_南直行(ID14)", "J2_西右转(ID3)"}));
    // File names carry the junction's name and the turn's id but no junction id, so the import
    // numbers the junctions itself: J1 becomes 1 and J2 becomes 2.
    ASSERT_EQ(import().junctions().keys(), (QList<int>{1, 2}));
    const auto turn = import().junctions().value(1)->junctionData->mTurnConnectors.value(12);
    ASSERT_TRUE(turn);
    // Direction and movement are recovered from the file name: 东 is east and 左转 is a left turn.
    EXPECT_EQ(turn->turnKey, qMakePair(int(TurnDirection::East), int(TurnDirection::Left)));
    // Speeds stay in km/h as they stand in the file. They are not turned back into the unit the
    // simulation keeps them in.
    EXPECT_EQ(turn->turnResult->hIndicatorHistory.value(8), (QVector<double>{0, 36})) << "nan read as 0";
    EXPECT_EQ(turn->turnResult->hIndicatorHistory.value(2), (QVector<double>{0, 10})) << "empty read as 0";
    // The end time of row 4, the last row that was accepted.
    EXPECT_DOUBLE_EQ(turn->turnResult->time, 120);
    EXPECT_EQ(import().skippedLines(), 2) << "a non-number and a short line";
    // One dialog covers both skipped lines, its text starting with their number. It also shows
    // that choosing the same folder again was refused without a message.
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("提示信息"));
    EXPECT_TRUE(dialogs.asked().first().text.startsWith(QStringLiteral("2 ")));

    // Emptied so that the next count covers the refused folder alone.
    dialogs.clear();
    const QString empty = folder + QStringLiteral("net.kova/20260101130000");
    ASSERT_TRUE(QDir().mkpath(empty));
    EXPECT_FALSE(import().addFolder(empty));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().text, QStringLiteral("所选文件夹没有节点_集计数据，请检查路径是否正确"));
    import().releaseFolder(run);
    // Both junctions came from the one released folder, so none is left.
    EXPECT_TRUE(import().junctions().isEmpty());
    // The scripted dialogs are a local of this test, so the service must not keep pointing at them
    // once it ends.
    KovaDialogService::setInstance(nullptr);
}

// A run over the crossroads with a junction drawn over its centre.
class JunctionRun : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        ModelRunFixture::SetUp();
        // runFolder() expects exactly one run below the network's folder, so the results of
        // earlier runs have to go first.
        kovatest::removeFolder(FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)"));
        ASSERT_TRUE(gpJunctionAlgorithm);
        junction = new GJunction(1);
        junction->mFromPoint = QPointF(kCentre - 20, kCentre - 20);
        junction->mToPoint = QPointF(kCentre + 20, kCentre + 20);
        junction->junctionData->name = QStringLiteral("Centre");
        gpScene->addItem(junction);
        // The same steps as in addTwinJunction, followed by storing the junction, entering it in
        // the global map and building its turn data. The conflict points are there after the last
        // step, before any run.
        junction->collectSections();
        junction->deriveTurns();
        junction->endEdit();
        ASSERT_TRUE(gpJunctionSqlOperate->insertJunction(junction)) << gpJunctionSqlOperate->lastError().toStdString();
        gmJunctions.insert(1, junction);
        gpJunctionAlgorithm->buildTurnData(junction);
    }
    // The run's junction result folder (the only one).
    static QString runFolder()
    {
        QDir net(FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)/model-network.kova"));
        const QStringList runs = net.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Gives an empty string unless there is exactly one run, so that a stale or second folder
        // shows up as a failure. The slash at the end lets callers append a file name directly.
        return runs.size() == 1 ? net.filePath(runs.first()) + QLatin1Char('/') : QString();
    }
    GJunction* junction = nullptr;
};

// Checks the files of a run against the arithmetic of the intervals, then imports them and
// compares every value with the one still held in memory.
TEST_F(JunctionRun, SixHundredSecondsGiveTwentyIntervalRowsPerTurn)
{
    EXPECT_FALSE(junction->junctionData->mConflictPoints.isEmpty()) << "the crossing turns cross";
    // Must be set before the run: 600 s in intervals of 30 s give the 20 rows expected below.
    gpJunctionAlgorithm->evaluationInterval = 30000;
    ASSERT_FALSE(runFor(600).isEmpty());
    const QString folder = runFolder();
    ASSERT_FALSE(folder.isEmpty());

    double vehicles = 0;
    for (const auto& turn : junction->junctionData->mTurnConnectors) {
        const QStringList lines = linesOf(
            folder +
            QStringLiteral("节点_集计数据_Centre_%1(ID%2).csv").arg(turn->strDirectionName).arg(turn->nTurnningID));
        ASSERT_EQ(lines.size(), 21) << turn->strDirectionName.toStdString();
        EXPECT_EQ(lines.first(), kTurnHeader);
        for (int r = 1; r <= 20; ++r) {
            const QStringList fields = lines.at(r).split(QLatin1Char(','));
            // split keeps empty fields, so a row has nine of them even where a value is missing.
            ASSERT_EQ(fields.size(), 9) << lines.at(r).toStdString();
            EXPECT_EQ(fields.at(0).toInt(), r);
            EXPECT_EQ(fields.at(1).toInt(), (r - 1) * 30);
            EXPECT_EQ(fields.at(2).toInt(), r * 30);
            bool isNumber = false;
            // An empty field would fail the conversion, so this also demands a vehicle count in
            // each row, even when it is 0.
            vehicles += fields.at(4).toDouble(&isNumber);
            EXPECT_TRUE(isNumber) << lines.at(r).toStdString();
        }
    }
    EXPECT_GT(vehicles, 20) << "vehicles turned through the junction";

    const QStringList intensity = linesOf(folder + QStringLiteral("节点_集计数据_Centre_冲突强度(节点编号1).csv"));
    ASSERT_NE(intensity.value(0), QStringLiteral("missing"));
    if (intensity.size() > 1)
        EXPECT_NE(linesOf(folder + QStringLiteral("节点_样本数据_PET指标.csv")).value(0), QStringLiteral("missing"))
            << "a conflict is also a PET sample";
    EXPECT_GT(linesOf(folder + QStringLiteral("冲突点静态位置.csv")).size(), 1);

    // Importing the folder gives back the written values, in the files' units but for the flow,
    // which the charts draw in veh/h: the count of each 30 s interval times 120.
    JunctionResultImport import;
    ASSERT_TRUE(import.addFolder(folder));
    EXPECT_EQ(import.networkName(), QStringLiteral("model-network"));
    ASSERT_EQ(import.junctions().size(), 1);
    GJunction* imported = import.junctions().first();
    EXPECT_EQ(imported->junctionData->name, QStringLiteral("Centre"));
    EXPECT_EQ(import.dataItems().size(), junction->junctionData->mTurnConnectors.size());
    EXPECT_EQ(import.skippedLines(), 0);
    for (const auto& turn : junction->junctionData->mTurnConnectors) {
        // Turns are matched by the id in the brackets of the file name, the only id that survives
        // the way through the files.
        const auto back = imported->junctionData->mTurnConnectors.value(turn->nTurnningID);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->turnKey, turn->turnKey);
        const auto& written = turn->turnResult->hIndicatorHistory;
        const auto& read = back->turnResult->hIndicatorHistory;
        for (int id : {1, 2, 3, 4, 7, 8}) {
            ASSERT_EQ(read.value(id).size(), 20) << id;
            for (int i = 0; i < 20; ++i) {
                double expected = written.value(id).value(i);
                // The memory holds the simulation's units, so the expected value is converted the
                // way the writer and the import do it: a count of 4 in 30 s becomes 480 veh/h. The
                // ids 3, 4 and 7 pass unchanged.
                expected = id == 8   ? speedInKmh(expected)
                           : id == 2 ? queueLengthInMetres(expected)
                           : id == 1 ? expected * 120
                                     : expected;
                // The values went through decimal text, so they are compared with a relative
                // tolerance, which becomes absolute below 1. At 480 the allowed difference is
                // 0.0048.
                EXPECT_NEAR(read.value(id).at(i), expected, 1e-5 * std::max(1.0, std::fabs(expected)))
                    << id << " " << i;
            }
        }
        EXPECT_DOUBLE_EQ(back->turnResult->time, 600);
    }

    // After the run the stores are empty and a second run starts from scratch (its folder has
    // the same start time here, so its files replace the first run's).
    EXPECT_TRUE(gSampleRecords.empty());
    EXPECT_TRUE(glTtcEvents.isEmpty());
    EXPECT_EQ(gCurrentSimuTimeMs.load(), 0);
    // 60 s give two intervals, so the file must have three lines and the series two values. Had
    // the second run added to the first, there would be 22.
    ASSERT_FALSE(runFor(60).isEmpty());
    const auto& first = junction->junctionData->mTurnConnectors.first();
    EXPECT_EQ(
        linesOf(
            folder +
            QStringLiteral("节点_集计数据_Centre_%1(ID%2).csv").arg(first->strDirectionName).arg(first->nTurnningID))
            .size(),
        3);
    EXPECT_EQ(first->turnResult->hIndicatorHistory.value(1).size(), 2);
}

// A second junction over the same area as the fixture's, so that each of its connectors lies in
// both.
GJunction* addTwinJunction(int id, const QRectF& area)
{
    // The twin goes into the scene but not into the global map or the database. Callers build its
    // turn data themselves, and enter it in the map when a run is to record it.
    auto* twin = new GJunction(id);
    twin->mFromPoint = area.topLeft();
    twin->mToPoint = area.bottomRight();
    twin->junctionData->name = QStringLiteral("Twin%1").arg(id);
    gpScene->addItem(twin);
    twin->collectSections();
    twin->deriveTurns();
    twin->endEdit();
    return twin;
}

// The conflict points of a junction, one text each: number, then both lane connectors.
QStringList conflictPointsOf(const GJunction* junction)
{
    QStringList points;
    // The texts hold the number and the links and lanes of both connectors but not the position,
    // so comparing them tests which crossing got which number.
    for (const auto& p : qAsConst(junction->junctionData->mConflictPoints))
        points << QStringLiteral("%1: %2 %3/%4-%5/%6 x %7 %8/%9-%10/%11")
                      .arg(p->id)
                      .arg(p->connectorId)
                      .arg(p->fromLinkId)
                      .arg(p->fromLaneNumber)
                      .arg(p->toLinkId)
                      .arg(p->toLaneNumber)
                      .arg(p->otherConnectorId)
                      .arg(p->otherFromLinkId)
                      .arg(p->otherFromLaneNumber)
                      .arg(p->otherToLinkId)
                      .arg(p->otherToLaneNumber);
    return points;
}

// Two runs of one network in two processes write the same files: the conflict points' numbers
// do not follow the order of a hash, whose seed differs from process to process.
TEST_F(JunctionRun, ConflictPointsAreNumberedAlikeUnderEveryHashSeed)
{
    const QStringList expected = conflictPointsOf(junction);
    // With a single point the numbering could not differ, and the comparison would prove nothing.
    ASSERT_GT(expected.size(), 1);
    const QRectF area(junction->mFromPoint, junction->mToPoint);
    int id = 2;
    for (int seed : {0, -1, -1, -1, -1}) {
        // Set before the twin is built, so that the hashes filled for it already use the new seed.
        // Seed 0 gives a fixed order, the others a random one.
        qSetGlobalQHashSeed(seed); // -1: a new random seed
        GJunction* twin = addTwinJunction(id++, area);
        gpJunctionAlgorithm->buildTurnData(twin);
        EXPECT_EQ(conflictPointsOf(twin).join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString())
            << "seed " << seed;
    }
    qSetGlobalQHashSeed(-1);
}

// A lane connector inside two junctions is sampled once: each junction's TTC rows are those of
// the run with the first junction alone.
TEST_F(JunctionRun, OverlappingJunctionsRecordEachTtcSampleOnce)
{
    const QString ttcFile = QStringLiteral("节点_样本数据_TTC指标.csv");
    ASSERT_FALSE(runFor(120).isEmpty());
    const QStringList alone = linesOf(runFolder() + ttcFile);
    // The run with one junction is the yardstick, so it needs at least one row besides the header.
    ASSERT_GT(alone.size(), 1) << "vehicles on crossing turns come close in time";

    GJunction* twin = addTwinJunction(2, QRectF(junction->mFromPoint, junction->mToPoint));
    // Without this entry the second run would not know the twin and would write rows for the first
    // junction only.
    gmJunctions.insert(2, twin);
    gpJunctionAlgorithm->buildTurnData(twin);
    ASSERT_FALSE(runFor(120).isEmpty());
    // Each sample is written once for every junction holding its connector, in junction order.
    QStringList expected{alone.first()};
    // Each row is followed by a copy with the junction number changed to 2: "1,5,7,42.3,1.25"
    // gives "2,5,7,42.3,1.25". A connector sampled once per junction would give four rows in place
    // of these two.
    for (int i = 1; i < alone.size(); ++i)
        expected << alone.at(i) << QStringLiteral("2") + alone.at(i).mid(alone.at(i).indexOf(QLatin1Char(',')));
    EXPECT_EQ(linesOf(runFolder() + ttcFile).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}

} // namespace
TEST_F(JunctionRun, ResultFilesAreTheSameOnOneAndFourWorkers)
{
    gpJunctionAlgorithm->evaluationInterval = 30000;
    const QString junctionResults = FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)");
    const auto files = expectRunsAlikeOnOneAndFourWorkers(300, {junctionResults});
    // Guards against an empty comparison: if the run had written no junction files, there would be
    // nothing to differ and the check above would still pass.
    EXPECT_TRUE(std::any_of(files.keyBegin(), files.keyEnd(), [&](const QString& name) {
        return name.startsWith(junctionResults);
    })) << "the junction's own files were compared";
}

// Looks, in the step an interval starts, at the connector samples the junction model took of the
// vehicles on connectors (simulation manager thread, after the model's step).
class IntervalStartWatcher : public CustomerSimulator
{
public:
    // The interval must equal the algorithm's evaluationInterval, otherwise the watcher looks at
    // steps in which no interval starts.
    explicit IntervalStartWatcher(int intervalMs) : mIntervalMs(intervalMs) {}
    // At the start of an interval, compares the vehicles now on connectors with the ids in the
    // sample records. In every step it also notes which vehicles are on a link, for use in later
    // steps.
    void afterOneStep() override
    {
        SimuInterface* simu = gpKovaInterface->simuInterface();
        const int now = int(simu->simuTimeIntervalWithAcceMutiples());
        const QList<IVehicle*> vehicles = simu->allVehiStarted();
        // The start of the simulation is left out. Other intervals count when a step falls exactly
        // on a multiple, such as 30000 or 60000 ms.
        if (now > 0 && now % mIntervalMs == 0) {
            QSet<int> sampled;
            {
                // The records are shared with other threads. Only the ids are copied under the
                // lock, which is released before the vehicles are gone through.
                std::lock_guard<std::mutex> lock(gSampledDataMutex);
                for (const ConnectorSampleRecord& record : gSampleRecords.onConnectors)
                    sampled.insert(record.sample.vehicleId);
            }
            for (IVehicle* vehicle : vehicles)
                if (!vehicle->roadIsLink() && mSeenOnLink.contains(int(vehicle->id()))) {
                    // Only vehicles seen on a link in an earlier step get here, so one that has
                    // been on a connector since it first appeared is not counted.
                    ++onConnectors;
                    missed += sampled.contains(int(vehicle->id())) ? 0 : 1;
                }
        }
        for (IVehicle* vehicle : vehicles)
            if (vehicle->roadIsLink())
                mSeenOnLink.insert(int(vehicle->id()));
    }
    // The missed vehicles are a part of these, so a missed count of 0 means something only when
    // this one is above 0.
    int onConnectors = 0;
    int missed = 0;

private:
    int mIntervalMs;
    // Ids are added and never removed, so a vehicle stays known after it has left its link.
    QSet<int> mSeenOnLink;
};

TEST_F(JunctionRun, AVehicleOnAConnectorWhenAnIntervalStartsIsSampledInIt)
{
    gpJunctionAlgorithm->evaluationInterval = 30000;
    class Plugin : public KovaPlugin
    {
    public:
        CustomerSimulator* customerSimulator() override { return &watcher; }
        IntervalStartWatcher watcher{30000};
    } plugin;
    // The plugin and its watcher are locals of the test and must stay alive for the whole run, as
    // the simulation calls into them after its steps.
    kovatest::usePlugin(&plugin);
    const QString results = runFor(300);
    // Taken out before the assertion, which may leave the test early, so that no pointer to the
    // local plugin stays behind.
    kovatest::usePlugin(nullptr);
    ASSERT_FALSE(results.isEmpty());
    EXPECT_GT(plugin.watcher.onConnectors, 0) << "vehicles were crossing when intervals started";
    EXPECT_EQ(plugin.watcher.missed, 0) << "of " << plugin.watcher.onConnectors;
}

} // namespace junctiontest
