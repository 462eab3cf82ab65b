// The driving logic's side of the V2X cautions: filing the event-zone cautions of each step,
// and the four re-calculations that turn the current zone caution into a lower desired speed,
// a distance by which lane changes must be done, the distance to the zone and the lanes the
// vehicle may not target. Runs on the worker thread that drives the vehicle; the caution maps
// are read under their own locks.
#include "CautionReactions.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "AccidentZone.h"
#include "Caution.h"
#include "DrivingShorthands.h"
#include "EventObjChecker.h"
#include "GAccidentZone.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "KovaValueRecords.h"
#include "LimitedZone.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "RoadWorkZone.h"
#include "RunContext.h"
#include "RunImage.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"
#include "ZoneLane.h"

namespace driving_cautions {
using drivingshorthands::m2p;

using Vehicle = cautions::CautionReactions::Vehicle;

// Motor vehicles in the sense of the caution reactions: type code at most 13.
bool motor(const Vehicle& v)
{
    return v.typeCode <= 13;
}

GLink* linkOf(ISection* road)
{
    return runimage::gLink(road);
}

QList<int> laneNumbers(const QList<ZoneLane*>& lanes)
{
    QList<int> numbers;
    for (const ZoneLane* lane : lanes)
        if (lane)
            numbers.append(lane->laneNumber);
    return numbers;
}

// The zone's lane numbers (road-work, accident or limited zone item).
QList<int> zoneLaneNumbers(CustomerGraphicsObject* item)
{
    switch (item->type()) {
    case NetItemType::GRoadWorkZoneType: {
        RoadWorkZone* record = static_cast<GRoadWorkZone*>(item)->record();
        return record ? laneNumbers(record->lanes) : QList<int>();
    }
    case NetItemType::GAccidentZoneType: {
        AccidentZone* record = static_cast<GAccidentZone*>(item)->record();
        return record ? laneNumbers(record->lanes) : QList<int>();
    }
    case NetItemType::GLimitedZoneType: {
        LimitedZone* record = static_cast<GLimitedZone*>(item)->record();
        return record ? laneNumbers(record->lanes) : QList<int>();
    }
    default:
        return {};
    }
}

// Whether the caution counts as passed: its distance below minus its zone extent.
bool passed(const Caution* caution)
{
    return caution->mDistance < -caution->mExtent;
}

// The zone caution the vehicle should react to among the cautions of visible zone items, in the
// map's order: the first is taken; a later one replaces it when the taken one is ahead and the
// later one nearer; a passed one gives way to a later one that is not passed, or to none (after
// which a later caution may be taken again); one inside its zone stays.
Caution* relevantZoneCaution(V2xDynaInfo* info)
{
    Caution* chosen = nullptr;
    bool anySeen = false;
    for (Caution* caution : info->mhCloudCaution.values()) {
        CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution);
        if (!item || !item->shownForRun())
            continue;
        if (!chosen) {
            if (!anySeen || !passed(caution))
                chosen = caution;
            anySeen = true;
            continue;
        }
        anySeen = true;
        if (chosen->mDistance > 0) {
            if (caution->mDistance < chosen->mDistance)
                chosen = caution;
        } else if (passed(chosen)) {
            chosen = passed(caution) ? nullptr : caution;
        }
    }
    return chosen;
}

// The lane-limit lanes of the current link for the vehicle (the lanes closed to its type, the
// nearest route target lane kept open when every one is closed, and the lanes a lane-change
// restriction at the vehicle's position shuts off), each once and in ascending order; empty off a
// link.
QList<int> linkLimitedLanes(const Vehicle& v)
{
    GLink* link = linkOf(v.road);
    if (!link)
        return {};
    // currLane() of the road just read: its lane at the lane number.
    const int number = v.laneNumber;
    GLane* lane = number >= 0 && number < link->mlGLane.size() ? link->mlGLane.at(number) : nullptr;
    const int a = lane ? number : -1;
    QList<int> closed = link->limitLanesOf(v.typeCode);
    static const QList<int> none;
    const QList<int>& targets = v.routeTargetLanes ? *v.routeTargetLanes : none;
    if (!targets.isEmpty() && std::all_of(targets.begin(), targets.end(), [&](int t) { return closed.contains(t); })) {
        int nearest = targets.first();
        for (int t : targets)
            if (std::abs(t - a) < std::abs(nearest - a))
                nearest = t;
        closed.removeAll(nearest);
    }
    // The position is projected only on a lane that has a restriction to find.
    if (lane && RunContext::hasRestrictions(lane)) {
        const _LaneLimitChange* limit = lane->getLaneLimitChange(v.alongLane(v.context) * RunContext::scale());
        if (limit && !limit->allowForcedChange)
            for (int i = 0; i < link->mlGLane.size(); ++i)
                if (!closed.contains(i) && ((i < a && (limit->direction & 2)) || (i > a && (limit->direction & 1))))
                    closed.append(i);
    }
    // Each lane once, in ascending order (the caller sorts anyway), without a set made for it.
    if (closed.size() > 1) {
        std::sort(closed.begin(), closed.end());
        closed.erase(std::unique(closed.begin(), closed.end()), closed.end());
    }
    return closed;
}
} // namespace driving_cautions

namespace dc = driving_cautions;

bool cautions::CautionReactions::concernsLane(const Caution* caution, int laneNumber)
{
    CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution);
    if (!item || item->type() != NetItemType::GRoadWorkZoneType)
        return true;
    auto* zone = static_cast<GRoadWorkZone*>(item);
    const bool borrowing = zone->record() && zone->record()->borrowed && zone->mpReconstruction &&
                           !zone->mpReconstruction->revertedInSimu();
    const QList<int> lanes = dc::zoneLaneNumbers(zone);
    return !(borrowing && !lanes.isEmpty() && !lanes.contains(laneNumber));
}

double cautions::CautionReactions::cautionLimitNearby() const
{
    V2xDynaInfo* info = mpInfo;
    const Caution* caution = info ? info->currCaution() : nullptr;
    if (caution && caution->mDistance < dc::m2p(20) && caution->mLimitSpeed > 0)
        return caution->mLimitSpeed;
    return 0;
}

bool cautions::CautionReactions::isPassbyEventZone() const
{
    V2xDynaInfo* info = mpInfo;
    const Caution* caution = info ? info->currCaution() : nullptr;
    CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution);
    if (!item)
        return false;
    double control = 0;
    switch (item->type()) {
    case NetItemType::GRoadWorkZoneType:
        control = static_cast<GRoadWorkZone*>(item)->getControlLength();
        break;
    case NetItemType::GLimitedZoneType:
        control = static_cast<GLimitedZone*>(item)->getControlLength();
        break;
    case NetItemType::GAccidentZoneType:
        control = static_cast<GAccidentZone*>(item)->length();
        break;
    default:
        return false;
    }
    return caution->mDistance < dc::m2p(5) && caution->mDistance > -control;
}

bool cautions::CautionReactions::accidentAreaAhead() const
{
    V2xDynaInfo* info = mpInfo;
    const Caution* caution = info ? dc::relevantZoneCaution(info) : nullptr;
    CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution);
    return item && (item->type() == NetItemType::GRoadWorkZoneType || item->type() == NetItemType::GAccidentZoneType);
}

bool cautions::CautionReactions::re_reCalcdesirSpeed(bool motor, double& speed, bool& reroute)
{
    // Only a vehicle with connected-vehicle information takes cautions into its desired speed.
    V2xDynaInfo* info = mpInfo;
    if (!info)
        return false;
    const double factor = 1 + info->mSpeedUpLevel / 10.0;
    Caution* caution = info->currCaution();
    if (CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution)) {
        // 2.1 The zone lies behind the vehicle: the caution is given up and the route chosen again.
        bool behind = false;
        if (item->type() == NetItemType::GRoadWorkZoneType) {
            auto* zone = static_cast<GRoadWorkZone*>(item);
            const double u = zone->record() ? zone->record()->upTransitionLength : 0;
            const double r = zone->cognitionCoefficient();
            behind = zone->getControlLength() < -1.2 * ((1 - r) * u + caution->mDistance + dc::m2p(20));
        } else if (item->type() == NetItemType::GAccidentZoneType) {
            behind = !item->shownForRun() || static_cast<GAccidentZone*>(item)->length() < -1.2 * caution->mDistance;
        }
        if (behind) {
            info->setCurrCaution(nullptr);
            reroute = true;
            return false;
        }
        // 2.2 Close to a zone with a limit that the vehicle has not yet passed.
        if (caution->mDistance < dc::m2p(20) && caution->mLimitSpeed > 0 && !dc::passed(caution)) {
            if (speed <= caution->mLimitSpeed)
                return false;
            if (motor) {
                speed = factor * caution->mLimitSpeed;
            } else {
                speed = caution->mLimitSpeed;
                caution->mLimitApplied = 1;
            }
            return true;
        }
    }
    // Elsewhere the desired speed is raised by the information's speed-up level.
    speed = factor * speed;
    return true;
}

bool cautions::CautionReactions::re_calcDistToEventObj(double& dist) const
{
    V2xDynaInfo* info = mpInfo;
    const Caution* caution = info ? info->currCaution() : nullptr;
    CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution);
    if (!item || !item->shownForRun())
        return false;
    dist = caution->mDistance;
    return true;
}

bool cautions::CautionReactions::re_calcChangeLaneSafeDist(const Vehicle& vehicle, double& dist)
{
    V2xDynaInfo* info = mpInfo;
    const Caution* caution = info ? info->currCaution() : nullptr;
    if (CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution)) {
        // A zone no longer shown ends its caution.
        if (!item->shownForRun()) {
            info->destroyAbout(V2xDynaInfo::keyOf(item));
            return false;
        }
        // The margin kept before the zone: 30 m for an accident zone, 20 m for road works and limited zones.
        double margin = -1;
        if (item->type() == NetItemType::GAccidentZoneType)
            margin = dc::m2p(30);
        else if (item->type() == NetItemType::GRoadWorkZoneType || item->type() == NetItemType::GLimitedZoneType)
            margin = dc::m2p(20);
        if (margin >= 0) {
            // Where the change must be done: before the zone less the lanes still to cross (3.5 lengths each,
            // at most two) and the margin; 20 m more per lane for long vehicles and others than motor vehicles.
            const double L = vehicle.length;
            const int k = std::min(std::abs(vehicle.targetLaneDiff), 2);
            const double a = double(float(caution->mDistance)) - L / 2 - k * L * 3.5;
            dist = a - margin;
            if (!(dc::motor(vehicle) && L <= dc::m2p(10)))
                dist -= k * dc::m2p(20);
            return true;
        }
    }
    // Without a zone caution, a link that closes lanes to the vehicle's type leaves no safe distance:
    // change at once.
    GLink* link = dc::linkOf(vehicle.road);
    if (link && !link->limitLanesOf(vehicle.typeCode).isEmpty()) {
        dist = 0;
        return true;
    }
    return false;
}

QList<int> cautions::CautionReactions::re_calcLimitedLaneNumber(const Vehicle& vehicle)
{
    // Without connected-vehicle information only the link's own lane closures count.
    V2xDynaInfo* info = mpInfo;
    if (!info)
        return dc::linkLimitedLanes(vehicle);
    // The zone caution that matters now; the current caution is cleared until it is found to apply.
    Caution* relevant = dc::relevantZoneCaution(info);
    info->setCurrCaution(nullptr);
    QList<int> lanes;
    CustomerGraphicsObject* item = EventObjChecker::zoneItem(relevant);
    const bool isMotor = dc::motor(vehicle);
    GBusStation* station = vehicle.busStation(vehicle.context);
    const double stationAt = station ? station->distance(Default) : 0;
    if (item) {
        const double s = relevant->mDistance;
        const QList<int> zoneLanes = dc::zoneLaneNumbers(item);
        bool applies = false;
        switch (item->type()) {
        case NetItemType::GRoadWorkZoneType: {
            auto* zone = static_cast<GRoadWorkZone*>(item);
            double d = dc::m2p(isMotor ? 50 : 100);
            const double start = zone->distToStartPoint() - zone->getCognitionLength();
            bool considered = true;
            if (station) {
                considered = start < stationAt;
                d = start;
            }
            applies = considered && s < d && zone->getControlLength() > -s;
            if (applies) {
                // The zone record carries no lane-restriction flag: the zone's own lanes are closed.
                lanes += zoneLanes;
            }
            break;
        }
        case NetItemType::GAccidentZoneType: {
            auto* zone = static_cast<GAccidentZone*>(item);
            double d = zone->record() ? zone->record()->controlLength : 0;
            if (vehicle.typeCode > 13)
                d *= 2;
            bool considered = true;
            if (station) {
                const double mid = zone->distToStartPoint() - zone->length() / 2;
                considered = stationAt > mid;
                d = mid;
            }
            applies = considered && s < d && zone->length() > -s;
            if (applies)
                lanes += zoneLanes;
            break;
        }
        case NetItemType::GLimitedZoneType: {
            auto* zone = static_cast<GLimitedZone*>(item);
            double d = dc::m2p(isMotor ? 50 : 100);
            const double location = zone->location(Default);
            bool considered = true;
            if (station) {
                considered = stationAt > location;
                d = location - (zone->getControlLength() - zone->zoneLength(Default)) / 2;
            }
            applies = considered && s < d && zone->getControlLength() > -s;
            if (applies)
                lanes += zoneLanes;
            break;
        }
        default:
            break;
        }
        if (applies)
            info->setCurrCaution(relevant);
    }
    // No zone lanes and on a link: the link's own lane closures.
    if (lanes.isEmpty() && dc::linkOf(vehicle.road))
        return dc::linkLimitedLanes(vehicle);
    return lanes;
}
