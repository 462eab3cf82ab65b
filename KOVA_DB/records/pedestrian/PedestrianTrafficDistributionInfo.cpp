/*
 * Streams lists of interval shares to and from a QDataStream. writeList and readList handle the
 * entries and hand each share map to writeIntMap and readIntMap, so both sides must keep the same
 * field order and widths. One entry with one pair takes 4 + 4 + 4 + 8 = 20 bytes, list count
 * included.
 */
#include "PedestrianTrafficDistributionInfo.h"

#include <QDataStream>

#include "GeometryBlob.h"

void PedestrianTrafficDistributionInfo::writeIntMap(QDataStream& out, const QMap<int, int>& map)
{
    out << static_cast<quint32>(map.size());
    // Greatest key first, as the toolkit's own map streaming does.
    auto it = map.constEnd();
    while (it != map.constBegin()) {
        --it;
        out << static_cast<qint32>(it.key()) << static_cast<qint32>(it.value());
    }
}

bool PedestrianTrafficDistributionInfo::readIntMap(QDataStream& in, QMap<int, int>& map)
{
    map.clear();
    quint32 count = 0;
    // The 8 is the size of one pair: a 4-byte key and a 4-byte value.
    if (!GeometryBlob::readCount(in, count, 8))
        return false;
    // Pairs gather in a local map, so a failure halfway leaves the caller's map empty, not half
    // filled.
    QMap<int, int> read;
    for (quint32 i = 0; i < count; ++i) {
        qint32 key = 0, value = 0;
        in >> key >> value;
        if (in.status() != QDataStream::Ok)
            return false;
        // A repeated key overwrites the earlier share, so the map can end up smaller than count.
        read.insert(key, value);
    }
    map = read;
    return true;
}

void PedestrianTrafficDistributionInfo::writeList(QDataStream& out,
                                                  const QList<PedestrianTrafficDistributionInfo>& list)
{
    out << static_cast<quint32>(list.size());
    for (const PedestrianTrafficDistributionInfo& info : list) {
        out << static_cast<qint32>(info.timeInterval);
        writeIntMap(out, info.trafficRatio);
    }
}

bool PedestrianTrafficDistributionInfo::readList(QDataStream& in, QList<PedestrianTrafficDistributionInfo>& list)
{
    list.clear();
    quint32 count = 0;
    // Each entry holds at least its interval and an empty map's count.
    if (!GeometryBlob::readCount(in, count, 8))
        return false;
    QList<PedestrianTrafficDistributionInfo> read;
    for (quint32 i = 0; i < count; ++i) {
        PedestrianTrafficDistributionInfo info;
        qint32 interval = 0;
        in >> interval;
        if (in.status() != QDataStream::Ok)
            return false;
        info.timeInterval = interval;
        if (!readIntMap(in, info.trafficRatio))
            return false;
        read.append(info);
    }
    list = read;
    return true;
}
