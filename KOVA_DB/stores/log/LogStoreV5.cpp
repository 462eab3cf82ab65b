// The change log of single-network databases.
#include "LogStoreV5.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "AppVersionManager.h"
#include "DbFailureList.h"
#include "DbRowColumns.h"

namespace {

// Appends operations to the Logger table of a single-network database and reads them back in id
// order. A new operation takes the largest stored id plus one and the running release, while a
// copied entry keeps its own id and release. Only the operation without a plug-in opens a
// transaction here; the other two writers leave that to their caller. This insert serves both the
// copied entry and the plug-in operation, so a change to its placeholders must be followed in
// both.
const QString kInsertWithPlugin = QStringLiteral(
    "insert into Logger(logID, appVersionName, appVersionDate, operation, operDate, pluginName, pluginVersion, "
    "pluginUuid, pluginFileName) values(:logID, :appVersionName, :appVersionDate, :operation, :operDate, "
    ":pluginName, :pluginVersion, :pluginUuid, :pluginFileName)");

} // namespace

// Works from the rows themselves and reserves nothing: the id is taken only when the caller's
// insert is written, so the two belong together in one transaction.
bool LogStoreV5::nextLogId(int& logId)
{
    QSqlQuery query(connection());
    query.exec(QStringLiteral("select max(logID) as maxId from Logger"));
    if (!DbFailureList::validateQuery(query))
        return false;
    logId = 1;
    // max() over an empty table still delivers one row, holding NULL, so the null test and not
    // next() is what keeps the id at 1. With a largest id of 41 the result is 42.
    if (query.next() && !query.value(0).isNull())
        logId = query.value(0).toInt() + 1;
    return true;
}

// Draws no id and asks for no release: the row repeats the entry, so an id already in the table is
// not replaced by a free one.
bool LogStoreV5::writeEntry(const Logger& entry)
{
    QSqlQuery query(connection());
    query.prepare(kInsertWithPlugin);
    query.bindValue(QStringLiteral(":logID"), static_cast<qint32>(entry.logID));
    query.bindValue(QStringLiteral(":appVersionName"), entry.appVersionName);
    query.bindValue(QStringLiteral(":appVersionDate"), entry.appVersionDate);
    query.bindValue(QStringLiteral(":operation"), entry.operation);
    query.bindValue(QStringLiteral(":operDate"), entry.operDate);
    query.bindValue(QStringLiteral(":pluginName"), entry.pluginName);
    query.bindValue(QStringLiteral(":pluginVersion"), entry.pluginVersion);
    query.bindValue(QStringLiteral(":pluginUuid"), entry.pluginUuid);
    query.bindValue(QStringLiteral(":pluginFileName"), entry.pluginFileName);
    query.exec();
    return DbFailureList::validateQuery(query);
}

// Opens the transaction before the id is read, so that reading the largest id and inserting the
// row above it fall into the same transaction.
bool LogStoreV5::writeOperation(const QString& operation, const QString& operDate)
{
    QSqlDatabase& db = connection();
    // A caller's open transaction is joined, never rolled back.
    if (!beginWriterTransaction())
        return false;
    DbFailureList::validateDatabase(db);
    // The passenger-arrival rows are not touched here: the save that follows empties and
    // rewrites them inside its own transaction, so a failed save keeps them.
    int logId = 0;
    // From here on a failure is carried in ok instead of returned, because the transaction is open
    // and has to reach commitOrRollback on every path.
    bool ok = nextLogId(logId);
    if (ok) {
        const AppVersion release = AppVersionManager().currVersion();
        QSqlQuery query(db);
        // The plug-in columns are left out of this form, so they take whatever default the table
        // gives them.
        query.prepare(QStringLiteral("insert into Logger(logID, appVersionName, appVersionDate, operation, operDate) "
                                     "values(:logID, :appVersionName, :appVersionDate, :operation, :operDate)"));
        query.bindValue(QStringLiteral(":logID"), logId);
        query.bindValue(QStringLiteral(":appVersionName"), release.versionName);
        query.bindValue(QStringLiteral(":appVersionDate"), release.versionDate);
        query.bindValue(QStringLiteral(":operation"), operation);
        query.bindValue(QStringLiteral(":operDate"), operDate);
        query.exec();
        ok = DbFailureList::validateQuery(query);
    }
    return commitOrRollback(ok);
}

// Opens no transaction, so an early return leaves nothing to end here; undoing a failed entry is
// up to the caller.
bool LogStoreV5::writePluginOperation(const QString& operation, const QString& operDate, const QStringList& plugin)
{
    int logId = 0;
    if (!nextLogId(logId))
        return false;
    const AppVersion release = AppVersionManager().currVersion();
    QSqlQuery query(connection());
    query.prepare(kInsertWithPlugin);
    query.bindValue(QStringLiteral(":logID"), logId);
    query.bindValue(QStringLiteral(":appVersionName"), release.versionName);
    query.bindValue(QStringLiteral(":appVersionDate"), release.versionDate);
    query.bindValue(QStringLiteral(":operation"), operation);
    query.bindValue(QStringLiteral(":operDate"), operDate);
    // The order of the list is fixed by logInfoWithPlugin: name, version, id, file name. value()
    // gives an empty string for a position the list lacks, where at() would not allow it.
    query.bindValue(QStringLiteral(":pluginName"), plugin.value(0));
    query.bindValue(QStringLiteral(":pluginVersion"), plugin.value(1));
    query.bindValue(QStringLiteral(":pluginUuid"), plugin.value(2));
    query.bindValue(QStringLiteral(":pluginFileName"), plugin.value(3));
    query.exec();
    return DbFailureList::validateQuery(query);
}

QList<Logger> LogStoreV5::readEntries()
{
    QList<Logger> entries;
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    // The failure is not put on the failure list: a log that cannot be read counts as an empty
    // one.
    if (!query.exec(QStringLiteral("select * from Logger order by logID")))
        return entries;
    const DbRowColumns row(query);
    // The columns are fetched by name, so their order in the table does not matter to the select
    // of all columns.
    while (query.next()) {
        Logger entry;
        entry.logID = static_cast<long>(row.whole(query, QStringLiteral("logID")));
        entry.appVersionName = row.text(query, QStringLiteral("appVersionName"));
        entry.appVersionDate = row.text(query, QStringLiteral("appVersionDate"));
        entry.operation = row.text(query, QStringLiteral("operation"));
        entry.operDate = row.text(query, QStringLiteral("operDate"));
        entry.pluginUuid = row.text(query, QStringLiteral("pluginUuid"));
        entry.pluginName = row.text(query, QStringLiteral("pluginName"));
        entry.pluginFileName = row.text(query, QStringLiteral("pluginFileName"));
        entry.pluginVersion = row.text(query, QStringLiteral("pluginVersion"));
        entries.append(entry);
    }
    return entries;
}
