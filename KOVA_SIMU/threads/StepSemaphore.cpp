/*
 * Counts permits under one mutex; release() adds to them and wakes the waiters, which recheck the
 * count before taking.
 */
#include "StepSemaphore.h"

#include <chrono>

void StepSemaphore::release(int n)
{
    if (n < 1)
        return;
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mPermits += n;
    }
    // Waiters may want different numbers, so a single wake could reach one still short.
    mCondition.notify_all();
}

bool StepSemaphore::tryAcquire(int n, int msecs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // A wait of zero still tests the count.
    const bool enough =
        mCondition.wait_for(lock, std::chrono::milliseconds(msecs > 0 ? msecs : 0), [&] { return mPermits >= n; });
    if (!enough)
        return false;
    mPermits -= n;
    return true;
}

int StepSemaphore::drain()
{
    std::lock_guard<std::mutex> guard(mMutex);
    const int taken = mPermits;
    mPermits = 0;
    return taken;
}

int StepSemaphore::available() const
{
    std::lock_guard<std::mutex> guard(mMutex);
    return mPermits;
}
