// The kernel tests' way to the private route draw of a vehicle at a decision point.
#pragma once
#include "RoadAndSegmIndex.h"
#include "VehicleDriving.h"

struct VehicleDrivingRouteDrawAccess
{
    static void draw(VehicleDriving* d, GDecisionPoint* point)
    {
        RoadAndSegmIndex index = d->roadAndSegm();
        d->distributeRoutingByRand(point, index);
    }
};
