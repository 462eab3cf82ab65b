// The roadside parking model's ten tables in the network database, made where a file lacks them
// (through ModelTables::createMissing). Static members only; GUI thread.
#pragma once
#include <QSqlDatabase>
#include <QStringList>

#include "KovaModelGlobal.h"
#include "ModelTables.h"

class KOVA_MODEL_EXPORT ParkingGarageTables
{
public:
    ParkingGarageTables() = delete;

    // The ten tables in creation order.
    static const QVector<ModelTables::Table>& tables();
    // The column older files lack (ParkingStall.identity, default -1).
    static const QVector<ModelTables::AddedColumn>& addedColumns();
    // Creates the missing tables and columns; false with the failures logged and named.
    static bool createTables(QSqlDatabase& db, QStringList* failures = nullptr);
};
