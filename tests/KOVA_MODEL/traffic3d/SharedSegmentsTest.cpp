// The segments an external 3D viewer reads, checked from a child process that shares the test's
// temporary folder (Qt makes the System V keys from files there): after a load each network
// segment holds one JSON object of exactly its size, the segments that carry nothing do not
// exist, a second load replaces the texts, a run's end leaves the global-info frame, and a
// reader that keeps a segment attached makes the next write of it fail with a log line until it
// lets go; another workbench that holds the names gets none of them written into (said once) until
// it ends. The lamp frames' batches and the file export of any object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QStringList>

#include "CustomerSimulator.h"
#include "FileHelper.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestSupport.h"
#include "LampStandardManager.h"
#include "NetInterface.h"
#include "SharedSegment.h"
#include "SharedSegmentClaim.h"
#include "SimuInterface.h"
#include "Traffic3DFixture.h"

namespace shared_segments_test {

using traffic3d_test::Traffic3DFixture;

// What a viewer reads from the segment: its text, or an error when it does not exist.
struct Read
{
    bool exists = false;
    QByteArray text;
};

Read readSegment(const QString& key)
{
    QProcess reader;
    reader.start(QStringLiteral(KOVA_SEGMENT_READER), {QStringLiteral("read"), key});
    EXPECT_TRUE(reader.waitForFinished(10000)) << key.toStdString();
    Read read;
    read.exists = reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
    read.text = reader.readAllStandardOutput();
    return read;
}

QJsonObject parsed(const Read& read)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(read.text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

// A segment of the key with the text, left by a child that ends without letting go of it, as a
// killed process leaves one: the system keeps it, attached by nobody.
void abandonSegment(const QString& key, const QString& text)
{
    QProcess abandon;
    abandon.start(QStringLiteral(KOVA_SEGMENT_READER), {QStringLiteral("abandon"), key, text});
    ASSERT_TRUE(abandon.waitForFinished(10000));
    ASSERT_EQ(abandon.exitCode(), 0);
}

// The segment reader run as a child with the arguments, until release(): ready() once it printed
// the line it prints when it holds what it was asked to.
class SegmentChild
{
public:
    SegmentChild(const QStringList& arguments, const QByteArray& readyLine)
    {
        mProcess.start(QStringLiteral(KOVA_SEGMENT_READER), arguments);
        mReady = mProcess.waitForReadyRead(10000) && mProcess.readLine().trimmed() == readyLine;
    }
    ~SegmentChild() { release(); }
    bool ready() const { return mReady; }
    void release()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.write("\n");
        mProcess.closeWriteChannel();
        EXPECT_TRUE(mProcess.waitForFinished(10000));
    }

private:
    QProcess mProcess;
    bool mReady = false;
};

// Keeps a segment attached in a child process until release().
class Holder : public SegmentChild
{
public:
    explicit Holder(const QString& key) : SegmentChild({QStringLiteral("hold"), key}, "attached") {}
    bool attached() const { return ready(); }
};

// Another workbench in a child process: holds the claim on the names and the segments of keys
// with its text until release().
class OtherWorkbench : public SegmentChild
{
public:
    OtherWorkbench(const QByteArray& text, const QStringList& keys)
        : SegmentChild(QStringList{QStringLiteral("own"), SharedSegmentClaim::defaultKey(), QString::fromLatin1(text)} +
                           keys,
                       "owned")
    {}
    bool owned() const { return ready(); }
};

// The warnings and debug lines written while it lives.
class LogLines
{
public:
    LogLines() { sLines = this, mPrevious = qInstallMessageHandler(&LogLines::keep); }
    ~LogLines()
    {
        qInstallMessageHandler(mPrevious);
        sLines = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&mMutex);
        return mLines;
    }
    int containing(const QString& text) const { return lines().filter(text).size(); }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (!sLines)
            return;
        QMutexLocker lock(&sLines->mMutex);
        sLines->mLines << message;
    }
    static LogLines* sLines;
    QtMessageHandler mPrevious = nullptr;
    mutable QMutex mMutex;
    QStringList mLines;
};
LogLines* LogLines::sLines = nullptr;

const char* const kNetworkSegments[] = {"jsonObjectBaseInfo", "jsonObjectLINK", "jsonObjectConnector",
                                        "jsonStringConnAreaQSharedMemory", "jsonStringNetQSharedMemory"};

TEST_F(Traffic3DFixture, AfterALoadAViewerReadsEveryNetworkSegmentAsOneObject)
{
    reload();
    for (const char* name : kNetworkSegments) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(net().segment(QLatin1String(name)));
        EXPECT_EQ(net().segment(QLatin1String(name))->key(), QLatin1String(name)) << "the key is the name";
        const Read read = readSegment(QLatin1String(name));
        ASSERT_TRUE(read.exists);
        parsed(read);
    }
    const QJsonObject links = parsed(readSegment(QStringLiteral("jsonObjectLINK")));
    EXPECT_EQ(links, net().exportLinksToJsonObj());
    EXPECT_EQ(parsed(readSegment(QStringLiteral("jsonObjectConnector"))), net().exportConnsToJsonObj());
    EXPECT_EQ(parsed(readSegment(QStringLiteral("jsonStringConnAreaQSharedMemory"))), net().exportConnAreasToJsonObj());
    QJsonObject base = net().exportBaseInfo();
    base.remove(QStringLiteral("pluginLocation"));
    EXPECT_EQ(parsed(readSegment(QStringLiteral("jsonObjectBaseInfo"))), base);
    const Read network = readSegment(QStringLiteral("jsonStringNetQSharedMemory"));
    EXPECT_EQ(network.text, net().getNetJsonString()) << "the segment holds exactly the text's bytes";
    EXPECT_EQ(parsed(network).keys(), (QStringList{"CONNECTOR", "LINK", "ROADWORKZONE", "SCALE"}));
    EXPECT_EQ(parsed(network).value(QStringLiteral("LINK")).toObject(), links);

    // Named, but never filled.
    EXPECT_FALSE(readSegment(QStringLiteral("jsonObjectBkgMap")).exists);
    EXPECT_FALSE(readSegment(QStringLiteral("jsonStringLampStandard")).exists);

    // A second load replaces every text.
    ASSERT_TRUE(gpKovaInterface->netInterface()->createLink({{0, 30000}, {300, 30000}}, 1));
    reload();
    const QJsonObject again = parsed(readSegment(QStringLiteral("jsonObjectLINK")));
    EXPECT_EQ(again.value(QStringLiteral("linkCount")).toInt(), links.value(QStringLiteral("linkCount")).toInt() + 1);
    EXPECT_EQ(
        parsed(readSegment(QStringLiteral("jsonStringNetQSharedMemory"))).value(QStringLiteral("LINK")).toObject(),
        again);
}

TEST_F(Traffic3DFixture, AReaderHoldingASegmentBlocksItsNextWriteUntilItLetsGo)
{
    reload();
    ASSERT_TRUE(gpKovaInterface->netInterface()->createLink({{0, 30000}, {300, 30000}}, 1));
    const QJsonObject before = parsed(readSegment(QStringLiteral("jsonObjectLINK")));
    {
        Holder holder(QStringLiteral("jsonObjectLINK"));
        ASSERT_TRUE(holder.attached());
        LogLines log;
        reload();
        EXPECT_EQ(log.containing(QStringLiteral("SharedMemory create failed: jsonObjectLINK")), 1)
            << log.lines().join('\n').toStdString();
        EXPECT_EQ(log.containing(QStringLiteral("another process holds it")), 1) << "why it failed";
        EXPECT_EQ(log.containing(QStringLiteral("SharedMemory create failed")), 1) << "the other segments were written";
        // Held on through further writes: said once, not at every write.
        reload();
        reload();
        EXPECT_EQ(log.containing(QStringLiteral("SharedMemory create failed")), 1)
            << log.lines().join('\n').toStdString();
        // The held segment still holds the old text; the others are new.
        EXPECT_EQ(parsed(readSegment(QStringLiteral("jsonObjectLINK"))), before);
        EXPECT_EQ(parsed(readSegment(QStringLiteral("jsonStringNetQSharedMemory"))).value(QStringLiteral("LINK")),
                  net().exportLinksToJsonObj());
        holder.release();
    }
    EXPECT_FALSE(readSegment(QStringLiteral("jsonObjectLINK")).exists) << "gone with its last reader";
    LogLines log;
    reload();
    EXPECT_EQ(log.containing(QStringLiteral("SharedMemory")), 0) << log.lines().join('\n').toStdString();
    // Once written again, the next refusal is said again.
    {
        Holder again(QStringLiteral("jsonObjectLINK"));
        ASSERT_TRUE(again.attached());
        reload();
        EXPECT_EQ(log.containing(QStringLiteral("SharedMemory create failed: jsonObjectLINK")), 1);
        again.release();
    }
    reload();
    EXPECT_EQ(parsed(readSegment(QStringLiteral("jsonObjectLINK"))), net().exportLinksToJsonObj());
}

// A second workbench on the machine, started while another holds the viewer's names: it writes
// none of them, network or run frames (a viewer reads the first one's network whole, never half of
// each), and says so once, clearly, however often it would write; once the other has ended, its
// next load hands its own network over.
TEST_F(Traffic3DFixture, AnotherWorkbenchHoldingTheNamesGetsNoneOfThemWrittenIntoAndHearsOfItOnce)
{
    // This workbench as it starts while the other runs: its plug-in made after the other's claim.
    releaseModels();
    QStringList keys;
    for (const char* name : kNetworkSegments)
        keys << QLatin1String(name);
    keys << QStringLiteral("jsonObjectSomeGlobalInfo");
    // One of the names left by a process killed earlier: the other workbench takes it over, as any
    // workbench's write does (the system keys segments by the key file's inode, which a later file
    // of any name may reuse, so such a segment can meet any key).
    ASSERT_NO_FATAL_FAILURE(abandonSegment(keys.first(), QStringLiteral("{\"old\":1}")));
    {
        OtherWorkbench other("{\"other\":1}", keys);
        ASSERT_TRUE(other.owned());
        LogLines log;
        createModels();
        mPlugin = dynamic_cast<VynTraffic3DPlugin*>(gpModelManager->findModel(ModelTypes::kova3DModel));
        ASSERT_TRUE(mPlugin);
        reload();
        reload();
        simulator().shareSomeGlobalInfo(7);
        EXPECT_EQ(log.containing(QStringLiteral("another workbench")), 1) << log.lines().join('\n').toStdString();
        EXPECT_EQ(log.containing(QStringLiteral("does not hand its network over")), 1);
        EXPECT_EQ(log.containing(QStringLiteral("SharedMemory create failed")), 0)
            << log.lines().join('\n').toStdString();
        for (const QString& key : keys)
            EXPECT_EQ(readSegment(key).text, QByteArray("{\"other\":1}")) << key.toStdString();
        other.release();
    }
    LogLines log;
    reload();
    EXPECT_EQ(log.lines().filter(QStringLiteral("SharedMemory")), QStringList());
    EXPECT_EQ(parsed(readSegment(QStringLiteral("jsonObjectLINK"))), net().exportLinksToJsonObj());
    EXPECT_EQ(readSegment(QStringLiteral("jsonStringNetQSharedMemory")).text, net().getNetJsonString());
}

// A key of this test process's own, so that runs of the tests side by side on one machine never
// meet in a segment.
static QString keyOfThisProcess(const char* name)
{
    return QString::fromLatin1(name) + QString::number(QCoreApplication::applicationPid());
}

TEST(SharedSegmentWrites, EachWriteReplacesTheSegmentByOneOfTheTextsSize)
{
    const QString key = keyOfThisProcess("kovaTestSegment");
    SharedSegment segment(key);
    EXPECT_FALSE(readSegment(key).exists);
    for (const QByteArray& text : {QByteArray("{\"a\":1234567}"), QByteArray("{}"), QByteArray("{\"b\":[1,2,3]}")}) {
        EXPECT_EQ(segment.write(text), SharedSegment::Outcome::Written);
        EXPECT_EQ(readSegment(key).text, text);
    }
    EXPECT_TRUE(segment.release());
    EXPECT_FALSE(segment.isAttached());
    EXPECT_FALSE(readSegment(key).exists);
}

// A segment left by a process that was killed (the system keeps it, attached by nobody) must not
// block the key for good: the next write replaces it. One a reader holds still blocks (above).
TEST(SharedSegmentWrites, ASegmentLeftByAKilledProcessIsReplacedByTheNextWrite)
{
    const QString key = keyOfThisProcess("kovaLeftSegment");
    ASSERT_NO_FATAL_FAILURE(abandonSegment(key, QStringLiteral("{\"old\":1}")));
    // (Not read here: a reader's detach would remove the segment, as nobody else holds it.)

    SharedSegment segment(key);
    EXPECT_EQ(segment.write("{\"new\":2}"), SharedSegment::Outcome::Written);
    EXPECT_EQ(readSegment(key).text, QByteArray("{\"new\":2}"));
    EXPECT_TRUE(segment.release());
    EXPECT_FALSE(readSegment(key).exists);
}

TEST_F(Traffic3DFixture, ARunsEndLeavesTheGlobalInfoFrame)
{
    EXPECT_FALSE(readSegment(QStringLiteral("jsonObjectSomeGlobalInfo")).exists);
    runFor(40);
    const Read read = readSegment(QStringLiteral("jsonObjectSomeGlobalInfo"));
    ASSERT_TRUE(read.exists);
    const QJsonObject frame = parsed(read);
    EXPECT_EQ(frame, (QJsonObject{{"frameNumber", 0},
                                  {"framePerSecond", 5}, // the run's accuracy (the fixture's runs take 5)
                                  {"infoType", "globalInfo"},
                                  {"selectedVehi", QJsonObject{{"vehiId", 0}}}}));
    EXPECT_FALSE(read.text.contains('\n')) << "compact";
    EXPECT_EQ(simulator().lastFrameNumber(), 0);
    // The frames nothing in the system writes: the vehicle trace is always "{}".
    EXPECT_TRUE(simulator().shareVehiTrace().isEmpty());
    EXPECT_EQ(readSegment(QStringLiteral("jsonObjectVehiTrace")).text, QByteArray("{}"));
}

TEST_F(Traffic3DFixture, TheLampFramesCoverTheLastFiveBatches)
{
    const QJsonObject history = simulator().shareTrafficLight();
    const long batch = gpKovaInterface->simuInterface()->batchNumber();
    EXPECT_EQ(history.value(QStringLiteral("infoType")).toString(), QStringLiteral("trafficLight"));
    const QJsonArray frames = history.value(QStringLiteral("frames")).toArray();
    ASSERT_EQ(history.value(QStringLiteral("frameCount")).toInt(), 5);
    ASSERT_EQ(frames.size(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(frames.at(k).toObject().value(QStringLiteral("frameNumber")).toInt(), batch - 4 + k);
    EXPECT_EQ(parsed(readSegment(QStringLiteral("jsonStringTrafficLight"))), history);
    const QJsonObject current = simulator().shareCurrTrafficLight();
    EXPECT_EQ(QJsonDocument::fromJson(simulator().currTrafficLight()).object(), current);
    const Read indented = readSegment(QStringLiteral("jsonCurrStringTrafficLight"));
    EXPECT_TRUE(indented.text.contains('\n'));
    EXPECT_EQ(parsed(indented), current);
}

// Takes the lamp history frame at one batch of a run, and each pole's colours at batch 0, before
// any colour was computed.
class HistoryTaker : public CustomerSimulator
{
public:
    explicit HistoryTaker(VynSimulator* simulator) : mpSimulator(simulator) {}
    void afterOneStep() override
    {
        if (gpKovaInterface->simuInterface()->batchNumber() != 100 || !mHistory.isEmpty())
            return;
        mHistory = mpSimulator->shareTrafficLight();
        for (const LampStandard* pole : mpSimulator->vynNet()->lampStandardManager()->allStandards())
            mFirstBatch << VynSimulator::calcColorForLampStandard(*pole, 0);
        mTime = gpKovaInterface->simuInterface()->timeOnBatchNumber(96);
    }
    VynSimulator* mpSimulator;
    QJsonObject mHistory;
    QList<QJsonObject> mFirstBatch;
    qint64 mTime = -1;
};

class HistoryPlugin : public KovaPlugin
{
public:
    explicit HistoryPlugin(VynSimulator* simulator) : mTaker(simulator) {}
    CustomerSimulator* customerSimulator() override { return &mTaker; }
    HistoryTaker mTaker;
};

TEST_F(Traffic3DFixture, DuringARunTheLampHistoryHoldsEachPolesColoursOfItsBatches)
{
    addLaneLamps();
    HistoryPlugin plugin(&simulator());
    kovatest::usePlugin(&plugin);
    runFor(40);
    kovatest::usePlugin(nullptr);
    const QJsonArray frames = plugin.mTaker.mHistory.value(QStringLiteral("frames")).toArray();
    ASSERT_EQ(frames.size(), 5);
    EXPECT_EQ(frames.first().toObject().value(QStringLiteral("frameNumber")).toInt(), 96);
    EXPECT_EQ(frames.first().toObject().value(QStringLiteral("time")).toVariant().toLongLong(), plugin.mTaker.mTime);
    int coloured = 0;
    for (const QJsonValue& frame : frames) {
        const QJsonArray poles = frame.toObject().value(QStringLiteral("lampStandardColors")).toArray();
        ASSERT_EQ(frame.toObject().value(QStringLiteral("lampStandardCount")).toInt(), 4);
        ASSERT_EQ(poles.size(), 4);
        for (const QJsonValue& pole : poles) {
            const QJsonObject p = pole.toObject();
            EXPECT_EQ(p.keys(), (QStringList{"left", "leftCountdown", "name", "right", "rightCountdown", "straight",
                                             "straightCountdown"}));
            coloured += p.value(QStringLiteral("straight")).toString() != QLatin1String("gray");
        }
    }
    EXPECT_EQ(coloured, 20) << "every pole has a colour in force at each of the last five batches";
    // The countdowns run down from batch to batch (no colour changes within five batches here).
    const auto countdown = [&frames](int k) {
        return frames.at(k)
            .toObject()
            .value(QStringLiteral("lampStandardColors"))
            .toArray()
            .first()
            .toObject()
            .value(QStringLiteral("straightCountdown"))
            .toInt();
    };
    if (countdown(0) > 1000)
        EXPECT_EQ(countdown(0) - countdown(4), 4 * 1000 / 5) << "four batches of 200 ms";
    // Nothing was computed before the run's first batch.
    ASSERT_EQ(plugin.mTaker.mFirstBatch.size(), 4);
    for (const QJsonObject& pole : plugin.mTaker.mFirstBatch) {
        EXPECT_EQ(pole.value(QStringLiteral("straight")).toString(), QStringLiteral("gray"));
        EXPECT_EQ(pole.value(QStringLiteral("straightCountdown")).toInt(), 0);
    }
}

TEST_F(Traffic3DFixture, AnyObjectCanBeExportedIntoAStampedResultFolder)
{
    ASSERT_TRUE(simulator().exportJsonDataToJsonFile(QJsonObject{{"k", 1}}, QStringLiteral("frame")));
    QDir top(kovatest::baseDir() + QStringLiteral("SimuResult"));
    QStringList found;
    for (const QString& network : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& stamp : QDir(top.filePath(network)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFile::exists(top.filePath(network) + '/' + stamp + QStringLiteral("/frame.json"))) {
                found << stamp;
                QFile file(top.filePath(network) + '/' + stamp + QStringLiteral("/frame.json"));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), QByteArray("{\"k\":1}"));
            }
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().size(), 14) << "yyyyMMddhhmmss";
}

} // namespace shared_segments_test
