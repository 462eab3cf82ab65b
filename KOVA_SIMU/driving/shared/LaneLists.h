// What the driving and its vehicle ask of the run's vehicle registry: filing the vehicle into the
// section sets and the lane lists as it moves, the changed flags, the trace pool, and the
// neighbour queries on the lists. The driving (VehicleDriving*.cpp, NeighbourPart, GVehicle) sees
// the registry only through these, so the registry, which reads the vehicles and their driving,
// sits above them without a loop. Declared here, below the driving; defined beside the registry
// (registry/LaneLists.cpp), where the library's link-time optimisation inlines them into the
// callers. Each answers as the VehicleSupervisor member of the same name on RunContext::vehicles()
// (VehicleSupervisor.h gives the thread contract and the units: scene pixels).
#pragma once
#include <QList>

#include "MemPool.h"

class GLane;
class GLaneConnector;
class GVehicle;
class ISection;
class QGraphicsItem;
struct VehicleTrace;

namespace lanelists {

// The front and rear vehicle of the lane beside a vehicle and their distances.
struct SideNeighbours
{
    GVehicle* front = nullptr;
    double frontDist = 0;
    GVehicle* rear = nullptr;
    double rearDist = 0;
};
// Both sides, the left one first.
struct BothSides
{
    SideNeighbours left;
    SideNeighbours right;
};

// --- Filing ---
void put(GVehicle* vehicle, ISection* enteredSection);
void remove(GVehicle* vehicle, bool recordLeaveTime);
void placeOnLane(GVehicle* vehicle, GLane* lane, ISection* formerRoad);
void placeOnLaneConnector(GVehicle* vehicle, GLaneConnector* laneConnector, ISection* formerRoad);
void markLaneChanged(GLane* lane);
void markLaneConnectorChanged(GLaneConnector* laneConnector);
void startedChanged(const GVehicle& vehicle, bool started);
void announceToScene(QGraphicsItem* item);

// --- The trace pool ---
MemCache::MemNode<VehicleTrace>* acquireTraceNode();
void releaseTraceNode(MemCache::MemNode<VehicleTrace>* node);

// --- Neighbour queries ---
GVehicle* distanceNearestInFront(GVehicle* vehicle, double& dist, bool crossSections);
GVehicle* distanceInSameLaneRear(GVehicle* vehicle, double& dist);
BothSides neighboursOnBothSides(GVehicle* vehicle);
GVehicle* distanceNearestToStartInLane(GLane* lane, double& dist);
GVehicle* distanceNearestToStartInLaneConnector(GLaneConnector* laneConnector, double& dist, bool crossSections);
QList<GVehicle*> lGVehicleOnRoad(long id, int type);
QList<GVehicle*> lGVehicleMergingSameLane(GVehicle* vehicle, double maxDistance);

} // namespace lanelists
