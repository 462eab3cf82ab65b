// The neighbour search of one step: the leader, the follower and the four side vehicles of a
// vehicle, found through the registry and written into the vehicle's record under its lock (run
// by the thread that steps the vehicle); the leaders beyond the own lane object (the export front
// on a connector, on a sibling lane connector, before the start), the average speed of the queue
// ahead, the thinning of the refresh and the record as the driving logic reads it.
#include "NeighbourPart.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "DrivingShorthands.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GeometryTools.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "LaneLists.h"
#include "NetItemType.h"
#include "OtherVehicle.h"
#include "RunContext.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace neighbourpart {
using drivingshorthands::m2p;
using drivingshorthands::speedOf;
} // namespace neighbourpart

namespace neighbourpart {
// What a slot of the record stands for when it is handed out.
enum class Slot { Leader, Follower, Side };
// One slot of the record as it is handed out (startedCopy). Inlined: six calls a copy on the
// per-step path.
template <typename Vehicle, typename Value>
inline __attribute__((always_inline)) void settle(Vehicle& vehicle, Value& gap, Value& speed, Slot slot)
{
    // An empty slot is left as the record holds it, because the searches already wrote the gap and
    // speed of a missing neighbour.
    if (!vehicle)
        return;
    // The speed is read again from the neighbour, so the copy carries its speed of now while the
    // gap stays the one the last search found.
    speed = speedOf(vehicle);
    if (vehicle->isStarted())
        return;
    // A neighbour that has not started is handed out as if the slot were empty. Only the caller's
    // copy changes; the record still names the vehicle, so it shows up again by itself once it has
    // started.
    vehicle = nullptr;
    gap = m2p(1000);
    // A missing leader must not hold the vehicle back, hence 1000 m of gap and 150 m/s. A missing
    // follower gets speed 0 and so never closes in. A side slot keeps the speed read above.
    if (slot == Slot::Leader)
        speed = m2p(150);
    else if (slot == Slot::Follower)
        speed = 0;
}
} // namespace neighbourpart

// Tells whether the calling thread is the one stepping the owner. That thread is also the one that
// writes the record, so the readers below use the answer to choose between the record itself and a
// guarded read.
bool NeighbourPart::stepping() const
{
    return steppedonthisthread::isStepping(mpOwner);
}

NeighborVehicle NeighbourPart::startedCopy() const
{
    // Copied straight from the record: a record made empty first would be filled for nothing.
    NeighborVehicle c = copy(stepping());
    using neighbourpart::settle;
    using neighbourpart::Slot;
    settle(c.mpFront, c.mDistFront, c.mSpeedFront, Slot::Leader);
    settle(c.mpRear, c.mDistRear, c.mSpeedRear, Slot::Follower);
    settle(c.mpLFront, c.mDistLFront, c.mSpeedLFront, Slot::Side);
    settle(c.mpLRear, c.mDistLRear, c.mSpeedLRear, Slot::Side);
    settle(c.mpRFront, c.mDistRFront, c.mSpeedRFront, Slot::Side);
    settle(c.mpRRear, c.mDistRRear, c.mSpeedRRear, Slot::Side);
    return c;
}

// Hands out the leader and the two vehicles of one side, for a caller that looks at a single side
// and does not need all six slots. The slots are settled by the same rules as in startedCopy().
NeighboursOnSide NeighbourPart::startedOnSide(bool left) const
{
    auto take = [left](const NeighborVehicle& r) {
        return NeighboursOnSide{r.mpFront,
                                r.mDistFront,
                                r.mSpeedFront,
                                left ? r.mpLFront : r.mpRFront,
                                left ? r.mDistLFront : r.mDistRFront,
                                left ? r.mSpeedLFront : r.mSpeedRFront,
                                left ? r.mpLRear : r.mpRRear,
                                left ? r.mDistLRear : r.mDistRRear,
                                left ? r.mSpeedLRear : r.mSpeedRRear};
    };
    // The temporary from read() lives until the end of the full expression, so it covers the whole
    // of take(), which returns its values by copy. Keeping a reference into the record past this
    // line would lose that cover.
    NeighboursOnSide n = stepping() ? take(mRecord) : take(*read());
    using neighbourpart::settle;
    using neighbourpart::Slot;
    settle(n.front, n.gapFront, n.speedFront, Slot::Leader);
    settle(n.sideFront, n.gapSideFront, n.speedSideFront, Slot::Side);
    settle(n.sideRear, n.gapSideRear, n.speedSideRear, Slot::Side);
    return n;
}

VirtualNeighborVehicle NeighbourPart::virtualCopy() const
{
    VirtualNeighborVehicle c;
    // The guard is held until the function returns, so all the fields are copied under one read
    // and belong to the same state. Only vehicles and distances are taken over.
    auto r = readVirtual();
    const VirtualNeighborVehicle& n = *r;
    c.mpFront = n.mpFront;
    c.mpRear = n.mpRear;
    c.mpLFront = n.mpLFront;
    c.mpLRear = n.mpLRear;
    c.mpRFront = n.mpRFront;
    c.mpRRear = n.mpRRear;
    c.mDistFront = n.mDistFront;
    c.mDistRear = n.mDistRear;
    c.mDistLFront = n.mDistLFront;
    c.mDistLRear = n.mDistLRear;
    c.mDistRFront = n.mDistRFront;
    c.mDistRRear = n.mDistRRear;
    return c;
}

// Half the length turns distances between centres into gaps between bumpers. It is 0 for no
// vehicle or one without a record, so callers may subtract it without a test.
double NeighbourPart::halfLengthOf(GVehicle* vehicle)
{
    return vehicle && vehicle->vehicleRecord() ? vehicle->vehicleRecord()->mLength / 2 : 0;
}

ISection* NeighbourPart::roadOf(GVehicle* vehicle)
{
    VehicleDriving* d = vehicle ? vehicle->driver() : nullptr;
    return d ? d->seenRoad() : nullptr;
}

// The time the closer needs for the gap, where the closer is the vehicle behind: the own vehicle
// towards its leader, the follower towards the own vehicle. An overlap (negative gap) counts as 0,
// and 3600 stands for no closer.
double NeighbourPart::headway(VehicleDriving* closer, double gap)
{
    return closer ? closer->timeInterval(std::max(0.0, gap), false) : 3600;
}

void NeighbourPart::storeLeader(VehicleDriving& own, Writing& record, GVehicle* leader, double gap)
{
    NeighborVehicle& n = *record;
    // The old gap has to be saved before it is overwritten three lines below.
    own.neighbours().mPrevDistFront = n.mDistFront;
    n.mpFront = leader;
    n.mSpeedFront = neighbourpart::speedOf(leader);
    n.mDistFront = gap;
    n.mHeadwayFront = headway(&own, gap);
}

// Fills the leader slot from the lane lists. It has to run before searchPastEnd(), which reads the
// flag for a leader on another road and compares its own candidate with the gap stored here.
void NeighbourPart::searchFront(VehicleDriving& own, bool crossSections)
{
    using neighbourpart::m2p;
    GVehicle* const self = own.gvehicle();
    auto w = write();
    double dist = m2p(1000);
    GVehicle* front = lanelists::distanceNearestInFront(self, dist, crossSections);
    // The search can answer the vehicle itself. That means nobody is ahead, and the distance goes
    // back to the 1000 m of an empty road.
    if (front == self) {
        front = nullptr;
        dist = m2p(1000);
    }
    const double ownHalf = halfLengthOf(self);
    // With centres 100 px apart and lengths of 20 and 30 px, the gap is 100 - 10 - 15 = 75 px.
    // Without a leader only the own half is taken off.
    double gap = dist - ownHalf - (front ? halfLengthOf(front) : 0);
    // With a plugin, a leader that has not started is dropped once the own vehicle has driven more
    // than 10 m; up to there it still counts.
    if (RunContext::plugin() && front && own.motion().drivenDistance() > m2p(10) && !front->isStarted()) {
        front = nullptr;
        gap = m2p(1000) - ownHalf - halfLengthOf(nullptr);
    }
    w->mpFront = front;
    w->mSpeedFront = front ? neighbourpart::speedOf(front) : m2p(280);
    // No leader at all counts as a leader on another road too. In both cases searchPastEnd() may
    // still look for a nearer one on the connectors after the link.
    setFrontOnOtherRoad(!front || roadOf(front) != roadOf(self));
    mPrevDistFront = w->mDistFront;
    w->mDistFront = gap;
    w->mHeadwayFront = headway(&own, gap);
}

void NeighbourPart::searchRear(VehicleDriving& own)
{
    using neighbourpart::m2p;
    GVehicle* const self = own.gvehicle();
    auto w = write();
    double dist = m2p(1000);
    GVehicle* rear = lanelists::distanceInSameLaneRear(self, dist);
    const double ownHalf = halfLengthOf(self);
    w->mpRear = rear;
    if (rear) {
        w->mDistRear = dist - ownHalf - halfLengthOf(rear);
        w->mSpeedRear = neighbourpart::speedOf(rear);
        // The follower is the one closing in, so the headway is worked out by its driver and not
        // by the own one.
        w->mHeadwayRear = headway(rear->driver(), w->mDistRear);
    } else {
        w->mDistRear = m2p(1000) - ownHalf;
        w->mSpeedRear = 0;
        w->mHeadwayRear = 3600;
    }
}

// Fills the four side slots. Front and rear vehicle of a side come from one search, and each
// result goes through the same steps: drop, gap between bumpers, speed.
void NeighbourPart::searchSides(VehicleDriving& own)
{
    using neighbourpart::m2p;
    GVehicle* const self = own.gvehicle();
    auto w = write();
    const bool fullEfficiency = RunContext::efficiency() == 1;
    const double ownHalf = halfLengthOf(self);
    NeighborVehicle& n = *w;
    // Each side's lane, projection and list are found once for its front and rear vehicle.
    const lanelists::BothSides both = lanelists::neighboursOnBothSides(self);
    // The gap and the front speed of a missing neighbour, in pixels at the scale of the step.
    const double farGap = m2p(1000);
    // 120 / 3.6 is 120 km/h in m/s, about 33.3, before the change to pixels. At efficiency 1 the
    // number of the far gap serves as the speed as well.
    const double noFrontSpeed = fullEfficiency ? farGap : m2p(120 / 3.6);
    // One neighbour's record from what the side's search found (called once per record: a table
    // of the four records, walked in a loop, was built on the stack in every step).
    const auto take = [&](GVehicle* found, double dist, RelaxedAtomic<GVehicle*>& vehicle, RelaxedAtomic<double>& gap,
                          RelaxedAtomic<double>& speed, bool front) {
        if (found == self && !fullEfficiency)
            found = nullptr;
        vehicle = found;
        if (found) {
            gap = dist - ownHalf - halfLengthOf(found);
            speed = neighbourpart::speedOf(found);
        } else {
            gap = fullEfficiency ? farGap - ownHalf : farGap;
            speed = front ? noFrontSpeed : 0;
        }
    };
    take(both.left.front, both.left.frontDist, n.mpLFront, n.mDistLFront, n.mSpeedLFront, true);
    take(both.left.rear, both.left.rearDist, n.mpLRear, n.mDistLRear, n.mSpeedLRear, false);
    take(both.right.front, both.right.frontDist, n.mpRFront, n.mDistRFront, n.mSpeedRFront, true);
    take(both.right.rear, both.right.rearDist, n.mpRRear, n.mDistRRear, n.mSpeedRRear, false);
}

// Decides how much of the neighbour search this step runs. The two cases for thinning share one
// skip count, and a step that fits neither runs the full search and clears it.
NeighbourPart::Refresh NeighbourPart::refreshToRun(const RefreshInput& in)
{
    // Clearing the count here lets thinning begin from zero when it is allowed again.
    if (!in.mayThin) {
        clearSkips();
        return Refresh::Full;
    }
    // The limits are in metres, the inputs in pixels: at 0.5 m per pixel, 5 m become 10 px.
    const auto px = [&in](double metres) { return metres / in.metresPerPixel; };
    const int n = mSkipCount;
    // The gap left by the last search. It ages while searches are skipped, which is why both cases
    // below are bounded by the count.
    const double frontDist = mRecord.mDistFront;
    // Standing in a queue: leader below 0.1 m/s, own vehicle practically still, gap under 5 m and
    // more than 2 m to the end. Little can change, so the count may go twice as far as when
    // driving. With accuracy 3, a count of 4 still allows a skip here but no longer in the case
    // below.
    if (n < 2 * in.accuracy && in.hasFront && in.frontSpeed < px(0.1) && in.speed < px(0.001) && frontDist < px(5) &&
        in.toEnd > px(2)) {
        countSkip();
        return Refresh::None;
    }
    // Driving freely: faster than 10 m/s and more than 50 m into the road, so vehicles met just
    // after entering are not missed.
    if (n < in.accuracy && in.speed > px(10) && in.distanceInRoad > px(50)) {
        bool thin;
        // A lane change asks for more room, 50 m to the end and 20 m to the leader. Otherwise 30 m
        // to the end will do, with a gap over 15 m, or over 10 m if the leader is faster. A gap of
        // 12 m thus passes only behind a faster leader.
        if (in.changingLanes)
            thin = in.toEnd > px(50) && frontDist > px(20);
        else
            thin = in.toEnd > px(30) && (frontDist > px(15) || (frontDist > px(10) && mRecord.mSpeedFront > in.speed));
        if (thin) {
            countSkip();
            return Refresh::LampOnly;
        }
    }
    clearSkips();
    return Refresh::Full;
}

// Looks for a leader the search along the own lane can miss. On a connector these are vehicles on
// sibling lane connectors; on a link, those just past its end on the lane connectors leaving the
// own lane.
void NeighbourPart::searchPastEnd(VehicleDriving& own, const RoadAndSegmIndex& index)
{
    using neighbourpart::m2p;
    GVehicle* const self = own.gvehicle();
    const MotionState& motion = own.motion();
    if (index.mpRoad && !index.mpRoad->isLink()) {
        OnLaneConnector in;
        in.self = self;
        in.own = index.mpLaneConnector;
        in.roadType = index.mpRoad->gtype();
        in.point = QPointF(motion.x(), motion.y());
        in.distance = motion.distanceInRoad();
        in.geometry = &gGeometryTools;
        const LeaderFound found = leaderOnSiblingLaneConnector(in);
        if (!found.leader)
            return;
        // The sibling search reads the record through read() itself, so the write guard is taken
        // only after it has returned.
        auto w = write();
        storeLeader(own, w, found.leader, found.gap);
        return;
    }
    // A leader on the own link is nearer than anything past its end, so the rest is needed only
    // when there is none, and only when the route goes on.
    if (!index.mpRoad || !frontOnOtherRoad() || !own.route().nextRoad())
        return;
    const double ownHalf = halfLengthOf(self);
    // Measured from the front bumper: the connectors are searched only within the last 20 m of the
    // link.
    if (own.distToEndpoint(false, true, Default) - ownHalf >= m2p(20))
        return;
    // The link's own lists: no list is made for them in every step.
    GLink* link = runimage::gLink(index.mpRoad);
    GLane* ownLane = drivingshorthands::laneOfLink(link, motion.laneNumber());
    if (!ownLane)
        return;
    const long ownLaneId = ownLane->id();
    GVehicle* best = nullptr;
    // Candidates 800 m or more past the start of their lane connector do not count.
    double bestDist = m2p(800);
    for (GConnector* connector : qAsConst(link->mlToGConnector)) {
        if (!connector)
            continue;
        for (GLaneConnector* lc : connector->gLaneConnectors()) {
            // The from-lane read once and in line (fromLane() is the same lane, through the interface).
            GLane* from = lc ? lc->fromGLane() : nullptr;
            if (!from || from->id() != ownLaneId)
                continue;
            double dist = m2p(1000);
            GVehicle* c = lanelists::distanceNearestToStartInLaneConnector(lc, dist, false);
            if (c && c != self && dist < bestDist) {
                best = c;
                bestDist = dist;
            }
        }
    }
    if (!best)
        return;
    // The way from the own centre to the end of the lane plus the way from the start of the
    // connector to the candidate's centre, less both halves. With 12 and 20 m and two vehicles of
    // 5 m, the gap is 12 + 20 - 2.5 - 2.5 = 27 m.
    const double gap = own.distToEnd(false) + bestDist - ownHalf - halfLengthOf(best);
    auto w = write();
    // The leader from searchFront() stays unless the candidate is nearer.
    if (gap < w->mDistFront)
        storeLeader(own, w, best, gap);
}

// For a vehicle still waiting on its start section. False for any other vehicle, otherwise the
// answer of firstToStart(). A leader can be stored even when the answer is false.
bool NeighbourPart::searchBeforeStart(VehicleDriving& own)
{
    GVehicle* const self = own.gvehicle();
    if (!self || self->isStarted())
        return false;
    ISection* start = self->startSection();
    if (!start || roadOf(self) != start)
        return false;
    LeaderFound found;
    const bool answer = firstToStart(self, start, own.motion().laneNumber(), RunContext::simuTimeMs(), found);
    if (found.leader) {
        auto w = write();
        storeLeader(own, w, found.leader, found.gap);
    }
    return answer;
}

// Tells whether the vehicle is the first one. With onRoad it leads when its leader is missing or
// on another road. Otherwise it leads when its front bumper is nearer to the end than to the
// leader: 12.5 m to the end and a gap of 30 m gives true.
bool NeighbourPart::leads(VehicleDriving& own, bool onRoad) const
{
    // On a virtual lane the leader is the one of the virtual record.
    const Front front = own.motion().virtualLaneIndex() < 0 ? this->front() : virtualFront();
    if (onRoad)
        return !front.vehicle || roadOf(front.vehicle) != roadOf(own.gvehicle());
    return own.distToEnd(false) - halfLengthOf(own.gvehicle()) < front.gap;
}

bool NeighbourPart::isInViewFirstly(const QPointF& position, const QRectF& rect)
{
    const bool inView = position.x() > rect.left() + 50 && position.x() < rect.right() + 50 &&
                        position.y() > rect.top() + 50 && position.y() < rect.bottom() + 50;
    // Worked out before mbInView is overwritten, as it compares with the previous call. It is true
    // only for the call in which the vehicle comes into view, and again after it has left and
    // returned.
    mbInViewFirstly = inView && !mbInView;
    mbInView = inView;
    return mbInViewFirstly;
}

// Finds the nearest vehicle ahead on another lane connector from the same lane, as long as both
// paths still run side by side. Distances in road are compared directly, since both connectors
// begin at the same lane. An empty result means nobody to follow there.
NeighbourPart::LeaderFound NeighbourPart::leaderOnSiblingLaneConnector(const OnLaneConnector& in) const
{
    using neighbourpart::m2p;
    GLaneConnector* own = in.own;
    GLane* fromLane = own ? own->fromGLane() : nullptr;
    GLink* fromLink = fromLane ? fromLane->gLink() : nullptr;
    if (!fromLink || own->centerPoints().size() < 2)
        return {};
    const GeometryTools& geometry = *in.geometry;
    const QPointF ownPoint = in.point;
    const double ownDist = in.distance;
    GVehicle* best = nullptr;
    double bestDiff = 0;
    QPointF bestSiblingPoint;
    for (GConnector* connector : fromLink->mlToGConnector) {
        if (!connector)
            continue;
        for (GLaneConnector* sibling : connector->gLaneConnectors()) {
            if (!sibling || sibling == own || sibling->fromGLane() != fromLane || sibling->centerPoints().size() < 2)
                continue;
            // Still running together: the sibling's point at the own distance lies within 0.8 m.
            // The walk along the sibling's centre line is the costly part of the search, and only
            // a vehicle the sibling would give needs it: it is made for the first such vehicle
            // (most siblings hold none), and the sibling is passed over when it does not hold.
            const QVector<QPointF>& points = sibling->centerPoints();
            // The sibling's point beside the own vehicle. It is kept with the best candidate,
            // because the direction test at the end starts from it.
            QPointF at;
            bool placed = false;
            const auto runsTogether = [&]() {
                int segment = -1;
                return geometry.getPointAndIndexByPointAndDist(points.first(), ownDist, points, at, segment) &&
                       QLineF(at, ownPoint).length() < m2p(0.8);
            };
            const QList<GVehicle*> onSibling = othervehicle::onLaneConnector(sibling);
            // Walked from the last entry. The break on a larger distance below relies on distances
            // growing as i falls: once one is no better than the best, the rest of the list cannot
            // be either.
            for (int i = onSibling.size() - 1; i >= 0; --i) {
                GVehicle* w = onSibling.at(i);
                ISection* road = roadOf(w);
                // Leaves out the vehicle itself and those whose road is not of the same type as
                // the own one.
                if (w == in.self || !w->driver() || !road || road->gtype() != in.roadType)
                    continue;
                const double diff = w->driver()->motion().distanceInRoad() - ownDist;
                if (diff <= 0)
                    continue;
                if (best && diff >= bestDiff)
                    break;
                if (!placed) {
                    // The paths have parted at this distance, which holds for every vehicle of the
                    // sibling, so the whole list is given up.
                    if (!runsTogether())
                        break;
                    placed = true;
                }
                best = w;
                bestDiff = diff;
                bestSiblingPoint = at;
            }
        }
    }
    if (!best)
        return {};
    const double gap = bestDiff - halfLengthOf(in.self) - halfLengthOf(best);
    double stored;
    {
        // The guard covers just this one value and is gone before the geometry below.
        auto r = read();
        stored = r->mDistFront;
    }
    // A negative gap is a vehicle alongside on the other lane connector, not one to follow.
    if (gap >= stored || gap <= 0)
        return {};
    // The candidate must lie the way the own lane connector goes from here.
    QPointF ahead;
    int aheadIndex = -1;
    // The point on the own path where the candidate would be if it drove there. If the path gives
    // no such point, there is no leader.
    if (!geometry.getPointAndIndexByPointAndDist(ownPoint, gap, own->centerPoints(), ahead, aheadIndex))
        return {};
    const QPointF candidate(best->driver()->motion().x(), best->driver()->motion().y());
    double turn = std::fabs(geometry.calcAnge(bestSiblingPoint, candidate) - geometry.calcAnge(ownPoint, ahead));
    // Directions wrap at 360 degrees: 355 and 10 differ by 345, which becomes 15 and passes the
    // limit of 20.
    if (turn > 180)
        turn = 360 - turn;
    if (turn >= 20)
        return {};
    return {best, gap};
}

// Orders the vehicles of the start lane and looks at those before self. The answer turns false
// when one of them has started and its start time is not after now. A leader is given only if the
// entry right before self has started.
bool NeighbourPart::firstToStart(GVehicle* self, ISection* start, int laneNumber, double now, LeaderFound& leader)
{
    using neighbourpart::m2p;
    QList<GVehicle*> started, waiting;
    for (GVehicle* v : lanelists::lGVehicleOnRoad(start->id(), NetItemType::GLinkType)) {
        // The sort below uses driver() without a test, so vehicles without one must be left out
        // here.
        if (!v->driver() || v->driver()->motion().laneNumber() != laneNumber)
            continue;
        (v->isStarted() ? started : waiting).append(v);
    }
    // Farthest first, so the last of the started vehicles is the one nearest to the start. Equal
    // distances keep the order of the list.
    std::stable_sort(started.begin(), started.end(), [](GVehicle* a, GVehicle* b) {
        return a->driver()->motion().distanceInRoad() > b->driver()->motion().distanceInRoad();
    });
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](GVehicle* a, GVehicle* b) { return a->startSimuTimeValue() < b->startSimuTimeValue(); });
    // Since self is still waiting, every started vehicle comes before it. The entry before self is
    // a started one only when self is the first to wait.
    const QList<GVehicle*> ordered = started + waiting;
    bool answer = true;
    for (int i = 0; i < ordered.size(); ++i) {
        GVehicle* v = ordered.at(i);
        if (v == self) {
            GVehicle* previous = i > 0 ? ordered.at(i - 1) : nullptr;
            if (previous && previous->isStarted()) {
                // The way the previous vehicle has driven since its start stands for the distance
                // between the centres. After 12 m, with lengths of 4 and 5 m, the gap is 12 - 2 -
                // 2.5 = 7.5 m and it becomes the leader; after 6 m it would be 1.5 m, below the
                // limit of 2 m.
                const double gap =
                    previous->driver()->motion().drivenDistance() - halfLengthOf(previous) - halfLengthOf(self);
                if (gap > m2p(2))
                    leader = {previous, gap};
            }
            break;
        }
        if (v->startSimuTimeValue() > now)
            continue;
        if (v->isStarted())
            answer = false;
    }
    return answer;
}

namespace neighbourpart {
// The current road of another vehicle as its driving answers it.
ISection* currentRoadOf(GVehicle* vehicle)
{
    VehicleDriving* driving = vehicle ? vehicle->driver() : nullptr;
    return driving ? driving->getCurrRoad() : nullptr;
}
} // namespace neighbourpart

// Averages the speeds of the vehicles ahead on the same road by going from each one to the leader
// in its record. On false, speed is left as it was.
bool NeighbourPart::averageSpeedAhead(double lookAhead, ISection* road, const QPointF& own, double& speed) const
{
    using neighbourpart::currentRoadOf;
    const NeighborVehicle neighbours = copy();
    double dist = neighbours.mDistFront;
    GVehicle* leader = neighbours.mpFront;
    if (dist > lookAhead || !leader || !leader->driver() || currentRoadOf(leader) != road)
        return false;
    const auto positionOf = [](const VehicleDriving* driving) {
        return QPointF(driving->motion().x(), driving->motion().y());
    };
    double sum = leader->driver()->motion().speed();
    int count = 1;
    double farthest = QLineF(own, positionOf(leader->driver())).length();
    // From here on the chain follows the records of other vehicles, so each link is tested for a
    // driver and for having started.
    GVehicle* next = leader->driver()->neighbours().record().mpFront;
    if (next && next->driver() && next->isStarted()) {
        QList<GVehicle*> visited{next};
        ISection* nextRoad = currentRoadOf(next);
        while (dist < lookAhead && nextRoad == road) {
            VehicleDriving* driving = next->driver();
            const double q = QLineF(own, positionOf(driving)).length();
            // Each vehicle must lie farther from the own point in a straight line than the one
            // before. This ends the chain where the queue bends back.
            if (q <= farthest)
                break;
            farthest = q;
            // Adds the vehicle's length and its gap to the next one, so the loop ends once the
            // look-ahead is used up.
            dist += (next->vehicleRecord() ? next->vehicleRecord()->mLength : 0) +
                    driving->neighbours().record().mDistFront;
            sum += driving->motion().speed();
            ++count;
            next = driving->neighbours().record().mpFront;
            if (!next || !next->driver() || !next->isStarted())
                break;
            nextRoad = currentRoadOf(next);
            // Records can point in a circle, and a vehicle met before ends the walk.
            if (visited.contains(next))
                break;
            visited.append(next);
        }
    }
    // The leader is always counted, so count is at least 1. Speeds of 6, 4 and 2 give 4.
    speed = sum / count;
    return true;
}
