/*
 * Picking arithmetic for the 3D view: a ray is tested against axis-aligned boxes, turned boxes,
 * planes and triangles, and point sets are wrapped in boxes. Nothing is stored between calls, so
 * the functions may be called in any order. A box under a model matrix is tested by taking the ray
 * back into the model's frame and running the axis-aligned test there. A box fitted to points
 * takes its axes from the eigenvectors of their covariance and has its own overlap test along
 * those axes.
 */
#include "operationalmodel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

bool operationalmodel::rayIntersectsBox(const BoundingBox3D& box, const QVector3D& origin, const QVector3D& direction)
{
    // The slab test; distances start at 0 so that what lies behind the eye is not picked.
    float enter = 0, leave = std::numeric_limits<float>::max();
    // Each axis narrows the stretch of the ray inside the box. For x from 0 to 1 and direction (1,
    // 0, 0), an origin at x = -1 gives 1 to 2, a hit if y and z fit; an origin at x = 3 gives -3
    // to -2, which ends before the starting 0, so it misses.
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces never crosses them, and dividing by its component
        // would give infinity or NaN. The origin alone decides.
        if (std::abs(direction[k]) < 1e-12f) {
            if (origin[k] < box.min[k] || origin[k] > box.max[k])
                return false;
            continue;
        }
        float a = (box.min[k] - origin[k]) / direction[k], b = (box.max[k] - origin[k]) / direction[k];
        // A negative direction component meets the max face first, so the two distances are put in
        // order.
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
    // The origin is a point and takes the matrix's translation; the direction must not, hence
    // mapVector. Mapping both alike would bend the ray for a model moved away from the origin.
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
    // Solves n · (origin + t · direction) = n · p1 for t. From (0, 10, 0) looking along (0, -1, 0)
    // at the plane y = 0, t is 10 and the hit is (0, 0, 0). The sign of n cancels, so the order of
    // the three points does not matter.
    const float t = -(QVector3D::dotProduct(n, origin) - QVector3D::dotProduct(n, p1)) / along;
    // A parallel ray divides by 0 and three points on one line give a zero normal; both leave t
    // infinite or NaN, which isfinite catches. Callers can recognise the result with isInfinite.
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
    // The determinant nears 0 when the ray runs along the triangle's plane or the triangle has
    // almost no area. Taking its absolute value accepts triangles facing either way.
    if (std::abs(det) < 1e-8f)
        return false;
    const float f = 1.0f / det;
    const QVector3D s = origin - a;
    // u and v are the weights of b and c at the crossing point. For a = (0, 0, 0), b = (1, 0, 0),
    // c = (0, 1, 0) and a ray from (0.25, 0.25, 1) along (0, 0, -1), both are 0.25; their sum 0.5
    // is within 1, so the point is inside.
    const float u = f * QVector3D::dotProduct(s, h);
    if (u < 0 || u > 1)
        return false;
    const QVector3D q = QVector3D::crossProduct(s, e1);
    const float v = f * QVector3D::dotProduct(direction, q);
    return v >= 0 && u + v <= 1;
}

BoundingBox3D operationalmodel::transformBox(const BoundingBox3D& box, const QMatrix4x4& matrix)
{
    // Starts inside out, so the first mapped corner replaces both bounds.
    BoundingBox3D out{QVector3D(FLT_MAX, FLT_MAX, FLT_MAX), QVector3D(-FLT_MAX, -FLT_MAX, -FLT_MAX)};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose max or min for x, y and z: corner 5 (binary 101) is max
        // x, min y, max z. All eight are needed because a rotation can make any of them the
        // outermost.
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

BoundingBox3D operationalmodel::boundingBox(const QList<QVector3D>& points)
{
    if (points.isEmpty())
        return BoundingBox3D{};
    // Starting from a real point rather than zero keeps the box from stretching to the world
    // origin.
    BoundingBox3D box{points.first(), points.first()};
    for (const QVector3D& p : points)
        for (int k = 0; k < 3; ++k) {
            box.min[k] = std::min(box.min[k], p[k]);
            box.max[k] = std::max(box.max[k], p[k]);
        }
    return box;
}

namespace {

// The eigenvalues and unit eigenvectors (columns of v) of the symmetric matrix a by cyclic Jacobi
// rotations, in ascending order of the eigenvalues; false when the rotations do not settle.
bool symmetricEigen(double a[3][3], double values[3], double v[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v[i][j] = i == j ? 1 : 0;
    bool settled = false;
    for (int sweep = 0; sweep < 50 && !settled; ++sweep) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        const double scale = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2] + 2 * off;
        // The limit is relative to the matrix's size, so large and tiny point sets settle alike. A
        // zero matrix, as from identical points, settles at once; NaN input never passes and ends
        // in false.
        if (off <= 1e-30 * std::max(scale, 1e-300)) {
            settled = true;
            break;
        }
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0)
                    continue;
                // Picks the rotation that makes a[p][q] zero, taking the smaller angle, at most 45
                // degrees. With both diagonal entries 2 and a[p][q] = 1, theta is 0, t is 1, and
                // the diagonal becomes 1 and 3.
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 3; ++k) { // a := a · J
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) { // a := Jᵀ · a
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                // The same rotation is gathered in v, so its columns end as the eigenvectors.
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    if (!settled)
        return false;
    int order[3] = {0, 1, 2};
    // Sorts indices, not values, so each eigenvector can follow its eigenvalue: a diagonal of 5,
    // 1, 3 gives the order 1, 2, 0.
    std::sort(order, order + 3, [&a](int x, int y) { return a[x][x] < a[y][y]; });
    double sorted[3][3];
    for (int k = 0; k < 3; ++k) {
        values[k] = a[order[k]][order[k]];
        for (int i = 0; i < 3; ++i)
            sorted[i][k] = v[i][order[k]];
    }
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            v[i][k] = sorted[i][k];
    return true;
}

} // namespace

OrientedBox3D operationalmodel::orientedBoundingBox(const QList<QVector3D>& points)
{
    OrientedBox3D box;
    if (points.isEmpty())
        return box;
    double mean[3] = {0, 0, 0};
    for (const QVector3D& p : points)
        for (int k = 0; k < 3; ++k)
            mean[k] += p[k];
    for (double& m : mean)
        m /= points.size();
    box.centre = QVector3D(float(mean[0]), float(mean[1]), float(mean[2]));
    double c[3][3] = {};
    for (const QVector3D& p : points) {
        const double d[3] = {p.x() - mean[0], p.y() - mean[1], p.z() - mean[2]};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                c[i][j] += d[i] * d[j];
    }
    for (auto& row : c)
        for (double& x : row)
            x /= points.size();
    double values[3], v[3][3];
    if (!symmetricEigen(c, values, v))
        return box; // the unit axes, no extent, about the mean
    for (int k = 0; k < 3; ++k) {
        box.axes[k] = QVector3D(float(v[0][k]), float(v[1][k]), float(v[2][k])).normalized();
        float extent = 0;
        // The extent is symmetric about the mean, so the box can reach past the points on one
        // side. Points at 0, 0 and 3 along an axis have mean 1 and half extent 2, giving a span
        // from -1 to 3.
        for (const QVector3D& p : points)
            extent = std::max(extent, std::abs(QVector3D::dotProduct(p - box.centre, box.axes[k])));
        box.halfExtents[k] = extent;
    }
    return box;
}

bool operationalmodel::rayIntersectsOrientedBox(const OrientedBox3D& box, const QVector3D& origin,
                                                const QVector3D& direction)
{
    const QVector3D delta = box.centre - origin;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // e is the distance from the origin to the box's centre along this axis, f the ray's
        // progress along it per unit of t. With e = 5, h = 1 and f = 1 the ray is between the
        // faces from t = 4 to 6.
        const float e = QVector3D::dotProduct(delta, box.axes[i]), f = QVector3D::dotProduct(direction, box.axes[i]);
        const float h = box.halfExtents[i];
        if (std::abs(f) > 1e-6f) {
            float t1 = (e - h) / f, t2 = (e + h) / f;
            if (t1 > t2)
                std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax)
                return false;
        } else if (e - h > 0 || e + h < 0) {
            return false;
        }
    }
    // The range started at minus infinity, so a box behind the origin gets this far; its exit
    // distance is negative and rejects it here.
    return tmax > 0;
}
