// The broach line of a road-work zone on a link and the markers standing on it every 5 m: open
// (a diagonal in, along the inner border, a diagonal out) for a zone at one edge of the road, a
// closed outline around all areas for any other zone.
#include <algorithm>
#include <cmath>

#include "GLane.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GeometryTools.h"
#include "NetUnits.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"

namespace roadwork_zone_broach {

const QString kBroachPicture = QStringLiteral(":/Resources/images/images/roadWorkZone/broach.svg");

// The index is the marker's place in mlBroachPoint. Placing and dropping both build the name here,
// so a marker can be found again under the same key.
QString markerName(int index)
{
    return QStringLiteral("broach_%1").arg(index);
}

// One border of the covered lanes in 2D and 3D, with the lane along which its distances are
// measured.
struct BroachBorder
{
    QList<QPointF> line;
    // Read with segment indexes found on line, so its points have to run parallel to those of
    // line.
    QList<QVector3D> line3d;
    // Borrowed from the section. It must be set before pointAt is used, which dereferences it
    // without a check.
    GLane* lane = nullptr;

    // The point `dist` pixels along the measuring lane (clamped to the lane), its foot on this
    // border and the foot's segment index.
    // The point at dist along the lane, kept within the lane.
    QPointF pointAt(double dist) const
    {
        QPointF onLane;
        const double clamped = std::clamp(dist, 0.0, lane->length());
        // If the lane yields no point, its first centre point stands in for distance 0 and its
        // last one for any other distance.
        if (!lane->getPointByDist(clamped, onLane))
            onLane = clamped <= 0 ? lane->centerPoints()->first() : lane->centerPoints()->last();
        return onLane;
    }
    QPointF footAt(double dist, int& index) const { return footOf(pointAt(dist), index); }
    QPointF footOf(const QPointF& p, int& index) const
    {
        QPointF foot;
        // The segment index handed back here is what heightAndSlope and the loops over the
        // border's break points go by.
        gGeometryTools.getNearestProofFromPointToPoints(p, line, foot, index, 0);
        return foot;
    }
    // Height and slope of the border's 3D segment `index` at p.
    QPair<double, double> heightAndSlope(const QPointF& p, int index) const
    {
        if (line3d.size() < 2)
            return {0, 0};
        // A segment needs two points, so an index of -1 is read as the first segment and one on
        // the last point as the last segment.
        const int i = std::clamp(index, 0, line3d.size() - 2);
        const QVector3D& a = line3d.at(i);
        const QVector3D& b = line3d.at(i + 1);
        return {GRoadWorkZone::calcZValueOfMiddleV3(a, b, p), GRoadWorkZone::calcEulerOfZ(a, b)};
    }
};

} // namespace roadwork_zone_broach

using namespace roadwork_zone_broach;

// Builds the broach line point by point, with a height and slope pair for each point, and hands
// both to calcBroachPoints. Distances are in pixels along the lane. If the first or last lane is
// not found, the previous markers stay.
void GRoadWorkZone::adjustBroach()
{
    const RoadWorkZone* r = mpRoadWorkZone;
    const int first = firstLaneNumber();
    const int last = lastLaneNumber();
    GLane* firstLane = laneOfNumber(first);
    GLane* lastLane = laneOfNumber(last);
    if (!firstLane || !lastLane)
        return;
    const int top = static_cast<GLink*>(mpSection)->mlGLane.size() - 1;

    const double b = r->location;
    // Along the lane the order is e, d, b, g. With a location of 200 m, an up-transition of 35 m,
    // a buffer of 40 m, a zone of 50 m and a down-transition of 35 m, e is 125, d is 160 and g is
    // 285.
    const double e = b - (r->upBufferLength + r->upTransitionLength); // start of the up-transition
    const double d = b - r->upBufferLength;                           // start of the buffer
    const double g = r->zoneLength + r->downTransitionLength + b;     // end of the down-transition

    // A: the road-edge side, B: the inner border.
    BroachBorder A;
    BroachBorder B;
    // Lane 0 is the rightmost lane, so a zone starting there has its road-edge side on the right
    // border of its first lane. Otherwise the left border of the last lane takes that part.
    if (first == 0) {
        A = {firstLane->rightBreakPoints(), firstLane->rightBreakPoint3Ds(), firstLane};
        B = {lastLane->leftBreakPoints(), lastLane->leftBreakPoint3Ds(), lastLane};
    } else {
        A = {lastLane->leftBreakPoints(), lastLane->leftBreakPoint3Ds(), lastLane};
        B = {firstLane->rightBreakPoints(), firstLane->rightBreakPoint3Ds(), firstLane};
    }
    double W = 0;
    for (const ZoneLane* entry : r->lanes)
        if (GLane* lane = laneOfNumber(entry->laneNumber))
            W += lane->width();
    // An offset to the left is negative: A is the right border when the zone starts at lane 0, and
    // B then lies to its left.
    const double towardsB = first == 0 ? -W : W;
    const double halfMetre = NetUnits::metresToPixels(0.5);

    QList<QPointF> line;
    QList<QPair<double, double>> pairs;
    // Points and pairs grow together, because calcBroachPoints gives up when the two lists differ
    // in size.
    auto append = [&line, &pairs](const QPointF& p, const QPair<double, double>& pair) {
        line << p;
        pairs << pair;
    };

    if (e > 0 && d > 0 && g > 0) {
        // The zone touches exactly one edge of the road. With four lanes, lanes 0 to 1 count as an
        // edge zone, while lanes 1 to 2 or 0 to 3 get the closed outline.
        const bool edge = (first == 0 && last != top) || (first != 0 && last == top);
        // Kept as a member because calcBroachPoints, adjustBroachItem and
        // adjustCognitionCoefficient choose their case by it.
        mbEdgeZone = edge;
        if (edge) {
            int ia = -1;
            const QPointF pA1 = A.footAt(e, ia);
            append(pA1, A.heightAndSlope(pA1, ia));
            int ib = -1;
            const QPointF pB2 = B.footAt(d, ib);
            if (ib >= 0 && ib < B.line.size() && gGeometryTools.distanceTwoPoint(pB2, B.line.at(ib)) > halfMetre &&
                ib >= ia + 1) {
                // The diagonal follows the bends of the road: each break point between the two
                // feet is moved from A towards B by a growing share of the width. With ia = 2 and
                // ib = 4 the points 3 and 4 move by 1/3 and 2/3 of W.
                int c = 1;
                for (int i = ia + 1; i <= ib && i < A.line.size(); ++i, ++c) {
                    // A segment of half a metre or less adds no point, yet c still advances, so
                    // the later points keep their share.
                    if (gGeometryTools.distanceTwoPoint(A.line.at(i - 1), A.line.at(i)) > halfMetre) {
                        const QPointF p = gGeometryTools.destOffsetPoint(A.line.at(i - 1), A.line.at(i),
                                                                         c * towardsB / (ib - ia + 1));
                        append(p, A.heightAndSlope(p, i - 1));
                    }
                }
            }
            append(pB2, B.heightAndSlope(pB2, ib));
            // With the transition switch on, the line ends where the way in reaches the inner
            // border at the start of the buffer.
            if (!mbTransitionSwitch) {
                int ib3 = -1;
                const QPointF pB3 = B.footAt(r->zoneLength + b, ib3);
                // A segment index is also the index of the segment's first point, so ib + 1 to ib3
                // are the break points between the two feet.
                for (int i = ib + 1; i <= ib3 && i < B.line.size(); ++i)
                    append(B.line.at(i), B.heightAndSlope(B.line.at(i), i));
                append(pB3, B.heightAndSlope(pB3, ib3));
                int ia4 = -1;
                const QPointF pA4 = A.footAt(g, ia4);
                int c = 0;
                for (int j = ib3 + 1; j <= ia4 && j < B.line.size(); ++j, ++c) {
                    if (gGeometryTools.distanceTwoPoint(B.line.at(j - 1), B.line.at(j)) > halfMetre) {
                        // The sign is turned round, since the way out leads from B back to A.
                        const QPointF p = gGeometryTools.destOffsetPoint(B.line.at(j - 1), B.line.at(j),
                                                                         -c * towardsB / (ia4 - ib3 + 1));
                        append(p, B.heightAndSlope(p, j - 1));
                    }
                }
                append(pA4, A.heightAndSlope(pA4, ia4));
            }
        } else {
            // Both feet of the start are taken from the point on the A lane, as at the end.
            const QPointF startOnA = A.pointAt(e);
            int ia = -1;
            const QPointF pA1 = A.footOf(startOnA, ia);
            const QPair<double, double> pA1Pair = A.heightAndSlope(pA1, ia);
            append(pA1, pA1Pair);
            int i1 = -1;
            const QPointF pB1 = B.footOf(startOnA, i1);
            append(pB1, B.heightAndSlope(pB1, i1));
            // With the transition switch on, the outline closes at the start of the work area
            // instead of the end of the down-transition.
            const double endDist = mbTransitionSwitch ? b : g;
            int i4 = -1;
            // Both feet of the end are taken from the point on the A lane.
            QPointF onA;
            if (!A.lane->getPointByDist(std::clamp(endDist, 0.0, A.lane->length()), onA))
                onA = A.lane->centerPoints()->last();
            const QPointF pB4 = B.footOf(onA, i4);
            for (int i = i1 + 1; i <= i4 && i < B.line.size(); ++i)
                append(B.line.at(i), B.heightAndSlope(B.line.at(i), i));
            append(pB4, B.heightAndSlope(pB4, i4));
            int j4 = -1;
            const QPointF pA4 = A.footOf(onA, j4);
            append(pA4, A.heightAndSlope(pA4, j4));
            // The way back runs along A against the lane's direction. The start index is capped to
            // the last break point.
            for (int j = std::min(j4, A.line.size() - 1); j >= i1 + 1; --j)
                append(A.line.at(j), A.heightAndSlope(A.line.at(j), j));
            // The first point is repeated to close the outline, together with its pair so that the
            // lists stay equal in length.
            append(pA1, pA1Pair);
        }
    }
    calcBroachPoints(NetUnits::metresToPixels(5), line, pairs);
}

// Walks the line in steps and gathers markers in local lists, which replace the members only at
// the end. A line shorter than two steps leaves the earlier markers as they are.
void GRoadWorkZone::calcBroachPoints(double step, QList<QPointF>& line, QList<QPair<double, double>>& heightAndSlope)
{
    const double total = gGeometryTools.lengthOfLine(line);
    const int count = step > 0 ? int(total / step) : 0;
    if (count <= 1 || heightAndSlope.size() != line.size())
        return;
    QList<QPointF> points;
    QList<QPair<double, double>> pairs;
    // A closed outline ends on its first point, so the start is not marked separately there.
    if (mbEdgeZone) {
        points << line.first();
        pairs << heightAndSlope.first();
    }
    for (int i = 1; i <= count; ++i) {
        QPointF q;
        int k = -1;
        if (!gGeometryTools.getPointAndIndexByPointAndDist(line.first(), i * step, line, q, k) || k < 0 ||
            k + 1 >= line.size()) {
            // The last step can land a rounding error past the end: it stands on the last point.
            points << line.last();
            pairs << heightAndSlope.last();
            continue;
        }
        const float hk = float(heightAndSlope.at(k).first);
        const float hk1 = float(heightAndSlope.at(k + 1).first);
        const float whole = float(gGeometryTools.distanceTwoPoint(line.at(k), line.at(k + 1)));
        const float part = float(gGeometryTools.distanceTwoPoint(line.at(k), q));
        // The height is interpolated along the segment: between 2 and 4, at 3 of 10 units, it is
        // 2.6. The slope is taken from the segment's first point. A segment of no length keeps its
        // first height, which avoids a division by 0.
        const float height = whole > 0 ? hk + (hk1 - hk) * part / whole : hk;
        points << q;
        pairs << qMakePair(double(height), heightAndSlope.at(k).second);
    }
    // The end gets its own marker only if it is at least 2 m past the last step. With 5 m steps, a
    // 23 m line has one at its end and a 21 m line does not.
    if (total - count * step >= NetUnits::metresToPixels(2)) {
        points << line.last();
        pairs << heightAndSlope.last();
    }
    // This has to come before the assignment, because the old count is still read from
    // mlBroachPoint.
    dropSurplusMarkers(points.size());
    mlBroachPoint = points;
    mlBroachHeightSlope = pairs;
}

// The variant without heights: it puts markers on both ends of the line whatever remains after the
// last full step.
void GRoadWorkZone::calcBroachPoints(double step, QList<QPointF>& line)
{
    const double total = gGeometryTools.lengthOfLine(line);
    const int count = step > 0 ? int(total / step) : 0;
    if (count <= 1)
        return;
    QList<QPointF> points;
    points << line.first();
    for (int i = 1; i <= count; ++i)
        points << gGeometryTools.pointOnLine(line, i * step);
    points << line.last();
    dropSurplusMarkers(points.size());
    mlBroachPoint = points;
}

// Lower indexes are left alone because their markers are reused under the same names. Going from
// 12 markers to 9 removes broach_9 to broach_11.
void GRoadWorkZone::dropSurplusMarkers(int newCount)
{
    for (int i = newCount; i < mlBroachPoint.size(); ++i) {
        deleteLogoInfo(markerName(i));
        emit sigRemoveLogo(markerName(i));
    }
}

// Turns the stored points into marker records, so calcBroachPoints has to run first. Three points
// or fewer place nothing.
void GRoadWorkZone::adjustBroachItem()
{
    const QList<QPointF>& P = mlBroachPoint;
    const int n = P.size();
    if (n <= 3)
        return;
    const double width = NetUnits::metresToPixels(1.5);
    const double height = NetUnits::metresToPixels(2);
    // On a closed outline the markers before this index are treated as the way forward and those
    // after it as the way back.
    const int a = n / 2;
    for (int i = 0; i < n; ++i) {
        double angle = 0;
        if (mbEdgeZone || i < a) {
            angle = i == 0 ? gGeometryTools.calcAnge(P[0], P[1]) : gGeometryTools.calcAnge(P[i - 1], P[i]);
        } else if (mbTransitionSwitch) {
            if (i == a)
                continue;
            // On the way back the two points are swapped, so these markers are turned along the
            // road like those on the way forward.
            angle = i == a + 1 && i + 1 < n ? gGeometryTools.calcAnge(P[i + 1], P[i])
                                            : gGeometryTools.calcAnge(P[i], P[i - 1]);
        } else if (i == a && a - 1 > 1) {
            // Around the halfway point the neighbours may lie across the turn. With n = 10, marker
            // 5 takes the direction from 3 to 4 and marker 6 that from 7 to 6.
            angle = gGeometryTools.calcAnge(P[a - 2], P[a - 1]);
        } else if (i == a + 1 && i + 1 < n) {
            angle = gGeometryTools.calcAnge(P[i + 1], P[i]);
        } else {
            angle = gGeometryTools.calcAnge(P[i], P[i - 1]);
        }
        // A point without a stored pair gets height 0 and slope 0.
        const QPair<double, double> pair = mlBroachHeightSlope.value(i, qMakePair(0.0, 0.0));
        calcAdjustLogo(P[i], angle, kBroachPicture, width, height, markerName(i), pair);
    }
}
