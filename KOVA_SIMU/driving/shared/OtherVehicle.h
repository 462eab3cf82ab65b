// What a vehicle's parts read of another running vehicle and of the registry's lane lists: the
// other vehicle's record sizes, its speed, manoeuvre and following state, its position and what
// stands ahead of it. The parts (merging/, virtuallanes/, tracing/, ...) see other vehicles only
// through these, so they need neither the vehicle nor its driving: both sit above the parts and
// own them. Declared here, below the parts; defined beside the driving (OtherVehicle.cpp) and, for
// the registry's lists, beside the registry (registry/LaneLists.cpp), where the library's
// link-time optimisation inlines them into the callers.
//
// The record's sizes and kind (length, width, desiredSpeed, isPedestrian, isBus) answer 0 / false
// without a vehicle or record. Every other question is of a vehicle that drives (drives(v)): the
// callers check that first, as they read several answers in a row.
//
// Thread contract: called by the thread stepping the own vehicle; the answers are those the other
// vehicle gives other threads (its fields without their locks, values of this or the last step;
// the position under the other's position lock). Units: px, px/s, s.
#pragma once
#include <QList>
#include <QPointF>

#include "RoadAndSegmIndex.h"

class CrossPointInfo;
class GLane;
class GLaneConnector;
class GSignalLamp;
class GVehicle;
class ISection;

namespace othervehicle {

// A vehicle with a driving (a started or starting vehicle).
bool drives(const GVehicle* vehicle);
bool isStarted(GVehicle* vehicle);

// --- The record (0 / false without a vehicle or record) ---
double length(const GVehicle* vehicle);
double width(const GVehicle* vehicle);
double desiredSpeed(const GVehicle* vehicle);
bool isPedestrian(const GVehicle* vehicle);
// A bus: the vehicle serves a bus line (false without a vehicle).
bool isBus(const GVehicle* vehicle);

// --- The driving (drives(vehicle) must hold) ---
bool isMotor(const GVehicle* vehicle);
// The speed as other vehicles read it (VehicleDriving::currSpeedValue).
double speed(const GVehicle* vehicle);
int followingType(GVehicle* vehicle);
int tracingType(GVehicle* vehicle);
int targetLaneDiff(GVehicle* vehicle);
bool yieldRequested(const GVehicle* vehicle);
// Its tracing type, target lane difference and road as read from its record of the phase start
// where the answer could depend on timing (VehicleDriving::seenTracingType, seenTargetLaneDiff,
// seenRoad).
int seenTracingType(const GVehicle* vehicle);
int seenTargetLaneDiff(const GVehicle* vehicle);
ISection* seenRoad(GVehicle* vehicle);
// The points of its lane-change path published to other threads (0: none).
int publishedTracePoints(const GVehicle* vehicle);
// Whether its leader is on another road (the neighbour refresh's flag).
bool frontOnOtherRoad(const GVehicle* vehicle);
// Its position record, read under its position lock, and its place and heading.
RoadAndSegmIndex position(const GVehicle* vehicle);
QPointF point(const GVehicle* vehicle);
double angle(const GVehicle* vehicle);
double distanceInRoad(const GVehicle* vehicle);
int virtualLaneIndex(const GVehicle* vehicle);
double laneMaxSpeed(const GVehicle* vehicle);
// The lamp ahead of it (null: none) and the distance to its stop line.
GSignalLamp* lampAhead(const GVehicle* vehicle);
double distanceToLamp(const GVehicle* vehicle);
// Its leader and the gap to it; its leader on its strip.
GVehicle* front(GVehicle* vehicle);
double distFront(const GVehicle* vehicle);
// Its leader as its neighbour record holds it (VehicleDriving::vehicleFront).
GVehicle* leader(const GVehicle* vehicle);
// Its leaders on the lanes to its left and right as its neighbour record holds them.
GVehicle* leftLeader(const GVehicle* vehicle);
GVehicle* rightLeader(const GVehicle* vehicle);
GVehicle* virtualFront(GVehicle* vehicle);
// Its distance to the end of its lane object (VehicleDriving::distToEnd) and the time it needs for
// dist (VehicleDriving::timeInterval).
double distToEnd(GVehicle* vehicle, bool exact);
double timeInterval(GVehicle* vehicle, double dist, bool byDesired);
// Its average speed over lookAhead (px) ahead of it (VehicleSpeeds::averageAhead at its
// position: its desired speed when it finds none).
double averageSpeedAhead(GVehicle* vehicle, double lookAhead);
// The same average in average; false (average as the search left it) when it finds none.
bool averageSpeedAhead(GVehicle* vehicle, double lookAhead, double& average);

// --- The registry's lists and measures ---
QList<GVehicle*> onLane(GLane* lane);
QList<GVehicle*> onLaneConnector(GLaneConnector* laneConnector);
// The nearest vehicles before and behind a crossing point on the other path (VehicleSupervisor).
void nearCrossing(CrossPointInfo* info, int otherPath, GVehicle*& before, double& beforeDist, GVehicle*& behind,
                  double& behindDist);
double distanceBetween(GVehicle* first, GVehicle* second);

} // namespace othervehicle
