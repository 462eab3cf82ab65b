// A between-batch pass cut into items that do not depend on each other (the due lamps of one signal
// controller, say), worked through by the manager and the driving workers it calls while they wait
// for the next batch. Items are taken in ascending order from one shared count, each by exactly one
// thread; which thread takes which item follows timing, so an item may write only what no other item
// of the pass reads or writes, and whatever depends on the order of the items is done by the manager
// once run() has returned. The caller works from the start; a helper woken late finds fewer items or
// none (the pass closed), so a pass never waits for a worker that does not come.
//
// Threads: run() is the manager's (one pass at a time), help() the driving workers', called when
// they take a ticket of the manager's call. run() returns once every item is done and no helper is
// inside the pass: nothing of the pass's work is read by a helper after that. Header only: a source
// file of its own would move the library's unity batches and with them what the compiler inlines on
// the step path.
#pragma once
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

#include "WakeSignal.h"

class HelperPass
{
public:
    // item: the item's number; slot: 0 for the manager, the helper's own number (from 1) otherwise.
    using Work = std::function<void(int item, int slot)>;

    // Works items [0, count) through on this thread and on the helpers call(helpers) wakes: as many
    // as there are items left to the others, at most helpers.
    template <typename Call> void run(int count, int helpers, const Work& work, Call call)
    {
        if (count <= 0)
            return;
        const int wanted = std::min(helpers, count - 1);
        if (wanted <= 0) {
            for (int i = 0; i < count; ++i)
                work(i, 0);
            return;
        }
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mpWork = &work;
            mCount = count;
            mNext.store(0, std::memory_order_relaxed);
            mbOpen = true;
        }
        call(wanted);
        take(0);
        std::unique_lock<std::mutex> lock(mMutex);
        mbOpen = false;
        // A helper still at its last item: the items are short, so it is looked at again a few
        // times before this thread sleeps until it is out.
        for (int spin = 0; spin < kSpinsBeforeSleep && mInside > 0; ++spin) {
            lock.unlock();
            __builtin_ia32_pause();
            lock.lock();
        }
        mOut.wait(lock, [this] { return mInside == 0; });
        mpWork = nullptr;
    }

    // A woken helper: works items while the pass is open; false when no pass was open.
    bool help(int slot)
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            if (!mbOpen)
                return false;
            ++mInside;
        }
        take(slot);
        bool last = false;
        {
            std::lock_guard<std::mutex> guard(mMutex);
            last = --mInside == 0 && !mbOpen;
        }
        if (last)
            mOut.notify_all();
        return true;
    }

private:
    static constexpr int kSpinsBeforeSleep = 256;

    void take(int slot)
    {
        // mpWork and mCount are set before the pass opens and stay until it has closed with nobody inside.
        for (int i = mNext.fetch_add(1, std::memory_order_relaxed); i < mCount;
             i = mNext.fetch_add(1, std::memory_order_relaxed))
            (*mpWork)(i, slot);
    }

    std::mutex mMutex;
    WakeSignal mOut;
    bool mbOpen = false; // guarded by mMutex
    int mInside = 0;     // guarded by mMutex: helpers inside take()
    const Work* mpWork = nullptr;
    int mCount = 0;
    std::atomic<int> mNext{0};
};
