// The number of passengers that arrive at a stop between two times (seconds). Owned by
// its station line.
#pragma once
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PassengerArriving
{
public:
    PassengerArriving() = default;
    PassengerArriving(long id, long startTime, long endTime, int count)
        : passengerArrivingID(id), startTime(startTime), endTime(endTime), passengerCount(count)
    {}

    long passengerArrivingID = 0;
    long startTime = 0;
    long endTime = 0;
    int passengerCount = 0;
};
