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
