// Snapshots and parallel-run requests of the main window: a snapshot of a run of the crossroads
// sample is stored byte for byte under the base folder's Snapshot/<network file>/<start stamp>/
// folder; a chosen snapshot file is handed to the cluster object after the run was (re)started;
// parallel-run requests carry the snapshot to a WebSocket peer of the test; and the line-based TCP
// request against a server of the test. The servers live on the test's (GUI) thread, so every
// exchange that reaches them shows that the window did not block that thread while waiting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <memory>

#include "Configuration.h"
#include "IVehicleDrivingManagerTask.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaScriptedDialogs.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCluster.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ParallelRunSender.h"
#include "SimuInterface.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"

namespace test_main_window_snapshots {

// Bytes that survive only an exact, sized copy: a zero, high bytes, a line end.
const QByteArray kSnapshotBytes = QByteArray("snap\0shot\xff\xfe\r\n end", 18);

// The cluster object of the tests: catches the bytes it is given and records what is loaded,
// with the state of the run at that moment.
class SnapshotTestCluster : public kovatest::NullCluster
{
public:
    struct Loaded
    {
        QByteArray bytes;
        bool running = false;
        bool pausing = false;
    };

    QByteArray mCatch = kSnapshotBytes;
    bool mCatchSucceeds = true;
    QList<Loaded> mLoaded;

    bool catchSnapshot(QString& outData) override
    {
        outData = QString::fromLatin1(mCatch.constData(), mCatch.size());
        return mCatchSucceeds;
    }
    bool loadSnapshot(const QString& data) override
    {
        SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
        mLoaded.append({data.toLatin1(), simu && simu->isRunning(), simu && simu->isPausing()});
        return true;
    }
};

// Processes events until the condition holds; false when it never does (the limit only ends a
// broken exchange, nothing is timed).
bool waitUntil(const std::function<bool()>& condition)
{
    for (int turn = 0; turn < 40000 && !condition(); ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(500);
    }
    return condition();
}

void writeSetting(const char* name, const QVariant& value)
{
    KovaSettings::writeValue(KovaSettings::mainKey(), QLatin1String(name), value);
}

// A port on the local machine that nothing listens on.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A window whose scene holds the crossroads sample in a new network file, with the test cluster
// object and the test's dialogs.
class SnapshotRunTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSavedInterval = kovatest::runSettings().simuTimeInterval;
        mSavedAccuracy = kovatest::runSettings().simuAccuracy;
        mSavedThreads = kovatest::runSettings().threadCount;
        mSavedAcce = kovatest::runSettings().acceMultiples();
        mSavedWriteResult = kovatest::runSettings().writeSimuResult;
        kovatest::runSettings().simuTimeInterval = 0; // no end: the test stops the run
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().threadCount = 1;
        kovatest::runSettings().setAcceMultiples(1000000);
        kovatest::runSettings().writeSimuResult = false;
        KovaDialogService::setInstance(&mDialogs);
        gpKovaCluster = &mCluster;

        mWindow = new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(QStringLiteral("crossroads-snap.kova")));
        mSimu = gpKovaInterface->simuInterface();
    }
    void TearDown() override
    {
        if (mSimu)
            mSimu->stopSimu();
        delete mWindow;
        gpKovaCluster = nullptr;
        kovatest::runClock().setPauseAll(false);
        kovatest::runSettings().simuTimeInterval = mSavedInterval;
        kovatest::runSettings().simuAccuracy = mSavedAccuracy;
        kovatest::runSettings().threadCount = mSavedThreads;
        kovatest::runSettings().setAcceMultiples(mSavedAcce);
        kovatest::runSettings().writeSimuResult = mSavedWriteResult;
    }

    // Starts the run and pauses it once a few batches have passed.
    void runAndPause()
    {
        mSimu->startSimu();
        ASSERT_TRUE(mSimu->isRunning());
        ASSERT_TRUE(waitUntil([&] { return mSimu->batchNumber() > 3; })) << "the run advances";
        mSimu->pauseSimuOrNot();
        ASSERT_TRUE(mSimu->isPausing());
    }
    // Starts the run and holds it on a single step, where its simulated time stands still (after
    // a pause the batch under way may still end).
    void runAndHoldOnAStep()
    {
        mSimu->startSimu();
        ASSERT_TRUE(waitUntil([&] { return mSimu->batchNumber() > 3; })) << "the run advances";
        IVehicleDrivingManagerTask* manager = mSimu->vehicleDrivingManagerTask();
        ASSERT_NE(manager, nullptr);
        mSimu->stepSimu();
        ASSERT_TRUE(waitUntil([&] { return manager->currBatchNumber() == mSimu->batchNumber() + 1; }));
    }
    void invoke(const char* slot) { ASSERT_TRUE(mainwintest::invokeCommand(mWindow, slot)) << slot; }

    static QString snapshotRoot() { return QDir::cleanPath(kovatest::baseDir() + QStringLiteral("/Snapshot")); }
    static QStringList filesBelow(const QString& folder)
    {
        QStringList files;
        const QDir dir(folder);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (info.isDir())
                files << filesBelow(info.filePath());
            else
                files << info.filePath();
        }
        return files;
    }
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    KovaScriptedDialogs mDialogs;
    SnapshotTestCluster mCluster;
    KOVA* mWindow = nullptr;
    SimuInterface* mSimu = nullptr;
    int mSavedInterval = 0;
    int mSavedAccuracy = 0;
    int mSavedThreads = 0;
    int mSavedAcce = 0;
    bool mSavedWriteResult = false;
};

TEST_F(SnapshotRunTest, ASnapshotOfARunIsStoredByteForByteUnderTheNetworkAndTheRunStart)
{
    ASSERT_NO_FATAL_FAILURE(runAndHoldOnAStep());
    invoke("createSnapshot");

    const long simulatedMs = mSimu->simuTimeIntervalWithAcceMutiples();
    ASSERT_GT(simulatedMs, 0);
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(mSimu->startMSecsSinceEpoch()).toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString runFolder = snapshotRoot() + QStringLiteral("/crossroads-snap.kova/") + stamp;
    const QString expected = runFolder + QStringLiteral("/snapshot%1").arg(simulatedMs);
    ASSERT_EQ(filesBelow(snapshotRoot()), QStringList{expected});
    EXPECT_EQ(contentOf(expected), kSnapshotBytes);

    // Ordinary permissions: every folder level can be entered, the file read and written by its
    // owner and not executed.
    for (const QString& folder : {snapshotRoot(), QFileInfo(runFolder).path(), runFolder}) {
        SCOPED_TRACE(folder.toStdString());
        const QFile::Permissions mode = QFileInfo(folder).permissions();
        EXPECT_TRUE(mode.testFlag(QFile::ExeOwner) && mode.testFlag(QFile::ReadOwner) &&
                    mode.testFlag(QFile::WriteOwner));
    }
    const QFile::Permissions fileMode = QFileInfo(expected).permissions();
    EXPECT_TRUE(fileMode.testFlag(QFile::ReadOwner) && fileMode.testFlag(QFile::WriteOwner));
    EXPECT_FALSE(fileMode.testFlag(QFile::ExeOwner) || fileMode.testFlag(QFile::ExeGroup) ||
                 fileMode.testFlag(QFile::ExeOther));

    // A second snapshot at the same simulated time (still held) replaces the first whole.
    mCluster.mCatch = QByteArray("second");
    invoke("createSnapshot");
    EXPECT_EQ(filesBelow(snapshotRoot()), QStringList{expected});
    EXPECT_EQ(contentOf(expected), QByteArray("second"));
}

TEST_F(SnapshotRunTest, NoSnapshotIsStoredWithoutARunACaptureOrACluster)
{
    struct Case
    {
        const char* name;
        bool run;
        bool clusterPresent;
        bool catchSucceeds;
    };
    const Case cases[] = {
        {"no run", false, true, true},
        {"no cluster object", true, false, true},
        {"the capture fails", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cluster object is set while no run goes on (a run's workers read it).
        if (mSimu->isRunning())
            mSimu->stopSimu();
        gpKovaCluster = c.clusterPresent ? &mCluster : nullptr;
        if (c.run)
            ASSERT_NO_FATAL_FAILURE(runAndPause());
        mCluster.mCatchSucceeds = c.catchSucceeds;
        invoke("createSnapshot");
        EXPECT_TRUE(filesBelow(snapshotRoot()).isEmpty());
    }
}

TEST_F(SnapshotRunTest, AChosenSnapshotIsHandedOverOnlyAfterAFreshRunStarted)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/chosen-snapshot");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(kSnapshotBytes), kSnapshotBytes.size());
    }
    QSignalSpy ended(mWindow->simuRun(), &SimuRun::forFinishedSimu);

    // No run yet: the open network is started, then the bytes are handed over.
    mDialogs.pushPath(path);
    invoke("loadSnapshot");
    ASSERT_EQ(mDialogs.asked().size(), 1);
    const KovaDialogRequest asked = mDialogs.asked().first();
    EXPECT_EQ(asked.kind, KovaDialogRequest::OpenFile);
    EXPECT_EQ(asked.title, QStringLiteral("选择快照文件"));
    EXPECT_EQ(asked.filter, QStringLiteral("Snapshot (*.*)"));
    EXPECT_EQ(QDir::cleanPath(asked.dir), snapshotRoot());
    ASSERT_EQ(mCluster.mLoaded.size(), 1);
    EXPECT_EQ(mCluster.mLoaded[0].bytes, kSnapshotBytes);
    EXPECT_TRUE(mCluster.mLoaded[0].running);
    EXPECT_EQ(ended.count(), 0);

    // While paused: the run is stopped and a fresh one started before the hand-over.
    ASSERT_TRUE(waitUntil([&] { return mSimu->batchNumber() > 3; }));
    mSimu->pauseSimuOrNot();
    ASSERT_TRUE(mSimu->isPausing());
    mDialogs.pushPath(path);
    invoke("loadSnapshot");
    ASSERT_EQ(mCluster.mLoaded.size(), 2);
    EXPECT_EQ(mCluster.mLoaded[1].bytes, kSnapshotBytes);
    EXPECT_TRUE(mCluster.mLoaded[1].running);
    EXPECT_FALSE(mCluster.mLoaded[1].pausing);
    EXPECT_EQ(ended.count(), 1) << "the paused run ended first";
}

TEST_F(SnapshotRunTest, ACancelledOrUnreadableChoiceNeitherStopsNorStartsARun)
{
    ASSERT_NO_FATAL_FAILURE(runAndPause());
    QSignalSpy ended(mWindow->simuRun(), &SimuRun::forFinishedSimu);
    for (const QString& answer : {QString(), kovatest::tempRoot() + QStringLiteral("/no-such-snapshot")}) {
        SCOPED_TRACE(answer.toStdString());
        mDialogs.pushPath(answer);
        invoke("loadSnapshot");
        EXPECT_TRUE(mSimu->isPausing()) << "still the same paused run";
    }
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(mCluster.mLoaded.isEmpty());

    // Without a cluster object nothing is asked at all (set once the run's workers have ended).
    mSimu->stopSimu();
    gpKovaCluster = nullptr;
    const int asked = mDialogs.asked().size();
    invoke("loadSnapshot");
    EXPECT_EQ(mDialogs.asked().size(), asked);
}

TEST_F(SnapshotRunTest, TheRunsParallelRequestSendsTheSnapshotToThePeer)
{
    QWebSocketServer server(QStringLiteral("parallel-peer"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QList<QByteArray> received;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        while (QWebSocket* peer = server.nextPendingConnection()) {
            peer->setParent(&server); // goes with the server at the end of the test
            QObject::connect(peer, &QWebSocket::binaryMessageReceived,
                             [&](const QByteArray& message) { received << message; });
        }
    });
    writeSetting("parallelPeerUrl", QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()));
    mWindow->setConfigProperty(QStringLiteral("parallel_info"),
                               QVariantList{QVariantMap{{"kova_key", "k"}, {"kova_host", "127.0.0.1"}}});

    ASSERT_NO_FATAL_FAILURE(runAndPause());
    auto* manager = dynamic_cast<QObject*>(mSimu->vehicleDrivingManagerTask());
    ASSERT_NE(manager, nullptr);
    // The kernel's request, as its manager signals it.
    ASSERT_TRUE(QMetaObject::invokeMethod(manager, "forParallelSimu", Qt::DirectConnection));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QByteArray>{kSnapshotBytes});
}

// Parallel-run requests: a window with "parallel_info" in its configuration and a WebSocket peer
// of the test named by the settings.
class ParallelRunTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        gpKovaCluster = &mCluster;
        QJsonArray entries;
        for (int i = 0; i < 3; ++i)
            entries.append(QJsonObject{
                {"kova_key", QStringLiteral("part%1").arg(i)}, {"kova_host", "192.0.2.1"}, {"kova_port", 9000 + i}});
        mWindow = new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), true, QJsonObject{{"parallel_info", entries}});
        QObject::connect(&mServer, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* peer = mServer.nextPendingConnection()) {
                peer->setParent(&mServer); // the test owns the accepted sockets
                ++mConnections;
                QObject::connect(peer, &QWebSocket::binaryMessageReceived,
                                 [this](const QByteArray& message) { mlReceived << message; });
            }
        });
    }
    void TearDown() override
    {
        delete mWindow;
        gpKovaCluster = nullptr;
        mServer.close();
        qDeleteAll(mServer.findChildren<QWebSocket*>());
    }
    void listenAt(quint16 port = 0)
    {
        ASSERT_TRUE(mServer.listen(QHostAddress::LocalHost, port)) << mServer.errorString().toStdString();
        writeSetting("parallelPeerUrl", QStringLiteral("ws://127.0.0.1:%1").arg(mServer.serverPort()));
    }
    void request() { ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "doParallelSimu")); }
    ParallelRunSender* sender() const { return mWindow->findChild<ParallelRunSender*>(); }

    KovaScriptedDialogs mDialogs;
    SnapshotTestCluster mCluster;
    KOVA* mWindow = nullptr;
    QWebSocketServer mServer{QStringLiteral("parallel-peer"), QWebSocketServer::NonSecureMode};
    int mConnections = 0;
    QList<QByteArray> mlReceived;
};

TEST_F(ParallelRunTest, EachEntrySendsTheSnapshotOverOneConnectionWithoutBlocking)
{
    ASSERT_NO_FATAL_FAILURE(listenAt());
    request();
    // The request returned before the peer, served by this thread, could take anything.
    EXPECT_EQ(mConnections, 0);
    EXPECT_TRUE(mlReceived.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return mlReceived.size() == 3; }));
    for (const QByteArray& message : mlReceived)
        EXPECT_EQ(message, kSnapshotBytes);

    // The next request goes over the same connection.
    mCluster.mCatch = QByteArray("later");
    request();
    ASSERT_TRUE(waitUntil([&] { return mlReceived.size() == 6; }));
    EXPECT_EQ(mlReceived.mid(3), (QList<QByteArray>{"later", "later", "later"}));
    EXPECT_EQ(mConnections, 1);
    EXPECT_EQ(mWindow->findChildren<QWebSocket*>().size(), 1);
}

TEST_F(ParallelRunTest, NothingIsSentWithoutEntriesOrWithoutASnapshot)
{
    ASSERT_NO_FATAL_FAILURE(listenAt());
    mCluster.mCatchSucceeds = false;
    request();
    gpKovaCluster = nullptr;
    request();
    mWindow->setConfigProperty(QStringLiteral("parallel_info"), QVariantList());
    gpKovaCluster = &mCluster;
    mCluster.mCatchSucceeds = true;
    request();
    EXPECT_EQ(sender(), nullptr) << "no socket was made";

    // A request that does send proves the peer was reachable all along.
    mWindow->setConfigProperty(QStringLiteral("parallel_info"),
                               QVariantList{QVariantMap{{"kova_key", "only"}, {"kova_port", 1}}});
    request();
    ASSERT_TRUE(waitUntil([&] { return !mlReceived.isEmpty(); }));
    EXPECT_EQ(mlReceived, QList<QByteArray>{kSnapshotBytes});
}

TEST_F(ParallelRunTest, MessagesForAnUnreachablePeerAreDroppedAndLaterOnesStillArrive)
{
    const quint16 port = closedPort();
    writeSetting("parallelPeerUrl", QStringLiteral("ws://127.0.0.1:%1").arg(port));
    writeSetting("parallelConnectTimeoutMs", 2000);
    request();
    ASSERT_NE(sender(), nullptr);
    EXPECT_EQ(sender()->pendingCount(), 3) << "waiting for the connection";
    ASSERT_TRUE(waitUntil([&] { return sender()->pendingCount() == 0; })) << "dropped on the refusal";

    mCluster.mCatch = QByteArray("after the peer came up");
    ASSERT_NO_FATAL_FAILURE(listenAt(port));
    request();
    ASSERT_TRUE(waitUntil([&] { return mlReceived.size() == 3; }));
    for (const QByteArray& message : mlReceived)
        EXPECT_EQ(message, QByteArray("after the peer came up")) << "nothing of the dropped request";
}

TEST_F(ParallelRunTest, ThePeerDefaultsToPort8881OnThisMachine)
{
    for (const char* stored : {"", "not a url", "http://127.0.0.1:80"}) {
        SCOPED_TRACE(stored);
        if (*stored)
            writeSetting("parallelPeerUrl", QString::fromLatin1(stored));
        EXPECT_EQ(ParallelRunSender::peerUrl(), QUrl(QStringLiteral("ws://127.0.0.1:8881")));
    }
    writeSetting("parallelPeerUrl", QStringLiteral("ws://10.1.2.3:7000/run"));
    EXPECT_EQ(ParallelRunSender::peerUrl(), QUrl(QStringLiteral("ws://10.1.2.3:7000/run")));
    EXPECT_EQ(ParallelRunSender::connectTimeoutMs(), 20000);
}

// The line-based TCP request against a server of the test.
class SocketCallTest : public kovatest::Test
{
protected:
    enum class Answer { LinesThenClose, LinesThenQuiet, Silent };

    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), true, QJsonObject());
        // Short waits: only the quiet and silent servers ever run into them.
        writeSetting("socketAnswerTimeoutMs", 200);
        writeSetting("socketLineTimeoutMs", 200);
        ASSERT_TRUE(mServer.listen(QHostAddress::LocalHost));
        QObject::connect(&mServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* client = mServer.nextPendingConnection()) {
                QObject::connect(client, &QTcpSocket::readyRead, [this, client] {
                    mRequest += client->readAll();
                    if (mAnswer == Answer::Silent || !mRequest.endsWith('\n'))
                        return;
                    if (mOnRequest)
                        mOnRequest();
                    client->write(mReply);
                    if (mAnswer == Answer::LinesThenClose)
                        client->disconnectFromHost();
                });
            }
        });
    }
    void TearDown() override { delete mWindow; }

    QString call(const QString& host, int port, const QString& message, QStringList& lines)
    {
        QString result;
        EXPECT_TRUE(QMetaObject::invokeMethod(mWindow, "CallSocketServer", Qt::DirectConnection,
                                              Q_RETURN_ARG(QString, result), Q_ARG(QString, host), Q_ARG(int, port),
                                              Q_ARG(QString, message), Q_ARG(QStringList&, lines)));
        return result;
    }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QTcpServer mServer;
    Answer mAnswer = Answer::LinesThenClose;
    QByteArray mReply = QByteArray("abc\r\n\r\n") + QStringLiteral("中文\r\n").toUtf8() + QByteArray("no end");
    QByteArray mRequest;
    std::function<void()> mOnRequest; // runs while the window waits for the answer
};

TEST_F(SocketCallTest, AnAnswerComesBackAsItsLines)
{
    const QStringList expected{"abc", "\r\n", QStringLiteral("中文"), "no end"};
    for (Answer answer : {Answer::LinesThenClose, Answer::LinesThenQuiet}) {
        SCOPED_TRACE(int(answer));
        mAnswer = answer;
        mRequest.clear();
        QStringList lines{"kept"};
        EXPECT_EQ(call("127.0.0.1", mServer.serverPort(), QStringLiteral("请求 1\n"), lines), QStringLiteral("OK"));
        EXPECT_EQ(mRequest, QStringLiteral("请求 1\n").toUtf8());
        EXPECT_EQ(lines, QStringList{"kept"} + expected);
    }
    // Both calls went through the window's one socket.
    EXPECT_EQ(mWindow->findChildren<QTcpSocket*>().size(), 1);
}

TEST_F(SocketCallTest, ACallMadeWhileAnotherWaitsIsRefusedAndLeavesItWhole)
{
    QString nested;
    mOnRequest = [&] {
        QStringList nestedLines;
        nested = call("127.0.0.1", mServer.serverPort(), QStringLiteral("nested\n"), nestedLines);
    };
    QStringList lines;
    EXPECT_EQ(call("127.0.0.1", mServer.serverPort(), QStringLiteral("outer\n"), lines), QStringLiteral("OK"));
    EXPECT_EQ(nested, QStringLiteral("连接超时"));
    EXPECT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_EQ(mRequest, QByteArray("outer\n"));
}

TEST_F(SocketCallTest, ALongLineComesInPiecesOfTheReadBuffer)
{
    const QByteArray longLine(12000, 'x');
    mReply = longLine + "\r\nend\r\n";
    QStringList lines;
    EXPECT_EQ(call("127.0.0.1", mServer.serverPort(), QStringLiteral("long\n"), lines), QStringLiteral("OK"));
    EXPECT_EQ(lines, (QStringList{QString(10239, 'x'), QString(1761, 'x'), "end"}));
}

TEST_F(SocketCallTest, TimeOutsAreReportedByTheirTexts)
{
    mAnswer = Answer::Silent;
    struct Case
    {
        const char* name;
        QString host;
        int port;
        QString result;
    };
    const QString connectTimeout = QStringLiteral("连接超时");
    const Case cases[] = {
        {"a closed port", "127.0.0.1", closedPort(), connectTimeout},
        {"a host name", "localhost", mServer.serverPort(), connectTimeout},
        {"no port", "127.0.0.1", 0, connectTimeout},
        {"a silent server", "127.0.0.1", mServer.serverPort(), QStringLiteral("读数据超时")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        EXPECT_EQ(call(c.host, c.port, QStringLiteral("ping\n"), lines), c.result);
        EXPECT_TRUE(lines.isEmpty());
    }
}

} // namespace test_main_window_snapshots
