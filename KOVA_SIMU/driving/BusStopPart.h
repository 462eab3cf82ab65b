// The bus-stop state of one running vehicle: the station ahead on its road, whether it stands in
// a station's zone, and its stop visits (one record per station of its line, newest last), which
// it owns. Owned by the vehicle's VehicleDriving, which runs the stop procedure (arrival, dwell,
// alighting and boarding) and finds the station ahead; a vehicle that is no bus keeps it empty.
//
// Thread contract: written by the thread that steps the vehicle, by the bus dispatch that gives a
// new bus its first visit and by the tests, while nothing else steps it. Other vehicles' workers
// read only whether it stands in a station's zone, a relaxed atomic (the value of this or the last
// step). The result writers and the window read the visits between batches or after the run.
#pragma once
#include <QList>

#include "RelaxedAtomic.h"
#include "VehicleRecords.h"

class GBusStation;

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class BusStopPart
{
public:
    BusStopPart() = default;
    // Frees the visits.
    ~BusStopPart() { qDeleteAll(mlVisits); }
    BusStopPart(const BusStopPart&) = delete;
    BusStopPart& operator=(const BusStopPart&) = delete;

    // The station ahead on the current road; null without one.
    GBusStation* station() const { return mpStation; }
    void setStation(GBusStation* station) { mpStation = station; }

    // Whether the vehicle stands in the zone of the station ahead (read by other vehicles' workers).
    bool inStationZone() const { return mbInStationZone; }
    void setInStationZone(bool inZone) { mbInStationZone = inZone; }

    // The stop visits, oldest first.
    const QList<EnteringBusStation*>& visits() const { return mlVisits; }
    // The newest visit; null without one.
    EnteringBusStation* lastVisit() const { return mlVisits.isEmpty() ? nullptr : mlVisits.last(); }
    // Appends a visit, which the part then owns.
    void addVisit(EnteringBusStation* visit) { mlVisits.append(visit); }

private:
    GBusStation* mpStation = nullptr;
    RelaxedAtomic<bool> mbInStationZone = false;
    QList<EnteringBusStation*> mlVisits; // owned
};
