// The simulation kernel's globals that the signal control reads: the settings of the running
// simulation and the signal control's simulator pointer. They exist from the moment the
// library is loaded; the application thread writes them before a run starts, the kernel
// threads read them during the run.
#pragma once
#include "KovaSimuGlobal.h"
#include "SimulateConfiguration.h"

class SignalContralSimulator;

// Settings and clock of the running simulation.
extern KOVA_SIMU_EXPORT SimulateConfiguration gSimuConfig;

// The simulators, set by the application when it creates them (null until then).
extern KOVA_SIMU_EXPORT SignalContralSimulator* gpSignalContralSimulator;
