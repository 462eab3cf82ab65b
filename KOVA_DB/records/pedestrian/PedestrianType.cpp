/*
 * Builds a pedestrian type from its code, name and three mean and deviation pairs, stored as
 * given; a default-constructed type has zeros and an empty name.
 */
#include "PedestrianType.h"

PedestrianType::PedestrianType() = default;

PedestrianType::PedestrianType(long typeCode, const QString& typeName, double radiusMean, double radiusSD,
                               double desiredSpeedMean, double desiredSpeedSD, double weightMean, double weightSD)
    : pedestrianTypeCode(typeCode), pedestrianTypeName(typeName), radius(radiusMean), radiusStandardDeviation(radiusSD),
      desiredSpeed(desiredSpeedMean), desiredSpeedStandardDeviation(desiredSpeedSD), weight(weightMean),
      weightStandardDeviation(weightSD)
{}
