// The pedestrian manager's meeting points with the vehicles: the vehicles standing on
// crosswalks and the detours around them, and the passengers of buses at stations with a
// passenger area (alighting beside the bus, boarding at its front door).
#include <QtMath>
#include <algorithm>

#include "IBusStationLine.h"
#include "IVehicle.h"
#include "Pedestrian.h"
#include "PedestrianDraws.h"
#include "PedestriansManager.h"
#include "WalkableArea.h"

namespace {
// The side (to the right) and forward unit vectors of a vehicle heading `angle` degrees
// clockwise from north, in scene coordinates (y down).
QPointF sideOf(double angle)
{
    // A heading of 90 degrees, east on the scene, gives (0, 1): with y growing downwards that is
    // south, the right-hand side of a vehicle driving east.
    const double a = qDegreesToRadians(angle);
    return QPointF(std::cos(a), std::sin(a));
}

// Heading 0 gives (0, -1), up the scene, and heading 90 gives (1, 0). The minus on the cosine
// comes from y growing downwards.
QPointF forwardOf(double angle)
{
    const double a = qDegreesToRadians(angle);
    return QPointF(std::sin(a), -std::cos(a));
}

// A passenger this close (m) to the front door gets on.
constexpr double atDoor = 0.3;

// Passengers due after `elapsedMs` of a dwell spreading `count` of them over `seconds`.
int dueCount(int elapsedMs, int seconds, int count)
{
    // Rounding up makes the first passenger due as soon as any time has passed: 10 passengers over
    // 20 s give 1 after 100 ms and 2 after 2100 ms. The result is not capped, so 25 s give 13, and
    // callers must rule out seconds of 0 before dividing here.
    return int(std::ceil(double(elapsedMs) / (seconds * 1000.0) * count));
}
} // namespace

QList<IVehicle*> PedestriansManager::getVehiclesOnCrossWalk(long crossWalkId) const
{
    return mCrossWalkVehicles ? mCrossWalkVehicles(crossWalkId) : QList<IVehicle*>();
}

void PedestriansManager::takeCrossWalkVehicles()
{
    // Cleared before the provider is checked, so vehicles of an earlier call never linger, even
    // when there is no provider.
    mhCrossWalkVehicleBoxes.clear();
    if (!mCrossWalkVehicles)
        return;
    for (auto it = mhCrossWalks.constBegin(); it != mhCrossWalks.constEnd(); ++it) {
        QList<VehicleDetours::Vehicle> boxes;
        for (IVehicle* vehicle : mCrossWalkVehicles(it.key())) {
            if (!vehicle)
                continue;
            VehicleDetours::Vehicle entry;
            // Position, length and width are scaled from scene units to metres, the unit in which
            // detourGoal compares the boxes with pedestrian positions.
            entry.box = VehicleDetours::boxOf(vehicle->pos() * mrScale, vehicle->length() * mrScale,
                                              vehicle->width() * mrScale, vehicle->angle());
            entry.speed = vehicle->currSpeed();
            // Kept so that detourGoal can turn the index of a blocking box back into the vehicle.
            entry.handle = vehicle;
            boxes.append(entry);
        }
        // Crosswalks without vehicles get no entry, so a null from vehiclesOnCrossWalk means that
        // nothing stands there.
        if (!boxes.isEmpty())
            mhCrossWalkVehicleBoxes.insert(int(it.key()), boxes);
    }
}

// The pointer leads into mhCrossWalkVehicleBoxes, so it must not be kept across the next
// takeCrossWalkVehicles, which clears that hash.
const QList<VehicleDetours::Vehicle>* PedestriansManager::vehiclesOnCrossWalk(int crossWalkId) const
{
    const auto it = mhCrossWalkVehicleBoxes.constFind(crossWalkId);
    return it == mhCrossWalkVehicleBoxes.constEnd() ? nullptr : &*it;
}

// Returns true only when there is a detour point to walk to. goal is written only then, and
// blocking only when a vehicle blocks, which can also be the case without a detour; the caller
// must therefore initialise both. mustWait is reset on every call.
bool PedestriansManager::detourGoal(const Pedestrian& p, QPointF& goal, bool& mustWait, IVehicle*& blocking) const
{
    mustWait = false;
    const int crossWalkId = p.current().crossWalkId;
    const QList<VehicleDetours::Vehicle>* vehicles = crossWalkId == -1 ? nullptr : vehiclesOnCrossWalk(crossWalkId);
    const PathInfo& path = p.currentPath();
    // Off a crosswalk, on one without vehicles, or with no valid target point, the pedestrian
    // needs no detour; the range check also guards the at() below.
    if (!vehicles || path.targetIndex < 0 || path.targetIndex >= path.points.size())
        return false;
    const CrossWalkView* crossing = crossWalk(crossWalkId);
    if (!crossing)
        return false; // every crosswalk of the region maps is known from the run start
    // The lambda lets the search ask whether a point lies within this crosswalk's area.
    const VehicleDetours::Detour detour =
        VehicleDetours::detour(p.current().pos, path.points.at(path.targetIndex), *vehicles,
                               [crossing](const QPointF& point) { return crossing->area.contains(point); });
    mustWait = detour.mustWait;
    if (detour.blocking >= 0)
        blocking = vehicles->at(detour.blocking).handle;
    if (detour.found)
        goal = detour.goal;
    return detour.found;
}

// --- Buses ---

void PedestriansManager::prepareBusStations()
{
    if (!mpSource)
        return;
    // Each station's direction line is kept even if no passenger area is found. The first area in
    // source order that allows both boarding and alighting and meets the station's polygon is
    // taken. If two stations meet the same area, both lead to it, but the area leads back only to
    // the later one.
    for (const PedestrianBusStationInfo& station : mpSource->busStations()) {
        mhBusStationDirections.insert(station.id, station.directionLine);
        QPainterPath outline;
        outline.addPolygon(station.polygon);
        for (IWalkableArea* area : mpSource->areas()) {
            if (area->stair() || area->isObstacle() || !area->isBoardingArea() || !area->isAlightingArea() ||
                !outline.intersects(area->outline()))
                continue;
            mhPassengerAreaIdByStationId.insert(station.id, area->areaId());
            mhStationIdByPassengerAreaId.insert(area->areaId(), station.id);
            break;
        }
    }
}

// Registers a bus for alighting() and boarding(), keyed by vehicle id. A repeated call for a
// registered bus renews only its boarding figures: the arrival time stays, so the dwell does not
// start again, and passengers already counted are kept.
void PedestriansManager::busArriving(IVehicle* vehicle, IBusStationLine* stationLine, int alightingCount,
                                     int alightingTime, int boardingCount, int boardingTime)
{
    if (!vehicle)
        return;
    const std::lock_guard<std::mutex> lock(mBusMutex);
    const long key = vehicle->id();
    auto it = mmBusArrivals.find(key);
    if (it != mmBusArrivals.end()) {
        it->boardingCount = boardingCount;
        it->boardingTime = boardingTime;
        return;
    }
    BusArrivalInfo info;
    // Simulated time in ms; both due counts are measured from it.
    info.arrivalTime = mrSimuTimeMs;
    info.alightingCount = alightingCount;
    info.alightingTime = alightingTime;
    info.boardingCount = boardingCount;
    info.boardingTime = boardingTime;
    info.vehicle = vehicle;
    info.stationLine = stationLine;
    mmBusArrivals.insert(key, info);
}

// Ends the walks to every bus, not only to the one leaving. The walker sets have to be emptied
// along with them: ids left there would still count against the due number in boarding(), and
// nobody would be called in their place.
void PedestriansManager::busOnLeaving(IVehicle* vehicle, IBusStationLine* stationLine)
{
    Q_UNUSED(stationLine)
    if (!vehicle)
        return;
    const std::lock_guard<std::mutex> lock(mBusMutex);
    mmBusArrivals.remove(vehicle->id());
    for (const QList<Pedestrian*>& walking : qAsConst(mhBoardingPedestrians))
        for (Pedestrian* p : walking)
            p->cancelWalkToVehicle();
    // Nobody walks to a door any more: the buses still standing call again.
    for (BusArrivalInfo& bus : mmBusArrivals)
        bus.walkers.clear();
}

// Moves a passenger from walking to boarded. walkers shrinks by one as boardedCount grows by one,
// so the number boarding() still has to call stays the same. Someone whose walk was cancelled is
// in no set and is not counted. The mutex is not recursive, so this must not be called with
// mBusMutex held.
void PedestriansManager::countBoarded(Pedestrian* p)
{
    const std::lock_guard<std::mutex> lock(mBusMutex);
    for (BusArrivalInfo& bus : mmBusArrivals)
        if (bus.walkers.remove(p->id()))
            ++bus.boardedCount;
}

// The draws share mRandom, so changing their order changes which bodies a given random sequence
// yields.
PedestriansManager::Body PedestriansManager::drawBody(int typeCode)
{
    Body body;
    body.radius = PedestrianDraws::radius(mRandom, mhTypes, typeCode);
    body.weight = PedestrianDraws::weight(mRandom, mhTypes, typeCode);
    body.desiredSpeed = PedestrianDraws::desiredSpeed(mRandom, mhTypes, typeCode);
    return body;
}

Pedestrian* PedestriansManager::addPedestrian(long pathId, int typeCode, const Body& body, const QPointF& pos,
                                              const PathInfo& path, const QColor& color, double zValue)
{
    // A negative id means none could be given; returning here leaves the list, the trace and the
    // total count untouched.
    const long id = mIds.next(pathId);
    if (id < 0)
        return nullptr;
    auto* pedestrian = new Pedestrian(int(id), typeCode, mrStepMs, body.weight, body.desiredSpeed, body.radius, this);
    // The status is set before the pedestrian is listed and announced, so nobody is handed one
    // without position and path.
    pedestrian->initStatus(zValue, pos, color, path, mModelParam);
    mlPedestrians.append(pedestrian);
    announcePedestrian(pedestrian);
    if (mSettings.recordTrace)
        mlPedestrianBaseInfoLines.append(pedestrian->baseInfoLine());
    ++mRunInfo.totalCount;
    return pedestrian;
}

bool PedestriansManager::alighting()
{
    bool busAlighted = false;
    const std::lock_guard<std::mutex> lock(mBusMutex);
    // The composition of alighting passengers: the network's first (smallest code).
    QList<long> compositions = mhCompositions.keys();
    // Hash keys come in no fixed order; sorting makes first() the smallest code on every run.
    std::sort(compositions.begin(), compositions.end());
    for (BusArrivalInfo& bus : mmBusArrivals) {
        // The test on alightingTime also keeps dueCount from dividing by zero.
        if (bus.alightedCount >= bus.alightingCount || bus.alightingTime <= 0 || !bus.vehicle || !bus.stationLine)
            continue;
        // With 10 passengers over 20 s, 3 are due after 5 s (2.5 rounded up); if 2 are already
        // out, k is 1.
        const int due = dueCount(mrSimuTimeMs - bus.arrivalTime, bus.alightingTime, bus.alightingCount);
        const int k = due - bus.alightedCount;
        if (k < 1 || k > bus.alightingCount - bus.alightedCount)
            continue;
        IVehicle* v = bus.vehicle;
        const double angle = v->angle();
        // The metre values are divided by mrScale to match the scene units of pos(), and the sum
        // is scaled back to metres below. For a bus 12 m long and 2.5 m wide the point lies 1.75 m
        // to the right of pos() and 1 m behind it.
        const QPointF scenePoint = v->pos() + ((0.5 / mrScale) + v->width() / 2) * sideOf(angle) -
                                   (v->length() / 2 - (5 / mrScale)) * forwardOf(angle);
        const QPointF at = scenePoint * mrScale;
        // A station without a passenger area gives -1, for which no area is found, and the bus is
        // skipped.
        const long areaId = mhPassengerAreaIdByStationId.value(bus.stationLine->stationId(), -1);
        IWalkableArea* area = mhAreasById.value(areaId);
        if (!area || !mhRegionMapIdByRegionId.contains(areaId) || compositions.isEmpty())
            continue;
        // Drawn once per bus and call: passengers getting off together share a type, while each
        // gets a body and a path of their own.
        const int type = PedestrianDraws::typeCode(mRandom, mhCompositions, compositions.first());
        if (type == -1 || !area->containsPos(at))
            continue;
        for (int i = 0; i < k; ++i) {
            long decisionPointId = -1;
            const PathInfo local = localPathInfo(areaId, -1, decisionPointId);
            if (!local.valid)
                continue;
            const Body body = drawBody(type);
            Pedestrian* p = addPedestrian(local.pathId, type, body, at, local, mhPathsById.value(local.pathId).color,
                                          area->zValue());
            if (!p)
                continue;
            p->setNextState(WalkingLocalPath);
            // Counted only once the pedestrian exists. A passenger without a valid path or id
            // stays due and is tried again in a later call.
            ++bus.alightedCount;
            busAlighted = true;
        }
    }
    // Called before the return expression so that it runs even if no bus let anyone off. mBusMutex
    // is still held, so the callee must not lock it.
    const bool commercialAlighted = commercialVehicleAlighting();
    return busAlighted && commercialAlighted;
}

bool PedestriansManager::boarding()
{
    const std::lock_guard<std::mutex> lock(mBusMutex);
    for (BusArrivalInfo& bus : mmBusArrivals) {
        if (bus.boardedCount >= bus.boardingCount || bus.boardingTime <= 0 || !bus.vehicle || !bus.stationLine)
            continue;
        // Once the dwell is over this can exceed boardingCount, hence the minimum below. With 10
        // passengers over 20 s, 3 are due after 5 s; with 1 aboard and 1 walking, n is 1.
        const int due = dueCount(mrSimuTimeMs - bus.arrivalTime, bus.boardingTime, bus.boardingCount);
        // Those already walking to the door count against the due number: otherwise every step
        // would call more, and more would get on than the bus takes.
        const int n = std::min(bus.boardingCount, due) - bus.boardedCount - bus.walkers.size();
        if (n < 1)
            continue;
        IVehicle* v = bus.vehicle;
        const double angle = v->angle();
        // The door lies 0.2 m off the right side and 1.5 m behind the front: for a bus of 12 m by
        // 2.5 m, 1.45 m to the right of pos() and 4.5 m ahead.
        const QPointF sceneDoor = v->pos() + ((0.2 / mrScale) + v->width() / 2) * sideOf(angle) +
                                  (v->length() / 2 - (1.5 / mrScale)) * forwardOf(angle);
        const QPointF door = sceneDoor * mrScale;
        const long areaId = mhPassengerAreaIdByStationId.value(bus.stationLine->stationId(), -1);
        IWalkableArea* area = mhAreasById.value(areaId);
        if (!area || !area->containsPos(door))
            continue;
        auto waiting = mhWaitingPedestrians.find(areaId);
        if (waiting == mhWaitingPedestrians.end() || waiting->isEmpty())
            continue;
        // The manager's own list: whoever boards or is called here is not offered to another bus.
        std::stable_sort(waiting->begin(), waiting->end(), [door](Pedestrian* a, Pedestrian* b) {
            // Nearest first, so the loop below needs to look only at the head of the list; equal
            // distances keep their order.
            return QLineF(a->current().pos, door).length() < QLineF(b->current().pos, door).length();
        });
        int j = 0;
        // Those at the door board at once. The first one farther away ends that phase, as everyone
        // behind is at least as far, and the rest of n is called to the door. With n = 3 and
        // people at 0.2, 2 and 4 m, one boards and two are called.
        while (!waiting->isEmpty()) {
            Pedestrian* first = waiting->first();
            if (QLineF(first->current().pos, door).length() < atDoor) {
                first->markFinished();
                waiting->removeFirst();
                ++bus.boardedCount;
                if (++j == n)
                    break;
                continue;
            }
            for (int call = 0; call < n - j; ++call) {
                // The nearest person in any other state ends the calling for this step.
                if (waiting->isEmpty() || waiting->first()->current().state != WaitingForVehicle)
                    break;
                // The id must be noted before removeFirst, after which first() is someone else.
                waiting->first()->walkToVehicleDoor(door);
                bus.walkers.insert(waiting->first()->id());
                waiting->removeFirst();
            }
            break;
        }
    }
    return commercialVehicleBoarding();
}

QVector2D PedestriansManager::waitingBusDirection(const Pedestrian& p) const
{
    // The direction a waiting passenger faces comes from the area where the path ends: from the
    // station's line if it is a passenger area, otherwise from the boarding area's normal. A null
    // vector means no direction is known.
    const long endArea = mhPathsById.value(p.currentPath().pathId).endAreaId;
    const auto station = mhStationIdByPassengerAreaId.constFind(endArea);
    if (station == mhStationIdByPassengerAreaId.constEnd()) {
        const BoardingArea* area = mhBoardingAreaByRegionId.value(endArea);
        return area ? area->normal : QVector2D();
    }
    QLineF line = mhBusStationDirections.value(*station);
    if (line.isNull())
        return QVector2D();
    // Qt angles run counter-clockwise on the screen, so a line pointing right, (1, 0), becomes (0,
    // -1), pointing up.
    line.setAngle(line.angle() + 90);
    return QVector2D(line.p2() - line.p1()).normalized();
}

bool PedestriansManager::waitingBusInRightRegion(const Pedestrian& p) const
{
    const auto path = mhPathsById.constFind(p.currentPath().pathId);
    // Excluding -1 keeps a path without an end area from matching a pedestrian whose region is
    // also -1.
    return path != mhPathsById.constEnd() && path->endAreaId != -1 && path->endAreaId == p.regionId();
}
