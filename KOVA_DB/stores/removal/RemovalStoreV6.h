// The removal of one network of a multi-network database: the rows keyed by it, and the rows of
// the loosely keyed tables (whole when the database holds no other network).
#pragma once
#include <QStringList>

#include "RemovalStore.h"

class KOVA_DB_EXPORT RemovalStoreV6 : public RemovalStore
{
public:
    using RemovalStore::RemovalStore;

protected:
    bool removeRows(bool ownTransaction, const NetRowOwners& owners) override;

private:
    // Serialises the saves of one network on a server: takes a lock on the network id that the
    // server holds until the caller's transaction ends, waiting while another client's save of
    // the same network runs (bounded by the statement timeout). A whole save is one transaction
    // that begins with the removal, so the saves of two clients follow each other and the
    // network is always one client's whole save. True without doing anything on SQLite (whose
    // writer lock covers the file); a lock that cannot be taken is recorded.
    bool lockNetworkForSave();
    // Deletes the network's rows of table (one of existing; nothing to do otherwise).
    bool deleteNetRows(const QString& table, const QStringList& existing);
    // The same for a loosely keyed table: all its rows when the network is the only one, none
    // (a warning) when the table has no network column.
    bool deleteLooselyKeyedRows(const QString& table, const QStringList& existing, bool onlyNetwork);
};
