// Puts the kernel's process state back to its values at load: the run settings, the plug-in
// switches, the open network's driver-model settings, the vehicle numbering and the
// idle pools (they give back their blocks when no node is out). Tests call it between cases; the
// application has no need to. GUI thread, outside a run.
#pragma once
#include "KovaSimuGlobal.h"

namespace KernelReset {
KOVA_SIMU_EXPORT void toLoadValues();
} // namespace KernelReset
