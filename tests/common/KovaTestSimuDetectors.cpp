// Reset of the kernel's detector simulation (see kovatest::resetGlobalState): the aggregation
// intervals a test set for the run's detectors go back to "each detector its own", the longest
// interval to 0, and the collector, queue-counter and travel-time simulators a test installed are
// forgotten (the test owns them), and so are the intervals the last stop closed.
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimulateConfiguration.h"

namespace {
void resetSimuDetectors()
{
    kovatest::runSettings().vehiCollectDataInterval = 0;
    kovatest::runSettings().vehiQueueDataInterval = 0;
    kovatest::runSettings().vehiTravelDataInterval = 0;
    kovatest::runClock().maxIntervalForAggrData = 0;
    gpVehicleDrivInfoCollecterSimulator = nullptr;
    gpVehicleQueueCounterSimulator = nullptr;
    gpVehicleTravelDetectorSimulator = nullptr;
    SimuInterfaceBaseImpl::forgetClosedIntervals();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuDetectors);
} // namespace
