// Frame of the multi-network layer: statement and connection checks, the backup connection, the change log and the
// display switches.
#include "DBTools_V6.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "Configuration.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "DbRowValue.h"
#include "DbSchemaProbe.h"
#include "DbTransaction.h"
#include "IdListReader.h"
#include "Net.h"
#include "WriterTransaction.h"

// A reference and not a list of its own: what is recorded through this class and through
// DbFailureList ends up in the same place.
QList<CallDbResult>& DBTools_V6::mlCallDbResult = DbFailureList::mlFailures;

// The failure list is shared, so this also drops failures that other users of DbFailureList
// recorded.
void DBTools_V6::resetState()
{
    DbFailureList::clear();
}
const char* const DBTools_V6::kBackupConnection = "kova_backup";

// ------------------------------------------------------------------------------------
// Checks
// ------------------------------------------------------------------------------------

void DBTools_V6::addCallDbResult(const CallDbResult& result)
{
    DbFailureList::add(result);
}

bool DBTools_V6::validateQuery(QSqlQuery& query)
{
    return DbFailureList::validateQuery(query);
}

bool DBTools_V6::validateDatabase(QSqlDatabase& db)
{
    return DbFailureList::validateDatabase(db);
}

// ------------------------------------------------------------------------------------
// Helpers
// ------------------------------------------------------------------------------------

QVariant DBTools_V6::columnValue(const QSqlQuery& query, const QString& column)
{
    return DbRowValue::column(query, column);
}

QSqlQuery& DBTools_V6::preparedStatement(QSqlDatabase& db, const QString& statement, std::unique_ptr<QSqlQuery>& own)
{
    return DbSchemaProbe::preparedStatement(db, statement, own);
}

bool DBTools_V6::tableExists(QSqlDatabase& db, const QString& table)
{
    return DbSchemaProbe::tableExists(db, table);
}

bool DBTools_V6::tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    return DbSchemaProbe::tableHasColumn(db, table, column);
}

QStringList DBTools_V6::tableColumns(QSqlDatabase& db, const QString& table)
{
    return DbSchemaProbe::tableColumns(db, table);
}

bool DBTools_V6::appendNetIds(QSqlDatabase& db, long netId, const char* table, const char* idColumn, QList<long>& ids)
{
    // Failures met while reading the ids are reported through the callback, which puts them in the
    // shared list.
    return IdListReader::appendOfNetwork(db, netId, table, idColumn, ids, &DbFailureList::add);
}

bool DBTools_V6::beginOwnTransaction(QSqlDatabase& db)
{
    return DbTransaction::beginOwn(db);
}

// Expects a query that has already been executed. On true it stands on its first row, so the
// caller reads the columns without another next().
bool DBTools_V6::expectedRowFound(QSqlQuery& row, const char* reader, long netId, long id)
{
    // validateQuery has already dealt with a failed statement, so it is not reported as a missing
    // row too.
    if (!DbFailureList::validateQuery(row))
        return false;
    if (row.next())
        return true;
    // An empty result is no SQL error, so it has to be recorded explicitly.
    recordMissingRow(reader, netId, id, row.lastQuery());
    return false;
}

void DBTools_V6::recordMissingRow(const char* reader, long netId, long id, const QString& statement)
{
    // For reader "readX", id 7 and network 3 the text is "DBTools_V6::readX: no row of id 7 in
    // network 3"; the id is filled in before the network although the parameters come the other
    // way round.
    const QString text =
        QStringLiteral("DBTools_V6::%1: no row of id %2 in network %3").arg(QLatin1String(reader)).arg(id).arg(netId);
    DbFailureList::add(CallDbResult(statement, id, text));
}

bool DBTools_V6::finishOwnTransaction(QSqlDatabase& db, bool ok)
{
    // Counterpart of beginOwnTransaction; ok carries the outcome of the statements run in between.
    return DbTransaction::finishOwn(db, ok);
}

// ------------------------------------------------------------------------------------
// Backup connection
// ------------------------------------------------------------------------------------

bool DBTools_V6::openDatabaseForBackup(QSqlDatabase& db, const QString& path, bool flag)
{
    // The flag has no influence on how the database is opened.
    Q_UNUSED(flag)
    const QString name = QString::fromLatin1(kBackupConnection);
    // The caller's handle may be the backup connection of an earlier call. It must let go first,
    // since Qt expects no handle to be in use when a connection is removed.
    if (db.connectionName() == name) {
        db.close();
        db = QSqlDatabase();
    }
    // Frees the fixed name, so each call starts from a new connection with no settings left over.
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // The SQLite driver opens the file by its database name and does not use the host name.
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setDatabaseName(path);
    // The result of open() is left to validateDatabase, which judges the connection. If it returns
    // false, db still refers to the registered backup connection.
    db.open();
    return validateDatabase(db);
}
