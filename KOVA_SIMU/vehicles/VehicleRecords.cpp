#include "VehicleRecords.h"

#include "NetUnits.h"

SpeedAndPosition::SpeedAndPosition()
    : mFrontSpeed(NetUnits::metresToPixels(200 / 3.6)), mFrontDist(NetUnits::metresToPixels(1000))
{}
