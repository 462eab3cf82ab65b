// Carries the byte messages of parallel-run requests to their peer over one WebSocket that lives
// as long as its owner (the main window). Never waits: a message is sent at once while the socket
// is connected and otherwise queued until the connection is up; when it is not up within the
// connect time, or fails, the queued messages are dropped with a warning in the log. The peer and
// the connect time are per-user settings (see peerUrl, connectTimeoutMs). GUI thread only.
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebSocket;

class ParallelRunSender : public QObject
{
    Q_OBJECT

public:
    explicit ParallelRunSender(QObject* parent = nullptr);
    ~ParallelRunSender() override;

    // The peer: the setting "parallelPeerUrl" under the main key, "ws://127.0.0.1:8881" (the
    // local machine, port 8881) when absent or not a valid ws/wss address.
    static QUrl peerUrl();
    // The setting "parallelConnectTimeoutMs", 20000 when absent or not positive.
    static int connectTimeoutMs();

    // Sends the bytes as one binary message to the current peer (see the class comment).
    void send(const QByteArray& payload);
    // Messages waiting for the connection.
    int pendingCount() const { return mlPending.size(); }

private:
    void flushPending();
    void dropPending(const QString& reason);

    QWebSocket* mpSocket = nullptr; // child
    QTimer mConnectTimer;
    QList<QByteArray> mlPending;
};
