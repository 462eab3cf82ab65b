// The stop of one bus line at one station: dwell time, alighting share, boarding and
// alighting time per person, the passenger arrivals and, during a run, the waiting
// passengers. Owns its arrivals, passengers and the records of its third list. Plain
// copies share the lists; Net::copyBusLine makes deep copies of the arrivals.
#pragma once
#include <QList>

#include "IBusStationLine.h"
#include "KovaDbGlobal.h"

class Passenger;
class PassengerArriving;

// A record of the third list; other subsystems derive from it. Destroyed with its stop.
class KOVA_DB_EXPORT BusStationLineRecord
{
public:
    virtual ~BusStationLineRecord() = default;
};

class KOVA_DB_EXPORT BusStationLine : public IBusStationLine
{
public:
    BusStationLine() = default;
    BusStationLine(const BusStationLine& other) = default;
    BusStationLine& operator=(const BusStationLine& other) = default;
    // Destroys the arrivals, the passengers and the records of the third list.
    ~BusStationLine();

    long id() override;
    long stationId() override;
    long lineId() override;
    int busParkingTime() override;
    double getOutPercent() override;
    double getOnTimePerPerson() override;
    double getOutTimePerPerson() override;
    void setBusParkingTime(int time) override;
    void setGetOutPercent(double percent) override;
    void setGetOnTimePerPerson(double time) override;
    void setGetOutTimePerPerson(double time) override;

    // Destroys every arrival and empties the list.
    void releasePassengerArriving();
    // Destroys every passenger, then every record of the third list, and empties both.
    void releasePassengers();

    long stationLineID = 0;
    long busStationID = 0;
    long linkID = 0; // link on which the station lies (filled when the stop is read)
    long busLineID = 0;
    int parkingTime = 5;
    double leavingPercent = 10;
    double getOnTimePerson = 2;
    double getOutTimePerson = 1;
    QList<PassengerArriving*> mlPassengerArriving; // owned
    QList<Passenger*> mlPassenger;                 // owned
    QList<BusStationLineRecord*> mlRecord;         // owned
};
