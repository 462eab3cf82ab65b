// The workers handed one batch that are still inside it, counted down as each leaves it, so that
// the manager waits once for the last of them rather than in turn for each one's step permit: one
// wake a batch, by the last worker out, instead of one for every worker not yet done. The count
// is kept under its own mutex: the manager's return from the wait is ordered after every
// worker's leave, and with it after everything the workers wrote in the batch.
// Threads: open by the manager as it wakes the workers (with the step mutex held, so no worker
// can leave before), leave by each worker handed the batch as it leaves, waitUntilAllLeft by the
// manager alone. Header only: a source file of its own would move the library's unity batches
// (16 files each, in name order) and with them what the compiler inlines on the step path.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

class WorkersInBatch
{
public:
    WorkersInBatch() = default;
    WorkersInBatch(const WorkersInBatch&) = delete;
    WorkersInBatch& operator=(const WorkersInBatch&) = delete;

    // From now on n workers are inside the batch (below 0 counts as none).
    void open(int n)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mInside = n > 0 ? n : 0;
    }
    // One of them has left it; the last one out wakes the waiter. A leave with none inside counts
    // for nothing.
    void leave()
    {
        bool last;
        {
            std::lock_guard<std::mutex> guard(mMutex);
            if (mInside == 0)
                return;
            last = --mInside == 0;
        }
        // After the unlock: the woken manager takes the mutex without meeting this worker on it.
        if (last)
            mAllLeft.notify_one();
    }
    // Waits at most msecs until none is inside; true when none is.
    bool waitUntilAllLeft(int msecs)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mAllLeft.wait_for(lock, std::chrono::milliseconds(msecs > 0 ? msecs : 0), [&] { return mInside == 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mAllLeft;
    int mInside = 0; // guarded by mMutex
};
