// The statements both the toll and the parking model run on their tables in the network
// database: creating what a file lacks, adding columns older files lack, running and logging
// statements, and the single-network rule for model tables. Static members only; called on the
// GUI thread (after a network load), on the connection given.
#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT ModelTables
{
public:
    ModelTables() = delete;

    // One table of a model: its name and the statement that creates it.
    struct Table
    {
        QString name;
        QString statement;
    };
    // A column added to an older file: table, column and its integer default.
    struct AddedColumn
    {
        QString table;
        QString column;
        int defaultValue;
    };

    // Runs the statements in order through one query; stops at the first failure. True when every
    // statement succeeded (also for an empty list).
    static bool execSqlStatements(QSqlDatabase& db, const QStringList& statements);
    // "ALTER TABLE <table> ADD <column> Bigint default(<value>)": true when it succeeded (it fails
    // when the column exists already).
    static bool addBigintColumn(QSqlDatabase& db, const QString& table, const QString& column, int defaultValue);

    // Creates every table of the list the catalogue lacks and adds every listed column a table
    // lacks. A table or column that cannot be made does not stop the others; each failure is
    // logged and named in failures. True when everything exists afterwards. On a multi-network
    // database nothing is created (model tables live in single-network files): false, and the
    // failure says so.
    static bool createMissing(QSqlDatabase& db, const QVector<Table>& tables, const QVector<AddedColumn>& columns,
                              QStringList* failures = nullptr);
    // Executes the prepared query; a failure is logged with the prefix, recorded in the database
    // failure list and answered false.
    static bool execLogged(QSqlQuery& query, const char* what);
    // True when model tables may be kept in db: an open single-network database.
    static bool holdsModelTables(QSqlDatabase& db);
    // A model's part of a save: on a multi-network database nothing is written (a log line says
    // so) and the answer is true; otherwise write runs and a false answer is recorded in the
    // database failure list under the model's name, which fails the save.
    static bool writeModelRows(QSqlDatabase& db, const QString& model, const std::function<bool()>& write);
};
