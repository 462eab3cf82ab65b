/*
 * Moves one pedestrian through one time step and chooses the path point to head for, keeping no
 * state between calls.
 */
#include "PedestrianMotion.h"

namespace PedestrianMotion {

namespace {
QVector2D limited(const QVector2D& v, double maxLength)
{
    const float length = v.length();
    if (length > maxLength && length > 0)
        return v * float(maxLength / length);
    return v;
}

// Removes the component of v against the unit direction u (when v points against it).
QVector2D withoutAgainst(const QVector2D& v, const QVector2D& u)
{
    const float dot = QVector2D::dotProduct(u, v);
    return dot < 0 ? v - dot * u : v;
}
} // namespace

Result integrate(const Input& in, const QVector2D& neighbourForce)
{
    const QVector2D e = QVector2D(in.target - in.pos).normalized();
    // The force closes the gap to the wanted velocity at a rate of one per second: 60 kg walking
    // at 1.0 m/s and wanting 1.5 m/s straight ahead gives 30 N.
    const QVector2D driving = float(in.weight) * (float(in.speedFactor * in.wantedSpeed) * e - in.speed);
    Result out;
    out.acce = in.weight > 0 ? limited((driving + neighbourForce) / float(in.weight), in.maxAcce) : QVector2D();
    // Uses the previous step's acceleration; the one computed above takes effect in the next step.
    out.speed = limited(in.speed + float(in.stepSeconds) * in.acce, in.maxSpeed);
    if (!in.wallDirection.isNull()) {
        out.speed = withoutAgainst(out.speed, in.wallDirection);
        out.acce = withoutAgainst(out.acce, in.wallDirection);
    }
    if (!in.crossWalkAxis.isNull()) {
        QVector2D u = in.crossWalkAxis;
        // Turns the axis to the side the pedestrian faces, so that people crossing in either
        // direction keep their forward motion.
        if (QVector2D::dotProduct(in.direction, u) < 0)
            u = -u;
        out.speed = withoutAgainst(out.speed, u);
    }
    const QVector2D moved = float(in.stepSeconds * 0.5) * (in.speed + out.speed);
    out.pos = in.pos + moved.toPointF();
    return out;
}

QPointF targetPoint(const QList<QPointF>& points, int index, const QPointF& lastTarget)
{
    if (index >= 0 && index < points.size())
        return points.at(index);
    return lastTarget;
}

bool detectTargetIndex(int refIndex, int from, int to, int pointCount, const std::function<bool(int)>& visible,
                       int& out)
{
    const int last = pointCount - 1;
    if (from < 0 || from > last || to > last || to < 0 || from > to)
        return false;
    if (from == to) {
        if (!visible(from))
            return false;
        out = from;
        return true;
    }
    const bool refVisible = refIndex >= 0 && refIndex <= last && visible(refIndex);
    int stride = 4;
    int best = from;
    int i = from;
    while (i <= to) {
        if (visible(i)) {
            best = i;
            // Near the end of the range it goes one by one, so that the last points are not jumped
            // over.
            i += (stride == 4 && i + 4 < to) ? 4 : 1;
        } else if (refVisible) {
            if (stride == 1)
                break;
            stride = 1;
            // Goes back to just after the last visible point. With 0 to 5 visible in a range of 0
            // to 10, it probes 0, 4 and 8, returns to 5 and stops at 6 with 5 as the result.
            i = best + 1;
        } else {
            i += stride;
        }
    }
    // best starts as from without having been seen, so it is checked before it is handed out.
    if (!visible(best))
        return false;
    out = best;
    return true;
}

} // namespace PedestrianMotion
