/*
 * Sets a queue counter's default thresholds, dividing km/h by 3.6 to get m/s before scaling.
 */
#include "KovaValueRecords.h"

#include "KovaGlobals.h"

_VehicleQueueCounter::_VehicleQueueCounter()
    : speedLowLimit(m2p(5 / 3.6)), speedUpLimit(m2p(10 / 3.6)), maxDistInterval(m2p(20)), maxQueueLength(m2p(500))
{}
