#include "KernelReset.h"

#include "KovaSimuGlobals.h"
#include "NetworkSettings.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace KernelReset {
void toLoadValues()
{
    gSimuConfig.inital();
    gSimuConfig.initBatchNumber();
    gbCustSimuBySteps = true;
    gbIsCalcVehicleVector3D = false;
    gbIs3DwWidgetVehicleVector = false;
    NetworkSettings::ofOpenNetwork().drivingModels = DrivingModelSettings();
    gmLinkWithCross.clear();
    gmConnectorWithArea.clear();
    Vehicle::generId = 0;
    VehicleDriving::setDebugVehicleId(0);
    gVehicleSupervisor.pools().releaseIdle();
}
} // namespace KernelReset
