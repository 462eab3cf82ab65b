#include "DbRowSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "DbFailureList.h"
#include "DbRowValue.h"

void DbRowSet::read(QSqlQuery& query)
{
    mIndex.clear();
    mValues.clear();
    const QSqlRecord record = query.record();
    mColumns = record.count();
    // A name the select repeats finds its first column, as QSqlRecord::indexOf does.
    for (int i = 0; i < mColumns; ++i) {
        const QString name = record.fieldName(i).toLower();
        if (!mIndex.contains(name))
            mIndex.insert(name, i);
    }
    // A driver that knows the row count (a server's result is whole on arrival) gets the room at
    // once instead of growing the values row by row.
    if (query.size() > 0 && mColumns > 0)
        mValues.reserve(query.size() * mColumns);
    while (query.next()) {
        for (int i = 0; i < mColumns; ++i)
            mValues.append(query.value(i));
    }
    // A statement kept for reuse holds no result between its runs.
    query.finish();
}

bool DbRowSet::readChecked(QSqlQuery& query)
{
    if (!DbFailureList::validateQuery(query)) {
        mIndex.clear();
        mValues.clear();
        mColumns = 0;
        return false;
    }
    read(query);
    return true;
}

QVector<int> DbRowSet::columns(std::initializer_list<const char*> lowerNames) const
{
    QVector<int> indexes;
    indexes.reserve(int(lowerNames.size()));
    for (const char* name : lowerNames)
        indexes.append(column(QString::fromLatin1(name)));
    return indexes;
}

QHash<qint64, QVector<int>> DbRowSet::rowsBy(const QString& lowerName) const
{
    QHash<qint64, QVector<int>> rows;
    const int index = column(lowerName);
    for (int row = 0; row < size(); ++row)
        rows[DbRowValue::wholeOf(value(row, index))].append(row);
    return rows;
}

bool DbRowSet::tiedWithin(const QHash<qint64, QVector<int>>& groups, const QStringList& lowerSortColumns) const
{
    QVector<int> sort;
    for (const QString& name : lowerSortColumns)
        sort.append(column(name));
    for (const QVector<int>& rows : groups) {
        for (int i = 1; i < rows.size(); ++i) {
            bool tied = true;
            for (int index : qAsConst(sort)) {
                const QVariant a = value(rows.at(i - 1), index);
                const QVariant b = value(rows.at(i), index);
                if (!((a.isNull() && b.isNull()) || (!a.isNull() && !b.isNull() && a == b))) {
                    tied = false;
                    break;
                }
            }
            if (tied)
                return true;
        }
    }
    return false;
}
