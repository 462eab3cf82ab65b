/*
 * Keeps owned structures in a multi-value hash behind a read-write lock: lookups share it, changes
 * take it alone. A pointer handed out is valid until its key is removed or the table destroyed.
 */
#include "RoutingLCTable.h"

#include <mutex>

RoutingLCTable::~RoutingLCTable()
{
    qDeleteAll(mhLCStruct);
}

QList<long> RoutingLCTable::keys() const
{
    std::shared_lock<std::shared_mutex> guard(mLock);
    return mhLCStruct.uniqueKeys();
}

void RoutingLCTable::insert(long key, LCStruct* lcStruct)
{
    std::unique_lock<std::shared_mutex> guard(mLock);
    mhLCStruct.insert(key, lcStruct);
}

LCStruct* RoutingLCTable::value(long key) const
{
    std::shared_lock<std::shared_mutex> guard(mLock);
    return mhLCStruct.value(key, nullptr);
}

QList<LCStruct*> RoutingLCTable::values(long key) const
{
    std::shared_lock<std::shared_mutex> guard(mLock);
    return mhLCStruct.values(key);
}

void RoutingLCTable::removeAndDestroy(long key)
{
    QList<LCStruct*> removed;
    {
        // Collecting and removing under one lock leaves no moment for an insert between them.
        std::unique_lock<std::shared_mutex> guard(mLock);
        removed = mhLCStruct.values(key);
        mhLCStruct.remove(key);
    }
    qDeleteAll(removed);
}
