// Commercial vehicles and the pedestrians they carry: hailing by pedestrians waiting in a
// boarding area ahead, the area a loaded vehicle sets its passengers down at, the door
// pedestrians walk to, and the driving hooks that bring the vehicle to a stop beside its area.
// The tables change in the manager thread's step only; the hooks read them between steps.
#include <QtMath>
#include <algorithm>

#include "BoardingAreaGeometry.h"
#include "GeometryTools.h"
#include "ILane.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Pedestrian.h"
#include "PedestrianDraws.h"
#include "PedestriansManager.h"
#include "SimuInterface.h"
#include "WalkableArea.h"

namespace {
// Passengers of one vehicle get out at intervals of more than this (ms).
constexpr int alightingGapMs = 3000;
} // namespace

// A missing vehicle or driving object gives 0, which the callers cannot tell from a vehicle at the
// start of its link. The distances built on this value subtract or add half the vehicle's length,
// so it is treated as the position of the vehicle's middle.
double PedestriansManager::alongLink(IVehicle* vehicle)
{
    IVehicleDriving* driving = vehicle ? vehicle->vehicleDriving() : nullptr;
    return driving ? driving->distToStartPoint(false, true) : 0;
}

// Appends to the tables without clearing them, so it expects them to be empty. An area whose
// region is unknown is left out here, which is why the rest of the code uses region without a null
// check.
void PedestriansManager::prepareBoardingAreas()
{
    if (!mpSource)
        return;
    for (const PedestrianBoardingAreaInfo& info : mpSource->boardingAreas()) {
        BoardingArea area;
        area.info = info;
        area.region = mhAreasById.value(info.areaId);
        if (!area.region)
            continue;
        area.normal = BoardingAreaGeometry::normalOf(info.edge);
        mmBoardingAreasByLink[info.linkId].append(area);
    }
    // Ascending end distance lets calcShouldHookUp walk each list backwards from the farthest area
    // and stop early. Pointers may be taken only after the sort, because sorting moves the
    // elements.
    for (QList<BoardingArea>& list : mmBoardingAreasByLink) {
        std::stable_sort(list.begin(), list.end(), [](const BoardingArea& a, const BoardingArea& b) {
            return a.info.endDistance < b.info.endDistance;
        });
        // The lists keep their shape for the run, so these stay valid.
        for (BoardingArea& area : list)
            mhBoardingAreaByRegionId.insert(area.info.areaId, &area);
    }
}

bool PedestriansManager::doorPoint(IVehicle* vehicle, const BoardingArea& area, QPointF& door) const
{
    const QPointF p = vehicle->pos();
    const double angle = vehicle->angle();
    QLineF segment(p, p + QPointF(10 / mrScale, 0));
    // The two cases point in opposite directions: a vehicle angle of 30 gives -30 for an area on
    // the right and 150 for one on the left.
    segment.setAngle(area.info.leftSide ? 180 - angle : -angle);
    segment.translate(vehicle->length() / 2 - 2 / mrScale, 0);
    GeometryTools tools;
    if (!tools.crossPointTwoLine(segment.p1(), segment.p2(), area.info.edge.p1(), area.info.edge.p2(), door))
        return false;
    return area.region->containsPos(door * mrScale);
}

// Rebuilds the lane requests from nothing on each call, so a vehicle that is skipped here has no
// request until the next call. The assigned areas in mhHookedVehicles persist between calls and
// are what keeps a vehicle on the same target.
void PedestriansManager::calcShouldHookUp()
{
    mhHookUpLanes.clear();
    if (mmBoardingAreasByLink.isEmpty())
        return;
    QList<IVehicle*> vehicles;
    if (mRunningVehicles)
        vehicles = mRunningVehicles();
    else if (gpKovaInterface && gpKovaInterface->simuInterface())
        vehicles = gpKovaInterface->simuInterface()->allVehicle();
    const double metre = 1 / mrScale;
    for (IVehicle* v : qAsConst(vehicles)) {
        if (!v || !v->isCommercialVehicle() || !v->roadIsLink())
            continue;
        const long id = v->id();
        const long link = v->roadId();
        const double L = v->length();
        const double u = alongLink(v);
        ILane* lane = v->lane();
        const bool stopped = v->currSpeed() < 0.01 * metre;
        const auto areas = mmBoardingAreasByLink.find(link);
        // A count of 1 is handled as empty, matching commercialVehicleAlighting, which stops
        // setting people down at 1.
        if (v->passengerCount() <= 1) {
            if (v->isHookedUp()) {
                BoardingArea* a = mhHookedVehicles.value(id);
                if (!a || a->info.linkId != link)
                    continue;
                mhHookUpLanes.insert(id, a->info.laneNumber);
                // Registers for boarding only when stopped in the area's lane with the whole body
                // inside its stretch. With a stretch from 100 to 120 m and a length of 6 m, the
                // middle must lie between 103 and 117 m. Once pedestrians are walking to this
                // vehicle it has an entry in mhVehiclePassengers and is not registered again.
                if (lane && lane->number() == a->info.laneNumber && stopped && !a->pickUpVehicles.contains(v) &&
                    !mhVehiclePassengers.contains(id) && a->info.endDistance - u - L / 2 > 0 &&
                    u - L / 2 - a->info.startDistance > 0) {
                    a->pickUpVehicles.append(v);
                    // Remembered after boarding: a set-down needs this entry and must take place
                    // at a different area.
                    mhPickUpAreaIds.insert(id, a->info.areaId);
                }
            } else if (areas != mmBoardingAreasByLink.end() && lane) {
                const int seats = v->availableSeatCount();
                for (int i = areas->size() - 1; i >= 0; --i) {
                    BoardingArea& a = (*areas)[i];
                    // The vehicle must fit along the edge with a metre to spare; a nearer area may
                    // still be long enough.
                    if (!a.region->isBoardingArea() || L > a.info.edge.length() - metre)
                        continue;
                    // Distance from the vehicle's front to the area's end, less 8 vehicle lengths
                    // per lane to cross. A 5 m vehicle two lanes away needs 80 m for the changes
                    // alone.
                    const double room =
                        a.info.endDistance - u - L / 2 - 8 * L * qAbs(a.info.laneNumber - lane->number());
                    if (room < metre)
                        break;
                    int marked = 0;
                    for (Pedestrian* p : qAsConst(a.waitingPedestrians)) {
                        if (marked >= seats)
                            break;
                        // The flag stops a second vehicle from counting the same pedestrian, so
                        // each one waiting is reserved for a single vehicle.
                        if (!p->vehicleHailed()) {
                            p->setVehicleHailed(true);
                            ++marked;
                        }
                    }
                    // With nobody left to reserve, the vehicle stays free and the next nearer area
                    // is tried.
                    if (marked > 0) {
                        mhHookUpLanes.insert(id, a.info.laneNumber);
                        mhHailedCounts.insert(id, marked);
                        mhHookedVehicles.insert(id, &a);
                        v->setHookedUp(true);
                        break;
                    }
                }
            }
            continue;
        }
        // With passengers: an area ahead to set them down at.
        if (!mhHookedVehicles.contains(id) && areas != mmBoardingAreasByLink.end()) {
            QList<BoardingArea*> candidates;
            for (int i = areas->size() - 1; i >= 0; --i) {
                BoardingArea& a = (*areas)[i];
                if (!a.region->isAlightingArea() || !shouldSwitchToLocalPath(a.info.areaId) ||
                    mhPickUpAreaIds.value(id, -1) == a.info.areaId)
                    continue;
                // The front must be more than 50 m short of the area's end. The nearer areas in
                // the list end no later, so the search can stop at the first failure.
                if (a.info.endDistance - u - L / 2 > 50 * metre)
                    candidates.append(&a);
                else
                    break;
            }
            if (!candidates.isEmpty()) {
                const quint64 r = mRandom.generate();
                // Scales a 32-bit draw to an index without a modulo: with 3 candidates and r =
                // 2^31 the result is 1, and any r below 2^32 stays below the size.
                BoardingArea* chosen = candidates.at(int((quint64(candidates.size()) * r) >> 32));
                mhHookedVehicles.insert(id, chosen);
                mhHookUpLanes.insert(id, chosen->info.laneNumber);
            }
        }
        BoardingArea* a = mhHookedVehicles.value(id);
        if (!a || a->info.linkId != link || !a->region->isAlightingArea())
            continue;
        mhHookUpLanes.insert(id, a->info.laneNumber);
        // The pick-up id test matters when an area serves both purposes: a vehicle still loading
        // there may already carry more than one person, and must not be registered to set them
        // down.
        if (lane && lane->number() == a->info.laneNumber && stopped && !a->dropOffVehicles.contains(v) &&
            mhPickUpAreaIds.contains(id) && mhPickUpAreaIds.value(id) != a->info.areaId &&
            a->info.endDistance - u - L / 2 - metre > 0 && u - L / 2 - a->info.startDistance - metre > 0)
            a->dropOffVehicles.append(v);
    }
}

// Sends reserved pedestrians to the door of each registered vehicle. A vehicle that fails a check
// stays in the list and is tried again on the next call.
bool PedestriansManager::commercialVehicleBoarding()
{
    for (QList<BoardingArea>& list : mmBoardingAreasByLink) {
        for (BoardingArea& a : list) {
            for (int i = 0; i < a.pickUpVehicles.size();) {
                IVehicle* v = a.pickUpVehicles.at(i);
                const long id = v->id();
                const int n = mhHailedCounts.value(id, 0);
                const int seats = v->availableSeatCount();
                QPointF door;
                if (!mhHailedCounts.contains(id) || mhVehiclePassengers.contains(id) || seats < 1 || n < 1 ||
                    seats < n || !doorPoint(v, a, door)) {
                    ++i;
                    continue;
                }
                int sent = 0;
                while (sent < n && !a.hailedPedestrians.isEmpty()) {
                    Pedestrian* p = a.hailedPedestrians.takeFirst();
                    p->walkToVehicleDoor(door * mrScale, v);
                    // This claim is settled by pedestrianAboutToStop; until then calcAcce holds
                    // the vehicle in place.
                    mhVehiclePassengers[id].insert(p->id());
                    ++sent;
                }
                // Removal shifts the next vehicle into position i, so the index advances only when
                // nothing was removed.
                if (sent > 0)
                    a.pickUpVehicles.removeAt(i);
                else
                    ++i;
            }
        }
    }
    return false;
}

// Sets down at most one passenger per vehicle and call, and returns true if at least one
// pedestrian was added.
bool PedestriansManager::commercialVehicleAlighting()
{
    QList<long> compositions = mhCompositions.keys();
    // Sorting makes first() the smallest id, whatever order the table yields its keys in.
    std::sort(compositions.begin(), compositions.end());
    bool anyOut = false;
    for (QList<BoardingArea>& list : mmBoardingAreasByLink) {
        for (BoardingArea& a : list) {
            for (int i = 0; i < a.dropOffVehicles.size(); ++i) {
                IVehicle* v = a.dropOffVehicles.at(i);
                const long id = v->id();
                const int c = v->passengerCount();
                if (c <= 0)
                    continue;
                if (c == 1) {
                    // Stepping back offsets the loop's increment, so the vehicle that moves into
                    // this place is not skipped. Dropping the assigned area ends the stop and
                    // leaves the vehicle free for another one.
                    a.dropOffVehicles.removeAt(i--);
                    mhHookedVehicles.remove(id);
                    continue;
                }
                // After a set-down at 10000 ms the next is still refused at 13000 and allowed from
                // 13001.
                if (mhLastAlightingTimeMs.contains(id) &&
                    mrSimuTimeMs - mhLastAlightingTimeMs.value(id) <= alightingGapMs)
                    continue;
                // Stored before the checks below, so an attempt that fails also waits out the
                // interval before the next try.
                mhLastAlightingTimeMs.insert(id, mrSimuTimeMs);
                QPointF door;
                if (!doorPoint(v, a, door))
                    continue;
                long decisionPointId = -1;
                const PathInfo local = localPathInfo(a.info.areaId, -1, decisionPointId);
                if (!local.valid || compositions.isEmpty())
                    continue;
                const int type = PedestrianDraws::typeCode(mRandom, mhCompositions, compositions.first());
                if (type == -1)
                    continue;
                const Body body = drawBody(type);
                Pedestrian* p = addPedestrian(local.pathId, type, body, door * mrScale, local,
                                              mhPathsById.value(local.pathId).color, a.region->zValue());
                if (!p)
                    continue;
                p->setNextState(WalkingLocalPath);
                // Counted out only once the pedestrian exists; every earlier exit leaves the
                // passenger aboard for a later attempt.
                v->alightPassengers(1);
                anyOut = true;
            }
        }
    }
    return anyOut;
}

// Completes boarding for a pedestrian who has reached the vehicle. The vehicle is released when
// its last claimed pedestrian is in, which also lets calcShouldHookUp pick a set-down area for it.
void PedestriansManager::pedestrianAboutToStop(Pedestrian* p)
{
    IVehicle* v = p->boardingVehicle();
    if (!v)
        return;
    const long id = v->id();
    auto claimed = mhVehiclePassengers.find(id);
    // The pedestrian is counted only if the claim was still there to remove, so a repeated call
    // cannot add the same person twice.
    if (claimed != mhVehiclePassengers.end() && claimed->remove(p->id()))
        v->boardPassengers(1);
    if (claimed == mhVehiclePassengers.end() || claimed->isEmpty()) {
        mhVehiclePassengers.remove(id);
        mhHookedVehicles.remove(id);
        v->setHookedUp(false);
    }
    p->clearBoardingVehicle();
}

// On false, laneNumber is left as the caller passed it.
bool PedestriansManager::shouldHookUp(IVehicle* vehicle, long& laneNumber) const
{
    if (!vehicle || !vehicle->roadIsLink())
        return false;
    const auto it = mhHookUpLanes.constFind(vehicle->id());
    if (it == mhHookUpLanes.constEnd())
        return false;
    laneNumber = *it;
    return true;
}

bool PedestriansManager::calcChangeLaneSafeDist(IVehicle* vehicle, double& dist) const
{
    if (!vehicle || !vehicle->isCommercialVehicle())
        return false;
    const BoardingArea* a = mhHookedVehicles.value(vehicle->id());
    ILane* lane = vehicle->lane();
    if (!a || a->info.linkId != vehicle->roadId() || !lane)
        return false;
    const double L = vehicle->length();
    // Allows 9 vehicle lengths per lane, one more than the hailing test. With a 5 m vehicle, 100 m
    // to the end and one lane to cross, hailing sees 60 m of room and this gives 55. The result
    // can be negative.
    dist = a->info.endDistance - alongLink(vehicle) - L / 2 - 9 * L * qAbs(a->info.laneNumber - lane->number());
    return true;
}

// Acts only once the vehicle is in its area's lane; false leaves acce untouched.
bool PedestriansManager::calcAcce(IVehicle* vehicle, double& acce) const
{
    if (!vehicle || !vehicle->isCommercialVehicle() || !vehicle->roadIsLink())
        return false;
    const BoardingArea* a = mhHookedVehicles.value(vehicle->id());
    ILane* lane = vehicle->lane();
    if (!a || a->info.linkId != vehicle->roadId() || !lane || lane->number() != a->info.laneNumber)
        return false;
    const double metre = 1 / mrScale;
    if (a->dropOffVehicles.contains(vehicle) || mhVehiclePassengers.contains(vehicle->id())) {
        acce = -0.1 * metre; // stays where it stopped
        return true;
    }
    if (IVehicle* front = vehicle->vehicleFront()) {
        // Compares the leader's rear with the area's end. A leader whose rear is at or past the
        // end does not affect the stop.
        if (a->info.endDistance > alongLink(front) - front->length() / 2)
            return false; // the leader stands in the way: ordinary following
    }
    // The stopping point is 1 m before the area's end, and braking for it starts within the last
    // 20 m.
    const double l = a->info.endDistance - alongLink(vehicle) - vehicle->length() / 2 - metre;
    if (!(l > 0 && l < 20 * metre))
        return false;
    // v² / 2(l - 1 cm), but never harder than stopping within the step: the law's divisor reaches
    // zero at 1 cm and turns negative below it, which would brake without bound or drive forwards.
    const double speed = vehicle->currSpeed();
    const double step = mrStepMs > 0 ? mrStepMs / 1000.0 : 1.0;
    const double stopWithinStep = -speed / step;
    const double left = l - 0.01 * metre;
    // Both terms are negative, so max picks the gentler. At 10 m/s with 10 m left and a 100 ms
    // step, -5 wins over -100; at 2 m/s with 0.05 m left, the law asks for -40 and the step limit
    // gives -20.
    acce = left > 0 ? std::max(-(speed * speed) / (2 * left), stopWithinStep) : stopWithinStep;
    // A negative speed would turn the step limit positive, so the result is capped to keep this
    // hook from accelerating the vehicle.
    if (acce > 0)
        acce = 0;
    return true;
}
