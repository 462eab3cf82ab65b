/*
 * Converts the lamp's position and facing direction to and from their column blobs through
 * GeometryBlob. The readers decode straight into the fields and pass on its result, so callers
 * should check it.
 */
#include "CrossWalkSignalLamp.h"

#include "GeometryBlob.h"

CrossWalkSignalLamp::CrossWalkSignalLamp(QObject* parent) : QObject(parent) {}

CrossWalkSignalLamp::~CrossWalkSignalLamp() = default;

QByteArray CrossWalkSignalLamp::posToBlob() const
{
    return GeometryBlob::encodePoint(pos);
}

bool CrossWalkSignalLamp::posFromBlob(const QByteArray& blob)
{
    return GeometryBlob::decodePoint(blob, pos);
}

QByteArray CrossWalkSignalLamp::directionToBlob() const
{
    return GeometryBlob::encodeVector2D(direction);
}

bool CrossWalkSignalLamp::directionFromBlob(const QByteArray& blob)
{
    return GeometryBlob::decodeVector2D(blob, direction);
}
