// The network rows of single-network databases.
#include "NetStoreV5.h"

bool NetStoreV5::writeNet(const QString& name, QPointF center, const QString& sourceType, const QString& backgroundUrl,
                          const QString& otherAttrs, bool ownTransaction)
{
    return writeNetRow(name, center, sourceType, backgroundUrl, otherAttrs, ownTransaction);
}

bool NetStoreV5::writeOpenNet(bool ownTransaction)
{
    // The file's one network keeps no attributes of the open network.
    Q_UNUSED(ownTransaction)
    return true;
}
