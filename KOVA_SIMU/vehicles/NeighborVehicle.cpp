#include "NeighborVehicle.h"

#include "NetUnits.h"

namespace {
void resetNeighbours(NeighborVehicle& n, double speedFront, double speedSideFront)
{
    const double farGap = NetUnits::metresToPixels(1000);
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
    resetNeighbours(*this, NetUnits::metresToPixels(150), NetUnits::metresToPixels(1000 / 3.6));
}

void VirtualNeighborVehicle::init()
{
    const double speed = NetUnits::metresToPixels(150 / 3.6);
    resetNeighbours(*this, speed, speed);
}
