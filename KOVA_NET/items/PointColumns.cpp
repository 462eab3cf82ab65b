/*
 * Converts between stored JSON columns and point lists in both directions. Reading and writing use
 * the same keys and keep the order of the points, so an index means the same point on either side.
 */
#include "PointColumns.h"

namespace PointColumns {

QJsonArray data(const QJsonObject& column)
{
    return column.value(QStringLiteral("data")).toArray();
}

QJsonObject fromPoints(const QList<QVector3D>& points)
{
    QJsonArray array;
    for (const QVector3D& p : points) {
        QJsonObject o;
        o.insert(QStringLiteral("x"), double(p.x()));
        o.insert(QStringLiteral("y"), double(p.y()));
        o.insert(QStringLiteral("z"), double(p.z()));
        array.append(o);
    }
    QJsonObject column;
    column.insert(QStringLiteral("data"), array);
    return column;
}

// Points are appended, so whatever the lists already hold stays in front. An element that is no
// object still yields a point at 0, which keeps the indexes in step with the array.
void read(const QJsonObject& column, QList<QPointF>* points2d, QList<QVector3D>* points3d,
          const std::function<double(int)>& zOfNull)
{
    const QJsonArray array = data(column);
    if (points2d)
        points2d->reserve(points2d->size() + array.size());
    if (points3d)
        points3d->reserve(points3d->size() + array.size());
    for (int i = 0; i < array.size(); ++i) {
        const QJsonObject o = array.at(i).toObject();
        const double x = o.value(QStringLiteral("x")).toDouble();
        const double y = o.value(QStringLiteral("y")).toDouble();
        const QJsonValue zv = o.value(QStringLiteral("z"));
        // A missing "z" is undefined rather than null, so it does not reach zOfNull and reads 0.
        const double z = (zv.isNull() && zOfNull) ? zOfNull(i) : zv.toDouble();
        if (points2d)
            points2d->append(QPointF(x, y));
        // The 3D point is rounded to single precision, while the 2D point keeps the full double.
        if (points3d)
            points3d->append(QVector3D(float(x), float(y), float(z)));
    }
}

QList<QPointF> planar(const QList<QVector3D>& points)
{
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QVector3D& p : points)
        out.append(p.toPointF());
    return out;
}

} // namespace PointColumns
