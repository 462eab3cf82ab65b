#include "DbReadAhead.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>

#include "DbRowValue.h"
#include "DbSchemaProbe.h"

namespace {

bool heldAsWhole(const QVariant& value)
{
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return !value.isNull();
    default:
        return false;
    }
}

} // namespace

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
        const QVariant value = records.value(row, column);
        const qint64 id = DbRowValue::wholeOf(value);
        // An id held as a real or a text (SQLite keeps what it was given) compares otherwise in
        // the statements of the record's parts than its whole-number reading does.
        if (mRowOf.contains(id) || !heldAsWhole(value))
            ordered = false;
        mRowOf.insert(id, row);
        last = std::max(last, id);
    }
    return true;
}
