// The recorded states of one lamp during a run, oldest first: pool nodes from
// gLampStatusMemPool chained under the chain's own lock. The lamp appends from the simulation
// manager thread; the result writer copies and releases the chain. Any thread.
#pragma once
#include <QList>
#include <QPointF>

#include <shared_mutex>

#include "KovaNetGlobal.h"
#include "LampStatus.h"
#include "MemPool.h"

class KOVA_NET_EXPORT LampStatusChain
{
public:
    using Node = MemCache::MemNode<LampStatus>;

    LampStatusChain() = default;
    ~LampStatusChain();
    LampStatusChain(const LampStatusChain&) = delete;
    LampStatusChain& operator=(const LampStatusChain&) = delete;

    // A node from the pool for the caller to fill, then append.
    static Node* acquire();
    // The position part of a state: the lamp's position in scene pixels (z always 0) and in
    // metres (y up, z from the lamp's z value), at the open network's scale.
    static void fillPlace(LampStatus& status, QPointF pos, double zValue);
    void append(Node* node);
    int count() const;
    QList<LampStatus> list() const;
    // Gives every node back to the pool; the chain ends empty.
    void release();

private:
    mutable std::shared_mutex mLock;
    int miCount = 0;
    Node* mpFirst = nullptr;
    Node* mpLast = nullptr;
};
