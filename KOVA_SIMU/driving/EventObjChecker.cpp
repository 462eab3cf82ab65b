#include "EventObjChecker.h"

#include "AccidentZone.h"
#include "Caution.h"
#include "CautionReactions.h"
#include "GAccidentZone.h"
#include "GLimitedZone.h"
#include "GRoadWorkZone.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "KOVA_SIMU_Words.h"
#include "LimitedZone.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "RoadWorkZone.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "V2xDynaInfo.h"
#include "VehicleDriving.h"

namespace {
void setGrade(Caution* caution, int grade, int kind, int subKind, const QString& message)
{
    caution->mGrade = grade;
    caution->mKind = kind;
    caution->mSubKind = subKind;
    caution->mMessage = message;
}

// The grades of a zone with a speed limit (road-work and accident zones): ahead, an early
// warning of a limit ahead when the vehicle is too fast, else a hint; inside, a warning of over
// speed when too fast, else a hint.
void setSpeedZoneGrade(Caution* caution, int aheadSubKind, const QString& ahead, const QString& overInside,
                       const QString& inside)
{
    const bool over = caution->mSpeed > caution->mLimitSpeed;
    if (caution->mDistance > 0)
        setGrade(caution, over ? 1 : 0, over ? 2 : 0, aheadSubKind, ahead);
    else if (over)
        setGrade(caution, 2, 1, aheadSubKind - 1, overInside);
    else
        setGrade(caution, 0, 0, aheadSubKind - 1, inside);
}

// A caution about the zone with the vehicle's fields filled.
Caution* newZoneCaution(long long simuTime, GVehicle* vehicle, CustomerGraphicsObject* zone, double d, int source,
                        double limit, double extent)
{
    Caution* caution = EventObjChecker::cautionFor(simuTime, vehicle);
    caution->mpEventObj = zone;
    caution->mpNextRoad = caution->mpRoad;
    caution->mDistance = d;
    caution->mSource = source;
    caution->mLimitSpeed = limit;
    caution->mExtent = extent;
    return caution;
}
} // namespace

Caution* EventObjChecker::cautionFor(long long simuTime, GVehicle* vehicle)
{
    auto* caution = new Caution(simuTime);
    VehicleDriving* driving = vehicle->driver();
    caution->mpVehicle = vehicle;
    caution->mVehiId = int(vehicle->id());
    caution->mVehiName = vehicle->name();
    caution->mVehiTypeCode = int(vehicle->vehicleTypeCode());
    caution->mpRoad = driving ? driving->getCurrRoad() : nullptr;
    caution->mSpeed = vehicle->currSpeed(Default);
    return caution;
}

QString EventObjChecker::metresText(double pixels)
{
    return QString::number(pixels * NetUnits::scale(), 'f', 2);
}

QString EventObjChecker::kmhText(double pixelsPerSecond)
{
    return QString::number(pixelsPerSecond * 3.6 * NetUnits::scale(), 'f', 2);
}

CustomerGraphicsObject* EventObjChecker::zoneItem(const Caution* caution)
{
    if (!caution || !caution->mpEventObj)
        return nullptr;
    switch (caution->mSubKind) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 12:
    case 13:
        return static_cast<CustomerGraphicsObject*>(caution->mpEventObj);
    default:
        return nullptr;
    }
}

double EventObjChecker::reach()
{
    return NetUnits::metresToPixels(500);
}

void EventObjChecker::setEventState(GVehicle* vehicle, int state, long long simuTime)
{
    if (V2xDynaInfo* info = vehicle->v2xDynaInfo()) {
        info->mEventState = state;
        info->mEventTime = int(simuTime);
    }
}

void EventObjChecker::check(long long simuTime, GVehicle* vehicle, QList<Caution*>& out)
{
    VehicleDriving* driving = vehicle ? vehicle->driver() : nullptr;
    if (!driving || !runimage::hasNetwork())
        return;
    // The event objects on the vehicle's road: the run's image holds them as the scene's road
    // relation lists them; the scene is asked outside a run and for a road the image does not hold.
    ISection* road = driving->getCurrRoad();
    QVector<CustomerGraphicsObject*> asked;
    const QVector<CustomerGraphicsObject*>& objects = runimage::eventObjectsOn(road, asked);
    // The zone of the caution the vehicle follows now.
    CustomerGraphicsObject* current = nullptr;
    if (V2xDynaInfo* info = vehicle->v2xDynaInfo())
        current = zoneItem(info->currCaution());
    // No object on the road and no zone followed: nothing to find or to drop.
    if (objects.isEmpty() && !current)
        return;
    // Each object within reach ahead of the vehicle's position.
    const double pos = driving->currDistanceInRoad(Default);
    const double R = reach();
    bool currentFound = false;
    for (CustomerGraphicsObject* object : objects) {
        if (!object)
            continue;
        if (object == current)
            currentFound = true;
        switch (object->type()) {
        case NetItemType::GRoadWorkZoneType: {
            auto* zone = static_cast<GRoadWorkZone*>(object);
            const double d = zone->distToStartPoint() - pos - zone->getCognitionLength();
            const double c = zone->getControlLength();
            if (-c < d && d < R) {
                if (Caution* caution = roadWorkCaution(simuTime, vehicle, zone, d))
                    out.append(caution);
            } else if (d < -c) {
                removeCautions(vehicle, zone);
                setEventState(vehicle, 1, simuTime);
            }
            break;
        }
        case NetItemType::GAccidentZoneType: {
            auto* zone = static_cast<GAccidentZone*>(object);
            const double d = zone->distToStartPoint() - pos;
            const double length = zone->length();
            if (!zone->shownForRun()) {
                removeCautions(vehicle, zone);
            } else if (-length < d && d < R) {
                if (Caution* caution = accidentCaution(simuTime, vehicle, zone, d))
                    out.append(caution);
            } else if (d < -length) {
                removeCautions(vehicle, zone);
            }
            break;
        }
        case NetItemType::GLimitedZoneType: {
            auto* zone = static_cast<GLimitedZone*>(object);
            // The item's distToStartPoint() answers metres; the location is in pixels.
            const double d = zone->location(Default) - pos - zone->getCoginitionLength();
            const double c = zone->getControlLength();
            if (-c < d && d < R) {
                if (Caution* caution = limitedCaution(simuTime, vehicle, zone, d))
                    out.append(caution);
            } else if (d < -c) {
                setEventState(vehicle, 3, simuTime);
            }
            break;
        }
        default:
            break;
        }
    }
    // 4. The vehicle left the road of its current caution's zone.
    if (current && !currentFound) {
        const int type = current->type();
        setEventState(vehicle,
                      type == NetItemType::GRoadWorkZoneType   ? 1
                      : type == NetItemType::GAccidentZoneType ? 2
                                                               : 3,
                      simuTime);
        removeCautions(vehicle, current);
    }
}

Caution* EventObjChecker::roadWorkCaution(long long simuTime, GVehicle* vehicle, GRoadWorkZone* zone, double d)
{
    if (d > reach() || !zone || !zone->record())
        return nullptr;
    const double limit = zone->record()->limitSpeed;
    Caution* caution = newZoneCaution(simuTime, vehicle, zone, d, 1, limit, zone->getControlLength());
    setSpeedZoneGrade(caution, 3, gSimuWords.mCautionRoadWorkAhead.arg(metresText(d), kmhText(limit)),
                      gSimuWords.mCautionRoadWorkOverspeed.arg(kmhText(limit)), gSimuWords.mCautionRoadWorkPassing);
    return caution;
}

Caution* EventObjChecker::accidentCaution(long long simuTime, GVehicle* vehicle, GAccidentZone* zone, double d)
{
    if (d > reach() || !zone || !zone->record())
        return nullptr;
    Caution* caution =
        newZoneCaution(simuTime, vehicle, zone, d, 2, zone->record()->limitedSpeed, zone->record()->zoneLength);
    setSpeedZoneGrade(caution, 5, gSimuWords.mCautionAccidentAhead.arg(metresText(d)),
                      gSimuWords.mCautionAccidentSlowDown, gSimuWords.mCautionAccidentPassing);
    return caution;
}

Caution* EventObjChecker::limitedCaution(long long simuTime, GVehicle* vehicle, GLimitedZone* zone, double d)
{
    if (d > reach() || !zone || !zone->record())
        return nullptr;
    Caution* caution =
        newZoneCaution(simuTime, vehicle, zone, d, 1, zone->record()->limitSpeed, zone->getControlLength());
    if (d > 0)
        setGrade(caution, 0, 0, 13, gSimuWords.mCautionLimitedAhead.arg(metresText(d)));
    else
        setGrade(caution, 0, 0, 12, gSimuWords.mCautionLimitedPassing);
    return caution;
}

void EventObjChecker::removeCautions(GVehicle* vehicle, const CustomerGraphicsObject* eventObject)
{
    V2xDynaInfo* info = vehicle ? vehicle->v2xDynaInfo() : nullptr;
    if (!info)
        return;
    info->destroyAbout(V2xDynaInfo::keyOf(eventObject));
}

namespace {
// Whether check would find nothing and drop nothing for the vehicle: it is driven on a road of a
// run whose image holds no event object, and follows no zone's caution. Asked on every sub-step
// of every vehicle, where most runs have no event object at all.
bool nothingToCheck(GVehicle* vehicle)
{
    VehicleDriving* driving = vehicle->driver();
    if (!driving)
        return true;
    const runimage::Image* image = runimage::current();
    if (!image || !image->noEventObjects() || !driving->getCurrRoad())
        return false;
    const V2xDynaInfo* info = vehicle->v2xDynaInfo();
    return !info || !EventObjChecker::zoneItem(info->currCaution());
}
} // namespace

void EventObjChecker::fileZoneCautions(long long simuTime, GVehicle* vehicle, int laneNumber)
{
    if (!vehicle || nothingToCheck(vehicle))
        return;
    QList<Caution*> cautions;
    check(simuTime, vehicle, cautions);
    if (cautions.isEmpty())
        return;
    if (!vehicle->v2xDynaInfo())
        vehicle->setV2xDynaInfo(new V2xDynaInfo);
    for (Caution* caution : qAsConst(cautions)) {
        caution->mSource = 2;
        if (!cautions::CautionReactions::concernsLane(caution, laneNumber)) {
            // Not for this vehicle's lane: nothing would own it.
            delete caution;
            continue;
        }
        applyCaution(vehicle, caution);
    }
}

void EventObjChecker::applyCaution(GVehicle* vehicle, Caution* caution)
{
    V2xDynaInfo::file(vehicle, caution, V2xDynaInfo::Replace::SameObject);
}
