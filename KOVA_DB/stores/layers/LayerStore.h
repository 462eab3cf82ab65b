// The store of a network's drawing layers (table LayerInfo: name, height, visibility, lock).
// LayerStoreV5 serves databases of one network (schema versions up to 5), LayerStoreV6 those of
// several (every row keyed by the store's network).
//
// Every call answers its failures with its value (StoreReply). The writer with ownTransaction
// commits only when its statement succeeded (joining a caller's open transaction).
// Threads: see RecordStore.
#pragma once
#include <QList>

#include "RecordStore.h"

class LayerDbInfo;
class QSqlQuery;

class KOVA_DB_EXPORT LayerStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    StoreReply<bool> insertLayerInfo(const LayerDbInfo& info, bool ownTransaction)
    {
        return run([&] { return writeLayer(info, ownTransaction); });
    }
    // A new record of the layer (the caller owns it); null without its row.
    StoreReply<LayerDbInfo*> selectLayerConfigInfo(long layerId)
    {
        return run([&] { return readLayer(layerId); });
    }
    // Appends the layers' ids in ascending order; true without a layer table (an older file).
    StoreReply<bool> selectLayerConfigInfoIds(QList<long>& ids)
    {
        return run([&] { return appendLayerIds(ids); });
    }

protected:
    virtual bool writeLayer(const LayerDbInfo& info, bool ownTransaction) = 0;
    virtual LayerDbInfo* readLayer(long layerId) = 0;
    virtual bool appendLayerIds(QList<long>& ids) = 0;
    // Binds the layer's values (":id", ":name", ":height", ":visible", ":locked") to an insert.
    static void bindLayer(QSqlQuery& query, const LayerDbInfo& info);
};
