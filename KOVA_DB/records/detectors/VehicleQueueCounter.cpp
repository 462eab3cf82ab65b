/*
 * Converts metric defaults to pixels with the network scale and merges parameter records over
 * them. The scale is read at construction, so gNet needs its configuration by then, and a later
 * change of scale does not reach an existing counter.
 */
#include "VehicleQueueCounter.h"

#include "Configuration.h"
#include "KovaValueRecords.h"
#include "Net.h"

// Dividing by 3.6 turns km/h into m/s: at 0.1 m per px, 5 km/h is 1.39 m/s or 13.9 px/s.
VehicleQueueCounter::VehicleQueueCounter()
    : speedLowLimit(5.0 / 3.6 / gNet.config()->scale), speedUpLimit(10.0 / 3.6 / gNet.config()->scale),
      maxDistInterval(20.0 / gNet.config()->scale), maxQueueLength(500.0 / gNet.config()->scale)
{}

VehicleQueueCounter::VehicleQueueCounter(const QPointF& point) : VehicleQueueCounter()
{
    x = point.x();
    y = point.y();
}

void VehicleQueueCounter::update(const _VehicleQueueCounter& param)
{
    if (param.queueCounterID > 0)
        queueCounterID = param.queueCounterID;
    if (param.laneNumber >= 0)
        laneNumber = param.laneNumber;
    if (param.toLaneNumber >= 0)
        toLaneNumber = param.toLaneNumber;
    x = param.x;
    y = param.y;
    z = param.z;
    if (param.distance > 0)
        distance = param.distance;
    if (param.speedLowLimit >= 0)
        speedLowLimit = param.speedLowLimit;
    if (param.speedUpLimit >= 0)
        speedUpLimit = param.speedUpLimit;
    if (param.maxDistInterval > 0)
        maxDistInterval = param.maxDistInterval;
    if (param.maxQueueLength > 0)
        maxQueueLength = param.maxQueueLength;
    // Both times are checked within the record: a start of 600 with an end of 0 changes neither.
    if (param.startTime > 0 && param.startTime < param.endTime)
        startTime = param.startTime;
    if (param.endTime > 0 && param.endTime > param.startTime)
        endTime = param.endTime;
    if (param.dataInterval > 0)
        dataInterval = param.dataInterval;
    if (param.countInterval > 0)
        countInterval = param.countInterval;
}
