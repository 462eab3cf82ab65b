// Lane changes between the lanes of a link: the start of a change (the check that it can start,
// the length of the manoeuvre and the smooth path to the neighbouring lane), the gap acceptance
// every change of the driving logic uses, the free (discretionary) changes with their motives
// and vetoes, and the abandonment of a change that has become pointless. The movement along the
// path (lane switch, registry, end of the path) belongs to the per-step movement. Runs in the
// worker thread that drives the vehicle; other vehicles' fields are read without their locks
// (values of this or the last step), their current road under their position lock.
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "Caution.h"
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
#include "RunContext.h"
#include "SpecialWords.h"
#include "SteppedOnThisThread.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"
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

int tracingOf(GVehicle* vehicle)
{
    return vehicle && vehicle->driver() ? vehicle->driver()->seenTracingType() : 0;
}

int differOf(GVehicle* vehicle)
{
    return vehicle && vehicle->driver() ? vehicle->driver()->seenTargetLaneDiff() : 0;
}

ISection* roadOf(GVehicle* vehicle)
{
    return vehicle && vehicle->driver() ? vehicle->driver()->seenRoad() : nullptr;
}

GLane* laneOf(GLink* link, int index)
{
    return link && index >= 0 && index < link->mlGLane.size() ? link->mlGLane.at(index) : nullptr;
}

IModelSimu* modelSimu()
{
    return gpPubModel ? gpPubModel->modelSimu() : nullptr;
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

// The modulus that decides which vehicles near an event keep their free lane changes (255 when
// no rule below gives a smaller one): road-work zones 5, limited zones 8, and for a bare warning
// a value that grows with its age (ms since it was given).
int eventZoneModulus(V2xDynaInfo* info, double simuTimeMs)
{
    int a = 255;
    const QList<Caution*> zones = visibleZoneCautions(info);
    if (!zones.isEmpty()) {
        const Caution* caution = zoneToHeed(zones);
        CustomerGraphicsObject* item = EventObjChecker::zoneItem(caution);
        if (!item)
            return a;
        const double d = caution->mDistance;
        const double control = zoneControlLength(item);
        if (item->type() == NetItemType::GRoadWorkZoneType) {
            if ((d >= 0 && d <= m2p(120)) || (d < m2p(20) - control && d > -control - m2p(20)))
                a = 5;
        } else if (item->type() == NetItemType::GLimitedZoneType) {
            if ((d > 0 && d < m2p(120)) || (d < 0 && control > -d))
                a = 8;
        }
        return a;
    }
    const Caution* warning = latestWarning(info);
    if (!warning || warning->mKind <= 0)
        return a;
    const double t = simuTimeMs - warning->mSimuTime;
    if (warning->mKind == 3) {
        if (t <= 19999)
            a = 5;
        else if (t < 40000)
            a = 3;
        else if (t < 60000)
            a = 2;
    } else {
        if (t <= 4999)
            a = 5;
        else if (t <= 9999)
            a = 4;
        else if (t < 20000)
            a = 3;
    }
    return a;
}
} // namespace vdlc

// ---------------------------------------------------------------------------------------------
// The start of a change
// ---------------------------------------------------------------------------------------------

void VehicleDriving::toLeftLane(bool bFource)
{
    RoadAndSegmIndex index = roadAndSegm();
    toLeftLane(index, bFource);
}

void VehicleDriving::toRightLane(bool bFource)
{
    RoadAndSegmIndex index = roadAndSegm();
    toRightLane(index, bFource);
}

void VehicleDriving::toLeftLane(RoadAndSegmIndex& index, bool bFource)
{
    startLaneChange(index, true, bFource);
}

void VehicleDriving::toRightLane(RoadAndSegmIndex& index, bool bFource)
{
    startLaneChange(index, false, bFource);
}

int VehicleDriving::pathPointCount()
{
    return RunContext::efficiency() == 1 ? 50 : 20;
}

bool VehicleDriving::startLaneChange(RoadAndSegmIndex& index, bool toLeft, bool bFource)
{
    using vdlc::m2p;
    // 1. No change, virtual change or bay path in progress, on a link, a lane on that side.
    if (!mLaneChanger.trace().points().isEmpty())
        return false;
    GLink* link = castRoadToGLink(index.mpRoad);
    const int target = toLeft ? mMotion.laneNumber() + 1 : mMotion.laneNumber() - 1;
    GLane* own = vdlc::laneOf(link, mMotion.laneNumber());
    GLane* to = vdlc::laneOf(link, target);
    if (!own || !to || !own->centerPoints() || !to->centerPoints())
        return false;
    const double L = mpVehicle ? mpVehicle->mLength : 0;
    const bool bus = mpGVehicle && mpGVehicle->busLine();
    const NeighborVehicle stored = neighborVehicle();

    // 2. A target lane blocked alongside by a queue that hardly moves.
    if (!bFource && !bus) {
        GVehicle* front = toLeft ? stored.mpLFront : stored.mpRFront;
        const double gap = toLeft ? stored.mDistLFront : stored.mDistRFront;
        if (front && front->driver()) {
            double avg = 0;
            RoadAndSegmIndex other = front->driver()->roadAndSegm();
            // The look-ahead of 50 is taken as 50 m.
            if (front->driver()->calcAvgSpeedFront(m2p(50), avg, other) && distToEnd(false) - L / 2 > m2p(100) &&
                gap < 0 && avg < m2p(0.5))
                return false;
        }
    }

    // 3. The target polyline: a virtual lane of a shared or non-motor lane, else the centre line.
    const QList<QPointF>* polyline = to->centerPoints();
    const QString& type = lanetypes::of(to);
    if ((lanetypes::is(type, gSpecialWords.mMixedLane) || lanetypes::is(type, gSpecialWords.mMixedLaneAlt) ||
         lanetypes::is(type, gSpecialWords.mNonMotorizedLane)) &&
        to->virtualLaneCount() > 0) {
        const int m = to->virtualLaneCount();
        const long code = mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0;
        const int which = (code == 5 || code == 6 || code == 7) ? 0 : (m > 2 ? m - 2 : m - 1);
        const VirtualLane* virtualLane = to->virtualLane(which);
        if (virtualLane && virtualLane->mlPoint.size() >= 2)
            polyline = &virtualLane->mlPoint;
    }
    const QList<QPointF>& points = *polyline;

    // 4. The foot point on the target polyline.
    const QPointF position(mMotion.x(), mMotion.y());
    QPointF foot;
    int footSegm = -1;
    mGeometryTools.getNearestProofFromPointToPoints(position, points, foot, footSegm, index.mSegmIndex);
    if (footSegm < 0)
        return false;

    // 5. The distance available for the change.
    const int n = std::abs(mLaneChanger.targetLaneDiff());
    double c = 0;
    if (bus && mBusStop.station()) {
        c = mBusStop.station()->distance() - m2p(10) - mMotion.distanceInRoad() - L / 2;
        if (c < 0)
            c = m2p(10);
        if (n > 1)
            c -= m2p(2);
    } else {
        c = vdlc::alongToLast(points, foot, footSegm);
        // Off the target lanes the change must be done before an event zone ahead.
        double zone = 0;
        if (re_calcDistToEventObj(zone) && !mLaneChanger.isTargetLane(mMotion.laneNumber()))
            c = std::min(c, zone);
        if (c < 0)
            c = QLineF(foot, points.last()).length();
        if (n > 1)
            c -= m2p(2);
        if (toLeft ? c <= 0 : c < 0)
            c = m2p(0.1);
    }

    // 6. The manoeuvre factor from the speed (and, slow to the left, the gap ahead).
    const double v = mMotion.speed();
    double k = 0;
    if (toLeft) {
        if (v < vdlc::kmh(15)) {
            const double g = stored.mDistFront;
            if (g > m2p(5))
                k = 1.2;
            else if (g > m2p(3))
                k = 0.8;
            else if (g > m2p(2))
                k = 0.4;
            else
                return false;
        } else {
            k = v < vdlc::kmh(25) ? 1.5 : v < vdlc::kmh(60) ? 2 : 2.5;
        }
    } else {
        k = v < vdlc::kmh(10) ? 1 : v < vdlc::kmh(20) ? 1.5 : v < vdlc::kmh(60) ? 2 : 2.5;
    }

    // 7. The manoeuvre length.
    double B = m2p(15) * k;
    if (n > 0)
        B = std::min(B, c / n - (toLeft ? m2p(1) : m2p(0.1)));
    if (toLeft ? B < -0.0001 : B <= 0)
        B = bus && mBusStop.station() ? m2p(5) : m2p(0.1);

    // 8. The target point.
    QPointF end;
    int endSegm = -1;
    if (!mGeometryTools.getPointAndIndexByPointAndDist(foot, c < B ? 0.66 * c : B, points, end, endSegm) ||
        endSegm < 0 || endSegm + 1 >= points.size())
        return false;

    // 9. Within reach.
    const double D = QLineF(position, end).length();
    if (D > 20 * L || (D == 20 * L && isMotor()))
        return false;

    // 10. The smooth path from the own lane's direction into the target polyline's.
    const QList<QPointF>* ownLine = own->centerPoints();
    if (mMotion.virtualLaneIndex() >= 0)
        if (const VirtualLane* virtualLane = own->virtualLane(mMotion.virtualLaneIndex()))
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
    mGeometryTools.curvature2(p1, position, end, p4, 0.293 * D, path, pathPointCount());

    // 11. The change starts.
    if (path.isEmpty())
        return false;
    mLaneChanger.trace().lay(Trace::LaneChange, path, index.mSegmIndex, endSegm);
    mLaneChanger.setTraceSegment(0);
    mLaneChanger.setDistanceInTrace(0);
    mLaneChanger.trace().setVertPoint(position);
    mLaneChanger.setTraceToStart(true);
    mLaneChanger.setTracingType(toLeft ? 1 : 2);
    const double now = RunContext::simuTimeMs();
    mLaneChanger.noteChange(now, toLeft ? LaneChanger::Side::Left : LaneChanger::Side::Right);

    // 12. Heights for the 3D output: from the own height to the target lane's at the end point.
    if ((gpKovaPlugin && gbIsCalcVehicleVector3D) || gbIs3DwWidgetVehicleVector) {
        const QList<QVector3D> heights = to->centerBreakPoint3Ds();
        double endZ = mMotion.height3D();
        if (endSegm + 1 < heights.size() && endSegm + 1 < points.size()) {
            const double segment = QLineF(points.at(endSegm), points.at(endSegm + 1)).length();
            const double t = segment > 0 ? QLineF(points.at(endSegm), end).length() / segment : 0;
            endZ = heights.at(endSegm).z() + (heights.at(endSegm + 1).z() - heights.at(endSegm).z()) * t;
        }
        mLaneChanger.trace().riseAlong(mMotion.height3D(), endZ);
    }
    return true;
}

QList<QPointF> VehicleDriving::changingTrace(UnitOfMeasure unit)
{
    QList<QPointF> points = mLaneChanger.trace().points();
    const double factor = NetUnits::factor(unit);
    if (factor != 1.0)
        for (QPointF& p : points)
            p *= factor;
    return points;
}

// ---------------------------------------------------------------------------------------------
// Gap acceptance
// ---------------------------------------------------------------------------------------------

bool VehicleDriving::judgeChangeLaneToLeft(char kind)
{
    const NeighborVehicle stored = neighborVehicle();
    return judgeChangeLaneToLeft(stored.mpLFront, stored.mDistLFront, stored.mpLRear, stored.mDistLRear, kind);
}

bool VehicleDriving::judgeChangeLaneToRight(char kind)
{
    const NeighborVehicle stored = neighborVehicle();
    return judgeChangeLaneToRight(stored.mpRFront, stored.mDistRFront, stored.mpRRear, stored.mDistRRear, kind);
}

bool VehicleDriving::judgeChangeLaneToLeft(GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind)
{
    return judgeGaps(front, frontGap, rear, rearGap, kind);
}

bool VehicleDriving::judgeChangeLaneToRight(GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind)
{
    // The gaps given are used (as on the left side), so that a caller's own gaps are judged.
    return judgeGaps(front, frontGap, rear, rearGap, kind);
}

bool VehicleDriving::judgeGaps(GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind)
{
    if (!front && !rear)
        return true;
    // A neighbour's speed counts between 0 and its desired speed.
    auto speedOf = [](GVehicle* other) {
        VehicleDriving* d = other->driver();
        const double desired = other->vehicleRecord() ? other->vehicleRecord()->mDesirSpeed : 0;
        const double v = d ? d->currSpeedValue() : 0;
        return std::max(0.0, desired > 0 ? std::min(v, desired) : v);
    };
    bool pass = true;
    double requiredFront = 0;
    double requiredRear = 0;
    if (front && !judgeChangeLaneByFrontVehicle(frontGap, speedOf(front), kind, requiredFront))
        pass = false;
    if (rear && !judgeChangeLaneByRearVehicle(rearGap, speedOf(rear), kind, requiredRear))
        pass = false;
    mLaneChanger.noteRequiredGaps(requiredFront, requiredRear);
    return pass;
}

double VehicleDriving::requiredGap(bool head, double dv, double speed, char kind)
{
    using vdlc::m2p;
    const double L = mpVehicle ? mpVehicle->mLength : 0;
    // The remaining-distance term, the distance in scene units as it stands.
    const double f = std::pow(2.71828, -0.008 * (distToEnd(false) - L / 2));
    const long set = kind == 'M' ? 2 : kind == 'F' ? 3 : 1;
    const ChangeLaneModelParam p = ChangeLaneModelParam::getParam(RunContext::drivingModels().laneChange, set);
    const double up = std::max(dv, 0.0);
    const double down = std::min(dv, 0.0);
    const double b0 = head ? p.headBeit0 : p.lagBeit0;
    const double b1 = head ? p.headBeit1Coef : p.lagBeit1Coef;
    const double b2 = head ? p.headBeit2Coef : p.lagBeit2Coef;
    const double b3 = head ? p.headBeit3Coef : p.lagBeit3Coef;
    const double b4 = head ? p.headBeit4Coef : p.lagBeit4Coef;
    const double rand = head ? p.headRandParam : p.lagRandParam;
    double required = b0 + m2p(b1 * up / 3.6) + m2p(b2 * down / 3.6) + m2p(b3 * speed / 3.6) + rand;
    if (kind != 'D')
        required += m2p(b4 * (1 - f) / 3.6);
    return required;
}

bool VehicleDriving::judgeChangeLaneByFrontVehicle(double gap, double speed, char kind, double& required)
{
    required = requiredGap(true, mMotion.speed() - speed, speed, kind);
    return gap > required;
}

bool VehicleDriving::judgeChangeLaneByRearVehicle(double gap, double speed, char kind, double& required)
{
    required = requiredGap(false, speed - mMotion.speed(), speed, kind);
    return gap > required;
}

// ---------------------------------------------------------------------------------------------
// Free lane changes
// ---------------------------------------------------------------------------------------------

bool VehicleDriving::changeLaneFreely(NeighborVehicle& neighbours, RoadAndSegmIndex& index)
{
    // 1. Local restrictions of the lane and lanes closed to the vehicle type: bit 1 no change to
    // the left, bit 2 none to the right.
    int forbidden = 0;
    GLink* link = castRoadToGLink(index.mpRoad);
    if (GLane* lane = vdlc::laneOf(link, mMotion.laneNumber())) {
        // The position is projected only on a lane that has a restriction to find.
        if (RunContext::hasRestrictions(lane))
            forbidden = lane->getCurLocalLimitDirection(distToStartPoint(false, true, Metric));
        const QList<int>& closed = link->limitLanesOf(mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0);
        if (closed.contains(mMotion.laneNumber() - 1))
            forbidden |= 2;
        if (closed.contains(mMotion.laneNumber() + 1))
            forbidden |= 1;
    }
    // No free change before the free lane-change interval since the last change has passed, nor where an
    // event zone forbids free changes.
    const double now = RunContext::simuTimeMs();
    if (!mLaneChanger.freeChangeWaitOver(now) || forbidChangeLaneFreelyByEventZone())
        return false;
    // Each side in turn, the faster one first; closed sides and sides off the target lanes are left out.
    const bool leftFirst = mMotion.laneNumber() == 0 || neighbours.mSpeedLFront > neighbours.mSpeedRFront;
    IVehicle* self = vehicle();
    auto trySide = [&](bool left) {
        if (forbidden & (left ? 1 : 2))
            return false;
        if (!mLaneChanger.keepsToTargets(left ? mMotion.laneNumber() + 1 : mMotion.laneNumber() - 1))
            return false;
        bool keepOn = true;
        if (IModelSimu* model = vdlc::modelSimu())
            left ? model->beforeToLeftFreely(self, keepOn) : model->beforeToRightFreely(self, keepOn);
        if (keepOn && mPlugin.simulator() &&
            pluginOverrides(left ? SimulatorHook::beforeToLeftFreely : SimulatorHook::beforeToRightFreely))
            left ? mPlugin.simulator()->beforeToLeftFreely(self, keepOn)
                 : mPlugin.simulator()->beforeToRightFreely(self, keepOn);
        if (!keepOn)
            return false;
        return left ? changeLaneToLeftFreely(index) : changeLaneToRightFreely(index);
    };
    if (trySide(leftFirst))
        return true;
    return trySide(!leftFirst);
}

bool VehicleDriving::changeLaneToLeftFreely(RoadAndSegmIndex& index)
{
    return changeLaneSideFreely(index, true);
}

bool VehicleDriving::changeLaneToRightFreely(RoadAndSegmIndex& index)
{
    return changeLaneSideFreely(index, false);
}

bool VehicleDriving::changeLaneSideFreely(RoadAndSegmIndex& index, bool left)
{
    using vdlc::kmh;
    using vdlc::m2p;
    const NeighboursOnSide nb = neighboursOnSide(left);
    const double L = mpVehicle ? mpVehicle->mLength : 0;
    const double v = mMotion.speed();
    const double b = distToEnd(false) - L / 2;
    const double desired = mpVehicle ? mpVehicle->mDesirSpeed : 0;
    GVehicle* F = nb.front;
    const double gapF = nb.gapFront;
    const double vF = nb.speedFront;
    GVehicle* SF = nb.sideFront; // front vehicle on the side
    const double gapSF = nb.gapSideFront;
    const double vSF = nb.speedSideFront;
    const double gapSR = nb.gapSideRear;
    const double vSR = nb.speedSideRear;
    const int sideLane = left ? mMotion.laneNumber() + 1 : mMotion.laneNumber() - 1;
    const int sideTracing = left ? 1 : 2;
    const long code = mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0;
    GLink* link = castRoadToGLink(index.mpRoad);

    // 1. A lane on that side that is not a bus lane (type code 3 may use one).
    if (!left && mMotion.laneNumber() <= 0)
        return false;
    if (link) {
        GLane* side = vdlc::laneOf(link, sideLane);
        if ((!side && left) || (lanetypes::isBusLane(side) && code != 3))
            return false;
    }
    // 2. Room enough and no overlap ahead.
    RoadAndSegmIndex copy = index;
    const double sideDefault = calcDefaultSpeedByLaneNumber(copy, sideLane);
    const double ownDefault = mBounds.laneMaxSpeed();
    if (b < m2p(10) || (b < m2p(20) && !mRoute.nextRoad()) ||
        (b < gapF && sideDefault > 0 && ownDefault / sideDefault > 0.9) || gapSF < 0 || gapF < 0)
        return false;
    // 3. A side lane not clearly faster over three vehicles.
    bool passing = false;
    if (isPluginHookDue(SimulatorHook::isPassbyEventZone, mPlugin.steps().steps_reCalcdesirSpeed))
        passing = mPlugin.simulator()->isPassbyEventZone(vehicle());
    if (!passing && b > m2p(100)) {
        auto chain = [](GVehicle* first, double& sum) {
            int count = 0;
            for (GVehicle* x = first; x && x->driver() && count < 3; x = x->driver()->vehicleFront()) {
                sum += x->driver()->currSpeedValue();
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
    if (mPlugin.simulator())
        allowed = ownDefault > 0 && sideDefault / ownDefault > 0.8;
    auto change = [&](bool force) {
        mLaneChanger.setFreeChangeTaken(false);
        return left ? (toLeftLane(index, force), mLaneChanger.tracingType() == ToLeftLane)
                    : (toRightLane(index, force), mLaneChanger.tracingType() == ToRightLane);
    };
    // 5. The leader and its own leader W.
    VehicleDriving* lead = F ? F->driver() : nullptr;
    GVehicle* W = lead ? lead->vehicleFront() : nullptr;
    bool sameStretch = false;
    if (lead) {
        ISection* r2 = vdlc::roadOf(F);
        ISection* rw = vdlc::roadOf(W);
        if (r2 == index.mpRoad)
            sameStretch = !(W && rw != r2 && rw && rw->isLink());
        else if (r2 && !r2->isLink())
            sameStretch = !W || rw == r2;
    }
    // A right-lane rear threshold: the larger of 1.5 own lengths and the predicted approach Q of
    // the right rear vehicle (the left side compares Q at the same place).
    double Q = 0;
    // A leader on the same stretch that does not itself want to move to that side may be passed by a change.
    const int leadDiffer = lead ? lead->seenTargetLaneDiff() : 0;
    if (lead && sameStretch && (left ? leadDiffer <= 0 : leadDiffer >= 0)) {
        // The anticipation horizon H (s), the safety distance S and the aggressiveness g, which the plug-in
        // may change.
        int H = 4;
        double S = 5 * (2 + RunContext::pixelsToMetres(L));
        double g = 0.5;
        if (isPluginHookDue(SimulatorHook::reSetChangeLaneFreelyParam, mPlugin.steps().steps_entry18) &&
            mPlugin.simulator()->reSetChangeLaneFreelyParam(vehicle(), H, S, g))
            g = std::clamp(g, 0.0, 1.0);
        S = m2p(S);
        // The leader's gap as it will be in H seconds at the two speeds.
        const double gapP = gapF - H * v + H * vF;
        if (S > gapP) {
            // Too close for that horizon: no change when the gap to the side lane's rear vehicle is shorter
            // than the one needed (A), unless the driver is aggressive or the leader longer than 8 m.
            Q = H * (vSR - v);
            const double A = left ? Q : std::max(1.5 * L, Q);
            const bool notAggressive =
                !drivesAggressively() && vdlc::lengthOf(F) <= m2p(8);
            if (vSR - (gapP / S + 1) * 0.5 * Q * g < m2p(1) * g && notAggressive && A > gapSR)
                return false;
            // A leader reached within the horizon and not much slower: no change now, the free change counts
            // as taken.
            const double T = timeIntervalToAnathorVehi(F, gapF);
            if (T < H && v < 2 * vF) {
                mLaneChanger.setFreeChangeTaken(true);
                return false;
            }
            VehicleDriving* w = W ? W->driver() : nullptr;
            const bool traceCondition =
                W && (lead->laneChanger().trace().publishedPointCount() == 0 ||
                      (vF < m2p(0.001) && w && w->laneChanger().trace().publishedPointCount() == 0));
            const double leadGapToW = lead->vehiDistFront();
            const double wSpeed = vdlc::speedOf(W);
            const bool bothLeft = lead->seenTracingType() == ToLeftLane && vdlc::tracingOf(W) == ToLeftLane;
            if (left || traceCondition) {
                // 6.5 Stuck leader.
                if (traceCondition && lead->seenTracingType() != sideTracing && gapSF - gapF > 1.5 * (m2p(2) + L) &&
                    leadGapToW < m2p(5) + vdlc::lengthOf(F) &&
                    ((vF < 0.5 * v && gapF > leadGapToW && (left || gapF > 0.7 * L)) || (vF < v && vF > wSpeed))) {
                    if (A < gapSR && allowed)
                        return change(false);
                    mLaneChanger.setFreeChangeTaken(true);
                }
                // 6.6 Open lane.
                if ((!SF || gapSF - gapF > 5 * (m2p(2) + L)) && (vSF > vF || v < kmh(1)) && (left || !bothLeft)) {
                    if ((gapF > m2p(5) || lead->seenTracingType() != sideTracing) && A < gapSR && allowed &&
                        (left || gapF > 0.7 * L))
                        return change(false);
                    mLaneChanger.setFreeChangeTaken(true);
                }
            }
            // 6.7 A leader that stands.
            if (!lead->laneChanger().yieldRequested() && vF < kmh(1)) {
                const bool first = gapSF - gapF > 0.8 * L && vSF > kmh(10) && (left ? gapSR > L : A < gapSR) && allowed;
                if (first) {
                    // To the left a smooth change; to the right a forced one with room ahead.
                    if (left)
                        return change(false);
                    if (gapF > 0.7 * L)
                        return change(true);
                    mLaneChanger.setFreeChangeTaken(true);
                }
                if ((left || !first) && gapSF - gapF > 1.5 * (m2p(2) + L) && SF && SF->driver()) {
                    double sideAvg = 0;
                    double ownAvg = 0;
                    RoadAndSegmIndex sideIndex = SF->driver()->roadAndSegm();
                    if (SF->driver()->calcAvgSpeedFront(m2p(50), sideAvg, sideIndex) &&
                        calcAvgSpeedFront(m2p(50), ownAvg, copy)) {
                        if (sideAvg > 1.2 * ownAvg && allowed)
                            return change(true);
                        mLaneChanger.setFreeChangeTaken(true);
                    }
                }
            }
            // 6.8 A slow own lane.
            if (left) {
                if (L < m2p(8) && v < 0.5 * desired && T < 6 && vSF > 1.2 * vF && !bothLeft) {
                    if (gapSR > 0.7 * L) {
                        if (allowed)
                            return change(true);
                    } else if (gapSR < 0 || gapSF > 0) {
                        mLaneChanger.setFreeChangeTaken(true);
                    }
                }
            } else if (L < m2p(8) && v < 0.5 * desired && T < 6 && gapSF > 1.2 * gapF && vSF > 1.2 * vF &&
                       gapSR > 0.7 * L) {
                if (gapF <= 0.7 * L)
                    mLaneChanger.setFreeChangeTaken(true);
                else if (allowed)
                    return change(true);
            }
            // 6.9 An aggressive driver.
            if (drivesAggressively() && L < m2p(8) && vSF > 1.2 * v &&
                vSF > 1.5 * vF && gapSR > L) {
                if (left ? allowed : sideDefault >= desired)
                    return change(true);
            }
        }
    }
    // 7. The final motive: a clearly faster side lane with room.
    if (desired > 0 && sideDefault / desired > 1.2 && !passing && vSF > 1.1 * v && (!SF || gapSF > 3 * L) &&
        gapSR > 1.5 * L)
        return change(true);
    if (left && mMotion.virtualLaneIndex() >= 1 && F && vdlc::widthOf(F) < m2p(1.5) && gapF < m2p(50))
        return change(true);
    return false;
}

bool VehicleDriving::drivesAggressively()
{
    if (!mpVehicle)
        return false;
    // Another thread asking (a script) compares for itself: the kept answer is the stepping thread's.
    if (!steppedonthisthread::isStepping(this))
        return mpVehicle->mDrivingStyle == gSpecialWords.mPositive;
    return mAggressiveStyle.equal(mpVehicle->mDrivingStyle, gSpecialWords.mPositive);
}

bool VehicleDriving::forbidChangeLaneFreelyByEventZone()
{
    // 1. Lanes the plug-ins close beside the vehicle.
    if (ISection* road = mMotion.ownRoad(); road && road->isLink()) {
        IVehicle* self = vehicle();
        QList<int> limited;
        if (IModelSimu* model = vdlc::modelSimu())
            limited = model->calcLimitedLaneNumber(self);
        // A simulator's list takes the place of the model's only when it answers the hook: one
        // that does not override it (the empty list) would free the lanes the toll and parking
        // models close.
        if (mPlugin.simulator() && pluginOverrides(SimulatorHook::calcLimitedLaneNumber))
            limited = mPlugin.simulator()->calcLimitedLaneNumber(self);
        if (limited.contains(mMotion.laneNumber() + 1) || limited.contains(mMotion.laneNumber() - 1))
            return true;
    }
    // 2. The event context is the vehicle's V2X record with its cautions; without one nothing
    // forbids.
    V2xDynaInfo* info = mpGVehicle ? mpGVehicle->v2xDynaInfo() : nullptr;
    if (!info || !info->haveCaution())
        return false;
    // 3. to 5. Only the vehicles whose id (mod 100) is a multiple of the modulus keep changing.
    const int a = vdlc::eventZoneModulus(info, mTimes.stepMs());
    return (mpGVehicle->id() % 100) % a != 0;
}

// ---------------------------------------------------------------------------------------------
// Motives (exported for plug-ins)
// ---------------------------------------------------------------------------------------------

bool VehicleDriving::judgeChangeLaneMotiveToLeft(double dv)
{
    const NeighborVehicle nb = neighborVehicle();
    return nb.mDistLFront > vdlc::m2p(100) && nb.mSpeedLFront - mMotion.speed() > vdlc::kmh(dv);
}

bool VehicleDriving::judgeChangeLaneMotiveToRight(double dv)
{
    const NeighborVehicle nb = neighborVehicle();
    return nb.mDistRFront > vdlc::m2p(100) && nb.mSpeedRFront - mMotion.speed() > vdlc::kmh(dv);
}

bool VehicleDriving::judgeChangeLaneMotiveByCurrLane(int seconds, double distance, double dv)
{
    const NeighborVehicle nb = neighborVehicle();
    if (!nb.mpFront || nb.mDistFront >= vdlc::m2p(distance) || distToEnd(false) <= nb.mDistFront)
        return false;
    const double desired = mpVehicle ? mpVehicle->mDesirSpeed : 0;
    const auto lock = steppedonthisthread::readLockUnlessStepping(this, mRecorder.history().lock());
    // Newest first: every sample within the time span of the newest one, each slow enough.
    const SpeedAndPositionHistory& history = mRecorder.history();
    if (history.isEmpty())
        return false;
    const SpeedAndPosition& newest = history.fromNewest(0);
    for (int i = 0; i < history.count(); ++i) {
        const SpeedAndPosition& sample = history.fromNewest(i);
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

bool VehicleDriving::judgeDismissChangeLaneFreely()
{
    using vdlc::kmh;
    using vdlc::m2p;
    if (mLaneChanger.targetLaneDiff() != 0 || mLaneChanger.trace().points().isEmpty() ||
        mLaneChanger.trace().kind() != Trace::LaneChange || (mpGVehicle && mpGVehicle->busLine()) ||
        mLaneChanger.yieldRequested())
        return false;
    if (mLaneChanger.tracingType() != ToLeftLane && mLaneChanger.tracingType() != ToRightLane)
        return false;
    const bool left = mLaneChanger.tracingType() == ToLeftLane;
    const NeighborVehicle nb = neighborVehicle();
    const double L = mpVehicle ? mpVehicle->mLength : 0;
    const double b = distToEnd(false) - L / 2;
    const double gapF = nb.mDistFront;
    const double vF = nb.mSpeedFront;
    GVehicle* SF = left ? nb.mpLFront : nb.mpRFront;
    const double gapSF = left ? nb.mDistLFront : nb.mDistRFront;
    const double vSF = left ? nb.mSpeedLFront : nb.mSpeedRFront;
    if (gapF > gapSF && vSF < kmh(10))
        return true;
    if (gapF > m2p(5) && timeIntervalToAnathorVehi(nb.mpFront, gapF) < timeIntervalToAnathorVehi(SF, gapSF) &&
        gapF > gapSF - L)
        return true;
    if (gapSF < 0 && SF && SF->driver() && SF->driver()->followingType() == 0 &&
        SF->driver()->vehiDistFront() < m2p(30) && gapF > m2p(30) && b > m2p(30))
        return true;
    return gapF < m2p(2) && gapSF < m2p(2) && vF < m2p(0.1) && vSF < m2p(0.1);
}

void VehicleDriving::dismissChangeLane()
{
    const QList<QPointF>& points = mLaneChanger.trace().points();
    const int p = mLaneChanger.traceSegment();
    if (p <= 0 || p > points.size() / 3 || p + 1 >= points.size())
        return;
    GLink* link = castRoadToGLink(mMotion.ownRoad());
    // The lane the change started from (the lane number switches part-way along the path).
    const int from =
        mLaneChanger.laneSwitchedOnTrace()
            ? (mLaneChanger.tracingType() == ToLeftLane ? mMotion.laneNumber() - 1 : mMotion.laneNumber() + 1)
            : mMotion.laneNumber();
    GLane* own = vdlc::laneOf(link, from);
    if (!own || !own->centerPoints())
        return;
    const QList<QPointF>& centre = *own->centerPoints();
    // 1. The point on the own lane as far from the path's start reference as the next path point
    // (at least one vehicle length).
    const double L = mpVehicle ? mpVehicle->mLength : 0;
    const double ahead = std::max(L, QLineF(points.first(), points.at(p + 1)).length());
    QPointF start;
    int startSegm = -1;
    mGeometryTools.getNearestProofFromPointToPoints(points.first(), centre, start, startSegm,
                                                    mLaneChanger.trace().startSegment());
    QPointF target;
    int targetSegm = -1;
    if (startSegm < 0 || !mGeometryTools.getPointAndIndexByPointAndDist(start, ahead, centre, target, targetSegm) ||
        targetSegm < 0 || targetSegm + 1 >= centre.size())
        return;
    // 2. The curve back.
    QList<QPointF> curve;
    const double arm = 0.293 * QLineF(points.at(p + 1), target).length();
    mGeometryTools.curvature2(points.at(p), points.at(p + 1), target, centre.at(targetSegm + 1), arm, curve,
                              pathPointCount());
    // A curve that does not reach the own lane, or one that is too long for the path, leaves the path as it
    // is; else it replaces the rest of the path.
    if (curve.size() < 2 || QLineF(curve.first(), curve.last()).length() > 2 * mLaneChanger.trace().length())
        return;
    mLaneChanger.trace().turnBack(p + 1, curve, targetSegm);
    if (!mLaneChanger.trace().points3D().isEmpty()) {
        const QList<QVector3D> heights = own->centerBreakPoint3Ds();
        mLaneChanger.trace().keepPoints3D(p + 1);
        for (int i = p + 1; i < points.size(); ++i) {
            int segm = -1;
            const double along = mGeometryTools.distToFirstPoint(points.at(i), centre, segm);
            double z = mMotion.height3D();
            if (along >= 0 && segm >= 0 && segm + 1 < heights.size()) {
                const double segment = QLineF(centre.at(segm), centre.at(segm + 1)).length();
                const double t = segment > 0 ? QLineF(centre.at(segm), points.at(i)).length() / segment : 0;
                z = heights.at(segm).z() + (heights.at(segm + 1).z() - heights.at(segm).z()) * t;
            }
            mLaneChanger.trace().appendPoint3D(QVector3D(points.at(i).x(), points.at(i).y(), z));
        }
    }
    // The vehicle ends on the lane it started from: a lane number already switched goes back (a
    // dismissed path switches no lane).
    if (mLaneChanger.laneSwitchedOnTrace()) {
        gVehicleSupervisor.markLaneChanged(vdlc::laneOf(link, mMotion.laneNumber()));
        gVehicleSupervisor.markLaneChanged(own);
        mMotion.setLaneNumber(from);
        mMotion.change([&](RoadAndSegmIndex& p) { p.mpLane = own; });
        mLaneChanger.setLaneSwitchedOnTrace(false);
    }
}
