/*
 * Turns a polyline into straight segments with running start distances, either as full SegmData
 * values or as a SegmentTable that keeps only the measures beside the points. Both builders use
 * the same arithmetic, and the table's conversions rebuild whole segments through at().
 */
#include "SegmData.h"

#include <QLineF>

#include <algorithm>

namespace {
template <typename Segments, typename Points> Segments segmentsOf(const Points& points)
{
    Segments result;
    // The signed cast matters for an empty line: 0 - 1 gives -1, which max() turns into 0.
    result.reserve(std::max(0, int(points.size()) - 1));
    for (int i = 0; i + 1 < points.size(); ++i) {
        SegmData segment;
        segment.index = i;
        segment.startPoint = points.at(i);
        segment.endPoint = points.at(i + 1);
        segment.length = QLineF(segment.startPoint, segment.endPoint).length();
        // Points (0,0), (3,0), (3,4) give lengths 3 and 4 and start distances 0 and 3. A repeated
        // point gives a segment of length 0, so segment i still joins points i and i+1.
        segment.startDist = result.isEmpty() ? 0.0 : result.last().startDist + result.last().length;
        result.append(segment);
    }
    return result;
}
} // namespace

QList<SegmData> SegmData::calcSegmData(const QList<QPointF>& points)
{
    return segmentsOf<QList<SegmData>>(points);
}

QVector<SegmData> SegmData::calcSegmVector(const QVector<QPointF>& points)
{
    return segmentsOf<QVector<SegmData>>(points);
}

SegmentTable SegmentTable::of(const QVector<QPointF>& points)
{
    SegmentTable table;
    table.mPoints = points;
    table.mSpans.reserve(std::max(0, int(points.size()) - 1));
    for (int i = 0; i + 1 < points.size(); ++i) {
        Span span;
        span.length = QLineF(points.at(i), points.at(i + 1)).length();
        span.startDist = table.mSpans.isEmpty() ? 0.0 : table.mSpans.last().startDist + table.mSpans.last().length;
        table.mSpans.append(span);
    }
    // A lone point makes no segment and is dropped, so a table holds either no points or exactly
    // one more than its spans, as at() needs.
    if (table.mSpans.isEmpty())
        table.mPoints = QVector<QPointF>();
    return table;
}

namespace {
template <typename Segments> Segments copiesOf(const SegmentTable& table)
{
    Segments out;
    out.reserve(table.size());
    for (int i = 0; i < table.size(); ++i)
        out.append(table.at(i));
    return out;
}
} // namespace

QVector<SegmData> SegmentTable::toVector() const
{
    return copiesOf<QVector<SegmData>>(*this);
}

QList<SegmData> SegmentTable::toList() const
{
    return copiesOf<QList<SegmData>>(*this);
}
