#include "BusStationLine.h"

#include "DbRowChecks.h"
#include "Passenger.h"
#include "PassengerArriving.h"

BusStationLine::~BusStationLine()
{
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
    if (DbRowChecks::columnTakes("IBusStationLine.setBusParkingTime", "BusStationLine", "parkingTime", time, "s"))
        parkingTime = time;
}

void BusStationLine::setGetOutPercent(double percent)
{
    if (DbRowChecks::columnTakes("IBusStationLine.setGetOutPercent", "BusStationLine", "leavingPercent", percent, "%"))
        leavingPercent = percent;
}

void BusStationLine::setGetOnTimePerPerson(double time)
{
    if (DbRowChecks::columnTakes("IBusStationLine.setGetOnTimePerPerson", "BusStationLine", "getOnTimePerson", time,
                                 "s"))
        getOnTimePerson = time;
}

void BusStationLine::setGetOutTimePerPerson(double time)
{
    if (DbRowChecks::columnTakes("IBusStationLine.setGetOutTimePerPerson", "BusStationLine", "getOutTimePerson", time,
                                 "s"))
        getOutTimePerson = time;
}

void BusStationLine::releasePassengerArriving()
{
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
