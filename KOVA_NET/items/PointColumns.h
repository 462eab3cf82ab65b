// The JSON point columns of links, lanes, connectors and lane connectors: an object whose
// key "data" holds one {"x", "y", "z"} object per point in driving order, scene pixels
// (heights as the vertices store them). An empty object means nothing is stored and the
// item computes the line. Plain functions; any thread.
#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QVector3D>

#include <functional>

namespace PointColumns {

// The column's "data" array (empty when absent).
QJsonArray data(const QJsonObject& column);
// {"data": [{"x", "y", "z"}...]} of the points, single-precision values widened to double.
QJsonObject fromPoints(const QList<QVector3D>& points);
// Reads the "data" array: (x, y) into points2d and (x, y, z) into points3d (either may be
// null); a missing number reads 0. zOfNull(i) gives the height of an element whose "z" is
// present and null (when not given, such a "z" reads 0 too).
void read(const QJsonObject& column, QList<QPointF>* points2d, QList<QVector3D>* points3d,
          const std::function<double(int)>& zOfNull = {});
// The (x, y) points of a 3D list.
QList<QPointF> planar(const QList<QVector3D>& points);

} // namespace PointColumns
