/*
 * Writes a decision point's id and its map of path-share lists to one blob and reads them back.
 * Each map entry passes the shared stream to PedestrianTrafficDistributionInfo for its list, so
 * keys and lists must be read in exactly the order they were written.
 */
#include "PedestrianDecisionPointConfigInfo.h"

#include <QDataStream>
#include <QIODevice>

#include "GeometryBlob.h"

QByteArray PedestrianDecisionPointConfigInfo::toBlob() const
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out << static_cast<qint32>(id);
    const auto& map = pedestrianTrafficDistributionConfigInfo;
    out << static_cast<quint32>(map.size());
    // Walking back from the end writes keys 1 and 5 as 5, then 1. Stepping before reading keeps
    // constEnd() from being dereferenced, and an empty map skips the loop.
    auto it = map.constEnd();
    while (it != map.constBegin()) {
        --it;
        out << static_cast<qint32>(it.key());
        PedestrianTrafficDistributionInfo::writeList(out, it.value());
    }
    return blob;
}

bool PedestrianDecisionPointConfigInfo::fromBlob(const QByteArray& blob)
{
    pedestrianTrafficDistributionConfigInfo.clear();
    QDataStream in(blob);
    qint32 readId = 0;
    in >> readId;
    if (in.status() != QDataStream::Ok)
        return false;
    // The id is taken over here, so it keeps the new value even if the map then fails to read.
    id = readId;

    quint32 count = 0;
    // Each entry holds at least its key and an empty list's count.
    if (!GeometryBlob::readCount(in, count, 8))
        return false;
    QMap<int, QList<PedestrianTrafficDistributionInfo>> read;
    for (quint32 i = 0; i < count; ++i) {
        qint32 key = 0;
        in >> key;
        if (in.status() != QDataStream::Ok)
            return false;
        QList<PedestrianTrafficDistributionInfo> list;
        if (!PedestrianTrafficDistributionInfo::readList(in, list))
            return false;
        // The map sorts its keys itself, so the stored order does not matter here; a repeated key
        // keeps the last list.
        read.insert(key, list);
    }
    pedestrianTrafficDistributionConfigInfo = read;
    return true;
}
