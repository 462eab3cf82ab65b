/*
 * Builds path records and converts their middle-point ids to and from a counted blob. The three
 * path ids are not part of that blob.
 */
#include "PedestrianPathData.h"

#include <QDataStream>
#include <QIODevice>

#include "GeometryBlob.h"

PedestrianPathData::PedestrianPathData() = default;

PedestrianPathData::PedestrianPathData(long pathId, long startPointId, long endPointId,
                                       const QList<int>& middlePointIds)
    : pedestrianPathId(pathId), pedestrianPathStartPointId(startPointId), pedestrianPathEndPointId(endPointId),
      pedestrianPathMiddlePointIds(middlePointIds)
{}

QByteArray PedestrianPathData::middlePointIdsToBlob() const
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    // Five ids make 24 bytes: 4 for the count and 4 for each id. A path without middle points
    // still stores its zero count.
    out << static_cast<quint32>(pedestrianPathMiddlePointIds.size());
    for (int id : pedestrianPathMiddlePointIds)
        out << static_cast<qint32>(id);
    return blob;
}

bool PedestrianPathData::middlePointIdsFromBlob(const QByteArray& blob)
{
    pedestrianPathMiddlePointIds.clear();
    QDataStream in(blob);
    quint32 count = 0;
    if (!GeometryBlob::readCount(in, count, 4))
        return false;
    // Ids are appended in stored order, which is the walking order, and replace the member only
    // once all have been read.
    QList<int> ids;
    for (quint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        in >> id;
        if (in.status() != QDataStream::Ok)
            return false;
        ids.append(id);
    }
    pedestrianPathMiddlePointIds = ids;
    return true;
}
