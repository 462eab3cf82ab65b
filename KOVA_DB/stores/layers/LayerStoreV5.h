// The drawing layers of single-network databases (schema versions up to 5).
#pragma once
#include "LayerStore.h"

class KOVA_DB_EXPORT LayerStoreV5 : public LayerStore
{
public:
    using LayerStore::LayerStore;

protected:
    bool writeLayer(const LayerDbInfo& info, bool ownTransaction) override;
    LayerDbInfo* readLayer(long layerId) override;
    bool appendLayerIds(QList<long>& ids) override;
};
