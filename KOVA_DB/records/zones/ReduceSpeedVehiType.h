// Mean speed and its deviation for one vehicle type in one interval of a reduced-speed
// area (table ReduceSpeedVehiType). Owned by whoever releases its interval's list
// (ReduceSpeedInterval::releaseVehiType). Speeds in scene units per second.
#pragma once
#include "IReduceSpeedVehiType.h"
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT ReduceSpeedVehiType : public IReduceSpeedVehiType
{
public:
    ReduceSpeedVehiType();
    ~ReduceSpeedVehiType() override;

    long id() override { return reduceSpeedVehiTypeId; }
    long intervalId() override { return reduceSpeedIntervalId; }
    long reduceSpeedAreaId() override { return reduceSpeedAreaID; }
    long vehiTypeCode() override { return vehicleTypeCode; }
    // As stored, or times the network scale with Metric.
    double averageSpeed(UnitOfMeasure unit = Default) override;
    double speedStandardDeviation(UnitOfMeasure unit = Default) override;

    long reduceSpeedVehiTypeId = 0;
    long reduceSpeedAreaID = 0;
    long vehicleTypeCode = 0;
    double avgSpeed = 0; // scene units per second
    double speedSD = 0;  // scene units per second
    long reduceSpeedIntervalId = 0;
};
