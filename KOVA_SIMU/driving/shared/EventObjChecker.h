// Decides which event objects (road-work, accident and limited zones) on a vehicle's current
// road concern it now, builds a caution for each, drops the cautions of objects the vehicle has
// passed and files cautions in the vehicle's V2X information. Holds no state; owned by a
// vehicle's driving state and by each CautionChecker, and runs on the thread that drives the
// vehicle. Distances in scene pixels (the reach is 500 m), speeds in pixels per second.
// Declared below the driving parts, which ask which zone a caution is about; defined beside the
// driving (EventObjChecker.cpp), as it reads the vehicle.
#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include "KovaSimuGlobal.h"

class Caution;
class CustomerGraphicsObject;
class GAccidentZone;
class GLimitedZone;
class GRoadWorkZone;
class GVehicle;

class KOVA_SIMU_EXPORT EventObjChecker : public QObject
{
public:
    EventObjChecker() = default;

    // Appends the cautions that apply now (the caller owns them until applyCaution files them);
    // deletes the cautions of objects passed and writes the event state.
    void check(long long simuTime, GVehicle* vehicle, QList<Caution*>& out);
    // Files the caution in the vehicle's V2X information (made when missing), replacing the
    // cautions of its source about the same object. A caution of another source is deleted.
    void applyCaution(GVehicle* vehicle, Caution* caution);
    // Step 8 of a sub-step: the cautions about the zones of the vehicle's current road (check), filed
    // as cloud cautions in its V2X record, which is made when missing; one that does not concern a
    // vehicle on laneNumber (cautions::CautionReactions::concernsLane) is deleted.
    void fileZoneCautions(long long simuTime, GVehicle* vehicle, int laneNumber);
    // Deletes every caution about the object from both maps of the vehicle.
    void removeCautions(GVehicle* vehicle, const CustomerGraphicsObject* eventObject);

    // The three cautions for a vehicle d pixels before the zone's start (negative inside);
    // null when d is beyond the reach.
    Caution* roadWorkCaution(long long simuTime, GVehicle* vehicle, GRoadWorkZone* zone, double d);
    Caution* accidentCaution(long long simuTime, GVehicle* vehicle, GAccidentZone* zone, double d);
    Caution* limitedCaution(long long simuTime, GVehicle* vehicle, GLimitedZone* zone, double d);

    // A new caution at the simulation time with the vehicle's fields (vehicle, id, name, type
    // code, current road, speed) filled.
    static Caution* cautionFor(long long simuTime, GVehicle* vehicle);
    // Texts of cautions: pixels as metres, pixels per second as km/h, two decimals.
    static QString metresText(double pixels);
    static QString kmhText(double pixelsPerSecond);
    // The zone item a caution is about (stored as its CustomerGraphicsObject address); null for
    // cautions about anything else (told apart by the sub-kinds of the zone cautions).
    static CustomerGraphicsObject* zoneItem(const Caution* caution);
    // The reach: 500 m in pixels.
    static double reach();

private:
    // Writes the event state and its time when the vehicle has V2X information.
    static void setEventState(GVehicle* vehicle, int state, long long simuTime);
};
