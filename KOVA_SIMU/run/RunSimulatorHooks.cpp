/*
 * Publishes the hook set of one simulator behind an atomic pointer, and answers with all hooks for
 * any other pointer.
 */
#include "RunSimulatorHooks.h"

#include "KovaScriptHooks.h"
#include "RunContext.h"

namespace RunSimulatorHooks {

void take(const CustomerSimulator* runSimulator)
{
    RunContext::Values& run = RunContext::run();
    run.hookedSimulator.store(nullptr, std::memory_order_release);
    if (!runSimulator)
        return;
    run.simulatorHooks = KovaScriptHooks::overriddenHooks(runSimulator);
    // Stored last: the release pairs with the acquire in of(), so a reader that sees this pointer
    // also sees the set.
    run.hookedSimulator.store(runSimulator, std::memory_order_release);
}

void clear()
{
    RunContext::run().hookedSimulator.store(nullptr, std::memory_order_release);
}

SimulatorHookSet of(const CustomerSimulator* simulator)
{
    const RunContext::Values& run = RunContext::run();
    // Without the null test, a null simulator would match the cleared pointer and get the leftover
    // set.
    if (simulator && simulator == run.hookedSimulator.load(std::memory_order_acquire))
        return run.simulatorHooks;
    return SimulatorHookSet::all();
}

} // namespace RunSimulatorHooks
