// Whether a simulation run is going on, as the network items must judge it before they rebuild
// anything that the driving threads read (lane connectors, lanes) or before they let the user
// drag a point. Any thread; it only reads flags.
#pragma once
#include "KovaNetGlobal.h"

namespace NetRunState {
// True while the application reports a run (gpKovaInterface's simulation interface) or the
// display settings' run flag is raised (a run or a single step, set by the main window).
KOVA_NET_EXPORT bool isRunning();
} // namespace NetRunState
