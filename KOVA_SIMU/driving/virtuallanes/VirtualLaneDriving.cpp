// Driving on virtual lanes: the narrow strips of shared and non-motor lanes (and the paths that
// continue them through a connector) on which bicycles and pedestrians ride side by side. The
// virtual neighbours of a step, the leader on the strip, the free changes between strips, the
// change paths to the neighbouring strip and the path back for a change given up.
//
// Runs in the worker thread that drives the vehicle. The virtual neighbours are computed into a
// record the vehicle then publishes under the write lock of its virtual neighbour lock, so that no
// lock of another vehicle is ever taken while the own one is held. Other vehicles' roads and
// segment indices are read under their position locks; their other fields without a lock
// (values of this or the last step).
#include "VirtualLaneDriving.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>

#include "DrivingShorthands.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "Lane.h"
#include "LaneChanger.h"
#include "LaneTypes.h"
#include "NeighborVehicle.h"
#include "NetUnits.h"
#include "OtherVehicle.h"
#include "RandomNumber.h"
#include "RandomNumberManager.h"
#include "RunContext.h"
#include "SpecialWords.h"
#include "Trace.h"
#include "Vehicle.h"
#include "VirtualLane.h"

namespace vdv {

using drivingshorthands::m2p;

using drivingshorthands::lengthOf;

double halfLength(GVehicle* vehicle)
{
    return lengthOf(vehicle) / 2;
}

double widthOf(GVehicle* vehicle)
{
    return othervehicle::width(vehicle);
}

using drivingshorthands::speedOf;

double desiredSpeedOf(GVehicle* vehicle)
{
    return othervehicle::desiredSpeed(vehicle);
}

bool isMotorVehicle(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) && othervehicle::isMotor(vehicle);
}

using othervehicle::isPedestrian;

// Another vehicle's position record, read under its position lock.
RoadAndSegmIndex positionOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::position(vehicle) : RoadAndSegmIndex();
}

ISection* roadOf(GVehicle* vehicle)
{
    return positionOf(vehicle).mpRoad;
}

QPointF pointOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::point(vehicle) : QPointF();
}

double distInRoad(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::distanceInRoad(vehicle) : 0;
}

int virtualIndexOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::virtualLaneIndex(vehicle) : -1;
}

// Whether the other vehicle's body reaches over the path: the distance from its position to its
// foot on the path (searched from its own segment index) is below half the two widths.
bool overlaps(GVehicle* other, double ownWidth, const QList<QPointF>& path)
{
    if (!other || path.size() < 2)
        return false;
    QPointF foot;
    int segment = -1;
    gGeometryTools.getNearestProofFromPointToPoints(pointOf(other), path, foot, segment,
                                                    std::max(0, positionOf(other).mSegmIndex));
    if (segment < 0)
        return false;
    return QLineF(pointOf(other), foot).length() < (ownWidth + widthOf(other)) / 2;
}

// The own lane on a link (the lane at the lane number), else null.
GLane* laneOnLink(const RoadAndSegmIndex& index, int laneNumber)
{
    GLink* link = runimage::gLink(index.mpRoad);
    if (!link || laneNumber < 0 || laneNumber >= link->mlGLane.size())
        return nullptr;
    return link->mlGLane.at(laneNumber);
}

// Among the vehicles of a lane object that pass the test, the one whose rear is nearest to its
// start (that distance goes to best) when nearer than front. The rear is measured from the
// vehicle's distance in road: asking another vehicle's distToEnd from this thread could stop that
// vehicle or draw its path anew.
template <typename Test>
void nearestToStart(const QList<GVehicle*>& vehicles, GVehicle* self, Test test, RelaxedAtomic<GVehicle*>& front,
                    double& best)
{
    for (GVehicle* w : vehicles) {
        if (w == self || !othervehicle::drives(w) || !test(w))
            continue;
        const double l = distInRoad(w) - halfLength(w);
        if (!front || l < best) {
            front = w;
            best = l;
        }
    }
}

// The other vehicle's own virtual leader, from the copy it hands out.
GVehicle* virtualFrontOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::virtualFront(vehicle) : nullptr;
}

} // namespace vdv

int virtuallanes::VirtualLaneDriving::stripCount(const RoadAndSegmIndex& index, int laneNumber)
{
    const bool onLink = index.mpRoad && index.mpRoad->isLink();
    if (onLink) {
        GLane* lane = vdv::laneOnLink(index, laneNumber);
        return lane ? lane->virtualLaneCount() : 0;
    }
    return index.mpLaneConnector ? index.mpLaneConnector->virtualLaneConnectorCount() : 0;
}

virtuallanes::VirtualLaneDriving::Sides virtuallanes::VirtualLaneDriving::sideStrips(int own, int n, bool motor)
{
    Sides sides{own + 1 < n ? own + 1 : -1, own - 1 >= 0 ? own - 1 : -1};
    if (motor && sides.left == n - 1)
        sides.left = -1;
    if (motor && sides.right == 0)
        sides.right = -1;
    return sides;
}

// The leader on the strip and its gap, from the own (new) virtual neighbour record.
GVehicle* virtuallanes::VirtualLaneDriving::leaderOnStrip(StripInput& in, RoadAndSegmIndex& index,
                                                          const VirtualNeighborVehicle& own, StripAsks& asks,
                                                          double& dist) const
{
    GVehicle* self = in.self;
    const double ownWidth = vdv::widthOf(self);
    const double ownHalf = vdv::halfLength(self);
    GVehicle* leader = nullptr;
    double gap = 0;
    if (index.mpRoad && index.mpRoad->isLink()) {
        // On a lane without virtual lanes there is no leader on a strip.
        GLane* lane = vdv::laneOnLink(index, in.laneNumber);
        if (!lane || lane->virtualLaneCount() <= 0) {
            dist = vdv::m2p(1000);
            return nullptr;
        }
        // The strip's own leader, or a leader on the strip above or below that overlaps the own strip and is
        // closer.
        leader = own.mpFront;
        gap = own.mDistFront;
        const VirtualLane* strip = lane->virtualLane(in.strip);
        const QList<QPointF> path = strip ? strip->mlPoint : QList<QPointF>();
        if (mLeftStrip > 0 && own.mpLFront && own.mDistLFront < gap && vdv::overlaps(own.mpLFront, ownWidth, path)) {
            leader = own.mpLFront;
            gap = own.mDistLFront;
        }
        if (mRightStrip >= 0 && own.mpRFront && own.mDistRFront < gap && vdv::overlaps(own.mpRFront, ownWidth, path)) {
            leader = own.mpRFront;
            gap = own.mDistRFront;
        }
        // 3. Into the lane connector ahead.
        if (!leader) {
            const double toEnd = asks.toEnd();
            if (toEnd - ownHalf >= vdv::m2p(20))
                return nullptr;
            if (!index.mpLaneConnector)
                asks.chooseLaneConnector(index);
            GLaneConnector* lc = index.mpLaneConnector;
            if (!lc)
                return nullptr;
            VirtualLaneConnector* path2 = nullptr;
            for (VirtualLaneConnector* v : lc->virtualLaneConnectors())
                if (v && v->mFromIndex == in.strip)
                    path2 = v;
            if (!path2)
                return nullptr;
            GLink* link = runimage::gLink(index.mpRoad);
            double best = 0;
            for (GConnector* connector : link->mlToGConnector) {
                if (!connector)
                    continue;
                for (GLaneConnector* other : connector->gLaneConnectors()) {
                    // A const copy: a loop over the returned list itself would copy its storage.
                    const QList<GVehicle*> listed = othervehicle::onLaneConnector(other);
                    for (GVehicle* w : listed) {
                        if (w == self || !othervehicle::drives(w))
                            continue;
                        const RoadAndSegmIndex at = vdv::positionOf(w);
                        if (!at.mpVirtualLaneConnector || !vdv::overlaps(w, ownWidth, path2->mlPoint))
                            continue;
                        int segment = at.mSegmIndex;
                        const double along =
                            at.mpVirtualLaneConnector->distToFirstPoint(vdv::pointOf(w), segment, true);
                        const double g = toEnd + along - ownHalf - vdv::halfLength(w);
                        if (!leader || g < best) {
                            leader = w;
                            best = g;
                        }
                    }
                }
            }
            if (!leader)
                return nullptr;
            gap = best;
        }
    } else {
        GVehicle* laneFront = in.leader;
        const double laneFrontGap = in.leaderGap;
        if (ownWidth > vdv::m2p(1.5)) {
            // A vehicle wider than 1.5 m on a connector: the closest of the leaders beside it and the lane's
            // motor-vehicle leader.
            gap = vdv::m2p(1000);
            if (mLeftStrip >= 1 && own.mpLFront && own.mDistLFront < gap) {
                leader = own.mpLFront;
                gap = own.mDistLFront;
            }
            if (mRightStrip >= 0 && own.mpRFront && own.mDistRFront < gap) {
                leader = own.mpRFront;
                gap = own.mDistRFront;
            }
            if (laneFront && vdv::isMotorVehicle(laneFront) && laneFrontGap < gap) {
                leader = laneFront;
                gap = laneFrontGap;
            }
        } else if (in.distanceInRoad < vdv::m2p(20)) {
            // A narrow vehicle in the first 20 m of a connector: the closest vehicle ahead on the strips
            // leaving the same link that overlaps its path.
            VirtualLaneConnector* path = asks.stripPath(index, in.strip);
            GConnector* connector = runimage::gConnector(index.mpRoad);
            GLink* from = connector ? connector->fromGLink() : nullptr;
            const double own0 = in.distanceInRoad;
            double best = own.mDistFront;
            if (from && path) {
                for (GConnector* c : from->mlToGConnector) {
                    if (!c)
                        continue;
                    for (GLaneConnector* other : c->gLaneConnectors()) {
                        // A const copy: a loop over the returned list itself would copy its storage.
                        const QList<GVehicle*> listed = othervehicle::onLaneConnector(other);
                        for (GVehicle* w : listed) {
                            if (w == self || !othervehicle::drives(w) || vdv::virtualIndexOf(w) < 0)
                                continue;
                            const double dw = vdv::distInRoad(w);
                            if (dw < own0)
                                continue;
                            const double g = dw - own0 - ownHalf - vdv::halfLength(w);
                            if (g <= 0 || g >= best)
                                continue;
                            const bool sameStrip = other == index.mpLaneConnector && vdv::virtualIndexOf(w) == in.strip;
                            if (sameStrip || vdv::overlaps(w, ownWidth, path->mlPoint)) {
                                leader = w;
                                best = g;
                            }
                        }
                    }
                }
            }
            gap = best;
        }
        // The lane's own leader when it is closer and overlaps the path.
        if ((!leader || gap > laneFrontGap) && laneFront) {
            VirtualLaneConnector* path =
                index.mpVirtualLaneConnector ? index.mpVirtualLaneConnector : asks.stripPath(index, in.strip);
            if (path && vdv::overlaps(laneFront, ownWidth, path->mlPoint)) {
                leader = laneFront;
                gap = laneFrontGap;
            }
        }
        if (!leader)
            return nullptr;
    }
    // Two vehicles never lead each other.
    if (vdv::virtualFrontOf(leader) == self)
        return nullptr;
    dist = gap;
    return leader;
}

VirtualNeighborVehicle virtuallanes::VirtualLaneDriving::neighbours(StripInput& in, int n, RoadAndSegmIndex& index,
                                                                    StripAsks& asks)
{
    GVehicle* self = in.self;
    const double ownHalf = vdv::halfLength(self);
    const double ownWidth = vdv::widthOf(self);
    const bool onLink = index.mpRoad && index.mpRoad->isLink();
    GLane* lane = onLink ? vdv::laneOnLink(index, in.laneNumber) : nullptr;
    GLaneConnector* lc = onLink ? nullptr : index.mpLaneConnector;

    VirtualNeighborVehicle record;
    // The strips beside the own one, where motor vehicles leave out the outermost.
    const int own = in.strip;
    const Sides sides = sideStrips(own, n, in.motor);

    // The vehicles of the same lane or lane connector are the candidates.
    const QList<GVehicle*> vehicles = lane ? othervehicle::onLane(lane) : othervehicle::onLaneConnector(lc);
    const double ownDist = in.distanceInRoad;
    const VirtualLane* ownStrip = lane ? lane->virtualLane(own) : nullptr;
    const QList<QPointF> ownPath = ownStrip ? ownStrip->mlPoint : QList<QPointF>();
    const int keptLeft = mLeftStrip;
    const int keptRight = mRightStrip;

    // Sorts one other vehicle into the front or rear slot of a side when it is nearer.
    auto consider = [&](GVehicle* w, RelaxedAtomic<GVehicle*>& front, RelaxedAtomic<double>& frontGap,
                        RelaxedAtomic<GVehicle*>& rear, RelaxedAtomic<double>& rearGap) {
        const double c = vdv::distInRoad(w) - ownDist;
        if (c > 0) {
            const double g = c - ownHalf - vdv::halfLength(w);
            if (!front || g < frontGap) {
                front = w;
                frontGap = g;
            }
        } else {
            const double g = -c - ownHalf - vdv::halfLength(w);
            if (!rear || g < rearGap) {
                rear = w;
                rearGap = g;
            }
        }
    };
    // Whether W counts as a neighbour on the side whose adjacent strip is adjacent.
    auto onSide = [&](GVehicle* w, bool leftSide) {
        const int wi = vdv::virtualIndexOf(w);
        if (!lane)
            return wi == (leftSide ? keptLeft : keptRight);
        if (leftSide ? wi <= own : wi >= own)
            return false;
        if (wi == (leftSide ? own + 1 : own - 1))
            return true;
        return vdv::overlaps(w, ownWidth, ownPath);
    };
    for (GVehicle* w : vehicles) {
        if (w == self || !othervehicle::drives(w))
            continue;
        // A neighbour on the strip above or below, or one overlapping the own path.
        if (own < n - 1 && onSide(w, true))
            consider(w, record.mpLFront, record.mDistLFront, record.mpLRear, record.mDistLRear);
        if (own >= 1 && onSide(w, false))
            consider(w, record.mpRFront, record.mDistRFront, record.mpRRear, record.mDistRRear);
        // A vehicle on the own strip.
        if (vdv::virtualIndexOf(w) == own)
            consider(w, record.mpFront, record.mDistFront, record.mpRear, record.mDistRear);
    }
    // 7. No leader on the strip: look ahead beyond the end of the road.
    if (!record.mpFront && in.nextRoad) {
        const double toEnd = asks.toEnd();
        bool lookOnLeader = false;
        if (lane) {
            // From the lane: the nearest vehicle at the start of the lane connectors ahead on a strip that
            // leaves the own strip.
            GConnector* next = runimage::gConnector(in.nextRoad);
            double best = 0;
            if (next) {
                for (GLaneConnector* glc : next->gLaneConnectors()) {
                    if (!glc || glc->fromGLane() != lane)
                        continue;
                    vdv::nearestToStart(
                        othervehicle::onLaneConnector(glc), self,
                        [own](GVehicle* w) {
                            const VirtualLaneConnector* path = vdv::positionOf(w).mpVirtualLaneConnector;
                            return path && path->mFromIndex == own;
                        },
                        record.mpFront, best);
                }
            }
            if (record.mpFront)
                record.mDistFront = toEnd + best - ownHalf;
            else
                lookOnLeader = true;
        } else {
            // From a lane connector: the nearest vehicle at the start of the next lane on the strip the
            // vehicle's strip leads to.
            VirtualLaneConnector* chosen =
                index.mpVirtualLaneConnector ? index.mpVirtualLaneConnector : asks.stripPath(index, in.strip);
            GLane* endLane = lc ? lc->toGLane() : nullptr;
            if (chosen && endLane && endLane->virtualLaneCount() > 0) {
                double best = 0;
                const int to = chosen->mToIndex;
                vdv::nearestToStart(
                    othervehicle::onLane(endLane), self, [to](GVehicle* w) { return vdv::virtualIndexOf(w) == to; },
                    record.mpFront, best);
                if (record.mpFront)
                    record.mDistFront = toEnd + best - ownHalf;
            } else {
                lookOnLeader = true;
            }
        }
        // Close to the end with no strip leader found ahead: the ordinary leader when it is on another road.
        if (!record.mpFront && lookOnLeader && toEnd < vdv::m2p(10)) {
            GVehicle* leader = in.leader;
            if (leader && vdv::roadOf(leader) != index.mpRoad) {
                record.mpFront = leader;
                record.mDistFront = in.leaderGap;
            }
        }
    }
    // The leaders' speeds, and the strips beside the vehicle kept for the next step.
    drivingshorthands::takeSpeedOf(record.mpFront, record.mSpeedFront);
    drivingshorthands::takeSpeedOf(record.mpLFront, record.mSpeedLFront);
    drivingshorthands::takeSpeedOf(record.mpRFront, record.mSpeedRFront);
    setSideStrips(sides.left, sides.right);
    // The leader the strip rules select (beside, ahead on the lane connector, or the lane's own leader).
    double gap = record.mDistFront;
    if (GVehicle* front = leaderOnStrip(in, index, record, asks, gap)) {
        record.mpFront = front;
        record.mDistFront = gap;
        record.mSpeedFront = vdv::speedOf(front);
    }
    // Two vehicles never lead each other.
    if (record.mpFront && vdv::virtualFrontOf(record.mpFront) == self) {
        record.mpFront = nullptr;
        record.mDistFront = vdv::m2p(1000);
        record.mSpeedFront = vdv::m2p(150 / 3.6);
    }
    return record;
}

// ---------------------------------------------------------------------------------------------
// Change traces to the neighbouring strip
// ---------------------------------------------------------------------------------------------

virtuallanes::StripPath virtuallanes::VirtualLaneDriving::changePath(const StripInput& in,
                                                                     const RoadAndSegmIndex& index, bool left,
                                                                     bool onTrace) const
{
    StripPath answer;
    GLane* lane = vdv::laneOnLink(index, in.laneNumber);
    if (onTrace || !lane)
        return answer;
    if (left ? mLeftStrip < 0 || in.strip >= lane->virtualLaneCount() - 1 : in.strip == 0 || mRightStrip < 0)
        return answer;
    const int target = left ? mLeftStrip : mRightStrip;
    const VirtualLane* to = lane->virtualLane(target);
    if (!to || to->mlPoint.size() < 2)
        return answer;
    const QPointF position = in.position;
    const int segment = in.segment;
    // The foot of the vehicle's position on the target strip.
    QPointF foot;
    int footIndex = -1;
    gGeometryTools.getNearestProofFromPointToPoints(position, to->mlPoint, foot, footIndex, std::max(0, segment));
    if (footIndex < 0)
        return answer;
    // The distance left along the target strip (2 m less for a change to the right with more than one lane to
    // go).
    int along = footIndex;
    double e = to->distToLastPoint(foot, along, true);
    if (e <= 0)
        e = std::max(vdv::m2p(0.1), QLineF(foot, to->mlPoint.last()).length());
    if (!left && std::abs(in.targetLaneDiff) > 1)
        e -= vdv::m2p(2);
    // The change's length: four and a half vehicle lengths.
    const double length = in.length;
    const double h = std::max(vdv::m2p(0.1), 4.5 * length);
    // The strip (or lane centre line) the change starts from.
    const VirtualLane* from = in.strip >= 0 ? lane->virtualLane(in.strip) : nullptr;
    const QList<QPointF>* centre = lane->centerPoints();
    const QList<QPointF> origin = from ? from->mlPoint : (centre ? *centre : QList<QPointF>());
    // The end of the change on the target strip; none that lies more than 20 vehicle lengths away.
    QPointF end;
    int endIndex = -1;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(foot, e < h ? 0.66 * e : h, to->mlPoint, end, endIndex))
        return answer;
    if (QLineF(position, end).length() > 20 * length)
        return answer;
    // A smooth curve through the start strip's point, the position, the end and the next point of the target
    // strip; none through a degenerate or non-finite point.
    if (origin.isEmpty() || endIndex < 0 || endIndex + 1 >= to->mlPoint.size())
        return answer;
    const QPointF p1 = origin.at(std::clamp(segment, 0, int(origin.size()) - 1));
    const QPointF p4 = to->mlPoint.at(endIndex + 1);
    for (const QPointF& p : {p1, position, end, p4})
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return answer;
    const double tiny = vdv::m2p(0.001);
    if (QLineF(p1, position).length() < tiny || QLineF(position, end).length() < tiny ||
        QLineF(end, p4).length() < tiny)
        return answer;
    gGeometryTools.curvature2(p1, position, end, p4, 0.293 * QLineF(position, end).length(), answer.points,
                              RunContext::efficiency() == 1 ? 50 : 20);
    if (answer.points.isEmpty())
        return answer;
    // The curve becomes the vehicle's change trace.
    answer.startSegment = segment;
    answer.endSegment = endIndex;
    answer.tracingType = left ? ToLeftVirtualLane : ToRightVirtualLane;
    // Heights, from the current one to the lane's height at the target point.
    if ((RunContext::plugin() && RunContext::pluginVectors3D() && in.strip >= 0) || RunContext::viewVectors3D()) {
        const QList<QVector3D> heights = lane->centerBreakPoint3Ds();
        double z = in.height3D;
        if (endIndex + 1 < heights.size()) {
            const double g = lane->segmLength(endIndex);
            const double t = g > 0 ? QLineF(to->mlPoint.at(endIndex), end).length() / g : 0;
            z = heights.at(endIndex).z() + t * (heights.at(endIndex + 1).z() - heights.at(endIndex).z());
        }
        answer.rise = true;
        answer.fromHeight = in.height3D;
        answer.toHeight = z;
    }
    return answer;
}

// ---------------------------------------------------------------------------------------------
// Tracing type and free changes between strips
// ---------------------------------------------------------------------------------------------

namespace vdv {

// The same stretch of road for the virtual leader: its road is the own road (unless the leader
// of the own ordinary leader is on another link), or a connector on which that vehicle is too or
// that has none. answers false without a virtual leader; w receives that vehicle.
bool sameStretch(const virtuallanes::StripInput& in, GVehicle* front, GVehicle*& w)
{
    GVehicle* leader = in.leader;
    w = othervehicle::drives(leader) ? othervehicle::front(leader) : nullptr;
    if (!front)
        return false;
    ISection* own = in.road;
    ISection* r2 = roadOf(front);
    ISection* rw = w ? roadOf(w) : nullptr;
    if (r2 && r2 == own)
        return !(w && rw != own && rw && rw->isLink());
    return r2 && !r2->isLink() && (!w || rw == r2);
}

// Average speed over 50 m ahead of the vehicle (its desired speed when it finds none).
double averageAhead(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::averageSpeedAhead(vehicle, m2p(50)) : 0;
}

double defaultSpeedOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::laneMaxSpeed(vehicle) : 0;
}

// Time for a faster vehicle behind to close its gap; infinite when it is not faster.
double closingTime(double gap, double speedBehind, double v)
{
    return speedBehind > v ? gap / (speedBehind - v) : std::numeric_limits<double>::infinity();
}

bool sharedLane(const virtuallanes::StripInput& in, RoadAndSegmIndex& index)
{
    GLane* lane = laneOnLink(index, in.laneNumber);
    return lanetypes::is(lanetypes::of(lane), gSpecialWords.lanes.mMixedLaneAlt);
}

} // namespace vdv

namespace vdv {

// What both sides of a free change between strips read of the vehicle and its virtual neighbours.
struct StripSituation
{
    StripSituation(const virtuallanes::StripInput& in, RoadAndSegmIndex& index, virtuallanes::StripAsks& asks)
        : vn(*in.strips), i(in.strip), motor(in.motor), v(in.speed), vdes(asks.desiredSpeed()), len(in.length)
    {
        GLane* lane = laneOnLink(index, in.laneNumber);
        n = lane ? lane->virtualLaneCount() : 0;
        vF = vn.mpFront ? speedOf(vn.mpFront) : vn.mSpeedFront.load();
    }
    const VirtualNeighborVehicle& vn;
    int n = 0;
    int i;
    bool motor;
    double v, vdes, len;
    double vF = 0;
};

} // namespace vdv

virtuallanes::VirtualLaneDriving::FreeChange
virtuallanes::VirtualLaneDriving::changeFreely(StripInput& in, RoadAndSegmIndex& index, StripAsks& asks) const
{
    constexpr FreeChange kept{true, Move::None};
    constexpr FreeChange toLeft{true, Move::Left};
    constexpr FreeChange toRight{true, Move::Right};
    const double len = in.length;
    const double toEnd = asks.toEnd();
    const double b = toEnd - len / 2;
    const bool motor = in.motor;
    // No free change between strips within 30 m of the end (5 m for vehicles other than motor vehicles).
    if (b < vdv::m2p(motor ? 30 : 5))
        return {};
    // A vehicle not yet on a strip takes one: a motor vehicle from the left, any other from the right.
    if (in.strip < 0)
        return motor ? toLeftFreely(in, index, asks) : toRightFreely(in, index, asks);
    const VirtualNeighborVehicle& vn = *in.strips;
    // On the lowest strip a pedestrian stays; another vehicle moves up past a pedestrian less than 5 m ahead.
    if (in.strip == 0) {
        const bool pedestrian = vdv::isPedestrian(in.self);
        if (!pedestrian && vn.mpFront && vn.mDistFront < vdv::m2p(5) && vdv::isPedestrian(vn.mpFront))
            return toLeft;
        if (pedestrian)
            return kept;
    }
    // 4. Getting ready to turn.
    GLink* link = runimage::gLink(index.mpRoad);
    GLane* lane = vdv::laneOnLink(index, in.laneNumber);
    if (!motor && toEnd < vdv::m2p(50) && link && lane && link->mlToGConnector.size() >= 2) {
        if (in.strip == 1 && vdv::isPedestrian(vn.mpRFront))
            return kept;
        if (!index.mpLaneConnector)
            asks.chooseLaneConnector(index);
        GLaneConnector* chosen = index.mpLaneConnector;
        QList<GLaneConnector*> leaving;
        for (GConnector* c : link->mlToGConnector)
            if (c)
                for (GLaneConnector* glc : c->gLaneConnectors())
                    if (glc && glc->fromGLane() == lane && glc->centerPoints().size() >= 2)
                        leaving.append(glc);
        const QList<QPointF>* centre = lane->centerPoints();
        if (chosen && leaving.contains(chosen) && leaving.size() >= 2 && centre && centre->size() >= 2) {
            const double laneBearing = gGeometryTools.calcAnge(centre->at(centre->size() - 2), centre->last());
            // Turn of a lane connector against the lane's last segment, clockwise (right) positive.
            auto turn = [&](GLaneConnector* glc) {
                double t =
                    gGeometryTools.calcAnge(glc->centerPoints().first(), glc->centerPoints().last()) - laneBearing;
                while (t > 180)
                    t -= 360;
                while (t <= -180)
                    t += 360;
                return t;
            };
            const double own = turn(chosen);
            bool mostLeft = true, mostRight = true;
            for (GLaneConnector* glc : leaving) {
                if (glc == chosen)
                    continue;
                mostLeft = mostLeft && own < turn(glc);
                mostRight = mostRight && own > turn(glc);
            }
            const int k = lane->virtualLaneCount() - 1;
            const int i = in.strip;
            const bool lamp = in.lamp != nullptr;
            if (mostLeft && i < k) {
                bool move;
                if (toEnd >= vdv::m2p(5))
                    move = (vn.mDistLFront > vdv::m2p(300) || vn.mDistLFront - vn.mDistFront > vdv::m2p(5)) &&
                           (k - i >= 2 || (k - i == 1 && vn.mDistFront < vdv::m2p(5)));
                else
                    move = i < k / 2 && lamp;
                if (move)
                    return toLeft;
            } else if (mostRight && i > 0) {
                bool move;
                if (toEnd >= vdv::m2p(10))
                    move = (vn.mDistRFront > vdv::m2p(300) || vn.mDistRFront - vn.mDistFront > vdv::m2p(5)) &&
                           (i > 1 || (i == 1 && vn.mDistFront < vdv::m2p(10)));
                else
                    move = i >= k / 2 && lamp;
                if (move)
                    return toRight;
            }
        }
    }
    // No free change within the last 10 m.
    if (toEnd <= vdv::m2p(10))
        return {};
    // Otherwise a free change: to the left first from the lowest strip, or for a motor vehicle with more room
    // on the left; else to the right first.
    if (in.strip == 0 || (motor && vn.mDistLFront > vn.mDistRFront)) {
        const FreeChange first = toLeftFreely(in, index, asks);
        return first.decided ? first : toRightFreely(in, index, asks);
    }
    const FreeChange first = toRightFreely(in, index, asks);
    return first.decided ? first : toLeftFreely(in, index, asks);
}

virtuallanes::VirtualLaneDriving::FreeChange
virtuallanes::VirtualLaneDriving::toRightFreely(StripInput& in, RoadAndSegmIndex& index, StripAsks& asks) const
{
    constexpr FreeChange none{};
    constexpr FreeChange kept{true, Move::None};
    const vdv::StripSituation at(in, index, asks);
    const VirtualNeighborVehicle& vn = at.vn;
    const int n = at.n, i = at.i;
    const bool motor = at.motor;
    const double v = at.v, vdes = at.vdes, len = at.len;
    GVehicle* front = vn.mpFront;
    const double gapF = vn.mDistFront, vF = at.vF;
    const double gapRF = vn.mDistRFront;
    const double vRF = vn.mpRFront ? vdv::speedOf(vn.mpRFront) : vn.mSpeedRFront.load();
    const double gapRR = vn.mDistRRear;
    auto moveRight = []() { return FreeChange{true, Move::Right}; };
    // 9. Motor vehicles coming up behind push a non-motor vehicle to the right.
    auto rearRule = [&](FreeChange answer) {
        if ((vn.mpRear && vdv::isMotorVehicle(vn.mpRear) && vn.mDistRear < vdv::m2p(50)) ||
            (vn.mpRRear && vdv::isMotorVehicle(vn.mpRRear) && gapRR < vdv::m2p(50)) ||
            (vn.mpLRear && vdv::isMotorVehicle(vn.mpLRear) && vn.mDistLRear < vdv::m2p(50)))
            return moveRight();
        return answer;
    };
    // A motor vehicle in the upper half of the strips stays, as does any vehicle within 20 m of its lamp or
    // overlapping the right strip's leader.
    if (motor && i >= n / 2)
        return none;
    const int mid = n % 2 == 0 ? n / 2 - 1 : n / 2;
    if ((in.lamp && in.distanceToLamp < vdv::m2p(20)) || gapRF < 0)
        return none;
    // A vehicle not yet on a strip moves right.
    if (i < 0)
        return moveRight();
    // No leader on the right strip and the own leader between one length and 30 m ahead: a vehicle other than
    // a motor vehicle below 80 % of its desired speed moves right; a motor vehicle stays.
    if (!vn.mpRFront && gapF < vdv::m2p(30) && gapF > len && gapRR > vdv::m2p(2)) {
        if (motor)
            return none;
        return rearRule(v < 0.8 * vdes ? moveRight() : none);
    }
    // A leader on another stretch of road (or, for a motor vehicle, an ordinary leader with none ahead): no
    // change, though motor vehicles coming up may still push a slow vehicle right.
    GVehicle* w = nullptr;
    if (!vdv::sameStretch(in, front, w))
        return motor ? none : rearRule(none);
    if (motor && !w)
        return none;
    // A leader that is changing itself: no change. A vehicle other than a motor vehicle moves right for
    // faster traffic closing in within 8 s when the right strip is freer.
    if (!othervehicle::drives(front) || othervehicle::tracingType(front) != 0)
        return motor ? none : rearRule(none);
    if (!motor && vRF > v && gapRF > 1.5 * gapF && gapRF > 3 * len && gapRR > vdv::m2p(2)) {
        GVehicle* rear = vn.mpRear;
        GVehicle* lr = vn.mpLRear;
        const double lrSpeed = vdv::speedOf(lr);
        const bool rearComing = rear && vdv::isMotorVehicle(rear) && vdv::speedOf(rear) > v &&
                                vdv::closingTime(vn.mDistRear, vdv::desiredSpeedOf(rear), v) < 8;
        const bool leftComing =
            lr && lrSpeed > v &&
            vdv::closingTime(vn.mDistLRear, vdv::isMotorVehicle(lr) ? vdv::desiredSpeedOf(lr) : lrSpeed, v) < 8;
        if (rearComing || leftComing)
            return moveRight();
    }
    // A motor vehicle near the lane's limit on a lane shared with other kinds keeps its strip below the
    // middle.
    if (motor && vdv::sharedLane(in, index) && v > 0.9 * in.laneMaxSpeed && i < mid)
        return kept;
    // The gain: the own room in 3 s behind the leader (o) against what the right strip offers.
    const double s = std::min(2 * v, 0.8 * vdes);
    const double o = 3 * vF + gapF - 3 * s;
    const double D = gapRF - gapF;
    const double unit = vdv::m2p(2) + len;
    const bool roomRight = (!vn.mpRFront || (D > 5 * unit && vRF > 0.6 * vF)) && gapRR > 1.5 * len;
    if (!motor) {
        if (o < len && ((gapRF > 1.5 * gapF && gapF < vdv::m2p(20) && vRF > vF && gapRR > 1.5 * len) || roomRight))
            return rearRule(moveRight());
        return rearRule(none);
    }
    if (vdes <= 0 || !(o < (v / vdes) * 10 * unit))
        return none;
    GVehicle* leader = in.leader;
    const double leaderGap = othervehicle::drives(leader) ? othervehicle::distFront(leader) : vdv::m2p(1000);
    if ((gapRF > 1.5 * gapF && vF < 0.8 * in.laneMaxSpeed && leaderGap < vdv::m2p(30) && gapRR > 1.5 * len) ||
        roomRight)
        return moveRight();
    if (othervehicle::yieldRequested(front) || !(v > vF && gapF / (v - vF) < 5))
        return none;
    if (D > 0.8 * len && vRF > vdv::m2p(10 / 3.6) && gapRR > len)
        return moveRight();
    if (D > 1.5 * unit && vn.mpRFront && vdv::averageAhead(vn.mpRFront) > 1.2 * vdv::averageAhead(in.self))
        return moveRight();
    // Otherwise no change.
    return none;
}

virtuallanes::VirtualLaneDriving::FreeChange
virtuallanes::VirtualLaneDriving::toLeftFreely(StripInput& in, RoadAndSegmIndex& index, StripAsks& asks) const
{
    constexpr FreeChange none{};
    constexpr FreeChange kept{true, Move::None};
    const vdv::StripSituation at(in, index, asks);
    const VirtualNeighborVehicle& vn = at.vn;
    const int n = at.n, i = at.i;
    const bool motor = at.motor;
    const double v = at.v, vdes = at.vdes, len = at.len;
    GVehicle* front = vn.mpFront;
    const double gapF = vn.mDistFront, vF = at.vF;
    GVehicle* lf = vn.mpLFront;
    const double gapLF = vn.mDistLFront;
    const double vLF = lf ? vdv::speedOf(lf) : vn.mSpeedLFront.load();
    GVehicle* lr = vn.mpLRear;
    const double gapLR = vn.mDistLRear;
    const double vLR = vdv::speedOf(lr);
    auto moveLeft = []() { return FreeChange{true, Move::Left}; };
    // Faster than 80 % of the lane's limit: no need to change.
    if (v > 0.8 * in.laneMaxSpeed)
        return kept;
    // A vehicle other than a motor vehicle stays out of the upper half of the strips and lets a vehicle
    // closing in on the left pass first.
    if (!motor) {
        if (i >= n / 2 && n > 2)
            return none;
        if (lr) {
            if (!vdv::isMotorVehicle(lr) && vdv::closingTime(gapLR, vLR, v) < 5)
                return none;
            if (vdv::isMotorVehicle(lr) && vdv::closingTime(gapLR, 0.8 * vdv::defaultSpeedOf(lr), v) < 10)
                return none;
        }
    }
    // Within 10 m of its lamp, or overlapping its leader: no change.
    if ((in.lamp && in.distanceToLamp < vdv::m2p(10)) || gapF < 0)
        return kept;
    // A motor vehicle with no leader on the left strip moves left.
    if (motor && i >= 0 && !lf)
        return moveLeft();
    // A leader on another stretch of road: no change.
    if (i >= 0) {
        GVehicle* w = nullptr;
        if (!front || !vdv::sameStretch(in, front, w))
            return none;
    }
    // A vehicle other than a motor vehicle on a shared lane stays below the middle strip.
    if (!motor && vdv::sharedLane(in, index) && i + 1 >= n / 2)
        return none;
    // A leader keeping its strip, more room on the left and nobody closing in on the left within 8 s: a
    // change left where it gains.
    const bool frontKeepsLane = othervehicle::drives(front) && othervehicle::tracingType(front) == 0;
    const double lrReference = lr && vdv::isMotorVehicle(lr) ? 0.8 * vdv::defaultSpeedOf(lr) : vLR;
    if (frontKeepsLane && gapF < gapLF && !(lr && vdv::closingTime(gapLR, lrReference, v) <= 8)) {
        const double s = std::min(2 * v, 0.8 * vdes);
        const double o = 3 * vF + gapF - 3 * s;
        const double unit = vdv::m2p(2) + len;
        const double threshold = (motor ? unit : len) * (vdes > 0 ? v / vdes : 0) * 10;
        const bool worth = o < threshold && (!lf || o < 3 * vLF + gapLF - 3 * s);
        GVehicle* rear = vn.mpRear;
        bool safe = true;
        if (rear && vdv::isMotorVehicle(rear) && vdv::speedOf(rear) > v &&
            vdv::closingTime(vn.mDistRear, vdv::desiredSpeedOf(rear), v) < 10)
            safe = false;
        else if (lr && vdv::isMotorVehicle(lr) && vLR > v && vdv::closingTime(gapLR, vdv::desiredSpeedOf(lr), v) < 10)
            safe = false;
        if (worth && safe && gapLF > 1.5 * gapF && gapLR > len) {
            if (!othervehicle::yieldRequested(front) && vF < vdv::m2p(1 / 3.6)) {
                if (gapLF - gapF > 0.8 * len && vLF > vdv::m2p(10 / 3.6) && vLF > 0.8 * gapF && gapLR > len)
                    return moveLeft();
                if (gapLF - gapF > 1.5 * unit && lf && vdv::averageAhead(lf) > 1.2 * vdv::averageAhead(in.self))
                    return moveLeft();
            }
            if (gapF < vdv::m2p(motor ? 50 : 30) && vF < v && vF < 0.8 * in.laneMaxSpeed)
                return moveLeft();
        }
    }
    // A motor vehicle behind a narrow vehicle overtakes it on the left when the left strip is free for 30 m.
    if (motor && gapLF > vdv::m2p(30) && front && vdv::widthOf(front) < vdv::m2p(1.5))
        return moveLeft();
    return none;
}

// ---------------------------------------------------------------------------------------------
// Dismissing a free change between strips
// ---------------------------------------------------------------------------------------------

virtuallanes::VirtualLaneDriving::Dismissal
virtuallanes::VirtualLaneDriving::dismissal(const StripInput& in, int tracingType, const Trace& trace, int traceSegment)
{
    Dismissal d;
    d.motor = in.motor;
    d.laneChangeTrace = !trace.points().isEmpty() && trace.kind() == Trace::LaneChange;
    d.traceSegment = traceSegment;
    d.tracingType = tracingType;
    // The neighbours' speeds only where the rule reads them.
    if (d.motor || !d.laneChangeTrace || traceSegment < 2)
        return d;
    const VirtualNeighborVehicle& vn = *in.strips;
    d.gapFront = vn.mDistFront;
    d.gapLeftFront = vn.mDistLFront;
    d.gapRightFront = vn.mDistRFront;
    d.speedFront = vn.mpFront ? vdv::speedOf(vn.mpFront) : vn.mSpeedFront.load();
    d.speedLeftFront = vn.mpLFront ? vdv::speedOf(vn.mpLFront) : vn.mSpeedLFront.load();
    d.width = vdv::widthOf(in.self);
    return d;
}

bool virtuallanes::VirtualLaneDriving::dismissesChange(const Dismissal& d)
{
    if (d.motor || !d.laneChangeTrace || d.traceSegment < 2)
        return false;
    if (d.tracingType == ToLeftVirtualLane)
        return (d.gapFront > d.gapLeftFront && d.speedLeftFront < vdv::m2p(10 / 3.6)) ||
               d.speedFront > d.speedLeftFront;
    if (d.tracingType == ToRightVirtualLane)
        return d.width < vdv::m2p(3) && d.gapRightFront < 3 * d.gapFront;
    return false;
}

virtuallanes::StripTurnBack virtuallanes::VirtualLaneDriving::turnBack(const StripInput& in,
                                                                       const RoadAndSegmIndex& index,
                                                                       const Trace& trace, int traceSegment)
{
    StripTurnBack answer;
    const int m = trace.points().size();
    const int p = traceSegment;
    if (p < 0 || p > m / 3 || p + 1 >= m || in.strip < 0)
        return answer;
    GLane* lane = vdv::laneOnLink(index, in.laneNumber);
    const VirtualLane* strip = lane ? lane->virtualLane(in.strip) : nullptr;
    if (!strip || strip->mlPoint.size() < 2)
        return answer;
    // 1. The point back on the own strip, as far along as the trace has come.
    const double along = in.distanceInRoad + QLineF(trace.points().first(), trace.points().at(p)).length();
    QPointF back;
    int backIndex = -1;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(strip->mlPoint.first(), along, strip->mlPoint, back,
                                                       backIndex) ||
        backIndex < 0 || backIndex + 1 >= strip->mlPoint.size())
        return answer;
    // The curve from the trace back to that point.
    const QPointF from = trace.points().at(p + 1);
    QList<QPointF> curve;
    gGeometryTools.curvature(trace.points().at(p), from, back, strip->mlPoint.at(backIndex + 1),
                             0.293 * QLineF(from, back).length(), curve, vdv::m2p(0.1));
    // A curve that does not reach the strip, or one that is too long for the trace, leaves the trace as it
    // is; else it replaces the rest of the trace.
    if (curve.size() < 2 || QLineF(curve.first(), curve.last()).length() > 2 * trace.length())
        return answer;
    answer.keep = p + 1;
    answer.curve = curve;
    answer.backSegment = backIndex;
    if (trace.points3D().isEmpty())
        return answer;
    // Heights of the replaced points from the lane's 3D points, by the distance along the lane; a point
    // off the lane keeps the height of the point before it.
    answer.heights = true;
    const QList<QVector3D> heights = lane->centerBreakPoint3Ds();
    const int kept = std::min(answer.keep, int(trace.points3D().size()));
    bool havePrevious = kept > 0;
    double previous = havePrevious ? double(trace.points3D().at(kept - 1).z()) : 0;
    for (const QPointF& point : curve) {
        double z = havePrevious ? previous : in.height3D;
        QPointF foot;
        int segment = -1;
        gGeometryTools.getNearestProofFromPointToPoints(point, lane->centerPoints(), foot, segment, 0);
        if (segment >= 0 && segment + 1 < heights.size()) {
            const double g = lane->segmLength(segment);
            const QPointF start = lane->centerPoints()->at(segment);
            const double t = g > 0 ? QLineF(start, foot).length() / g : 0;
            z = heights.at(segment).z() + t * (heights.at(segment + 1).z() - heights.at(segment).z());
        }
        const QVector3D point3D(float(point.x()), float(point.y()), float(z));
        answer.points3D.append(point3D);
        previous = double(point3D.z());
        havePrevious = true;
    }
    return answer;
}

void virtuallanes::VirtualLaneDriving::startChange(const StripInput& in, const RoadAndSegmIndex& index, bool left,
                                                   LaneChanger& change) const
{
    const StripPath path = changePath(in, index, left, !change.trace().points().isEmpty());
    if (path.points.isEmpty())
        return;
    Trace& trace = change.trace();
    trace.lay(Trace::LaneChange, path.points, path.startSegment, path.endSegment);
    // Measured from where the vehicle stands until its first move along the new path, as a lane
    // change is: the registry places a vehicle with a path by this point.
    trace.setVertPoint(in.position);
    change.setTraceSegment(0);
    change.setTraceToStart(true);
    change.setTracingType(path.tracingType);
    if (path.rise)
        trace.riseAlong(path.fromHeight, path.toHeight);
}

void virtuallanes::VirtualLaneDriving::dismissPointlessChange(const StripInput& in, const RoadAndSegmIndex& index,
                                                              LaneChanger& change)
{
    if (!dismissesChange(dismissal(in, change.tracingType(), change.trace(), change.traceSegment())))
        return;
    const StripTurnBack back = turnBack(in, index, change.trace(), change.traceSegment());
    if (back.curve.isEmpty())
        return;
    Trace& trace = change.trace();
    trace.turnBack(back.keep, back.curve, back.backSegment);
    if (back.heights) {
        trace.keepPoints3D(back.keep);
        for (const QVector3D& point : back.points3D)
            trace.appendPoint3D(point);
    }
}
