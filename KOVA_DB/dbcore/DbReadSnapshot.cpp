#include "DbReadSnapshot.h"

#include <QHash>
#include <QString>

#include <algorithm>

namespace {

struct DbSnapshotRead
{
    int depth = 0;
    QHash<QString, std::shared_ptr<void>> stores; // key -> store
};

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
    auto& reads = dbSnapshotReads();
    const auto it = reads.find(db.connectionName());
    if (it == reads.end())
        return;
    --sReadsUnderway;
    if (--it->depth <= 0)
        reads.erase(it);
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

std::shared_ptr<void>* DbReadSnapshot::slotOf(const QSqlDatabase& db, const char* key)
{
    auto& reads = dbSnapshotReads();
    const auto it = reads.find(db.connectionName());
    if (it == reads.end())
        return nullptr;
    return &it->stores[QString::fromLatin1(key)];
}

int DbReadSnapshot::nextReadAhead(int lastSize, int used)
{
    constexpr int kSmallest = 32;
    constexpr int kLargest = 512;
    if (lastSize <= 0 || used * 2 < lastSize)
        return kSmallest;
    return std::min(lastSize * 2, kLargest);
}
