// The network rows of single-network databases (schema versions up to 5).
#pragma once
#include "NetStore.h"

class KOVA_DB_EXPORT NetStoreV5 : public NetStore
{
public:
    using NetStore::NetStore;

protected:
    bool writeNet(const QString& name, QPointF center, const QString& sourceType, const QString& backgroundUrl,
                  const QString& otherAttrs, bool ownTransaction) override;
    bool writeOpenNet(bool ownTransaction) override;
};
