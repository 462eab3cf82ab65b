// Snapshots of a run: the cluster library captures and restores the state of a running
// simulation as an opaque block of bytes; the kernel only moves the bytes. The cluster object
// itself is the snapshot source (catchSnapshot) and sink (loadSnapshot); its interface carries
// the bytes in a text whose characters are the bytes (Latin-1), so they pass unchanged. Every
// failure is silent: an empty text, false, or nothing done.
#include <QByteArray>
#include <QFile>
#include <QJsonObject>
#include <QJsonValue>

#include "IKovaCluster.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "SimuInterface.h"
#include "SimuInterfaceBaseImpl.h"

namespace simuif_snapshots {
// Hands the bytes to the cluster library's restore.
void restoreSnapshot(IKovaCluster* cluster, const QByteArray& bytes)
{
    // Sized: the bytes may hold zeros, which would end a text read up to its first zero.
    cluster->loadSnapshot(QString::fromLatin1(bytes.constData(), bytes.size()));
}
} // namespace simuif_snapshots

QString SimuInterfaceBaseImpl::catchSnapshotAsString()
{
    SimuInterface* current = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!current || !current->isRunning())
        return QString();
    if (!gpKovaCluster)
        return QString();
    QString raw;
    // A capture that fails yields no snapshot.
    if (!gpKovaCluster->catchSnapshot(raw))
        return QString();
    const QByteArray text = raw.toLatin1().toBase64();
    return QString::fromLatin1(text.constData(), text.size());
}

bool SimuInterfaceBaseImpl::loadSnapshotFromString(QString data)
{
    if (data.isEmpty() || !gpKovaCluster)
        return false;
    // Text that is not Base64 decodes as far as the decoder goes; the library judges the bytes.
    simuif_snapshots::restoreSnapshot(gpKovaCluster, QByteArray::fromBase64(data.toLatin1()));
    return true;
}

void SimuInterfaceBaseImpl::loadSnapshotByConfig()
{
    if (!gpKovaCluster || !gpKovaInterface)
        return;
    const QJsonValue value = gpKovaInterface->config().value(QLatin1String("__snapshotfilepath"));
    if (value.isUndefined() || value.isNull())
        return;
    QFile file(value.toVariant().toString());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes;
    for (;;) {
        const QByteArray block = file.read(1024);
        if (block.isEmpty())
            break;
        bytes.append(block);
    }
    file.close();
    simuif_snapshots::restoreSnapshot(gpKovaCluster, bytes);
}
