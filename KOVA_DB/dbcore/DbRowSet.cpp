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

QHash<qint64, QVector<int>> DbRowSet::rowsBy(const QString& lowerName) const
{
    QHash<qint64, QVector<int>> rows;
    const int index = column(lowerName);
    for (int row = 0; row < size(); ++row)
        rows[DbRowValue::wholeOf(value(row, index))].append(row);
    return rows;
}
