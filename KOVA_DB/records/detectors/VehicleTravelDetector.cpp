/*
 * Resets a detector by assigning a newly constructed one over it.
 */
#include "VehicleTravelDetector.h"

VehicleTravelDetector::VehicleTravelDetector() = default;

void VehicleTravelDetector::empty()
{
    *this = VehicleTravelDetector();
}
