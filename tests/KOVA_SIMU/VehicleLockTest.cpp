// The lock of a vehicle's own records: who may take it while it is free, read or written, and
// under several threads a writer's two-field change is never seen half done and none is lost.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "VehicleLock.h"

namespace vehicle_lock_test {

TEST(VehicleLockTest, WritersExcludeEveryoneAndReadersOnlyWriters)
{
    enum class Held { Nothing, OneReader, TwoReaders, Writer };
    struct Case
    {
        Held held;
        bool writerMayTake;
        bool readerMayTake;
    };
    const Case cases[] = {
        {Held::Nothing, true, true},
        {Held::OneReader, false, true},
        {Held::TwoReaders, false, true},
        {Held::Writer, false, false},
    };
    for (const Case& c : cases) {
        VehicleLock lock;
        int readers = 0;
        if (c.held == Held::Writer)
            lock.lock();
        for (int i = c.held == Held::OneReader ? 1 : c.held == Held::TwoReaders ? 2 : 0; i > 0; --i, ++readers)
            lock.lock_shared();
        const int held = int(c.held);
        const bool writer = lock.try_lock();
        EXPECT_EQ(writer, c.writerMayTake) << held;
        if (writer)
            lock.unlock();
        const bool reader = lock.try_lock_shared();
        EXPECT_EQ(reader, c.readerMayTake) << held;
        if (reader)
            lock.unlock_shared();
        // Let go of what was held: the lock is free again.
        if (c.held == Held::Writer)
            lock.unlock();
        for (; readers > 0; --readers)
            lock.unlock_shared();
        EXPECT_TRUE(lock.try_lock()) << held;
        lock.unlock();
    }
}

TEST(VehicleLockTest, ReadersNeverSeeAWriteHalfDoneAndNoWriteIsLost)
{
    VehicleLock lock;
    long first = 0, second = 0; // changed together under the lock
    constexpr int kWrites = 20000;
    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w)
        threads.emplace_back([&] {
            for (int i = 0; i < kWrites; ++i) {
                std::unique_lock<VehicleLock> guard(lock);
                ++first;
                ++second;
            }
        });
    for (int r = 0; r < 2; ++r)
        threads.emplace_back([&] {
            while (writing.load()) {
                std::shared_lock<VehicleLock> guard(lock);
                if (first != second)
                    torn.fetch_add(1);
            }
        });
    threads[0].join();
    threads[1].join();
    writing.store(false);
    threads[2].join();
    threads[3].join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(first, 2 * kWrites);
    EXPECT_EQ(second, 2 * kWrites);
}

} // namespace vehicle_lock_test
