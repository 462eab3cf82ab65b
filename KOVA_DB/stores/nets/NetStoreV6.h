// The network rows of multi-network databases (schema 6 and later), with the default mark and
// the caption of a network.
#pragma once
#include "NetStore.h"

class KOVA_DB_EXPORT NetStoreV6 : public NetStore
{
public:
    using NetStore::insertNet;
    using NetStore::NetStore;
    using NetStore::updateNet;

    // The store's network's row with its default mark; false without writing when the network
    // has a row already.
    StoreReply<bool> insertNet(QString name, QPointF center, QString sourceType, QString backgroundUrl,
                               QString otherAttrs, bool isDefault, bool ownTransaction)
    {
        return run([&] {
            return writeNetRowV6(name, center, sourceType, backgroundUrl, otherAttrs, isDefault, ownTransaction);
        });
    }
    // Every attribute of the store's network's row (the caption where the table has it).
    StoreReply<bool> updateNet(QString name, QString sourceUrl, QString sourceType, QString backgroundUrl,
                               double centerX, double centerY, QString caption, QString otherAttrs, bool isDefault,
                               bool ownTransaction)
    {
        return run([&] {
            return writeNetAttributesV6(name, sourceUrl, sourceType, backgroundUrl, centerX, centerY, caption,
                                        otherAttrs, isDefault, ownTransaction);
        });
    }

protected:
    bool writeNet(const QString& name, QPointF center, const QString& sourceType, const QString& backgroundUrl,
                  const QString& otherAttrs, bool ownTransaction) override;
    bool writeOpenNet(bool ownTransaction) override;

private:
    bool writeNetRowV6(QString name, QPointF center, QString sourceType, QString backgroundUrl, QString otherAttrs,
                       bool isDefault, bool ownTransaction);
    bool writeNetAttributesV6(QString name, QString sourceUrl, QString sourceType, QString backgroundUrl,
                              double centerX, double centerY, QString caption, QString otherAttrs, bool isDefault,
                              bool ownTransaction);
    // A joined transaction is left for the caller to commit; without one of its own the
    // connection's last error fails the call.
    bool finishNetTransaction(bool ok, bool ownTransaction);
};
