// Short forms the driving code uses everywhere: the metre scale, the length and speed of
// another vehicle (0 without one) and the taking of a neighbour's speed into a record.
#pragma once

#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "NetUnits.h"
#include "RunConstants.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace drivingshorthands {
inline double m2p(double metres)
{
    return RunConstants::metresToPixels(metres);
}

// The lane at the number on the link (null outside its range), read from the link's own list: a
// vehicle's step asks this often and makes no list for it.
inline GLane* laneOfLink(ILink* link, int number)
{
    if (!link || number < 0)
        return nullptr;
    if (GLink* own = GLink::iToGLink(link))
        return number < own->mlGLane.size() ? own->mlGLane.at(number) : nullptr;
    const QList<ILane*> lanes = link->lanes();
    return number < lanes.size() ? GLane::iToGLane(lanes.at(number)) : nullptr;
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
