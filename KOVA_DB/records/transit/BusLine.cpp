/*
 * Gives a new bus line its starting values; the speed is derived from the network's scale, so the
 * configuration must exist first.
 */
#include "BusLine.h"

#include "Configuration.h"
#include "Net.h"

BusLine::BusLine()
{
    init();
}

BusLine::~BusLine()
{
    mlLink.clear();
    mlRoad2.clear();
    mlStationLine.clear();
    mlStationLine2.clear();
}

void BusLine::init()
{
    busLineID = 0;
    name = QStringLiteral("0");
    length = 0;
    dischargeFreq = 300;
    dischargeStartTime = 1;
    dischargeEndTime = 3600;
    startX = 0;
    startY = 0;
    endX = 0;
    endY = 0;
    // At a scale of 0.5 this stores about 27.78.
    desirSpeed = 13.88888888888889 / gNet.config()->scale; // 50 km/h
    speedSD = 10;
    passCountAtStartTime = 10;
}
