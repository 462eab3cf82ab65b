// Small vector and polyline operations of the built-in 3D view: the distance of two points, a
// point of a Catmull-Rom segment, a triangle's normal, the angle of a vector with a plane, a
// point part of the way from one plan point to another, and the two sides of a strip outline
// stored as one side followed by the other reversed (with the matching texture coordinates).
// Pure functions on values; any thread.
#pragma once
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector3D>
#include <QVector>

#include "KovaModelGlobal.h"

namespace polylinegeometry {

// |a - b| in single precision.
KOVA_MODEL_EXPORT float distance(const QVector3D& a, const QVector3D& b);
// The uniform Catmull-Rom point between p1 (t = 0) and p2 (t = 1).
KOVA_MODEL_EXPORT QVector3D catmullRom(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2,
                                       const QVector3D& p3, float t);
// The unit normal of the triangle a, b, c (right-handed; zero for a degenerate triangle).
KOVA_MODEL_EXPORT QVector3D calculatePlaneNormal(const QVector3D& a, const QVector3D& b, const QVector3D& c);
// The angle in degrees between v and -n (n as given, not normalised); NaN for a zero v.
KOVA_MODEL_EXPORT double angleBetweenVectorAndPlane(const QVector3D& v, const QVector3D& n);
// The point at distance d from a towards b; a itself when a and b coincide.
KOVA_MODEL_EXPORT QPointF calculateThirdPoint(const QPointF& a, const QPointF& b, double d);
// outline: one side's points in order, then the other side's in reverse order, three floats a
// point. Appends the first side to left and the other, in its own order, to right.
KOVA_MODEL_EXPORT void Gettheleftandrightthreedimensionalpointsequence(QList<QVector3D>& left, QList<QVector3D>& right,
                                                                       const QVector<float>& outline);
// The texture coordinates stored the same way, two floats a point: the first half reversed into
// first, the second half in order into second.
KOVA_MODEL_EXPORT void Gettheleftandrightthreedimensionalpointsequence_TextPos(QList<QPointF>& first,
                                                                               QList<QPointF>& second,
                                                                               const QVector<float>& coords);

// The centres of the squares of side size over [0, 10) x [0, 10), taken column by column (x,
// then y, from 0 by size), whose outline meets the polygon; none for a size that is not positive.
KOVA_MODEL_EXPORT QList<QPointF> cut_polygon_by_model_size(const QPolygonF& polygon, float size);

} // namespace polylinegeometry
