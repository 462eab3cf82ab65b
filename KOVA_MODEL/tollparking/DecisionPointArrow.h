// The arrow head by which a toll or a parking decision point is drawn on its link: a triangle
// whose apex lies half a side ahead of the point along the centre-line segment under it, in item
// coordinates (the point at the origin). The toll and the parking decision point items share it.
// GUI thread; scene units.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include "KovaModelGlobal.h"

class QPainter;

namespace decisionarrow {

// The head of a point at `at` (scene units, on the centre line) with sides of `metres`; empty
// when no segment of the line holds the point.
KOVA_MODEL_EXPORT QPolygonF head(const QList<QPointF>& centre, const QPointF& at, double metres);
// The head as the item's shape: a closed path.
KOVA_MODEL_EXPORT QPainterPath shape(const QPolygonF& head);
// The item's bounding rectangle: 12 m every way from the point while the large head is shown,
// else 5 m.
KOVA_MODEL_EXPORT QRectF bounds(bool large);
// Draws the shape: a blue outline on yellow when selected, red on green otherwise (the caller
// draws nothing while a run is shown).
KOVA_MODEL_EXPORT void paint(QPainter* painter, bool selected, const QPainterPath& shape);

} // namespace decisionarrow
