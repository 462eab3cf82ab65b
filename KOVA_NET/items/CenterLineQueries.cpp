/*
 * Turns points into distances along a centre line and back, cuts pieces out of a border, and
 * builds segment lengths and outlines. The exported overloads for list and vector hand over to one
 * shared template each. A point query first lets gGeometryTools find the foot and its segment
 * index; that index then picks the segment entry whose startDist turns the offset within the
 * segment into a distance from the line's start. The write counter is the only state kept here,
 * and none of the queries touch it.
 */
#include "CenterLineQueries.h"

#include <cstring>

#include <atomic>
#include <cmath>

#include "GeometryInternal.h"
#include "GeometryTools.h"

namespace CenterLineQueries {
namespace {
std::atomic<std::uint64_t> gLineWrites{0};
} // namespace

void countLineWrite()
{
    // The release pairs with the acquire in lineWrites(): a reader that sees the new count also
    // sees the line data written before it.
    gLineWrites.fetch_add(1, std::memory_order_release);
}

std::uint64_t lineWrites()
{
    return gLineWrites.load(std::memory_order_acquire);
}

namespace {
Q_ALWAYS_INLINE double planar(const QPointF& a, const QPointF& b)
{
    return GeometryInternal::length(a, b);
}

// Border point i moved towards point i + 1 by the share that the foot splits centre segment i.
template <typename Line> QVector3D mixAt(const Line& centre, const QList<QVector3D>& border, const QPointF& foot, int i)
{
    const double before = planar(foot, centre.at(i));
    const double after = i + 1 < centre.size() ? planar(centre.at(i + 1), foot) : 0;
    // A foot 3 px past centre point i and 1 px before the next gives t = 0.75. Coinciding points
    // would divide 0 by 0, so they give 0.
    const double t = before + after > 0 ? before / (before + after) : 0;
    if (i + 1 >= border.size())
        return border.at(i);
    return border.at(i) + float(t) * (border.at(i + 1) - border.at(i));
}

// The bodies below serve the lane's lists and the lane connector's vectors alike.
template <typename Line, typename Segments>
double distToFirstSearchedOf(const Line& centre, const Segments& segments, QPointF p, int& segmIndex)
{
    QPointF foot;
    int found = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, centre, foot, found, segmIndex);
    // Stored before the range check, so a search that fails overwrites the caller's index as well.
    segmIndex = found;
    if (found < 0 || found >= segments.size())
        return 0;
    const SegmData& s = segments.at(found);
    // With startDist 40 and a foot 5 px into the segment the result is 45.
    return planar(foot, s.startPoint) + s.startDist;
}

template <typename Line, typename Segments>
double distToStartOf(const Line& centre, const Segments& segments, QPointF p)
{
    QPointF foot;
    int found = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, centre, foot, found, 0);
    // Answers -1 rather than 0, since 0 is a valid distance for a foot on the first point.
    if (found < 0 || found >= segments.size())
        return -1;
    const SegmData& s = segments.at(found);
    return planar(foot, s.startPoint) + s.startDist;
}

template <typename Line, typename Segments>
bool pointAndIndexByDistOf(const Line& centre, const Segments& segments, double d, QPointF& point, int& segmIndex,
                           bool withEstimate)
{
    if (withEstimate) {
        // Walking from the end makes the first hit the last segment that starts before d: with
        // starts 0, 10 and 25, d = 18 picks the one at 10. The comparison is strict, so a d equal
        // to the first start yields no estimate.
        for (int i = segments.size() - 1; i >= 0; --i) {
            const SegmData& s = segments.at(i);
            if (s.startDist < d) {
                segmIndex = s.index;
                // A d beyond the end of the last segment gives a share above 1, which puts the
                // estimate past its end point.
                const double share = s.length > 0 ? (d - s.startDist) / s.length : 0;
                point = s.startPoint + share * (s.endPoint - s.startPoint);
                break;
            }
        }
    }
    if (centre.isEmpty())
        return false;
    // Locals take the result of the walk, so a failure leaves the caller's values, or the
    // estimate, as they were.
    QPointF found;
    int index = -1;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(centre.first(), d, centre, found, index))
        return false;
    point = found;
    segmIndex = index;
    return true;
}

template <typename Line>
QList<QVector3D> borderPieceOf(const Line& centre, const QList<QVector3D>& border, QPointF from, QPointF to)
{
    QList<QVector3D> out;
    QPointF f1, f2;
    int i1 = -1, i2 = -1;
    gGeometryTools.getNearestProofFromPointToPoints(from, centre, f1, i1, 0);
    gGeometryTools.getNearestProofFromPointToPoints(to, centre, f2, i2, 0);
    if (i1 < 0 || i2 < 0 || i1 >= border.size() || i2 >= border.size())
        return out;
    out.append(mixAt(centre, border, f1, i1));
    // For feet on segments 2 and 4 the piece is the mix at 2, border points 3 and 4, then the mix
    // at 4. When the second foot lies on the same or an earlier segment, the loop adds nothing and
    // just the two mixed points remain.
    for (int i = i1 + 1; i <= i2 && i < border.size(); ++i)
        out.append(border.at(i));
    out.append(mixAt(centre, border, f2, i2));
    return out;
}

template <typename Line> std::vector<double> segmentLengthsOf(const Line& points)
{
    std::vector<double> lengths(size_t(points.size()), 0.0);
    // Lines of no or one point skip the loop; the last slot keeps its 0.
    for (int i = 0; i + 1 < points.size(); ++i)
        lengths[size_t(i)] = planar(points.at(i), points.at(i + 1));
    return lengths;
}
} // namespace

double distToFirstSearched(const QList<QPointF>& centre, const QList<SegmData>& segments, QPointF p, int& segmIndex)
{
    return distToFirstSearchedOf(centre, segments, p, segmIndex);
}

double distToFirstSearched(const QVector<QPointF>& centre, const SegmentTable& segments, QPointF p, int& segmIndex)
{
    return distToFirstSearchedOf(centre, segments, p, segmIndex);
}

double distToStart(const QList<QPointF>& centre, const QList<SegmData>& segments, QPointF p)
{
    return distToStartOf(centre, segments, p);
}

double distToStart(const QVector<QPointF>& centre, const SegmentTable& segments, QPointF p)
{
    return distToStartOf(centre, segments, p);
}

bool pointAndIndexByDist(const QList<QPointF>& centre, const QList<SegmData>& segments, double d, QPointF& point,
                         int& segmIndex, bool withEstimate)
{
    return pointAndIndexByDistOf(centre, segments, d, point, segmIndex, withEstimate);
}

bool pointAndIndexByDist(const QVector<QPointF>& centre, const SegmentTable& segments, double d, QPointF& point,
                         int& segmIndex, bool withEstimate)
{
    return pointAndIndexByDistOf(centre, segments, d, point, segmIndex, withEstimate);
}

QList<QVector3D> borderPiece(const QList<QPointF>& centre, const QList<QVector3D>& border, QPointF from, QPointF to)
{
    return borderPieceOf(centre, border, from, to);
}

QList<QVector3D> borderPiece(const QVector<QPointF>& centre, const QList<QVector3D>& border, QPointF from, QPointF to)
{
    return borderPieceOf(centre, border, from, to);
}

std::vector<double> segmentLengths(const QList<QPointF>& points)
{
    return segmentLengthsOf(points);
}

std::vector<double> segmentLengths(const QVector<QPointF>& points)
{
    return segmentLengthsOf(points);
}

double segmentLength(const std::vector<double>& lengths, int points, int i)
{
    // The negative test comes first because the cast to size_t would turn such an index into a
    // huge one. The last test covers a length table shorter than the line.
    if (i < 0 || i >= points - 1 || size_t(i) >= lengths.size())
        return 0;
    return lengths[size_t(i)];
}

namespace {
template <typename Points> QPolygonF outlineOf(const Points& right, const Points& left)
{
    // Every connector and link keeps its outline: sized once, it holds no growth slack.
    QPolygonF polygon;
    polygon.reserve(right.size() + left.size());
    for (const QPointF& p : right)
        polygon.append(p);
    // Going backwards keeps the ring from crossing itself between the borders: right R0 R1 and
    // left L0 L1 give R0 R1 L1 L0. The first point is not repeated at the end.
    for (int i = left.size() - 1; i >= 0; --i)
        polygon.append(left.at(i));
    return polygon;
}
} // namespace

QPolygonF outline(const QList<QPointF>& right, const QList<QPointF>& left)
{
    return outlineOf(right, left);
}

QPolygonF outline(const QVector<QPointF>& right, const QVector<QPointF>& left)
{
    return outlineOf(right, left);
}

bool samePoints(const QPolygonF& a, const QPolygonF& b)
{
    // Qt's implicitly shared copies point at the same buffer, so this skips the byte comparison
    // for them.
    if (a.constData() == b.constData())
        return a.size() == b.size();
    // Sizes are compared first so that memcmp stays within both buffers. Bitwise, 0.0 and -0.0
    // count as different.
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), sizeof(QPointF) * size_t(a.size())) == 0;
}

} // namespace CenterLineQueries
