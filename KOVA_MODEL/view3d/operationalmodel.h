// The ray tests with which the built-in 3D view picks what lies under the mouse: a ray against an
// axis-aligned box, a plane and a triangle, and the world box of a model box under a model matrix.
// Rays are an origin (the camera's eye, world units) and a unit direction, as
// MyopenglWidget::screenRay makes them. Stateless; whichever thread calls them (the view's GUI
// thread).
#pragma once
#include <QMatrix4x4>
#include <QVector3D>

#include "KovaModelGlobal.h"

struct KOVA_MODEL_EXPORT BoundingBox3D
{
    QVector3D min, max; // world units
};

class KOVA_MODEL_EXPORT operationalmodel
{
public:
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
