// The store of the vehicle types and the vehicle compositions with their shares. VehicleTypeStoreV5 serves
// databases of one network (schema versions up to 5), VehicleTypeStoreV6 those of several (schema 6 and later,
// every row keyed by its network); NetworkStores makes the one the database needs. Every call answers its failures
// with its value (StoreReply). Writers: with ownTransaction a call runs in a transaction of its own, committed only
// when every statement succeeded and rolled back otherwise (a caller's open transaction is joined); without it the
// caller (the saver) owns the transaction. Threads: see RecordStore.
#pragma once
#include "VehicleComposition.h"
#include <QHash>

#include "RecordStore.h"

class VehicleType;

class KOVA_DB_EXPORT VehicleTypeStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // Writers: a vehicle type's row with all seventeen columns, its name stored through the vocabulary; a
    // composition's row and, only when it was written, its shares in order up to the first that fails.
    StoreReply<bool> insertType(const VehicleType& type, bool ownTransaction)
    {
        return run([&] { return writeType(type, ownTransaction); });
    }
    StoreReply<bool> insertComposition(const VehicleComposition& composition, bool ownTransaction)
    {
        return run([&] { return writeComposition(composition, ownTransaction); });
    }
    StoreReply<bool> insertCompositionDetail(const VehicleConsDetail& detail, bool ownTransaction)
    {
        return run([&] { return writeCompositionDetail(detail, ownTransaction); });
    }

    // Readers; a failed select reads as no rows. The type table gets the network's types by code (other entries
    // stay), with the heavy goods vehicle type added when the database lacks it (the next save writes it); the
    // composition table every composition with its shares. Both always answer true.
    StoreReply<bool> types(QHash<long, VehicleType>& types)
    {
        return run([&] { return readTypes(types); });
    }
    StoreReply<bool> compositions(QHash<long, VehicleComposition>& compositions)
    {
        return run([&] { return readCompositions(compositions); });
    }
    // The composition of the code with its shares, a default one (code 0) without a row.
    StoreReply<VehicleComposition> composition(long consCode)
    {
        return run([&] { return readComposition(consCode); });
    }
    // The composition's shares ordered by vehicle type code.
    StoreReply<QList<VehicleConsDetail>> compositionDetails(long consCode)
    {
        return run([&] { return readCompositionDetails(consCode); });
    }

protected:
    virtual bool writeType(const VehicleType& type, bool ownTransaction) = 0;
    virtual bool writeComposition(const VehicleComposition& composition, bool ownTransaction) = 0;
    virtual bool writeCompositionDetail(const VehicleConsDetail& detail, bool ownTransaction) = 0;
    virtual bool readTypes(QHash<long, VehicleType>& types) = 0;
    virtual bool readCompositions(QHash<long, VehicleComposition>& compositions) = 0;
    virtual VehicleComposition readComposition(long consCode) = 0;
    virtual QList<VehicleConsDetail> readCompositionDetails(long consCode) = 0;
};
