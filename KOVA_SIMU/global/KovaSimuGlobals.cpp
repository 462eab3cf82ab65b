#include "KovaSimuGlobals.h"

SimulateConfiguration gSimuConfig;
SignalContralSimulator* gpSignalContralSimulator = nullptr;
