/*
 * Gets the deceleration from v² / 2d, aiming one centimetre short of the stopping point.
 */
#include "VehicleStopping.h"

#include <QtGlobal>

namespace VehicleStopping {

bool brakingAcceleration(double speed, double room, double oneCentimetre, double twentyMetres, double& acce)
{
    // The negated comparisons also refuse a room that is NaN.
    if (!(room > 0) || !(room < twentyMetres))
        return false;
    const double distance = qMax(room - oneCentimetre, room / 2);
    acce = -(speed * speed) / (2 * distance);
    return true;
}

} // namespace VehicleStopping
