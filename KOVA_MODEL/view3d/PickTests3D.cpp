/*
 * Makes the yes-or-no tests used to pick placed models and model rows, and answers small geometric
 * questions about outlines and triangles. The two factories copy their arguments into the function
 * they return, so it may outlive the call. The triangle test rests on sameSide and the plane test
 * on isCoplanar; nothing is kept between calls.
 */
#include "PickTests3D.h"

#include <cmath>

#include "Scene3DRecords.h"

std::function<bool(const FreeModel3D&)> PickTests3D::freeModelHitTest(const QVector3D& origin,
                                                                      const QVector3D& direction)
{
    return [origin, direction](const FreeModel3D& model) {
        // A record left at the default id of -1 stops here, before its boxes are tested.
        if (model.objectId <= 0)
            return false;
        for (const QMatrix4x4& matrix : model.matrices)
            if (operationalmodel::rayIntersectsOrientedBox(model.box, matrix, origin, direction))
                return true;
        return false;
    };
}

std::function<bool(const FromModelRow&)> PickTests3D::isPedestrianAreaRow(int areaId, int flag)
{
    // Built once, outside the returned function, so a search over many rows only compares strings;
    // area 7 with flag 1 gives PedAresID_7_1_0.
    const QString key = QStringLiteral("PedAresID_%1_%2_0").arg(areaId).arg(flag);
    return [key](const FromModelRow& row) { return row.objectKey == key; };
}

bool PickTests3D::isCoplanar(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    // The cross product's length is twice the triangle's area, so the limit is absolute: a right
    // angle with sides of 0.0005 gives 2.5e-7 and counts as a line.
    const QVector3D cross = QVector3D::crossProduct(b - a, c - a);
    return std::abs(cross.x()) < 1e-6f && std::abs(cross.y()) < 1e-6f && std::abs(cross.z()) < 1e-6f;
}

bool PickTests3D::isPointsInPlane(const QList<QVector3D>& points)
{
    const int n = points.size();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                if (!isCoplanar(points.at(i), points.at(j), points.at(k)))
                    return true;
    return false;
}

bool PickTests3D::isClockwise(const QList<QVector3D>& points)
{
    const int n = points.size();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const QVector3D& p = points.at(i);
        // The modulo closes the outline from the last point to the first. For (x, z) points (0,0),
        // (0,1), (1,1) the terms are 0, 2 and -1, so the sum is 1: clockwise.
        const QVector3D& q = points.at((i + 1) % n);
        sum += double((p.z() + q.z()) * (q.x() - p.x()));
    }
    return sum > 0;
}

bool PickTests3D::isConvex(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    // A straight run gives 0 and passes as convex.
    return (c.z() - b.z()) * (b.x() - a.x()) - (b.z() - a.z()) * (c.x() - b.x()) >= 0;
}

bool PickTests3D::sameSide(const QVector3D& p1, const QVector3D& p2, const QVector3D& a, const QVector3D& b)
{
    return QVector3D::dotProduct(QVector3D::crossProduct(b - a, p1 - a), QVector3D::crossProduct(b - a, p2 - a)) >= 0;
}

bool PickTests3D::isPointInsideTriangle(const QVector3D& p, const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    // Each corner shows which side of the opposite edge is the inner one.
    return sameSide(p, a, b, c) && sameSide(p, b, a, c) && sameSide(p, c, a, b);
}
