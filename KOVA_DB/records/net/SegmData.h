// One straight segment of a polyline (scene units), used by the scene items that walk
// along lanes. Plain value.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT SegmData
{
public:
    // One entry per consecutive pair of points (none for fewer than two), with running
    // start distances.
    static QList<SegmData> calcSegmData(const QList<QPointF>& points);
    // The same as a vector (a list named differently, so that a braced list of points stays unambiguous).
    static QVector<SegmData> calcSegmVector(const QVector<QPointF>& points);

    int index = 0;
    double length = 0;
    double startDist = 0; // sum of the lengths of the segments before this one
    QPointF startPoint;
    QPointF endPoint;
};

// The segments of one polyline kept compactly: each segment's length and start distance, its ends
// read from the line itself, which the table shares with whoever made it (a lane connector keeps
// tens of thousands of segments in a large network). Each segment is answered as the SegmData
// calcSegmVector makes for the same points, field for field. Plain value; any thread may read a
// table no thread changes.
class KOVA_DB_EXPORT SegmentTable
{
public:
    SegmentTable() = default;
    // The segments of the points, measured as calcSegmVector measures them.
    static SegmentTable of(const QVector<QPointF>& points);

    int size() const { return mSpans.size(); }
    int count() const { return mSpans.size(); }
    bool isEmpty() const { return mSpans.isEmpty(); }
    // Segment i, i in 0..size()-1.
    SegmData at(int i) const
    {
        SegmData s;
        s.index = i;
        s.length = mSpans.at(i).length;
        s.startDist = mSpans.at(i).startDist;
        s.startPoint = mPoints.at(i);
        s.endPoint = mPoints.at(i + 1);
        return s;
    }
    SegmData first() const { return at(0); }
    SegmData last() const { return at(size() - 1); }
    QVector<SegmData> toVector() const;
    QList<SegmData> toList() const;
    // The points the segments join.
    const QVector<QPointF>& points() const { return mPoints; }

private:
    struct Span
    {
        double length = 0;
        double startDist = 0;
    };
    QVector<Span> mSpans;
    QVector<QPointF> mPoints;
};
