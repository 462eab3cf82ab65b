// Timing program of the pedestrian simulation: 5,000 pedestrians crossing a 100 m square plaza in
// both directions, from ten start points on its west side to the east side and from ten on its
// east side to the west side (250 each within the first 300 s, evenly spaced), 600 simulated
// seconds at 10 steps per second, trajectories off. The manager is driven directly, step after
// step, as the simulation manager thread drives it. Each thread count runs in a child process of
// its own so that its peak memory is its own. Prints per thread count:
//  - the start preparation time (regions, grids, grid paths);
//  - pedestrian updates per wall second (pedestrians walking after each step, summed, over the
//    wall time of the steps);
//  - the share of the serial phases (generation; commit with the indexes) in the step time;
//  - the process CPU time of the steps and its ratio to the wall time (how many cores it got);
//  - the peak resident memory (getrusage).
// With --digest, also a hash of every pedestrian's id, state, position, speed and acceleration
// after every step (taken outside the timed part): two builds that move the crowd alike print the
// same digest, on any thread count.
// Usage: ped_crowd [--seconds N] [--threads 1,2,4] [--digest]
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "KovaDbGlobals.h"
#include "Pedestrian.h"
#include "PedestrianNetworkSource.h"
#include "PedestriansManager.h"
#include "WalkableArea.h"

namespace {

constexpr double plazaSide = 100; // m
constexpr int pointsPerSide = 10;
constexpr int pedestriansPerPoint = 250;

// FNV-1a over the bytes of the walking pedestrians' states, in list order.
struct Digest
{
    quint64 value = 1469598103934665603ull;
    void add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }
    template <typename T> void add(const T& v) { add(&v, sizeof v); }
    void add(const PedestriansManager& manager)
    {
        for (const Pedestrian* p : manager.getAllPedestrian()) {
            const PedestrianStatusInfo& s = p->current();
            add(p->id());
            add(s.state);
            add(s.pos.x());
            add(s.pos.y());
            add(s.speed.x());
            add(s.speed.y());
            add(s.acce.x());
            add(s.acce.y());
        }
    }
};

int runOne(int threads, int seconds, bool digest)
{
    ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0.05, 1.3, 0.2, 65, 10));
    PedestrianComposition mix;
    mix.compositionCode = 1;
    mix.details = {{1, 1.0}};
    ghPedestrianComposition.insert(1, mix);

    PlainWalkableArea plaza(1, QPolygonF(QRectF(0, 0, plazaSide, plazaSide)));
    PlainPedestrianNetwork network;
    network.addArea(&plaza);
    PedestriansManager manager;
    manager.setNetworkSource(&network);
    long id = 1;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < pointsPerSide; ++i) {
            const double y = 5 + i * (plazaSide - 10) / (pointsPerSide - 1);
            const QPointF from(side == 0 ? 3 : plazaSide - 3, y);
            const QPointF to(side == 0 ? plazaSide - 3 : 3, plazaSide - y);
            network.addStartPoint({id, 1, from});
            PedestrianRouteInfo path;
            path.id = id;
            path.startPointId = id;
            path.waypoints = {from, to};
            path.waypointAreaIds = {1, 1};
            network.addPath(path);
            PedestrianPathStartPointConfigInfo config;
            config.id = int(id);
            GenPedestrianInfo interval;
            interval.timeInterval = 300000;
            interval.pedestrianCount = pedestriansPerPoint;
            interval.pedestrianCompositionCode = 1;
            config.genPedestrianConfigInfo = {interval};
            manager.updatePedestrianPathStartPointConfigInfo(id, config);
            ++id;
        }
    }

    PedestriansManager::RunSettings settings;
    settings.simuAccuracy = 10;
    settings.workerCount = threads;
    settings.poissonArrivals = false;
    QElapsedTimer clock;
    clock.start();
    manager.prepareRun(settings);
    const double prepareMs = clock.nsecsElapsed() / 1e6;

    const auto cpuSeconds = []() {
        struct rusage now;
        getrusage(RUSAGE_SELF, &now);
        return now.ru_utime.tv_sec + now.ru_stime.tv_sec + (now.ru_utime.tv_usec + now.ru_stime.tv_usec) / 1e6;
    };
    const double cpuBefore = cpuSeconds();
    qint64 updates = 0;
    int peakWalking = 0;
    Digest states;
    qint64 digestNs = 0;
    clock.restart();
    for (int t = 0; t <= seconds * 1000; t += 100) {
        manager.calcOneStep(t);
        updates += manager.runInfo().runningCount;
        peakWalking = qMax(peakWalking, manager.runInfo().runningCount);
        if (digest) {
            QElapsedTimer hashing;
            hashing.start();
            states.add(manager);
            digestNs += hashing.nsecsElapsed();
        }
    }
    const double wallSeconds = (clock.nsecsElapsed() - digestNs) / 1e9;
    const double cpuUsed = cpuSeconds() - cpuBefore;
    const PedestriansManager::StepTimes times = manager.stepTimes();
    const double stepNs = double(times.generationNs + times.movementNs + times.commitNs);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("threads %d: start preparation %.0f ms; %lld updates in %.2f s wall: %.0f updates/s; created %d, "
                "peak walking %d; CPU %.2f s (%.2f per wall second); serial share %.1f %% (generation %.1f %%, commit "
                "%.1f %%); peak memory %.0f MB\n",
                threads, prepareMs, static_cast<long long>(updates), wallSeconds, updates / wallSeconds,
                manager.runInfo().totalCount, peakWalking, cpuUsed, cpuUsed / wallSeconds,
                100.0 * (times.generationNs + times.commitNs) / stepNs, 100.0 * times.generationNs / stepNs,
                100.0 * times.commitNs / stepNs, usage.ru_maxrss / 1024.0);
    if (digest)
        std::printf("threads %d: digest %016llx\n", threads, static_cast<unsigned long long>(states.value));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    int seconds = 600;
    QList<int> threads{1, 2, 4};
    int child = 0;
    const bool digest = args.contains(QStringLiteral("--digest"));
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--seconds"))
            seconds = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--threads")) {
            threads.clear();
            for (const QString& n : args.at(i + 1).split(QLatin1Char(',')))
                threads << n.toInt();
        } else if (args.at(i) == QLatin1String("--child"))
            child = args.at(i + 1).toInt();
    }
    if (child > 0)
        return runOne(child, seconds, digest);
    for (int n : threads) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList childArgs{QStringLiteral("--seconds"), QString::number(seconds), QStringLiteral("--child"),
                              QString::number(n)};
        if (digest)
            childArgs << QStringLiteral("--digest");
        process.start(app.applicationFilePath(), childArgs);
        process.waitForFinished(-1);
    }
    return 0;
}
