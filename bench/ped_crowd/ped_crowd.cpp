// Timing program of the pedestrian simulation: 5,000 pedestrians crossing a 100 m square plaza in
// both directions through a signalised crosswalk, 600 simulated seconds at 10 steps per second,
// trajectories off. A 10 m street runs north to south through the middle of the plaza; the only
// way over it is a 50 m wide crosswalk with a pedestrian light on each kerb, both driven by one
// phase (red 30 s, green 30 s) of a signal controller's fixed plan. Everybody keeps to the right:
// ten start points on the southern half of the west side send their pedestrians over the
// crosswalk's southern half to the east side, and ten on the northern half of the east side send
// theirs westwards over its northern half (250 each within the first 300 s, evenly spaced). The manager is driven
// directly, step after step, as the simulation manager thread drives it, with the phase's colour worked out before
// every step as the lamp step does. Each thread count runs in a child process of its own so that
// its peak memory is its own. Prints per thread count:
//  - the start preparation time (regions, grids, grid paths);
//  - pedestrian updates per wall second (pedestrians walking after each step, summed, over the
//    wall time of the steps);
//  - the share of the serial phases (generation; the ordered part of the commit, with the index
//    rebuild running beside it) in the step time; each pedestrian's own part of the commit runs in
//    the movement tasks and counts as movement;
//  - the process CPU time of the steps and its ratio to the wall time (how many cores it got);
//  - the peak resident memory (getrusage);
//  - the crossing check (taken outside the timed part): pedestrians created and arrived, the most
//    standing at red at once and the pedestrian steps spent so, and the pedestrians who stepped
//    onto the street part of the crosswalk while their light showed red (0 when the lights hold).
// With --digest, also a hash of every pedestrian's id, state, position, speed and acceleration
// after every step (taken outside the timed part): two builds that move the crowd alike print the
// same digest, on any thread count. --always-green keeps the lights green for the whole run, to
// compare against.
// Usage: ped_crowd [--seconds N] [--threads 1,2,4] [--digest] [--always-green]
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "CrossWalkSignalLamp.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "Pedestrian.h"
#include "PedestrianNetworkSource.h"
#include "PedestriansManager.h"
#include "SignalController.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "WalkableArea.h"

namespace {

constexpr double plazaSide = 100; // m
constexpr int pointsPerSide = 10;
constexpr int pedestriansPerPoint = 250;
// The street through the plaza (x, m) and the crosswalk over it (y, m).
constexpr double streetWest = 45;
constexpr double streetEast = 55;
constexpr double crossWalkSouth = 25;
constexpr double crossWalkNorth = 75;
constexpr double kerbDepth = 1; // how far the crosswalk reaches onto each side: the waiting areas
constexpr long westSideId = 1;
constexpr long eastSideId = 2;
constexpr long crossWalkId = 10;

QPainterPath rectPath(double left, double right, double bottom, double top)
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(left, bottom), QPointF(right, top)));
    return path;
}

// The crossing's signals: a controller with one fixed plan whose pedestrian phase drives the light
// on either kerb.
struct CrossingSignals
{
    SignalController controller;
    SignalPlan plan{1, QStringLiteral("fixed"), 60, 0, 0, 3600};
    SignalPhase phase;
    CrossWalkSignalLamp westLight;
    CrossWalkSignalLamp eastLight;

    explicit CrossingSignals(bool alwaysGreen)
    {
        controller.setName(QStringLiteral("plaza crossing"));
        controller.addPlan(&plan);
        plan.controller = &controller;
        phase.mId = 1;
        phase.name = QStringLiteral("pedestrians");
        if (alwaysGreen) {
            phase.appendColor(QStringLiteral("G"), 60);
        } else {
            phase.appendColor(QStringLiteral("R"), 30);
            phase.appendColor(QStringLiteral("G"), 30);
        }
        phase.setSignalPlan(&plan);
        plan.addPhase(&phase);
        for (CrossWalkSignalLamp* light : {&westLight, &eastLight}) {
            const bool west = light == &westLight;
            light->id = west ? 1 : 2;
            light->name = west ? QStringLiteral("eastwards") : QStringLiteral("westwards");
            light->crossWalkId = crossWalkId;
            light->signalPhase = &phase;
            light->phases = {&phase};
            light->direction = QVector2D(west ? 1 : -1, 0);
        }
    }
    void step(long batch, int timeMs) { phase.calcLampColor(batch, 0, timeMs); }
    static QColor colorOf(const CrossWalkSignalLamp& light)
    {
        const QString word = SignalPhase::simpleColorName(light.signalPhase->lampColor().color);
        if (word == QLatin1String("R"))
            return Qt::red;
        if (word == QLatin1String("Y"))
            return Qt::yellow;
        if (word == QLatin1String("G"))
            return Qt::green;
        return Qt::gray;
    }
    CrossWalkView view() const
    {
        CrossWalkView crossing;
        crossing.id = crossWalkId;
        crossing.area = rectPath(streetWest - kerbDepth, streetEast + kerbDepth, crossWalkSouth, crossWalkNorth);
        crossing.axis = QVector2D(1, 0);
        const CrossWalkSignalLamp* west = &westLight;
        const CrossWalkSignalLamp* east = &eastLight;
        crossing.waitingAreas = {
            {QUuid::createUuid(), rectPath(streetWest - kerbDepth, streetWest, crossWalkSouth, crossWalkNorth),
             west->direction, [west]() { return colorOf(*west); }},
            {QUuid::createUuid(), rectPath(streetEast, streetEast + kerbDepth, crossWalkSouth, crossWalkNorth),
             east->direction, [east]() { return colorOf(*east); }}};
        crossing.noneRed = [west, east]() {
            return colorOf(*west) != QColor(Qt::red) && colorOf(*east) != QColor(Qt::red);
        };
        crossing.colorFor = [west, east](const QVector2D& direction) {
            return colorOf(direction.x() >= 0 ? *west : *east);
        };
        return crossing;
    }
};

// Whether the lights hold: who stands at red, and who steps onto the street part of the crosswalk
// at red (its light is the one of the kerb it came from).
struct CrossingCheck
{
    long long waitingSteps = 0;
    int peakWaiting = 0;
    int enteredAtRed = 0;
    QSet<long> onStreet;

    void add(const PedestriansManager& manager, const CrossingSignals& lights)
    {
        int waiting = 0;
        QSet<long> nowOnStreet;
        for (const Pedestrian* p : manager.getAllPedestrian()) {
            const PedestrianStatusInfo& s = p->current();
            if (s.waitStatus == StopAtRedLight)
                ++waiting;
            if (s.pos.x() <= streetWest || s.pos.x() >= streetEast)
                continue;
            nowOnStreet.insert(p->id());
            if (onStreet.contains(p->id()))
                continue;
            // Came from the kerb behind its walking direction.
            const bool eastwards = s.speed.x() >= 0;
            if (CrossingSignals::colorOf(eastwards ? lights.westLight : lights.eastLight) == QColor(Qt::red))
                ++enteredAtRed;
        }
        onStreet.swap(nowOnStreet);
        waitingSteps += waiting;
        peakWaiting = qMax(peakWaiting, waiting);
    }
};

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

int runOne(int threads, int seconds, bool digest, bool alwaysGreen)
{
    ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0.05, 1.3, 0.2, 65, 10));
    PedestrianComposition mix;
    mix.compositionCode = 1;
    mix.details = {{1, 1.0}};
    ghPedestrianComposition.insert(1, mix);

    // The plaza's two sides and the crosswalk joining them over the street.
    PlainWalkableArea westSide(westSideId, QPolygonF(QRectF(QPointF(0, 0), QPointF(streetWest, plazaSide))));
    PlainWalkableArea eastSide(eastSideId, QPolygonF(QRectF(QPointF(streetEast, 0), QPointF(plazaSide, plazaSide))));
    PlainWalkableArea crossWalk(crossWalkId, QPolygonF(QRectF(QPointF(streetWest - kerbDepth, crossWalkSouth),
                                                              QPointF(streetEast + kerbDepth, crossWalkNorth))));
    CrossingSignals lights(alwaysGreen);
    PlainPedestrianNetwork network;
    for (PlainWalkableArea* area : {&westSide, &eastSide, &crossWalk})
        network.addArea(area);
    network.addCrossWalk(lights.view());
    PedestriansManager manager;
    manager.setNetworkSource(&network);
    long id = 1;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < pointsPerSide; ++i) {
            // Everybody keeps to the right: the eastward paths start on the southern half of the
            // west side, cross in the crosswalk's southern half and end across from their start;
            // the westward ones are the same turned half round the plaza's centre.
            const double half = (crossWalkNorth - crossWalkSouth) / 2;
            const double y = 5 + i * (plazaSide / 2 - 10) / (pointsPerSide - 1);
            const double lane = crossWalkSouth + 2 + i * (half - 4) / (pointsPerSide - 1);
            const auto placed = [side](double px, double py) {
                return side == 0 ? QPointF(px, py) : QPointF(plazaSide - px, plazaSide - py);
            };
            const QPointF from = placed(3, y);
            const QPointF over = placed((streetWest + streetEast) / 2, lane);
            const QPointF to = placed(plazaSide - 3, y);
            const long fromArea = side == 0 ? westSideId : eastSideId;
            const long toArea = side == 0 ? eastSideId : westSideId;
            network.addStartPoint({id, fromArea, from});
            PedestrianRouteInfo path;
            path.id = id;
            path.startPointId = id;
            path.waypoints = {from, over, to};
            path.waypointAreaIds = {fromArea, crossWalkId, toArea};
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
    qint64 checkNs = 0;
    CrossingCheck crossing;
    long batch = 0;
    clock.restart();
    for (int t = 0; t <= seconds * 1000; t += 100) {
        lights.step(++batch, t);
        manager.calcOneStep(t);
        updates += manager.runInfo().runningCount;
        peakWalking = qMax(peakWalking, manager.runInfo().runningCount);
        QElapsedTimer checking;
        checking.start();
        crossing.add(manager, lights);
        if (digest)
            states.add(manager);
        checkNs += checking.nsecsElapsed();
    }
    const double wallSeconds = (clock.nsecsElapsed() - checkNs) / 1e9;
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
    const PedestrianRunInfo end = manager.runInfo();
    std::printf("threads %d: created %d, arrived %d; standing at red: at most %d at once, %lld pedestrian steps; "
                "stepped onto the street at red: %d\n",
                threads, end.totalCount, end.totalCount - end.runningCount, crossing.peakWaiting, crossing.waitingSteps,
                crossing.enteredAtRed);
    if (digest)
        std::printf("threads %d: digest %016llx\n", threads, static_cast<unsigned long long>(states.value));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("ped_crowd"),
                                QStringLiteral("Times a pedestrian crowd run with 1, 2 and 4 threads."));
    commandLine.addOptions({
        {{QStringLiteral("seconds")}, QStringLiteral("N"), QStringLiteral("Simulated seconds (default 600).")},
        {{QStringLiteral("threads")},
         QStringLiteral("list"),
         QStringLiteral("Thread counts, comma-separated (default 1,2,4).")},
        {{QStringLiteral("child")},
         QStringLiteral("N"),
         QStringLiteral("Runs one count in this process (used by the program itself).")},
        {{QStringLiteral("digest")}, QString(), QStringLiteral("Prints the run digest.")},
        {{QStringLiteral("always-green")}, QString(), QStringLiteral("Keeps the lamps green.")},
    });
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    int seconds = 600;
    QList<int> threads{1, 2, 4};
    int child = 0;
    const bool digest = args.contains(QStringLiteral("--digest"));
    const bool alwaysGreen = args.contains(QStringLiteral("--always-green"));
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
        return runOne(child, seconds, digest, alwaysGreen);
    for (int n : threads) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList childArgs{QStringLiteral("--seconds"), QString::number(seconds), QStringLiteral("--child"),
                              QString::number(n)};
        if (digest)
            childArgs << QStringLiteral("--digest");
        if (alwaysGreen)
            childArgs << QStringLiteral("--always-green");
        process.start(app.applicationFilePath(), childArgs);
        process.waitForFinished(-1);
    }
    return 0;
}
