// The roadside parking model's ten tables in the network database, made where a file lacks them
// (through TollStationTables::createMissing). Static members only; GUI thread.
#pragma once
#include <QSqlDatabase>
#include <QStringList>

#include "KovaModelGlobal.h"
#include "TollStationTables.h"

class KOVA_MODEL_EXPORT ParkingGarageTables
{
public:
    ParkingGarageTables() = delete;

    // The ten tables in creation order.
    static const QVector<TollStationTables::Table>& tables();
    // The column older files lack (ParkingStall.identity, default -1).
    static const QVector<TollStationTables::AddedColumn>& addedColumns();
    // Creates the missing tables and columns; false with the failures logged and named.
    static bool createTables(QSqlDatabase& db, QStringList* failures = nullptr);
};
