#include "TaskPool.h"

#include <exception>
#include <spdlog/spdlog.h>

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

void TaskPool::drain()
{
    const size_t count = mJobs.size();
    for (;;) {
        const size_t i = mNext.fetch_add(1);
        if (i >= count)
            return;
        try {
            mJobs[i]();
        } catch (const std::exception& error) {
            spdlog::error("pedestrian task failed: {}", error.what());
        } catch (...) {
            spdlog::error("pedestrian task failed");
        }
        if (mRemaining.fetch_sub(1) == 1) {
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
        mWake.wait(lock, [this, &seen]() { return mbStopping || mBatch != seen; });
        if (mbStopping)
            return;
        seen = mBatch;
        ++mActive;
        lock.unlock();
        drain();
        lock.lock();
        if (--mActive == 0 && mRemaining == 0)
            mDone.notify_all();
    }
}

void TaskPool::runAll(std::vector<std::function<void()>> jobs)
{
    if (jobs.empty())
        return;
    {
        // A thread started since the last batch may still be looking at it (and finding nothing).
        std::unique_lock<std::mutex> lock(mMutex);
        mDone.wait(lock, [this]() { return mActive == 0; });
        mJobs = std::move(jobs);
        mNext = 0;
        mRemaining = mJobs.size();
        ++mBatch;
    }
    if (!mThreads.empty())
        mWake.notify_all();
    drain();
    std::unique_lock<std::mutex> lock(mMutex);
    // Until every job is done and no helper still looks at the batch.
    mDone.wait(lock, [this]() { return mRemaining == 0 && mActive == 0; });
    mJobs.clear();
}
