// The view of another running vehicle the driving parts take (shared/OtherVehicle.h), answered
// from the vehicle, its record and its driving (the registry's lists: registry/LaneLists.cpp).
#include "OtherVehicle.h"

#include "GVehicle.h"
#include "RunContext.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

// Gives driving code one set of free functions for asking about another vehicle, and keeps no
// state of its own. The size, type and bus queries accept a null vehicle and fall back to 0 or
// false. The queries that go through the vehicle's driving dereference it unchecked, so a caller
// must know that this function holds for the vehicle before using them.
bool othervehicle::drives(const GVehicle* vehicle)
{
    return vehicle && vehicle->driver();
}

bool othervehicle::isStarted(GVehicle* vehicle)
{
    // Asks the vehicle itself rather than its driving, so the pointer must not be null.
    return vehicle->isStarted();
}

double othervehicle::length(const GVehicle* vehicle)
{
    // A result of 0 also stands for a null vehicle or one without a record, so test it before
    // dividing by it.
    return vehicle && vehicle->vehicleRecord() ? vehicle->vehicleRecord()->mLength : 0;
}

double othervehicle::width(const GVehicle* vehicle)
{
    return vehicle && vehicle->vehicleRecord() ? vehicle->vehicleRecord()->mWidth : 0;
}

double othervehicle::desiredSpeed(const GVehicle* vehicle)
{
    // Comes from the record, not from the motion: it is the speed wanted, while speed() gives the
    // current one.
    return vehicle && vehicle->vehicleRecord() ? vehicle->vehicleRecord()->mDesirSpeed : 0;
}

bool othervehicle::isPedestrian(const GVehicle* vehicle)
{
    // The type is told by comparing its name with the configured word for pedestrians; without a
    // record the answer is false.
    return vehicle && vehicle->vehicleRecord() &&
           vehicle->vehicleRecord()->mVehicleType.vehicleTypeName == gSpecialWords.vehicles.mPedestrian;
}

bool othervehicle::isBus(const GVehicle* vehicle)
{
    // Having a bus line is what counts here, whatever type the record names.
    return vehicle && vehicle->busLine();
}

bool othervehicle::isMotor(const GVehicle* vehicle)
{
    // Unlike isPedestrian() and isBus(), this has no fallback and needs a vehicle with a driver.
    return vehicle->driver()->isMotor();
}

double othervehicle::speed(const GVehicle* vehicle)
{
    return vehicle->driver()->currSpeedValue();
}

int othervehicle::followingType(GVehicle* vehicle)
{
    return vehicle->driver()->followingType();
}

int othervehicle::tracingType(GVehicle* vehicle)
{
    return vehicle->driver()->tracingType();
}

int othervehicle::targetLaneDiff(GVehicle* vehicle)
{
    return vehicle->driver()->differToTargetLaneNumber();
}

bool othervehicle::yieldRequested(const GVehicle* vehicle)
{
    return vehicle->driver()->laneChanger().yieldRequested();
}

bool othervehicle::frontOnOtherRoad(const GVehicle* vehicle)
{
    return vehicle->driver()->neighbours().frontOnOtherRoad();
}

int othervehicle::seenTracingType(const GVehicle* vehicle)
{
    return vehicle->driver()->seenTracingType();
}

int othervehicle::seenTargetLaneDiff(const GVehicle* vehicle)
{
    return vehicle->driver()->seenTargetLaneDiff();
}

ISection* othervehicle::seenRoad(GVehicle* vehicle)
{
    return vehicle->driver()->seenRoad();
}

int othervehicle::publishedTracePoints(const GVehicle* vehicle)
{
    return vehicle->driver()->laneChanger().trace().publishedPointCount();
}

RoadAndSegmIndex othervehicle::position(const GVehicle* vehicle)
{
    return vehicle->driver()->roadAndSegm();
}

QPointF othervehicle::point(const GVehicle* vehicle)
{
    const MotionState& motion = vehicle->driver()->motion();
    return QPointF(motion.x(), motion.y());
}

double othervehicle::angle(const GVehicle* vehicle)
{
    return vehicle->driver()->motion().angle();
}

double othervehicle::distanceInRoad(const GVehicle* vehicle)
{
    return vehicle->driver()->motion().distanceInRoad();
}

int othervehicle::virtualLaneIndex(const GVehicle* vehicle)
{
    return vehicle->driver()->motion().virtualLaneIndex();
}

double othervehicle::laneMaxSpeed(const GVehicle* vehicle)
{
    return vehicle->driver()->bounds().laneMaxSpeed();
}

GSignalLamp* othervehicle::lampAhead(const GVehicle* vehicle)
{
    return vehicle->driver()->ahead().lamp();
}

double othervehicle::distanceToLamp(const GVehicle* vehicle)
{
    // Read independently of lampAhead(), so check that lamp for null before relying on this
    // distance.
    return vehicle->driver()->ahead().distanceToLamp();
}

GVehicle* othervehicle::front(GVehicle* vehicle)
{
    // Taken from the started copy, whereas leader() reads the neighbour record and virtualFront()
    // the virtual copy; the three can name different vehicles and are not interchangeable.
    return vehicle->driver()->neighbours().startedCopy().mpFront;
}

double othervehicle::distFront(const GVehicle* vehicle)
{
    // Belongs to the same record as leader(), so pair it with that one and not with front().
    return vehicle->driver()->neighbours().record().mDistFront;
}

GVehicle* othervehicle::leader(const GVehicle* vehicle)
{
    return vehicle->driver()->neighbours().record().mpFront;
}

GVehicle* othervehicle::leftLeader(const GVehicle* vehicle)
{
    return vehicle->driver()->neighbours().record().mpLFront;
}

GVehicle* othervehicle::rightLeader(const GVehicle* vehicle)
{
    return vehicle->driver()->neighbours().record().mpRFront;
}

GVehicle* othervehicle::virtualFront(GVehicle* vehicle)
{
    return vehicle->driver()->neighbours().virtualCopy().mpFront;
}

double othervehicle::distToEnd(GVehicle* vehicle, bool exact)
{
    return vehicle->driver()->distToEnd(exact);
}

double othervehicle::timeInterval(GVehicle* vehicle, double dist, bool byDesired)
{
    return vehicle->driver()->timeInterval(dist, byDesired);
}

double othervehicle::averageSpeedAhead(GVehicle* vehicle, double lookAhead)
{
    VehicleDriving* driving = vehicle->driver();
    // A local copy of the position is handed to the search, so reassigning its members there
    // leaves the vehicle's own position alone.
    RoadAndSegmIndex at = driving->roadAndSegm();
    double average = 0;
    // The success flag is dropped: if the search fails without writing a value, the caller gets
    // the initial 0, just as for a true average of 0. Use the overload below to tell the two
    // apart.
    driving->speeds().averageAhead(lookAhead, average, at);
    return average;
}

bool othervehicle::averageSpeedAhead(GVehicle* vehicle, double lookAhead, double& average)
{
    VehicleDriving* driving = vehicle->driver();
    RoadAndSegmIndex at = driving->roadAndSegm();
    // The caller's variable is passed straight through without being reset, so use it only when
    // the result is true.
    return driving->speeds().averageAhead(lookAhead, average, at);
}
