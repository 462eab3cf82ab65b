// Statement and connection checks, the failure list, schema probes and small schema
// operations, and the two display-switch updates of table Configuration.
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

bool DBTools::isPlainIdentifier(const QString& name)
{
    return DbIdentifier::isPlain(name);
}

void DBTools::judgeIsInter(QSqlDatabase& db)
{
    // Asked on a server only when the table exists: a failed statement there would end the
    // transaction an open may already read in (a probe's held read).
    bool chinese = false;
    if (db.driverName() == QLatin1String("QSQLITE") || hasTable(db, QStringLiteral("LinkType"))) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select * from LinkType where typeName = :typeName"));
        query.bindValue(QStringLiteral(":typeName"), QStringLiteral("高速路"));
        chinese = query.exec() && query.next();
    }
    gSpecialWords.setDbIsEnglish(!chinese);
}

void DBTools::metadata(QSqlDatabase& db)
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    if (!mlTableName.isEmpty())
        return;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from sqlite_master where type = 'table' order by name"));
        while (query.next())
            mlTableName.append(query.value(QStringLiteral("name")).toString());
    }
    for (const QString& table : qAsConst(mlTableName)) {
        QSqlQuery query(db);
        if (!dbCoreTableInfo(db, query, table))
            continue;
        while (query.next()) {
            if (query.value(QStringLiteral("pk")).toInt() <= 0)
                continue;
            const QString column = query.value(QStringLiteral("name")).toString();
            if (table != QLatin1String("Net") && column != QLatin1String("NetId"))
                mhTablePK.insert(table, column);
        }
    }
}

QHash<QString, QString> DBTools::tablePK()
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    return mhTablePK;
}

bool DBTools::alterTable(QSqlDatabase& db, const QString& tableName, const QStringList& names, const QStringList& types,
                         const QStringList& defaults)
{
    if (names.size() != types.size() || defaults.size() < names.size())
        return false;
    for (int i = 0; i < names.size(); ++i) {
        if (tableHasField(db, tableName, names.at(i)))
            continue;
        // Names, types and defaults come from the upgrade code; a name that is not a plain
        // identifier is refused rather than placed into the statement.
        QSqlQuery query(db);
        QString tableText;
        QString columnText;
        if (!DbIdentifier::quote(db, tableName, tableText) || !DbIdentifier::quote(db, names.at(i), columnText) ||
            !query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 NOT NULL DEFAULT %4")
                            .arg(tableText, columnText, types.at(i), defaults.at(i)))) {
            qWarning().noquote() << QStringLiteral("%1 Failed to add field %2:").arg(tableName, names.at(i))
                                 << query.lastError().text();
        }
    }
    return true;
}

bool DBTools::checkConstraint(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        return false;
    return !query.next();
}

bool DBTools::checkLinkVertex(QSqlDatabase& db, long linkId, long vertexId)
{
    return checkConstraint(
        db, QStringLiteral("select * from LinkVertex where LinkID = %1 and vertexID = %2").arg(linkId).arg(vertexId));
}

bool DBTools::checkNodeVertex(QSqlDatabase& db, long nodeId, long vertexId)
{
    return checkConstraint(
        db, QStringLiteral("select * from Node where nodeID = %1 and vertexID = %2").arg(nodeId).arg(vertexId));
}

bool DBTools::checkConnectorArea(QSqlDatabase& db, long netId)
{
    Q_UNUSED(netId)
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select count(*) from Connector where connAreaId = 0")) || !query.next())
        return true;
    return query.value(0).toLongLong() == 0;
}

QString DBTools::breakPoints(const QJsonObject& object)
{
    QStringList parts;
    const QJsonArray points = object.value(QLatin1String("data")).toArray();
    for (const QJsonValue& value : points) {
        const QJsonObject point = value.toObject();
        parts.append(QStringLiteral("%1,%2").arg(
            QString::number(point.value(QLatin1String("x")).toDouble(), 'g', QLocale::FloatingPointShortest),
            QString::number(point.value(QLatin1String("y")).toDouble(), 'g', QLocale::FloatingPointShortest)));
    }
    return parts.join(QLatin1Char(';'));
}
