// A condition variable for waits on a predicate guarded by a std::mutex, as std::condition_variable
// is used with one, whose notify never waits for the threads it wakes. glibc's condition variable
// can put a notifying thread to sleep until the waiters an earlier notify woke have run (its two
// groups of waiters change over only once the older one has left): the manager, waking its
// workers after every batch and calling helpers within it, then sleeps until the woken threads
// get a core, which on a busy machine is the larger part of its wake. Here a notify is an atomic
// increment and, when a thread sleeps on it, one futex wake; it returns at once.
//
// How no wake is lost: a waiter checks the predicate and reads the sequence number with the mutex
// held; a notifier changes what the predicate reads with the mutex held and bumps the number
// after. So either the waiter sees the change, or the number it read is older than the notify's
// and its sleep on that number returns (the kernel compares it before sleeping). The notifier
// skips the system call when nobody is counted asleep: a waiter counts itself before its sleep,
// so one the notifier did not count compares after the bump and does not sleep.
//
// Threads: any, as a std::condition_variable. Wakes may be spurious (the predicate is looked at
// again). Header only: a source file of its own would move the library's unity batches (16 files
// each, in name order) and with them what the compiler inlines on the step path.
#pragma once
#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#else
#include <condition_variable>
#endif

class WakeSignal
{
public:
    WakeSignal() = default;
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // With lock held (on the mutex that guards what ready reads): returns, with lock held, once
    // ready() is true.
    template <typename Ready> void wait(std::unique_lock<std::mutex>& lock, Ready ready)
    {
#if defined(__linux__)
        while (!ready()) {
            mSleepers.fetch_add(1);
            const std::uint32_t seen = mSequence.load();
            lock.unlock();
            syscall(SYS_futex, &mSequence, FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
            mSleepers.fetch_sub(1);
            lock.lock();
        }
#else
        mCondition.wait(lock, ready);
#endif
    }
    // After what a waiter's predicate reads was changed under its mutex (held or not).
    void notify_one()
    {
        notify(1);
    }
    void notify_all()
    {
        notify(INT_MAX);
    }

private:
    void notify(int threads)
    {
#if defined(__linux__)
        mSequence.fetch_add(1);
        if (mSleepers.load() > 0)
            syscall(SYS_futex, &mSequence, FUTEX_WAKE_PRIVATE, threads, nullptr, nullptr, 0);
#else
        if (threads == 1)
            mCondition.notify_one();
        else
            mCondition.notify_all();
#endif
    }

#if defined(__linux__)
    // The futex word: a std::atomic of 32 bits has the layout of its value on this platform.
    std::atomic<std::uint32_t> mSequence{0};
    std::atomic<int> mSleepers{0}; // waiters between their look at the sequence and their wake
#else
    std::condition_variable mCondition;
#endif
};
