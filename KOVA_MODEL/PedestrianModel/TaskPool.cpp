/*
 * Publishes each batch under the mutex and lets the caller and the helper threads compete for its
 * jobs through mNext. run() stores the jobs, resets both counters and raises mBatch; a helper in
 * work() that sees the new number counts itself into mActive, drains and counts itself out.
 * mRemaining tells the caller that the jobs are done, mActive that no helper still looks at mJobs;
 * the next batch is written only after both reach 0.
 */
#include "TaskPool.h"

#include <chrono>
#include <exception>
#include <spdlog/spdlog.h>

namespace {
// How long a thread watches for the next batch, or the caller for the last jobs, before it sleeps
// on the lock. A step's batches follow each other within a few microseconds; between steps the
// pool sleeps, so the vehicle workers keep their cores.
constexpr std::chrono::microseconds spinTime(50);

void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until ready() or the spin time is over; true when ready.
template <typename Ready> bool spinUntil(Ready&& ready)
{
    const auto end = std::chrono::steady_clock::now() + spinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready())
                return true;
            pause();
        }
        // The clock is read once per 64 checks, and after the deadline ready() gets one last look.
        if (std::chrono::steady_clock::now() >= end)
            return ready();
    }
}
} // namespace

TaskPool::TaskPool(int threads)
{
    setThreadCount(threads);
}

TaskPool::~TaskPool()
{
    stopThreads();
}

void TaskPool::stopThreads()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mbStopping = true;
    }
    mWake.notify_all();
    for (std::thread& thread : mThreads)
        thread.join();
    mThreads.clear();
    // All helpers are joined, so no lock is needed here. Left true, the flag would make the
    // threads that setThreadCount() starts next quit at once.
    mbStopping = false;
}

void TaskPool::setThreadCount(int threads)
{
    const int helpers = std::max(0, threads - 1);
    if (helpers == int(mThreads.size()))
        return;
    stopThreads();
    for (int i = 0; i < helpers; ++i)
        mThreads.emplace_back([this]() { work(); });
}

namespace {
void runLogged(const std::function<void()>& job)
{
    try {
        job();
    } catch (const std::exception& error) {
        spdlog::error("pedestrian task failed: {}", error.what());
    } catch (...) {
        spdlog::error("pedestrian task failed");
    }
}
} // namespace

void TaskPool::drain()
{
    const size_t count = mJobs.size();
    for (;;) {
        // Claims run past the end, one for each thread that leaves, so a helper that arrives after
        // the batch is done gets such a number and touches no job.
        const size_t i = mNext.fetch_add(1);
        if (i >= count)
            return;
        runLogged(mJobs[i]);
        if (mRemaining.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // Taking the lock keeps this notice from falling between the caller's check of
            // batchDone() and its sleep, where it would be lost.
            const std::lock_guard<std::mutex> lock(mMutex);
            mDone.notify_all();
        }
    }
}

void TaskPool::work()
{
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        if (mBatch.load(std::memory_order_relaxed) == seen && !mbStopping) {
            lock.unlock();
            spinUntil([this, seen]() { return mBatch.load(std::memory_order_relaxed) != seen; });
            lock.lock();
            // Counted under the lock that run() holds while it raises mBatch: either run() sees
            // this sleeper and notifies, or the wait's first check sees the new number and does
            // not sleep.
            ++mSleeping;
            mWake.wait(lock, [this, seen]() { return mbStopping || mBatch.load(std::memory_order_relaxed) != seen; });
            --mSleeping;
        }
        if (mbStopping)
            return;
        seen = mBatch.load(std::memory_order_relaxed);
        ++mActive;
        lock.unlock();
        drain();
        lock.lock();
        if (--mActive == 0)
            mDone.notify_all();
    }
}

void TaskPool::runAll(std::vector<std::function<void()>> jobs)
{
    run(nullptr, std::move(jobs));
}

void TaskPool::runBeside(const std::function<void()>& own, std::vector<std::function<void()>> jobs)
{
    run(&own, std::move(jobs));
}

void TaskPool::run(const std::function<void()>* own, std::vector<std::function<void()>> jobs)
{
    if (jobs.empty()) {
        if (own)
            runLogged(*own);
        return;
    }
    bool wake = false;
    {
        // A helper that entered the last batch late may still be looking at it (and finding nothing).
        std::unique_lock<std::mutex> lock(mMutex);
        // A job must not start a batch itself: on a helper, mActive counts that very thread, so
        // this wait would never end.
        mDone.wait(lock, [this]() { return mActive == 0; });
        mJobs = std::move(jobs);
        mNext = 0;
        mRemaining = mJobs.size();
        mBatch.store(mBatch.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        wake = mSleeping > 0;
    }
    if (wake)
        mWake.notify_all();
    if (own)
        runLogged(*own);
    drain();
    if (spinUntil([this]() { return batchDone(); }))
        return;
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [this]() { return batchDone(); });
}

void TaskPool::runRanges(int count, int chunk, const std::function<void(int from, int to)>& job)
{
    std::vector<std::function<void()>> jobs;
    chunk = std::max(1, chunk);
    jobs.reserve(size_t(count / chunk + 1));
    for (int from = 0; from < count; from += chunk) {
        const int to = std::min(count, from + chunk);
        // The reference to job stays valid because runAll returns only after the last range is
        // done. 10 indices in chunks of 4 give [0, 4), [4, 8) and [8, 10).
        jobs.push_back([&job, from, to]() { job(from, to); });
    }
    runAll(std::move(jobs));
}
