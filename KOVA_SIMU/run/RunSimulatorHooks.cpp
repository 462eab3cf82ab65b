#include "RunSimulatorHooks.h"

#include "KovaScriptHooks.h"

namespace {
// The set is written before the simulator is published and read after it is seen.
SimulatorHookSet gRunHooks = SimulatorHookSet::all();
std::atomic<const CustomerSimulator*> gRunSimulator{nullptr};
} // namespace

namespace RunSimulatorHooks {

void take(const CustomerSimulator* runSimulator)
{
    gRunSimulator.store(nullptr, std::memory_order_release);
    if (!runSimulator)
        return;
    gRunHooks = KovaScriptHooks::overriddenHooks(runSimulator);
    gRunSimulator.store(runSimulator, std::memory_order_release);
}

void clear()
{
    gRunSimulator.store(nullptr, std::memory_order_release);
}

SimulatorHookSet of(const CustomerSimulator* simulator)
{
    if (simulator && simulator == gRunSimulator.load(std::memory_order_acquire))
        return gRunHooks;
    return SimulatorHookSet::all();
}

} // namespace RunSimulatorHooks
