// The vehicle-type table of the emissions base settings: one row per vehicle type (code, name,
// emission class) in ascending code order. Owned by its window; GUI thread only.
#pragma once
#include <QHash>
#include <QStandardItemModel>

#include "EmissionsSqlOperate.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT EmissionsVehiTypeTableModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit EmissionsVehiTypeTableModel(QObject* parent = nullptr);
    // Replaces every row by the entries, by ascending code.
    void setEmissionVehicles(const QHash<long, EmissionVehicleEntry>& entries);

private:
    void setHeaders();
};
