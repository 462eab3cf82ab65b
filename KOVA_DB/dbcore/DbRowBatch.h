// Rows of one table written with multi-row inserts: the rows are gathered and sent many to
// a statement ("insert into T(a, b) values(?, ?), (?, ?), ..."), every value bound through
// a generated placeholder. A server answers each statement in a round trip of its own, so
// a batch of thousands of rows costs tens of statements instead of thousands. Statements
// stay within the placeholder limit of either engine (999 on SQLite). Under a schema-probe
// hold (DbSchemaProbe::hold) each statement text is prepared once per connection.
// The rows go in the order added; a failed statement is recorded in the failure list, and
// the batch writes nothing after it.
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbRowBatch
{
public:
    // table and columns are fixed names of the caller (placed into the statement as they are).
    DbRowBatch(QSqlDatabase& db, const QString& table, const QStringList& columns);
    DbRowBatch(const DbRowBatch&) = delete;
    DbRowBatch& operator=(const DbRowBatch&) = delete;

    // Appends one value of the current row; a row is complete after one value per column.
    // A full statement's worth of rows is written at once.
    DbRowBatch& operator<<(const QVariant& value);
    // Writes the rows still held; true when every statement of the batch succeeded.
    bool finish();
    bool ok() const { return mOk; }

private:
    bool write(int rows);

    QSqlDatabase& mDb;
    QString mHead; // "insert into T(a, b) values"
    QString mRow;  // "(?, ?)"
    int mColumns;
    int mRowsPerStatement;
    QVector<QVariant> mValues;
    bool mOk = true;
};
