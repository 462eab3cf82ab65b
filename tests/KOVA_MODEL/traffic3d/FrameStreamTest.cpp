// The frame streams' senders without OpenGL: the record on the wire read back by a TCP server on
// a free port ("NEW_CONN", then time, length and a JPEG that decodes), the frames still queued
// sent before the worker ends, a receiver that is absent (the queue keeps the newest 100 and
// closing returns), and the backlog guard's limit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <memory>

#include "ImageProcessor.h"
#include "FrameReceiver.h"
#include "ImageSender.h"
#include "KovaTestHost.h"
#include "MyopenglWidget.h"

namespace frame_stream_test {

using traffic3d_test::FrameReceiver;

QSharedPointer<QImage> testFrame(int width, int height, QColor colour)
{
    auto frame = QSharedPointer<QImage>::create(width, height, QImage::Format_RGBA8888);
    frame->fill(colour);
    return frame;
}

// A port nothing listens on: taken from the system, then given back.
quint16 closedPort()
{
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

TEST(FrameStream, TheHeaderIsTimeThenLengthMostSignificantByteFirst)
{
    struct Case
    {
        qint64 time;
        quint32 length;
        QByteArray bytes;
    };
    const Case cases[] = {
        {0, 70000, QByteArray::fromHex("0000000000000000" "00011170")},
        {1767000000123, 1, QByteArray::fromHex("0000019b6968467b" "00000001")},
        {-1, 0xffffffffu, QByteArray::fromHex("ffffffffffffffff" "ffffffff")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageSender::frameHeader(c.time, c.length).toHex(), c.bytes.toHex()) << c.time;
}

TEST(FrameStream, AReceiverGetsNewConnThenOneRecordPerFrameWithADecodableJpeg)
{
    FrameReceiver receiver;
    ImageSender sender(QStringLiteral("127.0.0.1"), receiver.port());
    sender.start();
    const QSharedPointer<QImage> frames[] = {testFrame(320, 240, QColor(200, 30, 30)),
                                             testFrame(320, 240, QColor(30, 30, 200))};
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    for (const auto& frame : frames)
        sender.enqueue(frame);
    const QList<FrameReceiver::Record> records = receiver.waitForRecords(2);
    sender.stop();
    ASSERT_EQ(records.size(), 2) << "received " << receiver.bytes().size() << " bytes";
    EXPECT_EQ(receiver.connections(), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(records.at(i).time, before);
        EXPECT_LE(records.at(i).time, QDateTime::currentMSecsSinceEpoch());
        QImage image;
        ASSERT_TRUE(image.loadFromData(records.at(i).jpeg, "JPEG")) << "record " << i;
        EXPECT_EQ(image.size(), QSize(320, 240));
        // Away from the drawn time stamp the frame keeps its colour.
        const QColor corner = image.pixelColor(300, 20), expected = frames[i]->pixelColor(300, 20);
        EXPECT_NEAR(corner.red(), expected.red(), 12) << "record " << i;
        EXPECT_NEAR(corner.blue(), expected.blue(), 12) << "record " << i;
    }
    EXPECT_GE(records.at(1).time, records.at(0).time);
}

TEST(FrameStream, StoppingSendsEveryQueuedFrameBeforeTheWorkerEnds)
{
    FrameReceiver receiver;
    auto sender = std::make_unique<ImageSender>(QStringLiteral("127.0.0.1"), receiver.port());
    bool finished = false;
    QObject::connect(sender.get(), &ImageSender::finished, [&finished] { finished = true; });
    for (int i = 0; i < 5; ++i)
        sender->enqueue(testFrame(64, 48, Qt::green));
    sender->start();
    sender->stop();
    const QList<FrameReceiver::Record> records = receiver.waitForRecords(5);
    EXPECT_EQ(records.size(), 5);
    sender.reset(); // waits for the worker
    EXPECT_TRUE(finished);
}

TEST(FrameStream, WithoutAReceiverTheQueueKeepsTheNewestHundredAndClosingReturns)
{
    auto sender = std::make_unique<ImageSender>(QStringLiteral("127.0.0.1"), closedPort());
    sender->start();
    QWeakPointer<QImage> last;
    int most = 0;
    for (int i = 0; i < 250; ++i) {
        QSharedPointer<QImage> frame = testFrame(32, 32, i == 249 ? Qt::white : Qt::black);
        if (i == 249)
            last = frame;
        sender->enqueue(frame);
        most = std::max(most, sender->queuedFrames());
    }
    EXPECT_LE(most, ImageSender::kMaxQueuedFrames);
    EXPECT_GE(most, ImageSender::kMaxQueuedFrames - 2) << "the worker takes at most a frame per refused connect";
    // The worker keeps dropping frames it cannot send.
    QElapsedTimer clock;
    clock.start();
    const int queued = sender->queuedFrames();
    while (sender->queuedFrames() >= queued && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LT(sender->queuedFrames(), queued);
    EXPECT_FALSE(last.isNull()) << "the newest frame is still queued";
    sender.reset();
    EXPECT_TRUE(last.isNull()) << "closing drops what was not sent";
}

TEST(FrameStream, ASenderNeverStartedClosesAtOnceAndOneCanStartAgainAfterItsEnd)
{
    { ImageSender idle(QStringLiteral("127.0.0.1"), 1); }
    FrameReceiver receiver;
    ImageSender sender(QStringLiteral("127.0.0.1"), receiver.port());
    sender.start();
    EXPECT_TRUE(sender.isRunning());
    sender.stop();
    EXPECT_FALSE(sender.isRunning());
    // Once the first worker has ended, a new one sends on a new connection.
    QElapsedTimer clock;
    clock.start();
    while (sender.thread() != QThread::currentThread() && clock.elapsed() < 20000)
        QThread::msleep(5);
    ASSERT_EQ(sender.thread(), QThread::currentThread()) << "the sender is home again";
    sender.start();
    sender.enqueue(testFrame(64, 48, Qt::blue));
    ASSERT_TRUE(receiver.waitFor(8 + 12 + 100));
    EXPECT_TRUE(receiver.bytes().startsWith("NEW_CONN"));
}

// Capture switched off and on again at once: the worker goes on or a new one takes over, and
// every frame queued after the new start is sent.
TEST(FrameStream, AStartRightAfterAStopKeepsTheStreamGoing)
{
    FrameReceiver receiver;
    ImageSender sender(QStringLiteral("127.0.0.1"), receiver.port());
    for (int round = 0; round < 20; ++round) {
        sender.start();
        sender.stop();
    }
    sender.start();
    EXPECT_TRUE(sender.isRunning());
    for (int i = 0; i < 3; ++i)
        sender.enqueue(testFrame(64, 48, Qt::red));
    EXPECT_EQ(receiver.waitForRecords(3).size(), 3);
    EXPECT_EQ(receiver.connections(), 1);
}

// The receiver's host and first port come from the configuration; a port that leaves no room
// for three streams, or no number, gives the default.
TEST(FrameStream, TheReceiverIsConfiguredByHostAndFirstPort)
{
    kovatest::TestHostScope scope;
    struct Case
    {
        QJsonValue host, port;
        const char* expectedHost;
        quint16 expectedPort;
    };
    const Case cases[] = {
        {QJsonValue(), QJsonValue(), "127.0.0.1", 12345},
        {QStringLiteral("viewer.local"), 40000, "viewer.local", 40000},
        {QStringLiteral(" 10.0.0.7 "), QStringLiteral("40001"), "10.0.0.7", 40001},
        {QStringLiteral(""), 65533, "127.0.0.1", 65533},
        {QJsonValue(), 65534, "127.0.0.1", 12345},
        {QJsonValue(), 0, "127.0.0.1", 12345},
        {QJsonValue(), QStringLiteral("abc"), "127.0.0.1", 12345},
    };
    for (const Case& c : cases) {
        QJsonObject config;
        if (!c.host.isUndefined() && !c.host.isNull())
            config.insert(QStringLiteral("__3dstreamhost"), c.host);
        if (!c.port.isUndefined() && !c.port.isNull())
            config.insert(QStringLiteral("__3dstreamport"), c.port);
        kovatest::testHost().setConfig(config);
        EXPECT_EQ(MyopenglWidget::streamHost(), QString::fromLatin1(c.expectedHost)) << c.host.toString().toStdString();
        EXPECT_EQ(MyopenglWidget::streamFirstPort(), c.expectedPort) << c.port.toVariant().toString().toStdString();
    }
}

TEST(FrameStream, TheBacklogGuardDropsEverythingFromAHundredImagesOn)
{
    struct Case
    {
        int queued, dropped;
    };
    for (const Case c : {Case{0, 0}, Case{99, 0}, Case{100, 100}, Case{150, 150}}) {
        ImageProcessor processor;
        const QImage image(4, 4, QImage::Format_RGBA8888);
        for (int i = 0; i < c.queued; ++i)
            processor.enqueue(image);
        EXPECT_EQ(processor.discardBacklog(), c.dropped) << c.queued;
        EXPECT_EQ(processor.queuedImages(), c.queued - c.dropped) << c.queued;
    }
}

} // namespace frame_stream_test
