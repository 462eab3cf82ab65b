#include "DbReadAhead.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>

#include "DbRowValue.h"
#include "DbSchemaProbe.h"

bool DbReadAhead::readRecords(QSqlDatabase& db, const QString& statement, const QString& idColumn, long net,
                              qint64 fromId, int count)
{
    netId = net;
    size = count;
    first = fromId;
    last = fromId;
    mRowOf.clear();
    std::unique_ptr<QSqlQuery> own;
    QSqlQuery& query = DbSchemaProbe::preparedStatement(db, statement, own);
    query.bindValue(QStringLiteral(":net"), qlonglong(net));
    query.bindValue(QStringLiteral(":first"), qlonglong(fromId));
    query.bindValue(QStringLiteral(":count"), count);
    query.exec();
    if (!records.readChecked(query))
        return false;
    const int column = records.column(idColumn);
    for (int row = 0; row < records.size(); ++row) {
        const qint64 id = DbRowValue::wholeOf(records.value(row, column));
        mRowOf.insert(id, row);
        last = std::max(last, id);
    }
    return true;
}
