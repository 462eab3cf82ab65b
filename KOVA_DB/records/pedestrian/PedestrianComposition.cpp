/*
 * Stores a composition's type shares as one counted blob and restores them, leaving code and name
 * to be handled elsewhere.
 */
#include "PedestrianComposition.h"

#include <QDataStream>
#include <QIODevice>

#include "GeometryBlob.h"

QByteArray PedestrianComposition::detailsToBlob() const
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out << static_cast<quint32>(details.size());
    for (const PedestrianCompositionDetail& d : details)
        out << static_cast<qint32>(d.pedestrianTypeCode) << d.ratio;
    return blob;
}

bool PedestrianComposition::detailsFromBlob(const QByteArray& blob)
{
    details.clear();
    QDataStream in(blob);
    quint32 count = 0;
    // 12 bytes are a 4-byte type code and an 8-byte ratio, so two details need 24 bytes after the
    // count. Change this number together with the fields written in detailsToBlob.
    if (!GeometryBlob::readCount(in, count, 12))
        return false;
    QList<PedestrianCompositionDetail> read;
    for (quint32 i = 0; i < count; ++i) {
        qint32 code = 0;
        double ratio = 0;
        in >> code >> ratio;
        if (in.status() != QDataStream::Ok)
            return false;
        read.append(PedestrianCompositionDetail{code, ratio});
    }
    details = read;
    return true;
}
