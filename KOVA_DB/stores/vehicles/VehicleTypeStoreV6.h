// The vehicle type store of multi-network databases (schema 6 and later): every statement keeps to the store's
// network.
#pragma once
#include <QSqlQuery>

#include "VehicleTypeStore.h"

class KOVA_DB_EXPORT VehicleTypeStoreV6 : public VehicleTypeStore
{
public:
    using VehicleTypeStore::VehicleTypeStore;

protected:
    bool writeType(const VehicleType& type, bool ownTransaction) override;
    bool writeComposition(const VehicleComposition& composition, bool ownTransaction) override;
    bool writeCompositionDetail(const VehicleConsDetail& detail, bool ownTransaction) override;
    bool readTypes(QHash<long, VehicleType>& types) override;
    bool readCompositions(QHash<long, VehicleComposition>& compositions) override;
    VehicleComposition readComposition(long consCode) override;
    QList<VehicleConsDetail> readCompositionDetails(long consCode) override;

private:
    // Fills code, name, default flag and details of a composition from the current row.
    void readCompositionRow(const QSqlQuery& query, VehicleComposition& composition);
};
