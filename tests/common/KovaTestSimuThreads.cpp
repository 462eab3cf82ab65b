// Reset of the simulation threads' process-wide state: the arrival switch that a run start
// takes from the simulation settings key.
#include "KovaTestSupport.h"
#include "VehicleDrivingManagerTask.h"

namespace {
void resetSimuThreads()
{
    VehicleDrivingManagerTask::setVehiDistWithPossion(false);
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuThreads);
} // namespace
