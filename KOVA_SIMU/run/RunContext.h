// The settings the driving threads read in every sub-step, held still for them: the network's
// scale, the accuracy, the efficiency level, whether simulated time follows the wall clock, and
// which lanes have lane-change restrictions at all (a vehicle on a lane without any need not
// project its position to look for one).
//
// The manager thread takes them when a run starts, after the plug-in's run settings, and takes
// the settings again between batches while no vehicle is driven: a setter called during a run
// (the plug-in's, the window's) reaches the workers at the next batch and is never read half
// written by one. The lanes and the scale stay as the run found them. Outside a run (a vehicle
// stepped by a test, the window's queries) the accessors read the live settings instead.
// The acceleration multiple is not held here: no vehicle step reads it, and the pacing follows
// the window's speed control during the run.
//
// The passes of the manager and of the detector workers (detectors, generation, bus dispatch,
// lamps and signal control) read them too, with the period and the lamp-state switch taken
// between batches like the settings, the pause as the manager's hold left it (a pause asked for
// during a batch holds from the next one, the batch itself runs whole), and the detectors'
// aggregation intervals, which hold for the whole run (the longest of them, taken at the start,
// decides how long the run keeps what they aggregate).
//
// The driver-model settings are the run's own copy of the open network's (NetworkSettings), taken
// at the start: a plug-in's dynamic parameters change the copy between batches (manager thread),
// never the network's, and the network's editors change nothing of a run going on.
//
// The run clock is held here too: the batch number, the simulated time of the batch, the last
// batch's length and the run's start, taken by the manager at each point of the batch where
// it changes them while no vehicle is driven, so that a vehicle step reads the clock the whole
// batch reads. Setters of the simulation interface called during a run (the accuracy, the
// trajectory switch) are held as requests and reach the settings at the next batch's start.
//
// The run's simulators (signal control, detectors of the four kinds, bus lines) are published
// here by the run object that owns them, and the run switches of the plug-in's calls and of the
// 3D output are held here: the kernel threads read both through the accessors below.
//
// Where the settings and the clock come from: the run's state (SimulateConfiguration: its copy of
// the open network's run settings, taken at its start, and its clock), which the run (SimuRun)
// owns and enters here when it starts and the manager takes with the rest; outside a run the
// open network's run settings (NetworkSettings) and the clock of the process's run between runs
// (the state the run publishes here when it is made), or none.
//
// Who holds the values: each run object (SimuRun) holds its run's (Values, with its vehicle
// registry) and makes them known here when it is made; the door answers from the values of the run
// object made last of those alive, and outside any run object (a manager a test drives alone,
// vehicles stepped by hand) from the values of the process outside a run. What belongs to the
// process rather than to a run (the application's switches, the count of runs, the published
// simulators) is held apart (Process).
//
// The car-following tables are the run's too: the plug-in's rows by vehicle type and the model
// sets built from them and the driver-model settings (FollowingParamsByType, FollowingModels).
//
// What the run calls besides its own parts, the plug-in's simulator and the models' simulator part,
// is the run's as well (Callees): the host that loads the plug-in and makes the models tells the
// kernel what it has loaded (useHostPlugin, useHostModels); a run object takes that at the start of each run and
// keeps it until the end of the run's stop, whatever the host loads or unloads meanwhile. Outside
// a run the door answers with what the host has loaded.
#pragma once
#include <QSet>
#include <atomic>

#include "KovaSimuGlobal.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "SimulateConfiguration.h"
#include "SimulatorHooks.h"

class BusLineSimulator;
class CustomerSimulator;
class GLane;
class GraphicsScene;
class IKovaModel;
class IModelSimu;
class KovaPlugin;
class SignalContralSimulator;
class VehicleDetectorSimulator;
class VehicleDrivInfoCollecterSimulator;
class VehicleQueueCounterSimulator;
class VehicleSupervisor;
class VehicleTravelDetectorSimulator;
namespace FollowingParamsByType {
class Table;
}
namespace carfollowing {
class FollowingModelCache;
}

namespace RunContext {

// What a run calls (see above): the interfaces' objects, not owned; either may be null.
struct Callees
{
    KovaPlugin* plugin = nullptr; // the current plug-in
    IKovaModel* models = nullptr; // the composite of the active models
};

// The simulators of a run (the run object, SimuRun, owns them and makes a new set for each fresh
// start; a test may publish its own). Any of them may be null.
struct Simulators
{
    BusLineSimulator* busLines = nullptr;
    SignalContralSimulator* signalControl = nullptr;
    VehicleDetectorSimulator* vehicleDetectors = nullptr;
    VehicleDrivInfoCollecterSimulator* collectors = nullptr;
    VehicleQueueCounterSimulator* queueCounters = nullptr;
    VehicleTravelDetectorSimulator* travelDetectors = nullptr;
};

// The settings are atomics only so that a thread outside the batch (a script asking a vehicle)
// may read them while the manager takes them again; the workers read them between two takes.
struct Values
{
    double metresPerPixel = 1.0;               // the scale, metres per scene pixel
    std::atomic<int> accuracy{20};             // batches per simulated second
    std::atomic<int> efficiency{1};            // 1: every vehicle sees its surroundings in every step
    std::atomic<bool> byCpuTime{false};        // simulated time follows the wall clock
    QSet<const GLane*> restrictedLanes;        // lanes with at least one lane-change restriction
    std::atomic<bool> recordTrace{false};      // the batch's vehicles record their trajectory points
    std::atomic<bool> recordLampStatus{false}; // the lamps record their states
    std::atomic<int> periodSeconds{0};         // length of the run, simulated s; 0 = no limit
    std::atomic<bool> paused{false};           // the batch is held in a pause (a stop ended the hold)
    // The detectors' aggregation intervals of the run, s; 0 = each detector's own.
    int collectDataInterval = 0;
    int queueDataInterval = 0;
    int travelDataInterval = 0;
    // The run's driver-model settings (see above).
    DrivingModelSettings drivingModels;
    // The run clock (see above).
    std::atomic<long> batchNumber{0};
    std::atomic<double> simuTimeMs{0};    // simulated ms of the batch
    std::atomic<double> lastStepMSecs{0}; // wall ms of the last batch (byCpuTime)
    std::atomic<qint64> startMSecs{0};    // ms since the epoch at the run's start
    // Requests of setters called during the run; -1: none.
    std::atomic<int> requestedAccuracy{-1};
    std::atomic<int> requestedRecordTrace{-1};

    // The run's plug-in asks for the direction vectors of the 3D output (see pluginVectors3D).
    std::atomic<bool> pluginVectors3D{false};
    // The state of the run going on: entered by the run when it takes its settings, by the
    // manager when it takes the rest; none outside a run.
    std::atomic<SimulateConfiguration*> state{nullptr};
    // The state of the run object, whose clock answers between runs (see above).
    std::atomic<SimulateConfiguration*> published{nullptr};
    // The settings above are the run's (take), until the run's end (clear).
    std::atomic<bool> taken{false};
    // The run object's vehicle registry (see vehicles()); null: the process's outside a run.
    VehicleSupervisor* registry = nullptr;
    // The hooks the run's plug-in simulator overrides (RunSimulatorHooks): the set is written
    // before the simulator is entered and read after it is seen.
    SimulatorHookSet simulatorHooks = SimulatorHookSet::all();
    std::atomic<const CustomerSimulator*> hookedSimulator{nullptr};
    // The links and connectors with a crossing area, by id, the caution checks read; no
    // operation of the system fills them yet.
    QMap<long, LinkWithCross> linksWithCross;
    QMap<long, ConnectorWithArea> connectorsWithArea;
    // The run object's car-following tables (see above); null: the process's outside a run.
    FollowingParamsByType::Table* followingRows = nullptr;
    carfollowing::FollowingModelCache* followingModels = nullptr;
    // What the run calls (see above): the plug-in, its simulator and the models' simulator part as
    // they answered when taken (null: none). Taken on the GUI thread at the run's start, before its
    // threads start, and kept while callsOwn is set; otherwise what the host has loaded, taken
    // again whenever the host changes it (no run going on).
    std::atomic<KovaPlugin*> plugin{nullptr};
    std::atomic<CustomerSimulator*> pluginSimulator{nullptr};
    std::atomic<IModelSimu*> modelSimulator{nullptr};
    bool callsOwn = false; // GUI thread
};

// What the process holds apart from its runs. The switches are written only while no vehicle is
// driven (the 3D view's at any time).
struct Process
{
    // Counts the runs taken, so that a value cached by batch is not taken for the last run's.
    std::atomic<long> runSerial{0};
    // The simulators published (see publishSimulators); null: none.
    std::atomic<const Simulators*> simulators{nullptr};
    // The run switches (see the accessors below).
    std::atomic<bool> pluginCallsBySteps{true};
    std::atomic<bool> viewVectors3D{false};
    // Counts the car-following model sets built, whichever run built them (FollowingModelSet::version).
    std::atomic<long> followingModelSets{0};
    // What the host has loaded (useHostPlugin, useHostModels).
    std::atomic<KovaPlugin*> hostPlugin{nullptr};
    std::atomic<IKovaModel*> hostModels{nullptr};
};

// The values the door answers from (see above): never null. The run object's are entered and
// withdrawn on the GUI thread while no run goes on.
extern KOVA_SIMU_EXPORT std::atomic<Values*> gRun;
extern KOVA_SIMU_EXPORT Process gProcess;
inline Values& run()
{
    return *gRun.load(std::memory_order_acquire);
}
// A run object's values from its making until it goes (GUI thread, no run going on); values
// withdrawn hand the door to the run object made before, or to the process's outside a run.
KOVA_SIMU_EXPORT void enterRunObject(Values& values);
KOVA_SIMU_EXPORT void withdrawRunObject(Values& values);

// At a run's start: the run's state (the one entered already when state is null) and its settings,
// which the vehicles read, the scale, the aggregation intervals, the open network's driver-model
// settings and the restricted lanes of the scene.
KOVA_SIMU_EXPORT void take(GraphicsScene* scene, SimulateConfiguration* state = nullptr);
// When a run takes its copy of the settings, before its manager starts: setters called from then
// on change the run's copy.
KOVA_SIMU_EXPORT void enter(SimulateConfiguration& state);
// When that run has written its results (the manager's end leaves a state the process's run did
// not publish).
KOVA_SIMU_EXPORT void leave(SimulateConfiguration& state);
// The process's run makes its state known when it is made, and withdraws it when it goes.
KOVA_SIMU_EXPORT void publish(SimulateConfiguration* state);
KOVA_SIMU_EXPORT void withdraw(SimulateConfiguration* state);
// Between batches: the settings again (a setter called during the batch before), and wherever
// the manager changes one of them (the plug-in's period) while no vehicle is driven.
KOVA_SIMU_EXPORT void takeSettings();
// At the end of the manager's pause hold, and at a run's start: whether the batch is held.
KOVA_SIMU_EXPORT void takePause();
// At a batch's start, before any vehicle of it is driven: the requests of setters called
// during the batch before go into the run's settings, then its trajectory switch and the clock
// are taken.
KOVA_SIMU_EXPORT void startBatch();
// Wherever the manager has moved the run clock (the run's state) while no vehicle is driven.
KOVA_SIMU_EXPORT void takeClock();
// The simulation interface's setters: during a run a request for the next batch, otherwise
// the setting itself.
KOVA_SIMU_EXPORT void requestAccuracy(int accuracy);
KOVA_SIMU_EXPORT void requestRecordTrace(bool record);
// What the settings will be at the next batch (the request when there is one).
KOVA_SIMU_EXPORT int requestedAccuracy();
KOVA_SIMU_EXPORT bool requestedRecordTrace();
// At a run's end, once every worker has stopped.
KOVA_SIMU_EXPORT void clear();

inline bool taken()
{
    return run().taken.load(std::memory_order_acquire);
}

// The state of the run going on; outside a run the process's run's (its clock between runs), or
// none.
inline SimulateConfiguration* state()
{
    const Values& values = run();
    SimulateConfiguration* running = values.state.load(std::memory_order_acquire);
    return running ? running : values.published.load(std::memory_order_acquire);
}
// The run settings readers and setters use: the run's copy during a run, otherwise the open
// network's.
inline RunSettings& settings()
{
    SimulateConfiguration* running = run().state.load(std::memory_order_acquire);
    return running ? static_cast<RunSettings&>(*running) : NetworkSettings::ofOpenNetwork().runSettings;
}
// The clock of state() to read, or a clock at its start when there is no run at all.
KOVA_SIMU_EXPORT const SimulateConfiguration& clock();
// The run clock as it stands (not the batch's copy): the batch number, the simulated ms (outside
// a run under the open network's accuracy) and the pause.
KOVA_SIMU_EXPORT long liveBatchNumber();
KOVA_SIMU_EXPORT double liveSimuTimeMs();
KOVA_SIMU_EXPORT bool livePaused();

inline double scale()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.metresPerPixel : NetUnits::scale();
}
inline double metresToPixels(double metres)
{
    return metres / scale();
}
inline double pixelsToMetres(double pixels)
{
    return pixels * scale();
}
inline int accuracy()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.accuracy.load(std::memory_order_relaxed)
                                                        : settings().simuAccuracy;
}
inline int efficiency()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.efficiency.load(std::memory_order_relaxed)
                                                        : settings().efficiency;
}
inline bool byCpuTime()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.byCpuTime.load(std::memory_order_relaxed)
                                                        : settings().byCpuTime;
}

inline bool recordTrace()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.recordTrace.load(std::memory_order_relaxed)
                                                        : settings().recordTrace;
}
inline bool recordLampStatus()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.recordLampStatus.load(std::memory_order_relaxed)
                                                        : settings().recordSignalLampStatus;
}
inline int periodSeconds()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.periodSeconds.load(std::memory_order_relaxed)
                                                        : settings().simuTimeInterval.load();
}
inline bool paused()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.paused.load(std::memory_order_relaxed) : livePaused();
}
inline int collectDataInterval()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.collectDataInterval
                                                        : settings().vehiCollectDataInterval;
}
inline int queueDataInterval()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.queueDataInterval : settings().vehiQueueDataInterval;
}
inline int travelDataInterval()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.travelDataInterval : settings().vehiTravelDataInterval;
}
// Always inlined: the per-step code compares it with what it kept (a call costs as much as the check).
__attribute__((always_inline)) inline long batchNumber()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.batchNumber.load(std::memory_order_relaxed)
                                                        : liveBatchNumber();
}
// Which run was taken last (a count of the runs of the process); 0 before the first.
inline long runSerial()
{
    return gProcess.runSerial.load(std::memory_order_relaxed);
}
// Simulated ms of the batch.
inline double simuTimeMs()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.simuTimeMs.load(std::memory_order_relaxed)
                                                        : liveSimuTimeMs();
}
inline double lastStepMSecs()
{
    const Values& values = run();
    if (values.taken.load(std::memory_order_acquire))
        return values.lastStepMSecs.load(std::memory_order_relaxed);
    const SimulateConfiguration* clock = state();
    return clock ? clock->lastStepMSecs.load() : 10.0;
}
inline qint64 startMSecsSinceEpoch()
{
    const Values& values = run();
    if (values.taken.load(std::memory_order_acquire))
        return values.startMSecs.load(std::memory_order_relaxed);
    const SimulateConfiguration* clock = state();
    return clock ? clock->startMSecsSinceEpoch() : 0;
}

// The run's driver-model settings; outside a run the open network's.
inline const DrivingModelSettings& drivingModels()
{
    const Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.drivingModels
                                                        : NetworkSettings::ofOpenNetwork().drivingModels;
}
// The settings a run's own writer changes (the manager thread between batches): the run's copy,
// outside a run the open network's.
inline DrivingModelSettings& runDrivingModels()
{
    Values& values = run();
    return values.taken.load(std::memory_order_acquire) ? values.drivingModels
                                                        : NetworkSettings::ofOpenNetwork().drivingModels;
}

// --- The run's simulators ---
// Published by the run object (GUI thread, while no run goes on, or at a fresh start before the
// run's threads exist); the kernel threads, the result writer and the simulation interface's
// queries read them. The set must outlive its publication.
KOVA_SIMU_EXPORT void publishSimulators(const Simulators* simulators);
inline const Simulators* simulators()
{
    return gProcess.simulators.load(std::memory_order_acquire);
}
// The simulator of the published set named by slot; null without a set.
template <typename Simulator> Simulator* simulator(Simulator* Simulators::*slot)
{
    const Simulators* set = simulators();
    return set ? set->*slot : nullptr;
}
inline BusLineSimulator* busLines()
{
    return simulator(&Simulators::busLines);
}
inline SignalContralSimulator* signalControl()
{
    return simulator(&Simulators::signalControl);
}
inline VehicleDetectorSimulator* vehicleDetectors()
{
    return simulator(&Simulators::vehicleDetectors);
}
inline VehicleDrivInfoCollecterSimulator* collectors()
{
    return simulator(&Simulators::collectors);
}
inline VehicleQueueCounterSimulator* queueCounters()
{
    return simulator(&Simulators::queueCounters);
}
inline VehicleTravelDetectorSimulator* travelDetectors()
{
    return simulator(&Simulators::travelDetectors);
}

// --- The run switches ---
// Plug-in callbacks are called only at their per-vehicle step counts. The application's setting
// (on unless changed), which a fresh start sets from the configuration's "__custsimubysteps"
// when the application has a configuration; written only while no vehicle is driven.
inline bool pluginCallsBySteps()
{
    return gProcess.pluginCallsBySteps.load(std::memory_order_relaxed);
}
KOVA_SIMU_EXPORT void setPluginCallsBySteps(bool bySteps);
// The run's plug-in asks for the vehicles' direction vectors of the 3D output: asked of the
// plug-in's simulator when the run is set up (manager thread), off once the run has ended.
inline bool pluginVectors3D()
{
    return run().pluginVectors3D.load(std::memory_order_relaxed);
}
KOVA_SIMU_EXPORT void takePluginVectors3D(bool wanted);
// The 3D view is shown and draws the vehicles by their direction vectors: the view sets it
// (GUI thread) whenever it is shown or hidden, a run going on or not; the driving threads read it.
inline bool viewVectors3D()
{
    return gProcess.viewVectors3D.load(std::memory_order_relaxed);
}
KOVA_SIMU_EXPORT void setViewVectors3D(bool wanted);
// The switches as the library loads them (the kernel's reset).
KOVA_SIMU_EXPORT void resetSwitches();

// --- What the run calls ---
// The plug-in, its simulator and the models' simulator part of the run going on, outside a run the
// host's (see above); null: none. One load each: the driving threads ask in every step.
inline KovaPlugin* plugin()
{
    return run().plugin.load(std::memory_order_relaxed);
}
inline CustomerSimulator* pluginSimulator()
{
    return run().pluginSimulator.load(std::memory_order_relaxed);
}
inline IModelSimu* modelSimulator()
{
    return run().modelSimulator.load(std::memory_order_relaxed);
}
// What the host of the process has loaded (the window's or the headless host's plug-in and
// models; a test's or a benchmark's that drive the kernel without a host): nothing until told.
// GUI thread; a run going on keeps what it took. The plug-in's simulator and the models' part are
// asked for when told and at each run's start: a host tells again when they change.
KOVA_SIMU_EXPORT void useHostPlugin(KovaPlugin* plugin);
KOVA_SIMU_EXPORT void useHostModels(IKovaModel* models);
KOVA_SIMU_EXPORT Callees hostCallees();
// A run object's run takes the host's callees at its start (true), before its threads start, and
// gives them back at the end of its stop (false), when they have ended. GUI thread.
KOVA_SIMU_EXPORT void keepCallees(Values& values, bool keep);

// Whether the lane has a lane-change restriction (its record's list is not empty).
KOVA_SIMU_EXPORT bool hasRestrictions(const GLane* lane);

// --- The vehicle registry ---
// Each run object (SimuRun) owns the registry of its vehicles and their pools, with its values
// (see above); outside any run object (vehicles a test places and steps by hand, a manager a test
// drives alone) the door answers with the registry of the process outside a run. A vehicle
// acquired from one registry's pools goes back to the same pools.
KOVA_SIMU_EXPORT VehicleSupervisor& vehiclesOutsideRuns();
inline VehicleSupervisor& vehicles()
{
    VehicleSupervisor* registry = run().registry;
    return registry ? *registry : vehiclesOutsideRuns();
}

} // namespace RunContext
