// The lane-change manoeuvre of one running vehicle (LaneChangeManoeuvre.h): the start of a change
// (the check that it can start, the length of the manoeuvre and the smooth path to the neighbouring
// lane), the gap acceptance every change of the driving logic uses, the free (discretionary)
// changes with their motives and vetoes, and the abandonment of a change that has become pointless.
// The movement along the path (lane switch, registry, end of the path) belongs to the per-step
// movement. Runs in the worker thread that drives the vehicle; other vehicles' fields are read
// without their locks (values of this or the last step), their current road under their position
// lock.
#include "LaneChangeManoeuvre.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "Caution.h"
#include "CautionReactions.h"
#include "ChangeLaneModelParam.h"
#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "EventObjChecker.h"
#include "GAccidentZone.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GVehicle.h"
#include "GeometryTools.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "ISection.h"
#include "KovaGlobalNumeric.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "Lane.h"
#include "LaneTypes.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OtherVehicle.h"
#include "PluginPart.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SpecialWords.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"
#include "VirtualLane.h"

namespace vdlc {
using drivingshorthands::m2p;

// km/h as held in scene units per second.
double kmh(double value)
{
    return RunContext::metresToPixels(value / 3.6);
}

using drivingshorthands::lengthOf;

double widthOf(GVehicle* vehicle)
{
    return vehicle && vehicle->vehicleRecord() ? vehicle->vehicleRecord()->mWidth : 0;
}

using drivingshorthands::speedOf;

inline int tracingOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::seenTracingType(vehicle) : 0;
}

inline int differOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::seenTargetLaneDiff(vehicle) : 0;
}

inline ISection* roadOf(GVehicle* vehicle)
{
    return othervehicle::drives(vehicle) ? othervehicle::seenRoad(vehicle) : nullptr;
}

GLane* laneOf(GLink* link, int index)
{
    return link && index >= 0 && index < link->mlGLane.size() ? link->mlGLane.at(index) : nullptr;
}

IModelSimu* modelSimu()
{
    return RunContext::modelSimulator();
}

// Length along the polyline from p (on segment seg) to its last point.
double alongToLast(const QList<QPointF>& points, const QPointF& p, int seg)
{
    if (seg < 0 || seg + 1 >= points.size())
        return -1;
    double sum = QLineF(p, points.at(seg + 1)).length();
    for (int i = seg + 1; i + 1 < points.size(); ++i)
        sum += QLineF(points.at(i), points.at(i + 1)).length();
    return sum;
}

bool finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The length a zone controls behind its start (road-work and limited zones) or its own length
// (accident zones), in pixels.
double zoneControlLength(CustomerGraphicsObject* item)
{
    switch (item->type()) {
    case NetItemType::GRoadWorkZoneType:
        return static_cast<GRoadWorkZone*>(item)->getControlLength();
    case NetItemType::GLimitedZoneType:
        return static_cast<GLimitedZone*>(item)->getControlLength();
    case NetItemType::GAccidentZoneType:
        return static_cast<GAccidentZone*>(item)->length();
    default:
        return 0;
    }
}

// The vehicle's cautions about visible zones, cloud ones first.
QList<Caution*> visibleZoneCautions(V2xDynaInfo* info)
{
    QList<Caution*> out;
    for (V2xDynaInfo::CautionMap* map : {&info->mhCloudCaution, &info->mhRoadsideCaution})
        for (Caution* caution : map->values()) {
            CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution);
            if (item && item->shownForRun())
                out.append(caution);
        }
    return out;
}

// Of the zone cautions, the zone nearest ahead (smallest positive distance), else the first one
// the vehicle is inside; null when neither.
Caution* zoneToHeed(const QList<Caution*>& zoneCautions)
{
    Caution* ahead = nullptr;
    Caution* inside = nullptr;
    for (Caution* caution : zoneCautions) {
        const double d = caution->mDistance;
        if (d > 0) {
            if (!ahead || d < ahead->mDistance)
                ahead = caution;
        } else if (!inside && -d < zoneControlLength(EventObjChecker::zoneItem(caution))) {
            inside = caution;
        }
    }
    return ahead ? ahead : inside;
}

// The warning of a context without zones: the current caution, else the latest one received.
const Caution* latestWarning(V2xDynaInfo* info)
{
    if (const Caution* current = info->currCaution())
        return current;
    const Caution* latest = nullptr;
    for (V2xDynaInfo::CautionMap* map : {&info->mhCloudCaution, &info->mhRoadsideCaution})
        for (const Caution* caution : map->values())
            if (!latest || caution->mSimuTime > latest->mSimuTime)
                latest = caution;
    return latest;
}

// The event the free-change veto weighs (LaneChangeLaw::freeChangeModulus): of the visible zones
// the one to heed, else the latest warning; none when neither.
lanechange::EventNearby eventNearby(V2xDynaInfo* info, double simuTimeMs)
{
    using Kind = lanechange::EventNearby::Kind;
    lanechange::EventNearby e;
    const QList<Caution*> zones = visibleZoneCautions(info);
    if (!zones.isEmpty()) {
        const Caution* caution = zoneToHeed(zones);
        CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution);
        if (!item)
            return e;
        e.distance = caution->mDistance;
        e.controlLength = zoneControlLength(item);
        e.kind = item->type() == NetItemType::GRoadWorkZoneType  ? Kind::RoadWorkZone
                 : item->type() == NetItemType::GLimitedZoneType ? Kind::LimitedZone
                                                                 : Kind::OtherZone;
        return e;
    }
    const Caution* warning = latestWarning(info);
    if (!warning || warning->mKind <= 0)
        return e;
    e.kind = Kind::Warning;
    e.warningKind = warning->mKind;
    e.warningAgeMs = simuTimeMs - warning->mSimuTime;
    return e;
}

// What the lane-change rules ask of the vehicle only on some of their paths: the times to reach
// its leader and the side leader, its driving style, and the mean speeds ahead of the side leader
// and of itself (at ownIndex, the vehicle's position as the rule's caller copied it).
class Asked : public lanechange::LaneChangeEnvironment
{
public:
    Asked(lanechange::LaneChangeManoeuvre& part, lanechange::ManoeuvreAsks& self, GVehicle* front, GVehicle* sideFront,
          RoadAndSegmIndex* ownIndex)
        : mPart(part), mSelf(self), mpFront(front), mpSideFront(sideFront), mpOwnIndex(ownIndex)
    {}
    double timeToReachFront(double gap) override { return mSelf.timeToReach(mpFront, gap); }
    double timeToReachSideFront(double gap) override { return mSelf.timeToReach(mpSideFront, gap); }
    bool drivesAggressively() override { return mPart.drivesAggressively(); }
    bool averageSpeedsAhead(double& side, double& own) override
    {
        if (!mpOwnIndex || !othervehicle::drives(mpSideFront))
            return false;
        return othervehicle::averageSpeedAhead(mpSideFront, m2p(50), side) &&
               mSelf.averageSpeedAhead(m2p(50), own, *mpOwnIndex);
    }

private:
    lanechange::LaneChangeManoeuvre& mPart;
    lanechange::ManoeuvreAsks& mSelf;
    GVehicle* mpFront;
    GVehicle* mpSideFront;
    RoadAndSegmIndex* mpOwnIndex;
};

} // namespace vdlc

// ---------------------------------------------------------------------------------------------
// The vehicle the manoeuvre belongs to
// ---------------------------------------------------------------------------------------------

lanechange::LaneChangeManoeuvre::LaneChangeManoeuvre(const VehicleParts& parts, ManoeuvreAsks& asks)
    : mSight(parts), mAsks(asks)
{}

bool lanechange::LaneChangeManoeuvre::drivesAggressively()
{
    return mSight.record() && mAggressiveStyle.equal(mSight.record()->mDrivingStyle, gSpecialWords.driving.mPositive);
}

double lanechange::LaneChangeManoeuvre::length() const
{
    return mSight.record() ? mSight.record()->mLength : 0;
}

double lanechange::LaneChangeManoeuvre::desiredSpeed() const
{
    return mSight.record() ? mSight.record()->mDesirSpeed : 0;
}

long lanechange::LaneChangeManoeuvre::typeCode() const
{
    return mSight.record() ? mSight.record()->mVehicleType.vehicleTypeCode : 0;
}

bool lanechange::LaneChangeManoeuvre::motor() const
{
    return mSight.record() && mSight.record()->mWidth > RunContext::metresToPixels(1.5);
}

// Asked on most lane-change judgements: in line.
inline bool lanechange::LaneChangeManoeuvre::hookDue(SimulatorHook hook, int steps) const
{
    return mSight.plugin().overrides(hook) && mAsks.hookDue(steps);
}

IVehicle* lanechange::LaneChangeManoeuvre::asVehicle() const
{
    return mSight.self() ? static_cast<IVehicle*>(mSight.self()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The start of a change
// ---------------------------------------------------------------------------------------------

int lanechange::LaneChangeManoeuvre::pathPointCount()
{
    return RunContext::efficiency() == 1 ? 50 : 20;
}

bool lanechange::LaneChangeManoeuvre::startChange(const OwnMotion& now, RoadAndSegmIndex& index, bool toLeft,
                                                  bool bFource)
{
    using vdlc::m2p;
    // 1. No change, virtual change or bay path in progress, on a link, a lane on that side.
    if (!state().trace().points().isEmpty())
        return false;
    GLink* link = runimage::gLink(index.mpRoad);
    const int target = toLeft ? now.laneNumber + 1 : now.laneNumber - 1;
    GLane* own = vdlc::laneOf(link, now.laneNumber);
    GLane* to = vdlc::laneOf(link, target);
    if (!own || !to || !own->centerPoints() || !to->centerPoints())
        return false;
    const double L = length();
    const bool bus = mSight.self() && mSight.self()->busLine();
    const NeighborVehicle stored = mAsks.storedNeighbours();

    // 2. A target lane blocked alongside by a queue that hardly moves.
    if (!bFource && !bus) {
        GVehicle* front = toLeft ? stored.mpLFront : stored.mpRFront;
        const double gap = toLeft ? stored.mDistLFront : stored.mDistRFront;
        if (othervehicle::drives(front)) {
            double avg = 0;
            // The look-ahead of 50 is taken as 50 m.
            if (othervehicle::averageSpeedAhead(front, m2p(50), avg) && mAsks.toLaneEnd() - L / 2 > m2p(100) &&
                gap < 0 && avg < m2p(0.5))
                return false;
        }
    }

    // 3. The target polyline: a virtual lane of a shared or non-motor lane, else the centre line.
    const QList<QPointF>* polyline = to->centerPoints();
    const QString& type = lanetypes::of(to);
    if ((lanetypes::is(type, gSpecialWords.lanes.mMixedLane) ||
         lanetypes::is(type, gSpecialWords.lanes.mMixedLaneAlt) ||
         lanetypes::is(type, gSpecialWords.lanes.mNonMotorizedLane)) &&
        to->virtualLaneCount() > 0) {
        const int m = to->virtualLaneCount();
        const long code = typeCode();
        const int which = (code == 5 || code == 6 || code == 7) ? 0 : (m > 2 ? m - 2 : m - 1);
        const VirtualLane* virtualLane = to->virtualLane(which);
        if (virtualLane && virtualLane->mlPoint.size() >= 2)
            polyline = &virtualLane->mlPoint;
    }
    const QList<QPointF>& points = *polyline;

    // 4. The foot point on the target polyline.
    const QPointF position = mAsks.position();
    QPointF foot;
    int footSegm = -1;
    gGeometryTools.getNearestProofFromPointToPoints(position, points, foot, footSegm, index.mSegmIndex);
    if (footSegm < 0)
        return false;

    // 5. The distance available for the change.
    const int n = std::abs(state().targetLaneDiff());
    double c = 0;
    if (bus && mAsks.station()) {
        c = mAsks.station()->distance() - m2p(10) - mAsks.distanceInRoad() - L / 2;
        if (c < 0)
            c = m2p(10);
        if (n > 1)
            c -= m2p(2);
    } else {
        c = vdlc::alongToLast(points, foot, footSegm);
        // Off the target lanes the change must be done before an event zone ahead.
        double zone = 0;
        if (mAsks.eventZoneAhead(zone) && !state().isTargetLane(now.laneNumber))
            c = std::min(c, zone);
        if (c < 0)
            c = QLineF(foot, points.last()).length();
        if (n > 1)
            c -= m2p(2);
        if (toLeft ? c <= 0 : c < 0)
            c = m2p(0.1);
    }

    // 6. and 7. The manoeuvre factor from the speed (and, slow to the left, the gap ahead), and the
    // manoeuvre length.
    lanechange::ManoeuvreInput manoeuvre;
    manoeuvre.speed = now.speed;
    manoeuvre.gapFront = stored.mDistFront;
    manoeuvre.room = c;
    manoeuvre.lanesToCross = n;
    manoeuvre.toLeft = toLeft;
    manoeuvre.busToStation = bus && mAsks.station();
    const lanechange::LaneChangeInput in = laneChangeInput(now);
    const double k = lanechange::LaneChangeLaw::manoeuvreFactor(in, manoeuvre);
    if (k == 0)
        return false;
    const double B = lanechange::LaneChangeLaw::manoeuvreLength(in, manoeuvre, k);

    // 8. The target point.
    QPointF end;
    int endSegm = -1;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(foot, c < B ? 0.66 * c : B, points, end, endSegm) ||
        endSegm < 0 || endSegm + 1 >= points.size())
        return false;

    // 9. Within reach.
    const double D = QLineF(position, end).length();
    if (D > 20 * L || (D == 20 * L && motor()))
        return false;

    // 10. The smooth path from the own lane's direction into the target polyline's.
    const QList<QPointF>* ownLine = own->centerPoints();
    if (now.virtualLaneIndex >= 0)
        if (const VirtualLane* virtualLane = own->virtualLane(now.virtualLaneIndex))
            if (virtualLane->mlPoint.size() >= 2)
                ownLine = &virtualLane->mlPoint;
    if (ownLine->isEmpty())
        return false;
    const QPointF p1 = ownLine->at(std::clamp(index.mSegmIndex, 0, ownLine->size() - 1));
    const QPointF p4 = points.at(endSegm + 1);
    const double least = m2p(0.001);
    if (!vdlc::finite(p1) || !vdlc::finite(position) || !vdlc::finite(end) || !vdlc::finite(p4) ||
        QLineF(p1, position).length() < least || QLineF(position, end).length() < least ||
        QLineF(end, p4).length() < least)
        return false;
    QList<QPointF> path;
    gGeometryTools.curvature2(p1, position, end, p4, 0.293 * D, path, pathPointCount());

    // 11. The change starts.
    if (path.isEmpty())
        return false;
    state().trace().lay(Trace::LaneChange, path, index.mSegmIndex, endSegm);
    state().setTraceSegment(0);
    state().setDistanceInTrace(0);
    state().trace().setVertPoint(position);
    state().setTraceToStart(true);
    state().setTracingType(toLeft ? 1 : 2);
    const double nowMs = RunContext::simuTimeMs();
    state().noteChange(nowMs, toLeft ? LaneChanger::Side::Left : LaneChanger::Side::Right);

    // 12. Heights for the 3D output: from the own height to the target lane's at the end point.
    if ((RunContext::plugin() && RunContext::pluginVectors3D()) || RunContext::viewVectors3D()) {
        const QList<QVector3D> heights = to->centerBreakPoint3Ds();
        double endZ = mAsks.height3D();
        if (endSegm + 1 < heights.size() && endSegm + 1 < points.size()) {
            const double segment = QLineF(points.at(endSegm), points.at(endSegm + 1)).length();
            const double t = segment > 0 ? QLineF(points.at(endSegm), end).length() / segment : 0;
            endZ = heights.at(endSegm).z() + (heights.at(endSegm + 1).z() - heights.at(endSegm).z()) * t;
        }
        state().trace().riseAlong(mAsks.height3D(), endZ);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Gap acceptance
// ---------------------------------------------------------------------------------------------

bool lanechange::LaneChangeManoeuvre::judgeStoredGaps(const OwnMotion& now, bool left, char kind)
{
    const NeighborVehicle stored = mAsks.storedNeighbours();
    return left ? judgeGaps(now, stored.mpLFront, stored.mDistLFront, stored.mpLRear, stored.mDistLRear, kind)
                : judgeGaps(now, stored.mpRFront, stored.mDistRFront, stored.mpRRear, stored.mDistRRear, kind);
}

lanechange::LaneChangeInput lanechange::LaneChangeManoeuvre::laneChangeInput(const OwnMotion& now) const
{
    lanechange::LaneChangeInput in;
    in.metresPerPixel = RunContext::scale();
    in.speed = now.speed;
    in.length = length();
    return in;
}

bool lanechange::LaneChangeManoeuvre::judgeGaps(const OwnMotion& now, GVehicle* front, double frontGap, GVehicle* rear,
                                                double rearGap, char kind)
{
    if (!front && !rear)
        return true;
    // A neighbour's speed counts between 0 and its desired speed.
    auto neighbour = [](GVehicle* other, double gap) {
        lanechange::GapNeighbour n;
        if (!other)
            return n;
        const double desired = other->vehicleRecord() ? other->vehicleRecord()->mDesirSpeed : 0;
        const double v = othervehicle::drives(other) ? othervehicle::speed(other) : 0;
        n.exists = true;
        n.gap = gap;
        n.speed = std::max(0.0, desired > 0 ? std::min(v, desired) : v);
        return n;
    };
    lanechange::LaneChangeInput in = laneChangeInput(now);
    in.distToEnd = mAsks.toLaneEnd();
    return mLaw.judgeGaps(in, neighbour(front, frontGap), neighbour(rear, rearGap), lanechange::gapKindOf(kind));
}

// ---------------------------------------------------------------------------------------------
// Free lane changes
// ---------------------------------------------------------------------------------------------

bool lanechange::LaneChangeManoeuvre::changeLaneFreely(const OwnMotion& now, NeighborVehicle& neighbours,
                                                       RoadAndSegmIndex& index)
{
    // 1. Local restrictions of the lane and lanes closed to the vehicle type: bit 1 no change to
    // the left, bit 2 none to the right.
    int forbidden = 0;
    GLink* link = runimage::gLink(index.mpRoad);
    if (GLane* lane = vdlc::laneOf(link, now.laneNumber)) {
        // The position is projected only on a lane that has a restriction to find.
        if (RunContext::hasRestrictions(lane))
            forbidden = lane->getCurLocalLimitDirection(mAsks.fromLaneStartMetres());
        const QList<int>& closed = link->limitLanesOf(typeCode());
        if (closed.contains(now.laneNumber - 1))
            forbidden |= 2;
        if (closed.contains(now.laneNumber + 1))
            forbidden |= 1;
    }
    // No free change before the free lane-change interval since the last change has passed, nor where an
    // event zone forbids free changes.
    const double nowMs = RunContext::simuTimeMs();
    if (!state().freeChangeWaitOver(nowMs) || forbidChangeLaneFreelyByEventZone(now))
        return false;
    // Each side in turn, the faster one first; closed sides and sides off the target lanes are left out.
    const bool leftFirst = now.laneNumber == 0 || neighbours.mSpeedLFront > neighbours.mSpeedRFront;
    IVehicle* self = asVehicle();
    auto trySide = [&](bool left) {
        if (forbidden & (left ? 1 : 2))
            return false;
        if (!state().keepsToTargets(left ? now.laneNumber + 1 : now.laneNumber - 1))
            return false;
        bool keepOn = true;
        if (IModelSimu* model = vdlc::modelSimu())
            left ? model->beforeToLeftFreely(self, keepOn) : model->beforeToRightFreely(self, keepOn);
        if (keepOn && mSight.plugin().simulator() &&
            mSight.plugin().overrides(left ? SimulatorHook::beforeToLeftFreely : SimulatorHook::beforeToRightFreely))
            left ? mSight.plugin().simulator()->beforeToLeftFreely(self, keepOn)
                 : mSight.plugin().simulator()->beforeToRightFreely(self, keepOn);
        if (!keepOn)
            return false;
        return changeLaneSideFreely(now, index, left);
    };
    if (trySide(leftFirst))
        return true;
    return trySide(!leftFirst);
}

bool lanechange::LaneChangeManoeuvre::changeLaneSideFreely(const OwnMotion& now, RoadAndSegmIndex& index, bool left)
{
    using vdlc::kmh;
    using vdlc::m2p;
    const int sideLane = left ? now.laneNumber + 1 : now.laneNumber - 1;
    const long code = typeCode();
    GLink* link = runimage::gLink(index.mpRoad);

    // 1. A lane on that side that is not a bus lane (type code 3 may use one). Judged before the
    // neighbours and the room are read: a vehicle on an outer lane tries that side at every step.
    if (!left && now.laneNumber <= 0)
        return false;
    if (link) {
        GLane* side = vdlc::laneOf(link, sideLane);
        if ((!side && left) || (lanetypes::isBusLane(side) && code != 3))
            return false;
    }
    const NeighboursOnSide nb = mAsks.neighboursOnSide(left);
    const double L = length();
    const double b = mAsks.toLaneEnd() - L / 2;
    const double desired = desiredSpeed();
    GVehicle* F = nb.front;
    const double gapF = nb.gapFront;
    const double vF = nb.speedFront;
    GVehicle* SF = nb.sideFront; // front vehicle on the side
    const double gapSF = nb.gapSideFront;
    const double vSF = nb.speedSideFront;
    const double gapSR = nb.gapSideRear;
    const double vSR = nb.speedSideRear;
    // 2. Room enough and no overlap ahead.
    RoadAndSegmIndex copy = index;
    const double sideDefault = mAsks.defaultSpeedOnLane(copy, sideLane);
    const double ownDefault = now.laneMaxSpeed;
    if (b < m2p(10) || (b < m2p(20) && !now.nextRoad) ||
        (b < gapF && sideDefault > 0 && ownDefault / sideDefault > 0.9) || gapSF < 0 || gapF < 0)
        return false;
    // 3. A side lane not clearly faster over three vehicles.
    bool passing = false;
    if (hookDue(SimulatorHook::isPassbyEventZone, mSight.plugin().steps().steps_reCalcdesirSpeed))
        passing = mSight.plugin().simulator()->isPassbyEventZone(asVehicle());
    if (!passing && b > m2p(100)) {
        auto chain = [](GVehicle* first, double& sum) {
            int count = 0;
            for (GVehicle* x = first; othervehicle::drives(x) && count < 3; x = othervehicle::leader(x)) {
                sum += othervehicle::speed(x);
                ++count;
            }
            return count;
        };
        double own = 0;
        double side = 0;
        if (chain(F, own) == 3 && chain(SF, side) == 3 && (side - own) / 3 < kmh(10))
            return false;
    }
    // With a plug-in, a free change only to a lane whose default speed is at least 80 % of the own lane's.
    bool allowed = true;
    if (mSight.plugin().simulator())
        allowed = ownDefault > 0 && sideDefault / ownDefault > 0.8;
    // 5. The leader and its own leader W.
    lanechange::FreeChangeInput f;
    f.toLeft = left;
    f.desiredSpeed = desired;
    f.sideLaneSpeed = sideDefault;
    f.allowed = allowed;
    f.passingEventZone = passing;
    f.virtualLaneIndex = now.virtualLaneIndex;
    f.frontExists = F;
    f.gapFront = gapF;
    f.speedFront = vF;
    f.frontLength = vdlc::lengthOf(F);
    f.frontWidth = vdlc::widthOf(F);
    f.sideFrontExists = SF;
    f.gapSideFront = gapSF;
    f.speedSideFront = vSF;
    f.gapSideRear = gapSR;
    f.speedSideRear = vSR;
    const bool lead = othervehicle::drives(F);
    GVehicle* W = lead ? othervehicle::leader(F) : nullptr;
    bool sameStretch = false;
    if (lead) {
        ISection* r2 = vdlc::roadOf(F);
        ISection* rw = vdlc::roadOf(W);
        if (r2 == index.mpRoad)
            sameStretch = !(W && rw != r2 && rw && rw->isLink());
        else if (r2 && !r2->isLink())
            sameStretch = !W || rw == r2;
    }
    // A leader on the same stretch that does not itself want to move to that side may be passed by a change.
    const int leadDiffer = lead ? othervehicle::seenTargetLaneDiff(F) : 0;
    if (lead && sameStretch && (left ? leadDiffer <= 0 : leadDiffer >= 0)) {
        f.leaderPassable = true;
        // The anticipation horizon H (s), the safety distance S (m) and the aggressiveness g, which the
        // plug-in may change.
        f.safetyMetres = 5 * (2 + RunContext::pixelsToMetres(L));
        if (hookDue(SimulatorHook::reSetChangeLaneFreelyParam, mSight.plugin().steps().steps_entry18) &&
            mSight.plugin().simulator()->reSetChangeLaneFreelyParam(asVehicle(), f.horizon, f.safetyMetres,
                                                                    f.aggressiveness))
            f.aggressiveness = std::clamp(f.aggressiveness, 0.0, 1.0);
        f.leaderLeaderExists = W;
        f.leaderTraceEmpty = othervehicle::publishedTracePoints(F) == 0;
        f.leaderLeaderTraceEmpty = othervehicle::drives(W) && othervehicle::publishedTracePoints(W) == 0;
        f.leaderGapToItsLeader = othervehicle::distFront(F);
        f.leaderLeaderSpeed = vdlc::speedOf(W);
        f.leaderTracing = othervehicle::seenTracingType(F);
        f.leaderLeaderTracing = vdlc::tracingOf(W);
        f.leaderYieldRequested = othervehicle::yieldRequested(F);
    }
    vdlc::Asked asked(*this, mAsks, F, SF, &copy);
    const lanechange::FreeChange decided = mLaw.freeChange(laneChangeInput(now), f, asked);
    if (decided == lanechange::FreeChange::None)
        return false;
    const bool force = decided == lanechange::FreeChange::Forced;
    state().setFreeChangeTaken(false);
    startChange(now, index, left, force);
    return state().tracingType() == (left ? ToLeftLane : ToRightLane);
}

bool lanechange::LaneChangeManoeuvre::forbidChangeLaneFreelyByEventZone(const OwnMotion& now)
{
    // 1. Lanes the plug-ins close beside the vehicle.
    if (ISection* road = now.road; road && road->isLink()) {
        IVehicle* self = asVehicle();
        QList<int> limited;
        if (IModelSimu* model = vdlc::modelSimu())
            limited = model->calcLimitedLaneNumber(self);
        // A simulator's list takes the place of the model's only when it answers the hook: one
        // that does not override it (the empty list) would free the lanes the toll and parking
        // models close.
        if (mSight.plugin().simulator() && mSight.plugin().overrides(SimulatorHook::calcLimitedLaneNumber))
            limited = mSight.plugin().simulator()->calcLimitedLaneNumber(self);
        if (limited.contains(now.laneNumber + 1) || limited.contains(now.laneNumber - 1))
            return true;
    }
    // 2. The event context is the vehicle's V2X record with its cautions; without one nothing
    // forbids.
    V2xDynaInfo* info = mSight.self() ? mSight.self()->v2xDynaInfo() : nullptr;
    if (!info || !info->haveCaution())
        return false;
    // 3. to 5. Only the vehicles whose id (mod 100) is a multiple of the modulus keep changing.
    const int a =
        lanechange::LaneChangeLaw::freeChangeModulus(laneChangeInput(now), vdlc::eventNearby(info, mAsks.stepMs()));
    return (mSight.self()->id() % 100) % a != 0;
}

// ---------------------------------------------------------------------------------------------
// Motives (exported for plug-ins)
// ---------------------------------------------------------------------------------------------

bool lanechange::LaneChangeManoeuvre::judgeMotiveToSide(const OwnMotion& now, bool left, double dv)
{
    const NeighborVehicle nb = mAsks.storedNeighbours();
    return lanechange::LaneChangeLaw::sideLaneMotive(laneChangeInput(now), left ? nb.mDistLFront : nb.mDistRFront,
                                                     left ? nb.mSpeedLFront : nb.mSpeedRFront, dv);
}

bool lanechange::LaneChangeManoeuvre::judgeMotiveByCurrLane(const OwnMotion& now, int seconds, double distance,
                                                            double dv)
{
    const NeighborVehicle nb = mAsks.storedNeighbours();
    if (!nb.mpFront || nb.mDistFront >= vdlc::m2p(distance) || mAsks.toLaneEnd() <= nb.mDistFront)
        return false;
    const double desired = desiredSpeed();
    // Newest first: every sample within the time span of the newest one, each slow enough.
    const QVector<SpeedAndPosition> history = mAsks.samplesNewestFirst();
    if (history.isEmpty())
        return false;
    const SpeedAndPosition& newest = history.first();
    for (const SpeedAndPosition& sample : history) {
        if (std::fabs(newest.mSimuTime - sample.mSimuTime) > seconds * 1000.0)
            return false;
        if (sample.mSpeed > desired - vdlc::kmh(dv))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Abandoning a change
// ---------------------------------------------------------------------------------------------

bool lanechange::LaneChangeManoeuvre::judgeDismissChangeLaneFreely(const OwnMotion& now)
{
    if (state().targetLaneDiff() != 0 || state().trace().points().isEmpty() ||
        state().trace().kind() != Trace::LaneChange || (mSight.self() && mSight.self()->busLine()) ||
        state().yieldRequested())
        return false;
    if (state().tracingType() != ToLeftLane && state().tracingType() != ToRightLane)
        return false;
    const bool left = state().tracingType() == ToLeftLane;
    const NeighborVehicle nb = mAsks.storedNeighbours();
    lanechange::LaneChangeInput in = laneChangeInput(now);
    in.distToEnd = mAsks.toLaneEnd();
    lanechange::DismissInput d;
    d.gapFront = nb.mDistFront;
    d.speedFront = nb.mSpeedFront;
    GVehicle* SF = left ? nb.mpLFront : nb.mpRFront;
    d.gapSideFront = left ? nb.mDistLFront : nb.mDistRFront;
    d.speedSideFront = left ? nb.mSpeedLFront : nb.mSpeedRFront;
    d.roomToEnd = in.distToEnd - in.length / 2;
    d.sideFrontExists = othervehicle::drives(SF);
    if (d.sideFrontExists && d.gapSideFront < 0) {
        d.sideFrontFollowingType = othervehicle::followingType(SF);
        d.sideFrontGapAhead = othervehicle::distFront(SF);
    }
    vdlc::Asked times(*this, mAsks, nb.mpFront, SF, nullptr);
    return lanechange::LaneChangeLaw::dismissesFreeChange(in, d, times);
}

void lanechange::LaneChangeManoeuvre::dismissChangeLane(const OwnMotion& now)
{
    const QList<QPointF>& points = state().trace().points();
    const int p = state().traceSegment();
    if (p <= 0 || p > points.size() / 3 || p + 1 >= points.size())
        return;
    GLink* link = runimage::gLink(now.road);
    // The lane the change started from (the lane number switches part-way along the path).
    const int from = state().laneSwitchedOnTrace()
                         ? (state().tracingType() == ToLeftLane ? now.laneNumber - 1 : now.laneNumber + 1)
                         : now.laneNumber;
    GLane* own = vdlc::laneOf(link, from);
    if (!own || !own->centerPoints())
        return;
    const QList<QPointF>& centre = *own->centerPoints();
    // 1. The point on the own lane as far from the path's start reference as the next path point
    // (at least one vehicle length).
    const double L = length();
    const double ahead = std::max(L, QLineF(points.first(), points.at(p + 1)).length());
    QPointF start;
    int startSegm = -1;
    gGeometryTools.getNearestProofFromPointToPoints(points.first(), centre, start, startSegm,
                                                    state().trace().startSegment());
    QPointF target;
    int targetSegm = -1;
    if (startSegm < 0 || !gGeometryTools.getPointAndIndexByPointAndDist(start, ahead, centre, target, targetSegm) ||
        targetSegm < 0 || targetSegm + 1 >= centre.size())
        return;
    // 2. The curve back.
    QList<QPointF> curve;
    const double arm = 0.293 * QLineF(points.at(p + 1), target).length();
    gGeometryTools.curvature2(points.at(p), points.at(p + 1), target, centre.at(targetSegm + 1), arm, curve,
                              pathPointCount());
    // A curve that does not reach the own lane, or one that is too long for the path, leaves the path as it
    // is; else it replaces the rest of the path.
    if (curve.size() < 2 || QLineF(curve.first(), curve.last()).length() > 2 * state().trace().length())
        return;
    state().trace().turnBack(p + 1, curve, targetSegm);
    if (!state().trace().points3D().isEmpty()) {
        const QList<QVector3D> heights = own->centerBreakPoint3Ds();
        state().trace().keepPoints3D(p + 1);
        for (int i = p + 1; i < points.size(); ++i) {
            int segm = -1;
            const double along = gGeometryTools.distToFirstPoint(points.at(i), centre, segm);
            double z = mAsks.height3D();
            if (along >= 0 && segm >= 0 && segm + 1 < heights.size()) {
                const double segment = QLineF(centre.at(segm), centre.at(segm + 1)).length();
                const double t = segment > 0 ? QLineF(centre.at(segm), points.at(i)).length() / segment : 0;
                z = heights.at(segm).z() + (heights.at(segm + 1).z() - heights.at(segm).z()) * t;
            }
            state().trace().appendPoint3D(QVector3D(points.at(i).x(), points.at(i).y(), z));
        }
    }
    // The vehicle ends on the lane it started from: a lane number already switched goes back (a
    // dismissed path switches no lane).
    if (state().laneSwitchedOnTrace()) {
        state().setLaneSwitchedOnTrace(false);
        mAsks.returnToLane(LaneBack{from, vdlc::laneOf(link, now.laneNumber), own});
    }
}
