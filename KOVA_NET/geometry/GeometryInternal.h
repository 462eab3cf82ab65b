// Small helpers shared by the geometry sources (not part of the library's interface).
#pragma once
#include <QPointF>

#include <cmath>

#include "GeometryTools.h"

namespace GeometryInternal {

constexpr double kEps = GeometryTools::kAxisEpsilon;

// hypot(dx, dy), bit for bit. With one of the two zero, hypot is the other's magnitude (C's
// Annex F, which the C library follows), so that case, the common one along lanes parallel to an
// axis, skips the call. A NaN still goes to hypot, whose NaN may differ from fabs's in its sign.
Q_ALWAYS_INLINE double planarLength(double dx, double dy)
{
    if (dy == 0 && !std::isnan(dx))
        return std::fabs(dx);
    if (dx == 0 && !std::isnan(dy))
        return std::fabs(dy);
    return std::hypot(dx, dy);
}

// Euclidean length between two points (pixels). Both are kept inline: they sit in the inner loops
// of the searches, where a call costs more than the fast path saves.
Q_ALWAYS_INLINE double length(const QPointF& a, const QPointF& b)
{
    return planarLength(a.x() - b.x(), a.y() - b.y());
}

} // namespace GeometryInternal
