// The headless host, as kovari_offscreen and headless scripts use it, with no window library: a
// copy of every shipped sample is read through the network document with the plug-in's hooks in
// the read's order and left as it was on disk; a run after the read follows the workspace's run
// settings and the configuration's period and writes its results (beside the network without a
// workspace, never into the libraries' folder); a file that is no network is
// refused through the dialog service, Qt's texts in it in the window's language; a run control a
// plug-in asks for from inside a run control waits until that one has returned.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "CustomerNet.h"
#include "CustomerSimulator.h"
#include "FileHelper.h"
#include "GraphicsScene.h"
#include "HeadlessHost.h"
#include "IAccidentZone.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "IBusStationLine.h"
#include "ILane.h"
#include "ILimitedZone.h"
#include "ILink.h"
#include "IParkingDecisionPoint.h"
#include "IPedestrianCrossWalkRegion.h"
#include "IPedestrianSideWalkRegion.h"
#include "IPedestrianStairRegion.h"
#include "IRoadWorkZone.h"
#include "ITollDecisionPoint.h"
#include "ITollLane.h"
#include "ITollPoint.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaFullFolder.h"
#include "KovaGlobals.h"
#include "KovaTestCluster.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "NetInterface.h"
#include "ResultTextFile.h"
#include "ScriptValueBounds.h"
#include "SimuInterface.h"
#include "SimuResultWriter.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "SteppedRunClock.h"

namespace headlesstest {

// Every hook the plug-in hears, in order; the simulator's callbacks may act through the host.
struct HookLog
{
    QStringList calls;
    QString resultDir;
    std::function<void()> onAfterStart;
};

class LoggingNet : public CustomerNet
{
public:
    explicit LoggingNet(HookLog& log) : mLog(log) {}
    void beforeLoadNet() override { mLog.calls << QStringLiteral("beforeLoadNet"); }
    void afterLoadNet() override
    {
        mLog.calls << QStringLiteral("afterLoadNet links %1").arg(gpScene ? gpScene->mlGLink.size() : -1);
    }

private:
    HookLog& mLog;
};

class LoggingSimulator : public CustomerSimulator
{
public:
    explicit LoggingSimulator(HookLog& log) : mLog(log) {}
    void afterStart() override
    {
        mLog.calls << QStringLiteral("afterStart");
        if (mLog.onAfterStart)
            mLog.onAfterStart();
    }
    void writeSimuResult(QString dataDir) override { mLog.resultDir = dataDir; }
    void afterStop() override { mLog.calls << QStringLiteral("afterStop"); }

private:
    HookLog& mLog;
};

class LoggingPlugin : public KovaPlugin
{
public:
    explicit LoggingPlugin(HookLog& log) : KovaPlugin(QStringLiteral("headlessTest")), mNet(log), mSimulator(log) {}
    CustomerNet* customerNet() override { return &mNet; }
    CustomerSimulator* customerSimulator() override { return &mSimulator; }

private:
    LoggingNet mNet;
    LoggingSimulator mSimulator;
};

// Every box is recorded and answered as closing it would be.
class RecordingDialogs : public KovaDialogService
{
public:
    QStringList texts;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        texts << request.text;
        return defaultAnswer(request);
    }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs one statement on the SQLite file through a connection of its own.
bool execSql(const QString& path, const char* sql)
{
    const QString name = QStringLiteral("headless-test-sql");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(QString::fromUtf8(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

class HeadlessHostTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mWorkspace = kovatest::tempRoot() + QStringLiteral("/workspace");
        ASSERT_TRUE(QDir().mkpath(mWorkspace));
        KovaDialogService::setInstance(&mDialogs);
    }
    void TearDown() override { KovaDialogService::setInstance(nullptr); }

    QString copyOfSample(const QString& name)
    {
        const QString copy = kovatest::tempRoot() + QLatin1Char('/') + name;
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + name, copy)) << qPrintable(name);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

    QJsonObject config(bool runAfterRead, int seconds = 30) const
    {
        return {{QStringLiteral("__workspace"), mWorkspace},
                {QStringLiteral("__simuafterload"), runAfterRead},
                {QStringLiteral("__accemultiples"), 100},
                {QStringLiteral("__simutimeinterval"), seconds}};
    }

    // The logging plug-in loaded, the network read and the run it starts (the configuration asks
    // for one after the read) going on the stepped clock.
    void readAndRun(HeadlessHost& host, wintest::SteppedRunClock& clock, const QString& network)
    {
        host.run().setClock(&clock);
        ASSERT_TRUE(host.loadPluginFromMem(new LoggingPlugin(mLog)));
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
        ASSERT_TRUE(host.run().isRunning()) << "the configuration asked for a run after the read";
    }

    QString mWorkspace;
    RecordingDialogs mDialogs;
    HookLog mLog;
};

TEST_F(HeadlessHostTest, EverySampleIsReadWithThePluginHooksInOrderAndLeftAsItWasOnDisk)
{
    const QStringList samples =
        QDir(QStringLiteral(KOVA_EXAMPLES_DIR)).entryList({QStringLiteral("*.kova")}, QDir::Files);
    ASSERT_GE(samples.size(), 8);
    for (const QString& sample : samples) {
        SCOPED_TRACE(sample.toStdString());
        const QString network = copyOfSample(sample);
        const QByteArray before = contents(network);
        mLog = HookLog();
        {
            HeadlessHost host(config(false));
            ASSERT_EQ(gpKovaInterface, &host);
            ASSERT_TRUE(host.loadPluginFromMem(new LoggingPlugin(mLog)));
            host.initData();
            ASSERT_TRUE(host.openNetFile(network));
            EXPECT_TRUE(host.unreadRows().isEmpty()) << qPrintable(host.unreadRows().join('|'));
            ASSERT_EQ(mLog.calls.size(), 2) << qPrintable(mLog.calls.join('|'));
            EXPECT_EQ(mLog.calls.at(0), QStringLiteral("beforeLoadNet"));
            // The plug-in hears of the read once its items are in the scene.
            EXPECT_TRUE(mLog.calls.at(1).startsWith(QStringLiteral("afterLoadNet links ")));
            EXPECT_NE(mLog.calls.at(1), QStringLiteral("afterLoadNet links 0"));
            EXPECT_FALSE(host.run().isRunning());
        }
        EXPECT_EQ(gpKovaInterface, nullptr);
        EXPECT_EQ(gpKovaPlugin, nullptr);
        EXPECT_EQ(gpScene, nullptr);
        EXPECT_TRUE(contents(network) == before) << "the read or the host's end changed the file";
        EXPECT_TRUE(mDialogs.texts.isEmpty()) << qPrintable(mDialogs.texts.join('|'));
    }
}

// Once a network is read, the snapshot file the configuration names reaches the cluster library as
// its bytes; without the name nothing is handed over.
TEST_F(HeadlessHostTest, TheSnapshotTheConfigurationNamesReachesTheClusterOnceTheNetworkIsRead)
{
    struct Cluster : kovatest::NullCluster
    {
        bool loadSnapshot(const QString& data) override
        {
            loaded.append(data.toLatin1());
            return true;
        }
        QList<QByteArray> loaded;
    };
    const QByteArray bytes("\x00\x01snapshot\xff", 12);
    const QString snapshot = kovatest::tempRoot() + QStringLiteral("/read.snapshot");
    {
        QFile file(snapshot);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const struct
    {
        const char* what;
        bool named;
    } cases[] = {{"no snapshot named", false}, {"a snapshot named", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Cluster cluster;
        gpKovaCluster = &cluster;
        QJsonObject withSnapshot = config(false);
        if (c.named)
            withSnapshot.insert(QStringLiteral("__snapshotfilepath"), snapshot);
        {
            HeadlessHost host(withSnapshot);
            host.initData();
            EXPECT_TRUE(cluster.loaded.isEmpty()) << "before the read";
            EXPECT_TRUE(host.openNetFile(copyOfSample(QStringLiteral("crossroads.kova"))));
        }
        gpKovaCluster = nullptr;
        ASSERT_EQ(cluster.loaded.size(), c.named ? 1 : 0);
        if (c.named)
            EXPECT_EQ(cluster.loaded.first(), bytes);
    }
}

// The workspace's "config.json" chooses the trajectory columns of the run after the read (the
// network's own settings switch the trajectories on); a workspace without one gets the file made
// and every column.
TEST_F(HeadlessHostTest, TheRunAfterTheReadFollowsTheWorkspaceSettingsAndThePeriod)
{
    const QStringList columns = SimuResultWriter::traceColumnNames();
    ASSERT_GE(columns.size(), 3);
    const QString two = columns.at(0) + QLatin1Char(',') + columns.at(2);
    struct Case
    {
        const char* name;
        QByteArray config; // empty: no file
        QString header;
    };
    const Case cases[] = {
        {"two columns", QJsonDocument(QJsonObject{{QStringLiteral("__traceheader"), two + QLatin1Char('\n')}}).toJson(),
         two},
        {"no column key", QByteArrayLiteral("{}"), columns.join(QLatin1Char(','))},
        {"no file", QByteArray(), columns.join(QLatin1Char(','))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kovatest::removeFolder(mWorkspace);
        ASSERT_TRUE(QDir().mkpath(mWorkspace));
        const QString settings = mWorkspace + QStringLiteral("/config.json");
        if (!c.config.isEmpty()) {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.config);
        }
        const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
        mLog = HookLog();
        wintest::SteppedRunClock clock;
        HeadlessHost host(config(true, 30));
        host.run().setClock(&clock);
        ASSERT_TRUE(host.loadPluginFromMem(new LoggingPlugin(mLog)));
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
        ASSERT_TRUE(host.run().isRunning()) << "the configuration asked for a run after the read";
        host.run().exec();
        EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 30);
        EXPECT_EQ(mLog.calls.mid(2), (QStringList{QStringLiteral("afterStart"), QStringLiteral("afterStop")}));
        ASSERT_FALSE(mLog.resultDir.isEmpty());
        EXPECT_TRUE(QDir::cleanPath(mLog.resultDir).startsWith(mWorkspace + QStringLiteral("/SimuResult/")))
            << qPrintable(mLog.resultDir);
        const QList<QByteArray> lines =
            contents(QDir(mLog.resultDir).filePath(QStringLiteral("轨迹_车辆轨迹.csv"))).split('\n');
        ASSERT_GT(lines.size(), 2) << "no trajectories";
        EXPECT_EQ(QString::fromUtf8(lines.first()).trimmed(), c.header);
        EXPECT_TRUE(QJsonDocument::fromJson(contents(settings)).isObject());
    }
}

// Without a workspace a script's base folder is the system's libraries' folder (the build's bin/, an
// install's lib/kovari): a config.json left there (by another run, with that machine's folders)
// steers no run and none is made; the results, trajectories among them, go beside the network file.
TEST_F(HeadlessHostTest, WithoutAWorkspaceTheRunWritesBesideItsNetworkAndNothingInTheLibrariesFolder)
{
    const QStringList columns = SimuResultWriter::traceColumnNames();
    ASSERT_GE(columns.size(), 3);
    const QString libraries = kovatest::tempRoot() + QStringLiteral("/libraries/");
    const QString elsewhere = kovatest::tempRoot() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(libraries));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QByteArray stale = QJsonDocument(QJsonObject{{QStringLiteral("__tracedirpath"), elsewhere},
                                                       {QStringLiteral("__signallampstatusdirpath"), elsewhere},
                                                       {QStringLiteral("__traceheader"), columns.at(0) + "\n"}})
                                 .toJson();
    {
        QFile file(libraries + QStringLiteral("config.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stale);
    }
    FileHelper::setLibraryBaseDirPath(libraries);
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    QJsonObject settings = config(true, 30);
    settings.remove(QStringLiteral("__workspace"));
    wintest::SteppedRunClock clock;
    {
        HeadlessHost host(settings);
        readAndRun(host, clock, network);
        if (HasFatalFailure())
            return;
        host.run().exec();
    }
    const QString beside = QFileInfo(network).absolutePath() + QStringLiteral("/SimuResult/crossroads.kova/");
    ASSERT_TRUE(QDir::cleanPath(mLog.resultDir).startsWith(beside)) << qPrintable(mLog.resultDir);
    const QList<QByteArray> lines =
        contents(QDir(mLog.resultDir).filePath(QStringLiteral("轨迹_车辆轨迹.csv"))).split('\n');
    ASSERT_GT(lines.size(), 2) << "no trajectories beside the network";
    EXPECT_EQ(QString::fromUtf8(lines.first()).trimmed(), columns.join(QLatin1Char(',')));
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_EQ(QDir(libraries).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"config.json"});
    EXPECT_EQ(contents(libraries + QStringLiteral("config.json")), stale);
}

TEST_F(HeadlessHostTest, AFileThatIsNoNetworkIsRefusedThroughTheDialogService)
{
    const QString text = kovatest::tempRoot() + QStringLiteral("/text.kova");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a network\n");
    }
    HeadlessHost host(config(true));
    ASSERT_TRUE(host.loadPluginFromMem(new LoggingPlugin(mLog)));
    host.initData();
    EXPECT_FALSE(host.openNetFile(text));
    EXPECT_FALSE(host.run().isRunning());
    // Refused by the read's own probe with the window's words, before the file is opened as a
    // database.
    ASSERT_EQ(mDialogs.texts.size(), 1) << qPrintable(mDialogs.texts.join('|'));
    EXPECT_TRUE(mDialogs.texts.first().contains(QStringLiteral("不是路网文件，未打开")))
        << qPrintable(mDialogs.texts.first());
    // Qt's own texts (its database errors among them) speak the window's language, as in the window.
    EXPECT_EQ(QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"),
              QStringLiteral("无法执行语句"));
    EXPECT_FALSE(mLog.calls.contains(QStringLiteral("afterStart")));
    EXPECT_EQ(contents(text), QByteArray("not a network\n"));
}

// The host's network interface answers the models' operations as the window's does: a toll and a
// parking decision point made on a link of a sample are in the models' lists (the library's bare
// interface answers none).
TEST_F(HeadlessHostTest, TheNetworkInterfaceMakesTheModelsObjects)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    HeadlessHost host(config(false));
    ASSERT_TRUE(host.loadPluginFromMem(new LoggingPlugin(mLog)));
    host.initData();
    ASSERT_TRUE(host.openNetFile(network));
    NetInterface* net = host.netInterface();
    ASSERT_FALSE(net->links().isEmpty());
    ILink* link = net->links().first();
    ITollDecisionPoint* toll = net->createTollDecisionPoint(link, 20, QStringLiteral("toll"));
    ASSERT_NE(toll, nullptr);
    EXPECT_TRUE(net->tollDecisionPoints().contains(toll));
    IParkingDecisionPoint* parking = net->createParkingDecisionPoint(link, 30, QStringLiteral("parking"));
    ASSERT_NE(parking, nullptr);
    EXPECT_TRUE(net->parkingDecisionPoints().contains(parking));
    EXPECT_TRUE(mDialogs.texts.isEmpty()) << qPrintable(mDialogs.texts.join('|'));
}

// A plug-in that stops the run from its afterStart callback: the stop waits for the start to
// return, then ends the run once, with its results.
TEST_F(HeadlessHostTest, ARunControlFromInsideARunControlWaitsForItToReturn)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    wintest::SteppedRunClock clock;
    HeadlessHost host(config(false, 600));
    host.run().setClock(&clock);
    ASSERT_TRUE(host.loadPluginFromMem(new LoggingPlugin(mLog)));
    host.initData();
    ASSERT_TRUE(host.openNetFile(network));
    mLog.onAfterStart = [] { gpKovaInterface->simuInterface()->stopSimu(); };
    gpKovaInterface->simuInterface()->startSimu();
    EXPECT_TRUE(host.run().isRunning()) << "the stop did not wait for the start";
    host.run().exec();
    EXPECT_FALSE(host.run().isRunning());
    EXPECT_EQ(mLog.calls.mid(2), (QStringList{QStringLiteral("afterStart"), QStringLiteral("afterStop")}));
    EXPECT_FALSE(mLog.resultDir.isEmpty());
}

// A plug-in that notes its destruction.
class CountedLoggingPlugin : public LoggingPlugin
{
public:
    CountedLoggingPlugin(HookLog& log, int& destroyed) : LoggingPlugin(log), mDestroyed(destroyed) {}
    ~CountedLoggingPlugin() override { ++mDestroyed; }

private:
    int& mDestroyed;
};

// A script's release of the plug-ins while a run goes on leaves them to the run, which took the
// plug-in's simulator at its start and calls it until it stops; the release after the stop frees
// them, and the next run calls none.
TEST_F(HeadlessHostTest, PlugInsReleasedDuringARunStayUntilTheRunHasStopped)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    wintest::SteppedRunClock clock;
    HeadlessHost host(config(false, 600));
    host.run().setClock(&clock);
    int destroyed = 0;
    ASSERT_TRUE(host.loadPluginFromMem(new CountedLoggingPlugin(mLog, destroyed)));
    host.initData();
    ASSERT_TRUE(host.openNetFile(network));
    mLog.calls.clear();
    ASSERT_TRUE(host.run().start());
    host.releasePlugins();
    EXPECT_EQ(destroyed, 0) << "the plug-in of the run going on was destroyed";
    EXPECT_TRUE(host.run().isRunning());
    host.run().stop();
    EXPECT_TRUE(mLog.calls.contains(QStringLiteral("afterStop"))) << mLog.calls.join(',').toStdString();
    host.releasePlugins();
    EXPECT_EQ(destroyed, 1);
    mLog.calls.clear();
    ASSERT_TRUE(host.run().start());
    host.run().stop();
    EXPECT_TRUE(mLog.calls.isEmpty()) << "a released plug-in was called: " << mLog.calls.join(',').toStdString();
}

// A file the read refuses, whatever the reason, is refused before anything of the open network
// is given up, with a text that says why, and is never written: not by the read, not by the
// host's end. A path that is no regular file is judged without opening it (a named pipe would
// block the open for ever). In a file of one network every row is checked, whatever its NetId
// holds, as the link reader reads every row.
TEST_F(HeadlessHostTest, ARefusedFileIsNeverWrittenAndTheOpenNetworkStays)
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/refused");
    kovatest::removeFolder(folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case
    {
        const char* name;
        // An SQL change of a crossroads copy, or the kind of path to make.
        const char* change;
        const char* expected;
    };
    const Case cases[] = {
        {"newer version", "update DbVersion set versionId=7", "版本 7 高于本软件支持的版本"},
        {"bad link of another NetId",
         "update Link set NetId=7, LaneWidth=1e308 where LinkID=(select min(LinkID) from Link)", "列 LaneWidth 的值"},
        {"text in a link of another NetId",
         "update Link set NetId='x', LimitSpeed='x' where LinkID=(select min(LinkID) from Link)", "列 LimitSpeed"},
        {"blob NetId, bad start node",
         "update Link set NetId=x'00ff', StartNodeID='{' where LinkID=(select min(LinkID) from Link)",
         "列 StartNodeID"},
        {"named pipe", "fifo", "不是普通文件（命名管道）"},
        {"folder", "folder", "不是普通文件（文件夹）"},
        {"device", "/dev/zero", "不是普通文件（字符设备）"},
        {"missing", "missing", "文件不存在"},
    };
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    auto owner = std::make_unique<HeadlessHost>(config(false));
    HeadlessHost& host = *owner;
    ASSERT_TRUE(host.loadPluginFromMem(new LoggingPlugin(mLog)));
    host.initData();
    ASSERT_TRUE(host.openNetFile(network));
    const int links = gpScene->mlGLink.size();
    ASSERT_GT(links, 0);
    QList<QPair<QString, QByteArray>> written; // the refused regular files and their bytes
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString change = QString::fromUtf8(c.change);
        QString path = QStringLiteral("%1/case%2.kova").arg(folder).arg(++n);
        if (change == QLatin1String("fifo")) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (change == QLatin1String("folder")) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else if (change.startsWith(QLatin1Char('/'))) {
            path = change;
        } else if (change != QLatin1String("missing")) {
            ASSERT_TRUE(QFile::copy(network, path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            ASSERT_TRUE(execSql(path, c.change)) << c.change;
            written.append({path, contents(path)});
        }
        mDialogs.texts.clear();
        EXPECT_FALSE(host.openNetFile(path));
        ASSERT_EQ(mDialogs.texts.size(), 1) << qPrintable(mDialogs.texts.join('|'));
        EXPECT_TRUE(mDialogs.texts.first().contains(QString::fromUtf8(c.expected)))
            << qPrintable(mDialogs.texts.first());
        EXPECT_TRUE(mDialogs.texts.first().contains(QStringLiteral("当前路网保持不变")));
        // The network that was open is still open, whole.
        EXPECT_EQ(gpScene->mlGLink.size(), links);
        EXPECT_EQ(QFileInfo(gDB.databaseName()), QFileInfo(network));
        if (!written.isEmpty() && written.last().first == path)
            EXPECT_TRUE(contents(path) == written.last().second) << "the refused file was written";
    }
    // A link of another NetId with sound values is read like the others, and no row is named as
    // not read; a connector to no link is named once.
    mDialogs.texts.clear();
    const QString otherNet = folder + QStringLiteral("/other-net.kova");
    ASSERT_TRUE(QFile::copy(network, otherNet));
    QFile::setPermissions(otherNet, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(execSql(otherNet, "update Link set NetId=7 where LinkID=(select min(LinkID) from Link)"));
    ASSERT_TRUE(host.openNetFile(otherNet));
    EXPECT_EQ(gpScene->mlGLink.size(), links);
    EXPECT_TRUE(host.unreadRows().isEmpty()) << qPrintable(host.unreadRows().join('|'));
    EXPECT_TRUE(mDialogs.texts.isEmpty()) << qPrintable(mDialogs.texts.join('|'));
    const QString lostConnector = folder + QStringLiteral("/lost-connector.kova");
    ASSERT_TRUE(QFile::copy(network, lostConnector));
    QFile::setPermissions(lostConnector, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(execSql(lostConnector,
                        "update Connector set EndLinkID=99999 where ConnID=(select min(ConnID) from Connector)"));
    ASSERT_TRUE(host.openNetFile(lostConnector));
    EXPECT_EQ(host.unreadRows().size(), 1) << qPrintable(host.unreadRows().join('|'));
    ASSERT_TRUE(host.openNetFile(network));
    // The host's end gives back the stored header of the network it read, and writes no refused file.
    written.append({network, contents(network)});
    owner.reset();
    for (const auto& file : written)
        EXPECT_TRUE(contents(file.first) == file.second) << qPrintable(file.first);
}

// Without a window nobody could answer a box: a host made while no dialog service is installed
// installs the printing one (each box on standard error, answered as closing it would), so a read
// with a notice returns; a service installed before the host stays, and the host's goes with it.
TEST_F(HeadlessHostTest, WithoutAnInstalledServiceEveryBoxIsPrintedAndAnswered)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    ASSERT_TRUE(execSql(network, "update DbVersion set versionId=7"));
    {
        HeadlessHost host(config(false));
        EXPECT_EQ(KovaDialogService::instance(), &mDialogs) << "the installed service was replaced";
    }
    KovaDialogService::setInstance(nullptr);
    KovaDialogService* builtIn = KovaDialogService::instance();
    {
        HeadlessHost host(config(false));
        KovaDialogService* service = KovaDialogService::instance();
        EXPECT_NE(service, builtIn);
        KovaDialogRequest request;
        request.kind = KovaDialogRequest::Question;
        request.title = QStringLiteral("t");
        request.text = QStringLiteral("q");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.unattendedButton = QMessageBox::No;
        EXPECT_EQ(service->ask(request).button, QMessageBox::No);
        host.initData();
        EXPECT_FALSE(host.openNetFile(network)); // its box is printed, not shown
    }
    EXPECT_EQ(KovaDialogService::instance(), builtIn);
    KovaDialogService::setInstance(&mDialogs);
}

// One result file on a disk with no room, or with less room than its text: a write cut short
// (part written, the system call silent on why) is named with the disk's being full, as one
// refused from its first byte is; the target is not made.
TEST(ResultTextFileOnAFullDisk, AWriteCutShortNamesTheFullDisk)
{
    for (const qint64 roomLeft : {qint64(0), qint64(4) << 10}) {
        SCOPED_TRACE(roomLeft);
        kovatest::FullFolder disk(QStringLiteral("full-result-file"));
        if (!disk.ok())
            GTEST_SKIP() << qPrintable(disk.reason());
        ASSERT_TRUE(disk.fill(roomLeft));
        const QString path = disk.path() + QStringLiteral("/轨迹_车辆轨迹.csv");
        ResultTextFile file(path);
        ASSERT_TRUE(file.open());
        file << QString(12 << 10, QLatin1Char('x')); // within one buffer: written by the commit
        EXPECT_FALSE(file.commit());
        const QString reason = file.errorString();
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(reason.contains(QStringLiteral("未知错误")) || reason.contains(QStringLiteral("Unknown error")))
            << qPrintable(reason);
        EXPECT_TRUE(reason.contains(QStringLiteral("磁盘空间已满")) ||
                    reason.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << qPrintable(reason);
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// A result file that could not be written whole is the run's failure, named with its path and its
// reason: the workspace on a full disk, one full from the start and ones that fill in the middle of
// a file's write (a write cut short, whose system call says nothing of why).
TEST_F(HeadlessHostTest, AResultFileNotWrittenWholeIsTheRunsFailure)
{
    for (const qint64 roomLeft : {qint64(0), qint64(16) << 10, qint64(64) << 10}) {
        SCOPED_TRACE(roomLeft);
        kovatest::FullFolder disk(QStringLiteral("full-results"));
        if (!disk.ok())
            GTEST_SKIP() << qPrintable(disk.reason());
        const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
        QJsonObject settings = config(true, 30);
        settings.insert(QStringLiteral("__workspace"), disk.path());
        wintest::SteppedRunClock clock;
        HeadlessHost host(settings);
        readAndRun(host, clock, network);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(disk.fill(roomLeft));
        host.run().exec();
        const QStringList failures = host.run().lastResultFailures();
        ASSERT_FALSE(failures.isEmpty()) << "a full disk wrote every result file";
        EXPECT_TRUE(failures.first().startsWith(QDir::toNativeSeparators(disk.path()))) << qPrintable(failures.first());
        EXPECT_TRUE(failures.join('|').contains(QStringLiteral("轨迹")) ||
                    failures.join('|').contains(QStringLiteral("result folder")))
            << qPrintable(failures.join('|'));
        // Every file is named with its reason, none with an unknown error.
        for (const QString& failure : failures) {
            const QString reason = failure.section(QStringLiteral(": "), 1);
            EXPECT_FALSE(reason.trimmed().isEmpty()) << qPrintable(failure);
            EXPECT_FALSE(reason.contains(QStringLiteral("未知错误")) ||
                         reason.contains(QStringLiteral("Unknown error")))
                << qPrintable(failure);
        }
        EXPECT_TRUE(failures.join('|').contains(QStringLiteral("磁盘空间已满")) ||
                    failures.join('|').contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << qPrintable(failures.join('|'));
    }
}

// A network without parking-time distributions opens with the three defaults in memory: the open
// and the host's end write nothing into the file; the first save stores them under ids of their
// own, which the next open reads back.
TEST_F(HeadlessHostTest, DefaultParkingTimesAreWrittenByTheSaveOnly)
{
    const QString network = copyOfSample(QStringLiteral("roadside-parking.kova"));
    ASSERT_TRUE(execSql(network, "delete from ParkingGarageParkTime"));
    ASSERT_TRUE(execSql(network, "delete from ParkingGarageParkTimeDis"));
    const QByteArray before = contents(network);
    {
        HeadlessHost host(config(false));
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
    }
    EXPECT_TRUE(contents(network) == before) << "the open wrote into the file";
    {
        HeadlessHost host(config(false));
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
        ASSERT_TRUE(host.saveNetFile());
    }
    const QString connection = QStringLiteral("parking-times-read");
    QStringList stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(network);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("select d.ID, d.NAME, t.time from ParkingGarageParkTimeDis d join "
                                              "ParkingGarageParkTime t on t.ParkingTimeDisID = d.ID order by d.ID")));
        qint64 last = 0;
        while (query.next()) {
            EXPECT_GT(query.value(0).toLongLong(), last);
            last = query.value(0).toLongLong();
            stored << QStringLiteral("%1 %2").arg(query.value(1).toString()).arg(query.value(2).toInt());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("小客车 60"), QStringLiteral("大客车 300"), QStringLiteral("其他 600")}));
}

// A road-work zone a script makes or changes holds only values the next open reads back: each
// value out of the bounds the open checks the stored rows against is refused (no zone is made,
// none changed); a zone of sound values is saved and opened again with them.
TEST_F(HeadlessHostTest, ARoadWorkZoneHoldsOnlyValuesTheNextOpenReadsBack)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    auto owner = std::make_unique<HeadlessHost>(config(false));
    owner->initData();
    ASSERT_TRUE(owner->openNetFile(network));
    NetInterface* net = owner->netInterface();
    ASSERT_FALSE(net->links().isEmpty());
    const long linkId = net->links().first()->id();
    auto zoneParam = [linkId] {
        Online::DynaRoadWorkZoneParam p;
        p.roadId = linkId;
        p.mlFromLaneNumber = {1};
        p.location = 10;
        p.length = 20;
        p.limitSpeed = 40;
        return p;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::function<void(Online::DynaRoadWorkZoneParam&)> change;
    };
    const Case cases[] = {
        {"speed 1e18", [](Online::DynaRoadWorkZoneParam& p) { p.limitSpeed = 1e18; }},
        {"speed -5", [](Online::DynaRoadWorkZoneParam& p) { p.limitSpeed = -5; }},
        {"speed nan", [nan](Online::DynaRoadWorkZoneParam& p) { p.limitSpeed = nan; }},
        {"location 1e18", [](Online::DynaRoadWorkZoneParam& p) { p.location = 1e18; }},
        {"location -1", [](Online::DynaRoadWorkZoneParam& p) { p.location = -1; }},
        {"length inf", [inf](Online::DynaRoadWorkZoneParam& p) { p.length = inf; }},
        {"caution length 1e18",
         [](Online::DynaRoadWorkZoneParam& p) {
             p.upCautionLength = 1e18;
             p.upTransitionLength = p.upBufferLength = p.downTransitionLength = p.downTerminationLength = 10;
         }},
    };
    IRoadWorkZone* sound = net->createRoadWorkZone(zoneParam());
    ASSERT_NE(sound, nullptr);
    const long soundId = sound->id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Online::DynaRoadWorkZoneParam p = zoneParam();
        c.change(p);
        const int zones = net->roadWorkZones().size();
        EXPECT_EQ(net->createRoadWorkZone(p), nullptr);
        EXPECT_EQ(net->roadWorkZones().size(), zones);
        p.id = soundId;
        EXPECT_FALSE(net->updateRoadWorkZone(p));
        EXPECT_NEAR(net->findRoadWorkZone(soundId)->limitSpeed(Metric), 40, 1e-6);
    }
    ASSERT_TRUE(owner->saveNetFile());
    owner.reset();
    mDialogs.texts.clear();
    HeadlessHost again(config(false));
    again.initData();
    ASSERT_TRUE(again.openNetFile(network)) << qPrintable(mDialogs.texts.join('|'));
    IRoadWorkZone* read = again.netInterface()->findRoadWorkZone(soundId);
    ASSERT_NE(read, nullptr);
    EXPECT_NEAR(read->limitSpeed(Metric), 40, 1e-6);
    EXPECT_NEAR(read->location(Metric), 10, 1e-6);
    EXPECT_TRUE(mDialogs.texts.isEmpty()) << qPrintable(mDialogs.texts.join('|'));
}

// Every setter whose value goes into a stored column (the shared table of such setters) takes the
// values at the bounds the next open reads back and refuses, through the interface objects as a
// plug-in calls them, a value just outside, nan and infinity, keeping its own; the values at the
// upper bounds are saved and the next open reads them back. A setter added to the table without a
// case here fails the test.
TEST_F(HeadlessHostTest, EveryStoredSetterHoldsOnlyValuesTheNextOpenReadsBack)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    auto owner = std::make_unique<HeadlessHost>(config(false));
    owner->initData();
    ASSERT_TRUE(owner->openNetFile(network));
    NetInterface* net = owner->netInterface();
    ASSERT_FALSE(net->links().isEmpty());
    const long linkId = net->links().first()->id();
    IPedestrianSideWalkRegion* sideWalk = net->createPedestrianSideWalkRegion({QPointF(0, 60), QPointF(40, 60)});
    IPedestrianCrossWalkRegion* crossWalk = net->createPedestrianCrossWalkRegion(QPointF(50, 60), QPointF(50, 80));
    IPedestrianStairRegion* stair = net->createPedestrianStairRegion(QPointF(70, 60), QPointF(90, 60));
    ASSERT_TRUE(sideWalk && crossWalk && stair);
    const long sideWalkId = sideWalk->getId();
    const long crossWalkId = crossWalk->getId();
    const long stairId = stair->getId();
    // A bus line over the first link with a stop on it, and a toll lane with one point there.
    ILink* firstLink = net->links().first();
    IBusLine* busLine = net->createBusLine({firstLink});
    IBusStation* station = net->createBusStation(firstLink->lanes().first(), 20, 30, QStringLiteral("stop"), Metric);
    ASSERT_TRUE(busLine && station && net->addBusStationToLine(busLine, station));
    const long busLineId = busLine->id();
    const long stationId = station->id();
    Online::TollStation::DynaTollLane tollParam;
    tollParam.name = QStringLiteral("toll");
    tollParam.roadId = linkId;
    tollParam.laneNumber = firstLink->lanes().first()->number();
    tollParam.location = 10;
    tollParam.length = 20;
    tollParam.tollPointLen = 8;
    tollParam.speedId = 1;
    tollParam.endTime = 3600;
    Online::TollStation::DynaTollPoint tollPoint;
    tollPoint.timeDisId = 1;
    tollPoint.location = 12;
    tollPoint.tollType = 1;
    tollPoint.enable = true;
    tollParam.tollPoint = {tollPoint};
    ITollLane* tollLane = net->createTollLane(tollParam);
    ASSERT_TRUE(tollLane && !tollLane->tollPoints().isEmpty());
    const long long tollLaneId = tollLane->id();
    struct Access
    {
        std::function<void(NetInterface*, double)> set;
        std::function<double(NetInterface*)> get;
    };
    const auto link = [linkId](NetInterface* n) { return n->findLink(linkId); };
    const auto walk = [sideWalkId](NetInterface* n) { return n->findPedestrianSideWalkRegion(sideWalkId); };
    const auto cross = [crossWalkId](NetInterface* n) { return n->findPedestrianCrossWalkRegion(crossWalkId); };
    const auto steps = [stairId](NetInterface* n) { return n->findPedestrianStairRegion(stairId); };
    const auto line = [busLineId](NetInterface* n) { return n->findBusline(busLineId); };
    const auto stop = [stationId](NetInterface* n) { return n->findBusStationLineByStationId(stationId).first(); };
    const auto point = [tollLaneId](NetInterface* n) { return n->findTollLane(tollLaneId)->tollPoints().first(); };
    // A whole-number setter is given whole numbers (the walk below gives it those next to its
    // bounds that an int holds).
    const auto whole = [](double v) { return int(v); };
    const std::map<std::string, Access> access = {
        {"ILink.setLimitSpeed",
         {[=](NetInterface* n, double v) { link(n)->setLimitSpeed(v); },
          [=](NetInterface* n) { return link(n)->limitSpeed(); }}},
        {"ILink.setMinSpeed",
         {[=](NetInterface* n, double v) { link(n)->setMinSpeed(v); },
          [=](NetInterface* n) { return link(n)->minSpeed(); }}},
        {"IPedestrianRegion.setExpectSpeedFactor",
         {[=](NetInterface* n, double v) { walk(n)->setExpectSpeedFactor(v); },
          [=](NetInterface* n) { return walk(n)->getExpectSpeedFactor(); }}},
        {"IPedestrianRegion.setElevation",
         {[=](NetInterface* n, double v) { cross(n)->setElevation(v); },
          [=](NetInterface* n) { return cross(n)->getElevation(); }}},
        {"IPedestrianSideWalkRegion.setWidth",
         {[=](NetInterface* n, double v) { walk(n)->setWidth(v); },
          [=](NetInterface* n) { return walk(n)->getWidth(); }}},
        {"IPedestrianCrossWalkRegion.setWidth",
         {[=](NetInterface* n, double v) { cross(n)->setWidth(v); },
          [=](NetInterface* n) { return cross(n)->getWidth(); }}},
        {"IPedestrianCrossWalkRegion.setRedLightSpeedFactor",
         {[=](NetInterface* n, double v) { cross(n)->setRedLightSpeedFactor(v); },
          [=](NetInterface* n) { return cross(n)->getRedLightSpeedFactor(); }}},
        {"IPedestrianStairRegion.setWidth",
         {[=](NetInterface* n, double v) { steps(n)->setWidth(v); },
          [=](NetInterface* n) { return steps(n)->getWidth(); }}},
        {"IPedestrianStairRegion.setTransmissionSpeed",
         {[=](NetInterface* n, double v) { steps(n)->setTransmissionSpeed(v); },
          [=](NetInterface* n) { return steps(n)->getTransmissionSpeed(); }}},
        {"IPedestrianStairRegion.setHeadroom",
         {[=](NetInterface* n, double v) { steps(n)->setHeadroom(v); },
          [=](NetInterface* n) { return steps(n)->getHeadroom(); }}},
        {"IBusLine.setDispatchFreq",
         {[=](NetInterface* n, double v) { line(n)->setDispatchFreq(whole(v)); },
          [=](NetInterface* n) { return double(line(n)->dispatchFreq()); }}},
        {"IBusLine.setDispatchStartTime",
         {[=](NetInterface* n, double v) { line(n)->setDispatchStartTime(whole(v)); },
          [=](NetInterface* n) { return double(line(n)->dispatchStartTime()); }}},
        {"IBusLine.setDispatchEndTime",
         {[=](NetInterface* n, double v) { line(n)->setDispatchEndTime(whole(v)); },
          [=](NetInterface* n) { return double(line(n)->dispatchEndTime()); }}},
        {"IBusLine.setDesirSpeed",
         {[=](NetInterface* n, double v) { line(n)->setDesirSpeed(v); },
          [=](NetInterface* n) { return line(n)->desirSpeed(); }}},
        {"IBusLine.setPassCountAtStartTime",
         {[=](NetInterface* n, double v) { line(n)->setPassCountAtStartTime(whole(v)); },
          [=](NetInterface* n) { return double(line(n)->passCountAtStartTime()); }}},
        {"IBusStationLine.setBusParkingTime",
         {[=](NetInterface* n, double v) { stop(n)->setBusParkingTime(whole(v)); },
          [=](NetInterface* n) { return double(stop(n)->busParkingTime()); }}},
        {"IBusStationLine.setGetOutPercent",
         {[=](NetInterface* n, double v) { stop(n)->setGetOutPercent(v); },
          [=](NetInterface* n) { return stop(n)->getOutPercent(); }}},
        {"IBusStationLine.setGetOnTimePerPerson",
         {[=](NetInterface* n, double v) { stop(n)->setGetOnTimePerPerson(v); },
          [=](NetInterface* n) { return stop(n)->getOnTimePerPerson(); }}},
        {"IBusStationLine.setGetOutTimePerPerson",
         {[=](NetInterface* n, double v) { stop(n)->setGetOutTimePerPerson(v); },
          [=](NetInterface* n) { return stop(n)->getOutTimePerPerson(); }}},
        {"ITollPoint.setTollType",
         {[=](NetInterface* n, double v) { point(n)->setTollType(whole(v)); },
          [=](NetInterface* n) { return double(point(n)->tollType()); }}},
        {"ITollPoint.setTimeDisId",
         {[=](NetInterface* n, double v) { point(n)->setTimeDisId(whole(v)); },
          [=](NetInterface* n) { return double(point(n)->timeDisId()); }}},
    };
    const double inf = std::numeric_limits<double>::infinity();
    const QStringList wholeSetters = {QStringLiteral("IBusLine.setDispatchFreq"),
                                      QStringLiteral("IBusLine.setDispatchStartTime"),
                                      QStringLiteral("IBusLine.setDispatchEndTime"),
                                      QStringLiteral("IBusLine.setPassCountAtStartTime"),
                                      QStringLiteral("IBusStationLine.setBusParkingTime"),
                                      QStringLiteral("ITollPoint.setTollType"),
                                      QStringLiteral("ITollPoint.setTimeDisId")};
    QMap<QString, double> saved;
    for (const ScriptValueBounds::Setter& setter : ScriptValueBounds::setters()) {
        SCOPED_TRACE(setter.method);
        const auto found = access.find(setter.method);
        ASSERT_NE(found, access.end()) << "no case for a setter of the table";
        const Access& a = found->second;
        double low = 0;
        double high = 0;
        ASSERT_TRUE(ScriptValueBounds::setterBounds(QLatin1String(setter.method), setter.argument, &low, &high));
        ASSERT_TRUE(std::isfinite(low) && std::isfinite(high) && low <= high) << low << " " << high;
        // The values just outside: for a whole-number argument the whole numbers next to the bounds
        // that an int holds (a caller cannot pass another).
        QList<double> outsides{std::nextafter(low, -inf), std::nextafter(high, inf), std::nan(""), inf, -inf};
        if (wholeSetters.contains(QLatin1String(setter.method))) {
            outsides.clear();
            for (double next : {low - 1, high + 1})
                if (next >= std::numeric_limits<int>::min() && next <= std::numeric_limits<int>::max())
                    outsides << next;
        }
        // A toll point's service distribution must also name a set of the network: the column's
        // bounds name none here and are refused, the point keeping its set.
        const bool naming = QLatin1String(setter.method) == QLatin1String("ITollPoint.setTimeDisId");
        const double kept = a.get(net);
        for (double bound : {low, high}) {
            a.set(net, bound);
            if (naming)
                bound = kept;
            EXPECT_EQ(a.get(net), bound);
            for (double outside : outsides) {
                a.set(net, outside);
                EXPECT_EQ(a.get(net), bound) << "took " << outside;
                EXPECT_FALSE(ScriptValueBounds::setterRefusal(QLatin1String(setter.method), 0, outside).isEmpty());
            }
        }
        saved.insert(QLatin1String(setter.method), naming ? kept : high);
    }
    ASSERT_TRUE(owner->saveNetFile());
    owner.reset();
    mDialogs.texts.clear();
    HeadlessHost again(config(false));
    again.initData();
    ASSERT_TRUE(again.openNetFile(network)) << qPrintable(mDialogs.texts.join('|'));
    EXPECT_TRUE(mDialogs.texts.isEmpty()) << qPrintable(mDialogs.texts.join('|'));
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        EXPECT_DOUBLE_EQ(access.at(it.key().toStdString()).get(again.netInterface()), it.value());
    }
}

// Accident and limited zones a script or plug-in makes or changes hold only values the next open
// reads back: a place, length or speed past the bounds the read checks the stored rows against, a
// time past 32 bits, nan or infinity refuses the call (nothing made, nothing changed); sound zones
// are saved and read back.
TEST_F(HeadlessHostTest, AccidentAndLimitedZonesHoldOnlyValuesTheNextOpenReadsBack)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"));
    auto owner = std::make_unique<HeadlessHost>(config(false));
    owner->initData();
    ASSERT_TRUE(owner->openNetFile(network));
    NetInterface* net = owner->netInterface();
    const long linkId = net->links().first()->id();
    Online::DynaAccidentZoneParam accident;
    accident.roadId = linkId;
    accident.mlFromLaneNumber = {1};
    accident.location = 10;
    accident.length = 20;
    accident.duration = 600;
    Online::DynaLimitedZoneParam limited;
    limited.roadId = linkId;
    limited.mlFromLaneNumber = {1};
    limited.location = 40;
    limited.length = 10;
    limited.limitSpeed = 30;
    IAccidentZone* soundAccident = net->createAccidentZone(accident);
    ILimitedZone* soundLimited = net->createLimitedZone(limited);
    ASSERT_TRUE(soundAccident && soundLimited);
    accident.id = soundAccident->id();
    limited.id = soundLimited->id();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::function<void(Online::DynaAccidentZoneParam&)> accident;
        std::function<void(Online::DynaLimitedZoneParam&)> limited;
    };
    const Case cases[] = {
        {"location 1e18", [](auto& p) { p.location = 1e18; }, [](auto& p) { p.location = 1e18; }},
        {"location -1", [](auto& p) { p.location = -1; }, [](auto& p) { p.location = -1; }},
        {"length nan", [nan](auto& p) { p.length = nan; }, [nan](auto& p) { p.length = nan; }},
        {"speed inf", [inf](auto& p) { p.limitSpeed = inf; }, [inf](auto& p) { p.limitSpeed = inf; }},
        {"speed 1e18", [](auto& p) { p.limitSpeed = 1e18; }, [](auto& p) { p.limitSpeed = 1e18; }},
        {"duration past 32 bits", [](auto& p) { p.duration = 1L << 40; }, nullptr},
        {"start past 32 bits", [](auto& p) { p.startTime = 1L << 40; }, nullptr},
        {"road past 32 bits", nullptr, [](auto& p) { p.roadId = 1L << 40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.accident) {
            Online::DynaAccidentZoneParam p = accident;
            c.accident(p);
            EXPECT_FALSE(ScriptValueBounds::accidentZone(p).isEmpty());
            const int zones = net->accidentZones().size();
            p.id = 0;
            EXPECT_EQ(net->createAccidentZone(p), nullptr);
            EXPECT_EQ(net->accidentZones().size(), zones);
            p.id = accident.id;
            EXPECT_FALSE(net->updateAccidentZone(p));
            EXPECT_NEAR(net->findAccidentZone(accident.id)->location(Metric), 10, 1e-4);
        }
        if (c.limited) {
            Online::DynaLimitedZoneParam p = limited;
            c.limited(p);
            EXPECT_FALSE(ScriptValueBounds::limitedZone(p).isEmpty());
            const int zones = net->limitedZones().size();
            p.id = -1;
            EXPECT_EQ(net->createLimitedZone(p), nullptr);
            EXPECT_EQ(net->limitedZones().size(), zones);
            p.id = limited.id;
            EXPECT_FALSE(net->updateLimitedZone(p));
            EXPECT_NEAR(net->findLimitedZone(limited.id)->location(Metric), 40, 1e-6);
        }
    }
    ASSERT_TRUE(owner->saveNetFile());
    owner.reset();
    mDialogs.texts.clear();
    HeadlessHost again(config(false));
    again.initData();
    ASSERT_TRUE(again.openNetFile(network)) << qPrintable(mDialogs.texts.join('|'));
    EXPECT_TRUE(mDialogs.texts.isEmpty()) << qPrintable(mDialogs.texts.join('|'));
    IAccidentZone* readAccident = again.netInterface()->findAccidentZone(accident.id);
    ILimitedZone* readLimited = again.netInterface()->findLimitedZone(limited.id);
    ASSERT_TRUE(readAccident && readLimited);
    EXPECT_NEAR(readAccident->zoneLength(Metric), 20, 1e-4);
    EXPECT_NEAR(readLimited->limitSpeed(Metric), 30, 1e-6);
}

} // namespace headlesstest
