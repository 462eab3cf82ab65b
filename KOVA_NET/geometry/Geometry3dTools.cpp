/*
 * Computes directions, border pieces and nearest points for 3D polylines, working in the x-y plane
 * and carrying the height along by interpolation. Points are flattened for the foot and segment
 * tests inherited from GeometryTools. The border pieces combine both halves: the ends are placed
 * on the centre line by distance and then projected onto each border by the nearest-point search.
 */
#include "Geometry3dTools.h"

#include <QPointF>

#include <cmath>

namespace {

double flatLength(const QVector3D& a, const QVector3D& b)
{
    return std::hypot(double(a.x()) - double(b.x()), double(a.y()) - double(b.y()));
}

QPointF flat(const QVector3D& v)
{
    return QPointF(v.x(), v.y());
}

} // namespace

QVector3D Geometry3dTools::calcEuler(const QVector3D& from, const QVector3D& to) const
{
    const double dx = double(to.x()) - double(from.x());
    const double dy = double(to.y()) - double(from.y());
    const double dz = double(to.z()) - double(from.z());
    const bool xZero = std::fabs(dx) <= kEulerZero;
    const bool yZero = std::fabs(dy) <= kEulerZero;
    // A vertical direction has no heading. Upward pitch is negative, so a rise gives -pi/2; a
    // fall, and also two coinciding points, give pi/2.
    if (xZero && yZero)
        return QVector3D(0, float(dz > 0 ? -M_PI / 2 : M_PI / 2), 0);
    double heading;
    if (!xZero && !yZero) {
        // atan only covers headings with positive dx, so pi is subtracted for the others: dx = -1,
        // dy = 1 gives -pi/4 - pi = -5pi/4, the same direction as 3pi/4.
        heading = std::atan(dy / dx);
        if (dx < -kEulerZero)
            heading -= M_PI;
    } else if (!xZero) {
        heading = dx > kEulerZero ? 0 : -M_PI;
    } else {
        heading = dy >= kEulerZero ? M_PI / 2 : -M_PI / 2;
    }
    // The root cannot be zero, since at least one of dx and dy exceeds kEulerZero here.
    const double pitch = std::atan(-dz / std::sqrt(dx * dx + dy * dy));
    return QVector3D(0, float(pitch), float(heading));
}

QVector3D Geometry3dTools::calcRotationZ(const QVector3D& from, const QVector3D& to) const
{
    const double bearing = calcRadian(flat(from), flat(to));
    return QVector3D(0, 0, float(2 * M_PI - bearing));
}

void Geometry3dTools::calcSegmmentByCenterLineBorderLineAndDist(const QList<QVector3D>& centerLine,
                                                                const QList<QVector3D>& border1,
                                                                const QList<QVector3D>& border2, double fromDist,
                                                                double toDist, QList<QVector3D>& out1,
                                                                QList<QVector3D>& out2) const
{
    if (centerLine.size() < 2)
        return;
    QVector3D s;
    int si = -1;
    if (!getVect3DAndIndexByPointAndDist(centerLine.first(), fromDist, centerLine, s, si)) {
        s = centerLine.first();
        si = 0;
    }
    QVector3D e;
    int ei = -1;
    // An end beyond the centre line is cut to its last point, and ei then names that point instead
    // of a segment.
    if (!getVect3DAndIndexByPointAndDist(centerLine.first(), toDist, centerLine, e, ei)) {
        e = centerLine.last();
        ei = centerLine.size() - 1;
    }
    auto piece = [&](const QList<QVector3D>& border, QList<QVector3D>& out) {
        QVector3D start, end;
        int index = -1;
        getNearestProof3dFromPointToPoints(s, border, start, index);
        getNearestProof3dFromPointToPoints(e, border, end, index);
        out.append(start);
        // Copies the border points between the two ends: a start in segment 1 and an end in
        // segment 3 copy points 2 and 3. The indices come from the centre line, not from the
        // projections.
        for (int j = si + 1; j <= ei && j < border.size(); ++j)
            out.append(border.at(j));
        out.append(end);
    };
    piece(border1, out1);
    piece(border2, out2);
}

void Geometry3dTools::calcZValueOfMiddleV3(const QVector3D& a, const QVector3D& b, QVector3D& m) const
{
    const double ab = flatLength(a, b);
    if (ab <= kAxisEpsilon) {
        m.setZ(a.z());
        return;
    }
    // With heights 0 and 10 at points 20 apart, m at 5 from a gets 2.5. The distance from a has no
    // sign, so m is expected between the two.
    m.setZ(float(double(a.z()) + (double(b.z()) - double(a.z())) * flatLength(m, a) / ab));
}

void Geometry3dTools::getNearestProof3dFromPointToPoints(QVector3D p, const QList<QVector3D>& points,
                                                         QVector3D& outPoint, int& outIndex) const
{
    double best = 4294967295.0;
    QVector3D result(0, 0, 0);
    int index = -1;
    const QPointF q = flat(p);
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QVector3D& a = points.at(i);
        const QVector3D& b = points.at(i + 1);
        const QPointF f = getProofByThreePoint(q, flat(a), flat(b));
        // The test sees the foot in single precision, while the candidate is computed from the
        // double values; changing either could change which feet count as within the segment.
        const QPointF fSingle(float(f.x()), float(f.y()));
        QVector3D candidate;
        if (isBetweenTwoPoint(fSingle, flat(a), flat(b))) {
            const double ab = flatLength(a, b);
            const double t = ab <= kAxisEpsilon ? 0.0 : std::hypot(f.x() - a.x(), f.y() - a.y()) / ab;
            candidate = QVector3D(float(f.x()), float(f.y()), float(double(a.z()) + (double(b.z()) - a.z()) * t));
        } else {
            const double toA = std::hypot(f.x() - a.x(), f.y() - a.y());
            const double toB = std::hypot(f.x() - b.x(), f.y() - b.y());
            // With the foot outside the segment, the end nearer to the foot is also the end nearer
            // to p.
            candidate = toA < toB ? a : b;
        }
        const double d = std::hypot(double(candidate.x()) - q.x(), double(candidate.y()) - q.y());
        if (d < best) {
            best = d;
            result = candidate;
            index = i;
        }
    }
    outPoint = result;
    outIndex = index;
}

QVector3D Geometry3dTools::toThreeV3(const QVector3D& v) const
{
    // Applying this swap twice gives the original vector back.
    return QVector3D(-v.x(), -v.z(), -v.y());
}
