// The stall arithmetic of the roadside parking model: how much of the lane edge a stall of an
// arrangement takes and how deep it reaches, cubic Bézier points, and the check that a stall
// layout fits its region. Pure functions; lengths in metres unless a name says scene
// units. Any thread.
#pragma once
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

#include "KovaModelGlobal.h"

namespace parkingstall {

enum StallPosition { InLane = 0, RightOfLane = 1, LeftOfLane = 2 };
enum StallArrangement { Perpendicular = 0, Angled30 = 1, Angled45 = 2, Angled60 = 3, Parallel = 4 };
enum ParkingType { ForwardInForwardOut = 0, ForwardInReverseOut = 1, ReverseInForwardOut = 2 };

// A stall beside the lane is a parallelogram: `along` metres of the lane edge, two sides of
// `depth` metres leaving it at `theta` degrees. Inside the lane a stall takes its length.
struct Arrangement
{
    double theta = 90;
    double along = 0;
    double depth = 0;
};
KOVA_MODEL_EXPORT Arrangement arrangement(int position, int arrange, double length, double width);

// `count` points of the curve through the four control points, t = i / (count - 1).
KOVA_MODEL_EXPORT QList<QPointF> bezier(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                                        int count);

// One row of a region's stall layout.
struct StallGroup
{
    int type = 1; // vehicle type code
    int count = 0;
    double length = 6;
    double width = 2.5;
};
// Empty when the rows fit a region of regionLength metres (a sum equal to the length fits),
// else the text of the refusal: repeated types, or the stalls' extents summing above it.
KOVA_MODEL_EXPORT QString stallFitError(const QVector<StallGroup>& rows, int position, int arrange,
                                        double regionLength);
// Stalls of 6 m by 2.5 m that fit a region of that length, rounded down.
KOVA_MODEL_EXPORT int defaultStallCount(double regionLength, int position, int arrange);

} // namespace parkingstall
