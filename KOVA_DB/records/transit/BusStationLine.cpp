#include "BusStationLine.h"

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

void BusStationLine::setBusParkingTime(int time)
{
    parkingTime = time;
}

void BusStationLine::setGetOutPercent(double percent)
{
    leavingPercent = percent;
}

void BusStationLine::setGetOnTimePerPerson(double time)
{
    getOnTimePerson = time;
}

void BusStationLine::setGetOutTimePerPerson(double time)
{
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
