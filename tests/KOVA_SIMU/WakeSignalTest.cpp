// The wake signal the manager and its workers wait on: a notify wakes the threads whose predicate
// it made true, none is lost to a notify that comes between a waiter's look at its predicate and
// its sleep, and one notify_one per token hands every token to a waiter.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "KovaTestSupport.h"
#include "WakeSignal.h"

namespace {

using Clock = std::chrono::steady_clock;
// Limit of every wait for the threads' progress; reached only when the code is broken.
constexpr auto kGiveUp = std::chrono::seconds(20);

// Threads that wait on one signal, each until its predicate over the shared state holds.
class Sleepers
{
public:
    ~Sleepers() { end(); }

    // A waiter for the next generation (every waiter wakes at it).
    void waitForGeneration()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        const int seen = mGeneration;
        start([this, seen] {
            std::unique_lock<std::mutex> inner(mMutex);
            ++mAsleep;
            mSignal.wait(inner, [&] { return mGeneration != seen || mEnding; });
            --mAsleep;
        });
    }
    // A waiter for one token (each waiter takes one).
    void waitForToken()
    {
        start([this] {
            std::unique_lock<std::mutex> inner(mMutex);
            ++mAsleep;
            mSignal.wait(inner, [&] { return mTokens > 0 || mEnding; });
            --mAsleep;
            if (mTokens > 0)
                --mTokens;
        });
    }
    // Until count waiters are inside their wait (they may not sleep yet); false at the limit.
    bool untilInside(int count)
    {
        const auto end = Clock::now() + kGiveUp;
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(mMutex);
                if (mAsleep >= count)
                    return true;
            }
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    // Until count waiters have returned; false at the limit.
    bool untilReturned(int count)
    {
        const auto end = Clock::now() + kGiveUp;
        while (mReturned.load() < count) {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }
    void nextGeneration(bool all)
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            ++mGeneration;
        }
        if (all)
            mSignal.notify_all();
        else
            mSignal.notify_one();
    }
    void addToken()
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            ++mTokens;
        }
        mSignal.notify_one();
    }
    int returned() const { return mReturned.load(); }
    // Every waiter still asleep is let go (a broken signal is woken again and again), then joined.
    void end()
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mEnding = true;
        }
        while (mReturned.load() < int(mThreads.size())) {
            mSignal.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (std::thread& thread : mThreads)
            thread.join();
        mThreads.clear();
    }

private:
    template <typename Body> void start(Body body)
    {
        mThreads.emplace_back([this, body] {
            body();
            mReturned.fetch_add(1);
        });
    }

    std::mutex mMutex;
    WakeSignal mSignal;
    int mGeneration = 0; // guarded by mMutex
    int mTokens = 0;     // guarded by mMutex
    int mAsleep = 0;     // guarded by mMutex: waiters inside their wait
    bool mEnding = false;
    std::atomic<int> mReturned{0};
    std::vector<std::thread> mThreads;
};

class WakeSignalTest : public kovatest::Test
{};

TEST_F(WakeSignalTest, ANotifyWakesTheWaitersItsChangeIsFor)
{
    struct Case
    {
        const char* name;
        int generationWaiters;
        int tokenWaiters;
        int tokens;
        bool all; // the generation's notify wakes every thread
        int returning;
    };
    const Case cases[] = {
        {"notify_all, one waiter", 1, 0, 0, true, 1},
        {"notify_all, eight waiters", 8, 0, 0, true, 8},
        {"one token for one of four waiters", 0, 4, 1, true, 1},
        {"three tokens for three of eight waiters", 0, 8, 3, true, 3},
        {"as many tokens as waiters", 0, 5, 5, true, 5},
        {"notify_one for the generation wakes at least one", 4, 0, 0, false, 1},
        {"a generation and tokens on one signal", 3, 3, 2, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sleepers sleepers;
        for (int i = 0; i < c.generationWaiters; ++i)
            sleepers.waitForGeneration();
        for (int i = 0; i < c.tokenWaiters; ++i)
            sleepers.waitForToken();
        ASSERT_TRUE(sleepers.untilInside(c.generationWaiters + c.tokenWaiters));
        for (int i = 0; i < c.tokens; ++i)
            sleepers.addToken();
        if (c.generationWaiters > 0)
            sleepers.nextGeneration(c.all);
        EXPECT_TRUE(sleepers.untilReturned(c.returning));
        // Nobody whose predicate stayed false comes back (a spurious wake looks again).
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (c.all || c.generationWaiters == 0)
            EXPECT_EQ(sleepers.returned(), c.returning);
    }
}

TEST_F(WakeSignalTest, NoWakeIsLostToANotifyBetweenTheLookAndTheSleep)
{
    // Two threads hand a turn back and forth, each waiting for its own, many times over: every
    // hand-over's notify comes while the other thread may be anywhere in its wait. A lost wake
    // leaves both waiting (the giving-up check below ends the test).
    struct Case
    {
        const char* name;
        int rounds;
        bool all;
    };
    const Case cases[] = {{"notify_one", 20000, false}, {"notify_all", 20000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mutex mutex;
        WakeSignal signal;
        int turn = 0; // guarded by mutex
        bool giveUp = false;
        std::atomic<int> done{0};
        std::atomic<int> out{0};
        const auto player = [&](int me) {
            for (int round = 0; round < c.rounds; ++round) {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    signal.wait(lock, [&] { return turn == me || giveUp; });
                    if (giveUp)
                        break;
                    turn = 1 - me;
                }
                if (c.all)
                    signal.notify_all();
                else
                    signal.notify_one();
                if (round + 1 == c.rounds)
                    done.fetch_add(1);
            }
            out.fetch_add(1);
        };
        std::thread first(player, 0);
        std::thread second(player, 1);
        const auto end = Clock::now() + kGiveUp;
        while (done.load() < 2 && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(done.load(), 2);
        {
            std::lock_guard<std::mutex> guard(mutex);
            giveUp = true;
        }
        // A broken signal is woken again and again until both have given up.
        while (out.load() < 2) {
            signal.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        first.join();
        second.join();
    }
}

} // namespace
