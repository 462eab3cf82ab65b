// A between-batch pass shared with helpers: every item is worked exactly once, by the caller or a
// helper, each thread with its own slot; run() returns only once no helper is inside the pass, and a
// helper that comes when no pass is open (late, or woken for something else) works nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "HelperPass.h"

namespace {

struct PassCase
{
    int items;
    int helpers;
};

class HelperPassRuns : public ::testing::TestWithParam<PassCase>
{
};

TEST_P(HelperPassRuns, EveryItemOnceOnOneThreadWithItsOwnSlot)
{
    const PassCase c = GetParam();
    HelperPass pass;
    std::vector<std::atomic<int>> worked(static_cast<std::size_t>(std::max(c.items, 1)));
    std::vector<std::atomic<int>> slotOf(worked.size());
    for (auto& s : slotOf)
        s = -1;
    std::vector<std::thread> helpers;
    int called = -1;
    std::atomic<bool> returned{false};
    // A helper still inside an item when run() returns would write after it; the count says so.
    std::atomic<int> insideAfterReturn{0};
    const HelperPass::Work work = [&](int item, int slot) {
        ASSERT_GE(item, 0);
        ASSERT_LT(item, c.items);
        worked[std::size_t(item)].fetch_add(1);
        slotOf[std::size_t(item)] = slot;
        // Long enough for the helpers to take some.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (returned.load())
            insideAfterReturn.fetch_add(1);
    };
    pass.run(c.items, c.helpers, work, [&](int wanted) {
        called = wanted;
        for (int h = 1; h <= wanted; ++h)
            helpers.emplace_back([&pass, h] { pass.help(h); });
    });
    returned = true;
    for (std::thread& t : helpers)
        t.join();
    EXPECT_EQ(insideAfterReturn.load(), 0);
    for (int i = 0; i < c.items; ++i) {
        EXPECT_EQ(worked[std::size_t(i)].load(), 1) << "item " << i;
        EXPECT_GE(slotOf[std::size_t(i)].load(), 0);
        EXPECT_LE(slotOf[std::size_t(i)].load(), c.helpers);
    }
    // Helpers are called only for the items the caller leaves, and never more than asked.
    if (c.items <= 1 || c.helpers <= 0)
        EXPECT_EQ(called, -1);
    else
        EXPECT_EQ(called, std::min(c.helpers, c.items - 1));
    // A helper after the pass: nothing is open.
    EXPECT_FALSE(pass.help(1));
}

INSTANTIATE_TEST_SUITE_P(Counts, HelperPassRuns,
                         ::testing::Values(PassCase{0, 3}, PassCase{1, 3}, PassCase{2, 3}, PassCase{7, 0},
                                           PassCase{7, 1}, PassCase{7, 3}, PassCase{100, 7}, PassCase{3, 7}));

TEST(HelperPass, PassesOneAfterAnotherWithHelpersThatComeLateOrNever)
{
    HelperPass pass;
    std::vector<std::thread> late;
    std::mutex lateMutex;
    long long sum = 0;
    std::mutex sumMutex;
    for (int round = 0; round < 50; ++round) {
        const int items = 1 + round % 9;
        std::vector<int> seen(std::size_t(items), 0);
        pass.run(
            items, 4,
            [&](int item, int) {
                std::lock_guard<std::mutex> guard(sumMutex);
                ++seen[std::size_t(item)];
                sum += item;
            },
            [&](int wanted) {
                // Odd rounds: the helpers come only after a while (maybe after the pass), even ones never.
                if (round % 2 == 0)
                    return;
                std::lock_guard<std::mutex> guard(lateMutex);
                for (int h = 1; h <= wanted; ++h)
                    late.emplace_back([&pass, h] {
                        std::this_thread::sleep_for(std::chrono::microseconds(50 * h));
                        pass.help(h);
                    });
            });
        for (int i = 0; i < items; ++i)
            ASSERT_EQ(seen[std::size_t(i)], 1) << "round " << round << ", item " << i;
    }
    std::lock_guard<std::mutex> guard(lateMutex);
    for (std::thread& t : late)
        t.join();
    long long expected = 0;
    for (int round = 0; round < 50; ++round) {
        const int items = 1 + round % 9;
        expected += items * (items - 1) / 2;
    }
    EXPECT_EQ(sum, expected);
}

} // namespace
