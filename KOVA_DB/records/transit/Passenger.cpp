/*
 * Numbers passengers from one atomic counter, so threads constructing at once get different ids.
 */
#include "Passenger.h"

std::atomic<int> Passenger::generId{0};

Passenger::Passenger() : id(generId.fetch_add(1)) {}

Passenger::Passenger(long id, int arrivalTime, BusStationLine* stationLine)
    : id(id), arrivalTime(arrivalTime), mpStationLine(stationLine)
{}
