// A quick and certain "yes" to whether two outlines meet (their odd-even filled intersection is
// not empty), for the case that settles most of them: a corner of one outline lies well inside
// the other. Near such a corner the first outline is a wedge with nothing else of it close by,
// and a wedge that is no spike bounds sectors of positive area on both sides, one of which is
// inside the first outline and, being close to the corner, inside the second.
// Answers false when it cannot tell; the caller then asks the path clipper.
#pragma once
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace outline_overlap {

// Distance from p to the segment a-b.
inline double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    if (lengthSquared > 0)
        t = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

// The number of corners of a polygon taken as closed: a last point repeating the first is left out.
inline int cornerCount(const QPolygonF& polygon)
{
    int n = polygon.size();
    if (n > 1 && polygon.first() == polygon.last())
        --n;
    return n;
}

// Whether p is farther than `margin` from every side of the closed polygon.
inline bool clearOfSides(const QPolygonF& polygon, int corners, const QPointF& p, double margin)
{
    for (int i = 0; i < corners; ++i)
        if (distanceToSegment(p, polygon.at(i), polygon.at((i + 1) % corners)) <= margin)
            return false;
    return true;
}

// True when a corner of `outline` lies inside `area` (odd-even) farther than a margin from all
// of area's sides, its two sides are longer than the margin and do not double back, and every
// other side of `outline` passes farther than the margin from it: then the two outlines meet.
inline bool cornerWellInside(const QPolygonF& area, const QPolygonF& outline)
{
    const int areaCorners = cornerCount(area);
    const int corners = cornerCount(outline);
    if (areaCorners < 3 || corners < 3)
        return false;
    double extent = 0;
    for (const QPointF& p : area)
        extent = std::max({extent, std::abs(p.x()), std::abs(p.y())});
    for (const QPointF& p : outline)
        extent = std::max({extent, std::abs(p.x()), std::abs(p.y())});
    if (!std::isfinite(extent))
        return false;
    const double margin = 1e-3 + 1e-9 * extent;
    constexpr double kMinSine = 1e-3;
    for (int i = 0; i < corners; ++i) {
        const QPointF& p = outline.at(i);
        const QPointF& before = outline.at((i + corners - 1) % corners);
        const QPointF& after = outline.at((i + 1) % corners);
        const QPointF in = p - before;
        const QPointF out = after - p;
        const double inLength = std::hypot(in.x(), in.y());
        const double outLength = std::hypot(out.x(), out.y());
        if (inLength <= margin || outLength <= margin)
            continue;
        // A spike (the side going back on itself) bounds no area near p; any other turn,
        // a straight run included, leaves sectors of positive area on both sides.
        const bool backwards = in.x() * out.x() + in.y() * out.y() < 0;
        if (backwards && std::abs(in.x() * out.y() - in.y() * out.x()) <= kMinSine * inLength * outLength)
            continue;
        if (!area.containsPoint(p, Qt::OddEvenFill) || !clearOfSides(area, areaCorners, p, margin))
            continue;
        bool clear = true;
        for (int j = 0; j < corners && clear; ++j) {
            const int next = (j + 1) % corners;
            if (j == i || next == i)
                continue; // the two sides at p
            clear = distanceToSegment(p, outline.at(j), outline.at(next)) > margin;
        }
        if (clear)
            return true;
    }
    return false;
}

} // namespace outline_overlap
