#include "VehicleStep.h"

#include <exception>
#include <mutex>
#include <shared_mutex>

#include "GVehicle.h"
#include "KovaSimuGlobals.h"
#include "VehicleDriving.h"
#include "Vehicle.h"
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

namespace {
// Every cache line of an object, for writing when the step writes it.
template <typename T> void prefetchWhole(const T* object, bool forWriting)
{
    const char* bytes = reinterpret_cast<const char*>(object);
    for (size_t offset = 0; offset < sizeof(T); offset += 64) {
        if (forWriting)
            __builtin_prefetch(bytes + offset, 1);
        else
            __builtin_prefetch(bytes + offset);
    }
}

// A step reads and writes most of its vehicle's objects, which the steps of the other vehicles
// have pushed out of the cache since the batch before. Asked while the vehicle before it is
// stepped, their transfers overlap that step: the vehicle object two ahead (its driving state's
// address is read from it one vehicle later) and the driving state and the vehicle record one
// ahead. Only addresses fixed for the vehicle's life are read; the rest are hints.
void prefetchAhead(const QList<GVehicle*>& vehicles, int i)
{
    const int n = vehicles.size();
    if (i + 2 < n)
        prefetchWhole(vehicles.at(i + 2), true);
    if (i + 1 < n) {
        const GVehicle* next = vehicles.at(i + 1);
        if (const VehicleDriving* d = next->driver())
            prefetchWhole(d, true);
        if (const Vehicle* record = next->vehicleRecord())
            prefetchWhole(record, false);
    }
}
} // namespace

void driveAll(const QList<GVehicle*>& vehicles, long batch, bool recordTrace)
{
    for (int i = 0; i < vehicles.size(); ++i) {
        prefetchAhead(vehicles, i);
        drive(vehicles.at(i), batch, recordTrace);
    }
}

void clearSpeedHistory(VehicleDriving* driving)
{
    driving->recorder().releaseHistory();
}
} // namespace VehicleStep
