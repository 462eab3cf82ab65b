// The built-in 3D view's frame streams: the 10 x 10 grid sample with 500 vehicles drawn at
// 640 x 360 without multisampling. Prints frames per second without capture, with capture and a
// receiver reading the three streams (on a thread of its own), and with capture and no receiver;
// then, for a while (--absent-seconds, 300 by default) with the receiver absent, the largest
// queue of the three senders. Each capture renders the scene once more per stream (aim: at least
// a quarter of the rate without; queues at 100 frames or fewer).
// Needs an X display with OpenGL 4.5: scripts/with-xvfb.sh build/bin/view3d_stream
// [--frames N] [--vehicles N] [--absent-seconds S].
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchGrid3D.h"
#include "ImageSender.h"
#include "KovaCommandLine.h"
#include "KovaPlatform.h"
#include "KovaTestHost.h"
#include "MyopenglWidget.h"
#include "VynNet.h"
#include "VynSimulator.h"
#include "VynTraffic3D.h"

namespace {

// Three listening ports in a row on the loopback interface, read to the end on this thread.
class StreamReceiver : public QThread
{
public:
    explicit StreamReceiver(quint16 first) : mFirst(first) {}
    ~StreamReceiver() override
    {
        quit();
        wait();
    }
    std::atomic<qint64> bytes{0};
    std::atomic<int> listening{0};

protected:
    void run() override
    {
        std::vector<std::unique_ptr<QTcpServer>> servers;
        for (int i = 0; i < 3; ++i) {
            servers.push_back(std::make_unique<QTcpServer>());
            QTcpServer* server = servers.back().get();
            QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
                while (QTcpSocket* socket = server->nextPendingConnection())
                    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                     [this, socket] { bytes += socket->readAll().size(); });
            });
            if (server->listen(QHostAddress::LocalHost, quint16(mFirst + i)))
                ++listening;
        }
        exec();
    }

private:
    quint16 mFirst;
};

struct Rate
{
    double fps = 0;
    int largestQueue = 0;
};

Rate paint(MyopenglWidget& view, VynSimulator* simulator, const QList<vehicletrajectory>& vehicles, int frames)
{
    Rate rate;
    QElapsedTimer timer;
    timer.start();
    for (int f = 0; f < frames; ++f) {
        simulator->handOverFrames(vehicles, {}, {});
        view.grabFramebuffer();
        for (ImageSender* sender : view.streamSenders())
            rate.largestQueue = std::max(rate.largestQueue, sender->queuedFrames());
    }
    rate.fps = frames * 1e9 / double(std::max<qint64>(1, timer.nsecsElapsed()));
    return rate;
}

} // namespace

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("view3d_stream"),
                                QStringLiteral("The 3D view's vehicle stream timed (needs OpenGL 4.5)."));
    commandLine.addOptions({
        {{QStringLiteral("frames")}, QStringLiteral("N"), QStringLiteral("Frames.")},
        {{QStringLiteral("vehicles")}, QStringLiteral("N"), QStringLiteral("Vehicles.")},
        {{QStringLiteral("absent-seconds")}, QStringLiteral("N"), QStringLiteral("Seconds a vehicle may be absent.")},
    });
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    KovaPlatform::chooseOffscreenPlatform();
    QApplication app(argc, argv);
    int frames = 100, count = 500, absentSeconds = 300;
    const QStringList args = app.arguments();
    for (int k = 1; k + 1 < args.size(); k += 2) {
        const int value = args.at(k + 1).toInt();
        if (args.at(k) == QLatin1String("--frames"))
            frames = std::max(1, value);
        else if (args.at(k) == QLatin1String("--vehicles"))
            count = std::max(1, value);
        else if (args.at(k) == QLatin1String("--absent-seconds"))
            absentSeconds = std::max(0, value);
    }
    if (!bench3d::hasOpenGL45())
        return 1;
    bench3d::Grid3D grid;
    if (!grid.ok())
        return 1;
    VynTraffic3D parts;
    VynSimulator* simulator = parts.vynSimulatior();
    const QList<vehicletrajectory> vehicles = bench3d::placeVehicles(grid.net, count);

    // A first port whose three ports are free: the receiver listens there, later nobody does.
    quint16 first = 0;
    for (quint16 candidate = 23450; candidate < 60000 && !first; candidate += 7) {
        QTcpServer probes[3];
        bool free = true;
        for (int i = 0; i < 3 && free; ++i)
            free = probes[i].listen(QHostAddress::LocalHost, quint16(candidate + i));
        if (free)
            first = candidate;
    }
    QJsonObject config = kovatest::testHost().config();
    config.insert(QStringLiteral("__3dstreamport"), int(first));
    kovatest::testHost().setConfig(config);

    std::printf("grid 10 x 10, %d vehicles, 640 x 360, samples 0, %d frames per measure, streams on ports %d-%d; "
                "load %s\n",
                int(vehicles.size()), frames, int(first), int(first) + 2,
                qPrintable(QString::fromLatin1([] {
                               QFile file(QStringLiteral("/proc/loadavg"));
                               return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray("?");
                           }())));
    const auto makeView = [&](MyopenglWidget& view) {
        view.setFormat(MyopenglWidget::viewFormat(0));
        view.setVynNet(parts.vynNet());
        view.setVynSimulator(simulator);
        view.setRunningProbe([] { return true; });
        view.resize(640, 360);
        view.grabFramebuffer();
        view.grabFramebuffer(); // the models are loaded at their first use
    };

    double without = 0;
    {
        MyopenglWidget view;
        makeView(view);
        without = paint(view, simulator, vehicles, frames).fps;
        std::printf("without capture:              %6.1f fps\n", without);
        std::fflush(stdout);
    }
    {
        StreamReceiver receiver(first);
        receiver.start();
        while (receiver.listening < 3 && receiver.isRunning())
            QThread::msleep(10);
        MyopenglWidget view;
        makeView(view);
        view.startCapture();
        const Rate rate = paint(view, simulator, vehicles, frames);
        view.stopCapture();
        std::printf("capture, receiver reading:    %6.1f fps (%.2f of the rate without; aim 0.25), largest queue %d, "
                    "%.1f MB received\n",
                    rate.fps, rate.fps / without, rate.largestQueue, double(receiver.bytes) / 1e6);
        std::fflush(stdout);
    }
    auto view = std::make_unique<MyopenglWidget>();
    makeView(*view);
    view->startCapture();
    const Rate absent = paint(*view, simulator, vehicles, frames);
    std::printf("capture, no receiver:         %6.1f fps (%.2f of the rate without), largest queue %d (aim <= 100)\n",
                absent.fps, absent.fps / without, absent.largestQueue);
    std::fflush(stdout);
    if (absentSeconds > 0) {
        QElapsedTimer clock;
        clock.start();
        int largest = 0, painted = 0;
        while (clock.elapsed() < qint64(absentSeconds) * 1000) {
            const Rate rate = paint(*view, simulator, vehicles, 10);
            largest = std::max(largest, rate.largestQueue);
            painted += 10;
        }
        std::printf("no receiver for %d s:          %d frames painted, largest queue %d (aim <= 100)\n", absentSeconds,
                    painted, largest);
    }
    QElapsedTimer closing;
    closing.start();
    view.reset(); // the senders drop what they hold and wait for their workers
    std::printf("closing the view with the receiver absent took %.1f ms\n", closing.nsecsElapsed() / 1e6);
    return 0;
}
