// The layout probes of a network database: its version row, its tables and columns.
#include "NetworkLayout.h"

#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <limits>

#include "DbFailureList.h"
#include "DbIdentifier.h"
#include "DbSchemaProbe.h"

namespace {

// The PRAGMA listing a table's columns; false for a name that is not a plain identifier
// (SQLite has no way to bind it).
bool tableInfo(QSqlDatabase& db, QSqlQuery& query, const QString& table)
{
    QString tableText;
    return DbIdentifier::quote(db, table, tableText) &&
           query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableText));
}

} // namespace

NetworkLayout::StoredVersion NetworkLayout::readVersion(QSqlDatabase& db)
{
    StoredVersion stored;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from DbVersion"));
    if (!DbFailureList::validateQuery(query) || !query.next())
        return stored;
    const QVariant value = query.value(QStringLiteral("versionId"));
    stored.text = value.toString();
    stored.state = StoredVersion::Invalid;
    if (value.isNull())
        return stored;
    bool whole = false;
    qlonglong number = 0;
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        number = value.toLongLong(&whole);
        break;
    case QMetaType::Double: {
        const double real = value.toDouble();
        whole = std::isfinite(real) && std::trunc(real) == real && std::fabs(real) <= 4e18;
        number = whole ? static_cast<qlonglong>(real) : 0;
        break;
    }
    default:
        number = value.toString().trimmed().toLongLong(&whole);
        break;
    }
    if (whole && number >= 1 && number <= std::numeric_limits<qint32>::max()) {
        stored.state = StoredVersion::Valid;
        stored.version = static_cast<long>(number);
    }
    return stored;
}

long NetworkLayout::storedVersion(QSqlDatabase& db)
{
    const StoredVersion stored = readVersion(db);
    return stored.state == StoredVersion::Valid ? stored.version : 0;
}

bool NetworkLayout::holdsSeveralNetworks(QSqlDatabase& db)
{
    return storedVersion(db) >= 6;
}

bool NetworkLayout::hasTable(QSqlDatabase& db, const QString& table)
{
    // sqlite_master exists on SQLite only; on a server a failed statement would also abort the
    // transaction of a network read that asks this in passing.
    if (db.driverName() != QLatin1String("QSQLITE"))
        return DbSchemaProbe::tableExists(db, table);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select * from sqlite_master where type = 'table' and name = :name"));
    query.bindValue(QStringLiteral(":name"), table);
    return query.exec() && query.next();
}

bool NetworkLayout::tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE")) {
        // SQLite compares column names without regard to letter case: "roadId" is the column
        // "roadid", and "center" is no column of a table that has "centerX".
        QSqlQuery query(db);
        if (!tableInfo(db, query, table))
            return false;
        while (query.next()) {
            if (query.value(QStringLiteral("name")).toString().compare(column, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    if (driver == QLatin1String("QPSQL")) {
        // The server templates use unquoted (lower-case) names.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select count(*) from information_schema.columns where lower(table_name) = "
                                     "lower(:tableName) and lower(column_name) = lower(:columnName)"));
        query.bindValue(QStringLiteral(":tableName"), table);
        query.bindValue(QStringLiteral(":columnName"), column);
        if (!query.exec() || !query.next())
            return false;
        return query.value(0).toLongLong() > 0;
    }
    return false;
}

bool NetworkLayout::isFirstGeneration(QSqlDatabase& db)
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
    // The first generation misspelt "number" in its column names ("SerialNnumber"); a later
    // file has no column with the misspelling.
    for (const QString& table : tables) {
        QSqlQuery query(db);
        if (!tableInfo(db, query, table))
            continue;
        while (query.next()) {
            if (query.value(QStringLiteral("name")).toString().contains(QLatin1String("Nnumber")))
                return true;
        }
    }
    return false;
}
