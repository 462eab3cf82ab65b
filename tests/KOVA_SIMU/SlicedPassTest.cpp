// A between-batch pass cut into slices and shared with helper threads: every slice runs exactly
// once whoever takes it, the pass returns only once the helpers' slices are done too (so what
// they wrote is there to read), a helper outside an open pass does nothing, and as many helpers
// are called as the slices can use.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "SlicedPass.h"

namespace {

// Threads that call help() each time they are called (as the waiting driving workers do), until
// the test ends.
class Helpers
{
public:
    Helpers(SlicedPass& pass, int threads) : mPass(pass)
    {
        for (int i = 0; i < threads; ++i)
            mThreads.emplace_back([this] {
                std::unique_lock<std::mutex> lock(mMutex);
                for (;;) {
                    mWake.wait(lock, [this] { return mTickets > 0 || mEnding; });
                    if (mEnding)
                        return;
                    --mTickets;
                    lock.unlock();
                    mPass.help();
                    lock.lock();
                }
            });
    }
    ~Helpers()
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mEnding = true;
        }
        mWake.notify_all();
        for (std::thread& thread : mThreads)
            thread.join();
    }
    // The pass's announce: n more helpers are to help.
    void call(int n)
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mTickets += n;
            mCalled += n;
        }
        mWake.notify_all();
    }
    int called() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mCalled;
    }

private:
    SlicedPass& mPass;
    std::vector<std::thread> mThreads;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    int mTickets = 0;
    int mCalled = 0;
    bool mEnding = false;
};

TEST(SlicedPassTest, EverySliceRunsOnceAndIsDoneWhenTheRunReturns)
{
    struct Case
    {
        int slices;
        int helpers;   // the pass may call that many
        int threads;   // helper threads there are
        int expectedCalls;
    };
    const Case cases[] = {
        {0, 4, 4, 0},   // nothing to do
        {1, 4, 4, 0},   // one slice: the calling thread alone
        {5, 0, 4, 0},   // no helper may be called
        {3, 8, 8, 2},   // one fewer than the slices
        {64, 3, 3, 3},  // the helpers the pass may call
        {64, 7, 2, 7},  // more called than come: the calling thread and those that come do it all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slices << " slices, " << c.helpers << " helpers");
        SlicedPass pass;
        Helpers helpers(pass, c.threads);
        // Each slice writes its own cell, slowly enough that helpers take some of them.
        std::vector<int> runs(std::size_t(c.slices), 0);
        std::vector<std::thread::id> by(std::size_t(c.slices));
        pass.run(
            c.slices,
            [&](int s) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ++runs[std::size_t(s)];
                by[std::size_t(s)] = std::this_thread::get_id();
            },
            c.helpers, [&](int n) { helpers.call(n); });
        // Read right after the return, without a lock of the test's: the pass's return is ordered
        // after every slice (ThreadSanitizer would see a slice still writing).
        for (int s = 0; s < c.slices; ++s)
            EXPECT_EQ(runs[std::size_t(s)], 1) << "slice " << s;
        EXPECT_EQ(helpers.called(), c.expectedCalls);
        if (c.expectedCalls == 0)
            for (const std::thread::id& id : by)
                EXPECT_EQ(id, std::this_thread::get_id()) << "no helper: the calling thread runs them";
    }
}

TEST(SlicedPassTest, HelpersTakeSlicesOfTheOpenPassOnlyAndPassesFollowOneAnother)
{
    SlicedPass pass;
    // No pass open: help returns at once.
    pass.help();
    Helpers helpers(pass, 4);
    std::atomic<int> byHelpers{0};
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<long long> sums;
    for (int round = 0; round < 50; ++round) {
        std::vector<long long> cells(40, 0);
        pass.run(
            40,
            [&](int s) {
                if (s == 0) // the calling thread takes slice 0 first: leave the rest a moment
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                cells[std::size_t(s)] = static_cast<long long>(s) * s + round;
                if (std::this_thread::get_id() != caller)
                    ++byHelpers;
            },
            4, [&](int n) { helpers.call(n); });
        long long sum = 0;
        for (long long cell : cells)
            sum += cell;
        sums.push_back(sum);
    }
    for (int round = 0; round < 50; ++round)
        EXPECT_EQ(sums[std::size_t(round)], 20540 + 40 * round) << "round " << round;
    EXPECT_GT(byHelpers.load(), 0) << "the helpers took slices";
    EXPECT_EQ(pass.passesShared(), 50);
    EXPECT_EQ(pass.helperSlices(), byHelpers.load());
    // After the passes: a late helper finds none open.
    pass.help();
}

} // namespace
