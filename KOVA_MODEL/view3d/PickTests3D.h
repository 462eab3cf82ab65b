// The pick tests of the 3D view that run over candidate lists (the caller takes the first
// candidate for which a test is true) and the plane test of an outline drawn in the view: each
// test is a function object made with the values it captures. Stateless; GUI thread (the view's).
// Points and rays are world units.
#pragma once
#include <QList>
#include <QMatrix4x4>
#include <QVector3D>
#include <functional>

#include "KovaModelGlobal.h"
#include "operationalmodel.h"

struct FromModelRow;

// A model placed for a 3D object (a surface's grid, an array object's row): the object's id, the
// model file's box (model units) and a model matrix per copy.
struct KOVA_MODEL_EXPORT FreeModel3D
{
    int objectId = -1;
    BoundingBox3D box;
    QList<QMatrix4x4> matrices;
};

class KOVA_MODEL_EXPORT PickTests3D
{
public:
    PickTests3D() = delete;

    // Hit when the mouse ray meets the oriented box of a copy of the model and the model belongs
    // to an object (id above 0).
    static std::function<bool(const FreeModel3D&)> freeModelHitTest(const QVector3D& origin,
                                                                    const QVector3D& direction);
    // True for the model row of a pedestrian area: its key is "PedAresID_<area>_<flag>_0".
    static std::function<bool(const FromModelRow&)> isPedestrianAreaRow(int areaId, int flag);

    // The three points lie on one line: every component of (b - a) x (c - a) is below 1e-6.
    static bool isCoplanar(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    // The points span a plane: some triple of them, tried in index order, is not on one line.
    // Two points or fewer never do.
    static bool isPointsInPlane(const QList<QVector3D>& points);
    // The outline runs clockwise in the x-z plane: the sum of (p.z + q.z) (q.x - p.x) over its
    // edges p-q (each term in single precision, summed in double) is above 0.
    static bool isClockwise(const QList<QVector3D>& points);
    // The turn a -> b -> c in the x-z plane is not negative.
    static bool isConvex(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    // p1 and p2 lie on the same side of the line through a and b (or on it).
    static bool sameSide(const QVector3D& p1, const QVector3D& p2, const QVector3D& a, const QVector3D& b);
    // p lies in the triangle a, b, c or on its edges.
    static bool isPointInsideTriangle(const QVector3D& p, const QVector3D& a, const QVector3D& b, const QVector3D& c);
};
