// The ray tests with which the built-in 3D view picks what lies under the mouse: a ray against an
// axis-aligned box, a plane and a triangle, and the world box of a model box under a model matrix.
// Rays are an origin (the camera's eye, world units) and a unit direction, as
// MyopenglWidget::screenRay makes them. Stateless; whichever thread calls them (the view's GUI
// thread).
#pragma once
#include <QList>
#include <QMatrix4x4>
#include <QVector3D>

#include "KovaModelGlobal.h"

struct KOVA_MODEL_EXPORT BoundingBox3D
{
    QVector3D min, max; // world units
};

// A box turned in space: its centre, three axes (unit length when made from points) and the half
// extent along each axis, in the order of the axes.
struct KOVA_MODEL_EXPORT OrientedBox3D
{
    QVector3D centre;
    QVector3D axes[3] = {QVector3D(1, 0, 0), QVector3D(0, 1, 0), QVector3D(0, 0, 1)};
    float halfExtents[3] = {0, 0, 0};
};

class KOVA_MODEL_EXPORT operationalmodel
{
public:
    // The smallest axis-aligned box around the points; the zero box for none.
    static BoundingBox3D boundingBox(const QList<QVector3D>& points);
    // The box along the points' principal axes: centred on their mean, its axes the eigenvectors
    // of their covariance in ascending order of the eigenvalues, each half extent the farthest
    // point along its axis. None: the unit axes at the origin, no extent.
    static OrientedBox3D orientedBoundingBox(const QList<QVector3D>& points);
    // True when the ray meets the turned box at a distance ahead of the origin (a box around the
    // origin counts; one wholly behind it does not). A ray parallel to an axis (within 1e-6)
    // meets the box only when the origin lies between that axis's two faces.
    static bool rayIntersectsOrientedBox(const OrientedBox3D& box, const QVector3D& origin, const QVector3D& direction);
    // True when the ray meets the box at or ahead of its origin (a box around the origin counts;
    // one wholly behind it does not).
    static bool rayIntersectsBox(const BoundingBox3D& box, const QVector3D& origin, const QVector3D& direction);
    // Where the ray meets the plane through p1, p2 and p3; +infinity in each component when the
    // plane lies behind the origin or the ray runs parallel to it.
    static QVector3D rayPlaneIntersection(const QVector3D& origin, const QVector3D& direction, const QVector3D& p1,
                                          const QVector3D& p2, const QVector3D& p3);
    // The Möller-Trumbore test: true when the line of the ray crosses the triangle ABC (a ray
    // that grazes the triangle's plane does not).
    static bool rayIntersectsTriangle(const QVector3D& origin, const QVector3D& direction, const QVector3D& a,
                                      const QVector3D& b, const QVector3D& c);
    // True when the ray meets the box (model units) turned, scaled and moved by the model matrix:
    // the ray is taken into the model's frame, so the box fits the model however it is turned. A
    // matrix that cannot be inverted (a scale of 0) is never hit.
    static bool rayIntersectsOrientedBox(const BoundingBox3D& box, const QMatrix4x4& matrix, const QVector3D& origin,
                                         const QVector3D& direction);
    // The smallest axis-aligned box around the eight corners of box mapped by matrix.
    static BoundingBox3D transformBox(const BoundingBox3D& box, const QMatrix4x4& matrix);
    static bool isInfinite(const QVector3D& p);
};
