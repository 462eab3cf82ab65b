/*
 * Measures which part of a link edge is covered by a set of corners. Both edge functions share one
 * walk over the segments and differ only in the test that decides whether a corner lies on a
 * segment. Distances accumulate from the edge's first point, so the order of the edge's points
 * sets the direction of the result.
 */
#include "BoardingAreaGeometry.h"

#include <QtMath>
#include <functional>

#include "GeometryTools.h"

namespace BoardingAreaGeometry {

namespace {
// Walks the edge's segments and, for each, the corners that `onSegment` accepts, keeping the
// nearest and the farthest along the edge.
Stretch walk(const QList<QPointF>& corners, const QList<QPointF>& edge,
             const std::function<bool(const QPointF&, const QPointF&, const QPointF&)>& onSegment)
{
    Stretch s;
    double before = 0;
    for (int i = 0; i + 1 < edge.size(); ++i) {
        const QPointF a = edge.at(i);
        const QPointF b = edge.at(i + 1);
        for (const QPointF& v : corners) {
            if (!onSegment(v, a, b))
                continue;
            // On the edge (0,0), (10,0), (10,10), the corner (10,4) lies on the second segment at
            // 4 + 10 = 14.
            const double d = QLineF(a, v).length() + before;
            // Distances 14, 3, 8 give a stretch from 3 to 14. A corner at a distance already held
            // changes nothing, so coinciding corners leave the count at 1 and the stretch invalid.
            if (s.count == 0) {
                s.first = s.last = v;
                s.startDistance = s.endDistance = d;
                s.startSegment = s.endSegment = i;
                s.count = 1;
            } else if (d < s.startDistance) {
                if (s.count == 1)
                    s.last = s.first;
                s.first = v;
                s.startDistance = d;
                s.startSegment = i;
                s.count = 2;
            } else if (d > s.endDistance) {
                s.last = v;
                s.endDistance = d;
                s.endSegment = i;
                s.count = 2;
            }
        }
        before += QLineF(a, b).length();
    }
    return s;
}
} // namespace

Stretch onLeftEdge(const QList<QPointF>& corners, const QList<QPointF>& edge, double tolerance)
{
    return walk(corners, edge, [tolerance](const QPointF& v, const QPointF& a, const QPointF& b) {
        const QPointF foot = GeometryTools::getProofByThreePoint(v, a, b);
        const QPointF toA = foot - a;
        const QPointF toB = foot - b;
        // The dot product is negative only with the foot between a and b; at an end point it is 0,
        // so a corner square to a break point is refused.
        return toA.x() * toB.x() + toA.y() * toB.y() < 0 && QLineF(v, foot).length() < tolerance;
    });
}

Stretch onRightEdge(const QList<QPointF>& corners, const QList<QPointF>& edge, double tolerance)
{
    return walk(corners, edge, [tolerance](const QPointF& v, const QPointF& a, const QPointF& b) {
        const QVector2D in = QVector2D(v - a).normalized();
        const QVector2D out = QVector2D(b - v).normalized();
        // Here the tolerance limits a difference of directions, not a distance: for (0,0) to
        // (10,0), the corner (5,0.1) differs by about 0.04 in y. Beyond either end one vector
        // flips and the difference nears 2.
        return qAbs(in.x() - out.x()) < tolerance && qAbs(in.y() - out.y()) < tolerance;
    });
}

QVector2D normalOf(const QLineF& edge)
{
    QLineF turned = edge;
    // QLineF angles run counter-clockwise on a y-down plane, so a line towards (1,0) yields
    // (0,-1).
    turned.setAngle(edge.angle() + 90);
    return QVector2D(turned.p2() - turned.p1()).normalized();
}

} // namespace BoardingAreaGeometry
