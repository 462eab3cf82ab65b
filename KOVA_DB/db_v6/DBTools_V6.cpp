// Frame of the multi-network layer: statement and connection checks, the backup connection, the change log and the
// display switches.
#include "DBTools_V6.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "AppVersionManager.h"
#include "Configuration.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "DbRowValue.h"
#include "DbSchemaProbe.h"
#include "DbTransaction.h"
#include "IdListReader.h"
#include "Logger.h"
#include "Net.h"
#include "WriterTransaction.h"

QList<CallDbResult>& DBTools_V6::mlCallDbResult = DbFailureList::mlFailures;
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
    return IdListReader::appendOfNetwork(db, netId, table, idColumn, ids, &DbFailureList::add);
}

bool DBTools_V6::beginOwnTransaction(QSqlDatabase& db)
{
    return DbTransaction::beginOwn(db);
}

bool DBTools_V6::expectedRowFound(QSqlQuery& row, const char* reader, long netId, long id)
{
    if (!DbFailureList::validateQuery(row))
        return false;
    if (row.next())
        return true;
    recordMissingRow(reader, netId, id, row.lastQuery());
    return false;
}

void DBTools_V6::recordMissingRow(const char* reader, long netId, long id, const QString& statement)
{
    const QString text =
        QStringLiteral("DBTools_V6::%1: no row of id %2 in network %3").arg(QLatin1String(reader)).arg(id).arg(netId);
    DbFailureList::add(CallDbResult(statement, id, text));
}

bool DBTools_V6::finishOwnTransaction(QSqlDatabase& db, bool ok)
{
    return DbTransaction::finishOwn(db, ok);
}

// ------------------------------------------------------------------------------------
// Backup connection
// ------------------------------------------------------------------------------------

bool DBTools_V6::openDatabaseForBackup(QSqlDatabase& db, const QString& path, bool flag)
{
    Q_UNUSED(flag)
    const QString name = QString::fromLatin1(kBackupConnection);
    if (db.connectionName() == name) {
        db.close();
        db = QSqlDatabase();
    }
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setDatabaseName(path);
    db.open();
    return validateDatabase(db);
}

// ------------------------------------------------------------------------------------
// Change log
// ------------------------------------------------------------------------------------

bool DBTools_V6::logInfo(QSqlDatabase& db, long netId, const Logger& entry)
{
    QSqlQuery query(db);
    const bool queryPrepared = query.prepare(QStringLiteral(
        "insert into Logger(NetId, logID, appVersionName, appVersionDate, operation, operDate, pluginUuid, "
        "pluginName, pluginFileName, pluginVersion) values(:NetId, :logID, :appVersionName, :appVersionDate, "
        ":operation, :operDate, :pluginUuid, :pluginName, :pluginFileName, :pluginVersion)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":logID"), qlonglong(entry.logID));
    query.bindValue(QStringLiteral(":appVersionName"), entry.appVersionName);
    query.bindValue(QStringLiteral(":appVersionDate"), entry.appVersionDate);
    query.bindValue(QStringLiteral(":operation"), entry.operation);
    query.bindValue(QStringLiteral(":operDate"), entry.operDate);
    query.bindValue(QStringLiteral(":pluginUuid"), entry.pluginUuid);
    query.bindValue(QStringLiteral(":pluginName"), entry.pluginName);
    query.bindValue(QStringLiteral(":pluginFileName"), entry.pluginFileName);
    query.bindValue(QStringLiteral(":pluginVersion"), entry.pluginVersion);
    if (queryPrepared)
        query.exec();
    return DbFailureList::validateQuery(query);
}

bool DBTools_V6::insertNewLogEntry(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate,
                                   const QStringList& pluginValues)
{
    QSqlQuery max(db);
    const bool maxPrepared = max.prepare(QStringLiteral("select max(logID) as maxId from Logger where NetId = :netId"));
    max.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    if (!(maxPrepared && max.exec())) {
        // The plug-in form reports this to the debug log only; both forms fail.
        if (pluginValues.isEmpty())
            DbFailureList::validateQuery(max);
        else
            qDebug() << max.lastError().text();
        return false;
    }
    const long logId = max.next() ? max.value(0).toLongLong() + 1 : 1;
    max.finish();

    const AppVersion release = AppVersionManager().currVersion();
    QSqlQuery insert(db);
    bool insertPrepared = false;
    if (pluginValues.isEmpty()) {
        insertPrepared = insert.prepare(
            QStringLiteral("insert into Logger(NetId, logID, appVersionName, appVersionDate, operation, operDate) "
                           "values(:NetId, :logID, :appVersionName, :appVersionDate, :operation, :operDate)"));
    } else {
        insertPrepared = insert.prepare(QStringLiteral(
            "insert into Logger(NetId, logID, appVersionName, appVersionDate, operation, operDate, pluginName, "
            "pluginVersion, pluginUuid, pluginFileName) values(:NetId, :logID, :appVersionName, :appVersionDate, "
            ":operation, :operDate, :pluginName, :pluginVersion, :pluginUuid, :pluginFileName)"));
        insert.bindValue(QStringLiteral(":pluginName"), pluginValues.value(0));
        insert.bindValue(QStringLiteral(":pluginVersion"), pluginValues.value(1));
        insert.bindValue(QStringLiteral(":pluginUuid"), pluginValues.value(2));
        insert.bindValue(QStringLiteral(":pluginFileName"), pluginValues.value(3));
    }
    insert.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    insert.bindValue(QStringLiteral(":logID"), qlonglong(logId));
    insert.bindValue(QStringLiteral(":appVersionName"), release.versionName);
    insert.bindValue(QStringLiteral(":appVersionDate"), release.versionDate);
    insert.bindValue(QStringLiteral(":operation"), operation);
    insert.bindValue(QStringLiteral(":operDate"), operDate);
    if (insertPrepared)
        insert.exec();
    return DbFailureList::validateQuery(insert);
}

bool DBTools_V6::logInfo(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate)
{
    if (!beginOwnTransaction(db))
        return false;
    // The check is made for its record only: the statements below report for themselves.
    validateDatabase(db);
    const bool ok = insertNewLogEntry(db, netId, operation, operDate, QStringList());
    return finishOwnTransaction(db, ok);
}

bool DBTools_V6::logInfoWithPlugin(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate,
                                   const QString& pluginName, const QString& pluginVersion, const QString& pluginUuid,
                                   const QString& pluginFileName)
{
    return insertNewLogEntry(db, netId, operation, operDate,
                             QStringList{pluginName, pluginVersion, pluginUuid, pluginFileName});
}

bool DBTools_V6::selectLogger(QSqlDatabase& db, long netId, QList<Logger>& entries)
{
    QSqlQuery query(db);
    const bool queryPrepared =
        query.prepare(QStringLiteral("select * from Logger where NetId = :netId order by logID"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    if (!(queryPrepared && query.exec()))
        return true;
    while (query.next()) {
        Logger entry;
        entry.logID = columnValue(query, QStringLiteral("logID")).toInt();
        entry.appVersionName = columnValue(query, QStringLiteral("appVersionName")).toString();
        entry.appVersionDate = columnValue(query, QStringLiteral("appVersionDate")).toString();
        entry.operation = columnValue(query, QStringLiteral("operation")).toString();
        entry.operDate = columnValue(query, QStringLiteral("operDate")).toString();
        entry.pluginUuid = columnValue(query, QStringLiteral("pluginUuid")).toString();
        entry.pluginName = columnValue(query, QStringLiteral("pluginName")).toString();
        entry.pluginFileName = columnValue(query, QStringLiteral("pluginFileName")).toString();
        entry.pluginVersion = columnValue(query, QStringLiteral("pluginVersion")).toString();
        entries.append(entry);
    }
    return true;
}
