// The columns of a query's result by lower-case name, shared by the readers of both schema
// layers. Values convert as DbRowValue does.
#pragma once
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include "DbRowValue.h"

// The columns of a query's result by lower-case name, looked up once per query. Names
// written in lower case by the caller are looked up without making a lower-case copy,
// which is why the readers spell their column names so.
class DbRowColumns
{
public:
    explicit DbRowColumns(const QSqlQuery& query)
    {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            mIndex.insert(record.fieldName(i).toLower(), i);
    }
    bool has(const QString& name) const { return mIndex.contains(name.toLower()); }
    // The column's value in the current row; invalid (reads as empty) when the row lacks it.
    QVariant value(const QSqlQuery& query, const QString& name) const
    {
        const int index = mIndex.value(name.toLower(), -1);
        return index < 0 ? QVariant() : query.value(index);
    }
    QString text(const QSqlQuery& query, const QString& name) const { return value(query, name).toString(); }
    double real(const QSqlQuery& query, const QString& name) const { return value(query, name).toDouble(); }
    qint64 whole(const QSqlQuery& query, const QString& name) const { return DbRowValue::wholeOf(value(query, name)); }
    bool flag(const QSqlQuery& query, const QString& name) const { return DbRowValue::flagOf(value(query, name)); }

private:
    QHash<QString, int> mIndex;
};
