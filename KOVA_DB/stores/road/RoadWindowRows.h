// The rows of many links of a single-network database read in one go, for the link reader
// inside a network read on SQLite: one statement per table over a window of consecutive link
// ids instead of seven statements per link. The reader builds each link from the held rows
// exactly as from its own statements; a window whose rows could come out in another order
// than the per-link statements give (equal sort keys), whose ids are not plain whole numbers,
// or whose statements fail is not used, and its links are read link by link as before (so
// that a failure is recorded as the per-link statements record it). Connectors and connector
// areas are read the same way. Internal to KOVA_DB,
// kept per thread and connection (DbReadSnapshot).
#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <limits>

#include "DbReadSnapshot.h"
#include "DbRowValue.h"
#include "RoadRows.h"

namespace dbioroad {

// Every row of one select, columns found by name as DbRowColumns finds them (letter case
// ignored, the last of a repeated name).
class HeldRows
{
public:
    // Holds the rows of an executed select; false when it failed (nothing recorded).
    bool read(QSqlQuery& query)
    {
        mIndex.clear();
        mValues.clear();
        mColumns = 0;
        if (!query.isActive())
            return false;
        const QSqlRecord record = query.record();
        mColumns = record.count();
        for (int i = 0; i < mColumns; ++i)
            mIndex.insert(record.fieldName(i).toLower(), i);
        while (query.next())
            for (int i = 0; i < mColumns; ++i)
                mValues.append(query.value(i));
        const bool ok = !query.lastError().isValid();
        query.finish();
        return ok;
    }
    int size() const { return mColumns == 0 ? 0 : mValues.size() / mColumns; }
    int column(const QString& name) const { return mIndex.value(name.toLower(), -1); }
    QVariant value(int row, int column) const { return column < 0 ? QVariant() : mValues.at(row * mColumns + column); }
    QVariant value(int row, const QString& name) const { return value(row, column(name)); }

private:
    QHash<QString, int> mIndex;
    int mColumns = 0;
    QVector<QVariant> mValues;
};

// One held row read as the readers read a row of their own statement (DbRowColumns).
struct HeldRow
{
    const HeldRows& rows;
    int row;
    QVariant value(const QString& name) const { return rows.value(row, name); }
    QString text(const QString& name) const { return value(name).toString(); }
    double real(const QString& name) const { return value(name).toDouble(); }
    qint64 whole(const QString& name) const { return DbRowValue::wholeOf(value(name)); }
    bool flag(const QString& name) const { return DbRowValue::flagOf(value(name)); }
};

// The range of record ids a window holds and how it was used.
struct WindowRange
{
    qint64 first = 0; // the window holds every record row of an id in [first, last]
    qint64 last = -1;
    int size = 0; // record rows asked for
    int used = 0; // records read from the window
    bool usable = false;

    bool covers(qint64 id) const { return first <= id && id <= last; }
};

struct LinkWindowRows : WindowRange
{
    RoadColumns optional; // of the tables when the window was read
    HeldRows links;
    QHash<qint64, int> linkRow;
    HeldRows vertices;
    QHash<qint64, QVector<int>> verticesOf; // by link
    QHash<qint64, QString> nodeNames;       // of the first row of each node id
    HeldRows lanes;
    QHash<qint64, QVector<int>> lanesOf; // by link
    HeldRows vehicles;
    QHash<qint64, QVector<int>> vehiclesOf; // by lane
    HeldRows changes;
    QHash<qint64, QVector<int>> changesOf;
    HeldRows speeds;
    QHash<qint64, QVector<int>> speedsOf;
};

// A whole number held as one: SQLite hands integers over as such; anything else (a real, a
// text, NULL) may compare otherwise in a statement than its whole-number reading does.
inline bool plainWhole(const QVariant& value, qint64& out)
{
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        out = value.toLongLong();
        return !value.isNull();
    default:
        return false;
    }
}

// Rows by the whole-number value of a column, in row order; false when two neighbouring rows
// of one key have equal sort values (their order would be the engine's choice) or a key is
// not a plain whole number.
inline bool groupRows(const HeldRows& rows, const QString& keyColumn, const QStringList& sortColumns,
                      QHash<qint64, QVector<int>>& out)
{
    out.clear();
    const int key = rows.column(keyColumn);
    QVector<int> sort;
    for (const QString& name : sortColumns)
        sort.append(rows.column(name));
    qint64 previousKey = 0;
    for (int row = 0; row < rows.size(); ++row) {
        qint64 id = 0;
        if (!plainWhole(rows.value(row, key), id))
            return false;
        if (row > 0 && id == previousKey && !sort.isEmpty()) {
            bool tied = true;
            for (int column : qAsConst(sort)) {
                const QVariant a = rows.value(row - 1, column);
                const QVariant b = rows.value(row, column);
                if (!((a.isNull() && b.isNull()) || (!a.isNull() && !b.isNull() && a == b))) {
                    tied = false;
                    break;
                }
            }
            if (tied)
                return false;
        }
        previousKey = id;
        out[id].append(row);
    }
    return true;
}

} // namespace dbioroad

namespace dbioroad {

// The same for connectors: their rows, barred vehicle types and lane connectors.
struct ConnectorWindowRows : WindowRange
{
    RoadColumns optional;
    HeldRows connectors;
    QHash<qint64, int> connectorRow;
    HeldRows barred;
    QHash<qint64, QVector<int>> barredOf; // by connector
    HeldRows laneConnectors;
    QHash<qint64, QVector<int>> laneConnectorsOf;
};

// Reads the rows of up to count records of table from id first on into rows, keyed by
// idColumn (lower case) in rowOf, and sets [first, last]; false when the select fails or an
// id is not a plain whole number or repeats. ids gets the ids read.
inline bool readWindowRecords(QSqlDatabase& db, const QString& statement, const QString& idColumn, qint64 first,
                              int count, HeldRows& rows, QHash<qint64, int>& rowOf, qint64& last, QStringList& ids)
{
    last = first - 1;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(statement);
    query.bindValue(QStringLiteral(":first"), first);
    query.bindValue(QStringLiteral(":count"), count);
    if (!query.exec() || !rows.read(query))
        return false;
    const int column = rows.column(idColumn);
    for (int row = 0; row < rows.size(); ++row) {
        qint64 id = 0;
        if (!plainWhole(rows.value(row, column), id) || id < first || id <= last || rowOf.contains(id))
            return false;
        rowOf.insert(id, row);
        last = id;
        ids << QString::number(id);
    }
    // Fewer rows than asked for: no record row lies beyond the last one.
    if (rows.size() < count)
        last = std::numeric_limits<qint64>::max();
    return true;
}

// Runs a select of the held rows (no bound value); false, nothing recorded, when it fails.
inline bool readHeldRows(QSqlDatabase& db, const QString& text, HeldRows& rows)
{
    QSqlQuery statement(db);
    statement.setForwardOnly(true);
    return statement.exec(text) && rows.read(statement);
}

// The window of kind Window holding id inside a network read on SQLite, kept under key and
// fetched anew by load(window) when the last one does not hold it (prepare(window) runs on
// the emptied window first); null where the reader runs its own statements (outside a
// network read, other drivers, a window load refused).
template <class Window, class Prepare, class Load>
Window* heldWindowPrepared(QSqlDatabase& db, const char* key, qint64 id, Prepare prepare, Load load)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    Window* window = DbReadSnapshot::store<Window>(db, key);
    if (!window)
        return nullptr;
    if (!window->covers(id)) {
        const int size = DbReadSnapshot::nextReadAhead(window->size, window->used);
        *window = Window();
        window->size = size;
        prepare(*window);
        window->first = id;
        window->usable = load(*window);
        if (!window->usable) {
            // The records of its range are read one by one; the next window begins after it.
            window->first = id;
            window->last = std::max<qint64>(id, window->last);
        }
    }
    ++window->used;
    return window->usable ? window : nullptr;
}

// The same for a window that also holds the optional columns of its tables.
template <class Window, class Load>
Window* heldWindow(QSqlDatabase& db, const char* key, qint64 id, RoadColumns::Tables tables, Load load)
{
    return heldWindowPrepared<Window>(
        db, key, id, [&db, tables](Window& window) { window.optional = RoadColumns::probe(db, tables); }, load);
}

// The rows of consecutive connector areas.
struct ConnectorAreaWindowRows : WindowRange
{
    HeldRows areas;
    QHash<qint64, int> areaRow;
};

} // namespace dbioroad
