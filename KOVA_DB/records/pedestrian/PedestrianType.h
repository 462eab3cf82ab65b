// A pedestrian type: body radius, desired speed and weight as mean and deviation.
// Plain value, copied member by member.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianType
{
public:
    PedestrianType();
    PedestrianType(long typeCode, const QString& typeName, double radius, double radiusSD, double desiredSpeed,
                   double desiredSpeedSD, double weight, double weightSD);

    long pedestrianTypeCode = 0;
    QString pedestrianTypeName;
    double radius = 0;                        // m
    double radiusStandardDeviation = 0;       // m
    double desiredSpeed = 0;                  // m/s
    double desiredSpeedStandardDeviation = 0; // m/s
    double weight = 0;                        // kg
    double weightStandardDeviation = 0;       // kg
};
