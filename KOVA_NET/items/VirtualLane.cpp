/*
 * Measures how far along a centre line a point lies. Points, segments and length are set together
 * and must match, since the distance methods combine a segment's start distance with the total
 * length. These methods share one segment lookup and differ in whether they measure from the foot
 * or from the point itself.
 */
#include "VirtualLane.h"

#include "GeometryTools.h"

void VirtualLine::setPoints(const QList<QPointF>& points)
{
    mlPoint = points;
    mlSegmData = SegmData::calcSegmData(points);
    mLength = gGeometryTools.lengthOfLine(points);
}

int VirtualLine::segmentOf(QPointF p, int& segmIndex, bool useIndex, QPointF* foot) const
{
    const int segments = mlSegmData.size();
    // An index out of range is not an error; it falls through to the search.
    if (useIndex && segmIndex >= 0 && segmIndex < segments) {
        if (foot)
            *foot = p;
        return segmIndex;
    }
    QPointF found;
    // The index goes in as the start of the search and is overwritten with the result.
    gGeometryTools.getNearestProofFromPointToPoints(p, mlPoint, found, segmIndex, segmIndex);
    if (segmIndex < 0 || segmIndex >= segments)
        return -1;
    if (foot)
        *foot = found;
    return segmIndex;
}

double VirtualLine::distToFirstPoint(QPointF p, int& segmIndex, bool useIndex) const
{
    QPointF foot;
    const int i = segmentOf(p, segmIndex, useIndex, &foot);
    if (i < 0)
        return 0;
    const SegmData& segment = mlSegmData.at(i);
    // With a segment that starts at 40 and a foot 3 pixels into it, the distance is 43.
    return QLineF(foot, segment.startPoint).length() + segment.startDist;
}

double VirtualLane::distToLastPoint(QPointF p, int& segmIndex, bool useIndex) const
{
    // When no segment is found the distance to the first point is 0, so this returns the whole
    // length.
    return mLength - distToFirstPoint(p, segmIndex, useIndex);
}

double VirtualLaneConnector::distToLastPoint(QPointF p, int& segmIndex, bool useIndex) const
{
    const int i = segmentOf(p, segmIndex, useIndex, nullptr);
    if (i < 0)
        return 0;
    const SegmData& segment = mlSegmData.at(i);
    // With length 100, a segment start at 40 and p 5 pixels from that start, 55 remain.
    return mLength - segment.startDist - QLineF(p, segment.startPoint).length();
}
