// The worker pool of the loader's line batches (LinkLineBatch, ConnectorLineBatch): runs
// work(i) for every i below count on up to `threads` threads, the calling thread among them.
// Each thread takes the next index not taken yet from one atomic counter, so the items run in
// no fixed order and each item must read nothing another item writes. The first exception a
// worker raises is raised here once every thread has stopped (the others stop at their next
// item). Returns when all items ran.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace batchworkers {

template <typename Work> void run(int threads, size_t count, const Work& work)
{
    const size_t used = std::clamp<size_t>(size_t(std::max(1, threads)), 1, std::max<size_t>(1, count));
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto loop = [&] {
        try {
            for (size_t i = next++; i < count; i = next++)
                work(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(used - 1);
    for (size_t t = 1; t < used; ++t)
        pool.emplace_back(loop);
    loop();
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Threads worth starting for `items` items: one per `perThread`, at least one, at most four
// and at most the machine's cores.
inline int threadsFor(size_t items, size_t perThread)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return int(std::clamp<size_t>(items / std::max<size_t>(1, perThread), 1, std::min<size_t>(4, cores)));
}

} // namespace batchworkers
