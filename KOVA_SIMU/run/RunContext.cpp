/*
 * Keeps the values a run reads while it is going on, in the Values object gRun points at:
 * outsideRuns, or the run object entered last. take copies settings, driving models, restricted
 * lanes and clock into it and raises taken last; startBatch then applies the changes requested
 * meanwhile, and clear ends the use of the copies. The state pointer names the configuration of
 * the run going on, the published one the clock used between runs. Plugin and model callees come
 * from the host and are passed on to each Values that does not keep its own.
 */
#include "RunContext.h"

#include <algorithm>
#include <vector>

#include "GLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IKovaModel.h"
#include "KovaPlugin.h"
#include "Lane.h"

namespace RunContext {

namespace {
// The values of the process outside a run object.
Values outsideRuns;

// The values of the run objects alive, in the order they were made (GUI thread).
std::vector<Values*>& runObjects()
{
    // The list has no lock and holds plain pointers, so entering and withdrawing must stay on one
    // thread, and a Values must be withdrawn before it is destroyed.
    static std::vector<Values*> objects;
    return objects;
}

bool recordRestricts(const GLane* lane)
{
    const Lane* record = lane ? lane->laneRecord() : nullptr;
    return record && !record->mlLimitChange.isEmpty();
}
} // namespace

std::atomic<Values*> gRun{&outsideRuns};
Process gProcess;

void take(GraphicsScene* scene, SimulateConfiguration* state)
{
    run().taken.store(false);
    if (state)
        run().state.store(state, std::memory_order_release);
    // Asked for only after the state is stored, because settings() answers with the settings of
    // the run going on.
    const RunSettings& taken = settings();
    gProcess.runSerial.fetch_add(1, std::memory_order_relaxed);
    run().metresPerPixel = NetUnits::scale();
    run().restrictedLanes.clear();
    if (scene)
        for (GLink* link : qAsConst(scene->mlGLink))
            if (link)
                for (GLane* lane : qAsConst(link->mlGLane))
                    if (recordRestricts(lane))
                        run().restrictedLanes.insert(lane);
    run().recordTrace.store(taken.recordTrace, std::memory_order_relaxed);
    run().collectDataInterval = taken.vehiCollectDataInterval;
    run().queueDataInterval = taken.vehiQueueDataInterval;
    run().travelDataInterval = taken.vehiTravelDataInterval;
    run().drivingModels = NetworkSettings::ofOpenNetwork().drivingModels;
    // Requests left over from before this run are dropped; -1 stands for no request.
    run().requestedAccuracy.store(-1);
    run().requestedRecordTrace.store(-1);
    takeSettings();
    takePause();
    takeClock();
    // Stored last and with release order, so a thread that reads the flag with acquire order and
    // finds it true also sees the values written above.
    run().taken.store(true, std::memory_order_release);
}

void enter(SimulateConfiguration& state)
{
    run().state.store(&state, std::memory_order_release);
}

void leave(SimulateConfiguration& state)
{
    // Clears the pointer only if it still names this state; one entered since then stays in place.
    SimulateConfiguration* expected = &state;
    run().state.compare_exchange_strong(expected, nullptr);
}

void publish(SimulateConfiguration* state)
{
    run().published.store(state, std::memory_order_release);
}

void withdraw(SimulateConfiguration* state)
{
    SimulateConfiguration* expected = state;
    run().published.compare_exchange_strong(expected, nullptr);
    // A failed exchange writes the pointer it found into expected, so it has to be set again
    // before the second comparison.
    expected = state;
    run().state.compare_exchange_strong(expected, nullptr);
}

void startBatch()
{
    RunSettings& state = settings();
    // The exchange reads and empties the request in one step: a request made at the same moment is
    // either applied now or kept for the next batch, never lost. The accuracy goes into the
    // settings here; takeSettings is what copies it to run().accuracy.
    const int accuracy = run().requestedAccuracy.exchange(-1);
    if (accuracy > 0)
        state.simuAccuracy = accuracy;
    const int trace = run().requestedRecordTrace.exchange(-1);
    if (trace >= 0)
        state.recordTrace = trace == 1;
    run().recordTrace.store(state.recordTrace, std::memory_order_relaxed);
    takeClock();
}

void takeClock()
{
    const SimulateConfiguration& state = clock();
    run().batchNumber.store(state.batchNumber(), std::memory_order_relaxed);
    run().simuTimeMs.store(liveSimuTimeMs(), std::memory_order_relaxed);
    run().lastStepMSecs.store(state.lastStepMSecs.load(), std::memory_order_relaxed);
    run().startMSecs.store(state.startMSecsSinceEpoch(), std::memory_order_relaxed);
}

const SimulateConfiguration& clock()
{
    // Stands in when there is no state, so takeClock can read a clock without testing for null.
    static const SimulateConfiguration atStart;
    const SimulateConfiguration* current = state();
    return current ? *current : atStart;
}

long liveBatchNumber()
{
    const SimulateConfiguration* clock = state();
    return clock ? clock->batchNumber() : 0;
}

double liveSimuTimeMs()
{
    if (const SimulateConfiguration* running = run().state.load(std::memory_order_acquire))
        return running->simuTimeIntervalWithAcceMutiples();
    // Between runs the clock of the process's run under the open network's settings (a test
    // stepping vehicles outside a run moves that clock).
    const SimulateConfiguration* clock = run().published.load(std::memory_order_acquire);
    return clock ? clock->simuTimeIntervalWithAcceMutiples(settings()) : 0.0;
}

bool livePaused()
{
    const SimulateConfiguration* clock = state();
    return clock && clock->isPauseAll();
}

void requestAccuracy(int accuracy)
{
    // Raising it to at least 1 keeps a request apart from the -1 that means none; startBatch
    // applies only values above 0.
    accuracy = std::max(accuracy, 1);
    if (taken())
        run().requestedAccuracy.store(accuracy);
    else
        settings().simuAccuracy = accuracy;
}

void requestRecordTrace(bool record)
{
    if (taken())
        run().requestedRecordTrace.store(record ? 1 : 0);
    else
        settings().recordTrace = record;
}

int requestedAccuracy()
{
    // A waiting request is reported before it takes effect, so whoever made it reads back its own
    // value. Without one, the accuracy in use is the answer.
    const int requested = taken() ? run().requestedAccuracy.load() : -1;
    return requested > 0 ? requested : accuracy();
}

bool requestedRecordTrace()
{
    const int requested = taken() ? run().requestedRecordTrace.load() : -1;
    return requested >= 0 ? requested == 1 : recordTrace();
}

void takeSettings()
{
    const RunSettings& state = settings();
    run().accuracy.store(state.simuAccuracy, std::memory_order_relaxed);
    run().efficiency.store(state.efficiency, std::memory_order_relaxed);
    run().byCpuTime.store(state.byCpuTime, std::memory_order_relaxed);
    run().recordLampStatus.store(state.recordSignalLampStatus, std::memory_order_relaxed);
    run().periodSeconds.store(state.simuTimeInterval.load(), std::memory_order_relaxed);
}

void takePause()
{
    run().paused.store(livePaused(), std::memory_order_relaxed);
}

void clear()
{
    // Lowered before the lanes are emptied, so that hasRestrictions turns to the lane records
    // instead of finding an empty set and answering false.
    run().taken.store(false);
    // The process's run leaves its state itself once its stop has written the results (which
    // read the run's settings); a manager of a state of its own leaves it here.
    SimulateConfiguration* running = run().state.load(std::memory_order_acquire);
    if (running != run().published.load(std::memory_order_acquire))
        run().state.store(nullptr, std::memory_order_release);
    run().restrictedLanes.clear();
    run().pluginVectors3D.store(false, std::memory_order_relaxed);
}

void publishSimulators(const Simulators* simulators)
{
    gProcess.simulators.store(simulators, std::memory_order_release);
}

void setPluginCallsBySteps(bool bySteps)
{
    gProcess.pluginCallsBySteps.store(bySteps, std::memory_order_relaxed);
}

void takePluginVectors3D(bool wanted)
{
    run().pluginVectors3D.store(wanted, std::memory_order_relaxed);
}

void setViewVectors3D(bool wanted)
{
    gProcess.viewVectors3D.store(wanted, std::memory_order_relaxed);
}

void resetSwitches()
{
    setPluginCallsBySteps(true);
    takePluginVectors3D(false);
    setViewVectors3D(false);
}

bool hasRestrictions(const GLane* lane)
{
    if (!taken())
        return recordRestricts(lane);
    return !run().restrictedLanes.isEmpty() && run().restrictedLanes.contains(lane);
}

namespace {
// What the host has loaded, as it answers now.
void takeFromHost(Values& values)
{
    KovaPlugin* plugin = gProcess.hostPlugin.load(std::memory_order_acquire);
    IKovaModel* models = gProcess.hostModels.load(std::memory_order_acquire);
    // Without a plugin or models the simulator pointers become null, which also removes those of a
    // host that has been unloaded.
    values.plugin.store(plugin, std::memory_order_relaxed);
    values.pluginSimulator.store(plugin ? plugin->customerSimulator() : nullptr, std::memory_order_relaxed);
    values.modelSimulator.store(models ? models->modelSimu() : nullptr, std::memory_order_relaxed);
}

// Every holder of values that follows the host takes its callees again.
void followHost()
{
    takeFromHost(outsideRuns);
    for (Values* values : runObjects())
        if (!values->callsOwn)
            takeFromHost(*values);
}
} // namespace

void useHostPlugin(KovaPlugin* plugin)
{
    // Stored before followHost, which reads the host's pointers back from gProcess.
    gProcess.hostPlugin.store(plugin, std::memory_order_release);
    followHost();
}

void useHostModels(IKovaModel* models)
{
    gProcess.hostModels.store(models, std::memory_order_release);
    followHost();
}

Callees hostCallees()
{
    return Callees{gProcess.hostPlugin.load(std::memory_order_acquire),
                   gProcess.hostModels.load(std::memory_order_acquire)};
}

// Takes the host's present callees once, then sets whether they stay. With keep true, later
// useHostPlugin and useHostModels calls pass this object by; with false it follows them again.
void keepCallees(Values& values, bool keep)
{
    takeFromHost(values);
    values.callsOwn = keep;
}

void enterRunObject(Values& values)
{
    if (!values.callsOwn)
        takeFromHost(values);
    runObjects().push_back(&values);
    gRun.store(&values, std::memory_order_release);
}

void withdrawRunObject(Values& values)
{
    std::vector<Values*>& objects = runObjects();
    // After A and B are entered, withdrawing B makes A current again, withdrawing A leaves B
    // current, and withdrawing the last one returns to outsideRuns. An object that is not in the
    // list changes nothing in it.
    objects.erase(std::remove(objects.begin(), objects.end(), &values), objects.end());
    gRun.store(objects.empty() ? &outsideRuns : objects.back(), std::memory_order_release);
}

} // namespace RunContext
