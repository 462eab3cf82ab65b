// The toll station model's thirteen tables in the network database, created and extended through
// the statement runner the parking model shares. Static members only; called on the GUI thread
// (after a network load), on the connection given.
#pragma once
#include "ModelTables.h"

class KOVA_MODEL_EXPORT TollStationTables : public ModelTables
{
public:
    TollStationTables() = delete;

    // The thirteen toll tables in creation order (parents before the tables that refer to them).
    static const QVector<Table>& tables();
    // The two columns older files lack.
    static const QVector<AddedColumn>& addedColumns();

    // createMissing with the toll tables.
    static bool createTables(QSqlDatabase& db, QStringList* failures = nullptr);
};
