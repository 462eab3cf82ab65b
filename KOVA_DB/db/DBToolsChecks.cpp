// Statement and connection checks, the failure list and the table probes.
#include "DBTools.h"

#include <QDebug>
#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "Configuration.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "DbSchemaProbe.h"
#include "Net.h"
#include "SpecialWords.h"
#include "WriterTransaction.h"

namespace {
// The PRAGMA listing a table's columns; false for a name that is not a plain identifier
// (SQLite has no way to bind it).
bool dbCoreTableInfo(QSqlDatabase& db, QSqlQuery& query, const QString& table)
{
    QString tableText;
    return DbIdentifier::quote(db, table, tableText) &&
           query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableText));
}
} // namespace

void DBTools::addCallDbResult(const CallDbResult& result)
{
    DbFailureList::add(result);
}

bool DBTools::validateQuery(QSqlQuery& query)
{
    return DbFailureList::validateQuery(query);
}

bool DBTools::validateDatabase(QSqlDatabase& db)
{
    return DbFailureList::validateDatabase(db);
}

bool DBTools::hasTable(QSqlDatabase& db, const QString& tableName)
{
    // sqlite_master exists on SQLite only; on a server a failed statement would also abort the
    // transaction of a network read that asks this in passing.
    if (db.driverName() != QLatin1String("QSQLITE"))
        return DbSchemaProbe::tableExists(db, tableName);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select * from sqlite_master where type = 'table' and name = :name"));
    query.bindValue(QStringLiteral(":name"), tableName);
    return query.exec() && query.next();
}

bool DBTools::tableHasField(QSqlDatabase& db, const QString& tableName, const QString& field)
{
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE")) {
        QSqlQuery query(db);
        if (!dbCoreTableInfo(db, query, tableName))
            return false;
        while (query.next()) {
            if (query.value(QStringLiteral("name")).toString().contains(field, Qt::CaseSensitive))
                return true;
        }
        return false;
    }
    if (driver == QLatin1String("QPSQL")) {
        // The server templates use unquoted (lower-case) names.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select count(*) from information_schema.columns where lower(table_name) = "
                                     "lower(:tableName) and lower(column_name) = lower(:columnName)"));
        query.bindValue(QStringLiteral(":tableName"), tableName);
        query.bindValue(QStringLiteral(":columnName"), field);
        if (!query.exec() || !query.next())
            return false;
        return query.value(0).toLongLong() > 0;
    }
    return false;
}

bool DBTools::hasErrorFieldName(QSqlDatabase& db)
{
    // sqlite_master and the table pragma exist on SQLite only; on a server the failed statement
    // would also end the transaction an open may already read in (a probe's held read).
    if (db.driverName() != QLatin1String("QSQLITE"))
        return false;
    QStringList tables;
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("select * from sqlite_master where type = 'table' order by name")))
            return false;
        while (query.next())
            tables.append(query.value(QStringLiteral("name")).toString());
    }
    for (const QString& table : tables) {
        QSqlQuery query(db);
        if (!dbCoreTableInfo(db, query, table))
            continue;
        while (query.next()) {
            if (query.value(QStringLiteral("name")).toString().contains(QLatin1String("Nnumber")))
                return true;
        }
    }
    return false;
}
