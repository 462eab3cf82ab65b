// The 0.8 m strips into which shared and non-motor lanes are divided for the driving logic
// (VirtualLane), and the paths joining strips of consecutive lanes across a connector
// (VirtualLaneConnector). Plain values built in the GUI thread and read by the driving threads
// during a run, when nothing rebuilds them. Points, lengths and distances are scene pixels;
// a strip's width is metres.
#pragma once
#include <QList>
#include <QPointF>

#include "KovaNetGlobal.h"
#include "SegmData.h"

// What a strip and a connecting path share: a centre line with its segments and length.
class KOVA_NET_EXPORT VirtualLine
{
public:
    // Takes the points and computes their segments and length.
    void setPoints(const QList<QPointF>& points);
    // Distance along the line from its first point to p: with useIndex and a valid segment
    // index straight from that segment's start; otherwise from the foot of p found by a search
    // that starts at the index and writes back the segment found (0 when none is found).
    double distToFirstPoint(QPointF p, int& segmIndex, bool useIndex) const;

    QList<QPointF> mlPoint;
    QList<SegmData> mlSegmData;
    double mLength = 0;

protected:
    // The segment holding p (the index, or a search from it); -1 when none.
    int segmentOf(QPointF p, int& segmIndex, bool useIndex, QPointF* foot) const;
};

class KOVA_NET_EXPORT VirtualLane : public VirtualLine
{
public:
    // Its length minus distToFirstPoint of the same arguments.
    double distToLastPoint(QPointF p, int& segmIndex, bool useIndex) const;

    int mIndex = 0;    // 0 for the rightmost strip
    double mWidth = 0; // metres
};

class KOVA_NET_EXPORT VirtualLaneConnector : public VirtualLine
{
public:
    // From the segment found to the end, measured from p itself (not its foot); 0 when no
    // segment is found.
    double distToLastPoint(QPointF p, int& segmIndex, bool useIndex) const;

    int mFromIndex = -1; // strip of the upstream lane; -1 for its own centre line
    int mToIndex = -1;   // strip of the downstream lane; -1 for its own centre line
};
