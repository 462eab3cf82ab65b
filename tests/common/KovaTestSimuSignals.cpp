// Reset of the kernel's signal control (see kovatest::resetGlobalState), through the library's
// own calls: no runtime signal control is published
// (its owner, the test, frees it) and the run flag of the display settings is off. The run's
// settings are reset with the kernel's globals.
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"

namespace {
void resetSignals()
{
    gpSignalContralSimulator = nullptr;
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSignals);
} // namespace
