/*
 * Creates, extends and writes model tables on the connection the caller passes in, keeping no
 * state of its own. createMissing compares its lists with the catalogue and issues only the
 * statements still needed, so it can be run again on the same file. It and writeModelRows both ask
 * holdsModelTables first but differ on a refusal: creating reports a failure, while writing counts
 * as success.
 */
#include "ModelTables.h"

#include <QSqlError>
#include <QSqlQuery>

#include <spdlog/spdlog.h>

#include "CallDbResult.h"
#include "DbFailureList.h"
#include "DbIdentifier.h"
#include "DbSchemaProbe.h"
#include "NetworkLayout.h"

bool ModelTables::execSqlStatements(QSqlDatabase& db, const QStringList& statements)
{
    QSqlQuery query(db);
    for (const QString& statement : statements) {
        if (!query.exec(statement))
            return false;
    }
    return true;
}

// Identifiers cannot be bound as query parameters, so they are checked and put into the text. A
// refused name returns false before any SQL runs, so false does not always mean a database error.
bool ModelTables::addBigintColumn(QSqlDatabase& db, const QString& table, const QString& column, int defaultValue)
{
    // Names come from the models' own lists, never from input; refuse anything else all the same.
    if (!DbIdentifier::isPlain(table) || !DbIdentifier::isPlain(column))
        return false;
    QSqlQuery query(db);
    return query.exec(
        QStringLiteral("ALTER TABLE %1 ADD %2 Bigint default(%3)").arg(table, column, QString::number(defaultValue)));
}

bool ModelTables::holdsModelTables(QSqlDatabase& db)
{
    return db.isOpen() && !NetworkLayout::holdsSeveralNetworks(db);
}

bool ModelTables::createMissing(QSqlDatabase& db, const QVector<Table>& tables, const QVector<AddedColumn>& columns,
                                QStringList* failures)
{
    // Collected locally so that failures are logged and decide the result even when the caller
    // passes no list.
    QStringList failed;
    if (!holdsModelTables(db)) {
        failed << QStringLiteral("model tables are kept in single-network files only; none created");
    } else {
        // Ask the catalogue first: a plain "create table" fails on a file that has the table, and
        // one failure must not keep the tables after it from being made.
        for (const Table& table : tables) {
            if (DbSchemaProbe::tableExists(db, table.name))
                continue;
            QSqlQuery query(db);
            if (!query.exec(table.statement))
                failed << QStringLiteral("table %1: %2").arg(table.name, query.lastError().text());
        }
        // Columns come after tables: a table just created with the column is skipped here, and one
        // that could not be created is not reported a second time.
        for (const AddedColumn& added : columns) {
            if (!DbSchemaProbe::tableExists(db, added.table) ||
                DbSchemaProbe::tableHasColumn(db, added.table, added.column))
                continue;
            if (!addBigintColumn(db, added.table, added.column, added.defaultValue))
                failed << QStringLiteral("column %1.%2").arg(added.table, added.column);
        }
    }
    for (const QString& text : qAsConst(failed))
        spdlog::error("model tables: {}", text.toStdString());
    if (failures)
        *failures << failed;
    return failed.isEmpty();
}

bool ModelTables::writeModelRows(QSqlDatabase& db, const QString& model, const std::function<bool()>& write)
{
    if (!holdsModelTables(db)) {
        spdlog::warn("{}: model tables are kept in single-network files only; nothing written", model.toStdString());
        // True, so that saving such a database does not fail over rows it is not meant to hold.
        return true;
    }
    if (write())
        return true;
    DbFailureList::add(CallDbResult(QString(), 0, QStringLiteral("%1: data not saved").arg(model)));
    return false;
}

// The query must already be prepared and its values bound, since exec is called without a
// statement text.
bool ModelTables::execLogged(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    spdlog::error("{}: {}", what, query.lastError().text().toStdString());
    DbFailureList::validateQuery(query);
    return false;
}
