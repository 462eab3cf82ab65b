/*
 * Builds an insert statement from a list of columns and runs it with the values bound by name.
 * insertRow binds the same placeholders that insertStatement writes, so the two must stay in step
 * over the columns and the network flag.
 */
#include "ZoneRows.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "Net.h"
#include "NetworkLayout.h"

namespace ZoneRows {

bool keyedByNetwork(QSqlDatabase& db)
{
    return NetworkLayout::holdsSeveralNetworks(db);
}

QString insertStatement(const QString& table, const Columns& columns, bool withNetId)
{
    QStringList names, values;
    if (withNetId) {
        names << QStringLiteral("NetId");
        values << QStringLiteral(":NetId");
    }
    for (const auto& column : columns) {
        names << column.first;
        // A column "a" gives the name "a" and the placeholder ":a"; names enter the text
        // unchanged, and only values are bound.
        values << QLatin1Char(':') + column.first;
    }
    // The three-string form of arg replaces all markers in one pass, so a percent sign in a name
    // is not expanded again.
    return QStringLiteral("insert into %1(%2) values(%3)").arg(table, names.join(','), values.join(','));
}

bool insertRow(QSqlDatabase& db, const QString& table, const Columns& columns, bool withNetId)
{
    QSqlQuery query(db);
    const QString statement = insertStatement(table, columns, withNetId);
    if (!query.prepare(statement)) {
        qDebug().noquote() << "insert into" << table << "not prepared:" << query.lastError().text();
        return false;
    }
    if (withNetId)
        query.bindValue(QStringLiteral(":NetId"), qlonglong(gNet.mId));
    for (const auto& column : columns)
        query.bindValue(QLatin1Char(':') + column.first, column.second);
    if (!query.exec()) {
        qDebug().noquote() << "insert into" << table << "failed:" << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace ZoneRows
