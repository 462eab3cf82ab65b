// A passenger waiting at a stop during a run. Owned by its station line. Passengers are
// made by the simulation threads: the id counter is atomic.
#pragma once
#include <atomic>

#include "KovaDbGlobal.h"

class BusStationLine;

class KOVA_DB_EXPORT Passenger
{
public:
    // Takes the next id of the process (0, 1, 2, ...).
    Passenger();
    // Takes the three values; the id counter is left alone.
    Passenger(long id, int arrivalTime, BusStationLine* stationLine);

    long id = 0;
    int arrivalTime = 0;                     // simulation time at which the passenger appeared
    BusStationLine* mpStationLine = nullptr; // not owned

private:
    static std::atomic<int> generId;
};
