// The vehicle type store of single-network databases (schema versions up to 5).
#pragma once
#include <QSqlQuery>

#include "RoadRows.h"
#include "VehicleTypeStore.h"

class KOVA_DB_EXPORT VehicleTypeStoreV5 : public VehicleTypeStore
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
    // Fills code, name, default flag and shares of a composition from the current row.
    void readCompositionRow(const QSqlQuery& query, const dbioroad::RowColumns& columns,
                            VehicleComposition& composition);
};
