// The read-write lock of a vehicle's own records (its neighbour and virtual-neighbour records and
// its speed-and-position history). The thread that steps the vehicle writes them several times
// in every step; other threads read them now and then. Uncontended, a lock or an unlock here is
// one atomic operation on one word, where a std::shared_mutex calls into the thread library for
// each; a thread that must wait yields until the holder lets go (the lock is held for a copy of a
// record or the change of a few samples). No writer waits for readers that keep coming: readers are
// rare and brief. It meets the standard's SharedMutex requirements, so std::unique_lock and
// std::shared_lock take it.
#pragma once
#include <atomic>
#include <thread>

class VehicleLock
{
public:
    VehicleLock() = default;
    VehicleLock(const VehicleLock&) = delete;
    VehicleLock& operator=(const VehicleLock&) = delete;

    void lock()
    {
        while (!try_lock())
            std::this_thread::yield();
    }
    bool try_lock()
    {
        int expected = 0;
        return mState.compare_exchange_strong(expected, kWriting, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void unlock() { mState.store(0, std::memory_order_release); }

    void lock_shared()
    {
        while (!try_lock_shared())
            std::this_thread::yield();
    }
    bool try_lock_shared()
    {
        int readers = mState.load(std::memory_order_relaxed);
        while (readers != kWriting)
            if (mState.compare_exchange_weak(readers, readers + 1, std::memory_order_acquire,
                                             std::memory_order_relaxed))
                return true;
        return false;
    }
    void unlock_shared() { mState.fetch_sub(1, std::memory_order_release); }

private:
    static constexpr int kWriting = -1; // else the number of readers
    std::atomic<int> mState{0};
};
