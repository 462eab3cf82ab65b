/*
 * Works on straight lines in metres. boxOf() turns a vehicle's position and size into the sides,
 * ends and closed polygon that the other two functions test walking lines against. detour() goes
 * pass by pass: it finds the nearest side ahead, picks a point past one end of it, aims the line
 * there and looks again, until nothing is in the way or no detour is left. slideAlong() corrects a
 * single step against the same boxes without looking ahead.
 */
#include "VehicleDetours.h"

#include <QVector2D>
#include <limits>

namespace VehicleDetours {

namespace {
// Where the segment `move` crosses the segment `side`; false when they do not cross.
bool crossing(const QLineF& move, const QLineF& side, QPointF& at)
{
    // Parallel lines do not count as crossing, so a walk exactly along a side is not stopped by
    // that side.
    return move.intersects(side, &at) == QLineF::BoundedIntersection;
}

QVector2D unitOf(const QLineF& line)
{
    return QVector2D(line.p2() - line.p1()).normalized();
}

// Whether the segment crosses an edge of the polygon.
bool crossesPolygon(const QLineF& segment, const QPolygonF& polygon)
{
    QPointF at;
    for (int i = 0; i + 1 < polygon.size(); ++i)
        if (crossing(segment, QLineF(polygon.at(i), polygon.at(i + 1)), at))
            return true;
    return false;
}

// The point `beyond` m past the side's start (towards = false) or end, on the side's line.
QPointF pastEnd(const QLineF& side, bool atEnd, double beyond)
{
    const QPointF from = atEnd ? side.p1() : side.p2();
    const QPointF to = atEnd ? side.p2() : side.p1();
    QLineF line(from, to);
    line.setLength(side.length() + beyond);
    return line.p2();
}
} // namespace

QVector2D Box::axisUnit() const
{
    return unitOf(sides[0]);
}

Box boxOf(const QPointF& centre, double length, double width, double angle)
{
    // The margin is added to the whole length and width, half of it on each side: a 4.5 m vehicle
    // gets a 4.8 m box, 0.15 m more at each end.
    const double l = length + Margin;
    const double w = width + Margin;
    // An angle of 0 gives the axis (0, l) and 90 gives (-l, 0). Which way the axis points does not
    // matter to detour(), which takes the absolute value of its product with the axis.
    QLineF axis = QLineF::fromPolar(l, -angle - 90);
    axis.translate(centre - axis.center());
    Box box;
    for (int k = 0; k < 2; ++k) {
        const QLineF offset = QLineF::fromPolar(w / 2, axis.angle() + (k == 0 ? 90 : -90));
        box.sides[k] = axis.translated(offset.p2());
    }
    box.ends[0] = QLineF(box.sides[0].p1(), box.sides[1].p1());
    box.ends[1] = QLineF(box.sides[0].p2(), box.sides[1].p2());
    // The first point is repeated at the end because crossesPolygon() tests only consecutive
    // points and would otherwise miss one end of the box.
    box.polygon << box.sides[0].p1() << box.sides[0].p2() << box.sides[1].p2() << box.sides[1].p1()
                << box.sides[0].p1();
    return box;
}

Detour detour(const QPointF& pos, const QPointF& target, const QList<Vehicle>& vehicles,
              const std::function<bool(const QPointF&)>& onCrossWalk)
{
    Detour out;
    if (vehicles.isEmpty())
        return out;
    // Stays the direction to the target in all passes, even when move turns towards a detour
    // point.
    const QVector2D e = QVector2D(target - pos).normalized();
    QLineF move(pos, target);
    QList<int> visited;
    for (;;) {
        int best = -1;
        double w = std::numeric_limits<double>::infinity();
        QLineF bestSide;
        for (int i = 0; i < vehicles.size(); ++i) {
            const Box& box = vehicles.at(i).box;
            const bool across = qAbs(QVector2D::dotProduct(e, box.axisUnit())) < 0.707;
            const QLineF* candidates = across ? box.sides : box.ends;
            bool chosen = false;
            QLineF side;
            for (int k = 0; k < 2; ++k) {
                QPointF at;
                if (!crossing(move, candidates[k], at))
                    continue;
                const double distance = QLineF(pos, at).length();
                if (distance < LookAhead && distance < w) {
                    chosen = true;
                    side = candidates[k];
                    w = distance;
                }
            }
            if (!chosen)
                continue;
            if (visited.contains(i)) {
                out.found = false;
                out.mustWait = w < 1;
                return out;
            }
            // A vehicle is marked as soon as it is the nearest so far in a pass. Every further
            // pass has therefore marked at least one new vehicle, which bounds the number of
            // passes.
            visited.append(i);
            best = i;
            bestSide = side;
        }
        if (best == -1)
            return out;
        const Vehicle& vehicle = vehicles.at(best);
        if (vehicle.speed >= 0.01) {
            out.found = false;
            out.mustWait = true;
            return out;
        }
        const QPointF a = pastEnd(bestSide, false, 0.2);
        const QPointF b = pastEnd(bestSide, true, 0.2);
        const bool inA = onCrossWalk && onCrossWalk(a);
        const bool inB = onCrossWalk && onCrossWalk(b);
        const bool freeA = !crossesPolygon(QLineF(pos, a), vehicle.box.polygon);
        const bool freeB = !crossesPolygon(QLineF(pos, b), vehicle.box.polygon);
        // Also the outcome when onCrossWalk is empty. At 3 m from the vehicle neither flag is set,
        // so the pedestrian is not told to stop yet; below 1 m the verdict is to wait.
        if (!inA && !inB) {
            out.found = false;
            out.mustWait = w < 1;
            return out;
        }
        // Happens for instance when pos is inside the box, where every line out cuts an edge.
        // mustWait stays false, so the pedestrian is not held there.
        if (!freeA && !freeB) {
            out.found = false;
            return out;
        }
        bool chosen = false;
        QPointF goal;
        if (inA && inB) {
            chosen = true;
            if (freeA && freeB)
                goal = QLineF(a, move.p2()).length() <= QLineF(b, move.p2()).length() ? a : b;
            else
                goal = freeA ? a : b;
        } else if (inA && freeA) {
            chosen = true;
            goal = a;
        } else if (inB && freeB) {
            chosen = true;
            goal = b;
        }
        if (chosen) {
            out.goal = goal;
            out.found = true;
            move = QLineF(pos, goal);
            continue;
        }
        // Here only one end lies on the crosswalk, and the way to it is cut. With a goal from an
        // earlier pass the line stays as it was, so the next pass meets a marked vehicle and
        // returns without a detour; otherwise the vehicle is reported as blocking.
        if (out.found) {
            move = QLineF(pos, out.goal);
            continue;
        }
        out.blocking = best;
        return out;
    }
}

bool slideAlong(const QPointF& pos, QPointF& next, const QList<Vehicle>& vehicles)
{
    const QLineF step(pos, next);
    const QVector2D m(next - pos);
    for (const Vehicle& vehicle : vehicles) {
        const Box& box = vehicle.box;
        const QLineF* order[4] = {&box.sides[0], &box.sides[1], &box.ends[0], &box.ends[1]};
        double closest = std::numeric_limits<double>::infinity();
        bool hit = false;
        QVector2D correction;
        for (const QLineF* side : order) {
            QPointF at;
            if (!crossing(step, *side, at))
                continue;
            const double distance = QLineF(pos, at).length();
            // On a tie, as at a corner, the earlier line in the order wins, so a long side goes
            // before an end.
            if (distance >= closest)
                continue;
            closest = distance;
            hit = true;
            const QVector2D s = unitOf(*side);
            // A step of (1, 1) against a side along x becomes (1, 0); a step square to the side
            // becomes zero and next ends up at pos.
            correction = QVector2D::dotProduct(m, s) * s;
        }
        if (hit) {
            next = pos + correction.toPointF();
            // The first vehicle in list order whose box is crossed decides; the corrected step is
            // not tested against the others.
            return true;
        }
    }
    return false;
}

} // namespace VehicleDetours
