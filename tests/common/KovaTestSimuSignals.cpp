// Reset of the kernel's signal control (see kovatest::resetGlobalState), through the library's
// own calls: the lamp step forgets a plug-in take-over, no runtime signal control is published
// (its owner, the test, frees it), the run flag of the display settings is off and the run's
// settings are back to their defaults.
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "LampColorSimulator.h"
#include "NetDisplayConfig.h"

namespace {
void resetSignals()
{
    LampColorSimulator::reset();
    gpSignalContralSimulator = nullptr;
    gNetDisplayConfig.simuRunning = false;
    gSimuConfig.inital();
    gSimuConfig.recordSignalLampStatus = false;
    gSimuConfig.setStartMSecsSinceEpoch(0);
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSignals);
} // namespace
