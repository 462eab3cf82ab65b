// Short forms the driving code uses everywhere: the metre scale, the length and speed of
// another vehicle (0 without one; shared/OtherVehicle.h) and the taking of a neighbour's speed into a record.
#pragma once
#include <algorithm>

#include "GLane.h"
#include "GLink.h"
#include "NetUnits.h"
#include "OtherVehicle.h"
#include "RelaxedAtomic.h"
#include "RunContext.h"
#include "RunImage.h"
#include "StableSortShort.h"

namespace drivingshorthands {
inline double m2p(double metres)
{
    return RunContext::metresToPixels(metres);
}

// The metre scale read once, for a step that converts many lengths: the quotients m2p gives,
// without reading the run's constants for each (they change only between batches).
class MetreScale
{
public:
    MetreScale() : mMetresPerPixel(RunContext::scale()) {}
    double operator()(double metres) const { return metres / mMetresPerPixel; }

private:
    double mMetresPerPixel;
};

// The lane at the number on the link (null outside its range), read from the link's own list: a
// vehicle's step asks this often and makes no list for it.
inline GLane* laneOfLink(ILink* link, int number)
{
    if (!link || number < 0)
        return nullptr;
    if (GLink* own = runimage::gLink(link))
        return number < own->mlGLane.size() ? own->mlGLane.at(number) : nullptr;
    const QList<ILane*> lanes = link->lanes();
    return number < lanes.size() ? runimage::gLane(lanes.at(number)) : nullptr;
}

// The short lists' stable sort, under the name the driving code calls it by.
using ::stableSortShort;

inline double lengthOf(GVehicle* vehicle)
{
    return othervehicle::length(vehicle);
}

inline double speedOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::speed(vehicle) : 0;
}

// The speed slot of a neighbour record takes the neighbour's present speed; without a neighbour
// the slot keeps its value.
inline void takeSpeedOf(GVehicle* vehicle, RelaxedAtomic<double>& speed)
{
    if (vehicle)
        speed = speedOf(vehicle);
}
} // namespace drivingshorthands
