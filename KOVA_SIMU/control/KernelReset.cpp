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
    gSimuConfig.inital();
    gSimuConfig.initBatchNumber();
    RunContext::resetSwitches();
    NetworkSettings::ofOpenNetwork().drivingModels = DrivingModelSettings();
    gmLinkWithCross.clear();
    gmConnectorWithArea.clear();
    Vehicle::generId = 0;
    VehicleDriving::setDebugVehicleId(0);
    gVehicleSupervisor.pools().releaseIdle();
}
} // namespace KernelReset
