// Timing program of the simulation kernel: the 10 x 10 grid sample network built in memory and
// run headless with the run class at 10 batches per simulated second, an acceleration multiple
// of 1,000,000 (the pacing should never sleep), the simulated time following the batches, and no
// trajectories, lamp states or result files. Each worker count runs in a child process of its
// own, so that its peak memory is its own. Every 60 simulated seconds and at the end it prints the
// vehicles running; per worker count:
//  - vehicle updates per wall-clock second (the registry's count of running vehicles read after
//    every batch by the plug-in's afterOneStep hook, summed, over the wall time from start to stop) and the
//    real-time factor (simulated over wall seconds);
//  - the vehicle steps seen by the plug-in's afterStep hook (made due in every batch), the part
//    the manager thread drives itself (the serial share: lane leaders handed back and vehicles on
//    connectors; the workers help with them, so the manager drives part of them only) and each
//    driving worker's part; the longest chain per batch of the manager's vehicles that follow one another;
//  - the manager thread's share of the process's CPU time during the run;
//  - the wall time of each part of the manager's batch loop (BatchPartTimes.h): waiting for the
//    workers' links, the handed-back lane leaders, the serial passes, the connector vehicles;
//  - the batches whose pacing slept;
//  - the peak resident memory (getrusage).
// simu_grid_3d is the same run with the 3D plug-in's hand-over after every batch, timed on the
// manager thread (it links the window's model library).
// Usage: simu_grid [--seconds N] [--workers 1,2,4] [--flow vehicles per hour per entry]
//                  [--grid N: a square grid of N x N crossings (default 10), the same blocks,
//                   signals and demand rule]
//                  [--latest-first: a check of the plans: every list of the manager's vehicles is
//                   driven by the manager alone in the order its plan allows that keeps least of list
//                   order (the ready vehicle latest in the list first); with --digest the digest must
//                   be the one-worker run's]
//                  [--share-plans never|always: the plans of the manager's lists take their
//                   vehicles' reaches on the manager alone, or in chunks shared with the waiting
//                   workers for every list (default: for the long lists); the results are the same]
//                  [--worker-reaches on|off: the driving workers take the reaches of the lane
//                   leaders they hand back for the manager's plan of them (default on), or the
//                   plan takes them; the results are the same]
//                  [--leaders-by-worker on|off|turns: each ready lane leader waits with the driving
//                   worker that handed it back (default on), or in one pool that every thread takes
//                   from, or the two in turn, batch after batch, each way's time printed (both meet
//                   the same load of a shared machine); the results are the same]
//                  [--links-by-place on|off: the links go to the driving workers in runs of links
//                   that lie together (default on), or each to the worker with the fewest vehicles
//                   so far, heaviest first; the results are the same]
//                  [--passes-on-helpers on|off: the between-batch passes that fall into independent
//                   items (the due lamps by controller, the detector kinds, the lane-list walk)
//                   shared with the waiting driving workers (default on), or worked by the manager
//                   alone; the results are the same]
//                  [--helper-passes-from N: those passes shared from N due lamps or N links of the
//                   lane-list walk on (default 32 and 1,024)]
//                  [--check-worker-reaches: every lane leaders' plan made from the workers'
//                   reaches is made again from the manager's own; prints how many differed (0)]
//                  [--one-after-another: the manager drives its lane leaders and connector vehicles
//                   itself, one after another, as before they were driven in waves]
//                  [--interaction: the built-in models registered, so the interaction model yields
//                   vehicles at the crossing points; the run start's set-up time is printed]
//                  [--junctions: the built-in models registered and a junction drawn over each of
//                   the crossings (100 on the 10 x 10 grid), evaluated every 30 simulated seconds (no result files);
//                   the kernel's simulation interface answers the model during the run]
//                  [--emissions: as --interaction, with the emission calculation on over one
//                   evaluation area covering the whole grid and every vehicle type, heat map off;
//                   the cost of one vehicle step's locked bookkeeping and the global write lock's
//                   share of the process CPU are printed]
//                  [--heatmap: as --emissions with the heat map on (drawn at the end); the
//                   final drawing's time is printed]
//                  [--statistics: as --interaction, with the network coloured during the run by
//                   each link's average speed and each connector's queue length]
//                  [--plan-shape: the largest connected group and the longest chain of each of
//                   the manager's planned lists, summed over the run (a pass over each plan's
//                   edges, outside the planning time printed)]
//                  [--digest: a digest of every running vehicle's id, position and speed after
//                   each batch is printed at the end, so that two builds can be shown to drive
//                   alike; it costs a walk over the vehicles per batch; with --junctions, the
//                   junction model's result files are written too and a digest of them printed]
//                  [--digest-log FILE: with --digest, each batch's digest written to FILE.W (W the
//                   worker count), one line per batch, so that two runs can be compared batch by batch;
//                   --dump-from B: from batch B on, 20 batches with every running vehicle's id, position
//                   and speed]
//                  [--stop-after N: at N simulated seconds the plug-in's afterOneStep asks the run
//                   to stop, queued to the application's thread as a script's stopSimu() from a hook
//                   is; prints how long after the ask the plug-in heard afterStop, and the run ends
//                   there]
//                  [--junction-folder DIR: with --digest and --junctions, the junction result
//                   files are kept below DIR instead of a temporary folder]
//                  [--toll: the built-in models registered and only the toll station model active,
//                   with no toll object]
//                  [--toll-plazas: as --toll, with a toll plaza on each entry link (40 on the 10 x 10 grid; a
//                   toll lane from 100 to 130 m on each lane, the right one manual with 4 s of
//                   service, the other both kinds; a decision point at 20 m with a route to each)]
//                  [--no-pedestrians: with the models registered, the pedestrian model switched
//                   off (the grid has no pedestrian objects: the difference is the model's cost)]
//                  [--only interactionModel,pedestrianModel,...: with the models registered, only
//                   the named ones active (the keys of ModelTypes), so one model's cost is seen
//                   alone; combines with the options above that set up a model's objects]
//                  [--parking: the built-in models registered and only the roadside parking model
//                   active, with a parking region on 20 inner links (six parallel stalls right of
//                   lane 1 from 120 m, for cars) and a decision point at 20 m sending 10 % of the
//                   cars there for 60 s, on every route through the link; prints how many
//                   cars parked]
//                  [--every-hook: the plug-in is asked every per-vehicle hook and, in the lamp
//                   step, about every lamp, as the kernel asks a native plug-in that does not say
//                   which hooks it overrides; by default the bench says that its simulator
//                   overrides afterStep alone (as the scripting module says it of a script's
//                   simulator), so a vehicle's step asks the plug-in only that, as a run without a
//                   plug-in asks nothing]
//                  [--no-hand-over: simu_grid_3d only; the plug-in's parts are made but its
//                   hand-over is not called, so that what linking the window's model library costs
//                   is seen apart from what the hand-over costs]
//                  [--hand-over-every-other: simu_grid_3d only; the hand-over after every second
//                   batch, and the manager's batch parts from one afterOneStep to the next summed
//                   apart for the batches after a hand-over and those after none: the same run,
//                   load and vehicles, so what the hand-over costs the rest of the batch shows
//                   even on a busy machine]
#ifdef KOVA_SIMU_GRID_WITH_3D
#include "VynSimulator.h"
#include "VynTraffic3D.h"
#endif
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <functional>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "Configuration.h"
#include "CustomerSimulator.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "DependentDriving.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "FileHelper.h"
#include "GEvaluateArea.h"
#include "GJunction.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "IModelNet.h"
#include "IVehicleDrivingManagerTask.h"
#include "IVehicleDrivingTask.h"
#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaPlatform.h"
#include "KovaPlugin.h"
#include "KovaQueuedCall.h"
#include "KovaScriptHooks.h"
#include "KovaSimuGlobals.h"
#include "KovaTestHost.h"
#include "KovaTestNetInterface.h"
#include "ModelManager.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "ModelTypes.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetInterface.h"
#include "NetworkFile.h"
#include "NetworkSettings.h"
#include "PubModel.h"
#include "RoadsideParkingGarage.h"
#include "SampleNets.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "SimuThreadClock.h"
#include "SimulateConfiguration.h"
#include "StepsPerCall.h"
#include "VehicleDriving.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleSupervisor.h"

namespace {
// The built-in models take part in the run (--interaction, --junctions).
bool gWithModels = false;
// A junction over every crossing (--junctions).
bool gWithJunctions = false;
// The emission calculation over the whole grid (--emissions), with its heat map (--heatmap).
bool gWithEmissions = false;
bool gWithHeatMap = false;
// The general statistics' two colourings (--statistics).
bool gWithStatistics = false;
// The per-batch digest of the vehicles' states (--digest).
bool gWithDigest = false;
// The shape of the manager's plans (--plan-shape).
bool gWithPlanShape = false;
bool gLatestFirst = false;
// --share-plans: empty for the default.
QString gSharePlans;
// --worker-reaches: empty for the default.
QString gWorkerReaches;
// --leaders-by-worker: empty for the default.
QString gLeadersByWorker;
// --links-by-place: empty for the default.
QString gLinksByPlace;
// --passes-on-helpers: empty for the default.
QString gPassesOnHelpers;
// --helper-passes-from: 0 for the defaults.
int gHelperPassesFrom = 0;
bool gCheckWorkerReaches = false;
// --stop-after: the simulated second whose batch asks the run to stop (0: none).
long gStopAfterSeconds = 0;
// Where the junction result files of a digest run are kept (--junction-folder); empty: a
// temporary folder.
QString gJunctionFolder;
// With --digest: each batch's digest written to this file, one line per batch (--digest-log), and
// from the batch --dump-from on, every running vehicle's state too, so that two runs can be
// compared batch by batch and the first vehicle whose state parts found.
QString gDigestLog;
long gDumpFrom = -1;
// The toll station model alone (--toll), with a plaza on every entry link (--toll-plazas).
bool gTollOnly = false;
bool gWithTollPlazas = false;
// Crossings along each side of the square grid (--grid).
int gGridSize = samplenets::kGridSize;

// The network interface with the model half (the toll operations), as the application's.
class BenchNetInterface : public kovatest::BuilderNetInterface, public ModelNetInterfaceBaseImpl
{};

// Every model but the toll station model switched off; with plazas, one on each entry link.
bool setUpToll(ModelManager& models, const samplenets::SampleNetwork& built)
{
    for (int type = ModelTypes::toolsModel; type <= ModelTypes::kova3DModel; ++type)
        if (type != ModelTypes::tollStation)
            models.activeModel(static_cast<ModelTypes::ModelType>(type), false);
    if (!gWithTollPlazas)
        return true;
    static BenchNetInterface both;
    NetInterface* net = &both;
    const long long set = samplenets::addTollDistribution(net, 4, 20);
    samplenets::SampleNetwork plazas;
    for (ILink* entry : built.entryLinks)
        if (set <= 0 || !samplenets::addTollPlaza(net, entry, 100, 20, set, plazas)) {
            std::fprintf(stderr, "toll plaza not made: %s\n", qPrintable(plazas.error));
            return false;
        }
    std::printf("  toll plazas: %d toll lanes, %d decision points, %d toll routes\n", int(plazas.tollLanes.size()),
                int(plazas.tollDecisionPoints.size()), int(plazas.tollRoutings.size()));
    return true;
}
// The pedestrian model switched off among the registered models (--no-pedestrians).
bool gWithoutPedestrians = false;
bool gEveryHook = false;
// The bench's own simulator, whose per-vehicle hooks the kernel is told (see --every-hook).
const void* gpCountingSimulator = nullptr;
bool countingSimulatorHooks(const void* simulator, SimulatorHookSet& overridden)
{
    if (!simulator || simulator != gpCountingSimulator)
        return false;
    overridden = SimulatorHookSet::none();
    overridden.set(SimulatorHook::afterStep);
    return true;
}
// The only models left active (--only, keys of ModelTypes); empty: every registered one.
QStringList gOnlyModels;
// The roadside parking model alone, with regions on 20 inner links (--parking).
bool gWithParking = false;
// simu_grid_3d: the plug-in's parts made, its hand-over not called (--no-hand-over).
bool gWithoutHandOver = false;
// simu_grid_3d: the hand-over after every second batch, the parts summed apart (--hand-over-every-other).
bool gHandOverEveryOther = false;

// Every model but the parking model switched off; a region with its decision point on every
// fifth inner link (20 of them), for the cars.
bool setUpParking(ModelManager& models, const samplenets::SampleNetwork& built)
{
    for (int type = ModelTypes::toolsModel; type <= ModelTypes::kova3DModel; ++type)
        if (type != ModelTypes::parkingGarage)
            models.activeModel(static_cast<ModelTypes::ModelType>(type), false);
    static BenchNetInterface both;
    NetInterface* net = &both;
    long car = 0;
    for (const _VehicleType& type : net->vehicleTypes())
        if (type.vehicleTypeName == samplenets::sampleCarTypeName())
            car = type.vehicleTypeCode;
    Online::ParkingLot::DynaParkingTimeDis dis;
    dis.name = QStringLiteral("60 s");
    dis.parkingTimeList.append({0, 60, 1.0});
    const long timeDis = car > 0 ? static_cast<long>(net->createParkingTimeDis(dis).id) : -1;
    QList<ILink*> inner;
    for (ILink* link : built.links)
        if (!built.entryLinks.contains(link) && !built.exitLinks.contains(link))
            inner.append(link);
    int made = 0;
    for (int i = 0; i < inner.size() && made < 20; i += 5, ++made) {
        samplenets::RoadsideParking parking;
        if (timeDis <= 0 || !samplenets::addRoadsideParking(net, inner.at(i), 120, 20, car, timeDis, 0.1, parking)) {
            std::fprintf(stderr, "parking region on link %ld not made\n", inner.at(i)->id());
            return false;
        }
    }
    std::printf("  parking: %d regions with a decision point each, on %d inner links\n", made, int(inner.size()));
    return made == 20;
}

void setUpStatistics()
{
    NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
    display.link.custom.colorShown = true;
    display.link.custom.colorRule = QObject::tr("按道路平均速度");
    display.connector.custom.colorShown = true;
    display.connector.custom.colorRule = QObject::tr("按道路排队长度");
}

// One area over every road of the grid, every vehicle type selected with a class that emits.
void setUpEmissions()
{
    emissionsState().openEmissions = true;
    emissionsState().heatMap.isOpen = gWithHeatMap;
    emissionsState().heatMap.mode = 1;
    QRectF all;
    for (GLink* link : gpScene->mlGLink)
        all |= link->polygon().boundingRect();
    auto* area = new GEvaluateArea(1);
    area->setName(QStringLiteral("grid"));
    area->setCorners(all.topLeft(), all.bottomRight());
    area->collectRoads();
    gpScene->addCustomerItem(area);
    emissionsState().areas.insert(1, area);
    for (auto it = emissionsState().vehicles.begin(); it != emissionsState().vehicles.end(); ++it)
        it->emissionClass = it->vehicleType.vehicleTypeName == samplenets::sampleCoachTypeName()
                                ? QStringLiteral("挂车")
                                : QStringLiteral("小轿车");
    emissionsState().vehicleTypes = emissionsState().vehicles.keys();
}

// Nanoseconds of one vehicle step's locked bookkeeping (one area, five gases), uncontended.
double lockedStepNanoseconds()
{
    std::vector<double> sums(5, 0.0);
    constexpr int kSteps = 2000000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSteps; ++i) {
        std::lock_guard<std::mutex> guard(emissionsState().stepLock);
        for (int g = 0; g < 5; ++g)
            sums[size_t(g)] += 0.001 * g;
    }
    const double ns = double(timer.nsecsElapsed()) / kSteps;
    return sums[1] > 0 ? ns : 0;
}

constexpr int kAccuracy = 10;
constexpr int kMultiple = 1000000;

// The system clock, noting whether the manager's pacing slept. In a batch the manager reads the
// clock for the pacing and, when its pause is positive, sleeps right after; nothing of the
// batch touches the clock again before the plug-in's afterOneStep. So a batch slept when the
// manager's last clock call before that hook was a sleep.
class PacingClock : public SimuThreadClock
{
public:
    qint64 nowMSecs() override
    {
        if (QThread::currentThread() == mpManagerThread.load())
            mbLastWasSleep = false;
        return SimuThreadClock::nowMSecs();
    }
    void sleepMSecs(int msecs) override
    {
        if (QThread::currentThread() == mpManagerThread.load())
            mbLastWasSleep = true;
        SimuThreadClock::sleepMSecs(msecs);
    }
    // Manager thread: whether the last call was a sleep; clears the mark.
    bool takeSlept()
    {
        const bool slept = mbLastWasSleep;
        mbLastWasSleep = false;
        return slept;
    }

    std::atomic<QThread*> mpManagerThread{nullptr};

private:
    bool mbLastWasSleep = false; // manager thread only
};

// Seconds of each part of the manager's batch loop.
using PartSeconds = std::array<double, BatchPartTimes::PartCount>;

// Counts the running vehicles after every batch and every vehicle step by thread.
class CountingSimulator : public CustomerSimulator
{
public:
    explicit CountingSimulator(PacingClock& clock) : mClock(clock) {}

    void afterStart() override
    {
        // Called after the manager has set the hook counts for the run and before any vehicle
        // exists: afterStep becomes due in every batch, so every vehicle step is seen.
        gStepsPerCall.steps_afterStep = 1;
        mClock.mpManagerThread = QThread::currentThread();
        mManagerCpuStart = threadCpuSeconds();
    }
    static double threadCpuSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    }
    void afterOneStep() override
    {
        // Manager thread, while no worker drives.
        mbConnectorPhase = true;
        ++mBatches;
        if (mClock.takeSlept())
            ++mSleptBatches;
        // The registry's count, not a walk over the chain: at 3600 s the chain holds every vehicle
        // not yet given back to its pool, and the walk was a large part of the batch's cache misses.
        const long running = RunContext::vehicles().startedCount();
        mRunningSum += running;
        if (running > mPeakRunning)
            mPeakRunning = running;
        mLastRunning = running;
        mManagerCpu = threadCpuSeconds() - mManagerCpuStart;
        if (const BatchPartTimes* parts = mpPartTimes.load()) {
            // The parts since the last batch's hook: that batch's rest after its hook and this
            // batch's start, charged to whether the last batch handed over.
            PartSeconds& sums = mbHandedOverLast ? mPartsAfterHandOver : mPartsAfterNone;
            if (mbPartsSeen) {
                for (int part = 0; part < BatchPartTimes::PartCount; ++part)
                    sums[part] += parts->seconds[part] - mPartsSeen[part];
                ++(mbHandedOverLast ? mBatchesAfterHandOver : mBatchesAfterNone);
            }
            mPartsSeen = parts->seconds;
            mbPartsSeen = true;
        }
        mbHandedOverLast = false;
        if (mpHandOver && (!gHandOverEveryOther || mBatches % 2 == 1)) {
            // The 3D plug-in's hand-over of the batch's vehicles, lamps and walkers, as the window's
            // plug-in calls it after every batch, timed on the manager thread.
            const double begun = threadCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            mpHandOver();
            mHandOverWall += wall.nsecsElapsed() / 1e9;
            mHandOverCpu += threadCpuSeconds() - begun;
            mbHandedOverLast = true;
        }
        if (gWithDigest)
            addToDigest();
        if (mpRun && gStopAfterSeconds > 0 && mBatches == gStopAfterSeconds * kAccuracy) {
            SimuRun* run = mpRun;
            mStopClock.start();
            kovaQueueCall(run, [run] { run->stop(); });
        }
        if (mBatches % (60 * kAccuracy) == 0) {
            std::printf("  %5ld s simulated: %ld vehicles running\n", mBatches / kAccuracy, running);
            std::fflush(stdout);
        }
    }
    void afterStop() override
    {
        if (mStopClock.isValid())
            mStopAnswerMs = mStopClock.nsecsElapsed() / 1e6;
    }
    // The run a stop is asked of (--stop-after), the time since the ask, and when afterStop came.
    SimuRun* mpRun = nullptr;
    QElapsedTimer mStopClock;
    double mStopAnswerMs = -1;
    std::function<void()> mpHandOver;
    double mHandOverWall = 0, mHandOverCpu = 0;
    // The manager's part times, set once its run has started (read on the manager thread only).
    std::atomic<const BatchPartTimes*> mpPartTimes{nullptr};
    PartSeconds mPartsSeen{};
    bool mbPartsSeen = false;
    bool mbHandedOverLast = false;
    PartSeconds mPartsAfterHandOver{}, mPartsAfterNone{};
    long mBatchesAfterHandOver = 0, mBatchesAfterNone = 0;
    void duringOneStep() override
    {
        // Manager thread, after the wake: the next vehicles it drives are the ones the workers
        // hand back at the start of the next batch.
        mbConnectorPhase = false;
    }
    void afterStep(IVehicle*) override
    {
        thread_local bool manager = QThread::currentThread() == mClock.mpManagerThread.load();
        if (!manager) {
            // The worker's own counter, on a cache line of its own: a count shared by the workers
            // (or counters side by side) would move a line between their cores at every step, a
            // cost of the bench's, not of the kernel's, that grows with the workers.
            thread_local std::atomic<long long>* own = workerCounter();
            own->store(own->load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            return;
        }
        // The manager drives the handed-back lane leaders before afterOneStep and the vehicles on
        // connectors after it.
        (mbConnectorPhase ? mManagerConnectorSteps : mManagerLeadSteps).fetch_add(1, std::memory_order_relaxed);
    }

    // Folds this batch's vehicle states into the digest. The vehicles are summed, so the order
    // of the kernel's list does not matter; the batches are chained in order.
    void addToDigest()
    {
        const auto mix = [](quint64 h, const void* data, size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i)
                h = (h ^ bytes[i]) * 1099511628211ULL;
            return h;
        };
        quint64 batch = 0;
        for (VehicleSupervisor::Node* node = RunContext::vehicles().firstNode(); node; node = node->mpNext) {
            GVehicle& vehicle = node->mElement;
            if (!vehicle.isStarted())
                continue;
            const qint64 id = vehicle.id();
            const QPointF pos = vehicle.pos(UnitOfMeasure::Default);
            const double values[3] = {pos.x(), pos.y(), vehicle.currSpeed(UnitOfMeasure::Default)};
            batch += mix(mix(14695981039346656037ULL, &id, sizeof id), values, sizeof values);
        }
        mDigest = mix(mDigest, &batch, sizeof batch);
        if (!mpLog && !gDigestLog.isEmpty())
            mpLog = std::fopen(qPrintable(gDigestLog), "w");
        if (mpLog) {
            std::fprintf(mpLog, "batch %ld %016llx\n", mBatches, static_cast<unsigned long long>(batch));
            if (gDumpFrom >= 0 && mBatches >= gDumpFrom && mBatches < gDumpFrom + 20)
                dumpVehicles();
        }
    }
    void dumpVehicles()
    {
        std::vector<GVehicle*> vehicles;
        for (VehicleSupervisor::Node* node = RunContext::vehicles().firstNode(); node; node = node->mpNext)
            if (node->mElement.isStarted())
                vehicles.push_back(&node->mElement);
        std::sort(vehicles.begin(), vehicles.end(), [](GVehicle* a, GVehicle* b) { return a->id() < b->id(); });
        for (GVehicle* vehicle : vehicles) {
            const QPointF pos = vehicle->pos(UnitOfMeasure::Default);
            VehicleDriving* driving = vehicle->driver();
            ISection* road = driving ? driving->getCurrRoad() : nullptr;
            GVehicle* front = vehicle->gvehicleFront();
            std::fprintf(mpLog, "  %lld %.17g %.17g %.17g road %ld%s lane %d at %.17g acce %.17g front %lld %.17g\n",
                         static_cast<long long>(vehicle->id()), pos.x(), pos.y(),
                         vehicle->currSpeed(UnitOfMeasure::Default), road ? road->id() : -1L,
                         road && road->isLink() ? "L" : "C", driving ? driving->laneNumber() : -1,
                         driving ? driving->currDistanceInRoad() : -1.0, vehicle->acce(UnitOfMeasure::Default),
                         front ? static_cast<long long>(front->id()) : -1LL, vehicle->vehiDistFront());
            if (driving) {
                const auto idOf = [](GVehicle* v) { return v ? static_cast<long long>(v->id()) : -1LL; };
                std::fprintf(
                    mpLog, "    trace %d target %d yield %d phase %d lf %lld lr %lld rf %lld rr %lld rear %lld\n",
                    int(driving->laneChanger().tracingType()), int(driving->laneChanger().targetLaneDiff()),
                    int(driving->laneChanger().yieldRequested()), int(driving->laneChanger().inChangePhase()),
                    idOf(driving->neighbours().record().mpLFront), idOf(driving->neighbours().record().mpLRear),
                    idOf(driving->neighbours().record().mpRFront), idOf(driving->neighbours().record().mpRRear),
                    idOf(driving->neighbours().record().mpRear));
            }
        }
    }
    std::FILE* mpLog = nullptr;

    // This worker thread's step counter (made at its first step).
    std::atomic<long long>* workerCounter()
    {
        std::lock_guard<std::mutex> guard(mWorkerMutex);
        mWorkerCounters.emplace_back(std::make_unique<WorkerCounter>());
        return &mWorkerCounters.back()->steps;
    }

    long mBatches = 0;
    long mLastRunning = 0;
    double mManagerCpuStart = 0, mManagerCpu = 0; // s of the manager thread's CPU time
    std::mutex mWorkerMutex;
    struct alignas(64) WorkerCounter
    {
        std::atomic<long long> steps{0};
    };
    std::vector<std::unique_ptr<WorkerCounter>> mWorkerCounters; // one per driving worker
    // The steps of every worker's counter.
    long long workerSteps()
    {
        std::lock_guard<std::mutex> guard(mWorkerMutex);
        long long sum = 0;
        for (const auto& counter : mWorkerCounters)
            sum += counter->steps.load();
        return sum;
    }
    long mSleptBatches = 0;
    long long mRunningSum = 0;
    long mPeakRunning = 0;
    quint64 mDigest = 14695981039346656037ULL;
    std::atomic<long long> mManagerLeadSteps{0};
    std::atomic<long long> mManagerConnectorSteps{0};
    bool mbConnectorPhase = false; // manager thread only

private:
    PacingClock& mClock;
};

class CountingPlugin : public KovaPlugin
{
public:
    explicit CountingPlugin(PacingClock& clock) : mSimulator(clock) {}
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    CountingSimulator mSimulator;
};

long peakMemoryKiB(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// The junction model's result files below folder, by their names under it (the run's start
// stamp left out) and their bytes, folded in the order of the names.
quint64 junctionFilesDigest(const QString& folder, int& files)
{
    QStringList paths;
    QDirIterator walk(folder, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        paths << walk.next();
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('/'), -1) < b.section(QLatin1Char('/'), -1);
    });
    quint64 digest = 14695981039346656037ULL;
    const auto mix = [&digest](const QByteArray& bytes) {
        for (char c : bytes)
            digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    };
    for (const QString& path : qAsConst(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        mix(path.section(QLatin1Char('/'), -1).toUtf8());
        mix(file.readAll());
    }
    files = paths.size();
    return digest;
}

// One run with the given worker count in this process; prints one line. Non-zero on failure.
int runOnce(int workers, int seconds, int flow)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("grid.kova"));
    QString error;
    if (!DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error) ||
        !NetworkFile::ofOpenNetwork().open(gDB, path, true)) {
        std::fprintf(stderr, "cannot open a network file: %s\n", qPrintable(error));
        return 1;
    }
    gNet.config()->scale = 1;

    GraphicsScene scene(GraphicsScene::WithToolkitScene);
    // As the host without a window has it: the scene shows nothing, so no index of where its items
    // stand is kept for a view's look-ups.
    scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    gpScene = &scene;
    kovatest::NetInterfaceScope net;
    QElapsedTimer buildTimer;
    buildTimer.start();
    const samplenets::SampleNetwork built = samplenets::buildGrid(gpKovaInterface->netInterface(), flow, gGridSize);
    const double buildSeconds = buildTimer.nsecsElapsed() / 1e9;
    if (!built.ok()) {
        std::fprintf(stderr, "grid not built: %s\n", qPrintable(built.error));
        return 1;
    }

    std::unique_ptr<ModelManager> models;
    std::unique_ptr<PubModel> pubModel;
    if (gWithModels) {
        models = std::make_unique<ModelManager>();
        gpModelManager = models.get();
        models->addModels();
        if (gWithoutPedestrians)
            models->activeModel(ModelTypes::pedestrianModel, false);
        if (!gOnlyModels.isEmpty())
            for (int type = ModelTypes::toolsModel; type <= ModelTypes::kova3DModel; ++type) {
                const auto modelType = static_cast<ModelTypes::ModelType>(type);
                if (!gOnlyModels.contains(ModelTypes::modelTypeToString(modelType)))
                    models->activeModel(modelType, false);
            }
        pubModel = std::make_unique<PubModel>();
        pubModel->init(true);
        gpPubModel = pubModel.get();
        RunContext::useHostModels(pubModel.get());
        pubModel->modelNet()->afterLoadNet();
        if (gWithEmissions)
            setUpEmissions();
        if (gWithStatistics)
            setUpStatistics();
        if (gTollOnly && !setUpToll(*models, built))
            return 1;
        if (gWithParking && !setUpParking(*models, built))
            return 1;
    }
    if (gWithJunctions && gpJunctionAlgorithm) {
        // Crossing centres of the grid: the first one a margin, a link and half a box in, the
        // next ones a link and a box further.
        const double first = 100 + samplenets::kGridLinkLength + 12;
        const double spacing = samplenets::kGridLinkLength + 24;
        for (int row = 0; row < gGridSize; ++row)
            for (int column = 0; column < gGridSize; ++column) {
                auto* junction = new GJunction(row * gGridSize + column + 1);
                const QPointF centre(first + column * spacing, first + row * spacing);
                junction->mFromPoint = centre - QPointF(20, 20);
                junction->mToPoint = centre + QPointF(20, 20);
                scene.addItem(junction);
                junction->collectSections();
                junction->deriveTurns();
                junction->endEdit();
                gmJunctions.insert(junction->junctionData->id, junction);
                gpJunctionAlgorithm->buildTurnData(junction);
            }
        gpJunctionAlgorithm->evaluationInterval = 30000;
    }

    PacingClock clock;
    CountingPlugin plugin(clock);
    gpKovaPlugin = &plugin;
    RunContext::useHostPlugin(&plugin);
    if (!gEveryHook) {
        gpCountingSimulator = &plugin.mSimulator;
        KovaScriptHooks::gOverriddenHooks.store(&countingSimulatorHooks, std::memory_order_release);
    }
#ifdef KOVA_SIMU_GRID_WITH_3D
    VynTraffic3D handOverParts;
    if (!gWithoutHandOver)
        plugin.mSimulator.mpHandOver = [&handOverParts] { handOverParts.vynSimulatior()->afterOneStep(); };
#endif
    // The open network's run settings, which the run takes at its start.
    RunSettings& config = NetworkSettings::ofOpenNetwork().runSettings;
    config.simuAccuracy = kAccuracy;
    config.setAcceMultiples(kMultiple);
    config.byCpuTime = false;
    config.recordTrace = false;
    config.recordSignalLampStatus = false;
    // The junction files are written by the model's result hook, below the base folder.
    const bool junctionDigest = gWithDigest && gWithJunctions;
    config.writeSimuResult = junctionDigest;
    const QString junctionBase = gJunctionFolder.isEmpty() ? dir.path() : gJunctionFolder;
    if (junctionDigest && QDir().mkpath(junctionBase))
        FileHelper::setBaseDirPath(junctionBase + QLatin1Char('/'));
    config.simuTimeInterval = seconds;
    config.threadCount = workers;

    int effective = 0;
    double wallSeconds = 0;
    double startSeconds = 0; // the run start: the plug-in's and the models' set-up
    long long chains = 0, chainedVehicles = 0;
    VehicleDrivingManagerTask::PlanShape shapes[VehicleDrivingManagerTask::ManagerListCount];
    BatchPartTimes parts;
    long long workerReachLists = 0, workerReachesDropped = 0;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    {
        SimuRun run;
        run.setClock(&clock);
        // The models read the simulated time and the running vehicles through the simulation
        // interface: the kernel's answers them while the run goes, as in the application.
        SimuRunInterface kernelInterface(run);
        net.host().setSimuInterface(&kernelInterface);
        QElapsedTimer timer;
        timer.start();
        const bool started = run.start();
        startSeconds = timer.nsecsElapsed() / 1e9;
        if (!started) {
            std::fprintf(stderr, "the run did not start\n");
            net.host().setSimuInterface(nullptr);
            gpKovaPlugin = nullptr;
            RunContext::useHostPlugin(nullptr);
            return 1;
        }
        effective = run.vehicleDrivingTasks().size();
        plugin.mSimulator.mpRun = &run;
        if (auto* manager = dynamic_cast<VehicleDrivingManagerTask*>(run.vehicleDrivingManagerTask()))
            plugin.mSimulator.mpPartTimes = &manager->partTimes();
        run.exec();
        wallSeconds = timer.nsecsElapsed() / 1e9;
        plugin.mSimulator.mpRun = nullptr;
        net.host().setSimuInterface(nullptr);
        if (auto* manager = dynamic_cast<VehicleDrivingManagerTask*>(run.vehicleDrivingManagerTask())) {
            chains = manager->chainsDriven();
            chainedVehicles = manager->vehiclesDrivenAlongside();
            for (int list = 0; list < VehicleDrivingManagerTask::ManagerListCount; ++list)
                shapes[list] = manager->planShape(static_cast<VehicleDrivingManagerTask::ManagerList>(list));
            parts = manager->partTimes();
            workerReachLists = manager->leaderListsFromWorkerReaches();
            workerReachesDropped = manager->workerReachesDropped();
        }
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto cpu = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    const double processCpu = cpu(after.ru_utime) - cpu(before.ru_utime) + cpu(after.ru_stime) - cpu(before.ru_stime);
    gpKovaPlugin = nullptr;
    RunContext::useHostPlugin(nullptr);
    if (gWithHeatMap) {
        QElapsedTimer drawing;
        drawing.start();
        for (GEvaluateArea* area : qAsConst(emissionsState().areas))
            area->refreshHeatMap();
        const EvaluateAreaHeatGrid* grid = emissionsState().areas.value(1)->heatGrid(emissionsState().heatMap.gasType);
        std::printf("  heat map: %d x %d cells, one drawing %.2f s\n", emissionsState().areas.value(1)->imageWidth(),
                    emissionsState().areas.value(1)->imageHeight(), drawing.nsecsElapsed() / 1e9);
        (void)grid;
    }
    const double lockNs = gWithEmissions ? lockedStepNanoseconds() : 0.0;
    if (gWithParking) {
        int parked = 0, left = 0;
        for (const auto& record : roadsideParkingGarageStore().vehicleRecords())
            if (record->parkStartTime > 0) {
                ++parked;
                left += record->state >= 8 ? 1 : 0;
            }
        std::printf("  parking: %d cars parked, %d of them left their stall again\n", parked, left);
    }
    gpPubModel = nullptr;
    RunContext::useHostModels(nullptr);
    pubModel.reset();
    gpModelManager = nullptr;
    models.reset();
    gpScene = nullptr;

    CountingSimulator& s = plugin.mSimulator;
    const long long leadSteps = s.mManagerLeadSteps.load();
    const long long connectorSteps = s.mManagerConnectorSteps.load();
    const long long managerSteps = leadSteps + connectorSteps;
    const long long steps = managerSteps + s.workerSteps();
    std::printf("workers %d (effective %d): %ld batches (%.1f s simulated) in %.2f s wall, grid built in %.2f s\n",
                workers, effective, s.mBatches, s.mBatches / double(kAccuracy), wallSeconds, buildSeconds);
    std::printf("  at the end: %ld vehicles running; run start %.3f s%s\n", s.mLastRunning, startSeconds,
                gWithModels ? " (built-in models registered)" : "");
    std::printf("  vehicle updates %lld, %.0f per wall second, real-time factor %.1f; running vehicles at most %ld\n",
                s.mRunningSum, wallSeconds > 0 ? s.mRunningSum / wallSeconds : 0.0,
                wallSeconds > 0 ? s.mBatches / double(kAccuracy) / wallSeconds : 0.0, s.mPeakRunning);
    const auto share = [steps](long long part) { return steps > 0 ? 100.0 * part / steps : 0.0; };
    std::printf("  vehicle steps seen %lld, driven by the manager %lld (%.1f %% serial: lane leaders handed back "
                "%.1f %%, vehicles on connectors %.1f %%)\n",
                steps, managerSteps, share(managerSteps), share(leadSteps), share(connectorSteps));
    // The longest chain is the number of waves a wave plan would have cut the list into. Lists
    // that one thread drives in their order are not planned.
    if (chainedVehicles == 0)
        std::printf("  the manager's vehicles: driven in list order, not planned\n");
    else
        std::printf("  the manager's vehicles: longest chains of vehicles that follow one another %.1f per batch, "
                "%.1f vehicles per chain link\n",
                s.mBatches > 0 ? double(chains) / s.mBatches : 0.0,
                chains > 0 ? double(chainedVehicles) / chains : 0.0);
    if (gWithPlanShape) {
        const char* names[VehicleDrivingManagerTask::ManagerListCount] = {"lane leaders", "connector vehicles"};
        for (int list = 0; list < VehicleDrivingManagerTask::ManagerListCount; ++list) {
            const VehicleDrivingManagerTask::PlanShape& shape = shapes[list];
            if (shape.lists == 0) {
                std::printf("  plans of the %s: none\n", names[list]);
                continue;
            }
            std::printf("  plans of the %s: %lld lists of %.1f vehicles on the average; largest connected group "
                        "%.1f %% of its list on the average (%.1f %% of all their vehicles); longest chain %.1f "
                        "on the average, %d at most\n",
                        names[list], shape.lists, double(shape.vehicles) / shape.lists,
                        100.0 * shape.groupShares / shape.lists, 100.0 * shape.largestGroups / shape.vehicles,
                        double(shape.chains) / shape.lists, shape.longestChain);
        }
    }
    if (gLatestFirst)
        std::printf("  the manager's lists driven latest first by the manager alone (a check of the plans)\n");
    QStringList perWorker;
    for (const auto& counter : s.mWorkerCounters)
        perWorker << QString::number(share(counter->steps.load()), 'f', 1);
    std::printf("  driving workers' shares of the vehicle steps (%%): %s\n",
                perWorker.isEmpty() ? "none" : qPrintable(perWorker.join(QStringLiteral(", "))));
    std::printf("  manager thread: %.1f s of %.1f s process CPU (%.1f %%)\n", s.mManagerCpu, processCpu,
                processCpu > 0 ? 100.0 * s.mManagerCpu / processCpu : 0.0);
    QStringList partTexts;
    for (int part = 0; part < BatchPartTimes::PartCount; ++part)
        partTexts << QStringLiteral("%1 %2")
                         .arg(QString::fromLatin1(BatchPartTimes::name(part)))
                         .arg(parts.seconds[part], 0, 'f', 2);
    std::printf("  the manager's batch loop, wall s: %s (planning the manager's lists %.2f, the lane leaders' %.2f)\n",
                qPrintable(partTexts.join(QStringLiteral(", "))), parts.planSeconds, parts.leaderPlanSeconds);
    if (parts.leaderWayBatches[0] + parts.leaderWayBatches[1] > 0)
        std::printf("  the lane leaders handed out in turn: from the pool %.2f s in %ld batches, by worker %.2f s in "
                    "%ld batches\n",
                    parts.leaderWaySeconds[0], parts.leaderWayBatches[0], parts.leaderWaySeconds[1],
                    parts.leaderWayBatches[1]);
    std::printf("  lane leaders' lists planned from the workers' reaches: %lld (their reaches dropped in %lld "
                "batches)\n",
                workerReachLists, workerReachesDropped);
    if (gCheckWorkerReaches)
        std::printf("  checked against the manager's own reaches: %lld plans differed\n",
                    VehicleDrivingManagerTask::workerReachMismatches());
    if (s.mpHandOver)
        std::printf("  the 3D plug-in's hand-over after every batch: %.2f s wall, %.2f s CPU on the manager thread "
                    "(%.1f %% of the run's wall time)\n",
                    s.mHandOverWall, s.mHandOverCpu, wallSeconds > 0 ? 100.0 * s.mHandOverWall / wallSeconds : 0.0);
    if (s.mpHandOver && gHandOverEveryOther) {
        // Per batch, in ms: the parts from a batch's hook to the next one's.
        const auto perBatch = [](const PartSeconds& sums, long batches) {
            QStringList texts;
            double total = 0;
            for (int part = 0; part < BatchPartTimes::PartCount; ++part) {
                total += sums[part];
                texts << QStringLiteral("%1 %2")
                             .arg(QString::fromLatin1(BatchPartTimes::name(part)))
                             .arg(batches > 0 ? 1000 * sums[part] / batches : 0.0, 0, 'f', 3);
            }
            return QStringLiteral("%1 ms (%2)")
                .arg(batches > 0 ? 1000 * total / batches : 0.0, 0, 'f', 3)
                .arg(texts.join(QStringLiteral(", ")));
        };
        std::printf("  from one batch's hook to the next, per batch, after a hand-over (%ld batches, the hand-over "
                    "%.3f ms of it): %s\n",
                    s.mBatchesAfterHandOver,
                    s.mBatchesAfterHandOver > 0 ? 1000 * s.mHandOverWall / s.mBatchesAfterHandOver : 0.0,
                    qPrintable(perBatch(s.mPartsAfterHandOver, s.mBatchesAfterHandOver)));
        std::printf("  after none (%ld batches): %s\n", s.mBatchesAfterNone,
                    qPrintable(perBatch(s.mPartsAfterNone, s.mBatchesAfterNone)));
    }
    if (gStopAfterSeconds > 0)
        std::printf("  a stop asked from afterOneStep at %ld s: afterStop %.1f ms later\n", gStopAfterSeconds,
                    s.mStopAnswerMs);
    std::printf("  batches that slept %ld; peak memory %.1f MiB\n", s.mSleptBatches,
                peakMemoryKiB(RUSAGE_SELF) / 1024.0);
    if (gWithDigest)
        std::printf("  digest of the vehicles' states after every batch: %016llx\n",
                    static_cast<unsigned long long>(s.mDigest));
    if (s.mpLog)
        std::fclose(s.mpLog);
    if (junctionDigest) {
        int files = 0;
        const quint64 digest = junctionFilesDigest(junctionBase + QStringLiteral("/SimuResult(Junction)"), files);
        std::printf("  digest of the junction result files (%d): %016llx\n", files,
                    static_cast<unsigned long long>(digest));
    }
    if (gWithEmissions) {
        // Every vehicle step of the grid is inside the one area, so each takes the lock once.
        const double lockSeconds = lockNs * steps / 1e9;
        std::printf("  emissions: one vehicle step's locked bookkeeping %.1f ns uncontended; x %lld steps = %.2f s, "
                    "%.2f %% of the process CPU (the global write lock's share, uncontended)\n",
                    lockNs, steps, lockSeconds, processCpu > 0 ? 100.0 * lockSeconds / processCpu : 0.0);
    }
    std::fflush(stdout);
    return 0;
}

bool parseArgs(const QStringList& args, int& seconds, QList<int>& workers, int& single, int& flow, bool& inWaves)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--one-after-another")) {
            inWaves = false;
            continue;
        }
        if (a == QLatin1String("--interaction")) {
            gWithModels = true;
            continue;
        }
        if (a == QLatin1String("--digest")) {
            gWithDigest = true;
            continue;
        }
        if (a == QLatin1String("--plan-shape")) {
            gWithPlanShape = true;
            continue;
        }
        if (a == QLatin1String("--junctions")) {
            gWithModels = true;
            gWithJunctions = true;
            continue;
        }
        if (a == QLatin1String("--toll") || a == QLatin1String("--toll-plazas")) {
            gWithModels = gTollOnly = true;
            gWithTollPlazas = gWithTollPlazas || a == QLatin1String("--toll-plazas");
            continue;
        }
        if (a == QLatin1String("--statistics")) {
            gWithModels = gWithStatistics = true;
            continue;
        }
        if (a == QLatin1String("--latest-first")) {
            gLatestFirst = true;
            continue;
        }
        if (a == QLatin1String("--share-plans") && i + 1 < args.size() &&
            (args.at(i + 1) == QLatin1String("always") || args.at(i + 1) == QLatin1String("never"))) {
            gSharePlans = args.at(++i);
            continue;
        }
        if (a == QLatin1String("--worker-reaches") && i + 1 < args.size() &&
            (args.at(i + 1) == QLatin1String("on") || args.at(i + 1) == QLatin1String("off"))) {
            gWorkerReaches = args.at(++i);
            continue;
        }
        if (a == QLatin1String("--leaders-by-worker") && i + 1 < args.size() &&
            (args.at(i + 1) == QLatin1String("on") || args.at(i + 1) == QLatin1String("off") ||
             args.at(i + 1) == QLatin1String("turns"))) {
            gLeadersByWorker = args.at(++i);
            continue;
        }
        if (a == QLatin1String("--links-by-place") && i + 1 < args.size() &&
            (args.at(i + 1) == QLatin1String("on") || args.at(i + 1) == QLatin1String("off"))) {
            gLinksByPlace = args.at(++i);
            continue;
        }
        if (a == QLatin1String("--helper-passes-from") && i + 1 < args.size() && args.at(i + 1).toInt() > 0) {
            gHelperPassesFrom = args.at(++i).toInt();
            continue;
        }
        if (a == QLatin1String("--passes-on-helpers") && i + 1 < args.size() &&
            (args.at(i + 1) == QLatin1String("on") || args.at(i + 1) == QLatin1String("off"))) {
            gPassesOnHelpers = args.at(++i);
            continue;
        }
        if (a == QLatin1String("--check-worker-reaches")) {
            gCheckWorkerReaches = true;
            continue;
        }
        if (a == QLatin1String("--stop-after") && i + 1 < args.size()) {
            gStopAfterSeconds = std::max(0L, args.at(++i).toLong());
            continue;
        }
        if (a == QLatin1String("--no-pedestrians")) {
            gWithoutPedestrians = true;
            continue;
        }
        if (a == QLatin1String("--every-hook")) {
            gEveryHook = true;
            continue;
        }
        if (a == QLatin1String("--parking")) {
            gWithModels = gWithParking = true;
            continue;
        }
#ifdef KOVA_SIMU_GRID_WITH_3D
        if (a == QLatin1String("--no-hand-over")) {
            gWithoutHandOver = true;
            continue;
        }
        if (a == QLatin1String("--hand-over-every-other")) {
            gHandOverEveryOther = true;
            continue;
        }
#endif
        if (a == QLatin1String("--emissions") || a == QLatin1String("--heatmap")) {
            gWithModels = gWithEmissions = true;
            gWithHeatMap = gWithHeatMap || a == QLatin1String("--heatmap");
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString value = args.at(++i);
        bool ok = false;
        if (a == QLatin1String("--seconds")) {
            seconds = value.toInt(&ok);
            if (!ok || seconds <= 0)
                return false;
        } else if (a == QLatin1String("--digest-log")) {
            gDigestLog = value;
            ok = true;
        } else if (a == QLatin1String("--dump-from")) {
            gDumpFrom = value.toLong(&ok);
        } else if (a == QLatin1String("--junction-folder")) {
            gJunctionFolder = value;
            ok = true;
        } else if (a == QLatin1String("--only")) {
            gWithModels = true;
            gOnlyModels = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString& name : qAsConst(gOnlyModels)) {
                bool known = false;
                for (int type = ModelTypes::toolsModel; type <= ModelTypes::kova3DModel; ++type)
                    known = known || ModelTypes::modelTypeToString(static_cast<ModelTypes::ModelType>(type)) == name;
                if (!known)
                    return false;
            }
            ok = true;
        } else if (a == QLatin1String("--workers")) {
            workers.clear();
            for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const int n = part.trimmed().toInt(&ok);
                if (!ok || n < 1)
                    return false;
                workers.append(n);
            }
            if (workers.isEmpty())
                return false;
        } else if (a == QLatin1String("--grid")) {
            gGridSize = value.toInt(&ok);
            if (!ok || gGridSize < 2)
                return false;
        } else if (a == QLatin1String("--flow")) {
            flow = value.toInt(&ok);
            if (!ok || flow <= 0)
                return false;
        } else if (a == QLatin1String("--single")) {
            single = value.toInt(&ok);
            if (!ok || single < 1)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef KOVA_SIMU_GRID_WITH_3D
    const QString program = QStringLiteral("simu_grid_3d");
#else
    const QString program = QStringLiteral("simu_grid");
#endif
    KovaCommandLine commandLine(
        program, QStringLiteral("Runs the 10 x 10 grid sample headless with 1, 2 and 4 workers, timed."));
    commandLine.addOptions({
        {{QStringLiteral("seconds")}, QStringLiteral("N"), QStringLiteral("Simulated seconds (default 3600).")},
        {{QStringLiteral("workers")},
         QStringLiteral("list"),
         QStringLiteral("Worker counts, comma-separated (default 1,2,4).")},
        {{QStringLiteral("flow")}, QStringLiteral("N"), QStringLiteral("Vehicles per hour per entry.")},
        {{QStringLiteral("grid")}, QStringLiteral("N"), QStringLiteral("Streets of the grid each way (default 10).")},
        {{QStringLiteral("one-after-another")},
         QString(),
         QStringLiteral("The manager's vehicles one after another on its own thread.")},
        {{QStringLiteral("interaction")}, QString(), QStringLiteral("The interaction model at crossing points.")},
        {{QStringLiteral("junctions")},
         QString(),
         QStringLiteral("A junction over each crossing, evaluated every 30 s.")},
        {{QStringLiteral("emissions")}, QString(), QStringLiteral("The emissions model.")},
        {{QStringLiteral("heatmap")}, QString(), QStringLiteral("The emissions model with its heat map.")},
        {{QStringLiteral("statistics")}, QString(), QStringLiteral("Prints the run statistics.")},
        {{QStringLiteral("plan-shape")}, QString(), QStringLiteral("Measures the shape of the plans.")},
        {{QStringLiteral("latest-first")}, QString(), QStringLiteral("Drives the latest vehicles first.")},
        {{QStringLiteral("share-plans")}, QStringLiteral("never|always"), QStringLiteral("Plan sharing.")},
        {{QStringLiteral("worker-reaches")}, QStringLiteral("on|off"), QStringLiteral("Worker reaches.")},
        {{QStringLiteral("leaders-by-worker")},
         QStringLiteral("on|off|turns"),
         QStringLiteral("Lane leaders wait with the worker that handed them back.")},
        {{QStringLiteral("links-by-place")},
         QStringLiteral("on|off"),
         QStringLiteral("Links go to the workers in runs of links that lie together.")},
        {{QStringLiteral("passes-on-helpers")},
         QStringLiteral("on|off"),
         QStringLiteral("Between-batch passes are shared with the waiting workers.")},
        {{QStringLiteral("helper-passes-from")},
         QStringLiteral("N"),
         QStringLiteral("Those passes are shared from N due lamps or links to walk on.")},
        {{QStringLiteral("check-worker-reaches")}, QString(), QStringLiteral("Checks the worker reaches.")},
        {{QStringLiteral("stop-after")},
         QStringLiteral("N"),
         QStringLiteral("Asks the run to stop from afterOneStep at N simulated seconds.")},
        {{QStringLiteral("digest")}, QString(), QStringLiteral("Prints the digest of the results.")},
        {{QStringLiteral("digest-log")}, QStringLiteral("FILE"), QStringLiteral("Writes the digest log.")},
        {{QStringLiteral("dump-from")}, QStringLiteral("BATCH"), QStringLiteral("Dumps 20 batches from this one on.")},
        {{QStringLiteral("junction-folder")},
         QStringLiteral("DIR"),
         QStringLiteral("Keeps the junction result files below this folder.")},
        {{QStringLiteral("toll")}, QString(), QStringLiteral("The toll station model without toll objects.")},
        {{QStringLiteral("toll-plazas")}, QString(), QStringLiteral("A toll plaza on each entry link.")},
        {{QStringLiteral("no-pedestrians")}, QString(), QStringLiteral("The pedestrian model switched off.")},
        {{QStringLiteral("parking")}, QString(), QStringLiteral("The roadside parking model.")},
        {{QStringLiteral("every-hook")}, QString(), QStringLiteral("The plug-in is asked every per-vehicle hook.")},
        {{QStringLiteral("only")},
         QStringLiteral("model keys"),
         QStringLiteral("Only these models active, comma-separated.")},
        {{QStringLiteral("single")},
         QStringLiteral("N"),
         QStringLiteral("Runs one worker count in this process (used by the program itself).")},
    });
#ifdef KOVA_SIMU_GRID_WITH_3D
    commandLine.addOptions({
        {{QStringLiteral("no-hand-over")}, QString(), QStringLiteral("No hand-over to the 3D queues.")},
        {{QStringLiteral("hand-over-every-other")},
         QString(),
         QStringLiteral("The hand-over after every other batch.")},
    });
#endif
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    KovaPlatform::chooseOffscreenPlatform(true); // timed without a display's drawing
    QApplication app(argc, argv);
    int seconds = 3600;
    QList<int> workers{1, 2, 4};
    int single = 0;
    int flow = samplenets::kGridFlowPerEntry;
    bool inWaves = true;
    if (!parseArgs(app.arguments(), seconds, workers, single, flow, inWaves)) {
        std::fprintf(
            stderr,
            "usage: simu_grid [--seconds N > 0] [--workers 1,2,4] [--flow vehicles per hour > 0] [--grid N > 1] "
            "[--one-after-another] [--interaction] [--junctions] [--emissions] [--heatmap] [--statistics] "
            "[--plan-shape] [--latest-first] [--share-plans never|always] [--worker-reaches on|off] [--leaders-by-worker on|off|turns] [--links-by-place on|off] [--passes-on-helpers on|off] [--helper-passes-from N] [--check-worker-reaches] [--digest] [--digest-log FILE] [--dump-from BATCH] [--junction-folder DIR] [--toll] "
            "[--toll-plazas] "
            "[--no-pedestrians] [--parking] "
#ifdef KOVA_SIMU_GRID_WITH_3D
            "[--no-hand-over] [--hand-over-every-other] "
#endif
            "[--only model keys]\n");
        return 2;
    }
    if (single > 0) {
        kovatest::TestHostScope host;
        VehicleDrivingManagerTask::setDrivingInWaves(inWaves);
        VehicleDrivingManagerTask::setMeasuringPlanShape(gWithPlanShape);
        DependentDriving::setDrivingLatestFirst(gLatestFirst);
        if (!gSharePlans.isEmpty())
            VehicleDrivingManagerTask::setPlanSharing(gSharePlans == QLatin1String("always")
                                                          ? VehicleDrivingManagerTask::PlanSharing::Always
                                                          : VehicleDrivingManagerTask::PlanSharing::Never);
        if (!gWorkerReaches.isEmpty())
            VehicleDrivingManagerTask::setWorkerReaches(gWorkerReaches == QLatin1String("on"));
        if (!gLeadersByWorker.isEmpty())
            VehicleDrivingManagerTask::setLeadersByWorker(gLeadersByWorker == QLatin1String("on"));
        VehicleDrivingManagerTask::setLeaderWaysInTurn(gLeadersByWorker == QLatin1String("turns"));
        if (!gLinksByPlace.isEmpty())
            VehicleDrivingManagerTask::setLinksByPlace(gLinksByPlace == QLatin1String("on"));
        if (!gPassesOnHelpers.isEmpty())
            VehicleDrivingManagerTask::setPassesOnHelpers(gPassesOnHelpers == QLatin1String("on"));
        if (gHelperPassesFrom > 0)
            VehicleDrivingManagerTask::setHelperPassesFrom(gHelperPassesFrom, gHelperPassesFrom);
        VehicleDrivingManagerTask::setCheckingWorkerReaches(gCheckWorkerReaches);
        return runOnce(single, seconds, flow);
    }

    std::printf("grid %d x %d, %d vehicles per hour per entry, accuracy %d, multiple %d, %d s simulated, %d cores%s\n",
                gGridSize, gGridSize, flow, kAccuracy, kMultiple, seconds, QThread::idealThreadCount(),
                inWaves ? "" : "; the manager's vehicles one after another on its own thread");
    if (!gOnlyModels.isEmpty())
        std::printf("models left active: %s\n", qPrintable(gOnlyModels.join(QStringLiteral(", "))));
    if (gWithParking)
        std::printf("built-in models registered, only the parking model active, a parking region on 20 inner links\n");
    else if (gWithTollPlazas)
        std::printf("built-in models registered, only the toll model active, a toll plaza on each entry link\n");
    else if (gTollOnly)
        std::printf("built-in models registered, only the toll model active, no toll object\n");
    else if (gWithJunctions)
        std::printf("built-in models registered, a junction over each crossing evaluated every 30 s\n");
    else if (gWithModels)
        std::printf("built-in models registered: the interaction model yields vehicles at crossing points\n");
    std::printf(gEveryHook ? "the plug-in is asked every per-vehicle hook\n"
                           : "the plug-in is asked afterStep alone of the per-vehicle hooks\n");
    std::fflush(stdout);
    int failures = 0;
    for (int n : workers) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{QStringLiteral("--seconds"), QString::number(seconds),  QStringLiteral("--single"),
                              QString::number(n),          QStringLiteral("--flow"),  QString::number(flow),
                              QStringLiteral("--grid"),    QString::number(gGridSize)};
        if (!inWaves)
            arguments << QStringLiteral("--one-after-another");
        if (gWithDigest)
            arguments << QStringLiteral("--digest");
        if (gWithPlanShape)
            arguments << QStringLiteral("--plan-shape");
        if (gWithJunctions)
            arguments << QStringLiteral("--junctions");
        if (!gJunctionFolder.isEmpty())
            arguments << QStringLiteral("--junction-folder") << gJunctionFolder;
        if (!gDigestLog.isEmpty())
            arguments << QStringLiteral("--digest-log") << QStringLiteral("%1.%2").arg(gDigestLog).arg(n);
        if (gDumpFrom >= 0)
            arguments << QStringLiteral("--dump-from") << QString::number(gDumpFrom);
        if (gWithStatistics)
            arguments << QStringLiteral("--statistics");
        if (gWithoutPedestrians)
            arguments << QStringLiteral("--no-pedestrians");
        if (gLatestFirst)
            arguments << QStringLiteral("--latest-first");
        if (!gSharePlans.isEmpty())
            arguments << QStringLiteral("--share-plans") << gSharePlans;
        if (!gWorkerReaches.isEmpty())
            arguments << QStringLiteral("--worker-reaches") << gWorkerReaches;
        if (!gLeadersByWorker.isEmpty())
            arguments << QStringLiteral("--leaders-by-worker") << gLeadersByWorker;
        if (!gLinksByPlace.isEmpty())
            arguments << QStringLiteral("--links-by-place") << gLinksByPlace;
        if (!gPassesOnHelpers.isEmpty())
            arguments << QStringLiteral("--passes-on-helpers") << gPassesOnHelpers;
        if (gHelperPassesFrom > 0)
            arguments << QStringLiteral("--helper-passes-from") << QString::number(gHelperPassesFrom);
        if (gCheckWorkerReaches)
            arguments << QStringLiteral("--check-worker-reaches");
        if (gStopAfterSeconds > 0)
            arguments << QStringLiteral("--stop-after") << QString::number(gStopAfterSeconds);
        if (gEveryHook)
            arguments << QStringLiteral("--every-hook");
        if (!gOnlyModels.isEmpty())
            arguments << QStringLiteral("--only") << gOnlyModels.join(QLatin1Char(','));
        if (gWithoutHandOver)
            arguments << QStringLiteral("--no-hand-over");
        if (gHandOverEveryOther)
            arguments << QStringLiteral("--hand-over-every-other");
        if (gWithParking)
            arguments << QStringLiteral("--parking");
        else if (gWithTollPlazas)
            arguments << QStringLiteral("--toll-plazas");
        else if (gTollOnly)
            arguments << QStringLiteral("--toll");
        else if (gWithHeatMap)
            arguments << QStringLiteral("--heatmap");
        else if (gWithEmissions)
            arguments << QStringLiteral("--emissions");
        else if (gWithModels)
            arguments << QStringLiteral("--interaction");
        child.start(app.applicationFilePath(), arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("workers %d: the run failed (exit %d%s)\n", n, child.exitCode(),
                        child.exitStatus() == QProcess::NormalExit ? "" : ", crashed");
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
