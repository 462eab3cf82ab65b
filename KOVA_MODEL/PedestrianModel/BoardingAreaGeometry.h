// Where a boarding or alighting area lies along a link: the stretch of the link's left or right
// edge that the corners of the area's overlap with the link cover, with its distances along the
// edge from the edge's first break point and the segments holding its ends. Pure computation on
// points (scene pixels, or metres with tolerances in metres); run start, thread that starts the run.
#pragma once
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QVector2D>

#include "KovaModelGlobal.h"

namespace BoardingAreaGeometry {

struct Stretch
{
    int count = 0; // corners found on the edge, at most the two kept
    QPointF first; // nearest to the edge's start
    QPointF last;
    double startDistance = 0; // along the edge, to first
    double endDistance = 0;   // along the edge, to last
    int startSegment = 0;     // edge segment (break point i to i + 1) holding first
    int endSegment = 0;
    bool valid() const { return count >= 2; }
};

// Corners lying on the left edge: the foot of the perpendicular falls strictly inside a segment
// and the corner lies within `tolerance` of it.
KOVA_MODEL_EXPORT Stretch onLeftEdge(const QList<QPointF>& corners, const QList<QPointF>& edge, double tolerance);
// Corners lying on the right edge: the unit vectors from the segment's start to the corner and
// from the corner to the segment's end differ by less than `tolerance` in each component.
KOVA_MODEL_EXPORT Stretch onRightEdge(const QList<QPointF>& corners, const QList<QPointF>& edge, double tolerance);
// The unit vector of the line turned by +90 degrees (line-angle convention).
KOVA_MODEL_EXPORT QVector2D normalOf(const QLineF& edge);

} // namespace BoardingAreaGeometry
