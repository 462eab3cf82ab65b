// Reset of the kernel's core state (see kovatest::resetGlobalState), through the library's own
// calls. What a run owns (its values, its vehicle registry and pools, its departure generation)
// goes with its run object; what stays is the process's: the open network's run and driver-model
// settings go back to their defaults (keeping the folders, column lists and models a reset of them
// keeps, as a read does), the clock of the process's run to its start, the plug-in switches, the
// record id counter; the registry outside a run forgets every vehicle and its pools give their
// blocks back when no node is out; no image of the network is read.
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "RunImage.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace {
void resetSimuCore()
{
    runimage::clear();
    RunContext::vehicles().clearAll();
    RunSettings runSettings = NetworkSettings::ofOpenNetwork().runSettings;
    runSettings.inital();
    if (SimulateConfiguration* clock = RunContext::state())
        clock->resetClock();
    RunContext::resetSwitches();
    RunContext::useHostPlugin(nullptr);
    RunContext::useHostModels(nullptr);
    NetworkSettings::ofOpenNetwork().drivingModels = DrivingModelSettings();
    NetworkSettings::ofOpenNetwork().runSettings = runSettings;
    RunContext::run().linksWithCross.clear();
    RunContext::run().connectorsWithArea.clear();
    Vehicle::generId = 0;
    VehicleDriving::setDebugVehicleId(0);
    RunContext::vehicles().pools().releaseIdle();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuCore);
} // namespace
