/*
 * Gathers values in one flat list, row after row, and sends them as a multi-row insert whenever a
 * full statement's worth is there. The caller must call finish for the rest, since destroying the
 * batch writes nothing. After a failure, later values are taken and dropped.
 */
#include "DbRowBatch.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>

#include "DbFailureList.h"
#include "DbSchemaProbe.h"

namespace {
// Bound values per statement: SQLite's smallest placeholder limit, and well below the
// server's; larger statements gain little.
constexpr int kDbRowBatchMaxValues = 999;
} // namespace

DbRowBatch::DbRowBatch(QSqlDatabase& db, const QString& table, const QStringList& columns)
    : mDb(db), mColumns(std::max(1, static_cast<int>(columns.size())))
{
    mHead = QStringLiteral("insert into %1(%2) values").arg(table, columns.join(QStringLiteral(", ")));
    QStringList marks;
    for (int i = 0; i < mColumns; ++i)
        marks << QStringLiteral("?");
    mRow = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    // With 4 columns this is 249 rows, or 996 values; a table wider than the limit still gets one
    // row per statement.
    mRowsPerStatement = std::max(1, kDbRowBatchMaxValues / mColumns);
    mValues.reserve(mRowsPerStatement * mColumns);
}

DbRowBatch& DbRowBatch::operator<<(const QVariant& value)
{
    mValues.append(value);
    if (mValues.size() == mRowsPerStatement * mColumns)
        write(mRowsPerStatement);
    return *this;
}

bool DbRowBatch::finish()
{
    // Counts whole rows only, so the last row must be complete before this call.
    if (!mValues.isEmpty())
        write(mValues.size() / mColumns);
    return mOk;
}

bool DbRowBatch::write(int rows)
{
    if (mOk && rows > 0) {
        QString text = mHead;
        text.reserve(mHead.size() + rows * (mRow.size() + 2));
        for (int i = 0; i < rows; ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            text += mRow;
        }
        std::unique_ptr<QSqlQuery> own;
        // Full statements share one text, so a kept prepared statement serves them all; only the
        // shorter last one differs.
        QSqlQuery& query = DbSchemaProbe::preparedStatement(mDb, text, own);
        const int count = rows * mColumns;
        for (int i = 0; i < count; ++i)
            query.bindValue(i, mValues.at(i));
        query.exec();
        mOk = DbFailureList::validateQuery(query);
    }
    // Cleared after a failure too, so that the list never outgrows one statement.
    mValues.clear();
    return mOk;
}
