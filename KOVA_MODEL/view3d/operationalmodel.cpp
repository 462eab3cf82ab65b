#include "operationalmodel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

bool operationalmodel::rayIntersectsBox(const BoundingBox3D& box, const QVector3D& origin, const QVector3D& direction)
{
    // The slab test; distances start at 0 so that what lies behind the eye is not picked.
    float enter = 0, leave = std::numeric_limits<float>::max();
    for (int k = 0; k < 3; ++k) {
        if (std::abs(direction[k]) < 1e-12f) {
            if (origin[k] < box.min[k] || origin[k] > box.max[k])
                return false;
            continue;
        }
        float a = (box.min[k] - origin[k]) / direction[k], b = (box.max[k] - origin[k]) / direction[k];
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave)
            return false;
    }
    return true;
}

bool operationalmodel::rayIntersectsOrientedBox(const BoundingBox3D& box, const QMatrix4x4& matrix,
                                                const QVector3D& origin, const QVector3D& direction)
{
    bool invertible = false;
    const QMatrix4x4 inverse = matrix.inverted(&invertible);
    if (!invertible)
        return false;
    // The slab test does not need a unit direction: distances scale, their order stays.
    return rayIntersectsBox(box, inverse.map(origin), inverse.mapVector(direction));
}

QVector3D operationalmodel::rayPlaneIntersection(const QVector3D& origin, const QVector3D& direction,
                                                 const QVector3D& p1, const QVector3D& p2, const QVector3D& p3)
{
    const float inf = std::numeric_limits<float>::infinity();
    const QVector3D n = QVector3D::crossProduct(p2 - p1, p3 - p1).normalized();
    const float along = QVector3D::dotProduct(n, direction);
    const float t = -(QVector3D::dotProduct(n, origin) - QVector3D::dotProduct(n, p1)) / along;
    if (!std::isfinite(t) || t < 0)
        return QVector3D(inf, inf, inf);
    return origin + t * direction;
}

bool operationalmodel::rayIntersectsTriangle(const QVector3D& origin, const QVector3D& direction, const QVector3D& a,
                                             const QVector3D& b, const QVector3D& c)
{
    const QVector3D e1 = b - a, e2 = c - a;
    const QVector3D h = QVector3D::crossProduct(direction, e2);
    const float det = QVector3D::dotProduct(e1, h);
    if (std::abs(det) < 1e-8f)
        return false;
    const float f = 1.0f / det;
    const QVector3D s = origin - a;
    const float u = f * QVector3D::dotProduct(s, h);
    if (u < 0 || u > 1)
        return false;
    const QVector3D q = QVector3D::crossProduct(s, e1);
    const float v = f * QVector3D::dotProduct(direction, q);
    return v >= 0 && u + v <= 1;
}

BoundingBox3D operationalmodel::transformBox(const BoundingBox3D& box, const QMatrix4x4& matrix)
{
    BoundingBox3D out{QVector3D(FLT_MAX, FLT_MAX, FLT_MAX), QVector3D(-FLT_MAX, -FLT_MAX, -FLT_MAX)};
    for (int corner = 0; corner < 8; ++corner) {
        const QVector3D p =
            matrix.map(QVector3D(corner & 1 ? box.max.x() : box.min.x(), corner & 2 ? box.max.y() : box.min.y(),
                                 corner & 4 ? box.max.z() : box.min.z()));
        for (int k = 0; k < 3; ++k) {
            out.min[k] = std::min(out.min[k], p[k]);
            out.max[k] = std::max(out.max[k], p[k]);
        }
    }
    return out;
}

bool operationalmodel::isInfinite(const QVector3D& p)
{
    return std::isinf(p.x()) || std::isinf(p.y()) || std::isinf(p.z());
}
