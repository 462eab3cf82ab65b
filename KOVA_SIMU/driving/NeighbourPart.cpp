// The neighbour search of one step: the leader, the follower and the four side vehicles of a
// vehicle, found through the registry and written into the vehicle's record under its lock (run
// by the thread that steps the vehicle).
#include "NeighbourPart.h"

#include <algorithm>

#include "DrivingShorthands.h"
#include "GVehicle.h"
#include "KovaGlobals.h"
#include "RunContext.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace neighbourpart {
using drivingshorthands::m2p;
using drivingshorthands::speedOf;
} // namespace neighbourpart

double NeighbourPart::halfLengthOf(GVehicle* vehicle)
{
    return vehicle && vehicle->vehicleRecord() ? vehicle->vehicleRecord()->mLength / 2 : 0;
}

ISection* NeighbourPart::roadOf(GVehicle* vehicle)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    return d ? d->seenRoad() : nullptr;
}

double NeighbourPart::headway(VehicleDriving* closer, double gap)
{
    return closer ? closer->timeInterval(std::max(0.0, gap), false) : 3600;
}

void NeighbourPart::storeLeader(VehicleDriving& own, Writing& record, GVehicle* leader, double gap)
{
    NeighborVehicle& n = *record;
    n.mpFront = leader;
    n.mSpeedFront = neighbourpart::speedOf(leader);
    n.mDistFront = gap;
    n.mHeadwayFront = headway(&own, gap);
}

void NeighbourPart::searchFront(VehicleDriving& own, bool crossSections)
{
    using neighbourpart::m2p;
    GVehicle* const self = own.gvehicle();
    auto w = write();
    double dist = m2p(1000);
    GVehicle* front = RunContext::vehicles().distanceNearestInFront(self, dist, crossSections);
    if (front == self) {
        front = nullptr;
        dist = m2p(1000);
    }
    const double ownHalf = halfLengthOf(self);
    double gap = dist - ownHalf - (front ? halfLengthOf(front) : 0);
    if (RunContext::plugin() && front && own.motion().drivenDistance() > m2p(10) && !front->isStarted()) {
        front = nullptr;
        gap = m2p(1000) - ownHalf - halfLengthOf(nullptr);
    }
    w->mpFront = front;
    w->mSpeedFront = front ? neighbourpart::speedOf(front) : m2p(280);
    setFrontOnOtherRoad(!front || roadOf(front) != roadOf(self));
    w->mDistFront = gap;
    w->mHeadwayFront = headway(&own, gap);
}

void NeighbourPart::searchRear(VehicleDriving& own)
{
    using neighbourpart::m2p;
    GVehicle* const self = own.gvehicle();
    auto w = write();
    double dist = m2p(1000);
    GVehicle* rear = RunContext::vehicles().distanceInSameLaneRear(self, dist);
    const double ownHalf = halfLengthOf(self);
    w->mpRear = rear;
    if (rear) {
        w->mDistRear = dist - ownHalf - halfLengthOf(rear);
        w->mSpeedRear = neighbourpart::speedOf(rear);
        w->mHeadwayRear = headway(rear->driver(), w->mDistRear);
    } else {
        w->mDistRear = m2p(1000) - ownHalf;
        w->mSpeedRear = 0;
        w->mHeadwayRear = 3600;
    }
}

void NeighbourPart::searchSides(VehicleDriving& own)
{
    using neighbourpart::m2p;
    GVehicle* const self = own.gvehicle();
    auto w = write();
    const bool fullEfficiency = RunContext::efficiency() == 1;
    const double ownHalf = halfLengthOf(self);
    NeighborVehicle& n = *w;
    // Each side's lane, projection and list are found once for its front and rear vehicle.
    const VehicleSupervisor::BothSides both = RunContext::vehicles().neighboursOnBothSides(self);
    // The gap and the front speed of a missing neighbour, in pixels at the scale of the step.
    const double farGap = m2p(1000);
    const double noFrontSpeed = fullEfficiency ? farGap : m2p(120 / 3.6);
    // One neighbour's record from what the side's search found (called once per record: a table
    // of the four records, walked in a loop, was built on the stack in every step).
    const auto take = [&](GVehicle* found, double dist, RelaxedAtomic<GVehicle*>& vehicle, RelaxedAtomic<double>& gap,
                          RelaxedAtomic<double>& speed, bool front) {
        if (found == self && !fullEfficiency)
            found = nullptr;
        vehicle = found;
        if (found) {
            gap = dist - ownHalf - halfLengthOf(found);
            speed = neighbourpart::speedOf(found);
        } else {
            gap = fullEfficiency ? farGap - ownHalf : farGap;
            speed = front ? noFrontSpeed : 0;
        }
    };
    take(both.left.front, both.left.frontDist, n.mpLFront, n.mDistLFront, n.mSpeedLFront, true);
    take(both.left.rear, both.left.rearDist, n.mpLRear, n.mDistLRear, n.mSpeedLRear, false);
    take(both.right.front, both.right.frontDist, n.mpRFront, n.mDistRFront, n.mSpeedRFront, true);
    take(both.right.rear, both.right.rearDist, n.mpRRear, n.mDistRRear, n.mSpeedRRear, false);
}
