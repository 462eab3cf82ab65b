/*
 * Turns a polyline into model placements and cuts gaps into existing rows. For placing, the free
 * lengths are trimmed off both ends, the remaining points are walked segment by segment, and a
 * position is emitted whenever a full spacing has been covered. For a gap, its two ends are
 * inserted into the row as extra placements, found again by position, and what lies outside them
 * is kept. No state survives a call.
 */
#include "ModelRowPlacement.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "VynNet.h"

namespace {

float polylineLength(const QList<QVector3D>& points)
{
    float total = 0;
    for (int k = 1; k < points.size(); ++k)
        total += (points.at(k) - points.at(k - 1)).length();
    return total;
}

// The point at an arc length, interpolated on its segment; the last point beyond the end.
QVector3D pointAt(const QList<QVector3D>& points, float arc)
{
    float along = 0;
    for (int k = 1; k < points.size(); ++k) {
        const QVector3D a = points.at(k - 1), b = points.at(k);
        const float seg = (b - a).length();
        // The seg > 0 test skips repeated vertices, which would otherwise give 0 / 0 here when arc
        // is 0.
        if (along + seg >= arc && seg > 0)
            return a + (b - a) * ((arc - along) / seg);
        along += seg;
    }
    return points.isEmpty() ? QVector3D() : points.last();
}

// The turn and side axis of a placement on the segment from a to b.
ModelPlacement placementOn(const QVector3D& p, const QVector3D& a, const QVector3D& b)
{
    const QVector3D u = a - b;
    const QVector3D level(u.x(), 0, u.z());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN, so it is clamped first.
    const float cosine = std::clamp(QVector3D::dotProduct(u.normalized(), level.normalized()), -1.0f, 1.0f);
    const QVector3D turn = VynNet::calculateEulerAngles_(b, a);
    ModelPlacement placement;
    placement.position = p;
    placement.rotation = QVector3D(float(std::acos(cosine) * 180.0 / M_PI), turn.y(), turn.z());
    // Perpendicular to the segment in plan: for a = (0, 0) and b = (10, 0), u is (-10, 0) and the
    // axis is (0, 0, 10).
    placement.sideAxis = QVector3D(u.y(), 0, -u.x());
    return placement;
}

float planDistance(const QVector3D& a, const QVector3D& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

int lastIndexAt(const QList<ModelPlacement>& placements, const QVector3D& position)
{
    for (int k = placements.size() - 1; k >= 0; --k)
        if (placements.at(k).position == position)
            return k;
    return -1;
}

} // namespace

namespace ModelRowPlacement {

QList<QVector3D> cutPolyline(const QList<QVector3D>& points, float start, float end, int& index)
{
    QList<QVector3D> out;
    if (points.isEmpty())
        return out;
    const float total = polylineLength(points);
    const float stop = total - end;
    out << (start == 0 ? points.first() : pointAt(points, start));
    float along = 0;
    bool first = true;
    for (int k = 0; k < points.size(); ++k) {
        if (k > 0)
            along += (points.at(k) - points.at(k - 1)).length();
        // Strict on both sides, because the end points are added separately and a vertex lying
        // exactly there would appear twice. With vertices at 0, 10 and 20 and 4 cut from each end,
        // the result is 4, 10, 16 and index becomes 1. With no vertex inside, index keeps the
        // caller's value.
        if (along > start && along < stop) {
            if (first)
                index = k;
            first = false;
            out << points.at(k);
        }
    }
    out << (end == 0 ? points.last() : pointAt(points, stop));
    return out;
}

QList<ModelPlacement> placeAlongPolyline(const QList<QVector3D>& points, float startDistance, float endDistance,
                                         float spacing)
{
    if (startDistance + endDistance > polylineLength(points))
        return {};
    int index = 0;
    return placeAtIntervals(cutPolyline(points, startDistance, endDistance, index), spacing);
}

QList<ModelPlacement> placeAtIntervals(const QList<QVector3D>& points, double spacing)
{
    QList<ModelPlacement> out;
    if (points.size() < 2 || !(spacing > 0))
        return out;
    out << placementOn(points.at(0), points.at(0), points.at(1));
    // Arc length since the last model, brought over from earlier segments and below spacing
    // whenever a segment starts. With spacing 4 on two segments of 6, the first places at 4 and
    // carries 2; the second then needs only t = 2 and places at 8 and 12.
    double carried = 0;
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QVector3D a = points.at(i), b = points.at(i + 1);
        const QVector3D d = b - a;
        const float length = d.length();
        double rest = length;
        QVector3D p = a;
        while (length > 0 && spacing <= rest + carried) {
            const double t = spacing - carried;
            p = p + float(t) * d / length;
            out << placementOn(p, a, b);
            rest -= t;
            carried = 0;
        }
        carried += rest;
    }
    return out;
}

void insertPointOnPolyline(QList<ModelPlacement>& placements, ModelPlacement& point)
{
    const QVector3D p = point.position;
    for (int i = 0; i + 1 < placements.size(); ++i) {
        const QVector3D a = placements.at(i).position, b = placements.at(i + 1).position;
        // Zero when p lies between a and b in plan. Beside the middle of a segment of length 10,
        // an offset of 2 gives about 0.77 and counts as on it; an offset of 3 gives about 1.66 and
        // does not.
        const float detour = planDistance(p, b) + planDistance(p, a) - planDistance(a, b);
        if (std::abs(detour) >= 1.0f)
            continue;
        const float span = (b - a).length();
        const float h = span > 0 ? a.z() + (p - a).length() / span * (b.z() - a.z()) : a.z();
        // Set on the caller's point before the copy goes in, so both hold the same position and
        // lastIndexAt, which compares exactly, can find the copy.
        point.position.setZ(h);
        placements.insert(i + 1, point);
        return;
    }
}

void cutPlacementsBetween(QList<ModelPlacement>& placements, ModelPlacement firstCut, ModelPlacement secondCut,
                          QList<ModelPlacement>& before, QList<ModelPlacement>& after)
{
    insertPointOnPolyline(placements, firstCut);
    insertPointOnPolyline(placements, secondCut);
    // Looked up only after both insertions, since the second can shift the first; either cut may
    // come first along the row.
    const int a = lastIndexAt(placements, firstCut.position);
    const int b = lastIndexAt(placements, secondCut.position);
    const int lo = std::min(a, b), hi = std::max(a, b);
    before = lo >= 0 ? placements.mid(0, lo + 1) : QList<ModelPlacement>();
    after = hi >= 0 ? placements.mid(hi) : placements;
}

QList<ModelPlacement> withoutGap(QList<ModelPlacement> placements, const QPointF& first, const QPointF& second)
{
    ModelPlacement a, b;
    a.position = QVector3D(float(first.x()), float(first.y()), 0);
    b.position = QVector3D(float(second.x()), float(second.y()), 0);
    QList<ModelPlacement> before, after;
    // Models at 0, 10, 20, 30 with cuts at 15 and 25 give before = 0, 10, 15 and after = 25, 30;
    // dropping the cut points leaves 0, 10, 30.
    cutPlacementsBetween(placements, a, b, before, after);
    if (!before.isEmpty())
        before.removeLast();
    if (!after.isEmpty())
        after.removeFirst();
    return before + after;
}

std::pair<QList<QVector3D>, QList<QVector3D>> connectorSides(const QList<QPointF>& left, const QList<QPointF>& right,
                                                             float zFrom, float zTo)
{
    std::pair<QList<QVector3D>, QList<QVector3D>> sides;
    const int n = std::max(left.size(), right.size());
    const int nL = left.size();
    for (int i = 0; i < n; ++i) {
        // Four left points from 0 to 8 get the heights 0, 2, 4 and 6. Without left points the
        // division is avoided and the right side stays level at zFrom.
        const float z = nL > 0 ? zFrom + float(i) * (zTo - zFrom) / float(nL) : zFrom;
        if (!left.isEmpty()) {
            const QPointF p = left.at(std::min(i, int(left.size()) - 1));
            sides.first << QVector3D(float(p.x()), float(p.y()), z);
        }
        if (!right.isEmpty()) {
            const QPointF p = right.at(std::min(i, int(right.size()) - 1));
            sides.second << QVector3D(float(p.x()), float(p.y()), z);
        }
    }
    return sides;
}

} // namespace ModelRowPlacement
