// Which per-vehicle hooks the run's plug-in simulator overrides, asked once when the run starts
// (for a script simulator the scripting module answers from the script's class). A vehicle that
// took that simulator skips the hooks it does not override; any other simulator (none was taken
// at the start, or the plug-in handed out another one since) is called for every hook. A script
// that gives its simulator a hook during the run is heard from the next run on.
// Held with the run's values (RunContext); taken and cleared by the manager thread while no vehicle
// is driven; read by any thread.
#pragma once

#include <atomic>

#include "KovaSimuGlobal.h"
#include "SimulatorHooks.h"

class CustomerSimulator;

namespace RunSimulatorHooks {

// At a run's start, with the simulator the run took (may be null).
KOVA_SIMU_EXPORT void take(const CustomerSimulator* runSimulator);
// At a run's end, once every worker has stopped.
KOVA_SIMU_EXPORT void clear();
// The hooks a vehicle that took `simulator` asks.
KOVA_SIMU_EXPORT SimulatorHookSet of(const CustomerSimulator* simulator);

} // namespace RunSimulatorHooks
