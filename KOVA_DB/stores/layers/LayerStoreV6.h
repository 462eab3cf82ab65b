// The drawing layers of multi-network databases.
#pragma once
#include "LayerStore.h"

// Serves the layer table that several networks share by adding the store's network id to its
// statements.
class KOVA_DB_EXPORT LayerStoreV6 : public LayerStore
{
public:
    using LayerStore::LayerStore;

protected:
    bool writeLayer(const LayerDbInfo& info, bool ownTransaction) override;
    LayerDbInfo* readLayer(long layerId) override;
    bool appendLayerIds(QList<long>& ids) override;
};
