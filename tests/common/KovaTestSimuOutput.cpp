// Reset of the kernel's result output (see kovatest::resetGlobalState), through the library's own
// settings: the output switches, folders and column headers of the running simulation's settings
// (which the settings' own reset keeps, as the application's options do) are cleared.
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"

namespace {
void resetSimuOutput()
{
    gSimuConfig.recordTrace = false;
    gSimuConfig.traceDirPath.clear();
    gSimuConfig.traceHeader.clear();
    gSimuConfig.recordSignalLampStatus = false;
    gSimuConfig.signalLampStatusDirPath.clear();
    gSimuConfig.signalLampStatusHeader.clear();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuOutput);
} // namespace
