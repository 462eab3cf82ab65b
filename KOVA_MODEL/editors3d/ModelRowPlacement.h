// Where the models of a row stand along a polyline (a lane side, a connector border or the ring
// of a pedestrian area): the part left free at both ends, one model every spacing along the
// rest, each turned by the segment it lies on, and the gap a reconstruction zone leaves in a
// row along a lane's left edge. Pure functions on values; any thread. All lengths are in the
// units of the polyline (scene pixels for lanes and connectors), points (x, y plan, z height).
#pragma once
#include <QList>
#include <QPointF>
#include <QVector3D>
#include <utility>

#include "KovaModelGlobal.h"

// One position of a row: the point, the turn (x: the segment's tilt from level in degrees,
// y: pitch and z: heading in radians) and the horizontal side axis in the 3D view's axis order
// (x, height, y), not normalised.
struct KOVA_MODEL_EXPORT ModelPlacement
{
    QVector3D position;
    QVector3D rotation;
    QVector3D sideAxis;
};

namespace ModelRowPlacement {

// The part of the polyline from arc length start to arc length total - end (3D lengths, points
// between vertices interpolated): the point at start, every vertex strictly inside, the point at
// total - end. index receives the position of the first kept vertex after the start point.
KOVA_MODEL_EXPORT QList<QVector3D> cutPolyline(const QList<QVector3D>& points, float start, float end, int& index);
// One placement every spacing from the start of the part left after startDistance and
// endDistance; none when the two exceed the polyline's length.
KOVA_MODEL_EXPORT QList<ModelPlacement> placeAlongPolyline(const QList<QVector3D>& points, float startDistance,
                                                           float endDistance, float spacing);
// One placement at the first point and one every spacing of arc length; none for fewer than two
// points or a spacing that is not positive.
KOVA_MODEL_EXPORT QList<ModelPlacement> placeAtIntervals(const QList<QVector3D>& points, double spacing);
// Inserts a copy of the point after the first segment of the placements' positions that it lies
// on within 1.0 (plan detour), with the height of the segment there, which the point takes too.
KOVA_MODEL_EXPORT void insertPointOnPolyline(QList<ModelPlacement>& placements, ModelPlacement& point);
// Inserts both cuts and returns the placements up to the one cut and from the other on.
KOVA_MODEL_EXPORT void cutPlacementsBetween(QList<ModelPlacement>& placements, ModelPlacement firstCut,
                                            ModelPlacement secondCut, QList<ModelPlacement>& before,
                                            QList<ModelPlacement>& after);
// The placements without those between the two plan points of a reconstruction zone's crossing
// of the left edge (the inserted cut points dropped again).
KOVA_MODEL_EXPORT QList<ModelPlacement> withoutGap(QList<ModelPlacement> placements, const QPointF& first,
                                                   const QPointF& second);
// A connector's left and right border polylines with heights stepping from zFrom by
// (zTo - zFrom) / the number of left points; both as long as the longer border, a shorter one
// repeating its last point.
KOVA_MODEL_EXPORT std::pair<QList<QVector3D>, QList<QVector3D>>
connectorSides(const QList<QPointF>& left, const QList<QPointF>& right, float zFrom, float zTo);

} // namespace ModelRowPlacement
