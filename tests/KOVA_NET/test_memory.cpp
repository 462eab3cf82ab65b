// The block pool and the lock-guarded multi-hash, alone and under several threads.
#include <gtest/gtest.h>

#include <QPointF>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "MemPool.h"
#include "SafeHash.h"

namespace {

// The default of -1 tells a freshly constructed element from a reused one, and owner records which
// thread wrote to the node.
struct Payload
{
    int value = -1;
    long owner = 0;
};

} // namespace

TEST(MemPool, FirstBlockIsHandedOutFromItsLastNode)
{
    MemCache::MemPool<Payload> pool;
    EXPECT_EQ(pool.blockCount(), 0);
    MemCache::MemNode<Payload>* first = pool.acquireNode();
    MemCache::MemNode<Payload>* second = pool.acquireNode();
    EXPECT_EQ(pool.blockCount(), 1);
    // Node 999 first, then node 998 of the same array.
    EXPECT_EQ(second + 1, first);
    // A node that is handed out must carry no links to its neighbours in the pool.
    EXPECT_EQ(first->mpNext, nullptr);
    EXPECT_EQ(first->mpPrev, nullptr);
    EXPECT_EQ(first->mElement.value, -1); // fresh elements are default-constructed
    EXPECT_EQ(pool.inUseCount(), 2);
}

// Released elements are handed out again in reverse order and keep their contents. Callers must
// therefore set every field they rely on after acquire().
TEST(MemPool, ReleasedNodeComesBackFirstAsLeft)
{
    MemCache::MemPool<Payload> pool;
    Payload* a = pool.acquire();
    Payload* b = pool.acquire();
    a->value = 41;
    b->value = 42;
    pool.release(a);
    pool.release(b);
    Payload* again = pool.acquire();
    EXPECT_EQ(again, b);         // last in, first out
    EXPECT_EQ(again->value, 42); // not re-initialised
    EXPECT_EQ(pool.acquire(), a);
    // Two nodes were taken, returned and taken again: 2 - 2 + 2 = 2. Releasing null must not lower
    // that count.
    pool.release(nullptr); // ignored
    EXPECT_EQ(pool.inUseCount(), 2);
    // nodeOf() gets from an element's address back to the node around it. Reading 41 there also
    // shows that a kept its old value.
    EXPECT_EQ(MemCache::MemNode<Payload>::nodeOf(a)->mElement.value, 41);
}

TEST(MemPool, GrowsByBlocksOfAThousandAndClears)
{
    MemCache::MemPool<QPointF> pool;
    std::vector<QPointF*> taken;
    // A thousand elements use up the first block exactly, so the next acquire() is the one that
    // adds a second block.
    for (int i = 0; i < 1000; ++i)
        taken.push_back(pool.acquire());
    EXPECT_EQ(pool.blockCount(), 1);
    taken.push_back(pool.acquire());
    EXPECT_EQ(pool.blockCount(), 2);
    // The set drops duplicates, so equal sizes mean that all 1001 pointers differ, also across the
    // two blocks.
    EXPECT_EQ(std::set<QPointF*>(taken.begin(), taken.end()).size(), taken.size());
    for (QPointF* p : taken)
        pool.release(p);
    // The 1001 returned nodes and the 999 unused ones make exactly 2000. Without reuse, 1001 +
    // 2000 nodes would need four blocks.
    for (int i = 0; i < 2000; ++i)
        pool.acquire();
    EXPECT_EQ(pool.blockCount(), 2); // reused, no third block
    // The pool is cleared with 2000 elements still in use, and both counts drop to 0. Pointers
    // taken before are not used again, and the pool can grow afresh.
    pool.clear();
    EXPECT_EQ(pool.blockCount(), 0);
    EXPECT_EQ(pool.inUseCount(), 0);
    EXPECT_NE(pool.acquire(), nullptr);
    EXPECT_EQ(pool.blockCount(), 1);
}

TEST(MemPool, ThreadsNeverShareANode)
{
    MemCache::MemPool<Payload> pool;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 700;
    std::vector<std::vector<Payload*>> taken(kThreads);
    // A starting gate: each thread waits here until all have been created, so that their calls to
    // acquire() overlap instead of running one after another.
    std::atomic<bool> go{false};
    // The outer vector has its full size before the threads start and thread t touches only
    // taken[t], so these lists need no lock of their own.
    auto work = [&](int t) {
        while (!go.load())
            std::this_thread::yield();
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < kPerThread; ++i) {
                Payload* p = pool.acquire();
                p->owner = t;
                p->value = i;
                taken[t].push_back(p);
            }
            // Every node still carries what this thread wrote: nobody else got it.
            for (int i = 0; i < kPerThread; ++i)
                ASSERT_TRUE(taken[t][i]->owner == t && taken[t][i]->value == i);
            // The first two rounds give all nodes back, which lets them pass between threads. The
            // last round keeps them, so the lists can be compared across threads after the joins.
            if (round < 2) {
                for (Payload* p : taken[t])
                    pool.release(p);
                taken[t].clear();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    go = true;
    for (std::thread& th : threads)
        th.join();
    std::set<Payload*> all;
    for (const auto& list : taken)
        all.insert(list.begin(), list.end());
    // Had two threads been given the same node, the set would hold fewer than 8 * 700 = 5600
    // pointers.
    EXPECT_EQ(all.size(), size_t(kThreads * kPerThread));
    EXPECT_EQ(pool.inUseCount(), kThreads * kPerThread);
    // 5600 nodes fit in six blocks of 1000. A seventh would mean that the pool grew while it still
    // had free nodes.
    EXPECT_LE(pool.blockCount(), 6); // 5600 nodes in use at most at once
}

TEST(SafeHash, MultiValuedOperations)
{
    SafeHash<long, int> hash;
    EXPECT_TRUE(hash.isEmpty());
    hash.insert(1, 10);
    hash.insert(1, 11);
    hash.insert(2, 20);
    EXPECT_EQ(hash.size(), 3);
    EXPECT_EQ(hash.values(1), (QList<int>{11, 10})); // newest first
    EXPECT_EQ(hash.value(1), 11);
    EXPECT_EQ(hash.value(3, -1), -1);
    // Key 1 holds two values but is listed once. The list is sorted because a hash promises no
    // order.
    QList<long> keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<long>{1, 2}));
    EXPECT_TRUE(hash.contains(2));
    EXPECT_TRUE(hash.contains(1, 10));
    EXPECT_FALSE(hash.contains(1, 20));

    // insertUnique() refuses only an equal pair of key and value, so 12 still goes in under key 1.
    // insertIfKeyAbsent() refuses any value once the key exists, so 21 is dropped.
    EXPECT_FALSE(hash.insertUnique(1, 10));
    EXPECT_TRUE(hash.insertUnique(1, 12));
    EXPECT_FALSE(hash.insertIfKeyAbsent(2, 21));
    EXPECT_TRUE(hash.insertIfKeyAbsent(3, 30));
    EXPECT_EQ(hash.values(2), QList<int>{20});

    // remove() answers how many pairs went. Key 1 is left with 10 and 12, which takeAll() hands
    // over while removing the key.
    EXPECT_EQ(hash.remove(1, 11), 1);
    QList<int> taken = hash.takeAll(1);
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (QList<int>{10, 12}));
    EXPECT_FALSE(hash.contains(1));
    EXPECT_TRUE(hash.takeAll(99).isEmpty());

    // The callback gets the underlying hash and its result is passed back. Only 20 and 30 are left
    // at this point, hence 50.
    const int sum = hash.read([](const SafeHash<long, int>::Hash& h) {
        int s = 0;
        for (int v : h)
            s += v;
        return s;
    });
    EXPECT_EQ(sum, 50);
    hash.write([](SafeHash<long, int>::Hash& h) { h.insert(4, 40); });
    EXPECT_EQ(hash.remove(4), 1);

    // The pair 4/40 has just been removed, so the values of keys 2 and 3 remain. Taking them also
    // empties the hash.
    QList<int> everything = hash.takeEverything();
    std::sort(everything.begin(), everything.end());
    EXPECT_EQ(everything, (QList<int>{20, 30}));
    EXPECT_TRUE(hash.isEmpty());
    hash.insert(5, 50);
    hash.clear();
    EXPECT_EQ(hash.size(), 0);
}

TEST(SafeHash, ConcurrentWritersAndReaders)
{
    SafeHash<long, int> hash;
    constexpr int kWriters = 4;
    constexpr int kPerWriter = 2000;
    std::atomic<bool> writing{true};
    // Atomic because both readers may count at the same moment.
    std::atomic<long> misplaced{0};
    auto writer = [&](int w) {
        for (int i = 0; i < kPerWriter; ++i) {
            // Each writer has its own range of values, for example 2000 to 3999 for writer 1, but
            // the last digit is the key. All writers thus compete for the same ten keys without
            // sharing a value.
            const int value = w * kPerWriter + i;
            hash.insertUnique(value % 10, value);
            hash.insertUnique(value % 10, value); // the duplicate is refused
        }
    };
    auto reader = [&]() {
        while (writing.load()) {
            // Writers may insert between keys() and values(), so the readers expect no particular
            // count, only that each value they see belongs under its key.
            for (long key : hash.keys())
                for (int v : hash.values(key))
                    if (v % 10 != key)
                        ++misplaced;
            std::this_thread::yield();
        }
    };
    std::vector<std::thread> threads;
    for (int r = 0; r < 2; ++r)
        threads.emplace_back(reader);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back(writer, w);
    for (std::thread& t : writers)
        t.join();
    // The readers loop until this flag drops. It is cleared after the writers are done and before
    // the readers are joined, otherwise those joins would never return.
    writing = false;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(misplaced.load(), 0);
    // 4 * 2000 = 8000 pairs although each insert was tried twice, which makes 800 for each of the
    // ten keys.
    EXPECT_EQ(hash.size(), kWriters * kPerWriter);
    for (long key = 0; key < 10; ++key) {
        const QList<int> values = hash.values(key);
        EXPECT_EQ(values.size(), kWriters * kPerWriter / 10) << key;
        for (int v : values)
            EXPECT_EQ(v % 10, key);
    }
}

// All eight threads try the same 200 keys. Test and insert must be one step under the lock: if two
// threads could both find a key missing, both would insert, and the wins would exceed 200.
TEST(SafeHash, OnlyOneFirstValuePerKeyUnderRaces)
{
    SafeHash<int, int> hash;
    constexpr int kThreads = 8;
    std::atomic<int> won{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads are already
        // running.
        threads.emplace_back([&, t]() {
            for (int key = 0; key < 200; ++key)
                if (hash.insertIfKeyAbsent(key, t))
                    ++won;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(won.load(), 200);
    EXPECT_EQ(hash.size(), 200);
    for (int key = 0; key < 200; ++key)
        EXPECT_EQ(hash.values(key).size(), 1) << key;
}
