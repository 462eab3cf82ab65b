// The driving logic's side of the V2X cautions: filing the event-zone cautions of each step, and
// the four re-calculations that turn the current zone caution into a lower desired speed, a
// distance by which lane changes must be done, the distance to the zone and the lanes the vehicle
// may not target.
//
// A view on one vehicle's driving, made for a call and holding nothing of its own: the cautions
// are the vehicle's V2X record's. Used by the worker thread that drives the vehicle (and by tests
// while no worker runs); the caution maps are read under their own locks. Distances in scene
// pixels, speeds in pixels per second.
#pragma once
#include <QList>

class IVehicle;
class VehicleDriving;

namespace cautions {

class CautionReactions
{
public:
    explicit CautionReactions(VehicleDriving& driving) : mDriving(driving) {}

    // Step 8 of a sub-step: the event-object checker's cautions about the zones of the current
    // road, filed as cloud cautions in the vehicle's V2X record (a lane-borrowing road-work
    // zone's only for a vehicle on one of its lanes; the others are deleted).
    void collectEventZoneCautions();
    // Whether the relevant zone caution is about a road-work or an accident zone.
    bool accidentAreaAhead();
    // The speed limit of the current caution when its zone is less than 20 m away, px/s; 0 when none.
    double cautionLimitNearby();
    // Whether the vehicle is passing an event zone.
    bool isPassbyEventZone();
    // The reactions to the current zone caution: a lower desired speed, the distance to the zone,
    // the distance by which lane changes must be done (each false, leaving its value, without
    // one) and the lanes the vehicle may not target.
    bool re_reCalcdesirSpeed(IVehicle* vehicle, double& speed);
    bool re_calcDistToEventObj(double& dist);
    bool re_calcChangeLaneSafeDist(double& dist);
    QList<int> re_calcLimitedLaneNumber();

private:
    VehicleDriving& mDriving;
};

} // namespace cautions
