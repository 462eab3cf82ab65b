#include "KernelReset.h"

#include "KovaSimuGlobals.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace KernelReset {
void toLoadValues()
{
    // The run settings go back to their defaults, but keep the folders, column lists and models
    // a reset of them keeps (a read does the same); the clock of the process's run to its start.
    RunSettings runSettings = NetworkSettings::ofOpenNetwork().runSettings;
    runSettings.inital();
    if (SimulateConfiguration* clock = RunContext::state())
        clock->resetClock();
    RunContext::resetSwitches();
    NetworkSettings::ofOpenNetwork().drivingModels = DrivingModelSettings();
    NetworkSettings::ofOpenNetwork().runSettings = runSettings;
    gmLinkWithCross.clear();
    gmConnectorWithArea.clear();
    Vehicle::generId = 0;
    VehicleDriving::setDebugVehicleId(0);
    RunContext::vehicles().pools().releaseIdle();
}
} // namespace KernelReset
