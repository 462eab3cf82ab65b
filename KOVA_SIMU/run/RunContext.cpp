#include "RunContext.h"

#include <algorithm>
#include <vector>

#include "GLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "Lane.h"

namespace RunContext {

namespace detail {
Values gValues;
std::atomic<bool> gTaken{false};
} // namespace detail

std::atomic<VehicleSupervisor*> gRunVehicles{nullptr};

namespace {
// The registries of the run objects alive, in the order they were made (GUI thread).
std::vector<VehicleSupervisor*>& runRegistries()
{
    static std::vector<VehicleSupervisor*> registries;
    return registries;
}

bool recordRestricts(const GLane* lane)
{
    const Lane* record = lane ? lane->laneRecord() : nullptr;
    return record && !record->mlLimitChange.isEmpty();
}
} // namespace

void take(GraphicsScene* scene, SimulateConfiguration* state)
{
    detail::gTaken.store(false);
    if (state)
        detail::gValues.state.store(state, std::memory_order_release);
    const RunSettings& taken = settings();
    detail::gValues.runSerial.fetch_add(1, std::memory_order_relaxed);
    detail::gValues.metresPerPixel = NetUnits::scale();
    detail::gValues.restrictedLanes.clear();
    if (scene)
        for (GLink* link : qAsConst(scene->mlGLink))
            if (link)
                for (GLane* lane : qAsConst(link->mlGLane))
                    if (recordRestricts(lane))
                        detail::gValues.restrictedLanes.insert(lane);
    detail::gValues.recordTrace.store(taken.recordTrace, std::memory_order_relaxed);
    detail::gValues.collectDataInterval = taken.vehiCollectDataInterval;
    detail::gValues.queueDataInterval = taken.vehiQueueDataInterval;
    detail::gValues.travelDataInterval = taken.vehiTravelDataInterval;
    detail::gValues.drivingModels = NetworkSettings::ofOpenNetwork().drivingModels;
    detail::gValues.requestedAccuracy.store(-1);
    detail::gValues.requestedRecordTrace.store(-1);
    takeSettings();
    takePause();
    takeClock();
    detail::gTaken.store(true, std::memory_order_release);
}

void enter(SimulateConfiguration& state)
{
    detail::gValues.state.store(&state, std::memory_order_release);
}

void leave(SimulateConfiguration& state)
{
    SimulateConfiguration* expected = &state;
    detail::gValues.state.compare_exchange_strong(expected, nullptr);
}

void publish(SimulateConfiguration* state)
{
    detail::gValues.published.store(state, std::memory_order_release);
}

void withdraw(SimulateConfiguration* state)
{
    SimulateConfiguration* expected = state;
    detail::gValues.published.compare_exchange_strong(expected, nullptr);
    expected = state;
    detail::gValues.state.compare_exchange_strong(expected, nullptr);
}

void startBatch()
{
    RunSettings& state = settings();
    const int accuracy = detail::gValues.requestedAccuracy.exchange(-1);
    if (accuracy > 0)
        state.simuAccuracy = accuracy;
    const int trace = detail::gValues.requestedRecordTrace.exchange(-1);
    if (trace >= 0)
        state.recordTrace = trace == 1;
    detail::gValues.recordTrace.store(state.recordTrace, std::memory_order_relaxed);
    takeClock();
}

void takeClock()
{
    const SimulateConfiguration& state = clock();
    detail::gValues.batchNumber.store(state.batchNumber(), std::memory_order_relaxed);
    detail::gValues.simuTimeMs.store(liveSimuTimeMs(), std::memory_order_relaxed);
    detail::gValues.lastStepMSecs.store(state.lastStepMSecs.load(), std::memory_order_relaxed);
    detail::gValues.startMSecs.store(state.startMSecsSinceEpoch(), std::memory_order_relaxed);
}

const SimulateConfiguration& clock()
{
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
    if (const SimulateConfiguration* running = detail::gValues.state.load(std::memory_order_acquire))
        return running->simuTimeIntervalWithAcceMutiples();
    // Between runs the clock of the process's run under the open network's settings (a test
    // stepping vehicles outside a run moves that clock).
    const SimulateConfiguration* clock = detail::gValues.published.load(std::memory_order_acquire);
    return clock ? clock->simuTimeIntervalWithAcceMutiples(settings()) : 0.0;
}

bool livePaused()
{
    const SimulateConfiguration* clock = state();
    return clock && clock->isPauseAll();
}

void requestAccuracy(int accuracy)
{
    accuracy = std::max(accuracy, 1);
    if (taken())
        detail::gValues.requestedAccuracy.store(accuracy);
    else
        settings().simuAccuracy = accuracy;
}

void requestRecordTrace(bool record)
{
    if (taken())
        detail::gValues.requestedRecordTrace.store(record ? 1 : 0);
    else
        settings().recordTrace = record;
}

int requestedAccuracy()
{
    const int requested = taken() ? detail::gValues.requestedAccuracy.load() : -1;
    return requested > 0 ? requested : accuracy();
}

bool requestedRecordTrace()
{
    const int requested = taken() ? detail::gValues.requestedRecordTrace.load() : -1;
    return requested >= 0 ? requested == 1 : recordTrace();
}

void takeSettings()
{
    const RunSettings& state = settings();
    detail::gValues.accuracy.store(state.simuAccuracy, std::memory_order_relaxed);
    detail::gValues.efficiency.store(state.efficiency, std::memory_order_relaxed);
    detail::gValues.byCpuTime.store(state.byCpuTime, std::memory_order_relaxed);
    detail::gValues.recordLampStatus.store(state.recordSignalLampStatus, std::memory_order_relaxed);
    detail::gValues.periodSeconds.store(state.simuTimeInterval.load(), std::memory_order_relaxed);
}

void takePause()
{
    detail::gValues.paused.store(livePaused(), std::memory_order_relaxed);
}

void clear()
{
    detail::gTaken.store(false);
    // The process's run leaves its state itself once its stop has written the results (which
    // read the run's settings); a manager of a state of its own leaves it here.
    SimulateConfiguration* running = detail::gValues.state.load(std::memory_order_acquire);
    if (running != detail::gValues.published.load(std::memory_order_acquire))
        detail::gValues.state.store(nullptr, std::memory_order_release);
    detail::gValues.restrictedLanes.clear();
    detail::gValues.pluginVectors3D.store(false, std::memory_order_relaxed);
}

void publishSimulators(const Simulators* simulators)
{
    detail::gValues.simulators.store(simulators, std::memory_order_release);
}

void setPluginCallsBySteps(bool bySteps)
{
    detail::gValues.pluginCallsBySteps.store(bySteps, std::memory_order_relaxed);
}

void takePluginVectors3D(bool wanted)
{
    detail::gValues.pluginVectors3D.store(wanted, std::memory_order_relaxed);
}

void setViewVectors3D(bool wanted)
{
    detail::gValues.viewVectors3D.store(wanted, std::memory_order_relaxed);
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
    return !detail::gValues.restrictedLanes.isEmpty() && detail::gValues.restrictedLanes.contains(lane);
}

void publishVehicles(VehicleSupervisor* registry)
{
    runRegistries().push_back(registry);
    gRunVehicles.store(registry, std::memory_order_release);
}

void withdrawVehicles(VehicleSupervisor* registry)
{
    std::vector<VehicleSupervisor*>& registries = runRegistries();
    registries.erase(std::remove(registries.begin(), registries.end(), registry), registries.end());
    gRunVehicles.store(registries.empty() ? nullptr : registries.back(), std::memory_order_release);
}

} // namespace RunContext
