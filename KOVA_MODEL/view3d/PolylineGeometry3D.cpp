/*
 * Computes curve points, normals, angles and plan points, splits strip outlines stored in flat
 * float arrays into two sides, and finds which squares of a fixed grid a polygon touches. The
 * functions do not call one another and share no state. Those that split arrays append to the
 * caller's lists without clearing them.
 */
#include "PolylineGeometry3D.h"

#include <QPainterPath>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace polylinegeometry {

float distance(const QVector3D& a, const QVector3D& b)
{
    return (a - b).length();
}

QVector3D catmullRom(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2, const QVector3D& p3, float t)
{
    const float t2 = t * t, t3 = t2 * t;
    // At t = 0 only p1 remains and at t = 1 only p2, so consecutive segments join; p0 and p3 just
    // shape the slope at the ends.
    return 0.5f * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
}

QVector3D calculatePlaneNormal(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    return QVector3D::crossProduct(b - a, c - a).normalized();
}

double angleBetweenVectorAndPlane(const QVector3D& v, const QVector3D& n)
{
    const double length = std::sqrt(double(v.x()) * v.x() + double(v.y()) * v.y() + double(v.z()) * v.z());
    if (length == 0)
        return std::nan("");
    // Only the length of v is divided out, so n must be a unit vector for a true angle: v = (0,
    // -1, 0) with n = (0, 1, 0) gives 0 degrees.
    const double dot = (-double(v.x()) * n.x() - double(v.y()) * n.y() - double(v.z()) * n.z()) / length;
    // A rounding step past 1 would leave acos undefined for parallel vectors.
    return std::acos(std::max(-1.0, std::min(1.0, dot))) * 180.0 / M_PI;
}

QPointF calculateThirdPoint(const QPointF& a, const QPointF& b, double d)
{
    const QPointF way = b - a;
    const double length = std::hypot(way.x(), way.y());
    // The distance is not limited to the segment: from (0, 0) towards (3, 4), a d of 10 gives (6,
    // 8), beyond b.
    return length > 0 ? a + way / length * d : a;
}

void Gettheleftandrightthreedimensionalpointsequence(QList<QVector3D>& left, QList<QVector3D>& right,
                                                     const QVector<float>& outline)
{
    const int h = outline.size() / 2;
    const float* f = outline.constData();
    const float* s = f + h;
    for (int i = 0; i + 2 < h; i += 3) {
        left << QVector3D(f[i], f[i + 1], f[i + 2]);
        // Reads the second half from its end so that equal indices face each other. With 12 floats
        // h is 6: the first pass takes s[3] to s[5], the second s[0] to s[2].
        right << QVector3D(s[h - i - 3], s[h - i - 2], s[h - i - 1]);
    }
}

void Gettheleftandrightthreedimensionalpointsequence_TextPos(QList<QPointF>& first, QList<QPointF>& second,
                                                             const QVector<float>& coords)
{
    const int h = coords.size() / 2;
    const float* f = coords.constData();
    const float* s = f + h;
    for (int i = 0; i + 1 < h; i += 2) {
        // Here the first half is read backwards, pair by pair, and the second forwards, the
        // opposite of the point function above.
        first << QPointF(f[h - i - 2], f[h - i - 1]);
        second << QPointF(s[i], s[i + 1]);
    }
}

QList<QPointF> cut_polygon_by_model_size(const QPolygonF& polygon, float size)
{
    QList<QPointF> centres;
    // Written as a negation so that NaN is refused too; a size of 0 would never advance the loops.
    if (!(size > 0))
        return centres;
    QPainterPath shape;
    shape.addPolygon(polygon);
    shape.closeSubpath();
    // The last square may reach past 10: a size of 4 starts squares at 0, 4 and 8, with centres at
    // 2, 6 and 10.
    for (float x = 0; x < 10; x += size)
        for (float y = 0; y < 10; y += size) {
            const QRectF square(x, y, size, size);
            QPainterPath outline;
            outline.addRect(square);
            // The paths are compared as filled areas, so a square wholly inside the polygon counts
            // as well.
            if (outline.intersects(shape))
                centres << square.center();
        }
    return centres;
}

} // namespace polylinegeometry
