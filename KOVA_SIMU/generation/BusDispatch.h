// Bus dispatch and passenger arrivals of a run: the buses of each bus line are built at the
// line's fixed headway up to 1 s before they are due, wait hidden at the line's first link
// until a worker lets them enter, and the waiting passengers at each stop follow the stop's
// cumulative arrival demand. All state lives in the bus line (its run fields and passenger
// tables); the passes run in the manager thread only, the passenger tables are shared with the
// workers under their own locks.
// Times: simulated ms, the line's dispatch times and the arrival intervals in seconds.
#pragma once
#include "KovaSimuGlobal.h"

class BusStationLine;
class GBusLine;
class GVehicle;

class KOVA_SIMU_EXPORT BusDispatch
{
public:
    // Planned entry time (ms) of bus k (from 0) of the line.
    static double plannedTime(const GBusLine* line, int k);

    // One bus pass: hands the buses due within 5 s to the registry (at most 10), then builds every
    // bus due within 1 s that is not built yet. Nothing once the dispatch has ended (1 s after the
    // dispatch end time), with maxWaiting below 1, while the run is paused, or while maxWaiting
    // buses wait and the last of them is overdue. A headway below 1 s sends one bus only.
    static void createGVehiclesForBusLine(GBusLine* line, int maxWaiting);
    // Builds bus number (bus count + 1) of the line, planned to enter at plannedTime (ms), hidden
    // at the start of the line's first link with the line's passengers at start aboard and its
    // first visit record; null when the line has no first link.
    static GVehicle* createGVehiclesForBusLine2(GBusLine* line, double plannedTime);

    // One passenger pass: every stop of the line gets the passengers its arrival intervals
    // expect by now less those already there or taken.
    static void passengerArriving(GBusLine* line);
    // The passengers a stop's arrival intervals expect by nowMs (cumulative, truncated).
    static long expectedArrivals(const BusStationLine* stop, double nowMs);

    // Key of the boarded table under which the passengers a bus starts with are kept (no stop has
    // id 0), so that the run's release frees them with the others.
    static constexpr long kStartPassengerKey = 0;
};
