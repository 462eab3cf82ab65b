// The registry's neighbour and gap queries: which vehicle is ahead of or behind a vehicle or a
// point on a lane or lane connector, on the lanes beside it, and how far away it is. A thread
// stepping a vehicle searches a lane's list where it is published (no lock, no copy); other
// threads search copies taken under the list lock (the rebuild between batches replaces them).
#include <QPolygonF>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>

#include "DrivingShorthands.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GeometryTools.h"
#include "ISection.h"
#include "NetUnits.h"
#include "RunImage.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace vsq {
using drivingshorthands::m2p;

RoadAndSegmIndex positionOf(GVehicle* vehicle)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    return d ? d->roadAndSegm() : RoadAndSegmIndex();
}

// positionOf(vehicle).mpRoad without the copy of the rest of the position.
ISection* roadOf(GVehicle* vehicle)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    return d ? d->getCurrRoad() : nullptr;
}

bool onLink(const RoadAndSegmIndex& position)
{
    return position.mpRoad && position.mpRoad->isLink();
}

bool onConnectorRoad(ISection* road)
{
    return road && !road->isLink();
}

bool onConnector(const RoadAndSegmIndex& position)
{
    return onConnectorRoad(position.mpRoad);
}

GLink* linkOf(ISection* road)
{
    return runimage::gLink(road);
}

// The link's lane at `index` (its own lane list: no copy of it in every query), or null.
GLane* laneAt(GLink* link, int index)
{
    return link && index >= 0 && index < link->mlGLane.size() ? link->mlGLane.at(index) : nullptr;
}

// The lane of the vehicle's link at its lane number plus offset, or null.
GLane* laneWithOffset(GVehicle* vehicle, const RoadAndSegmIndex& position, int offset)
{
    GLink* link = linkOf(position.mpRoad);
    if (!link || !vehicle->driver())
        return nullptr;
    return laneAt(link, vehicle->driver()->motion().laneNumber() + offset);
}

GLane* toLaneOf(GLaneConnector* laneConnector)
{
    return laneConnector ? laneConnector->toGLane() : nullptr;
}

long laneId(ILane* lane)
{
    return lane ? lane->id() : 0;
}

// A vehicle's position along the lane, measured from its own segment index: the point its
// lane-change trace keeps while it changes lanes, else its position.
double positionOnLane(GVehicle* vehicle, GLane* lane)
{
    // The segment index alone: the queries measure every vehicle they pass over on a list.
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    if (!d) {
        int segment = RoadAndSegmIndex().mSegmIndex;
        return lane->distToFirstPoint(vehicle->vertPoint(), segment, true);
    }
    int segment = d->motion().segmentIndex();
    // GVehicle::vertPoint() of a vehicle with a driving state, without the call.
    const Trace& trace = d->laneChanger().trace();
    const QPointF point = trace.points().isEmpty() ? QPointF(d->motion().x(), d->motion().y()) : trace.vertPoint();
    return lane->distToFirstPoint(point, segment, true);
}

// Positions along one lane (positionOnLane) of vehicles of one list, each measured once: the front
// and the rear search of a side probe mostly the same vehicles. Room for the probes of a list of
// some thousands of vehicles without an allocation.
class LanePositions
{
public:
    explicit LanePositions(GLane* lane) : mpLane(lane) {}
    double of(GVehicle* vehicle)
    {
        for (const Known& known : mKnown)
            if (known.vehicle == vehicle)
                return known.position;
        const double position = positionOnLane(vehicle, mpLane);
        mKnown.append({vehicle, position});
        return position;
    }
    // Takes the vehicle's position as measured already: positionOnLane on the same lane.
    void know(GVehicle* vehicle, double position) { mKnown.append({vehicle, position}); }
    GLane* lane() const { return mpLane; }

private:
    struct Known
    {
        GVehicle* vehicle;
        double position;
    };
    GLane* mpLane;
    QVarLengthArray<Known, 32> mKnown;
};

const GeometryTools& geometry()
{
    static const GeometryTools tools;
    return tools;
}

// The outgoing connector of the lane's link when it has exactly one, else null.
GConnector* onlyOutgoingConnector(GLane* lane)
{
    // The link's own list, not a copy made for the question.
    GLink* link = lane ? lane->gLink() : nullptr;
    return link && link->mlToGConnector.size() == 1 ? link->mlToGConnector.first() : nullptr;
}
} // namespace vsq

// ---------------------------------------------------------------------------------------------
// Front
// ---------------------------------------------------------------------------------------------

GVehicle* VehicleSupervisor::distanceNearestInFront(GVehicle* vehicle, double& dist, bool crossSections)
{
    // The position is read once for the search and the lane lists: the thread stepping the vehicle
    // is the one that moves it, and nothing here does.
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    if (vsq::onLink(position))
        return distanceInSameLaneFront(vehicle, position, dist, crossSections);
    if (vsq::onConnector(position)) {
        // Every tenth batch of a vehicle's life the linear scan repairs a stale list index.
        if ((vehicle->currBatchNumber() - long(vehicle->driver()->times().startBatch())) % 10 == 1)
            return distanceInSameLaneConnectorFront2(vehicle, dist, crossSections);
        return distanceInSameLaneConnectorFront(vehicle, dist, crossSections);
    }
    dist = vsq::m2p(1000);
    return nullptr;
}

GVehicle* VehicleSupervisor::distanceInSameLaneFront(GVehicle* vehicle, double& dist, bool crossSections)
{
    return distanceInSameLaneFront(vehicle, vsq::positionOf(vehicle), dist, crossSections);
}

GVehicle* VehicleSupervisor::distanceInSameLaneFront(GVehicle* vehicle, const RoadAndSegmIndex& position, double& dist,
                                                     bool crossSections)
{
    dist = vsq::m2p(1000);
    if (!vsq::onLink(position))
        return nullptr;
    VehicleDriving* d = vehicle->driver();
    GLane* lane = vsq::laneWithOffset(vehicle, position, 0);
    if (!lane)
        return nullptr;
    // The vehicle's distance along its lane as its driving state measures it: the same lane, point
    // and segment, and for the stepping thread an answer kept until the vehicle moves, which the
    // look past the lane's end below asks for again.
    const double own = d->distToStartPoint(false, true);

    // The list lGVehicleInSameLane(vehicle) gives: that of this lane (the link's lane at the
    // vehicle's lane number; the repair of a vehicle registered on no section changes neither).
    repairUnregistered(vehicle, position);
    QList<GVehicle*> copy;
    const QList<GVehicle*>& listed = laneList(lane, copy);
    if (!listed.contains(vehicle))
        return nullptr;
    // No search along a bus stop's trace among the vehicles on traces: it asks for a finished
    // lane change in the vehicle's trace history, and the landing on the target lane keeps no
    // history (it clears the trace), so it would never run.
    const QList<GVehicle*>& list = listed;
    GVehicle* found = nullptr;
    if (d->laneChanger().tracingType() != 0 && d->laneChanger().laneSwitchedOnTrace()) {
        double best = std::numeric_limits<double>::max();
        for (GVehicle* c : qAsConst(list)) {
            if (c == vehicle || c->driver()->stall().standsIn())
                continue;
            const double gap = c->driver()->distToStartPoint(false, true) - own;
            if (gap > 0 && gap < best) {
                best = gap;
                found = c;
            }
        }
        if (found)
            dist = best;
    } else {
        const int start = vehicle->listIndex() - 1;
        if (start >= 0 && start < list.size()) {
            for (int i = start; i >= 0; --i) {
                GVehicle* c = list.at(i);
                if (c->driver()->busStop().inStationZone() || c->driver()->stall().standsIn())
                    continue;
                found = c;
                dist = c->driver()->distToStartPoint(false, true) - own;
                break;
            }
            if (!found)
                dist = 10000; // scene units: every vehicle ahead stands at a bus stop
        }
    }

    // Within 30 m of the lane's end the search goes on into the next lane connector and the
    // lane after it.
    if (found || !crossSections || !d->route().nextRoad())
        return found;
    const double rest = d->distToEndpoint(true, true);
    if (rest >= vsq::m2p(30))
        return found;
    GLaneConnector* lc = position.mpLaneConnector;
    if (!lc) {
        RoadAndSegmIndex chosen = position;
        d->route().chooseLaneConnector(chosen);
        lc = chosen.mpLaneConnector;
    }
    if (!lc)
        return found;
    if (vsq::laneId(lc->fromLane()) == lane->id()) {
        double d2 = 0;
        if (GVehicle* c = distanceNearestToStartInLaneConnector(lc, d2, true)) {
            dist = d->distToEnd(false) + d2;
            return c;
        }
    }
    GLane* toLane = vsq::toLaneOf(lc);
    GConnector* next = vsq::onlyOutgoingConnector(toLane);
    if (!toLane || !next || rest + lc->length() + toLane->length() >= vsq::m2p(30))
        return found;
    const NearestToStart nearest = nearestToStartLeavingLane(next, toLane);
    found = nearest.vehicle;
    const double best = nearest.distance;
    if (found)
        dist = toLane->length() + d->distToEnd(false) + lc->length() + best;
    return found;
}

NearestToStart VehicleSupervisor::nearestToStartLeavingLane(GConnector* connector, GLane* lane) const
{
    NearestToStart nearest;
    nearest.distance = std::numeric_limits<double>::max();
    for (ILaneConnector* iLc : connector->laneConnectors()) {
        GLaneConnector* other = runimage::gLaneConnector(iLc);
        if (!other || vsq::laneId(other->fromLane()) != lane->id())
            continue;
        const NearestToStart rec = laneConnectorNearestToStart(other);
        if (rec.vehicle && rec.distance < nearest.distance)
            nearest = rec;
    }
    return nearest;
}

namespace vsq {
// The lane after a lane connector: the to-link's lane with its to-lane id, else its to-lane.
GLane* laneAfter(GLaneConnector* lc)
{
    GConnector* connector = lc ? lc->gConnector() : nullptr;
    GLink* toLink = connector ? linkOf(connector->toSection()) : nullptr;
    const long toId = laneId(lc ? lc->toLane() : nullptr);
    // The link's own list: no copy of it in every query.
    if (toLink)
        for (GLane* lane : qAsConst(toLink->mlGLane))
            if (lane && lane->id() == toId)
                return lane;
    return toLaneOf(lc);
}
} // namespace vsq

GVehicle* VehicleSupervisor::distanceInSameLaneConnectorFront(GVehicle* vehicle, double& dist, bool crossSections)
{
    dist = vsq::m2p(1000);
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    if (!vehicle || !vehicle->isStarted() || !vsq::onConnector(position) || !position.mpLaneConnector)
        return nullptr;
    const QList<GVehicle*> list = lGVehileInSameGLC(position.mpLaneConnector);
    if (!list.contains(vehicle))
        return nullptr;
    VehicleDriving* d = vehicle->driver();
    const double own = d->distToStartPoint(false, true);

    // The list runs front-most first: the nearest vehicle ahead is the last one still ahead.
    GVehicle* found = nullptr;
    int index = vehicle->listIndex();
    if (index >= 0 && index < list.size() && list.at(index) == vehicle) {
        if (index > 0) {
            found = list.at(index - 1);
            dist = found->driver()->motion().distanceInRoad() - own;
        }
    } else {
        // A stale index: bisect for the boundary between the vehicles ahead and the others.
        int lo = 0, hi = list.size();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (list.at(mid)->driver()->motion().distanceInRoad() - own > 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int i = lo - 1; i >= 0 && !found; --i)
            if (list.at(i) != vehicle && vsq::onConnectorRoad(vsq::roadOf(list.at(i)))) {
                found = list.at(i);
                dist = found->driver()->motion().distanceInRoad() - own;
            }
    }
    if (found || !crossSections)
        return found;

    GLane* toLane = vsq::laneAfter(position.mpLaneConnector);
    if (!toLane)
        return nullptr;
    const double rest = d->distToEndpoint(false, true);
    double d2 = 0;
    if (GVehicle* c = distanceNearestToStartInLane(toLane, d2)) {
        dist = d2 + rest;
        return c;
    }
    GConnector* next = vsq::onlyOutgoingConnector(toLane);
    if (!next || toLane->length() + rest >= vsq::m2p(30))
        return nullptr;
    const NearestToStart nearest = nearestToStartLeavingLane(next, toLane);
    found = nearest.vehicle;
    const double best = nearest.distance;
    if (found)
        dist = toLane->length() + rest + best;
    return found;
}

GVehicle* VehicleSupervisor::distanceInSameLaneConnectorFront2(GVehicle* vehicle, double& dist, bool crossSections)
{
    dist = vsq::m2p(1000);
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    if (!vehicle || !vehicle->isStarted() || !vsq::onConnector(position) || !position.mpLaneConnector)
        return nullptr;
    const QList<GVehicle*> list = lGVehileInSameGLC(position.mpLaneConnector);
    if (!list.contains(vehicle))
        return nullptr;
    VehicleDriving* d = vehicle->driver();
    const double ownToEnd = d->distToEnd(true);
    GVehicle* found = nullptr;
    double best = std::numeric_limits<double>::max();
    for (GVehicle* c : list) {
        if (c == vehicle || !c->isStarted() || !vsq::onConnectorRoad(vsq::roadOf(c)))
            continue;
        const double gap = ownToEnd - c->driver()->distToEnd(false);
        if (gap > 0 && gap < best) {
            best = gap;
            found = c;
        }
    }
    if (found) {
        dist = best;
        return found;
    }
    if (!crossSections)
        return nullptr;
    GLane* toLane = vsq::laneAfter(position.mpLaneConnector);
    if (!toLane)
        return nullptr;
    const NearestToStart rec = laneNearestToStart(toLane);
    if (rec.vehicle)
        dist = rec.distance + ownToEnd;
    return rec.vehicle;
}

namespace vsq {
// A listed vehicle's distance along its lane as its driving state measures it
// (distToStartPoint(false, true)). Off a lane-change trace and on the list's lane at its lane
// number, that is the projection the positions measure (the same lane, point and segment), and it
// is taken from them.
double drivenAlong(GVehicle* c, LanePositions& at)
{
    VehicleDriving* d = c->driver();
    if (d->laneChanger().trace().points().isEmpty()) {
        ISection* road = roadOf(c);
        if (road && road->isLink() &&
            drivingshorthands::laneOfLink(road->castToLink(), d->motion().laneNumber()) == at.lane())
            return at.of(c);
    }
    return d->distToStartPoint(false, true);
}

// The nearest listed vehicle ahead of position p of the lane: the last of the front-most-first
// list beyond p, passing over vehicles whose trace is of kind 3 or 4. Leaves dist alone when
// there is none.
GVehicle* frontOf(const QList<GVehicle*>& list, LanePositions& at, double p, double& dist)
{
    // First listed vehicle not beyond the point; the one just before it is the candidate.
    const auto bound = std::partition_point(list.begin(), list.end(), [&](GVehicle* c) { return at.of(c) > p; });
    for (int i = int(bound - list.begin()) - 1; i >= 0; --i) {
        GVehicle* c = list.at(i);
        const int kind = c->driver()->laneChanger().trace().kind();
        if (kind == 3 || kind == 4)
            continue;
        dist = drivenAlong(c, at) - p;
        return c;
    }
    return nullptr;
}
} // namespace vsq

GVehicle* VehicleSupervisor::distanceInSameLaneFront(GLane* lane, QPointF point, double& dist, GVehicle* hint,
                                                     int segmentIndex)
{
    Q_UNUSED(hint);
    dist = vsq::m2p(1000);
    if (!lane)
        return nullptr;
    int segment = segmentIndex;
    const double p = lane->distToFirstPoint(point, segment, true);
    vsq::LanePositions at(lane);
    return vsq::frontOf(lGVehicleInSameLane(lane), at, p, dist);
}

// ---------------------------------------------------------------------------------------------
// Rear
// ---------------------------------------------------------------------------------------------

namespace vsq {
// The nearest listed vehicle behind position p of the lane (other than self): the first of the
// front-most-first list whose position is below p. A vehicle at a bus stop ends the search
// unless those count. Positions that cannot be measured on the lane fall back to the
// vehicle's distance in road.
GVehicle* rearOf(const QList<GVehicle*>& list, LanePositions& at, double p, GVehicle* self, bool includeBusStopVehicles,
                 double& dist)
{
    auto measured = [&](GVehicle* c) {
        const double m = at.of(c);
        return m < 0 ? c->driver()->motion().distanceInRoad() : m;
    };
    const auto bound = std::partition_point(list.begin(), list.end(), [&](GVehicle* c) { return measured(c) >= p; });
    for (auto it = bound; it != list.end(); ++it) {
        GVehicle* c = *it;
        if (c == self)
            continue;
        if (c->driver()->busStop().inStationZone() && !includeBusStopVehicles)
            return nullptr;
        dist = p - measured(c);
        return c;
    }
    return nullptr;
}
} // namespace vsq

GVehicle* VehicleSupervisor::distanceInSameLaneRear(GLane* lane, QPointF point, double& dist, GVehicle* hint,
                                                    int segmentIndex, bool includeBusStopVehicles)
{
    Q_UNUSED(hint);
    dist = vsq::m2p(1000);
    if (!lane)
        return nullptr;
    int segment = segmentIndex;
    const double p = lane->distToFirstPoint(point, segment, true);
    vsq::LanePositions at(lane);
    return vsq::rearOf(lGVehicleInSameLane(lane), at, p, nullptr, includeBusStopVehicles, dist);
}

GVehicle* VehicleSupervisor::distanceInSameLaneRear(GVehicle* vehicle, GLane* lane, double& dist, GVehicle* hint,
                                                    int segmentIndex, bool includeBusStopVehicles)
{
    Q_UNUSED(hint);
    dist = vsq::m2p(1000);
    if (!lane || !vehicle)
        return nullptr;
    int segment = segmentIndex;
    const double p = lane->distToFirstPoint(vehicle->vertPoint(), segment, true);
    vsq::LanePositions at(lane);
    QList<GVehicle*> copy;
    return vsq::rearOf(laneList(lane, copy), at, p, vehicle, includeBusStopVehicles, dist);
}

GVehicle* VehicleSupervisor::distanceInSameLaneRear(GVehicle* vehicle, double& dist)
{
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    GLane* lane = vsq::onLink(position) ? vsq::laneWithOffset(vehicle, position, 0) : nullptr;
    if (!lane || position.mSegmIndex < 0) {
        dist = vsq::m2p(1000);
        return nullptr;
    }
    VehicleDriving* d = vehicle->driver();
    GVehicle* previous = d->neighbours().record().mpRear;
    // distanceInSameLaneRear(vehicle, lane, dist, previous, position.mSegmIndex, false) with the
    // vehicle's own position along the lane measured once: off a lane-change trace its point is its
    // position, and its driving state's measure is then the same projection (same lane, point and
    // segment), kept by the stepping thread since the front search; the search meets the vehicle
    // itself in the list at that same position.
    dist = vsq::m2p(1000);
    int segment = position.mSegmIndex;
    const double p = d->laneChanger().trace().points().isEmpty()
                         ? d->distToStartPoint(false, true)
                         : lane->distToFirstPoint(vehicle->vertPoint(), segment, true);
    vsq::LanePositions at(lane);
    at.know(vehicle, p);
    QList<GVehicle*> copy;
    GVehicle* found = vsq::rearOf(laneList(lane, copy), at, p, vehicle, false, dist);
    if (found == vehicle) {
        dist = d->neighbours().record().mDistRear;
        return previous;
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// Left and right lanes
// ---------------------------------------------------------------------------------------------

namespace vsq {
// The vehicle at position projected onto the lane beside it, its search starting from the
// vehicle's own segment index; null without the lane or its centre line.
GLane* projectOnto(GLane* lane, GVehicle* vehicle, const RoadAndSegmIndex& position, int& segmentIndex,
                   QPointF& projection)
{
    const QList<QPointF>* centre = lane ? lane->centerPoints() : nullptr;
    if (!centre)
        return nullptr;
    geometry().getNearestProofFromPointToPoints(vehicle->pos(), centre, projection, segmentIndex, position.mSegmIndex);
    return lane;
}
} // namespace vsq

GLane* VehicleSupervisor::neighbourLane(GVehicle* vehicle, int offset, int& segmentIndex, QPointF& projection)
{
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    GLane* lane =
        vsq::onLink(position) && position.mSegmIndex >= 0 ? vsq::laneWithOffset(vehicle, position, offset) : nullptr;
    return vsq::projectOnto(lane, vehicle, position, segmentIndex, projection);
}

GVehicle* VehicleSupervisor::distanceInLeftLaneFront(GVehicle* vehicle, double& dist)
{
    dist = vsq::m2p(1000);
    int segment = -1;
    QPointF projection;
    GLane* lane = vehicle ? neighbourLane(vehicle, 1, segment, projection) : nullptr;
    if (!lane)
        return nullptr;
    GVehicle* found = distanceInSameLaneFront(lane, projection, dist, vehicle->driver()->neighbours().record().mpLFront, segment);
    if (found == vehicle) {
        dist = vsq::m2p(1000);
        return nullptr;
    }
    return found;
}

GVehicle* VehicleSupervisor::vehicleInRightLaneFront(GVehicle* vehicle, double& dist)
{
    dist = vsq::m2p(1000);
    int segment = -1;
    QPointF projection;
    GLane* lane = vehicle ? neighbourLane(vehicle, -1, segment, projection) : nullptr;
    if (!lane)
        return nullptr;
    GVehicle* found = distanceInSameLaneFront(lane, projection, dist, vehicle->driver()->neighbours().record().mpRFront, segment);
    if (found == vehicle) {
        dist = vsq::m2p(1000);
        return nullptr;
    }
    return found;
}

GVehicle* VehicleSupervisor::distanceInLeftLaneRear(GVehicle* vehicle, double& dist)
{
    int segment = -1;
    QPointF projection;
    GLane* lane = vehicle ? neighbourLane(vehicle, 1, segment, projection) : nullptr;
    if (!lane || segment < 0) {
        dist = vsq::m2p(1000);
        return nullptr;
    }
    double found = dist;
    GVehicle* rear = distanceInSameLaneRear(lane, projection, found, vehicle->driver()->neighbours().record().mpLRear, segment, false);
    if (rear)
        dist = found;
    return rear;
}

GVehicle* VehicleSupervisor::vehicleInRightLaneRear(GVehicle* vehicle, double& dist)
{
    int segment = -1;
    QPointF projection;
    GLane* lane = vehicle ? neighbourLane(vehicle, -1, segment, projection) : nullptr;
    if (!lane || segment < 0) {
        dist = vsq::m2p(1000);
        return nullptr;
    }
    double found = dist;
    GVehicle* rear = distanceInSameLaneRear(lane, projection, found, vehicle->driver()->neighbours().record().mpRRear, segment, false);
    if (rear)
        dist = found;
    return rear;
}

VehicleSupervisor::SideNeighbours VehicleSupervisor::neighboursBeside(GVehicle* vehicle, int offset)
{
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    GLane* lane =
        vsq::onLink(position) && position.mSegmIndex >= 0 ? vsq::laneWithOffset(vehicle, position, offset) : nullptr;
    return neighboursOn(vehicle, position, lane);
}

VehicleSupervisor::BothSides VehicleSupervisor::neighboursOnBothSides(GVehicle* vehicle)
{
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    // The link and lane number neighboursBeside's lane lookup reads for either side.
    GLink* link = vehicle && vehicle->driver() && vsq::onLink(position) && position.mSegmIndex >= 0
                      ? vsq::linkOf(position.mpRoad)
                      : nullptr;
    const int own = link ? vehicle->driver()->motion().laneNumber() : 0;
    BothSides out;
    out.left = neighboursOn(vehicle, position, vsq::laneAt(link, own + 1));
    out.right = neighboursOn(vehicle, position, vsq::laneAt(link, own - 1));
    return out;
}

VehicleSupervisor::SideNeighbours VehicleSupervisor::neighboursOn(GVehicle* vehicle, const RoadAndSegmIndex& position,
                                                                  GLane* sideLane)
{
    SideNeighbours out;
    out.frontDist = out.rearDist = vsq::m2p(1000);
    if (!sideLane)
        return out;
    // One copy of the list for the front and the rear query. A side lane without vehicles has
    // neither neighbour wherever the vehicle stands on it: no projection onto it.
    QList<GVehicle*> copy;
    const QList<GVehicle*>& list = laneList(sideLane, copy);
    if (list.isEmpty())
        return out;
    int segment = -1;
    QPointF projection;
    GLane* lane = vsq::projectOnto(sideLane, vehicle, position, segment, projection);
    if (!lane)
        return out;
    // The position both the front and the rear query measure from.
    int from = segment;
    const double p = lane->distToFirstPoint(projection, from, true);
    // The front and the rear search share the positions they measure.
    vsq::LanePositions at(lane);
    out.front = vsq::frontOf(list, at, p, out.frontDist);
    if (out.front == vehicle) {
        out.front = nullptr;
        out.frontDist = vsq::m2p(1000);
    }
    if (segment < 0)
        return out;
    double found = vsq::m2p(1000);
    out.rear = vsq::rearOf(list, at, p, nullptr, false, found);
    if (out.rear)
        out.rearDist = found;
    return out;
}

QList<GVehicle*> VehicleSupervisor::startedVehiclesOfLane(GVehicle* vehicle, int offset)
{
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    GLane* lane = vehicle && vsq::onLink(position) ? vsq::laneWithOffset(vehicle, position, offset) : nullptr;
    if (!lane)
        return {};
    QList<GVehicle*> started;
    // A const copy: a loop over the returned list itself would copy its storage.
    const QList<GVehicle*> listed = lGVehicleInSameLane(lane);
    for (GVehicle* c : listed)
        if (c->isStarted())
            started.append(c);
    if (!started.isEmpty() && !vsq::onLink(vsq::positionOf(started.first())))
        started.removeFirst();
    return started;
}

QList<GVehicle*> VehicleSupervisor::lGVehicleInLeftLane(GVehicle* vehicle)
{
    return startedVehiclesOfLane(vehicle, 1);
}

QList<GVehicle*> VehicleSupervisor::lGVehicleInRightLane(GVehicle* vehicle)
{
    return startedVehiclesOfLane(vehicle, -1);
}

// ---------------------------------------------------------------------------------------------
// The forms that take a list (for plug-ins)
// ---------------------------------------------------------------------------------------------

namespace vsq {
double distanceInRoad(GVehicle* vehicle)
{
    return vehicle->driver() ? vehicle->driver()->currDistanceInRoad() : 0;
}
} // namespace vsq

GVehicle* VehicleSupervisor::distanceNearestInFront(QList<GVehicle*>&, GVehicle* vehicle, double& dist,
                                                    bool crossSections)
{
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    if (vsq::onLink(position))
        return distanceInSameLaneFront(vehicle, position, dist, crossSections);
    if (vsq::onConnector(position))
        return distanceInSameLaneConnectorFront(vehicle, dist, crossSections);
    dist = vsq::m2p(1000);
    return nullptr;
}

QList<GVehicle*> VehicleSupervisor::startedListedBeside(const QList<GVehicle*>& list, GVehicle* vehicle, int offset)
{
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    if (!vehicle || !vsq::onLink(position) || !vsq::laneWithOffset(vehicle, position, offset))
        return {};
    const int laneNumber = vehicle->driver()->motion().laneNumber() + offset;
    QList<GVehicle*> beside;
    for (GVehicle* c : list)
        if (c && c->driver() && c->isStarted() && c->driver()->motion().laneNumber() == laneNumber)
            beside.append(c);
    return beside;
}

GVehicle* VehicleSupervisor::nearestListedBeside(const QList<GVehicle*>& list, GVehicle* vehicle, int offset,
                                                 bool front, double& dist)
{
    dist = vsq::m2p(1000);
    const QList<GVehicle*> beside = startedListedBeside(list, vehicle, offset);
    if (beside.isEmpty())
        return nullptr;
    // The vehicle's position along its own lane, measured from its current segment.
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    GLane* own = vsq::laneWithOffset(vehicle, position, 0);
    if (!own || position.mSegmIndex < 0)
        return nullptr;
    int segment = position.mSegmIndex;
    const double s = own->distToFirstPoint(vehicle->pos(), segment, true);
    GVehicle* found = nullptr;
    for (GVehicle* c : beside) {
        const double gap = front ? vsq::distanceInRoad(c) - s : s - vsq::distanceInRoad(c);
        if (gap > 0 && (!found || gap < dist)) {
            found = c;
            dist = gap;
        }
    }
    return found;
}

GVehicle* VehicleSupervisor::distanceInLeftLaneFront(QList<GVehicle*>& list, GVehicle* vehicle, double& dist)
{
    return nearestListedBeside(list, vehicle, 1, true, dist);
}

GVehicle* VehicleSupervisor::distanceInLeftLaneRear(QList<GVehicle*>& list, GVehicle* vehicle, double& dist)
{
    return nearestListedBeside(list, vehicle, 1, false, dist);
}

GVehicle* VehicleSupervisor::vehicleInRightLaneFront(QList<GVehicle*>& list, GVehicle* vehicle, double& dist)
{
    return nearestListedBeside(list, vehicle, -1, true, dist);
}

GVehicle* VehicleSupervisor::vehicleInRightLaneRear(QList<GVehicle*>& list, GVehicle* vehicle, double& dist)
{
    return nearestListedBeside(list, vehicle, -1, false, dist);
}

GVehicle* VehicleSupervisor::distanceInSameLaneRear(QList<GVehicle*>&, GVehicle* vehicle, double& dist)
{
    dist = vsq::m2p(1000);
    const RoadAndSegmIndex position = vsq::positionOf(vehicle);
    if (!position.mpRoad)
        return nullptr;
    const double own = vsq::distanceInRoad(vehicle);
    GVehicle* found = nullptr;
    const QList<GVehicle*> listed = lGVehicleInSameLane(vehicle);
    for (GVehicle* c : listed) {
        if (c == vehicle || !c->isStarted())
            continue;
        const RoadAndSegmIndex at = vsq::positionOf(c);
        if (!at.mpRoad || at.mpRoad->isLink() != position.mpRoad->isLink() || at.mSegmIndex > position.mSegmIndex)
            continue;
        const double gap = own - vsq::distanceInRoad(c);
        if (gap > 0 && (!found || gap < dist)) {
            found = c;
            dist = gap;
        }
    }
    return found;
}

QList<GVehicle*> VehicleSupervisor::lGVehicleInLeftLane(QList<GVehicle*>& list, GVehicle* vehicle)
{
    return startedListedBeside(list, vehicle, 1);
}

QList<GVehicle*> VehicleSupervisor::lGVehicleInRightLane(QList<GVehicle*>& list, GVehicle* vehicle)
{
    return startedListedBeside(list, vehicle, -1);
}

// ---------------------------------------------------------------------------------------------
// Nearest to start, points and outlines
// ---------------------------------------------------------------------------------------------

GVehicle* VehicleSupervisor::distanceNearestToStartInLane(GLane* lane, double& dist)
{
    const NearestToStart rec = laneNearestToStart(lane);
    dist = lane ? rec.distance : vsq::m2p(1000);
    return rec.vehicle;
}

GVehicle* VehicleSupervisor::distanceNearestToStartInLaneConnector(GLaneConnector* laneConnector, double& dist,
                                                                   bool crossSections)
{
    if (!laneConnector) {
        dist = vsq::m2p(1000);
        return nullptr;
    }
    const NearestToStart rec = laneConnectorNearestToStart(laneConnector);
    dist = rec.distance;
    if (rec.vehicle || !crossSections || laneConnector->length() >= vsq::m2p(30))
        return rec.vehicle;
    GLane* toLane = vsq::toLaneOf(laneConnector);
    if (!toLane)
        return nullptr;
    const NearestToStart after = laneNearestToStart(toLane);
    dist = after.vehicle ? after.distance + laneConnector->length() : after.distance;
    return after.vehicle;
}

GVehicle* VehicleSupervisor::vehicleInLaneToPoint(GLane* lane, QPointF point, double& dist, bool towardsFront)
{
    dist = vsq::m2p(1000);
    if (!lane)
        return nullptr;
    int segment = 0;
    const double p = lane->distToFirstPoint(point, segment, false);
    GVehicle* found = nullptr;
    double best = std::numeric_limits<double>::max();
    // A const copy: a loop over the returned list itself would copy its storage.
    const QList<GVehicle*> listed = lGVehicleInSameLane(lane);
    for (GVehicle* c : listed) {
        if (!c->isStarted())
            continue;
        const double m = vsq::positionOnLane(c, lane);
        const double gap = towardsFront ? m - p : p - m;
        if (gap > 0 && gap < best) {
            best = gap;
            found = c;
        }
    }
    if (found)
        dist = best;
    return found;
}

GVehicle* VehicleSupervisor::vehicleInLaneConnectorToPoint(GLaneConnector* laneConnector, QPointF point, double& dist,
                                                           bool towardsFront)
{
    dist = vsq::m2p(1000);
    if (!laneConnector)
        return nullptr;
    const double p = vsq::geometry().distToFirstPoint(point, laneConnector->centerPoints());
    GVehicle* found = nullptr;
    double best = std::numeric_limits<double>::max();
    // A const copy: a loop over the returned list itself would copy its storage.
    const QList<GVehicle*> listed = lGVehileInSameGLC(laneConnector);
    for (GVehicle* c : listed) {
        if (!c->isStarted())
            continue;
        const double m = c->driver()->motion().distanceInRoad();
        const double gap = towardsFront ? m - p : p - m;
        if (gap > 0 && gap < best) {
            best = gap;
            found = c;
        }
    }
    if (found)
        dist = best;
    return found;
}

double VehicleSupervisor::distanceTwoVehicle(IVehicle* first, IVehicle* second)
{
    // A vehicle of another implementation (a script's own object) has no place on the network.
    if (!GVehicle::gvehileByInterface(first) || !GVehicle::gvehileByInterface(second))
        return vsq::m2p(1000);
    const QPolygonF a = first->boundingPolygon();
    const QPolygonF b = second->boundingPolygon();
    if (!a.intersected(b).isEmpty())
        return 0;
    return vsq::geometry().distanceTwoPolygon(&a, &b);
}
