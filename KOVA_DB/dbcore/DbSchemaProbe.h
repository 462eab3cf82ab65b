// Table and column probes shared by both schema layers, through the driver's catalogue
// (so on every driver), letter case ignored.
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbSchemaProbe
{
public:
    DbSchemaProbe() = delete;

    // True when the database has the table (letter case ignored).
    static bool tableExists(QSqlDatabase& db, const QString& table);
    // True when the table has the column (letter case ignored; false for a missing table).
    static bool tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column);
    // The table's column names in lower case, from one catalogue look-up (empty for a
    // missing table). Writers probing several columns ask this once.
    static QStringList tableColumns(QSqlDatabase& db, const QString& table);
};
