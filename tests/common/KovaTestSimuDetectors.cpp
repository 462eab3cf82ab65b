// Reset of the kernel's detector simulation (see kovatest::resetGlobalState): the aggregation
// intervals a test set for the run's detectors go back to "each detector its own", the longest
// interval to 0, no set of simulators stays published (a test's owner frees it; a run object's
// withdraws its own), and the intervals the last stop closed are forgotten.
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "RunContext.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimulateConfiguration.h"

namespace {
void resetSimuDetectors()
{
    kovatest::runSettings().vehiCollectDataInterval = 0;
    kovatest::runSettings().vehiQueueDataInterval = 0;
    kovatest::runSettings().vehiTravelDataInterval = 0;
    kovatest::runClock().maxIntervalForAggrData = 0;
    RunContext::publishSimulators(nullptr);
    SimuInterfaceBaseImpl::forgetClosedIntervals();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuDetectors);
} // namespace
