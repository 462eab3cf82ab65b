// Sharing a connector: giving way at the crossing points of the own lane connector with other
// lane connectors, and keeping behind vehicles that merge into the same lane. Runs in the worker
// thread that drives the vehicle; other vehicles' fields are read without their locks.
#include "MergingAndCrossing.h"

#include <QColor>
#include <QLineF>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "CrossPointInfo.h"
#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "KovaSimuGlobals.h"
#include "NeighborVehicle.h"
#include "NetUnits.h"
#include "OtherVehicle.h"
#include "RunContext.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SpeedRules.h"
#include "Vehicle.h"

namespace vdm {
using drivingshorthands::m2p;

using othervehicle::length;
using othervehicle::width;

bool isRed(GSignalLamp* lamp)
{
    return lamp && lamp->shade() == GSignalLamp::Shade::Red;
}
} // namespace vdm

int merging::MergingAndCrossing::crossingPointsAhead(const RoadAndSegmIndex& index, double distanceInRoad,
                                                     const GeometryTools& geometry, CrossingPoints& points)
{
    // Only a vehicle on a lane connector with crossing points looks at them.
    GLaneConnector* lc = index.mpLaneConnector;
    if (!index.mpRoad || index.mpRoad->isLink() || !lc)
        return -1;
    const QList<CrossPointInfo*>* infos = runimage::crossPointsOf(lc);
    if (!infos || infos->isEmpty())
        return -1;
    // The crossing points by their distance along the own lane connector (kept on the stack: a
    // lane connector has a few): as the run's image measured them when the scene still has them
    // so, else measured here.
    // Each with the image's index of the crossing lane connector while the record still names it
    // (-1: found by the lane connector).
    const QVector<QPointF>& centre = lc->centerPoints();
    if (const std::vector<runimage::Crossing>* measured = runimage::crossingsAlong(lc, infos, centre)) {
        for (const runimage::Crossing& crossing : *measured)
            points.append(
                {crossing.along, crossing.info, crossing.other == crossing.info->otherGlc ? crossing.otherPath : -1});
    } else {
        for (CrossPointInfo* info : *infos)
            if (info)
                points.append({geometry.distToFirstPoint(info->point, centre), info, -1});
        drivingshorthands::stableSortShort(
            points.begin(), points.end(),
            [](const CrossingPoint& a, const CrossingPoint& b) { return a.along < b.along; });
    }
    const double p = distanceInRoad;
    int first = 0;
    while (first < points.size() && points.at(first).along <= p)
        ++first;
    return first < points.size() ? first : -1;
}

merging::CrossingAnswer merging::MergingAndCrossing::crossingRoad(const CrossingPoints& points, int first,
                                                                  const OwnOnConnector& own,
                                                                  const NeighborVehicle& snapshot, int& result)
{
    using vdm::m2p;
    CrossingAnswer answer;
    answer.crossingDistance = m2p(1000);
    const double L = own.length;
    const double ownWidth = own.width;
    const double v = own.speed;
    const double desired = own.desiredSpeed;
    const double front = own.frontGap;
    bool conflict = false;
    double h = m2p(1000);
    int firstFollowing = -1;
    double e = m2p(1000);
    double g = 0;
    for (int i = first; i < points.size() && !conflict; ++i) {
        CrossPointInfo* c = points.at(i).info;
        // The nearest vehicles before and past the crossing point on the crossing lane connector, and the own
        // gap to the point.
        double d2 = 0;
        double d3 = 0;
        GVehicle* V2 = nullptr;
        GVehicle* V3 = nullptr;
        othervehicle::nearCrossing(c, points.at(i).otherPath, V2, d2, V3, d3);
        const double q = QLineF(own.position, c->point).length();
        g = q - L / 2;
        if (g < front || g < m2p(3))
            answer.crossingDistance = g;
        if (g > (desired > 0 ? v / desired + 0.1 : 0.1) * m2p(30))
            continue;
        // 2.1 When the crossing vehicle reaches and clears the conflict area.
        double l = m2p(1000);
        double reach2 = 3600;
        double clear2 = 3600;
        if (othervehicle::drives(V2)) {
            l = d2 - vdm::width(V2) / 2;
            if (othervehicle::speed(V2) > m2p(0.01)) {
                reach2 = othervehicle::timeInterval(V2, l - ownWidth / 2 - m2p(2), true);
                clear2 = othervehicle::timeInterval(V2, vdm::length(V2) / 2 + d2 + ownWidth / 2 + m2p(2), true);
            }
            if (i == first) {
                firstFollowing = othervehicle::followingType(V2);
                e = l;
            }
        }
        // 2.2 A vehicle about to cross in front.
        h = m2p(1000);
        double ownReach = 3600;
        auto stopBefore = [&](GVehicle* other) {
            h = g - vdm::width(other) / 2 - m2p(4);
            if (RunContext::efficiency() > 1 && h > snapshot.mDistFront)
                h = othervehicle::distanceBetween(own.self, other) - m2p(4);
            ownReach = SpeedRules::timeToCover(own.speed, own.acceleration, own.desiredAcceleration, h, true);
        };
        if (othervehicle::drives(V2) && othervehicle::followingType(V2) != 8 && ((q > 0 && d2 / q < 3) || l < m2p(3))) {
            stopBefore(V2);
            if ((l < ownWidth / 2 || (reach2 < ownReach && clear2 > ownReach)) && h < front)
                conflict = true;
        }
        // 2.3 A vehicle still in the conflict area past the point, or one right at it.
        if (!conflict && othervehicle::drives(V3)) {
            stopBefore(V3);
            const double clear3 = othervehicle::timeInterval(V3, vdm::length(V3) / 2 - d3 + ownWidth / 2 + m2p(2), true);
            if (d3 - vdm::length(V3) / 2 < L / 2 + m2p(2) && ownReach < clear3 && h < front) {
                conflict = true;
                h = 0;
            }
        }
        if (!conflict && othervehicle::drives(V2) && h < m2p(20) && h < front) {
            h = g - vdm::width(V2) / 2 - m2p(4);
            if (l < ownWidth / 2 || (l < m2p(3) && reach2 < ownReach))
                conflict = true;
        }
        if (conflict) {
            // A conflict: the vehicle yields at the crossing with the gap found and forgets its leader.
            answer.conflict = true;
            answer.crossingGap = h;
            answer.point = i;
            result = YieldingAtConflict;
            return answer;
        }
    }
    // 4. A crossing vehicle close to the point: give way while still moving.
    if (result != YieldingAtConflict && firstFollowing != YieldingAtConflict && e < m2p(10) && g > e &&
        v > m2p(5 / 3.6))
        result = YieldingUntilClear;
    answer.point = first;
    return answer;
}

merging::MergingAnswer merging::MergingAndCrossing::mergingLane(const QList<GVehicle*>& mergingOnes,
                                                                const RoadAndSegmIndex& index,
                                                                const OwnOnConnector& own, const NeighborVehicle& nb)
{
    using vdm::m2p;
    GLaneConnector* lc = index.mpLaneConnector;
    if (!lc)
        return {};
    // On a lane connector with virtual lanes those merging from the own lane connector are left out.
    QList<GVehicle*> merging = mergingOnes;
    if (!lc->virtualLaneConnectors().isEmpty())
        merging.erase(std::remove_if(
                          merging.begin(), merging.end(),
                          [&](GVehicle* w) { return othervehicle::drives(w) && othervehicle::position(w).mpLaneConnector == lc; }),
                      merging.end());
    const double L = own.length;
    const double toEnd = own.distToEnd;
    const double b = toEnd - L / 2;
    GVehicle* candidate = nullptr;
    double best = 0;
    // The merging vehicles one by one: the closest one ahead becomes the candidate leader; one side by side
    // or overlapping from a neighbouring lane holds the vehicle.
    for (GVehicle* w : qAsConst(merging)) {
        if (!othervehicle::drives(w) || w == own.self || !othervehicle::isStarted(w))
            continue;
        const double wl = vdm::length(w);
        // 2.1 A vehicle held by its own red lamp.
        if (vdm::isRed(othervehicle::lampAhead(w)) &&
            othervehicle::distanceToLamp(w) < othervehicle::distFront(w) - wl / 2 &&
            othervehicle::lampAhead(w) != own.lampAhead)
            continue;
        // 2.2 A standing vehicle far off while the own queue moves.
        const double straight = QLineF(own.position, othervehicle::point(w)).length();
        if (nb.mpFront && nb.mSpeedFront > m2p(0.5) && othervehicle::speed(w) < m2p(0.01) && straight > L + wl)
            continue;
        // 2.3 Ahead.
        const double wEnd = othervehicle::distToEnd(w, false);
        const double e = b - (wEnd + wl / 2);
        const RoadAndSegmIndex wPos = othervehicle::position(w);
        if (e > 0.0001) {
            if (!candidate || e < best) {
                candidate = w;
                best = e;
            }
            GLaneConnector* wlc = wPos.mpLaneConnector;
            if (wPos.mpRoad == index.mpRoad && wlc && wlc->fromGLane() && lc->fromGLane() &&
                std::abs(wlc->fromGLane()->number() - lc->fromGLane()->number()) == 1 &&
                straight - L / 2 - wl / 2 < 0) {
                return {MergingAnswer::Hold, nullptr, 0};
            }
        } else if (e > -(L / 2 + wl / 2)) {
            // 2.4 Side by side: the one behind waits.
            QPointF ownFront;
            QPointF beside;
            GLaneConnector* wlc = wPos.mpLaneConnector;
            if (wlc && lc->getPointByDist(own.distanceInRoad + L / 2, ownFront) &&
                wlc->getPointByDist(wlc->length() - (toEnd - L / 2), beside) &&
                QLineF(ownFront, beside).length() < m2p(3.5)) {
                return {MergingAnswer::Hold, nullptr, 0};
            }
        }
    }
    // 3. A merging vehicle just ahead becomes the leader.
    if (!candidate || own.followingType == StoppingAtTargetPoint || best >= nb.mDistFront || best >= m2p(5))
        return {};
    GLaneConnector* clc = othervehicle::position(candidate).mpLaneConnector;
    QPointF ownAt;
    QPointF theirs;
    if (!clc || !lc->getPointByDist(own.distanceInRoad + best, ownAt) ||
        !clc->getPointByDist(clc->length() - othervehicle::distToEnd(candidate, false), theirs))
        return {};
    const double q = QLineF(ownAt, theirs).length();
    const double a = std::fabs(own.angle - othervehicle::angle(candidate));
    if (a < 180 && q * (1 - a / 90) > m2p(4))
        return {};
    const double gap = QLineF(own.position, othervehicle::point(candidate)).length() - L / 2 - vdm::length(candidate) / 2;
    if (othervehicle::speed(candidate) <= m2p(0.5) && b >= L && gap >= L)
        return {};
    return {MergingAnswer::Follow, candidate, best};
}
