#include "ParallelRunSender.h"

#include <QWebSocket>

#include <spdlog/spdlog.h>

#include "KovaSettings.h"

namespace parallel_run_sender {
const char* const kDefaultPeer = "ws://127.0.0.1:8881";
const int kDefaultConnectTimeoutMs = 20000;
} // namespace parallel_run_sender

ParallelRunSender::ParallelRunSender(QObject* parent) : QObject(parent)
{
    mpSocket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    mConnectTimer.setSingleShot(true);
    connect(&mConnectTimer, &QTimer::timeout, this, [this] {
        if (mpSocket->state() == QAbstractSocket::ConnectedState)
            return;
        mpSocket->abort();
        dropPending(QStringLiteral("no connection within %1 ms").arg(connectTimeoutMs()));
    });
    connect(mpSocket, &QWebSocket::connected, this, [this] {
        mConnectTimer.stop();
        flushPending();
    });
    connect(mpSocket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this] {
        if (mpSocket->state() == QAbstractSocket::ConnectedState)
            return;
        mConnectTimer.stop();
        dropPending(mpSocket->errorString());
    });
}

ParallelRunSender::~ParallelRunSender()
{
    // No close handshake: the window is going and nothing waits for the peer's answer.
    mpSocket->abort();
}

QUrl ParallelRunSender::peerUrl()
{
    const QUrl url(KovaSettings::readValue(KovaSettings::mainKey(), QStringLiteral("parallelPeerUrl"),
                                           QLatin1String(parallel_run_sender::kDefaultPeer))
                       .toString());
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss")))
        return QUrl(QLatin1String(parallel_run_sender::kDefaultPeer));
    return url;
}

int ParallelRunSender::connectTimeoutMs()
{
    bool ok = false;
    const int ms =
        KovaSettings::readValue(KovaSettings::mainKey(), QStringLiteral("parallelConnectTimeoutMs")).toInt(&ok);
    return ok && ms > 0 ? ms : parallel_run_sender::kDefaultConnectTimeoutMs;
}

void ParallelRunSender::send(const QByteArray& payload)
{
    mlPending.append(payload);
    const QUrl peer = peerUrl();
    const bool samePeer = mpSocket->requestUrl() == peer;
    if (samePeer && mpSocket->state() == QAbstractSocket::ConnectedState) {
        flushPending();
        return;
    }
    if (samePeer && mpSocket->state() != QAbstractSocket::UnconnectedState)
        return; // still connecting: the connection sends what waits
    // Not connected, or connected to a peer the settings no longer name.
    mpSocket->abort();
    mpSocket->open(peer);
    mConnectTimer.start(connectTimeoutMs());
}

void ParallelRunSender::flushPending()
{
    const QList<QByteArray> messages = mlPending;
    mlPending.clear();
    for (const QByteArray& message : messages)
        mpSocket->sendBinaryMessage(message);
    mpSocket->flush();
}

void ParallelRunSender::dropPending(const QString& reason)
{
    if (mlPending.isEmpty())
        return;
    spdlog::warn("Parallel run: {} message(s) for {} dropped: {}", mlPending.size(),
                 mpSocket->requestUrl().toString().toStdString(), reason.toStdString());
    mlPending.clear();
}
