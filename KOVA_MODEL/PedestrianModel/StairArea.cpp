/*
 * Builds a stair's three outlines from its axis and answers how high its surface is at a position.
 * The constructor cuts the start, end and full bands with one helper, so they share width and
 * direction. An axis of no length yields empty bands and the start height everywhere.
 */
#include "StairArea.h"

#include <QVector2D>

StairArea::StairArea(const Geometry& geometry, IPedestrianRegion* region) : mGeometry(geometry), mpRegion(region)
{
    const double length = mGeometry.axis.length();
    mStart = band(0, mGeometry.startConnectionLength);
    // Measured back from the far end: a 13 m axis with a 1.5 m connection gives the band from 11.5
    // to 13.
    mEnd = band(length - mGeometry.endConnectionLength, length);
    mFull = band(0, length);
    // Bounds computed now: the pool threads only ever read the outlines.
    for (QPainterPath* path : {&mStart, &mEnd, &mFull}) {
        path->controlPointRect();
        path->boundingRect();
    }
    for (QPainterPath& hollow : mGeometry.hollows) {
        hollow.controlPointRect();
        hollow.boundingRect();
    }
}

QPainterPath StairArea::band(double from, double to) const
{
    const QLineF& axis = mGeometry.axis;
    const double length = axis.length();
    QPainterPath path;
    if (length <= 0)
        return path;
    const QPointF u = (axis.p2() - axis.p1()) / length;
    // The axis direction turned by a right angle, half the width long, so the band lies evenly on
    // both sides of the axis.
    const QPointF half = QPointF(-u.y(), u.x()) * (mGeometry.width / 2);
    const QPointF a = axis.p1() + u * from;
    const QPointF b = axis.p1() + u * to;
    path.moveTo(a + half);
    path.lineTo(b + half);
    path.lineTo(b - half);
    path.lineTo(a - half);
    path.closeSubpath();
    return path;
}

double StairArea::elevationAt(const QPointF& pos) const
{
    const QLineF& axis = mGeometry.axis;
    const double length = axis.length();
    const double main = length - mGeometry.startConnectionLength - mGeometry.endConnectionLength;
    if (length <= 0 || main <= 0)
        return mGeometry.startHeight;
    const QVector2D u = QVector2D(axis.p2() - axis.p1()) / float(length);
    // Projects the position on the axis, so sideways offset does not matter. With a 13 m axis, 1.5
    // m connections and heights 0 to 6, a point 4 m along is 2.5 m into the 10 m main part, at
    // height 1.5.
    const double along = QVector2D::dotProduct(QVector2D(pos - axis.p1()), u) - mGeometry.startConnectionLength;
    if (along <= 0)
        return mGeometry.startHeight;
    if (along >= main)
        return mGeometry.endHeight;
    return mGeometry.startHeight + along / main * (mGeometry.endHeight - mGeometry.startHeight);
}
