// The database log: operation rows in table Logger, stamped with the running release,
// and the collected statement failures written to the network's log file.
#include "DBTools.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "AppVersionManager.h"
#include "DBTools_V6.h"
#include "Logger.h"
#include "MyLogger.h"
#include "NetworkFile.h"

namespace {
// Next logID (largest plus one, 1 for an empty table); false when the select fails.
bool dbCoreNextLogId(QSqlDatabase& db, int& logId, bool record)
{
    QSqlQuery query(db);
    // An aggregate without grouping returns one row even for an empty table, with null as its
    // value. Hence the null test below, and not just a test for a row.
    query.exec(QStringLiteral("select max(logID) as maxId from Logger"));
    if (query.lastError().isValid()) {
        // With record false the error goes to the debug output and leaves the failure list
        // untouched.
        if (record)
            DBTools::validateQuery(query);
        else
            qDebug().noquote() << query.lastError().text();
        return false;
    }
    // Set after the error check, so a failed select leaves the caller's value as it was. A largest
    // id of 41 gives 42; a null maximum keeps the 1.
    logId = 1;
    if (query.next() && !query.value(0).isNull())
        logId = query.value(0).toInt() + 1;
    return true;
}
} // namespace

// Stores the entry as given: the caller must have filled in a free logID and the release fields,
// which the other two writers work out themselves. The single insert opens no transaction, so it
// belongs to the caller's if one is open.
bool DBTools::logInfo(QSqlDatabase& db, long netId, const Logger& entry)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::logInfo(db, netId, entry);
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into Logger(logID, appVersionName, appVersionDate, operation, operDate, pluginName, pluginVersion, "
        "pluginUuid, pluginFileName) values(:logID, :appVersionName, :appVersionDate, :operation, :operDate, "
        ":pluginName, :pluginVersion, :pluginUuid, :pluginFileName)"));
    // Bound as a 32-bit integer, so ids have to stay within 2147483647; dbCoreNextLogId counts in
    // int as well.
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
    return validateQuery(query);
}

bool DBTools::logInfo(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::logInfo(db, netId, operation, operDate);
    }
    // A caller's open transaction is joined, never rolled back.
    if (!beginTransaction(db))
        return false;
    // The result is not used: a connection error is recorded, but the log row is still attempted.
    validateDatabase(db);
    // The passenger-arrival rows are not touched here: the save that follows empties and
    // rewrites them inside its own transaction, so a failed save keeps them.
    int logId = 0;
    // The id is read inside the same transaction as the insert that uses it. When the select fails
    // the insert is skipped, but control still reaches commitOrRollback, so the transaction is not
    // left open.
    bool ok = dbCoreNextLogId(db, logId, true);
    if (ok) {
        const AppVersion release = AppVersionManager().currVersion();
        QSqlQuery query(db);
        // The plugin columns are not named, so they get the table's default, or null where it has
        // none.
        query.prepare(QStringLiteral("insert into Logger(logID, appVersionName, appVersionDate, operation, operDate) "
                                     "values(:logID, :appVersionName, :appVersionDate, :operation, :operDate)"));
        query.bindValue(QStringLiteral(":logID"), logId);
        query.bindValue(QStringLiteral(":appVersionName"), release.versionName);
        query.bindValue(QStringLiteral(":appVersionDate"), release.versionDate);
        query.bindValue(QStringLiteral(":operation"), operation);
        query.bindValue(QStringLiteral(":operDate"), operDate);
        query.exec();
        ok = validateQuery(query);
    }
    return commitOrRollback(db, ok);
}

bool DBTools::logInfoWithPlugin(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate,
                                const QString& pluginName, const QString& pluginVersion, const QString& pluginUuid,
                                const QString& pluginFileName)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::logInfoWithPlugin(db, netId, operation, operDate, pluginName, pluginVersion, pluginUuid,
                                             pluginFileName);
    }
    int logId = 0;
    // A plain return is enough here because this method begins no transaction; the select and the
    // insert run in the caller's if there is one.
    if (!dbCoreNextLogId(db, logId, true))
        return false;
    const AppVersion release = AppVersionManager().currVersion();
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into Logger(logID, appVersionName, appVersionDate, operation, operDate, pluginName, pluginVersion, "
        "pluginUuid, pluginFileName) values(:logID, :appVersionName, :appVersionDate, :operation, :operDate, "
        ":pluginName, :pluginVersion, :pluginUuid, :pluginFileName)"));
    query.bindValue(QStringLiteral(":logID"), logId);
    query.bindValue(QStringLiteral(":appVersionName"), release.versionName);
    query.bindValue(QStringLiteral(":appVersionDate"), release.versionDate);
    query.bindValue(QStringLiteral(":operation"), operation);
    query.bindValue(QStringLiteral(":operDate"), operDate);
    query.bindValue(QStringLiteral(":pluginName"), pluginName);
    query.bindValue(QStringLiteral(":pluginVersion"), pluginVersion);
    query.bindValue(QStringLiteral(":pluginUuid"), pluginUuid);
    query.bindValue(QStringLiteral(":pluginFileName"), pluginFileName);
    query.exec();
    return validateQuery(query);
}

// Builds the whole log text from the failure list. For name net and one failure with statement S,
// id 7 and error locked, the lines are the name with the stamp, then 1, "S", id:7 and locked. An
// empty list gives an empty text, without the heading.
QString DBTools::callDbResultText(const QString& name, const QString& stamp)
{
    QString text;
    // The copy shares its data with the list and keeps the loop on one state of it. Taking it uses
    // no lock, so worker threads must not be adding failures meanwhile.
    const QList<CallDbResult> results = mlCallDbResult;
    for (int i = 0; i < results.size(); ++i) {
        const CallDbResult& result = results.at(i);
        if (i == 0)
            text += name + QStringLiteral("  ") + stamp;
        // The leading line break also ends the entry before, since the error text is added without
        // one. Numbering starts at 1.
        text += QLatin1Char('\n') + QString::number(i + 1) + QLatin1Char('\n');
        if (!result.statement.isEmpty())
            text += QLatin1Char('"') + result.statement + QStringLiteral("\"\n");
        // An id of 0 means the statement had none, so the line is left out.
        if (result.insertId > 0)
            text += QStringLiteral("id:%1\n").arg(result.insertId);
        text += result.errorText;
    }
    return text;
}

void DBTools::logError(QSqlDatabase& db)
{
    // Written whether or not the connection is still open: a lost connection is the
    // failure most worth a log entry. The text holds statements and the driver's
    // messages, never the connection's password.
    QString name = QFileInfo(db.databaseName()).baseName();
    // A connection without a database name falls back to the open network's settings. baseName
    // drops the folder and everything from the first dot, so city.v2.db becomes city.
    if (name.isEmpty())
        name = QFileInfo(NetworkFile::ofOpenNetwork().settings().name).baseName();
    const QString text =
        callDbResultText(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // The failure list is not emptied here, so a later call writes the same failures again along
    // with any new ones. With no failures the logger is still called, with an empty text.
    MyLogger(name).error(text);
}
