// A bus's stops: the station ahead on its road, whether it stands in a station's zone, its stop
// visits (one record per station of its line, newest last), the path into, through and out of a
// bay station (bayPathInto, bayPathOut) and the stop procedure that closes a bus's sub-step:
// arrival, dwell while passengers alight and board, departure with the closed visit record and
// the next one. A vehicle that is no bus keeps it empty.
//
// Owned by the vehicle's VehicleDriving, which hands each call what it reads of the bus (BusAtStop,
// BusOnLane) and applies the answer (lays the bay path as its trace, moves its standstills into
// the closed visit, asks for the next road). Thread contract: written by the thread that steps the
// vehicle, by the bus dispatch that gives a new bus its first visit and by the tests, while nothing
// else steps it. Other vehicles' workers read only whether it stands in a station's zone, a relaxed
// atomic (the value of this or the last step). The result writers and the window read the visits
// between batches or after the run; the line's passenger tables carry their own locks.
// Units: lengths in scene pixels (metre constants converted through the network scale), times of
// the visit records in ms of simulated time, dwell and per-person times in seconds.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector3D>

#include "DrivingStates.h"
#include "RelaxedAtomic.h"
#include "VehicleRecords.h"

class BusStationLine;
class CustomerSimulator;
class GBusLine;
class GBusStation;
class GVehicle;
class GeometryTools;
class ISection;
class IVehicle;
class Passenger;

namespace busstops {

// What a bay path reads of the bus: its length and where its centre is on the station's lane.
struct BusOnLane
{
    double length = 0;       // px
    double centreInRoad = 0; // px from the lane's start
    const GeometryTools* geometry = nullptr;
};

// A path into or out of a bay, to be laid as the bus's changing trace: its points, the trace kind
// (Trace::IntoBusStation or OutOfBusStation), the segment indexes the trace starts and ends on and
// the tracing type it drives with; level tells whether the path takes one height (at height, m of
// the scene's 3D points).
struct BayPath
{
    QList<QPointF> points; // empty: no path
    int kind = 0;
    int bayIndex = 0;
    int exitSegment = 0;
    DrivingStates::TracingType tracingType = DrivingStates::AlongLane;
    bool level = false;
    double height = 0;
};

// What the stop procedure reads of a bus found standing.
struct BusAtStop
{
    GBusLine* line = nullptr;            // null: not a bus
    int laneNumber = 0;                  // the bus's lane, 0 nearest the kerb
    double centreInRoad = 0;             // px
    double length = 0;                   // px
    double nowMs = 0;                    // simulated time
    IVehicle* self = nullptr;            // for the hooks
    CustomerSimulator* plugin = nullptr; // null: no plug-in hooks
    GVehicle* bus = nullptr;             // the running bus (its passengers board it)
    QList<Passenger*>* onBoard = nullptr;
};

class BusStopProcedure : public DrivingStates
{
public:
    BusStopProcedure() = default;
    // Frees the visits.
    ~BusStopProcedure() { qDeleteAll(mlVisits); }
    BusStopProcedure(const BusStopProcedure&) = delete;
    BusStopProcedure& operator=(const BusStopProcedure&) = delete;

    // The station ahead on the current road; null without one.
    GBusStation* station() const { return mpStation; }
    void setStation(GBusStation* station) { mpStation = station; }
    // Takes the station ahead of a bus of line on road (none off a link or without a line): of the
    // line's stations on the link, the one whose end is nearest ahead of the bus's front (at
    // distanceInRoad and halfLength, px), an end less than 0.0001 px ahead not counting. True
    // when the bus had a station ahead and has none now: it is past the last on the link.
    bool takeStationAhead(GBusLine* line, ISection* road, double distanceInRoad, double halfLength);
    // Distance (px) from the bus's front to the start of the station ahead, the bus's centre at
    // distanceInRoad and halfLength half its length (px); negative once the front has passed the
    // start; -1 without a station.
    double distToGBusStation(double distanceInRoad, double halfLength) const;

    // Whether the vehicle stands in the zone of the station ahead (read by other vehicles' workers).
    bool inStationZone() const { return mbInStationZone; }
    void setInStationZone(bool inZone) { mbInStationZone = inZone; }

    // The stop visits, oldest first.
    const QList<EnteringBusStation*>& visits() const { return mlVisits; }
    // The newest visit; null without one.
    EnteringBusStation* lastVisit() const { return mlVisits.isEmpty() ? nullptr : mlVisits.last(); }
    // Appends a visit, which the part then owns.
    void addVisit(EnteringBusStation* visit) { mlVisits.append(visit); }

    // What one stop of a bus takes: alighting passengers (their count, from the on-board count and
    // the stop's alighting share in percent, never more than are on board), boarding passengers
    // (all that wait), the time each group needs (s) and the dwell (s): the stop's parking time
    // plus the longer of the two times.
    struct BusStopFigures
    {
        int alighting = 0;
        int boarding = 0;
        double alightingTime = 0; // s
        double boardingTime = 0;  // s
        double dwell = 0;         // s
    };
    static BusStopFigures busStopFigures(int onBoard, double leavingPercent, double outTimePerPerson, int waiting,
                                         double onTimePerPerson, double parkingTime);
    // The one height of a bay path: the mean of the station lane's 3D centre heights at two of
    // its vertex indexes, each held inside the list; false (height untouched) without points.
    static bool bayPathHeight(const QList<QVector3D>& lane3D, int indexA, int indexB, double& height);

    // Where a sub-step of a standing bus leaves its stop.
    enum class StopStep {
        NotAtStop, // no bus, no station, another lane, not far enough in, or the visit is for another station
        Dwelling,  // arrived, or still within the dwell
        Departing, // the dwell has passed: the visit is closed (leaveStop follows)
    };
    // The stop being left: what serveStop found when it answered Departing, for leaveStop (which
    // rounds the figures' times up as serveStop told them). The caller holds it from the one call
    // to the other, which follows at once: no vehicle keeps it.
    struct Departure
    {
        GBusStation* station = nullptr;
        BusStationLine* stop = nullptr;
        BusStopFigures figures;
    };
    // The stop procedure, run at the end of a sub-step of a bus found standing: arrival at the
    // station of its newest visit, the bus hooks of every step of the dwell, and once the dwell has
    // passed alighting, boarding and the closed visit (its standstills are the caller's to add),
    // with the stop left in departure (untouched for another answer).
    StopStep serveStop(const BusAtStop& bus, Departure& departure);
    // After Departing: the next visit and the leaving hooks. The caller then asks for the next road.
    void leaveStop(const BusAtStop& bus, const Departure& departure);

    // The path into the bay of the station, through it and out again / out of it alone; no points
    // without a bay, for a bus already within the bay's last 8 m (into) or a lane that ends first.
    // Needs inputs' geometry; hands the paths' height only when with3D.
    static BayPath bayPathInto(GBusStation* station, const BusOnLane& bus, bool with3D);
    static BayPath bayPathOut(GBusStation* station, const BusOnLane& bus, bool with3D);

private:
    GBusStation* mpStation = nullptr;
    RelaxedAtomic<bool> mbInStationZone = false;
    QList<EnteringBusStation*> mlVisits; // owned
};

} // namespace busstops
