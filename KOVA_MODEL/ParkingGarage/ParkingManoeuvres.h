// The park, queue and leave state machine of the roadside parking model and its answers to the
// driving model: the stall reservation, the stop before a stall, the entry and exit paths, the
// wait for a gap, the yielding of the traffic behind a manoeuvre and the lanes a vehicle keeps
// out of. Free functions over the garage store; each runs on the worker thread of the vehicle
// it is given (beginRun on the GUI thread before the workers start). Record distances are
// metres, the driving model's scene units; accelerations are answered in m/s².
#pragma once
#include <QList>

#include "KovaModelGlobal.h"

class ILaneConnector;
class ILaneObject;
class IVehicle;
struct ParkingVehicleDecision;

namespace parkingmanoeuvres {

// Takes the run's constants (the network scale).
KOVA_MODEL_EXPORT void beginRun();

// The stepping vehicle's latest decision (ParkingDecisionStore::decisionOfStepping), read from its
// slot when it holds one under the key.
KOVA_MODEL_EXPORT const ParkingVehicleDecision* steppingDecision(IVehicle* v);
KOVA_MODEL_EXPORT void runStateMachine(IVehicle* v, const ParkingVehicleDecision* d);

// True with acce (m/s²) set when the parking model decides the vehicle's acceleration.
KOVA_MODEL_EXPORT bool calcParkingAcceleration(IVehicle* v, double& acce);
KOVA_MODEL_EXPORT ILaneConnector* parkingLaneConnector(IVehicle* v, ILaneConnector* offered);

// The lanes (numbers, 0 the rightmost) of the vehicle's link it keeps out of, the lane-change
// safety distance (scene units) and the road they hold for, with two flags for the driving
// model (true after every reset; no rule of the parking model changes them).
struct LaneLimits
{
    long roadId = -1;
    QList<int> closed;
    double safeDistance = 999.0;
    bool firstFlag = true;
    bool secondFlag = true;
};
KOVA_MODEL_EXPORT LaneLimits laneLimits(IVehicle* v);
KOVA_MODEL_EXPORT QList<int> closedLanes(IVehicle* v);
KOVA_MODEL_EXPORT bool laneChangeSafeDistance(IVehicle* v, double& dist);
KOVA_MODEL_EXPORT void blockFreeLaneChange(IVehicle* v, bool toLeft, bool& ok);

KOVA_MODEL_EXPORT bool endOfTrace(IVehicle* v);
KOVA_MODEL_EXPORT bool reverseAngle(IVehicle* v, double& angle);
KOVA_MODEL_EXPORT void enterAtLaneStart(IVehicle* v, ILaneObject* from, ILaneObject* to);
KOVA_MODEL_EXPORT bool enterAtRoadEnd(IVehicle* v, bool& ok);

} // namespace parkingmanoeuvres
