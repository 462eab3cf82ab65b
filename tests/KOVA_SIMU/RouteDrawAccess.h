// The kernel tests' way to the route draw of a vehicle at a decision point: the route part's draw
// with what the vehicle hands it.
#pragma once
#include "RoadAndSegmIndex.h"
#include "RunContext.h"
#include "VehicleDriving.h"

struct VehicleDrivingRouteDrawAccess
{
    static void draw(VehicleDriving* d, GDecisionPoint* point)
    {
        const RoadAndSegmIndex index = d->roadAndSegm();
        d->route().drawAt(point,
                          {index.mpRoad, d->motion().laneNumber(), d->getRandomNumber(), RunContext::simuTimeMs()});
    }
};
