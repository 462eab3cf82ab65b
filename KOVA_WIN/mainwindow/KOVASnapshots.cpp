// Snapshots of a running simulation and parallel-run requests. The snapshot's bytes and their
// meaning belong to the optional cluster object (gpKovaCluster, null without the cluster
// library): the window only stores them in a file named after the network and the run, hands the
// bytes of a chosen file back, and sends them to the parallel-run peer when the kernel asks. The
// cluster object carries the bytes in a text whose characters are the bytes (Latin-1), as the
// kernel's snapshot functions do. Besides, a small line-based TCP request function.
//
// Nothing here blocks the GUI thread: the WebSocket sends are queued (ParallelRunSender), and the
// TCP request waits in a local event loop with bounded waits.
#include "KOVA.h"
#include "RunController.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <functional>

#include "FileHelper.h"
#include "IKovaCluster.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSettings.h"
#include "ParallelRunSender.h"
#include "SimuInterface.h"
#include "SimuRun.h"
#include "VehicleDrivingManagerTask.h"

namespace kova_snapshots {

SimuInterface* currentSimuInterface()
{
    return gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
}

// The waits of CallSocketServer in ms: settings under the main key, the default when absent or
// not positive.
int socketTimeoutMs(const char* name, int defaultMs)
{
    bool ok = false;
    const int ms = KovaSettings::readValue(KovaSettings::mainKey(), QLatin1String(name)).toInt(&ok);
    return ok && ms > 0 ? ms : defaultMs;
}

// Runs a local event loop until done() holds (checked whenever the socket reports progress) or
// timeoutMs have passed; the socket's disconnection or error ends the wait early. Returns done().
// User input is held back until the wait ends, so no command of the window runs in between.
bool waitOnSocket(QTcpSocket* socket, int timeoutMs, const std::function<bool()>& done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QAbstractSocket::connected, &loop, check);
    QObject::connect(socket, &QIODevice::readyRead, &loop, check);
    QObject::connect(socket, &QIODevice::bytesWritten, &loop, check);
    QObject::connect(socket, &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

// The longest line piece one read takes (a read buffer of 10240 bytes with its terminating zero).
constexpr qint64 kMaxLineBytes = 10239;

// Appends one line read from the server: UTF-8, with a trailing CR LF dropped unless the line is
// nothing else.
void appendAnswerLine(const QByteArray& line, QStringList& lines)
{
    QString text = QString::fromUtf8(line);
    if (line.size() >= 3 && text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    lines.append(text);
}

} // namespace kova_snapshots

bool KOVA::catchClusterSnapshot(QByteArray& bytes)
{
    if (!gpKovaCluster)
        return false;
    QString text;
    if (!gpKovaCluster->catchSnapshot(text))
        return false;
    bytes = text.toLatin1();
    return true;
}

void KOVA::createSnapshot()
{
    SimuInterface* simu = kova_snapshots::currentSimuInterface();
    if (!simu || !simu->isRunning())
        return;
    QByteArray bytes;
    if (!catchClusterSnapshot(bytes))
        return;

    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(simu->startMSecsSinceEpoch()).toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString netFile = QFileInfo(gDB.databaseName()).fileName();
    const QString folder = FileHelper::snapshotDir(stamp, netFile, QString());
    const QString path =
        folder + QStringLiteral("/snapshot") + QString::number(simu->simuTimeIntervalWithAcceMutiples());
    // Written whole: a second snapshot at the same simulated time replaces the first, and a
    // failed write leaves the earlier file as it was. The file gets the usual permissions.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        spdlog::warn("Snapshot: {} cannot be written: {}", path.toStdString(), file.errorString().toStdString());
        return;
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        spdlog::warn("Snapshot: {} cannot be written: {}", path.toStdString(), file.errorString().toStdString());
}

void KOVA::loadSnapshot()
{
    if (!gpKovaCluster)
        return;
    const QString path = KovaDialogService::instance()->getOpenFileName(
        this, QStringLiteral("选择快照文件"), FileHelper::snapshotDir(), QStringLiteral("Snapshot (*.*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();

    // The snapshot is restored into a fresh run of the open network: a run going on (also a
    // paused one) is stopped first.
    SimuInterface* simu = kova_snapshots::currentSimuInterface();
    if (simu && simu->isRunning())
        mpRun->stop(sender());
    // A run still going on after the stop is only resumed when paused; one running on is left.
    if (simu && simu->isRunning() && !simu->isPausing())
        return;
    mpRun->run(sender());
    gpKovaCluster->loadSnapshot(QString::fromLatin1(bytes.constData(), bytes.size()));
}

void KOVA::doParallelSimu()
{
    const QJsonObject config = gpKovaInterface ? gpKovaInterface->config() : mConfig;
    const QJsonArray entries = config.value(QStringLiteral("parallel_info")).toArray();
    if (entries.isEmpty())
        return;
    QByteArray payload;
    if (!catchClusterSnapshot(payload)) {
        spdlog::warn("Parallel run: no snapshot to send ({} request(s))", entries.size());
        return;
    }
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        // "kova_key" names the entry for the cluster library; the request carries the snapshot only.
        const QByteArray host = entry.value(QStringLiteral("kova_host")).toString().toUtf8();
        const int port = entry.value(QStringLiteral("kova_port")).toInt(0);
        sendSnapshot(host, payload, port);
    }
}

int KOVA::sendSnapshot(QByteArray host, QByteArray payload, int port)
{
    Q_UNUSED(host)
    Q_UNUSED(port)
    if (!mpParallelRunSender)
        mpParallelRunSender = new ParallelRunSender(this);
    mpParallelRunSender->send(payload);
    return 0;
}

void KOVA::connectParallelRunRequest()
{
    auto* manager =
        simuRun() ? dynamic_cast<VehicleDrivingManagerTask*>(simuRun()->vehicleDrivingManagerTask()) : nullptr;
    if (manager)
        connect(manager, &VehicleDrivingManagerTask::forParallelSimu, this, &KOVA::doParallelSimu,
                Qt::QueuedConnection);
}

QString KOVA::CallSocketServer(QString host, int port, QString message, QStringList& lines)
{
    const QString connectTimeout = QStringLiteral("连接超时");
    const QString readTimeout = QStringLiteral("读数据超时");
    // One socket serves one call at a time; a call made while another waits would cut it off.
    if (mbSocketCallBusy)
        return connectTimeout;
    mbSocketCallBusy = true;
    struct BusyReset
    {
        bool& flag;
        ~BusyReset() { flag = false; }
    } busyReset{mbSocketCallBusy};

    if (mpSocketClient)
        mpSocketClient->abort();
    else
        mpSocketClient = new QTcpSocket(this);
    QTcpSocket* socket = mpSocketClient;

    QHostAddress address;
    if (!address.setAddress(host) || port <= 0 || port > 65535)
        return connectTimeout; // only numeric addresses are taken
    socket->connectToHost(address, quint16(port), QIODevice::ReadWrite);
    if (!kova_snapshots::waitOnSocket(socket, kova_snapshots::socketTimeoutMs("socketConnectTimeoutMs", 5000),
                                      [socket] { return socket->state() == QAbstractSocket::ConnectedState; })) {
        socket->abort();
        return connectTimeout;
    }

    socket->write(message.toUtf8());
    socket->flush();
    kova_snapshots::waitOnSocket(socket, kova_snapshots::socketTimeoutMs("socketWriteTimeoutMs", 30000),
                                 [socket] { return socket->bytesToWrite() == 0; });

    if (!kova_snapshots::waitOnSocket(socket, kova_snapshots::socketTimeoutMs("socketAnswerTimeoutMs", 10000),
                                      [socket] { return socket->bytesAvailable() > 0; })) {
        socket->abort();
        return readTimeout;
    }

    // Whole lines as they come; a piece without its line end only once the server has gone
    // quiet or closed the connection.
    const int lineTimeout = kova_snapshots::socketTimeoutMs("socketLineTimeoutMs", 30000);
    const auto lineReady = [socket] {
        return socket->canReadLine() || socket->bytesAvailable() >= kova_snapshots::kMaxLineBytes;
    };
    for (;;) {
        while (lineReady())
            kova_snapshots::appendAnswerLine(socket->readLine(kova_snapshots::kMaxLineBytes + 1), lines);
        if (socket->state() != QAbstractSocket::ConnectedState)
            break;
        if (!kova_snapshots::waitOnSocket(socket, lineTimeout, lineReady) &&
            socket->state() == QAbstractSocket::ConnectedState)
            break; // quiet for the line wait
    }
    while (socket->bytesAvailable() > 0)
        kova_snapshots::appendAnswerLine(socket->readLine(kova_snapshots::kMaxLineBytes + 1), lines);
    socket->abort();
    return QStringLiteral("OK");
}
