// The registry's side of the driving's view of it (shared/LaneLists.h) and of the registry's
// lists in the view of other vehicles (shared/OtherVehicle.h): each forwards to the run's
// registry.
#include "LaneLists.h"

#include "OtherVehicle.h"
#include "RunContext.h"
#include "VehicleSupervisor.h"

// The vehicle's position and road id must already name the new road: the registry files it by
// them, and does nothing without a road or with road id 0. enteredSection goes only into the
// passage record.
void lanelists::put(GVehicle* vehicle, ISection* enteredSection)
{
    RunContext::vehicles().put(vehicle, enteredSection, true);
}

// Searches the lists of the road the vehicle stands on now, so call it before the position moves
// on. With recordLeaveTime false the last passage is still closed; only the vehicle's own leave
// time stays unset.
void lanelists::remove(GVehicle* vehicle, bool recordLeaveTime)
{
    RunContext::vehicles().remove(vehicle, recordLeaveTime);
}

void lanelists::placeOnLane(GVehicle* vehicle, GLane* lane, ISection* formerRoad)
{
    RunContext::vehicles().placeOnLane(vehicle, lane, formerRoad);
}

void lanelists::placeOnLaneConnector(GVehicle* vehicle, GLaneConnector* laneConnector, ISection* formerRoad)
{
    RunContext::vehicles().placeOnLaneConnector(vehicle, laneConnector, formerRoad);
}

void lanelists::markLaneChanged(GLane* lane)
{
    RunContext::vehicles().markLaneChanged(lane);
}

// Unlike a lane's flag, which the rebuild clears, this one stays set until the registry's init, so
// the list is made anew in each later batch.
void lanelists::markLaneConnectorChanged(GLaneConnector* laneConnector)
{
    RunContext::vehicles().markLaneConnectorChanged(laneConnector);
}

// Counts only a vehicle whose chain serial is the current one; one outside the queue, or queued
// before it was last cleared, changes nothing.
void lanelists::startedChanged(const GVehicle& vehicle, bool started)
{
    RunContext::vehicles().startedChanged(vehicle, started);
}

void lanelists::announceToScene(QGraphicsItem* item)
{
    RunContext::vehicles().announceToScene(item);
}

MemCache::MemNode<VehicleTrace>* lanelists::acquireTraceNode()
{
    return RunContext::vehicles().pools().traces().acquireNode();
}

// A node not handed back keeps the pool's in-use count above zero, and releaseIdle then frees none
// of its blocks.
void lanelists::releaseTraceNode(MemCache::MemNode<VehicleTrace>* node)
{
    RunContext::vehicles().pools().traces().releaseNode(node);
}

GVehicle* lanelists::distanceNearestInFront(GVehicle* vehicle, double& dist, bool crossSections)
{
    return RunContext::vehicles().distanceNearestInFront(vehicle, dist, crossSections);
}

GVehicle* lanelists::distanceInSameLaneRear(GVehicle* vehicle, double& dist)
{
    return RunContext::vehicles().distanceInSameLaneRear(vehicle, dist);
}

lanelists::BothSides lanelists::neighboursOnBothSides(GVehicle* vehicle)
{
    return RunContext::vehicles().neighboursOnBothSides(vehicle);
}

GVehicle* lanelists::distanceNearestToStartInLane(GLane* lane, double& dist)
{
    return RunContext::vehicles().distanceNearestToStartInLane(lane, dist);
}

GVehicle* lanelists::distanceNearestToStartInLaneConnector(GLaneConnector* laneConnector, double& dist,
                                                           bool crossSections)
{
    return RunContext::vehicles().distanceNearestToStartInLaneConnector(laneConnector, dist, crossSections);
}

// Links and connectors share ids, so type picks the key: GConnectorType adds the connector offset,
// any other value reads a link. The most recently registered vehicle comes first, whatever its
// distance.
QList<GVehicle*> lanelists::lGVehicleOnRoad(long id, int type)
{
    return RunContext::vehicles().lGVehicleOnRoad(id, type);
}

QList<GVehicle*> lanelists::lGVehicleMergingSameLane(GVehicle* vehicle, double maxDistance)
{
    return RunContext::vehicles().lGVehicleMergingSameLane(vehicle, maxDistance);
}

QList<GVehicle*> othervehicle::onLane(GLane* lane)
{
    return RunContext::vehicles().lGVehicleInSameLane(lane);
}

// Also holds vehicles on other lane connectors of the connector that join the same two lanes.
QList<GVehicle*> othervehicle::onLaneConnector(GLaneConnector* laneConnector)
{
    return RunContext::vehicles().lGVehileInSameGLC(laneConnector);
}

void othervehicle::nearCrossing(CrossPointInfo* info, int otherPath, GVehicle*& before, double& beforeDist,
                                GVehicle*& behind, double& behindDist)
{
    RunContext::vehicles().vehiclesInLaneConnectorToCross(info, otherPath, before, beforeDist, behind, behindDist);
}

double othervehicle::distanceBetween(GVehicle* first, GVehicle* second)
{
    return RunContext::vehicles().distanceTwoVehicle(first, second);
}
