/*
 * Serves a stop's values through the interface and destroys what the stop owns. Each setter offers
 * the new value to TransitValueCheck, along with the table and column it is meant for, and stores
 * it only on a yes. The destructor relies on the two release methods, which may also be called
 * earlier or repeatedly, since they leave empty lists behind.
 */
#include "BusStationLine.h"

#include "TransitValueCheck.h"
#include "Passenger.h"
#include "PassengerArriving.h"

BusStationLine::~BusStationLine()
{
    // A plain copy holds the same pointers, so only one of the two may still list them when it is
    // destroyed.
    releasePassengerArriving();
    releasePassengers();
}

long BusStationLine::id()
{
    return stationLineID;
}

long BusStationLine::stationId()
{
    return busStationID;
}

long BusStationLine::lineId()
{
    return busLineID;
}

int BusStationLine::busParkingTime()
{
    return parkingTime;
}

double BusStationLine::getOutPercent()
{
    return leavingPercent;
}

double BusStationLine::getOnTimePerPerson()
{
    return getOnTimePerson;
}

double BusStationLine::getOutTimePerPerson()
{
    return getOutTimePerson;
}

// A value the next open would refuse (a share past 100 %, a negative time) is not taken, whoever
// calls (a plug-in, a script): the log names it and the stop keeps its own.
void BusStationLine::setBusParkingTime(int time)
{
    if (TransitValueCheck::takes("IBusStationLine.setBusParkingTime", "BusStationLine", "parkingTime", time, "s"))
        parkingTime = time;
}

void BusStationLine::setGetOutPercent(double percent)
{
    if (TransitValueCheck::takes("IBusStationLine.setGetOutPercent", "BusStationLine", "leavingPercent", percent, "%"))
        leavingPercent = percent;
}

void BusStationLine::setGetOnTimePerPerson(double time)
{
    if (TransitValueCheck::takes("IBusStationLine.setGetOnTimePerPerson", "BusStationLine", "getOnTimePerson", time,
                                 "s"))
        getOnTimePerson = time;
}

void BusStationLine::setGetOutTimePerPerson(double time)
{
    if (TransitValueCheck::takes("IBusStationLine.setGetOutTimePerPerson", "BusStationLine", "getOutTimePerson", time,
                                 "s"))
        getOutTimePerson = time;
}

void BusStationLine::releasePassengerArriving()
{
    // The member is emptied before the objects are deleted, so the stop never lists a freed
    // arrival, even while the destructors run.
    const QList<PassengerArriving*> arrivals = mlPassengerArriving;
    mlPassengerArriving.clear();
    qDeleteAll(arrivals);
}

void BusStationLine::releasePassengers()
{
    const QList<Passenger*> passengers = mlPassenger;
    mlPassenger.clear();
    qDeleteAll(passengers);
    const QList<BusStationLineRecord*> records = mlRecord;
    mlRecord.clear();
    qDeleteAll(records);
}
