#include "VehicleStep.h"

#include <exception>
#include <mutex>
#include <shared_mutex>

#include "GVehicle.h"
#include "KovaSimuGlobals.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"

namespace VehicleStep {

bool drivenInBatch(GVehicle* vehicle, long batch)
{
    VehicleDriving* driving = vehicle->driver();
    if (!driving)
        return false;
    return driving->recorder().recordedIn(batch);
}

void drive(GVehicle* vehicle, long batch, bool recordTrace)
{
    try {
        vehicle->setCurrBatchNumber(static_cast<int>(batch));
        if (drivenInBatch(vehicle, batch))
            return;
        vehicle->driving();
        if (recordTrace)
            vehicle->recordTrace();
    } catch (const std::exception&) {
        // One vehicle's failure abandons its step only.
    }
}

void driveAll(const QList<GVehicle*>& vehicles, long batch, bool recordTrace)
{
    for (GVehicle* vehicle : vehicles)
        drive(vehicle, batch, recordTrace);
}

void clearSpeedHistory(VehicleDriving* driving)
{
    driving->recorder().releaseHistory();
}
} // namespace VehicleStep
