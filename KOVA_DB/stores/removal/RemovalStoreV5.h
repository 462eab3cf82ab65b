// The removal of the network of a single-network database: every row of its tables.
#pragma once
#include "RemovalStore.h"

class KOVA_DB_EXPORT RemovalStoreV5 : public RemovalStore
{
public:
    using RemovalStore::RemovalStore;

protected:
    bool removeRows(bool ownTransaction, const NetRowOwners& owners) override;
};
