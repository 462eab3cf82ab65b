// Reset of the kernel's core state (see kovatest::resetGlobalState), through the library's own
// calls: the globals go back to their values at load (settings of the run, hook switches,
// car-following and lane-change parameters, the record id counter) and the kernel's pools give
// their blocks back when no node is out; the vehicle registry forgets every vehicle; no image of
// the network is read.
#include "KernelReset.h"
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "RunImage.h"
#include "VehicleSupervisor.h"

namespace {
void resetSimuCore()
{
    runimage::clear();
    RunContext::vehicles().clearAll();
    KernelReset::toLoadValues();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuCore);
} // namespace
