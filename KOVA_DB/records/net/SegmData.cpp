#include "SegmData.h"

#include <QLineF>

#include <algorithm>

namespace {
template <typename Segments, typename Points> Segments segmentsOf(const Points& points)
{
    Segments result;
    result.reserve(std::max(0, int(points.size()) - 1));
    for (int i = 0; i + 1 < points.size(); ++i) {
        SegmData segment;
        segment.index = i;
        segment.startPoint = points.at(i);
        segment.endPoint = points.at(i + 1);
        segment.length = QLineF(segment.startPoint, segment.endPoint).length();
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
    if (table.mSpans.isEmpty())
        table.mPoints = QVector<QPointF>();
    return table;
}

QVector<SegmData> SegmentTable::toVector() const
{
    QVector<SegmData> out;
    out.reserve(size());
    for (int i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

QList<SegmData> SegmentTable::toList() const
{
    QList<SegmData> out;
    out.reserve(size());
    for (int i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}
