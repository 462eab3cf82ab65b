// The registry's queries for vehicles that share a connector: the vehicles on the lane
// connectors merging into the same lane, and the vehicle nearest to a crossing point on the
// crossing lane connector. Lists are searched as copies taken under the list lock.
#include <limits>
#include <memory>

#include "CrossPointInfo.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SteppedOnThisThread.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

QList<GVehicle*> VehicleSupervisor::lGVehicleMergingSameLane(GVehicle* vehicle, double maxDistance)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    if (!d || !runimage::hasNetwork())
        return {};
    const RoadAndSegmIndex position = d->roadAndSegm();
    GLaneConnector* own = position.mpLaneConnector;
    if (!position.mpRoad || position.mpRoad->isLink() || !own || !own->toGLane())
        return {};
    // The run's image holds the lane connectors ending on the lane; outside a run (or for a lane it
    // does not hold) the scene hands over a new list, freed here.
    QVector<GLaneConnector*> asked;
    const QVector<GLaneConnector*>* merging = &runimage::mergingOnto(own->toGLane(), asked);
    if (merging->isEmpty())
        return {};
    double limit = std::min(maxDistance, RunContext::metresToPixels(10000));
    for (GLaneConnector* lc : *merging)
        if (lc)
            limit = std::min(limit, lc->length());
    limit = std::max(limit, d->distToEnd(false));
    QList<GVehicle*> result;
    for (GLaneConnector* lc : *merging) {
        if (!lc)
            continue;
        // A const copy: a loop over the returned list itself would copy its storage.
        const QList<GVehicle*> listed = lGVehileInSameGLC(lc);
        for (GVehicle* other : listed)
            if (other != vehicle && other->driver() && other->driver()->distToEnd(true) < limit)
                result.append(other);
    }
    return result;
}

QList<GVehicle*> VehicleSupervisor::lGVehicleMergingSameLane(QList<GVehicle*>& list, GVehicle* vehicle)
{
    Q_UNUSED(list);
    return lGVehicleMergingSameLane(vehicle, RunContext::metresToPixels(10000));
}

void VehicleSupervisor::vehiclesInLaneConnectorToCross(CrossPointInfo* info, int otherPath, GVehicle*& before,
                                                       double& beforeDist, GVehicle*& past, double& pastDist) const
{
    before = past = nullptr;
    beforeDist = pastDist = RunContext::metresToPixels(1000);
    if (!info || !info->otherGlc)
        return;
    // The published list by the image's index where a stepping thread may read it, else as
    // lGVehileInSameGLC finds it.
    const QList<GVehicle*>* published = nullptr;
    QList<GVehicle*> asked;
    if (!(otherPath >= 0 && steppedonthisthread::tpStepped && mPublished.findAt(otherPath, published))) {
        asked = lGVehileInSameGLC(info->otherGlc);
        published = &asked;
    }
    if (!published)
        return;
    double bestBefore = std::numeric_limits<double>::max();
    double bestPast = std::numeric_limits<double>::max();
    for (GVehicle* c : *published) {
        if (!c->isStarted() || !c->driver())
            continue;
        const double m = c->driver()->motion().distanceInRoad();
        const double ahead = info->distance - m;
        if (ahead > 0 && ahead < bestBefore) {
            bestBefore = ahead;
            before = c;
        }
        const double behind = m - info->distance;
        if (behind > 0 && behind < bestPast) {
            bestPast = behind;
            past = c;
        }
    }
    if (before)
        beforeDist = bestBefore;
    if (past)
        pastDist = bestPast;
}

GVehicle* VehicleSupervisor::vehicleInLaneConnectorToCross(CrossPointInfo* info, double& dist, bool towardsFront)
{
    dist = RunContext::metresToPixels(1000);
    if (!info || !info->otherGlc)
        return nullptr;
    GVehicle* found = nullptr;
    double best = std::numeric_limits<double>::max();
    // A const copy: a loop over the returned list itself would copy its storage.
    const QList<GVehicle*> listed = lGVehileInSameGLC(info->otherGlc);
    for (GVehicle* c : listed) {
        if (!c->isStarted() || !c->driver())
            continue;
        const double m = c->driver()->motion().distanceInRoad();
        const double gap = towardsFront ? m - info->distance : info->distance - m;
        if (gap > 0 && gap < best) {
            best = gap;
            found = c;
        }
    }
    if (found)
        dist = best;
    return found;
}
