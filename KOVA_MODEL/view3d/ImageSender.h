// One frame stream of the 3D view: frames queued by the view's capture pass (GUI thread) are
// encoded as JPEG and sent over TCP to a receiver by a worker thread of the sender's own. On the
// wire: "NEW_CONN" once per connection, then per frame an 8-byte time (milliseconds since the
// epoch), a 4-byte length and the JPEG bytes, big-endian. An absent receiver costs each frame at
// most a 500 ms connect wait and a 100 ms pause on the worker; the queue keeps the newest 100.
#pragma once
#include <QAbstractSocket>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <condition_variable>
#include <mutex>

#include "KovaModelGlobal.h"

class QTcpSocket;
class QThread;
class QTimer;

class KOVA_MODEL_EXPORT ImageSender : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxQueuedFrames = 100;

    ImageSender(const QString& host, quint16 port);
    // Drops the frames not sent yet and waits for the worker to end (at most the frame it is
    // sending).
    ~ImageSender() override;
    ImageSender(const ImageSender&) = delete;
    ImageSender& operator=(const ImageSender&) = delete;

    // The worker starts on a thread of its own and waits for frames; one still sending after a
    // stop goes on. Called on the thread that made the sender.
    void start();
    // The worker sends what is queued, then ends; returns at once.
    void stop();
    bool isRunning() const;

    // Hands a frame over: the oldest one goes when 100 are queued. Any thread; never blocks but
    // for the queue's lock.
    void enqueue(QSharedPointer<QImage> frame);
    int queuedFrames() const;
    // The record one frame becomes on the wire after its JPEG data (time stamp, length).
    static QByteArray frameHeader(qint64 msecsSinceEpoch, quint32 jpegLength);
    // The JPEG data of a frame: converted to 32-bit RGB with the current time drawn on it.
    static QByteArray encodeFrame(const QImage& frame);

    QString host() const { return receiverHost; }
    quint16 port() const { return receiverPort; }
    int frameCounter = 0; // the view's count of captured frames, for the record

signals:
    void finished();

private slots:
    void process();
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError socketError);
    void attemptReconnect();

private:
    bool sendFrame(const QSharedPointer<QImage>& frame);
    // Until the worker started last has done its last step (at once when none runs).
    void waitForWorkerEnd();

    QString receiverHost;
    quint16 receiverPort = 0;
    QTcpSocket* socket = nullptr;
    // Owned; an ended one is deleted at the next start or with the sender, once its worker's last
    // step is seen done (not by the event loop, whose hand-over the thread checker cannot see).
    QPointer<QThread> workerThread;
    QList<QSharedPointer<QImage>> frameQueue;
    // Standard (pthread) locks rather than Qt's: the hand-over between the view's thread and the
    // worker then stays visible to the thread checker, which does not see into Qt's own locks.
    mutable std::mutex queueMutex;
    std::condition_variable frameReady;
    std::condition_variable workerEnded;
    bool workerDone = true; // the worker started last has left process()
    bool running = false;
    bool reconnecting = false;
    bool workerEnding = false; // the worker left its loop: a start needs a new thread
    QTimer* reconnectTimer = nullptr;
    QThread* homeThread = nullptr; // where the sender returns when its worker ends
};
