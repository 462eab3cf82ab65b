// The pedestrian simulation's own worker threads: a fixed number of threads that run batches of
// jobs, the calling thread helping, and return when every job of the batch is done. Every handoff
// goes through standard-library locks, so the sanitizers see what the jobs share. Owned by the
// pedestrian manager (sized to the run's worker count); runAll is called by one thread at a time.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT TaskPool
{
public:
    explicit TaskPool(int threads = 1);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Threads taking part in a batch, the caller included (at least 1).
    void setThreadCount(int threads);
    int threadCount() const { return int(mThreads.size()) + 1; }

    // Runs every job and returns when all are done. A job that throws is logged and counts as done.
    void runAll(std::vector<std::function<void()>> jobs);

private:
    void stopThreads();
    void work();
    bool runOne(std::unique_lock<std::mutex>& lock);

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::deque<std::function<void()>> mQueue;
    int mPending = 0; // jobs of the batch not finished yet
    bool mbStopping = false;
    std::vector<std::thread> mThreads;
};
