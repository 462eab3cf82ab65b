/*
 * Turns a distance or a point on a polyline into a place, a direction and a marker outline. A
 * search yields a point and the index of the segment holding it, and that index then picks the two
 * vertices that set the angle or the outline. An index of -1 means that no segment was found, and
 * it ends in a zero angle, an empty path or false. Nothing is remembered between calls.
 */
#include "DetectorPlacement.h"

#include <QLineF>
#include <cmath>

#include "GConnector.h"
#include "GLaneConnector.h"
#include "GeometryTools.h"
#include "Lane.h"
#include "LaneConnector.h"

namespace DetectorPlacement {

// The arc cosine only tells how far the segment leans up or down, so leftward segments are
// mirrored afterwards. From (0,0) to (-3,4) the cosine is -0.8, which gives 53.13 degrees and,
// mirrored, 306.87. A segment straight up gives -90.
double segmentAngle(const QPointF& p, const QPointF& q)
{
    const double length = QLineF(p, q).length();
    if (length <= 0)
        return 0;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const double cosine = std::max(-1.0, std::min(1.0, (p.y() - q.y()) / length));
    double a = std::acos(cosine) - M_PI / 2;
    if (p.x() > q.x())
        a = 2 * M_PI - a;
    return a * 180 / M_PI;
}

bool walkFromStart(const QList<QPointF>& line, double dist, QPointF& point, int& index)
{
    index = -1;
    if (line.size() < 2)
        return false;
    if (gGeometryTools.getPointAndIndexByPointAndDist(line.first(), dist, line, point, index) && index >= 0)
        return true;
    // Overwrites whatever the search left in both results, so a failed walk has one fixed outcome.
    point = line.last();
    index = -1;
    return false;
}

double angleAtDistance(const QList<QPointF>& line, double dist, int& index)
{
    QPointF point;
    walkFromStart(line, dist, point, index);
    if (index < 0 || index + 1 >= line.size())
        return 0;
    return segmentAngle(line.at(index), line.at(index + 1));
}

QPainterPath laneCrossing(const QPointF& p, const QList<QPointF>& left, const QList<QPointF>& right, double halfLength,
                          bool rightIndexForBoth)
{
    QPointF footLeft;
    QPointF footRight;
    int iLeft = -1;
    int iRight = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, left, footLeft, iLeft, 0);
    gGeometryTools.getNearestProofFromPointToPoints(p, right, footRight, iRight, 0);
    // Has to come before the bounds test below, since the right boundary's index may not exist on
    // the left one.
    if (rightIndexForBoth)
        iLeft = iRight;
    QPainterPath path;
    if (iLeft < 0 || iRight < 0 || iLeft + 1 >= left.size() || iRight + 1 >= right.size())
        return path;
    QPolygonF polygon;
    // The corners run forward along the left boundary and back along the right one, so the outline
    // does not cross itself.
    polygon << gGeometryTools.pointOnLine(footLeft, left.at(iLeft), halfLength)
            << gGeometryTools.pointOnLine(footLeft, left.at(iLeft + 1), halfLength)
            << gGeometryTools.pointOnLine(footRight, right.at(iRight + 1), halfLength)
            << gGeometryTools.pointOnLine(footRight, right.at(iRight), halfLength);
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QPainterPath axisRect(double halfLength, double halfWidth)
{
    QPainterPath path;
    path.addRect(QRectF(-halfLength, -halfWidth, 2 * halfLength, 2 * halfWidth));
    return path;
}

QPolygonF turnedRect(const QPointF& p, const QPointF& a, const QPointF& b, double halfLength, double halfWidth)
{
    const QPointF from = gGeometryTools.pointOnLine(p, a, halfLength);
    const QPointF to = gGeometryTools.pointOnLine(p, b, halfLength);
    QPolygonF polygon;
    polygon << gGeometryTools.originOffsetPoint(from, to, -halfWidth)
            << gGeometryTools.destOffsetPoint(from, to, -halfWidth)
            << gGeometryTools.destOffsetPoint(from, to, halfWidth)
            << gGeometryTools.originOffsetPoint(from, to, halfWidth);
    // A QPolygonF stays open unless its first point is repeated at the end.
    polygon << polygon.first();
    return polygon;
}

GLaneConnector* laneConnectorByNumbers(GConnector* connector, int fromNumber, int toNumber)
{
    if (!connector)
        return nullptr;
    for (GLaneConnector* glc : connector->gLaneConnectors()) {
        LaneConnector* record = glc ? glc->laneConnectorRecord() : nullptr;
        if (!record || !record->mpFromLane || !record->mpToLane)
            continue;
        if (record->mpFromLane->serialNumber == fromNumber && record->mpToLane->serialNumber == toNumber)
            return glc;
    }
    return nullptr;
}

bool footOnLine(const QPointF& p, const QList<QPointF>& line, QPointF& foot, int& index)
{
    index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, line, foot, index, 0);
    return index >= 0 && index < line.size();
}

} // namespace DetectorPlacement
