#include "LinkLineBatch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "GLink.h"
#include "ItemHooks.h"

LinkLineBatch::~LinkLineBatch()
{
    if (mEntries.empty())
        return;
    try {
        finish(1);
    } catch (...) {
        // A destructor raises nothing: the links keep whatever lines they got.
        mEntries.clear();
    }
}

bool LinkLineBatch::available()
{
    return ItemHooks::pluginNet() == nullptr;
}

void LinkLineBatch::add(GLink* link, GLane::VertexLine line)
{
    if (!link)
        return;
    Entry entry;
    entry.link = link;
    entry.line = std::move(line);
    mEntries.push_back(std::move(entry));
}

bool LinkLineBatch::markAdjusted(GLink* link)
{
    if (mEntries.empty() || mEntries.back().link != link)
        return false;
    mEntries.back().adjusted = true;
    return true;
}

void LinkLineBatch::finish()
{
    size_t lanes = 0;
    for (const Entry& entry : mEntries)
        lanes += size_t(entry.link->mlGLane.size());
    // Small batches are not worth a thread.
    constexpr size_t kPerWorker = 64;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    finish(int(std::clamp<size_t>(lanes / kPerWorker, 1, size_t(std::min(4, cores)))));
}

void LinkLineBatch::finish(int workers)
{
    const std::vector<Entry> entries = std::exchange(mEntries, {});
    struct Work
    {
        GLane* lane;
        const Entry* entry;
    };
    std::vector<Work> work;
    for (const Entry& entry : entries)
        for (GLane* lane : entry.link->mlGLane)
            work.push_back({lane, &entry});

    // Each worker takes the next lane not taken yet; at least this thread works.
    const int threads = int(std::clamp<size_t>(size_t(std::max(1, workers)), 1, std::max<size_t>(1, work.size())));
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&] {
        try {
            for (size_t i = next++; i < work.size(); i = next++)
                work[i].lane->computeLines(work[i].entry->line, work[i].entry->adjusted);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = work.size(); // the others stop at their next item
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);

    for (const Entry& entry : entries) {
        for (GLane* lane : entry.link->mlGLane)
            lane->finishLines(entry.adjusted);
        entry.link->finishLaneLines(entry.adjusted);
    }
}
