// The rows of records of consecutive ids of one network that a reader fetched in one go:
// the records' own rows, and whatever rows of their parts the reader adds in a subclass.
// Inside a network read a reader keeps one per thread and connection (DbReadSnapshot) and
// builds many records from it; outside one it holds a single record.
#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include "DbReadSnapshot.h"
#include "DbRowSet.h"
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbReadAhead
{
public:
    long netId = 0;
    qint64 first = 0; // every record row of an id in [first, last] is held
    qint64 last = -1;
    int size = 0; // record rows asked for
    int used = 0; // records built from the rows
    // False when the held rows could differ from what each record's own statement gives: a
    // record id that repeats, or rows whose order the statements leave to the engine (equal
    // sort keys), as a damaged or foreign database may hold. Each record of such a window is
    // read with a window of its own (the statements the reader runs outside a network read),
    // so that it gets the same rows in the same order. Deciding this needs no statement of
    // its own: on a server a failed statement would end the network read's transaction.
    bool ordered = true;
    DbRowSet records;

    bool covers(long net, qint64 id) const { return netId == net && first <= id && id <= last; }
    // The held row of the record, -1 when the network has no such record.
    int rowOf(qint64 id) const { return mRowOf.value(id, -1); }
    // Runs statement (placeholders :net, :first and :count: at most count records of the
    // network from id first on, ordered by id) and holds its rows, idColumn naming the id in
    // lower case. False (recorded) when the statement failed; an id that repeats or is not
    // held as a whole number clears ordered.
    bool readRecords(QSqlDatabase& db, const QString& statement, const QString& idColumn, long net, qint64 fromId,
                     int count);

    // The rows holding id for a reader of records of kind Rows (a subclass): inside a network
    // read the calling thread's rows kept under key, fetched anew by load(rows, size) when
    // they do not cover id (size from DbReadSnapshot::nextReadAhead); outside one single,
    // fetched for one record. Kept rows that are not ordered give way to single, fetched
    // for this record alone. Null when load failed (recorded by load).
    template <class Rows, class Load>
    static Rows* holding(QSqlDatabase& db, const char* key, Rows& single, long net, qint64 id, Load load)
    {
        Rows* rows = DbReadSnapshot::store<Rows>(db, key);
        if (rows && rows->covers(net, id)) {
            ++rows->used;
            return rows->ordered ? rows : alone(single, load);
        }
        const int size = rows ? DbReadSnapshot::nextReadAhead(rows->size, rows->used) : 1;
        if (!rows)
            rows = &single;
        *rows = Rows();
        if (!load(*rows, size)) {
            *rows = Rows();
            return nullptr;
        }
        rows->used = 1;
        return rows->ordered || rows == &single ? rows : alone(single, load);
    }

private:
    // single fetched for one record, as outside a network read.
    template <class Rows, class Load> static Rows* alone(Rows& single, Load& load)
    {
        single = Rows();
        if (!load(single, 1)) {
            single = Rows();
            return nullptr;
        }
        single.used = 1;
        return &single;
    }

    QHash<qint64, int> mRowOf;
};
