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
