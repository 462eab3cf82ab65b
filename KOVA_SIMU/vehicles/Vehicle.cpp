/*
 * Turns a vehicle type into the figures of one vehicle. The public constructors end in the private
 * one, which fixes the id and the random cursor before init(type) draws with that cursor. The
 * drawn pair then goes to the three-argument init, where one signed percentage shifts length,
 * width, desired speed and desired rates together, so a long vehicle is also a fast one when the
 * spreads are positive.
 */
#include "Vehicle.h"

#include "KovaNetGlobals.h"
#include "NetUnits.h"
#include "RandomNumber.h"
#include "RandomNumberManager.h"

long Vehicle::generId = 0;

Vehicle::Vehicle() : Vehicle(VehicleType(), 0, true) {}

Vehicle::Vehicle(long randIndex) : Vehicle(VehicleType(), randIndex, false) {}

Vehicle::Vehicle(const VehicleType& type) : Vehicle(type, 0, true) {}

Vehicle::Vehicle(const VehicleType& type, long randIndex) : Vehicle(type, randIndex, false) {}

Vehicle::Vehicle(const VehicleType& type, long randIndex, bool cursorAtId)
{
    mId = ++generId;
    // Must be set before init, which draws at this cursor; a vehicle whose cursor is its id gets
    // draws that depend on creation order.
    mRandIndex = cursorAtId ? mId : randIndex;
    init(type);
}

void Vehicle::init(const VehicleType& type)
{
    mValid = 1;
    RandomNumber* source = gRandomNumberManager.mpVehiBaseInfoRandom;
    // The remainder keeps the size at 100 or less, so a deviation never exceeds one full spread.
    // Without a random source both draws are 0 and the vehicle gets the type's averages.
    const int a = source ? int(source->rand(mRandIndex) % 101) : 0;
    const int s = source ? int(source->rand(mRandIndex) % 2) : 0;
    init(type, a, s);
}

// Example: a = 40 and s = 0 give d = -40, so an average speed of 60 with a spread of 10 becomes
// 56, then 56 / 3.6 = 15.56 before the division by the scale. The maxima take no deviation.
void Vehicle::init(const VehicleType& type, int a, int s)
{
    mVehicleType = type;
    const double d = s != 0 ? a : -a;
    const double scale = NetUnits::scale();
    mLength = (type.Length + d * type.lengthSD / 100) / scale;
    mWidth = (type.width + d * type.widthSD / 100) / scale;
    mDesirSpeed = (type.avgSpeed + d * type.speedSD / 100) / 3.6 / scale;
    mMaxSpeed = type.maxSpeed / 3.6 / scale;
    mMaxAcce = type.maxAcce / scale;
    mDesirAcce = (type.avgAcce + d * type.acceSD / 100) / scale;
    mMaxDece = type.maxDece / scale;
    mDesirDece = (type.avgDece + d * type.deceSD / 100) / scale;
}
