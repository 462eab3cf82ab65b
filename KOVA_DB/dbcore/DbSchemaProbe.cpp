#include "DbSchemaProbe.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

bool DbSchemaProbe::tableExists(QSqlDatabase& db, const QString& table)
{
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString& name : tables) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool DbSchemaProbe::tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    return tableColumns(db, table).contains(column.toLower());
}

QStringList DbSchemaProbe::tableColumns(QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    if (db.driverName() == QLatin1String("QPSQL")) {
        // The server folds unquoted names to lower case; ask its catalogue directly.
        QSqlQuery query(db);
        const bool queryPrepared =
            query.prepare(QStringLiteral("select column_name from information_schema.columns where "
                                         "table_schema = current_schema() and lower(table_name) = lower(:tableName)"));
        query.bindValue(QStringLiteral(":tableName"), table);
        if (queryPrepared && query.exec()) {
            while (query.next())
                columns << query.value(0).toString().toLower();
        }
        return columns;
    }
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i).toLower();
    return columns;
}
