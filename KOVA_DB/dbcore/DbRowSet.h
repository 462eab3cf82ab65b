// Every row of an executed select held in memory, its columns found by lower-case name:
// for readers that fetch the rows of many records in one statement and build the records
// one by one later.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <initializer_list>

#include "KovaDbGlobal.h"

class QSqlQuery;

class KOVA_DB_EXPORT DbRowSet
{
public:
    // Replaces the held rows by the rest of query's rows, and finishes the query.
    void read(QSqlQuery& query);
    // The same for an executed statement that may have failed: false, recorded in the
    // failure list and holding no rows, when it did.
    bool readChecked(QSqlQuery& query);
    // The held rows' numbers by the whole-number value of a column, in row order.
    QHash<qint64, QVector<int>> rowsBy(const QString& lowerName) const;
    // True when two neighbouring rows of one group (of rowsBy) hold equal values in every
    // column of lowerSortColumns (NULL equal to NULL): the statement ordered them by those
    // columns, so their order is the engine's choice and may differ in another statement.
    bool tiedWithin(const QHash<qint64, QVector<int>>& groups, const QStringList& lowerSortColumns) const;
    int size() const { return mColumns == 0 ? 0 : mValues.size() / mColumns; }
    // The index of a column named in lower case, -1 when the select has no such column.
    int column(const QString& lowerName) const { return mIndex.value(lowerName, -1); }
    // The indexes of columns named in lower case, in the order given (-1 for a column the
    // select lacks): for a reader that takes the same columns from many rows.
    QVector<int> columns(std::initializer_list<const char*> lowerNames) const;
    // A value of a held row; invalid (reads as 0, false or "") for column -1.
    QVariant value(int row, int column) const { return column < 0 ? QVariant() : mValues.at(row * mColumns + column); }
    QVariant value(int row, const QString& lowerName) const { return value(row, column(lowerName)); }

private:
    QHash<QString, int> mIndex;
    int mColumns = 0;
    QVector<QVariant> mValues;
};
