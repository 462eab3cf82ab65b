// Table and column probes shared by both schema layers, through the driver's catalogue
// (so on every driver), letter case ignored.
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

#include "KovaDbGlobal.h"

class QSqlQuery;

class KOVA_DB_EXPORT DbSchemaProbe
{
public:
    DbSchemaProbe() = delete;

    // While a hold is taken on the calling thread, tableExists, tableHasColumn and
    // tableColumns ask the catalogue once per connection and table and answer later calls
    // from what they learnt (a server answers each catalogue question slowly, and the bulk
    // writers and readers ask the same ones for every record). Nothing that changes a
    // table may run under a hold. Holds nest; the last release forgets what was learnt.
    static void hold();
    static void release();
    // Drops what the calling thread learnt and prepared for db's connection name under a hold.
    static void forget(const QSqlDatabase& db);
    // A hold for the lifetime of the object (a batch writer holds one around its records).
    class Hold
    {
    public:
        Hold() { hold(); }
        ~Hold() { release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    // A statement prepared on db. Under a hold it is prepared once per connection and text
    // and reused by the later calls of the hold; without one it is prepared into own. Bind
    // every placeholder before each exec.
    static QSqlQuery& preparedStatement(QSqlDatabase& db, const QString& statement, std::unique_ptr<QSqlQuery>& own);

    // True when the database has the table (letter case ignored).
    static bool tableExists(QSqlDatabase& db, const QString& table);
    // True when the table has the column (letter case ignored; false for a missing table).
    static bool tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column);
    // The table's column names in lower case, from one catalogue look-up (empty for a
    // missing table). Writers probing several columns ask this once.
    static QStringList tableColumns(QSqlDatabase& db, const QString& table);
    // Under a hold, learns the columns of every table of db's schema in one catalogue look-up
    // (a server answers one question for all tables about as fast as one for a single table), so
    // that tableColumns and tableHasColumn answer every table from it: for a caller about to ask
    // about many tables. Nothing without a hold, on a file (its answers cost no round trip) or
    // when the look-up fails (each table is then asked about as before).
    static void learnAllColumns(QSqlDatabase& db);

private:
    // One catalogue look-up of tableColumns.
    static QStringList probeTableColumns(QSqlDatabase& db, const QString& table);
};
