/*
 * Turns the present state of one vehicle into V2X cautions appended to the caller's list. Each
 * check rules the vehicle out by road, distance or time first, then takes a caution with the
 * common fields from newCaution and overwrites what is particular to its case. Collision risks go
 * through collisionCaution and rest on comparing arrival times, either at the end of a lane where
 * paths merge or at a point where two lane connectors cross. Event zones are left to the owned
 * EventObjChecker, and filing or removing finished cautions to V2xDynaInfo.
 */
#include "CautionChecker.h"

#include <QLineF>
#include <cmath>
#include <memory>

#include "Caution.h"
#include "CrossPointInfo.h"
#include "DrivingShorthands.h"
#include "EventObjChecker.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IConnectorArea.h"
#include "KOVA_SIMU_Words.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "ReduceSpeedArea.h"
#include "RunContext.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "V2xDynaInfo.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace caution_checks {
QString number(double value)
{
    return QString::number(value, 'f', 2);
}
using drivingshorthands::m2p;

// The sub-kind of a collision risk with a vehicle of that type code.
int collisionSubKind(long typeCode)
{
    // Codes other than 5, 6 and 7 fall through to sub-kind 10, so a vehicle type not listed here
    // still gets a valid caution.
    if (typeCode == 7)
        return 9;
    if (typeCode == 5 || typeCode == 6)
        return 11;
    return 10;
}

// A roadside caution for the vehicle with the fields every check fills.
Caution* newCaution(long long simuTime, GVehicle* vehicle)
{
    // cautionFor has to run first: the road it leaves in the caution decides which of the two area
    // tables is read below.
    Caution* caution = EventObjChecker::cautionFor(simuTime, vehicle);
    VehicleDriving* driving = vehicle->driver();
    caution->mSource = 1;
    ISection* road = caution->mpRoad;
    caution->mpNextRoad = driving->getNextRoad();
    if (road) {
        IConnectorArea* area = nullptr;
        QString text;
        bool found = false;
        // Links and connectors have separate tables keyed by id, so the kind of road is settled
        // before the lookup. A road in neither table leaves the area fields as cautionFor
        // delivered them.
        if (road->isLink() && RunContext::run().linksWithCross.contains(road->id())) {
            const LinkWithCross& entry = RunContext::run().linksWithCross[road->id()];
            area = entry.mpConnectorArea;
            text = entry.mAreaId;
            found = true;
        } else if (!road->isLink() && RunContext::run().connectorsWithArea.contains(road->id())) {
            const ConnectorWithArea& entry = RunContext::run().connectorsWithArea[road->id()];
            area = entry.mpConnectorArea;
            text = entry.mAreaId;
            found = true;
        }
        if (found) {
            // An entry without a connector area still hands on its text, with -1 as the id.
            caution->mAreaId = area ? int(area->id()) : -1;
            caution->mAreaText = text;
        }
    }
    // The lane's limit is the starting value; checkOverSpeed puts the area's limit here instead,
    // and the merging check inside a connector the other vehicle's.
    caution->mLimitSpeed = driving->bounds().laneMaxSpeed();
    return caution;
}

// The collision caution about another vehicle.
Caution* collisionCaution(long long simuTime, GVehicle* vehicle, GVehicle* other, int grade, double distance,
                          const QString& message)
{
    Caution* caution = newCaution(simuTime, vehicle);
    caution->mpEventObj = other;
    caution->mGrade = grade;
    caution->mKind = 3;
    caution->mSubKind = collisionSubKind(other->vehicleTypeCode());
    caution->mDistance = distance;
    caution->mMessage = message;
    return caution;
}

double halfLength(GVehicle* vehicle)
{
    // Subtracted from a distance measured at the vehicle's position, this gives the distance of
    // its front.
    return vehicle->length(Default) / 2;
}

// Time another vehicle needs to the end of its lane object, seconds.
double timeToEnd(GVehicle* other, double speed)
{
    // With 60 px left, a length of 20 px and 10 px/s this is (60 - 10) / 10 = 5 s. The speed must
    // not be zero; checkColliding skips vehicles slower than 0.0001 before it asks.
    return (other->driver()->distToEnd(false) - halfLength(other)) / speed;
}

QLineF firstToLast(const QList<QPointF>& points)
{
    // Reduces a polyline to its overall direction. Fewer than two points give a null line, for
    // which QLineF::angleTo returns 0, so the merging check then sees no turn.
    return points.size() < 2 ? QLineF() : QLineF(points.first(), points.last());
}

// The vehicles of every lane connector that ends on the lane, lane connector by lane connector.
QList<GVehicle*> vehiclesMergingOnto(GLane* lane)
{
    QList<GVehicle*> vehicles;
    if (!lane || !runimage::hasNetwork())
        return vehicles;
    QVector<GLaneConnector*> asked;
    for (GLaneConnector* glc : runimage::mergingOnto(lane, asked))
        vehicles += RunContext::vehicles().lGVehileInSameGLC(glc);
    return vehicles;
}
} // namespace caution_checks

namespace cc = caution_checks;

CautionChecker::CautionChecker() : mpEventObjChecker(new EventObjChecker) {}

CautionChecker::~CautionChecker()
{
    delete mpEventObjChecker;
}

double CautionChecker::overSpeedWarningDistance()
{
    return cc::m2p(100);
}

void CautionChecker::checkByTrackside(long long simuTime, GVehicle* vehicle, QList<Caution*>& out)
{
    if (!vehicle || !vehicle->driver())
        return;
    // The order of the calls is the order of the cautions in out; a check that finds nothing does
    // not stop the ones after it.
    checkOverSpeed(simuTime, vehicle, out);
    checkEnterNoneSingalContral(simuTime, vehicle, out);
    checkColliding(simuTime, vehicle, out);
    checkEventObj(simuTime, vehicle, out);
}

void CautionChecker::checkByCloud(long long simuTime, GVehicle* vehicle, QList<Caution*>& out)
{
    if (!vehicle || !vehicle->driver())
        return;
    vehicle->setCloudChecked(true);
    checkEventObj(simuTime, vehicle, out);
}

void CautionChecker::checkEventObj(long long simuTime, GVehicle* vehicle, QList<Caution*>& out)
{
    mpEventObjChecker->check(simuTime, vehicle, out);
}

bool CautionChecker::checkOverSpeed(long long simuTime, GVehicle* vehicle, QList<Caution*>& out)
{
    VehicleDriving* driving = vehicle->driver();
    // The area in force, or one ahead whose distance and speed the step measured because the
    // plug-in asked for them (the area itself is then not kept).
    GReduceSpeedArea* area = driving->ahead().reduceArea();
    const double distance = driving->ahead().reduceAreaDistance();
    // Without an area the measured distance counts just when the plug-in asked for it and it is
    // below 1000 m.
    if (!area && !(driving->plugin().asksDistToReduceArea() && distance < cc::m2p(1000)))
        return false;
    const double v = vehicle->currSpeed(Default);
    const double limit = driving->ahead().reduceAreaSpeed();
    const bool over = v > limit;
    // True is also returned without a caution: it says that a speed area was found, not that
    // something was appended. Driving exactly at the limit is not over speed.
    if (!over && !(distance < overSpeedWarningDistance()))
        return true;
    Caution* caution = cc::newCaution(simuTime, vehicle);
    caution->mpEventObj = area;
    // The caution concerns the road the vehicle is on, so the next road set by newCaution is
    // replaced.
    caution->mpNextRoad = caution->mpRoad;
    caution->mSubKind = 1;
    caution->mLimitSpeed = limit;
    caution->mDistance = distance;
    caution->mSpeed = v;
    if (over) {
        caution->mGrade = 2;
        caution->mKind = 1;
        // The excess is a percentage of the limit: 60 against a limit of 50 gives 20. A limit of 0
        // gives 0 instead of a division by zero.
        caution->mExcess = limit > 0 ? (v - limit) / limit * 100 : 0;
        caution->mMessage = gSimuWords.mCautionOverspeed.arg(cc::number(caution->mExcess));
    } else {
        caution->mGrade = 1;
        caution->mKind = 2;
        // The area can be null here when the distance came from the plug-in's request; the extent
        // is then 0.
        caution->mExtent = area && area->record() ? area->record()->areaLength : 0;
        caution->mMessage = gSimuWords.mCautionSpeedLimitAhead.arg(EventObjChecker::metresText(distance),
                                                                   EventObjChecker::kmhText(limit));
    }
    out.append(caution);
    return true;
}

bool CautionChecker::checkEnterNoneSingalContral(long long simuTime, GVehicle* vehicle, QList<Caution*>& out)
{
    VehicleDriving* driving = vehicle->driver();
    GLink* link = runimage::gLink(driving->getCurrRoad());
    if (!link || !runimage::hasNetwork())
        return false;
    const float d = float(driving->distToEnd(false));
    // The link must be in the table before its entry is read, and its end must be less than 100 m
    // away.
    if (!(d < cc::m2p(100)) || !RunContext::run().linksWithCross.contains(link->id()))
        return false;
    const LinkWithCross entry = RunContext::run().linksWithCross.value(link->id());
    if (entry.mbSignalControlled || !entry.mpConnectorArea)
        return false;
    // The table holds the network's area, while the caution refers to the graphics item, which is
    // found by the same id.
    GConnectorArea* area = runimage::connectorAreaById(entry.mpConnectorArea->id());
    if (!area)
        return false;
    Caution* caution = cc::newCaution(simuTime, vehicle);
    caution->mpEventObj = area;
    caution->mGrade = 1;
    caution->mSubKind = 7;
    caution->mDistance = d;
    caution->mMessage = gSimuWords.mCautionUnsignalledJunction.arg(EventObjChecker::metresText(d));
    out.append(caution);
    return true;
}

void CautionChecker::checkColliding(long long simuTime, GVehicle* vehicle, QList<Caution*>& out)
{
    VehicleDriving* driving = vehicle->driver();
    const double toEnd = driving->distToEnd(false);
    // From here on f is the distance of the vehicle's front to the end of its lane object; beyond
    // 200 m no collision is looked for.
    const double f = toEnd - cc::halfLength(vehicle);
    if (f > cc::m2p(200) || !runimage::hasNetwork())
        return;
    const double v = vehicle->currSpeed(Default);
    const double length = vehicle->length(Default);
    ISection* road = driving->getCurrRoad();
    GLink* link = runimage::gLink(road);
    GConnector* next = runimage::gConnector(driving->getNextRoad());

    // 1. Merging behind the end of a link.
    if (link && next && driving->neighbours().leads(*driving, false)) {
        // A standing vehicle, or one more than 20 s from the end, is left out. The test on v also
        // protects the divisions by v further down: at 10 px/s, f = 300 px means 30 s and ends the
        // check.
        if (v <= 0 || f / v > 20)
            return;
        QList<QPointF> toPoints, ownPoints;
        if (next->toGLink())
            next->toGLink()->getPointList(toPoints);
        link->getPointList(ownPoints);
        // angleTo counts counter-clockwise from the target link to the own one, in 0 to 360. An
        // own link running right (0) and a target running down the screen (270) give 90, which
        // passes; a target running up (90) gives 270 and passes only from a right-turn lane.
        const double angle = cc::firstToLast(toPoints).angleTo(cc::firstToLast(ownPoints));
        GLane* lane = driving->currLane();
        const bool rightTurn = lane && lane->directionType() == GLane::Right;
        if (!(angle > 60 && angle < 180) && !rightTurn)
            return;
        QList<GVehicle*> candidates;
        // The candidates come from every lane connector ending on the target lanes, so vehicles
        // arriving through other connectors are included.
        for (GLaneConnector* glc : next->gLaneConnectors())
            candidates += cc::vehiclesMergingOnto(glc->toGLane());
        // The merge is taken to be at the far end of the connector, hence its length on top of the
        // way to the end of the link.
        const double E = f + next->length(Default);
        for (GVehicle* other : qAsConst(candidates)) {
            const double vc = other ? other->currSpeed(Default) : 0;
            if (!other || other == vehicle || vc < 0.0001 || !other->driver())
                continue;
            // delta is how much later the own front arrives than the other's. With 10 s against 7
            // s it is 3 s; at 10 px/s the vehicle is then still 30 px away, and two lengths of 20
            // px (40 in sum) exceed that, so it counts as a risk.
            const double delta = E / v - cc::timeToEnd(other, vc);
            if (!(length + other->length(Default) > v * delta))
                continue;
            // Below 5 s the risk gets grade 2 and ends the search. A slow vehicle can pass the
            // length test with more time between: 5 px/s and 6 s give 30 px against 40, which is
            // grade 1, and the loop goes on to the next candidate.
            if (delta < 5) {
                out.append(cc::collisionCaution(
                    simuTime, vehicle, other, 2, E,
                    E <= 0 ? gSimuWords.mCautionCloseGap
                           : gSimuWords.mCautionMergeCollision.arg(EventObjChecker::metresText(E))));
                break;
            }
            out.append(
                cc::collisionCaution(simuTime, vehicle, other, 1, E,
                                     E <= 0 ? gSimuWords.mCautionCloseGap2
                                            : gSimuWords.mCautionMergingVehicle.arg(EventObjChecker::metresText(E))));
        }
        // The merging case ends the check even when no candidate was a risk; the rest applies to
        // vehicles on a connector.
        return;
    }

    // 2. On a connector.
    GLaneConnector* lc = driving->currLaneConnector();
    if (link || !lc || !lc->fromGLane() || !lc->toGLane())
        return;
    // 2.1 Merging inside the connector.
    const QList<QPointF>* fromPoints = lc->fromGLane()->centerPoints();
    const QList<QPointF>* toPoints = lc->toGLane()->centerPoints();
    const double turn = std::fabs(cc::firstToLast(fromPoints ? *fromPoints : QList<QPointF>()).angle() -
                                  cc::firstToLast(toPoints ? *toPoints : QList<QPointF>()).angle());
    if (turn > 60 || lc->fromGLane()->directionType() == GLane::Right) {
        for (GVehicle* other : cc::vehiclesMergingOnto(lc->toGLane())) {
            const double vc = other ? other->currSpeed(Default) : 0;
            if (!other || other == vehicle || vc < 0.0001 || !other->driver())
                continue;
            // The same comparison as before the connector, but measured to the end of the own lane
            // connector; only the urgent case below 5 s is reported.
            const double delta = f / v - cc::timeToEnd(other, vc);
            if (length + other->length(Default) > v * delta && delta < 5) {
                Caution* caution =
                    cc::collisionCaution(simuTime, vehicle, other, 2, f, gSimuWords.mCautionCollisionRisk);
                // Limit and speed are those of the other vehicle, in place of the values
                // newCaution filled in.
                caution->mLimitSpeed = other->driver()->bounds().laneMaxSpeed();
                caution->mSpeed = vc;
                out.append(caution);
                // One merging caution is enough: the crossing points are not looked at after it.
                return;
            }
        }
    }
    // 2.2 Crossing conflicts.
    driving->bounds().setCrossingDistance(cc::m2p(1000));
    const QList<CrossPointInfo*>* points = runimage::crossPointsOf(lc);
    if (!points || points->isEmpty())
        return;
    // The crossing points in order of their distance along the own lane connector.
    QList<QPair<double, CrossPointInfo*>> along;
    for (CrossPointInfo* info : *points) {
        int segment = 0;
        along.append({lc->distToFirstPoint(info->point, segment, false), info});
    }
    // The loop below stops at its first conflict, so the sorting makes that the nearest one ahead.
    // Points at equal distance keep their order in the list.
    std::stable_sort(along.begin(), along.end(),
                     [](const QPair<double, CrossPointInfo*>& a, const QPair<double, CrossPointInfo*>& b) {
                         return a.first < b.first;
                     });
    const double own = driving->currDistanceInRoad(Default);
    // The last entry is the farthest point; once it is passed there is nothing left to cross. The
    // list cannot be empty here because points was checked above.
    if (!(along.last().first > own))
        return;
    const QPointF position = vehicle->pos();
    for (const auto& entry : qAsConst(along)) {
        if (entry.first <= own)
            continue;
        CrossPointInfo* info = entry.second;
        double dA = 0, dB = 0;
        // Two vehicles are asked for on the crossing lane connector, told apart by the last
        // argument, with their distances to the point returned in dA and dB. The second is
        // considered only when the first gives no conflict.
        GVehicle* a = RunContext::vehicles().vehicleInLaneConnectorToPoint(info->otherGlc, info->point, dA, false);
        GVehicle* b = RunContext::vehicles().vehicleInLaneConnectorToPoint(info->otherGlc, info->point, dB, true);
        // The distance to the point is the straight line from the vehicle's position, not the way
        // along the lane connector; g is the same for its front.
        const double s = QLineF(info->point, position).length();
        const double g = s - cc::halfLength(vehicle);
        GVehicle* conflict = nullptr;
        if (a && a->currSpeed(Default) > 0.1) {
            // With s = 50 at 10 px/s and dA = 40 at 20 px/s the arrivals are 5 s and 2 s, so t = 3
            // still counts. A front within 5 m of the point, on either side, is a conflict
            // whatever the times.
            const double t = std::fabs(s / v - dA / a->currSpeed(Default));
            if (t <= 3 || dA - cc::halfLength(a) <= cc::m2p(5) || g <= cc::m2p(5))
                conflict = a;
        }
        // The second vehicle conflicts when the own front reaches the point no later than its
        // front does.
        if (!conflict && b && b->currSpeed(Default) > 0.1 && g / v <= (dB - cc::halfLength(b)) / b->currSpeed(Default))
            conflict = b;
        if (conflict) {
            out.append(
                cc::collisionCaution(simuTime, vehicle, conflict, 2, g,
                                     g <= 0 ? gSimuWords.mCautionCloseGap
                                            : gSimuWords.mCautionCollisionAhead.arg(EventObjChecker::metresText(g))));
            return;
        }
    }
}

void CautionChecker::notifyVehicle(GVehicle* vehicle, Caution* caution)
{
    V2xDynaInfo::file(vehicle, caution, V2xDynaInfo::Replace::Everything);
}

void CautionChecker::removeNotification(GVehicle* vehicle, CustomerGraphicsObject* item)
{
    // A null vehicle, or one without V2X information, has nothing to remove.
    V2xDynaInfo* info = vehicle ? vehicle->v2xDynaInfo() : nullptr;
    if (!info)
        return;
    info->destroyAbout(V2xDynaInfo::keyOf(item));
}
