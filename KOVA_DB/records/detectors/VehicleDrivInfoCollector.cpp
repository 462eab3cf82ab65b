/*
 * Merges a parameter record over a collector's present values, skipping numbers that are out of
 * range.
 */
#include "VehicleDrivInfoCollector.h"

#include "KovaValueRecords.h"

VehicleDrivInfoCollector::VehicleDrivInfoCollector() = default;

void VehicleDrivInfoCollector::update(const _VehicleDrivInfoCollector& param)
{
    if (param.collecterID > 0)
        collecterID = param.collecterID;
    if (param.roadID > 0)
        roadID = param.roadID;
    // Lane numbers count from 0 here, so 0 is taken while a negative number means unset.
    if (param.laneNumber >= 0)
        laneNumber = param.laneNumber;
    if (param.toLaneNumber >= 0)
        toLaneNumber = param.toLaneNumber;
    // Any coordinate can be valid, so the position is taken untested.
    x = param.x;
    y = param.y;
    z = param.z;
    if (param.distance > 0)
        distance = param.distance;
    if (param.startTime > 0)
        startTime = param.startTime;
    if (param.endTime > 0)
        endTime = param.endTime;
    if (param.dataInterval > 0)
        dataInterval = param.dataInterval;
}
