#include "ImageSender.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <spdlog/spdlog.h>

namespace {

constexpr int kSenderConnectWaitMs = 500;
constexpr int kSenderFailurePauseMs = 100;
constexpr int kSenderWriteWaitMs = 500;

} // namespace

ImageSender::ImageSender(const QString& host, quint16 port)
    : QObject(nullptr), receiverHost(host), receiverPort(port), homeThread(QThread::currentThread())
{
    socket = new QTcpSocket(this);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    reconnectTimer = new QTimer(this);
    reconnectTimer->setInterval(2000);
    connect(socket, &QTcpSocket::connected, this, &ImageSender::onConnected);
    connect(socket, &QTcpSocket::disconnected, this, &ImageSender::onDisconnected);
    connect(socket, &QAbstractSocket::errorOccurred, this, &ImageSender::onError);
    connect(reconnectTimer, &QTimer::timeout, this, &ImageSender::attemptReconnect);
}

ImageSender::~ImageSender()
{
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        running = false;
        reconnecting = false;
        frameQueue.clear(); // what is not sent yet is dropped: closing never waits for the network
        frameReady.notify_all();
    }
    if (workerThread) {
        waitForWorkerEnd();
        workerThread->wait();
        delete workerThread.data();
    }
}

void ImageSender::waitForWorkerEnd()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    workerEnded.wait(lock, [this] { return workerDone; });
}

void ImageSender::start()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    if (workerThread && workerThread->isRunning()) {
        if (!workerEnding) {
            // A worker still sending what was queued before a stop just goes on.
            running = true;
            return;
        }
        // One past its last frame is let finish: the sender comes home, then gets a new thread.
        lock.unlock();
        waitForWorkerEnd();
        workerThread->wait();
        lock.lock();
    }
    // The thread of an earlier start, ended, goes now; the sender is back on its home thread.
    workerEnded.wait(lock, [this] { return workerDone; });
    delete workerThread.data();
    workerEnding = false;
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("ImageSender:%1").arg(receiverPort));
    moveToThread(thread);
    connect(thread, &QThread::started, this, &ImageSender::process);
    // Delivered on the worker itself, so that a destructor waiting for the thread is not needed
    // to run an event loop.
    connect(this, &ImageSender::finished, thread, &QThread::quit, Qt::DirectConnection);
    workerThread = thread;
    running = true;
    workerDone = false;
    thread->start();
}

void ImageSender::stop()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    running = false;
    frameReady.notify_all();
}

bool ImageSender::isRunning() const
{
    std::unique_lock<std::mutex> lock(queueMutex);
    return running;
}

void ImageSender::enqueue(QSharedPointer<QImage> frame)
{
    std::unique_lock<std::mutex> lock(queueMutex);
    if (frameQueue.size() >= kMaxQueuedFrames)
        frameQueue.removeFirst();
    frameQueue.append(std::move(frame));
    frameReady.notify_one();
}

int ImageSender::queuedFrames() const
{
    std::unique_lock<std::mutex> lock(queueMutex);
    return frameQueue.size();
}

void ImageSender::process()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(queueMutex);
        while (frameQueue.isEmpty() && running)
            frameReady.wait(lock);
        if (frameQueue.isEmpty()) {
            workerEnding = true;
            break;
        }
        QSharedPointer<QImage> frame = frameQueue.takeFirst();
        lock.unlock();
        if (!sendFrame(frame))
            QThread::msleep(kSenderFailurePauseMs);
    }
    // The socket and the timer belong to this thread: they are settled here before the sender
    // goes back to the thread that made it (where it can be started again or destroyed).
    socket->abort(); // may report the disconnection, which starts the timer
    reconnectTimer->stop();
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        reconnecting = false;
    }
    moveToThread(homeThread);
    emit finished();
    // The last the worker does with the sender: whoever waits for the thread waits for this too
    // (QThread::wait orders the two threads through Qt's own locks, unseen by the thread checker).
    // Notified under the lock: the waiter may destroy the sender as soon as it sees the flag.
    std::unique_lock<std::mutex> lock(queueMutex);
    workerDone = true;
    workerEnded.notify_all();
}

QByteArray ImageSender::frameHeader(qint64 msecsSinceEpoch, quint32 jpegLength)
{
    QByteArray header(12, Qt::Uninitialized);
    qToBigEndian<qint64>(msecsSinceEpoch, header.data());
    qToBigEndian<quint32>(jpegLength, header.data() + 8);
    return header;
}

QByteArray ImageSender::encodeFrame(const QImage& frame)
{
    QImage image = frame.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("Arial"), 30));
        painter.drawText(QPoint(50, 250), QString::number(QDateTime::currentMSecsSinceEpoch()));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

bool ImageSender::sendFrame(const QSharedPointer<QImage>& frame)
{
    if (socket->state() != QAbstractSocket::ConnectedState) {
        // A connection still being made from an earlier frame is waited for again, not restarted.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->connectToHost(receiverHost, receiverPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        if (!socket->waitForConnected(kSenderConnectWaitMs))
            return false;
    }
    const QByteArray jpeg = encodeFrame(*frame);
    const QByteArray header = frameHeader(QDateTime::currentMSecsSinceEpoch(), quint32(jpeg.size()));
    if (socket->write(header) < 0)
        return false;
    if (socket->write(jpeg) < 0)
        return false;
    const bool flushed = socket->flush();
    // No event loop runs on the worker: what the system did not take yet is pushed out here, so
    // a slow receiver holds back this thread rather than filling memory.
    while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(kSenderWriteWaitMs)) {
    }
    return flushed && socket->bytesToWrite() == 0;
}

void ImageSender::onConnected()
{
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        reconnecting = false;
    }
    reconnectTimer->stop();
    spdlog::debug("Connected to server");
    socket->write("NEW_CONN", 8);
    socket->flush();
    std::unique_lock<std::mutex> lock(queueMutex);
    if (!frameQueue.isEmpty())
        frameReady.notify_all();
}

void ImageSender::onDisconnected()
{
    spdlog::debug("Disconnected from server, attempting to reconnect...");
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        reconnecting = true;
    }
    reconnectTimer->start();
}

void ImageSender::onError(QAbstractSocket::SocketError socketError)
{
    spdlog::debug("Socket error: {}", int(socketError));
    if (socket->state() != QAbstractSocket::ConnectedState) {
        {
            std::unique_lock<std::mutex> lock(queueMutex);
            reconnecting = true;
        }
        reconnectTimer->start();
    }
}

void ImageSender::attemptReconnect()
{
    bool retry = false;
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        retry = reconnecting;
    }
    if (retry && socket->state() == QAbstractSocket::UnconnectedState) {
        spdlog::debug("Attempting to reconnect to server...");
        socket->connectToHost(receiverHost, receiverPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    }
}
