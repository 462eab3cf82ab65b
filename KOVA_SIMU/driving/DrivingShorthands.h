// Short forms the driving code uses everywhere: the metre scale, the length and speed of
// another vehicle (0 without one) and the taking of a neighbour's speed into a record.
#pragma once

#include "GVehicle.h"
#include "NetUnits.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace drivingshorthands {
inline double m2p(double metres)
{
    return NetUnits::metresToPixels(metres);
}

inline double lengthOf(GVehicle* vehicle)
{
    return vehicle && vehicle->vehicleRecord() ? vehicle->vehicleRecord()->mLength : 0;
}

inline double speedOf(GVehicle* vehicle)
{
    return vehicle && vehicle->driver() ? vehicle->driver()->currSpeedValue() : 0;
}

// The speed slot of a neighbour record takes the neighbour's present speed; without a neighbour
// the slot keeps its value.
inline void takeSpeedOf(GVehicle* vehicle, RelaxedAtomic<double>& speed)
{
    if (vehicle)
        speed = speedOf(vehicle);
}
} // namespace drivingshorthands
