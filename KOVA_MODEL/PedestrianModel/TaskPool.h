// The pedestrian simulation's own worker threads: a fixed number of threads that run batches of
// jobs, the calling thread helping, and return when every job of the batch is done. The jobs are
// claimed one by one through an atomic counter. A step runs a few batches shortly after each
// other, so a thread that finishes a batch first watches for the next one for a short while
// (spinning) before it goes to sleep on the lock, and the caller watches the last jobs finish
// before it sleeps: a batch that follows closely costs no wake-up. Every handoff goes through
// standard-library locks or atomics, so the sanitizers see what the jobs share. Owned by the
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
    // Runs own on the calling thread while the pool's threads run the jobs (the caller helps with
    // them when own is done); returns when all are done.
    void runBeside(const std::function<void()>& own, std::vector<std::function<void()>> jobs);
    // Runs job(from, to) over consecutive ranges of [0, count) of at most chunk indices each, as a
    // batch of runAll.
    void runRanges(int count, int chunk, const std::function<void(int from, int to)>& job);

private:
    void stopThreads();
    void work();
    void run(const std::function<void()>* own, std::vector<std::function<void()>> jobs);
    // Runs jobs of the current batch until none is left unclaimed.
    void drain();
    // Whether the current batch's jobs are all done.
    bool batchDone() const { return mRemaining.load(std::memory_order_acquire) == 0; }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    // The batch: written by runAll under the lock while no thread works on it; the jobs are
    // claimed through mNext and counted down in mRemaining without the lock.
    std::vector<std::function<void()>> mJobs;
    std::atomic<size_t> mNext{0};
    std::atomic<size_t> mRemaining{0};
    // Number of the current batch: changed under the lock, read without it by spinning threads.
    std::atomic<unsigned> mBatch{0};
    int mActive = 0;   // helper threads inside the current batch (under the lock)
    int mSleeping = 0; // helper threads asleep on mWake (under the lock)
    bool mbStopping = false;
    std::vector<std::thread> mThreads;
};
