// Reset of the kernel's result output (see kovatest::resetGlobalState), through the library's own
// settings: the output switches, folders and column headers of the running simulation's settings
// (which the settings' own reset keeps, as the application's options do) are cleared.
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"

namespace {
void resetSimuOutput()
{
    kovatest::runSettings().recordTrace = false;
    kovatest::runSettings().traceDirPath.clear();
    kovatest::runSettings().traceHeader.clear();
    kovatest::runSettings().recordSignalLampStatus = false;
    kovatest::runSettings().signalLampStatusDirPath.clear();
    kovatest::runSettings().signalLampStatusHeader.clear();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuOutput);
} // namespace
