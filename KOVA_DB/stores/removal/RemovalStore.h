// The removal of one network's rows before the network is written back by a save: every table
// of the network's records, and the plug-in's and the models' own rows (their hooks join the
// transaction). RemovalStoreV5 serves databases of one network (schema versions up to 5: every
// row of the tables goes), RemovalStoreV6 those of several (the network's rows go, and on a
// server the network's save lock is taken first, so that two saves of one network never mix).
//
// The call answers its failures with its value (StoreReply). The first failed statement ends
// the removal (after some failures, a full disk, SQLite has ended the caller's transaction and
// a later delete would commit on its own). With ownTransaction the removal commits only when
// every statement succeeded; without, it runs in the caller's transaction (the save's).
// Threads: see RecordStore.
#pragma once
#include "RecordStore.h"

class CustomerNet;
class IModelNet;

// The owners of rows of their own in the network's tables, whose removal joins the network's:
// the loaded plug-in's network part and the models' (either may be null). The caller that holds
// them (the document) hands them in.
struct NetRowOwners
{
    CustomerNet* plugin = nullptr;
    IModelNet* models = nullptr;
};

class KOVA_DB_EXPORT RemovalStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    StoreReply<bool> removeNetData(bool ownTransaction, const NetRowOwners& owners)
    {
        return run([&] { return removeRows(ownTransaction, owners); });
    }

protected:
    virtual bool removeRows(bool ownTransaction, const NetRowOwners& owners) = 0;
};
