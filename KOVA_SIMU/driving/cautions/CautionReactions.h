// The driving logic's side of the V2X cautions: filing the event-zone cautions of each step, and
// the four re-calculations that turn the current zone caution into a lower desired speed, a
// distance by which lane changes must be done, the distance to the zone and the lanes the vehicle
// may not target.
//
// The cautions are the vehicle's V2X record's (V2xDynaInfo, owned by its GVehicle, which the
// scripts, the event-object checker and the window share): the reactions are made for a call on
// that record, read the vehicle from a CautionReactions::Vehicle value and answer; what follows
// from the answer (a new route, a lower speed) is the caller's. Used by the worker thread that
// drives the vehicle (and by tests while no worker runs); the caution maps are read under their
// own locks. Distances in scene pixels, speeds in pixels per second.
#pragma once
#include <QList>

class Caution;
class GBusStation;
class ISection;
class V2xDynaInfo;

namespace cautions {

class CautionReactions
{
public:
    // The questions the reactions may ask the vehicle on some of their paths, with the context they
    // ask them in: the part of what they read that stays the same for the vehicle's trip.
    struct VehicleAsks
    {
        // The distance from the lane's start to the centre on its centre line (px), asked only on a
        // lane with a lane-change restriction.
        double (*alongLane)(void* context) = nullptr;
        // The station ahead of a bus (null for others), asked only for a vehicle with a V2X record.
        GBusStation* (*busStation)(void* context) = nullptr;
        void* context = nullptr;
    };
    // What the reactions read of the vehicle: its questions and the values as they stand.
    struct Vehicle : VehicleAsks
    {
        long typeCode = 0;                            // the vehicle type's code (13 and below: motor vehicles)
        double length = 0;                            // px
        int laneNumber = 0;                           // the current lane
        int targetLaneDiff = 0;                       // lanes still to cross to the target lane (signed)
        ISection* road = nullptr;                     // the current road
        const QList<int>* routeTargetLanes = nullptr; // the route's target lanes on the current link
    };

    // The reactions on the vehicle's V2X record (null: none).
    explicit CautionReactions(V2xDynaInfo* info) : mpInfo(info) {}

    // Whether a zone caution the event-object checker made concerns a vehicle on laneNumber: a
    // lane-borrowing road-work zone's only the vehicles on its lanes; every other caution, yes.
    static bool concernsLane(const Caution* caution, int laneNumber);
    // Whether the relevant zone caution is about a road-work or an accident zone.
    bool accidentAreaAhead() const;
    // The speed limit of the current caution when its zone is less than 20 m away, px/s; 0 when none.
    double cautionLimitNearby() const;
    // Whether the vehicle is passing an event zone.
    bool isPassbyEventZone() const;
    // The reactions to the current zone caution: a lower desired speed (for a motor vehicle, raised
    // by the record's speed-up level; false, leaving it, without a record or a limit to apply;
    // reroute when the zone lies behind: the caution is given up and the route must be chosen
    // again), the distance to the zone, the distance by which lane changes must be done (each
    // false, leaving its value, without one) and the lanes the vehicle may not target.
    bool re_reCalcdesirSpeed(bool motor, double& speed, bool& reroute);
    bool re_calcDistToEventObj(double& dist) const;
    bool re_calcChangeLaneSafeDist(const Vehicle& vehicle, double& dist);
    QList<int> re_calcLimitedLaneNumber(const Vehicle& vehicle);

private:
    V2xDynaInfo* mpInfo;
};

} // namespace cautions
