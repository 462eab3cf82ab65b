/*
 * Keeps, for each thread and connection name, how deeply its snapshot reads are nested and the
 * stores its readers filled. Which databases have had their rows checked is shared by all threads
 * instead, as a locked count per database, so that a loader on a cloned connection sees the mark
 * another thread made. The last end of a read drops its stores and takes back its mark.
 */
#include "DbReadSnapshot.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <mutex>

namespace {

struct DbSnapshotRead
{
    int depth = 0;
    QHash<QString, std::shared_ptr<void>> stores; // key -> store
    QString checkedDatabase;                      // the database whose rows this read checked
};

// The database a connection reads: a file, or a database of one server.
QString databaseOf(const QSqlDatabase& db)
{
    return QStringLiteral("%1|%2|%3|%4").arg(db.driverName(), db.hostName()).arg(db.port()).arg(db.databaseName());
}

// Databases with checked reads underway, each with their number (all threads).
struct CheckedDatabases
{
    std::mutex mutex;
    QHash<QString, int> reads;
};

CheckedDatabases& checkedDatabases()
{
    static CheckedDatabases checked;
    return checked;
}

void uncheck(const QString& database)
{
    if (database.isEmpty())
        return;
    CheckedDatabases& checked = checkedDatabases();
    std::lock_guard<std::mutex> lock(checked.mutex);
    // Several reads may have marked the same database; it stays checked until the last of them
    // ends.
    if (--checked.reads[database] <= 0)
        checked.reads.remove(database);
}

// Per thread, by connection name.
QHash<QString, DbSnapshotRead>& dbSnapshotReads()
{
    thread_local QHash<QString, DbSnapshotRead> reads;
    return reads;
}

} // namespace

std::atomic<int> DbReadSnapshot::sReadsUnderway{0};

void DbReadSnapshot::begin(const QSqlDatabase& db)
{
    ++dbSnapshotReads()[db.connectionName()].depth;
    ++sReadsUnderway;
}

void DbReadSnapshot::end(const QSqlDatabase& db)
{
    // Must run on the thread that called begin: the table is thread-local, and elsewhere nothing
    // is found and no count changes.
    auto& reads = dbSnapshotReads();
    const auto it = reads.find(db.connectionName());
    if (it == reads.end())
        return;
    --sReadsUnderway;
    if (--it->depth <= 0) {
        uncheck(it->checkedDatabase);
        reads.erase(it);
    }
}

bool DbReadSnapshot::anyActive()
{
    return sReadsUnderway.load() > 0;
}

bool DbReadSnapshot::active(const QSqlDatabase& db)
{
    return dbSnapshotReads().contains(db.connectionName());
}

void DbReadSnapshot::forget(const QSqlDatabase& db)
{
    auto& reads = dbSnapshotReads();
    const auto it = reads.find(db.connectionName());
    if (it != reads.end())
        it->stores.clear();
}

void DbReadSnapshot::markRowsChecked(const QSqlDatabase& db)
{
    auto& reads = dbSnapshotReads();
    const auto it = reads.find(db.connectionName());
    // One mark per read, however often it is asked for, because the end takes back just one.
    if (it == reads.end() || !it->checkedDatabase.isEmpty())
        return;
    it->checkedDatabase = databaseOf(db);
    CheckedDatabases& checked = checkedDatabases();
    std::lock_guard<std::mutex> lock(checked.mutex);
    ++checked.reads[it->checkedDatabase];
}

bool DbReadSnapshot::rowsChecked(const QSqlDatabase& db)
{
    CheckedDatabases& checked = checkedDatabases();
    std::lock_guard<std::mutex> lock(checked.mutex);
    return checked.reads.contains(databaseOf(db));
}

std::shared_ptr<void>* DbReadSnapshot::slotOf(const QSqlDatabase& db, const char* key)
{
    auto& reads = dbSnapshotReads();
    const auto it = reads.find(db.connectionName());
    if (it == reads.end())
        return nullptr;
    // The slot is created empty on first use, and the caller fills it. What it holds lives until
    // forget or the last end.
    return &it->stores[QString::fromLatin1(key)];
}

int DbReadSnapshot::nextReadAhead(int lastSize, int used)
{
    constexpr int kSmallest = 32;
    constexpr int kLargest = 512;
    // A first fetch gives 32. With 16 of 32 used the next is 64, with 15 it is 32 again; from 512
    // it stays at 512.
    if (lastSize <= 0 || used * 2 < lastSize)
        return kSmallest;
    return std::min(lastSize * 2, kLargest);
}
