// The V2X caution checks a roadside unit or a cloud service runs on one vehicle: over speed
// in front of or inside a reduced-speed area, an unsignalled junction ahead, merging and
// crossing collision risks, and the event zones (through its own EventObjChecker). It hands the
// cautions to the caller, who files them with notifyVehicle; from then on they belong to the
// vehicle's V2X information. Runs in the caller's thread (the add-on that drives the V2X
// service); reads the registry and the vehicles, writes only the crossing distance of the
// vehicle checked. Distances in scene pixels, speeds in pixels per second.
#pragma once
#include <QList>

#include "KovaSimuGlobal.h"

class Caution;
class CustomerGraphicsObject;
class EventObjChecker;
class GVehicle;

class KOVA_SIMU_EXPORT CautionChecker
{
public:
    CautionChecker();
    ~CautionChecker();
    // One checker owns one event-object checker: no copies.
    CautionChecker(const CautionChecker&) = delete;
    CautionChecker& operator=(const CautionChecker&) = delete;

    // Over speed, unsignalled junction, collision risks, then the event zones.
    void checkByTrackside(long long simuTime, GVehicle* vehicle, QList<Caution*>& out);
    // Marks the vehicle as served by the cloud and checks only the event zones.
    void checkByCloud(long long simuTime, GVehicle* vehicle, QList<Caution*>& out);

    // Files the caution as the only one of its source (the earlier ones are destroyed); a
    // caution of another source is deleted.
    static void notifyVehicle(GVehicle* vehicle, Caution* caution);
    // Destroys the vehicle's cautions about the item, cloud then roadside (once out of the maps
    // they would belong to no one; a current one among them is no longer current).
    static void removeNotification(GVehicle* vehicle, CustomerGraphicsObject* item);

    EventObjChecker* eventObjChecker() const { return mpEventObjChecker; }

    // The distance before a reduced-speed area from which its limit is announced: 100 m, pixels.
    static double overSpeedWarningDistance();

private:
    void checkEventObj(long long simuTime, GVehicle* vehicle, QList<Caution*>& out);
    bool checkOverSpeed(long long simuTime, GVehicle* vehicle, QList<Caution*>& out);
    bool checkEnterNoneSingalContral(long long simuTime, GVehicle* vehicle, QList<Caution*>& out);
    void checkColliding(long long simuTime, GVehicle* vehicle, QList<Caution*>& out);

    EventObjChecker* mpEventObjChecker = nullptr; // owned
};
