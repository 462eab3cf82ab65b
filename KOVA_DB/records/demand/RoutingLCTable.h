// The lane-change structures of one route of a decision point, by key, with the
// read-write lock that guards them (several simulation threads read them). Owns the
// structures. Owned by its decision point.
#pragma once
#include <QList>
#include <QMultiHash>

#include <shared_mutex>

#include "KovaDbGlobal.h"
#include "LCStruct.h"

class KOVA_DB_EXPORT RoutingLCTable
{
public:
    RoutingLCTable() = default;
    RoutingLCTable(const RoutingLCTable&) = delete;
    RoutingLCTable& operator=(const RoutingLCTable&) = delete;
    // Destroys the structures still held.
    ~RoutingLCTable();

    // Distinct keys, under the read lock.
    QList<long> keys() const;
    // Adds a structure (taken over) under the key, under the write lock.
    void insert(long key, LCStruct* lcStruct);
    // The structure stored last under the key (null when none), under the read lock.
    LCStruct* value(long key) const;
    // All structures under the key, newest first, under the read lock.
    QList<LCStruct*> values(long key) const;
    // Removes the key with all its structures under the write lock and destroys them after
    // releasing it.
    void removeAndDestroy(long key);

    mutable std::shared_mutex mLock;
    QMultiHash<long, LCStruct*> mhLCStruct;
};
