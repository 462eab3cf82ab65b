#include "JunctionAdjacency.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "CrossPointInfo.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "LaneChanger.h"
#include "NeighborVehicle.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace {
// Link ends joined into junctions: end 2i is the start of link i, 2i + 1 its end.
class EndSets
{
public:
    explicit EndSets(int ends) : mParent(static_cast<size_t>(ends)) { std::iota(mParent.begin(), mParent.end(), 0); }
    int find(int end)
    {
        while (mParent[static_cast<size_t>(end)] != end) {
            mParent[static_cast<size_t>(end)] = mParent[static_cast<size_t>(mParent[static_cast<size_t>(end)])];
            end = mParent[static_cast<size_t>(end)];
        }
        return end;
    }
    void join(int a, int b) { mParent[static_cast<size_t>(find(a))] = find(b); }

private:
    std::vector<int> mParent;
};

void sortUnique(std::vector<int>& objects)
{
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
}
} // namespace

void JunctionAdjacency::clear()
{
    mObjectCount = 0;
    mStartBase = 0;
    mStartOfLane.clear();
    mLaneStarts.clear();
    mSlots.clear();
    mRoads.clear();
    mRoadObjects.clear();
}

namespace {
size_t roadSlotOf(const ISection* road, size_t mask)
{
    // Fibonacci hashing of the address (its low bits are alignment).
    return static_cast<size_t>((reinterpret_cast<quintptr>(road) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
}
} // namespace

void JunctionAdjacency::indexRoad(const ISection* road, int index, int own)
{
    const size_t mask = mSlots.size() - 1;
    for (size_t s = roadSlotOf(road, mask);; s = (s + 1) & mask) {
        if (!mSlots[s].road || mSlots[s].road == road) {
            mSlots[s] = {road, index, own};
            return;
        }
    }
}

const JunctionAdjacency::Slot* JunctionAdjacency::slotOf(const ISection* road) const
{
    if (!road || mSlots.empty())
        return nullptr;
    const size_t mask = mSlots.size() - 1;
    for (size_t s = roadSlotOf(road, mask);; s = (s + 1) & mask) {
        if (mSlots[s].road == road)
            return &mSlots[s];
        if (!mSlots[s].road)
            return nullptr;
    }
}

int JunctionAdjacency::roadIndexOf(const ISection* road) const
{
    const Slot* slot = slotOf(road);
    return slot ? slot->index : -1;
}

void JunctionAdjacency::build(GraphicsScene* scene)
{
    if (!scene) {
        clear();
        return;
    }
    build(scene->mlGLink, scene->mlGConnector,
          [scene](GLaneConnector* laneConnector) { return scene->lCrossPointInfo(laneConnector); });
}

void JunctionAdjacency::buildOfRunImage()
{
    if (!runimage::hasNetwork()) {
        clear();
        return;
    }
    build(runimage::links(), runimage::connectors(), runimage::crossPointsOf);
}

void JunctionAdjacency::build(const QList<GLink*>& links, const QList<GConnector*>& connectors,
                              const CrossingsOf& crossingsOf)
{
    clear();
    const int linkCount = links.size();
    QHash<const GLink*, int> linkIndex;
    for (int i = 0; i < linkCount; ++i)
        linkIndex.insert(links.at(i), i);
    auto startOf = [&](const GLink* link) { return link && linkIndex.contains(link) ? 2 * linkIndex.value(link) : -1; };
    auto endOf = [&](const GLink* link) {
        return link && linkIndex.contains(link) ? 2 * linkIndex.value(link) + 1 : -1;
    };

    // A connector joins its from-link's end with its to-link's start; a connector without both
    // links stands at the end it has.
    EndSets ends(2 * linkCount);
    QHash<const GConnector*, int> connectorEnd;
    for (GConnector* connector : qAsConst(connectors)) {
        const int from = endOf(connector->fromGLink());
        const int to = startOf(connector->toGLink());
        if (from >= 0 && to >= 0)
            ends.join(from, to);
        if (from >= 0 || to >= 0)
            connectorEnd.insert(connector, from >= 0 ? from : to);
    }
    // Vehicles on crossing lane connectors watch each other, wherever the connectors stand.
    for (GConnector* connector : qAsConst(connectors)) {
        if (!connectorEnd.contains(connector))
            continue;
        for (GLaneConnector* laneConnector : connector->gLaneConnectors()) {
            const QList<CrossPointInfo*>* crossings = crossingsOf(laneConnector);
            if (!crossings)
                continue;
            for (const CrossPointInfo* crossing : *crossings) {
                GConnector* other = crossing && crossing->otherGlc ? crossing->otherGlc->gConnector() : nullptr;
                if (other && connectorEnd.contains(other))
                    ends.join(connectorEnd.value(connector), connectorEnd.value(other));
            }
        }
    }

    // Junction numbers follow the links; objects are the links, then the junctions.
    QHash<int, int> junctionOfRoot;
    auto junction = [&](int end) {
        const int root = ends.find(end);
        auto found = junctionOfRoot.constFind(root);
        if (found != junctionOfRoot.constEnd())
            return found.value();
        const int number = linkCount + junctionOfRoot.size();
        junctionOfRoot.insert(root, number);
        return number;
    };
    std::vector<int> startJunction(static_cast<size_t>(linkCount)), endJunction(static_cast<size_t>(linkCount));
    std::vector<double> shortestLane(static_cast<size_t>(linkCount), 0);
    for (int i = 0; i < linkCount; ++i) {
        startJunction[static_cast<size_t>(i)] = junction(2 * i);
        endJunction[static_cast<size_t>(i)] = junction(2 * i + 1);
        GLink* link = links.at(i);
        double shortest = link->length();
        for (GLane* lane : qAsConst(link->mlGLane))
            if (lane)
                shortest = std::min(shortest, lane->length());
        shortestLane[static_cast<size_t>(i)] = shortest;
    }
    mStartBase = linkCount + junctionOfRoot.size();
    std::vector<std::vector<int>> leaving(static_cast<size_t>(mStartBase));
    for (int i = 0; i < linkCount; ++i)
        leaving[static_cast<size_t>(startJunction[static_cast<size_t>(i)])].push_back(i);

    // One start per lane id, numbered as the ids are first met: the links' lanes, then the
    // to-lanes of the lane connectors.
    auto startOfId = [&](long id) {
        const auto found = mStartOfLane.find(id);
        if (found != mStartOfLane.end())
            return found->second;
        const int object = mStartBase + static_cast<int>(mStartOfLane.size());
        mStartOfLane.emplace(id, object);
        return object;
    };
    // A link's connectors: those its list names and those that name it as their from-link.
    std::vector<QList<GConnector*>> connectorsFrom(static_cast<size_t>(linkCount));
    for (int i = 0; i < linkCount; ++i)
        connectorsFrom[static_cast<size_t>(i)] = links.at(i)->mlToGConnector;
    for (GConnector* connector : qAsConst(connectors)) {
        const GLink* from = connector ? connector->fromGLink() : nullptr;
        if (from && linkIndex.contains(from)) {
            QList<GConnector*>& own = connectorsFrom[static_cast<size_t>(linkIndex.value(from))];
            if (!own.contains(connector))
                own.append(connector);
        }
    }
    std::vector<int> firstLaneStart(static_cast<size_t>(linkCount) + 1, 0);
    for (int i = 0; i < linkCount; ++i) {
        firstLaneStart[static_cast<size_t>(i)] = static_cast<int>(mLaneStarts.size());
        for (GLane* lane : qAsConst(links.at(i)->mlGLane))
            mLaneStarts.push_back(lane ? startOfId(lane->id()) : -1);
    }
    firstLaneStart[static_cast<size_t>(linkCount)] = static_cast<int>(mLaneStarts.size());
    // The records a look past a lane connector reads: its to-lane's, by the to-lane's id (as the
    // lane connector names it and as its to-lane item has it).
    auto appendToLaneStarts = [&](GLaneConnector* lc, std::vector<int>& to) {
        if (ILane* lane = lc->toLane())
            to.push_back(startOfId(lane->id()));
        if (GLane* lane = lc->toGLane())
            to.push_back(startOfId(lane->id()));
    };
    // The lanes a look past the lane connector goes on along: its to-lane item and the lane of its
    // to-link with the to-lane's id.
    auto lanesAfter = [](GLaneConnector* lc) {
        std::vector<GLane*> lanes;
        if (GLane* lane = lc->toGLane())
            lanes.push_back(lane);
        const GConnector* connector = lc->gConnector();
        const GLink* toLink = connector ? connector->toGLink() : nullptr;
        if (toLink && lc->toLane())
            for (GLane* lane : toLink->mlGLane)
                if (lane && lane->id() == lc->toLane()->id()) {
                    lanes.push_back(lane);
                    break;
                }
        return lanes;
    };

    // Across a short link the look ahead of a vehicle goes on to the junction at its end.
    const double lookAcross = NetUnits::metresToPixels(kLookAcrossMetres);
    const QList<GConnector*> none;
    auto fillJunction = [&](int j, const QList<GConnector*>& from, Road& road) {
        road.endJunction = j;
        road.ahead = static_cast<int>(mRoadObjects.size());
        mRoadObjects.push_back(j);
        std::vector<int> beyond;
        for (int next : leaving[static_cast<size_t>(j)]) {
            mRoadObjects.push_back(next);
            beyond.push_back(endJunction[static_cast<size_t>(next)]);
            if (shortestLane[static_cast<size_t>(next)] < lookAcross)
                road.shortLeaving = true;
        }
        sortUnique(beyond);
        road.beyond = static_cast<int>(mRoadObjects.size());
        mRoadObjects.insert(mRoadObjects.end(), beyond.begin(), beyond.end());
        // A link's look across reads the records of its own lane connectors' to-lanes and, past a
        // to-lane short enough, those of the lane connectors leaving that lane's link (a step
        // through the junction lands on the to-lane and may switch lanes there).
        std::vector<int> starts, farStarts;
        for (GConnector* connector : from)
            for (GLaneConnector* lc : connector ? connector->gLaneConnectors() : QList<GLaneConnector*>()) {
                if (!lc)
                    continue;
                appendToLaneStarts(lc, starts);
                for (GLane* after : lanesAfter(lc)) {
                    const GLink* afterLink = after->gLink();
                    if (after->length() >= lookAcross || !afterLink)
                        continue;
                    for (GConnector* next : afterLink->mlToGConnector)
                        for (GLaneConnector* far : next ? next->gLaneConnectors() : QList<GLaneConnector*>())
                            if (far)
                                appendToLaneStarts(far, farStarts);
                }
            }
        sortUnique(starts);
        sortUnique(farStarts);
        road.starts = static_cast<int>(mRoadObjects.size());
        mRoadObjects.insert(mRoadObjects.end(), starts.begin(), starts.end());
        road.farStarts = static_cast<int>(mRoadObjects.size());
        mRoadObjects.insert(mRoadObjects.end(), farStarts.begin(), farStarts.end());
        road.end = static_cast<int>(mRoadObjects.size());
    };
    const size_t roads = static_cast<size_t>(linkCount + connectors.size());
    mRoads.reserve(roads);
    size_t slotCount = 16;
    while (slotCount < 2 * roads)
        slotCount *= 2;
    mSlots.assign(slotCount, Slot());
    for (int i = 0; i < linkCount; ++i) {
        GLink* link = links.at(i);
        Road road;
        road.link = true;
        road.own = i;
        road.startJunction = startJunction[static_cast<size_t>(i)];
        road.length = shortestLane[static_cast<size_t>(i)];
        road.through = -1;
        for (GConnector* connector : qAsConst(link->mlToGConnector)) {
            for (GLaneConnector* laneConnector : connector ? connector->gLaneConnectors() : QList<GLaneConnector*>())
                if (laneConnector && (road.through < 0 || laneConnector->length() < road.through))
                    road.through = laneConnector->length();
        }
        road.through = std::max(road.through, 0.0);
        road.laneStarts = firstLaneStart[static_cast<size_t>(i)];
        road.laneCount = firstLaneStart[static_cast<size_t>(i) + 1] - road.laneStarts;
        fillJunction(endJunction[static_cast<size_t>(i)], connectorsFrom[static_cast<size_t>(i)], road);
        indexRoad(static_cast<const ISection*>(link), static_cast<int>(mRoads.size()), road.own);
        mRoads.push_back(std::move(road));
    }
    for (GConnector* connector : qAsConst(connectors)) {
        if (!connectorEnd.contains(connector))
            continue;
        Road road;
        road.own = junction(connectorEnd.value(connector));
        fillJunction(road.own, none, road);
        indexRoad(static_cast<const ISection*>(connector), static_cast<int>(mRoads.size()), road.own);
        mRoads.push_back(std::move(road));
    }
    mObjectCount = mStartBase + static_cast<int>(mStartOfLane.size());
}

int JunctionAdjacency::startObjectOf(long laneId) const
{
    const auto found = mStartOfLane.find(laneId);
    return found != mStartOfLane.end() ? found->second : -1;
}

const ISection* JunctionAdjacency::roadWhileNoneMoves(const VehicleDriving* driving)
{
    // Nothing writes the road now, so the one field is read as its stepping thread reads it,
    // without copying the whole position between two reads of its sequence counter.
    return driving->motion().ownRoad();
}

int JunctionAdjacency::objectOf(const ISection* road) const
{
    // From the slot: the neighbours' roads are looked up without reading their records.
    const Slot* slot = slotOf(road);
    return slot ? slot->own : -1;
}

JunctionAdjacency::Distances JunctionAdjacency::distancesNow()
{
    Distances distances;
    distances.margin = NetUnits::metresToPixels(kMarginMetres);
    distances.lookAcross = NetUnits::metresToPixels(kLookAcrossMetres);
    return distances;
}

double JunctionAdjacency::stepSeconds()
{
    // As VehicleDriving::nextPoint: n sub-steps of 1/A/n s (or of the last batch's wall time).
    return RunContext::byCpuTime() ? RunContext::lastStepMSecs() / 1000.0
                                     : 1.0 / std::max(1, RunContext::accuracy());
}

// Why the vehicle's own step moves it no farther than (M + a T) T along its roads, where T is the
// step's time, M the largest of 0 and its speeds motion().previousSpeed() and motion().speed() before the step and
// a the largest of 0, |mMaxAcce| and -2 mDesirDece of its record:
// - The step is n sub-steps of h = T / n. Each moves the vehicle by max(0, (p + c) h / 2), p and
//   c being motion().previousSpeed() and motion().speed() after its speed update (VehicleDriving::runSubStep); the
//   distance in road and the driven distance grow by exactly that. A lane change's landing and a
//   trace re-measure the distance in road besides; the reach's margin covers that.
// - Each sub-step updates the speed at most once: through VehicleSpeeds::advance(acce) (plain tracing,
//   the lamp reactions, a bus's station approach), which sets p to the speed c0 at its start
//   (raised to 0 by the plain tracing) and c to at most max(0, max(c0, 0) + acce h) (the braking
//   limit only raises a negative acce to a value not above 0, advancedSpeed adds acce h and then
//   only lowers, the deceleration cap keeps c at most at max(c0, 0) + acce h); or not at all (a
//   lamp of an unknown colour), which keeps p and c. A speed that is not a number becomes 0.
// - Every acce handed to VehicleSpeeds::advance is at most a:
//   - each car-following law (intelligent driver, virtual lane, optimal velocity, Wiedemann 74
//     and 99) ends in storeLimitedIdmResult or optionalFinalLimits, which cut it to the record's
//     mMaxAcce and replace a value that is not finite by -2 mDesirDece; a law that hands over to
//     the default one ends there too. The plug-in resets inside the laws only change their
//     inputs, before that cut;
//   - the stop approach (vdst::stopApproach, red and amber lamps, bus stations) is z |mMaxAcce|
//     with z <= 1 or at most 0, amber's clearing acceleration is used only when it is at most
//     |mMaxAcce|, and the remaining cases (0, -|mDesirDece|, -2 |mDesirDece|, a minimum with one
//     of these) are not above them;
//   - the virtual-lane cap at the maximum speed only lowers it, a caution's -|mDesirDece| is not
//     above 0.
// - So with M_i the largest of 0, p and c after sub-step i (M_0 = M): M_i <= M_(i-1) + a h, the
//   sub-step moves at most M_i h, and the step at most sum_i (M + i a h) h = M T + a T^2 (n+1)/2n.
// Left out, and so given the common bound (StepLimit::of): the plug-in hooks whose answers set
// the acceleration or the speed or take the movement over (calcAcce, reSetAcce, reSetSpeed,
// nextPoint), when the run's hook table has them (a native plug-in has all of them there), and the
// models, whose hooks do the same (calcAcce, reSetSpeed, beforeNextPoint, leaveOffChangingTrace).
// The other hooks' answers change only what the laws start from (desired speed, following type
// and parameters, the gap), a maximum speed in force (which only lowers) or what is done after
// the movement. A script is a plug-in with its own hook table.
namespace {
// stepBoundOf, inline in the plan's per-vehicle limit.
inline double boundOfStep(const VehicleDriving* driving, double batchSeconds)
{
    const Vehicle* record = driving ? driving->vehicleRecord() : nullptr;
    if (!record || !(batchSeconds >= 0))
        return -1;
    const double previous = driving->motion().previousSpeed(), current = driving->motion().speed();
    if (!std::isfinite(previous) || !std::isfinite(current) || !std::isfinite(record->mMaxAcce) ||
        !std::isfinite(record->mDesirDece))
        return -1;
    const double speed = std::max({0.0, previous, current});
    const double acceleration = std::max({0.0, std::abs(record->mMaxAcce), -2 * record->mDesirDece});
    const double bound = (speed + acceleration * batchSeconds) * batchSeconds;
    // Room for the rounding of the sub-steps' sums.
    return std::isfinite(bound) ? bound * (1 + 1e-9) : -1;
}

inline double limitOf(const JunctionAdjacency::StepLimit& limit, const VehicleDriving* d)
{
    if (!limit.perVehicle || !d)
        return limit.common;
    // The step asks the driving's simulator through the driving's table (the vehicle and its
    // driving take the same one when the trip starts); a simulator that is not the run's is
    // asked everything.
    if (d->plugin().simulator() &&
        (d->plugin().simulator() != limit.runSimulator || d->plugin().overrides(SimulatorHook::calcAcce) ||
         d->plugin().overrides(SimulatorHook::reSetAcce) || d->plugin().overrides(SimulatorHook::reSetSpeed) ||
         d->plugin().overrides(SimulatorHook::nextPoint)))
        return limit.common;
    const double bound = boundOfStep(d, limit.batchSeconds);
    return bound >= 0 ? bound : limit.common;
}
} // namespace

double JunctionAdjacency::stepBoundOf(const VehicleDriving* driving, double batchSeconds)
{
    return boundOfStep(driving, batchSeconds);
}

double JunctionAdjacency::StepLimit::of(GVehicle* vehicle) const
{
    return limitOf(*this, vehicle ? vehicle->driver() : nullptr);
}

bool JunctionAdjacency::reachOf(GVehicle* vehicle, const StepLimit& limit, const Distances& distances, Reach& reach) const
{
    return reachOf(vehicle, limitOf(limit, vehicle->driver()), distances, reach);
}

void JunctionAdjacency::prefetchForPlan(GVehicle* const* items, int count, int k) const
{
    if (k + 16 < count)
        if (const GVehicle* vehicle = items[k + 16])
            vehicle->prefetchListFields(); // its driving record and started flag
    if (k + 8 < count)
        if (const GVehicle* vehicle = items[k + 8])
            if (const VehicleDriving* d = vehicle->driver()) {
                __builtin_prefetch(d); // its head: the vehicle record's pointer
                __builtin_prefetch(&d->motion());
                __builtin_prefetch(&d->neighbours().record());
                __builtin_prefetch(&d->neighbours().record().mpRRear); // the record may span two lines
                d->motion().prefetchDynamics();
                d->motion().prefetchPreviousSpeed();
                d->motion().prefetchLanePlace();
                d->motion().prefetchVirtualLane();
                d->plugin().prefetchSimulator();
            }
    if (k + 4 < count)
        if (const GVehicle* vehicle = items[k + 4])
            if (const VehicleDriving* d = vehicle->driver()) {
                if (!mSlots.empty())
                    if (const ISection* road = roadWhileNoneMoves(d))
                        __builtin_prefetch(&mSlots[roadSlotOf(road, mSlots.size() - 1)]);
                if (const Vehicle* record = d->vehicleRecord())
                    __builtin_prefetch(&record->mMaxAcce);
                const NeighborVehicle& neighbours = d->neighbours().record();
                for (const GVehicle* other :
                     {neighbours.mpFront.load(), neighbours.mpRear.load(), neighbours.mpLFront.load(),
                      neighbours.mpLRear.load(), neighbours.mpRFront.load(), neighbours.mpRRear.load()})
                    if (other)
                        other->prefetchListFields();
            }
    // The neighbours' records are read as reachOf reads them: only for a vehicle on a known road.
    if (k + 2 < count)
        if (const GVehicle* vehicle = items[k + 2])
            if (const VehicleDriving* d = vehicle->driver())
                if (const Slot* slot = slotOf(roadWhileNoneMoves(d))) {
                    const Road& road = mRoads[static_cast<size_t>(slot->index)];
                    __builtin_prefetch(&road.link);
                    __builtin_prefetch(&road.through);
                    const NeighborVehicle& neighbours = d->neighbours().record();
                    for (const GVehicle* other :
                         {neighbours.mpFront.load(), neighbours.mpRear.load(), neighbours.mpLFront.load(),
                          neighbours.mpLRear.load(), neighbours.mpRFront.load(), neighbours.mpRRear.load()})
                        if (const VehicleDriving* od = other ? other->driver() : nullptr)
                            __builtin_prefetch(&od->motion());
                }
}

// Why the step of a vehicle on link L reads nothing of the junction J that L comes from (the
// lane connectors of J and the vehicles on them) once the vehicle's back is the margin past L's
// start, and why leaving J out of such a reach keeps every order the plan kept with it:
// - The vehicle searches are the lane lists of L's lanes (the rear, front and side searches of
//   the neighbours, a lane change's gaps, the strips of a virtual lane): a lane list holds the
//   vehicles registered on L, and a vehicle coming off a lane connector of J is taken off the
//   connector's lists and registered on L in the step that brings it onto L, so no search of
//   L's lists meets a vehicle on J.
// - The lane-connector lists a vehicle on a link reads are those of the connectors leaving L (a
//   leader on a lane connector ahead, a strip's leader in the connector ahead, the route's look
//   at the next roads): objects ahead, named when the vehicle is near L's end. The merging and
//   crossing searches answer nothing for a vehicle on a link; a vehicle not yet started reads
//   the lists of its own start link.
// - A vehicle on J that another one found in an earlier step stands in its neighbour record,
//   whose roads the reach names whatever the distance (reachOf).
// - The plug-in hook a run's every vehicle step calls (afterStep) reads that vehicle. The lane
//   connectors' points are read, but the network's shape does not change during a run.
// - A plug-in hook that moves the vehicle to another lane of its link inside the step
//   (IVehicleDriving::moveToLane) writes the lists of that link, which the reach writes; the
//   records, rebuilt between batches, still name the vehicle by the lane it stood on at the
//   rebuild, whose start it writes. No reach can name a move onto another road (or of another
//   vehicle) in advance: such a move waits for the end of the batch, where the manager makes it
//   in a fixed order while no vehicle is driven (StepMoves), so no step writes that road.
// A vehicle whose back may still lie across a lane connector of J (its reference point less than
// its length plus kMarginMetres from L's start: the margin covers a distance re-measured at a
// lane change's landing), or that is on a virtual lane, keeps J all the same.
// The order: every vehicle that writes J is on J (its reach writes the links leaving J, L among
// them, and every vehicle on L writes L: that pair still meets on L) or on a link ending at J
// within maxStep + margin of its end. Such a vehicle reads of L only the nearest-to-start records
// of L's lanes (and of the lane connectors into them) and the vehicles they name (reachOf), and
// meets a vehicle named there on the start of that vehicle's lane; with any other vehicle on L
// past the margin its step touches nothing in common, so that pair needs no order.
bool JunctionAdjacency::startJunctionRead(const VehicleDriving* driving, const Distances& distances)
{
    const Vehicle* record = driving->vehicleRecord();
    if (!record || driving->motion().virtualLaneIndex() >= 0)
        return true;
    const double back = driving->motion().distanceInRoad() - record->mLength;
    // A back that is not a number keeps the junction.
    return !(back >= distances.margin);
}

bool JunctionAdjacency::neighboursOnKnownRoads(GVehicle* vehicle) const
{
    // A vehicle on a road the adjacency does not know has no reach whatever its neighbours; it is
    // not looked up here (the answer then only asks the plan to find that out itself).
    const VehicleDriving* d = vehicle->driver();
    if (!d)
        return true;
    const ISection* const ownRoad = roadWhileNoneMoves(d);
    const NeighborVehicle& neighbours = d->neighbours().record();
    for (const GVehicle* other : {neighbours.mpFront.load(), neighbours.mpRear.load(), neighbours.mpLFront.load(),
                                  neighbours.mpLRear.load(), neighbours.mpRFront.load(), neighbours.mpRRear.load()}) {
        if (!other)
            continue;
        const VehicleDriving* od = other->driver();
        const ISection* const otherRoad = od ? roadWhileNoneMoves(od) : nullptr;
        if (otherRoad != ownRoad && objectOf(otherRoad) < 0)
            return false;
    }
    return true;
}

bool JunctionAdjacency::reachOf(GVehicle* vehicle, double maxStep, Reach& reach) const
{
    return reachOf(vehicle, maxStep, distancesNow(), reach);
}

// Inline in reachOf: called for every link vehicle a record may name.
inline void JunctionAdjacency::appendNamedStarts(const Road& road, const VehicleDriving* driving, std::vector<int>& writes) const
{
    const int* const lanes = mLaneStarts.data() + road.laneStarts;
    const auto append = [&](int number) {
        if (number >= 0 && number < road.laneCount && lanes[number] >= 0)
            writes.push_back(lanes[number]);
    };
    const int number = driving->motion().laneNumber();
    if (number < 0 || number >= road.laneCount) {
        for (int other = 0; other < road.laneCount; ++other)
            append(other);
        return;
    }
    append(number);
    // A lane change that has switched the lane number keeps the vehicle listed in its old lane
    // for a while.
    if (driving->laneChanger().laneSwitchedOnTrace()) {
        append(number - 1);
        append(number + 1);
    }
}

// Why a vehicle on a link writes the whole link and not only its lane. What the step of a lane's
// front-most vehicle (a lane leader, the manager's list) writes of the link: its own state
// (position, segment, distance, speeds, its lane number, switched a quarter of the way through a
// lane change, and its neighbour record), and once it leaves the link the link's lane lists (it is
// taken out of each and the changed list published), the link's set of registered vehicles and the
// lane marks; and it may ask the vehicle behind it on a lane beside it to give way (that vehicle's
// lane changer is written). What it reads of the link at full refresh (every step at efficiency level 1): the
// list of the lane at its current lane number (the front and rear searches) and the lists of the
// lanes beside it (the side searches, and a lane change's gaps), with the positions of the
// vehicles each search passes over. The side search of a leader measures the front-most vehicle
// of the lane beside it, that lane's leader, whenever it stands behind the searcher or is the
// first vehicle of that lane ahead of it; the other leader's step moves that vehicle or takes it
// off the list, and the search then finds another gap or another vehicle. So the leaders of two
// adjacent lanes each read what the other writes, and after a lane-number switch in the step the
// searches look one lane farther: a record per lane could free two leaders of one link only when
// two or more lanes lie between them, which no link of three lanes or fewer has (the grid's links
// have two).
//
// Why the look across a junction J from a link L reads only the junction and the starts of the
// to-lanes of L's lane connectors, and not the links leaving J (for a vehicle on L that is not on a
// virtual lane). A lane's start stands for the lane id: the records of the lanes are kept by id,
// and a lane connector's list takes the vehicles of every lane connector with its two lane ids.
// What the step of such a vehicle reads beyond its link and its neighbours' roads, call by call:
// - The front search past its lane's end (distanceInSameLaneFront, within 30 m of it): the
//   lane connector it has chosen, or else the one the route following chooses from its lane, both
//   lane connectors from L's lanes, so of L's connectors (entering L clears the position's lane
//   connector); the nearest-to-start record of that lane connector; when
//   that names none and the lane connector is shorter than 30 m, the record of its to-lane
//   (distanceNearestToStartInLaneConnector); across a to-lane short enough (less than 30 m with
//   the rest), the records of the lane connectors leaving that to-lane of its link's only
//   connector (nearestToStartLeavingLane). The vehicle found becomes the leader the rest of the
//   step reads (its speed, length, position, lane change).
// - The leader past the end from the lane connectors' records (calcVehicleExportFront): the
//   records of L's lane connectors from its lane. The choice of the lane connector ahead
//   (chooseLaneConnector): the records' distances only, fixed for the batch.
// - The lane connectors' lists and the merging and crossing searches: J's (vehicles on J).
// - The leaders' chains (VehicleSpeeds::averageAhead) stay on the road of the vehicle they start from, a
//   neighbour, whose road the reach names; the three-vehicle chain of a free lane change runs
//   only more than 100 m before the end, where no leader is found beyond it; the lane change's
//   look at the leader's own leader and its yield flag only for a leader on the vehicle's link or
//   on a lane connector.
// A step that enters J's lane connectors (rest < maxStep + margin) enters one of L's and reads,
// from there, the lane connector's list, the record of the lane after it (the to-link's lane of
// its to-lane id, distanceInSameLaneConnectorFront) and, across a short lane, the records of the
// lane connectors leaving it: J again, and the same records. The records read are thus those of
// the to-lanes of L's lane connectors, of the lane connectors themselves, and past a to-lane
// shorter than the look across, of the lane connectors leaving it: the starts the link's run
// names (Road::starts, farStarts), whichever lane the vehicle is on or moves to in the step. A
// step through J lands on such a to-lane and may switch lanes on its link before it looks past
// that link's end, so the far starts are those of every lane connector leaving the link. Only
// the strips of a virtual lane read the lists of the lanes after a lane connector, so a vehicle on
// one reads those links.
// The records are written only by the lane-list and lane-connector-list rebuilds between batches,
// never while a list is driven. A vehicle a record names changes within the list only by its own
// step (the yield flag another vehicle may set is read as above only of a leader on the vehicle's
// own road or a connector), and it writes the starts of the lanes whose lists may hold it, those
// of its link at its lane number and, while a lane change has switched that number, at the numbers
// beside it (appendNamedStarts; VehicleSupervisor::mayBeNearestToStart says which vehicles):
// - One named by the record of lane id X was in the list of a lane of id X at the rebuild, and a
//   lane leader is not stepped between the rebuild and its list: it is still on that link with
//   the lane number the rebuild saw. The rebuild lists a vehicle at its lane number, and a lane
//   changer whose number is switched also at the number it came from, one beside it; either way
//   it writes the start of X.
// - One named by the record of a lane connector C of J was on a lane connector with C's two lane
//   ids at the rebuild and has since made at most the one step of the connector list; a leader
//   now is on that lane connector's to-link, which leaves J. Entering it took the lane number of
//   the to-lane, of C's to-lane id, and the step changes a lane number on a link only on a lane
//   change's trace, which sets the switched flag (and going back to the lane it set out from
//   clears it). So it writes the start of C's to-lane id, which a reader of C's record reads.
// So each vehicle the look across may read is ordered with it through a lane start, and the
// leaders that no record of those lanes names are left free of it: among them a vehicle named only
// by the records of a lane of a link after J that none of L's lane connectors leads to.
// Why a step that may go through a junction J onto a link short enough to be looked across has no
// reach. Landed on such a link M, the vehicle looks past M's end as a vehicle near M's end does:
// the records of M's lane connectors and their to-lanes (M's starts), and past a to-lane short
// enough, the records of the lane connectors leaving that lane's link (M's far starts), one
// junction beyond the junctions the reach reads. Those objects belong to M's run, not to the run
// of the road the vehicle steps from. Such vehicles are few where links are long (every link of
// the grid is longer than the look across) and are driven in list order.
bool JunctionAdjacency::reachOf(GVehicle* vehicle, double maxStep, const Distances& distances, Reach& reach) const
{
    reach.writes.clear();
    reach.reads.clear();
    VehicleDriving* d = vehicle->driver();
    const ISection* const ownRoad = d ? roadWhileNoneMoves(d) : nullptr;
    const int index = roadIndexOf(ownRoad);
    if (index < 0)
        return false;
    const Road& road = mRoads[static_cast<size_t>(index)];
    reach.writes.push_back(road.own);
    // A few objects at a time: appended one by one (a range insert is a long general path).
    const int* const ahead = mRoadObjects.data();
    const auto append = [ahead](std::vector<int>& to, int first, int last) {
        for (int i = first; i < last; ++i)
            to.push_back(ahead[i]);
    };
    auto through = [&]() {
        append(reach.writes, road.ahead, road.beyond);
        append(reach.reads, road.beyond, road.starts);
    };
    // The neighbours found in earlier steps may be read before they are looked up again. Most
    // share the vehicle's road, which it writes: they name nothing more (a plan takes an object
    // a reach writes and reads as written). Of the others, one on the road the neighbour before
    // it named adds nothing either.
    bool neighbourElsewhere = false;
    int lastElsewhere = -1;
    const NeighborVehicle& neighbours = d->neighbours().record();
    for (GVehicle* other : {neighbours.mpFront.load(), neighbours.mpRear.load(), neighbours.mpLFront.load(),
                            neighbours.mpLRear.load(), neighbours.mpRFront.load(), neighbours.mpRRear.load()}) {
        VehicleDriving* od = other ? other->driver() : nullptr;
        const ISection* const otherRoad = od ? roadWhileNoneMoves(od) : nullptr;
        if (otherRoad == ownRoad)
            continue;
        const int object = objectOf(otherRoad);
        if (object >= 0) {
            if (object != road.own && object != lastElsewhere) {
                reach.reads.push_back(object);
                lastElsewhere = object;
                neighbourElsewhere = true;
            }
        } else if (other && other->isStarted()) {
            return false; // a running vehicle on a road of no known junction
        }
    }
    if (!road.link) {
        // On a connector the vehicle may land on any link leaving its junction (landsShort).
        if (road.shortLeaving)
            return false;
        through();
        return true;
    }
    // A vehicle a nearest-to-start record may name is what a look across from the links before
    // reads of the starts of the lanes whose lists may hold it.
    if (RunContext::vehicles().mayBeNearestToStart(vehicle))
        appendNamedStarts(road, d, reach.writes);
    // The junction the link comes from only while the vehicle may still lie across it
    // (startJunctionRead says why a vehicle farther on reads nothing of it).
    if (startJunctionRead(d, distances))
        reach.reads.push_back(road.startJunction);
    // Metres left on the link; a vehicle on a virtual lane looks along its path whatever the
    // distance, so it counts as at the end.
    const double rest = d->motion().virtualLaneIndex() >= 0 ? 0.0 : road.length - d->motion().distanceInRoad();
    const double margin = distances.margin;
    if (rest + road.through < maxStep + margin) {
        if (road.shortLeaving)
            return false; // landsShort
        through();
    } else if (rest < maxStep + margin)
        reach.writes.push_back(road.endJunction);
    // Near its end (or following a vehicle beyond it) a vehicle looks at the junction's lane
    // connectors and the starts of the lanes its link's lane connectors lead to, across a short one
    // to the junction at its end and the starts after that: the links themselves only from a
    // virtual lane.
    if (neighbourElsewhere || rest < distances.lookAcross + maxStep + margin) {
        if (d->motion().virtualLaneIndex() >= 0) {
            append(reach.reads, road.ahead, road.shortLeaving ? road.starts : road.beyond);
        } else {
            reach.reads.push_back(road.endJunction);
            if (road.shortLeaving)
                append(reach.reads, road.beyond, road.starts);
        }
        append(reach.reads, road.starts, road.end);
    }
    return true;
}
