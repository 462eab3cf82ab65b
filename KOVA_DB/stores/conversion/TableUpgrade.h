// The small steps the upgrades of a network file are made of (SchemaUpgrade,
// PedestrianTablesUpgrade, FirstGenerationUpgrade): probes of a table's stored CREATE text,
// statements whose failure is logged only, added columns, seeded id rows and the transactional
// rebuild of a table. Table and column names are constants of the upgrades; none is taken from
// the file. SQLite files only. Static functions over the caller's connection, on its thread.
#pragma once
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT TableUpgrade
{
public:
    TableUpgrade() = delete;

    // True when the table's stored CREATE text contains text (letter case ignored).
    static bool textProbe(QSqlDatabase& db, const QString& tableName, const QString& text);
    // Runs one statement; a failure is logged (debug log) and answered false.
    static bool exec(QSqlDatabase& db, const QString& statement);
    // Adds the column when the table's CREATE text lacks it (a failure is logged only).
    static void addColumn(QSqlDatabase& db, const QString& tableName, const QString& column, const QString& definition);
    // Adds each (column, definition) the table lacks, in order, probing as addColumn does but
    // reading the table's CREATE text once (and again after each added column).
    static void addColumns(QSqlDatabase& db, const QString& tableName, const QList<QPair<QString, QString>>& columns);
    // The stored CREATE text of a table with ASCII letters in lower case; false when the file
    // has no such table.
    static bool createText(QSqlDatabase& db, const QString& tableName, QString& text);
    // The id row of a table in IDGenerater (one per network of a multi-network file).
    static bool seedId(QSqlDatabase& db, const QString& tableName);
    // Creates a table when it is missing; a creation error is logged. True when it was
    // created now.
    static bool createMissing(QSqlDatabase& db, const QString& tableName, const QString& createStatement);
    // True when the table has a column of exactly that name (letter case ignored).
    static bool hasColumnNamed(QSqlDatabase& db, const QString& tableName, const QString& column);

    // Copies rows of fromTable into toTable (see rebuildTable); false on failure.
    using RebuildCopy = bool (*)(QSqlDatabase& db, const QString& fromTable, const QString& toTable);
    // Rebuilds tableName in a transaction of its own: createStatement makes the new form
    // under newName, copyRows fills it, the copy is checked (as many rows as the original),
    // and only then the original is dropped and the new table renamed to tableName. On any
    // failure everything is rolled back, the original table stays as it was and the answer
    // is false (the reason in the log). Both names must be plain identifiers. Must not be
    // called inside another transaction.
    static bool rebuildTable(QSqlDatabase& db, const QString& tableName, const QString& newName,
                             const QString& createStatement, RebuildCopy copyRows);
    // "insert into toTable(columns) select columns from fromTable"; plain identifiers only.
    static bool copyTableColumns(QSqlDatabase& db, const QString& fromTable, const QString& toTable,
                                 const QStringList& columns);
};
