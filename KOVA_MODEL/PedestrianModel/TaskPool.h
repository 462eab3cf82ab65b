// The pedestrian simulation's own worker threads: a fixed number of threads that run batches of
// jobs, the calling thread helping, and return when every job of the batch is done. The threads
// are woken once per batch and claim its jobs one by one through an atomic counter. Every handoff
// goes through standard-library locks, so the sanitizers see what the jobs share. Owned by the
// pedestrian manager (sized to the run's worker count); runAll is called by one thread at a time.
#pragma once
#include <atomic>
#include <condition_variable>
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
    // Runs jobs of the current batch until none is left unclaimed.
    void drain();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    // The batch: written by runAll under the lock while no thread works on it; the jobs are
    // claimed through mNext and counted down in mRemaining without the lock.
    std::vector<std::function<void()>> mJobs;
    std::atomic<size_t> mNext{0};
    std::atomic<size_t> mRemaining{0};
    unsigned mBatch = 0; // number of the current batch (under the lock)
    int mActive = 0;     // helper threads inside the current batch (under the lock)
    bool mbStopping = false;
    std::vector<std::thread> mThreads;
};
