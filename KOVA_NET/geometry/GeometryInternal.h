// Small helpers shared by the geometry sources (not part of the library's interface).
#pragma once
#include <QPointF>

#include <cmath>

#include "GeometryTools.h"

namespace GeometryInternal {

constexpr double kEps = GeometryTools::kAxisEpsilon;

// Euclidean length between two points (pixels).
inline double length(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace GeometryInternal
