/*
 * Defines SpeedAndPosition's default constructor, which leaves the fields at their in-class
 * initial values.
 */
#include "VehicleRecords.h"

SpeedAndPosition::SpeedAndPosition() = default;
