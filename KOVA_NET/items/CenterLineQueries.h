// Distance and point queries along a centre line with its segment data, shared by the lane
// and lane connector items (which answer them for the driving logic every step). Plain
// functions over the caller's lists; they only read. All points and distances are scene
// pixels; the callers convert Metric at their boundary. Every query takes the lane's lists or
// the lane connector's vector and segment table, with one body for both.
#pragma once
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector3D>
#include <QVector>

#include <cstdint>
#include <vector>

#include "GeometryInternal.h"
#include "SegmData.h"

namespace CenterLineQueries {

// Every write of a lane's or lane connector's centre line or segment data counts once (GLane::
// centreLineChanges() answers the count): a writer holds a LineWrite for the length of its writes,
// which counts when it ends, on every way out. Any thread; the count only has to differ after a
// write that a reader comparing it would otherwise not see.
void countLineWrite();
std::uint64_t lineWrites();
struct LineWrite
{
    LineWrite() = default;
    LineWrite(const LineWrite&) = delete;
    LineWrite& operator=(const LineWrite&) = delete;
    ~LineWrite() { countLineWrite(); }
};

// Distance from the line's start to p. With useIndex and a segment index that names a
// segment, p is taken to lie on it (no search). Otherwise the foot of p is searched from the
// given index, which receives the segment found; 0 when none is found. The step by index is
// inline (the driving logic asks it several times a vehicle update); the search is not.
inline double distToFirst(const QList<QPointF>& centre, const QList<SegmData>& segments, QPointF p, int& segmIndex,
                          bool useIndex);
inline double distToFirst(const QVector<QPointF>& centre, const SegmentTable& segments, QPointF p, int& segmIndex,
                          bool useIndex);
// The search of distToFirst: the foot of p from the given index (which receives the segment
// found), the distance to it; 0 when none is found.
double distToFirstSearched(const QList<QPointF>& centre, const QList<SegmData>& segments, QPointF p, int& segmIndex);
double distToFirstSearched(const QVector<QPointF>& centre, const SegmentTable& segments, QPointF p, int& segmIndex);
// Distance from the line's start to the foot of p, searched over every segment; -1 when none.
double distToStart(const QList<QPointF>& centre, const QList<SegmData>& segments, QPointF p);
double distToStart(const QVector<QPointF>& centre, const SegmentTable& segments, QPointF p);
// The point at distance d from the line's start and its segment. With withEstimate the
// outputs first receive the estimate from the segment data (last segment starting before d)
// and keep it when the walk along the line fails; without it a failure leaves them untouched.
bool pointAndIndexByDist(const QList<QPointF>& centre, const QList<SegmData>& segments, double d, QPointF& point,
                         int& segmIndex, bool withEstimate);
bool pointAndIndexByDist(const QVector<QPointF>& centre, const SegmentTable& segments, double d, QPointF& point,
                         int& segmIndex, bool withEstimate);
// The piece of a 3D border between the feet of two points on the centre line: the border
// mixed at the first foot, the border points after it up to the second foot's segment, the
// border mixed at the second foot. Empty when a foot is not found; the border indexes follow
// the centre line's, and indexes beyond the border are left out.
QList<QVector3D> borderPiece(const QList<QPointF>& centre, const QList<QVector3D>& border, QPointF from, QPointF to);
QList<QVector3D> borderPiece(const QVector<QPointF>& centre, const QList<QVector3D>& border, QPointF from, QPointF to);
// Segment lengths of a line: one slot per point, slot i the length of segment i (last unused).
std::vector<double> segmentLengths(const QList<QPointF>& points);
std::vector<double> segmentLengths(const QVector<QPointF>& points);
// Slot i of the lengths when it names a segment of a line of `points` points, else 0.
double segmentLength(const std::vector<double>& lengths, int points, int i);

// Outline of a road piece: the right border in order, then the left border back to its start.
QPolygonF outline(const QList<QPointF>& right, const QList<QPointF>& left);
QPolygonF outline(const QVector<QPointF>& right, const QVector<QPointF>& left);
// The same points bit for bit (QPointF's own comparison allows a small difference, and a union of
// slightly different outlines may differ).
bool samePoints(const QPolygonF& a, const QPolygonF& b);

namespace detail {
// The step by the kept segment index when it names a segment, else the search.
template <class Points, class Segments>
inline double distToFirst(const Points& centre, const Segments& segments, QPointF p, int& segmIndex, bool useIndex)
{
    if (useIndex && segmIndex >= 0 && segmIndex < segments.size()) {
        const SegmData& s = segments.at(segmIndex);
        return GeometryInternal::length(p, s.startPoint) + s.startDist;
    }
    return distToFirstSearched(centre, segments, p, segmIndex);
}
} // namespace detail

inline double distToFirst(const QList<QPointF>& centre, const QList<SegmData>& segments, QPointF p, int& segmIndex,
                          bool useIndex)
{
    return detail::distToFirst(centre, segments, p, segmIndex, useIndex);
}

inline double distToFirst(const QVector<QPointF>& centre, const SegmentTable& segments, QPointF p, int& segmIndex,
                          bool useIndex)
{
    return detail::distToFirst(centre, segments, p, segmIndex, useIndex);
}

} // namespace CenterLineQueries
