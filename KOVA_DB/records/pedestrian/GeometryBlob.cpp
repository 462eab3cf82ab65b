/*
 * Packs points, rectangles, polygons and vectors into byte arrays and reads them back in the same
 * field order. Fixed-size decoders read all their fields and then test the stream status once,
 * while counted data goes through readCount first, which other records' decoders use as well.
 */
#include "GeometryBlob.h"

#include <QDataStream>
#include <QIODevice>

QByteArray GeometryBlob::encodePoint(const QPointF& point)
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out << point.x() << point.y();
    return blob;
}

bool GeometryBlob::decodePoint(const QByteArray& blob, QPointF& point)
{
    QDataStream in(blob);
    double x = 0, y = 0;
    in >> x >> y;
    // A failed status stays set through later reads, so this one test covers both coordinates.
    // Bytes beyond the first 16 are not looked at.
    if (in.status() != QDataStream::Ok) {
        point = QPointF();
        return false;
    }
    point = QPointF(x, y);
    return true;
}

QByteArray GeometryBlob::encodeRect(const QRectF& rect)
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out << rect.x() << rect.y() << rect.width() << rect.height();
    return blob;
}

bool GeometryBlob::decodeRect(const QByteArray& blob, QRectF& rect)
{
    QDataStream in(blob);
    double x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    if (in.status() != QDataStream::Ok) {
        rect = QRectF();
        return false;
    }
    rect = QRectF(x, y, w, h);
    return true;
}

QByteArray GeometryBlob::encodePolygon(const QPolygonF& polygon)
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    // The fixed 32-bit width keeps the stored count independent of the container's own size type.
    out << static_cast<quint32>(polygon.size());
    for (const QPointF& p : polygon)
        out << p.x() << p.y();
    return blob;
}

bool GeometryBlob::decodePolygon(const QByteArray& blob, QPolygonF& polygon)
{
    polygon.clear();
    QDataStream in(blob);
    quint32 count = 0;
    // One point takes 16 bytes, two doubles. A count of 0 passes and gives an empty polygon with
    // true.
    if (!readCount(in, count, 16))
        return false;
    // Points gather in a local polygon, so a failure midway leaves the caller's one cleared, not
    // half filled.
    QPolygonF read;
    read.reserve(static_cast<int>(count));
    for (quint32 i = 0; i < count; ++i) {
        double x = 0, y = 0;
        in >> x >> y;
        if (in.status() != QDataStream::Ok)
            return false;
        read.append(QPointF(x, y));
    }
    polygon = read;
    return true;
}

QByteArray GeometryBlob::encodeVector2D(const QVector2D& vector)
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    // Widening float to double is exact, so the narrowing in decodeVector2D gives the same
    // component back.
    out << static_cast<double>(vector.x()) << static_cast<double>(vector.y());
    return blob;
}

bool GeometryBlob::decodeVector2D(const QByteArray& blob, QVector2D& vector)
{
    QDataStream in(blob);
    double x = 0, y = 0;
    in >> x >> y;
    if (in.status() != QDataStream::Ok) {
        vector = QVector2D();
        return false;
    }
    vector = QVector2D(static_cast<float>(x), static_cast<float>(y));
    return true;
}

bool GeometryBlob::readCount(QDataStream& in, quint32& count, int minElementBytes)
{
    count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    const QIODevice* dev = in.device();
    const qint64 left = dev ? dev->bytesAvailable() : 0;
    // The product is taken in 64 bits: 268435456 elements of 16 bytes make 4294967296, which would
    // wrap to 0 in 32 bits and pass. With 40 bytes left, a count of 3 is refused because it needs
    // 48.
    if (static_cast<qint64>(count) * minElementBytes > left) {
        // Marking the stream lets a caller that looks only at its status see the refusal too.
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}
