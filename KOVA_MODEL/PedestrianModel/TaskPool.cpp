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

bool TaskPool::runOne(std::unique_lock<std::mutex>& lock)
{
    if (mQueue.empty())
        return false;
    std::function<void()> job = std::move(mQueue.front());
    mQueue.pop_front();
    lock.unlock();
    try {
        job();
    } catch (const std::exception& error) {
        spdlog::error("pedestrian task failed: {}", error.what());
    } catch (...) {
        spdlog::error("pedestrian task failed");
    }
    lock.lock();
    if (--mPending == 0)
        mDone.notify_all();
    return true;
}

void TaskPool::work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this]() { return mbStopping || !mQueue.empty(); });
        if (mbStopping)
            return;
        runOne(lock);
    }
}

void TaskPool::runAll(std::vector<std::function<void()>> jobs)
{
    if (jobs.empty())
        return;
    std::unique_lock<std::mutex> lock(mMutex);
    mPending += int(jobs.size());
    for (std::function<void()>& job : jobs)
        mQueue.push_back(std::move(job));
    mWake.notify_all();
    while (runOne(lock)) {
    }
    mDone.wait(lock, [this]() { return mPending == 0; });
}
