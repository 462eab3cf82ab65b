// Reset of the kernel's signal control (see kovatest::resetGlobalState), through the library's
// own calls: the run flag of the display settings is off. The run's
// settings are reset with the kernel's globals.
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"

namespace {
void resetSignals()
{
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSignals);
} // namespace
