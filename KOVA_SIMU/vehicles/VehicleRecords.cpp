#include "VehicleRecords.h"

#include "NetUnits.h"

SpeedAndPosition::SpeedAndPosition()
    : SpeedAndPosition(NetUnits::metresToPixels(200 / 3.6), NetUnits::metresToPixels(1000))
{}
