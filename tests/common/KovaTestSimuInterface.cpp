// Reset of what the simulation interface's tests change beyond the kernel's core reset: the run
// settings that SimulateConfiguration::inital() keeps (pedestrian trace switch, stop stamp, pause
// state).
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "SimulateConfiguration.h"

namespace {
void resetSimuInterface()
{
    kovatest::runSettings().recordPedestrianTrace = false;
    kovatest::runClock().setStopMSecsSinceEpoch(0);
    kovatest::runClock().initPauseDateTime();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuInterface);
} // namespace
