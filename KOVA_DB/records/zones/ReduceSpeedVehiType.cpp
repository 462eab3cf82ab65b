/*
 * Reports a vehicle type's mean speed and deviation, scaled for Metric: a stored 40 at scale 0.5
 * gives 20.
 */
#include "ReduceSpeedVehiType.h"

#include "Configuration.h"
#include "Net.h"

ReduceSpeedVehiType::ReduceSpeedVehiType() = default;

ReduceSpeedVehiType::~ReduceSpeedVehiType() = default;

double ReduceSpeedVehiType::averageSpeed(UnitOfMeasure unit)
{
    return unit == Metric ? avgSpeed * gNet.config()->scale : avgSpeed;
}

double ReduceSpeedVehiType::speedStandardDeviation(UnitOfMeasure unit)
{
    return unit == Metric ? speedSD * gNet.config()->scale : speedSD;
}
