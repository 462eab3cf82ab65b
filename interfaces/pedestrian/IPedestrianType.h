// A pedestrian type of the network as a plain value record (despite its leading letter): size, speed and weight
// with their standard deviations. Handed out by value by the network interface; copied freely between threads.
#pragma once

#include <QString>

#include "KovaInterfacesGlobal.h"

struct KOVA_INTERFACES_EXPORT IPedestrianType
{
    long pedestrianTypeCode = 0;
    QString pedestrianTypeName;
    qreal radius = 0;                        // metres
    qreal radiusStandardDeviation = 0;       // metres
    qreal desiredSpeed = 0;                  // metres per second
    qreal desiredSpeedStandardDeviation = 0; // metres per second
    qreal weight = 0;
    qreal weightStandardDeviation = 0;
};
