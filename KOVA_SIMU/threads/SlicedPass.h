// A between-batch pass cut into slices that do not depend on each other (each writes only what is
// its own, and nothing the others read), run by the manager and the driving workers that wait for
// the next batch: every slice runs exactly once, on whichever thread takes it first. What the
// slices compute cannot depend on who runs them, so a pass gives the same results on any number of
// threads; whatever must keep an order (a shared list, a table) is written by the caller afterwards,
// in that order, from what the slices left.
//
// Threads: run() is the manager's, and it returns only once every slice is done and no helper is
// inside the pass, so everything the slices wrote is visible to it (the pass's mutex orders each
// helper's leave before the return). help() is called by the driving workers while they wait for
// the next batch (VehicleDrivingManagerTask::waitForWake): it takes slices of the open pass until
// none is left, and returns at once when no pass is open. Header only: a source file of its own
// would move the library's unity batches and with them what the compiler inlines on the step path.
#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class SlicedPass
{
public:
    using Work = std::function<void(int slice)>;

    SlicedPass() = default;
    SlicedPass(const SlicedPass&) = delete;
    SlicedPass& operator=(const SlicedPass&) = delete;

    // Runs work(s) for every s of [0, count), on the calling thread and on the threads called
    // through announce(n) (n more threads are to call help(); at most `helpers`, and one fewer than
    // the slices). Without helpers, or with a single slice, the calling thread runs them in order.
    void run(int count, const Work& work, int helpers, const std::function<void(int count)>& announce)
    {
        if (count <= 0)
            return;
        const int called = std::min(helpers, count - 1);
        if (called <= 0 || !announce) {
            for (int s = 0; s < count; ++s)
                work(s);
            return;
        }
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mpWork = &work;
            mCount = count;
            mNext.store(0, std::memory_order_relaxed);
            mbOpen = true;
        }
        announce(called);
        takeSlices(work, count);
        std::unique_lock<std::mutex> lock(mMutex);
        // Every slice is taken: a helper still inside runs its last one.
        mbOpen = false;
        mAllOut.wait(lock, [this] { return mInside == 0; });
        mpWork = nullptr;
        ++mPasses;
    }

    // A helper's share: slices of the open pass until none is left; nothing when none is open.
    void help()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mbOpen)
            return;
        ++mInside;
        const Work* work = mpWork;
        const int count = mCount;
        lock.unlock();
        const int taken = takeSlices(*work, count);
        lock.lock();
        mHelperSlices += taken;
        const bool last = --mInside == 0;
        lock.unlock();
        if (last)
            mAllOut.notify_one();
    }

    // The passes run with helpers so far, and the slices the helpers ran in them (calling thread
    // of run(), between passes; for tests and benchmarks).
    long long passesShared() const { return mPasses; }
    long long helperSlices() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mHelperSlices;
    }

private:
    // Runs slices until none is left; returns how many this thread ran.
    int takeSlices(const Work& work, int count)
    {
        int taken = 0;
        for (int s = mNext.fetch_add(1, std::memory_order_relaxed); s < count;
             s = mNext.fetch_add(1, std::memory_order_relaxed)) {
            work(s);
            ++taken;
        }
        return taken;
    }

    mutable std::mutex mMutex;
    std::condition_variable mAllOut; // the last helper left the pass
    // Guarded by mMutex.
    bool mbOpen = false;
    int mInside = 0; // helpers inside the pass
    const Work* mpWork = nullptr;
    int mCount = 0;
    long long mHelperSlices = 0;
    // The next slice to take; reset while no helper is inside.
    std::atomic<int> mNext{0};
    long long mPasses = 0; // the calling thread's
};
