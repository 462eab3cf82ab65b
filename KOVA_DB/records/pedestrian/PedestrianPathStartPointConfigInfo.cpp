/*
 * Writes a start point's id, generation intervals and path shares to one blob and reads them back
 * in that order. Both lists sit in the same stream without offsets, so the second can be found
 * only after the first has been read in full.
 */
#include "PedestrianPathStartPointConfigInfo.h"

#include <QDataStream>
#include <QIODevice>

#include "GeometryBlob.h"

QByteArray PedestrianPathStartPointConfigInfo::toBlob() const
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out << static_cast<qint32>(id);
    out << static_cast<quint32>(genPedestrianConfigInfo.size());
    for (const GenPedestrianInfo& gen : genPedestrianConfigInfo) {
        // These four fields fix the 16-byte entry that fromBlob expects; adding one means changing
        // both methods and the size passed to readCount.
        out << static_cast<qint32>(gen.timeInterval) << static_cast<qint32>(gen.pedestrianCount)
            << static_cast<qint32>(gen.genedCount) << static_cast<qint32>(gen.pedestrianCompositionCode);
    }
    PedestrianTrafficDistributionInfo::writeList(out, pedestrianTrafficDistributionConfigInfo);
    return blob;
}

bool PedestrianPathStartPointConfigInfo::fromBlob(const QByteArray& blob)
{
    genPedestrianConfigInfo.clear();
    pedestrianTrafficDistributionConfigInfo.clear();
    QDataStream in(blob);
    qint32 readId = 0;
    in >> readId;
    if (in.status() != QDataStream::Ok)
        return false;
    id = readId;

    quint32 count = 0;
    // Three intervals need at least 48 bytes after the count.
    if (!GeometryBlob::readCount(in, count, 16))
        return false;
    QList<GenPedestrianInfo> gens;
    for (quint32 i = 0; i < count; ++i) {
        qint32 interval = 0, pedestrians = 0, generated = 0, composition = 0;
        in >> interval >> pedestrians >> generated >> composition;
        if (in.status() != QDataStream::Ok)
            return false;
        GenPedestrianInfo gen;
        gen.timeInterval = interval;
        gen.pedestrianCount = pedestrians;
        gen.genedCount = generated;
        gen.pedestrianCompositionCode = composition;
        gens.append(gen);
    }
    // The intervals are stored before the path shares are read, so they stay in place when
    // readList then returns false.
    genPedestrianConfigInfo = gens;
    return PedestrianTrafficDistributionInfo::readList(in, pedestrianTrafficDistributionConfigInfo);
}
