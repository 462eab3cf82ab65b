/*
 * Puts a neighbour record into its state for an empty road: null pointers, far gaps and long
 * headways, with the two init methods differing only in the speeds they pass.
 */
#include "NeighborVehicle.h"

#include "NetUnits.h"
#include "RunContext.h"

namespace {
void resetNeighbours(NeighborVehicle& n, double speedFront, double speedSideFront)
{
    const double farGap = RunContext::metresToPixels(1000);
    n.mpFront = n.mpRear = n.mpLFront = n.mpLRear = n.mpRFront = n.mpRRear = nullptr;
    n.mDistFront = farGap;
    n.mSpeedFront = speedFront;
    n.mSpeedRear = 0;
    n.mHeadwayFront = 3600;
    n.mDistRear = farGap;
    n.mHeadwayRear = 3600;
    n.mDistLFront = farGap;
    n.mSpeedLFront = speedSideFront;
    n.mDistLRear = farGap;
    n.mSpeedLRear = 0;
    n.mDistRFront = farGap;
    n.mSpeedRFront = speedSideFront;
    n.mDistRRear = farGap;
    n.mSpeedRRear = 0;
}
} // namespace

void NeighborVehicle::init()
{
    // Side leaders get about 277.8 m/s (1000 / 3.6), the leader 150 m/s, both converted to pixels.
    resetNeighbours(*this, RunContext::metresToPixels(150), RunContext::metresToPixels(1000 / 3.6));
}

void VirtualNeighborVehicle::init()
{
    // About 41.7 m/s. The base constructor has already run its own init, so this overwrites those
    // speeds.
    const double speed = RunContext::metresToPixels(150 / 3.6);
    resetNeighbours(*this, speed, speed);
}
