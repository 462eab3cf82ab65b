// The step semaphore of one worker thread: the worker releases one permit for every finished
// cycle, the manager takes one per batch. Built on standard-library locks so that thread
// checkers see the hand-over between the two threads. Any thread.
#pragma once
#include <condition_variable>
#include <mutex>

#include "KovaSimuGlobal.h"

class KOVA_SIMU_EXPORT StepSemaphore
{
public:
    StepSemaphore() = default;
    StepSemaphore(const StepSemaphore&) = delete;
    StepSemaphore& operator=(const StepSemaphore&) = delete;

    // Adds n permits (n below 1 adds none) and wakes the waiters.
    void release(int n = 1);
    // Takes n permits, waiting at most msecs milliseconds for them; true when taken. On a time-out
    // nothing is taken.
    bool tryAcquire(int n, int msecs);
    // Takes every free permit at once; the number taken.
    int drain();
    // Free permits now.
    int available() const;

private:
    mutable std::mutex mMutex;
    std::condition_variable mCondition;
    int mPermits = 0; // guarded by mMutex
};
