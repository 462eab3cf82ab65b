// The change log of multi-network databases.
#include "LogStoreV6.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "AppVersionManager.h"
#include "DbFailureList.h"
#include "DbRowValue.h"

// Keeps one change log per network in a shared Logger table: the network id is part of the inserts
// and the selects, and log ids count up separately for each network. Both kinds of new operation
// go through insertNewEntry, which finds the next id, picks the insert with or without plug-in
// columns and stamps the running release. The plain operation wraps that call in a transaction;
// the plug-in operation and the copied entry rely on the caller's. Entries are read back for the
// store's network only, in id order.
bool LogStoreV6::writeEntry(const Logger& entry)
{
    QSqlQuery query(connection());
    const bool queryPrepared = query.prepare(QStringLiteral(
        "insert into Logger(NetId, logID, appVersionName, appVersionDate, operation, operDate, pluginUuid, "
        "pluginName, pluginFileName, pluginVersion) values(:NetId, :logID, :appVersionName, :appVersionDate, "
        ":operation, :operDate, :pluginUuid, :pluginName, :pluginFileName, :pluginVersion)"));
    // The row goes under the store's network, while the log id and the release come from the entry
    // unchanged.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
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

// An empty plugin list selects the plain form, a filled one the plug-in form; the choice decides
// the columns written and how a failed id look-up is reported. The id is read and used in two
// statements, so callers should hold a transaction around the call.
bool LogStoreV6::insertNewEntry(const QString& operation, const QString& operDate, const QStringList& plugin)
{
    QSqlDatabase& db = connection();
    const qlonglong net = netId();
    QSqlQuery max(db);
    const bool maxPrepared = max.prepare(QStringLiteral("select max(logID) as maxId from Logger where NetId = :netId"));
    max.bindValue(QStringLiteral(":netId"), net);
    if (!(maxPrepared && max.exec())) {
        // The plug-in form reports this to the debug log only; both forms fail.
        if (plugin.isEmpty())
            DbFailureList::validateQuery(max);
        else
            qDebug() << max.lastError().text();
        return false;
    }
    // For a network without entries max() delivers a row with NULL, which reads as 0 and gives id
    // 1. If network 2 holds ids up to 8 its next entry is 9, whatever the ids of network 1 are.
    const long logId = max.next() ? max.value(0).toLongLong() + 1 : 1;
    // Ends the select before the insert into the same table, so that no open read cursor is left
    // on it.
    max.finish();

    const AppVersion release = AppVersionManager().currVersion();
    QSqlQuery insert(db);
    bool insertPrepared = false;
    if (plugin.isEmpty()) {
        insertPrepared = insert.prepare(
            QStringLiteral("insert into Logger(NetId, logID, appVersionName, appVersionDate, operation, operDate) "
                           "values(:NetId, :logID, :appVersionName, :appVersionDate, :operation, :operDate)"));
    } else {
        insertPrepared = insert.prepare(QStringLiteral(
            "insert into Logger(NetId, logID, appVersionName, appVersionDate, operation, operDate, pluginName, "
            "pluginVersion, pluginUuid, pluginFileName) values(:NetId, :logID, :appVersionName, :appVersionDate, "
            ":operation, :operDate, :pluginName, :pluginVersion, :pluginUuid, :pluginFileName)"));
        // These four are bound only here because the plain insert has no such placeholders; the
        // positions follow the order name, version, id, file name. The values bound after the
        // branch exist in both forms.
        insert.bindValue(QStringLiteral(":pluginName"), plugin.value(0));
        insert.bindValue(QStringLiteral(":pluginVersion"), plugin.value(1));
        insert.bindValue(QStringLiteral(":pluginUuid"), plugin.value(2));
        insert.bindValue(QStringLiteral(":pluginFileName"), plugin.value(3));
    }
    insert.bindValue(QStringLiteral(":NetId"), net);
    insert.bindValue(QStringLiteral(":logID"), qlonglong(logId));
    insert.bindValue(QStringLiteral(":appVersionName"), release.versionName);
    insert.bindValue(QStringLiteral(":appVersionDate"), release.versionDate);
    insert.bindValue(QStringLiteral(":operation"), operation);
    insert.bindValue(QStringLiteral(":operDate"), operDate);
    // A statement that could not be prepared is not run, so the check below sees the error of the
    // preparation.
    if (insertPrepared)
        insert.exec();
    return DbFailureList::validateQuery(insert);
}

// The transaction is begun before the next id is read, so the id and the row that uses it belong
// together. After that there is no early return: the outcome always reaches finishOwnTransaction.
bool LogStoreV6::writeOperation(const QString& operation, const QString& operDate)
{
    if (!beginOwnTransaction())
        return false;
    // The check is made for its record only: the statements below report for themselves.
    DbFailureList::validateDatabase(connection());
    // The empty list asks for the insert without plug-in columns.
    const bool ok = insertNewEntry(operation, operDate, QStringList());
    return finishOwnTransaction(ok);
}

// Runs without a transaction of its own, so the entry stands or falls with the caller's work. A
// list without elements would be taken for an operation of no plug-in.
bool LogStoreV6::writePluginOperation(const QString& operation, const QString& operDate, const QStringList& plugin)
{
    return insertNewEntry(operation, operDate, plugin);
}

// Reads through column names, so the select of all columns does not depend on their order in the
// table.
QList<Logger> LogStoreV6::readEntries()
{
    QList<Logger> entries;
    QSqlQuery query(connection());
    const bool queryPrepared =
        query.prepare(QStringLiteral("select * from Logger where NetId = :netId order by logID"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    // A failed query is answered with the same empty list as a network without entries, and
    // nothing is put on the failure list.
    if (!(queryPrepared && query.exec()))
        return entries;
    while (query.next()) {
        Logger entry;
        entry.logID = DbRowValue::column(query, QStringLiteral("logID")).toInt();
        entry.appVersionName = DbRowValue::column(query, QStringLiteral("appVersionName")).toString();
        entry.appVersionDate = DbRowValue::column(query, QStringLiteral("appVersionDate")).toString();
        entry.operation = DbRowValue::column(query, QStringLiteral("operation")).toString();
        entry.operDate = DbRowValue::column(query, QStringLiteral("operDate")).toString();
        entry.pluginUuid = DbRowValue::column(query, QStringLiteral("pluginUuid")).toString();
        entry.pluginName = DbRowValue::column(query, QStringLiteral("pluginName")).toString();
        entry.pluginFileName = DbRowValue::column(query, QStringLiteral("pluginFileName")).toString();
        entry.pluginVersion = DbRowValue::column(query, QStringLiteral("pluginVersion")).toString();
        entries.append(entry);
    }
    return entries;
}
