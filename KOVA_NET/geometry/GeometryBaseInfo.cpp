/*
 * Writes a mesh as JSON, passing vertices, position and rotation through the same axis swap and
 * turning the triangles' components back into integers.
 */
#include "GeometryBaseInfo.h"

#include <QJsonArray>

namespace {

// A point in the 3D world's frame: the height goes to "y".
QJsonObject swappedPoint(const QVector3D& v)
{
    QJsonObject o;
    o.insert("x", double(v.x()));
    o.insert("y", double(v.z()));
    o.insert("z", double(v.y()));
    return o;
}

} // namespace

QJsonObject GeometryBaseInfo::toJson() const
{
    QJsonArray vertexArray;
    for (const QVector3D& v : vertexes)
        vertexArray.append(swappedPoint(v));
    QJsonArray triangleArray;
    // Indices are held as floats, which represent whole numbers exactly up to 16777216. They are
    // vertex numbers, not coordinates, so they keep their order unswapped.
    for (const QVector3D& t : triangles)
        triangleArray.append(QJsonArray{int(t.x()), int(t.y()), int(t.z())});
    QJsonObject o;
    o.insert("vertexCount", vertexes.size());
    o.insert("vertexes", vertexArray);
    o.insert("triangleCount", triangles.size());
    o.insert("triangles", triangleArray);
    o.insert("position", swappedPoint(position));
    o.insert("rotation", swappedPoint(rotation));
    return o;
}
