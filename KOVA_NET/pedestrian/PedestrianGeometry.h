// Small plane helpers the pedestrian items share (scene pixels or item coordinates alike).
// Angles are the toolkit's line angles: degrees, counter-clockwise on screen.
#pragma once
#include <QLineF>
#include <QPointF>

#include <cmath>

namespace PedestrianGeometry {
inline double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}
// The vector scaled to length 1; (0, 0) stays.
inline QPointF unit(const QPointF& v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(0, 0);
}
// The end of a line from `from` of the length at the angle.
inline QPointF along(const QPointF& from, double length, double angle)
{
    QLineF line(from, from + QPointF(length, 0));
    line.setAngle(angle);
    return line.p2();
}
} // namespace PedestrianGeometry
