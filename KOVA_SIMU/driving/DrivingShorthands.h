// Short forms the driving code uses everywhere: the metre scale and the length and speed of
// another vehicle (0 without one).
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
} // namespace drivingshorthands
