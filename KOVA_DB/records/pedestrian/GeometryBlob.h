// Byte-array forms of the geometric columns of pedestrian areas and crosswalk lamps:
// the toolkit's binary data stream in its default settings (big-endian, reals as
// 64-bit doubles), without any header. A point is 16 bytes (x, y), a rectangle 32
// bytes (x, y, width, height), a polygon a 32-bit count and that many points, a 2D
// vector 16 bytes (its single-precision components written as doubles).
// Decoders refuse short or damaged data: they return false and leave the output at
// its default (an empty polygon, a null point). Static only; thread-safe.
#pragma once
#include <QByteArray>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVector2D>

#include "KovaDbGlobal.h"

class QDataStream;

class KOVA_DB_EXPORT GeometryBlob
{
public:
    static QByteArray encodePoint(const QPointF& point);
    static bool decodePoint(const QByteArray& blob, QPointF& point);
    static QByteArray encodeRect(const QRectF& rect);
    static bool decodeRect(const QByteArray& blob, QRectF& rect);
    static QByteArray encodePolygon(const QPolygonF& polygon);
    static bool decodePolygon(const QByteArray& blob, QPolygonF& polygon);
    static QByteArray encodeVector2D(const QVector2D& vector);
    static bool decodeVector2D(const QByteArray& blob, QVector2D& vector);

    // Reads a 32-bit element count and checks that at least count × minElementBytes
    // bytes follow, so a damaged count never makes the reader allocate or loop on
    // garbage. False when the count cannot be read or cannot be right.
    static bool readCount(QDataStream& in, quint32& count, int minElementBytes);
};
