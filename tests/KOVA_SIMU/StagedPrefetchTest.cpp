// The staged memory hints of a walk: every item reaches every stage exactly once, each stage
// before the nearer ones and all of them before the step that uses the item, and away from the
// walk's start each stage gets its item exactly its distance ahead.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "StagedPrefetch.h"

namespace {

struct Call
{
    std::size_t step;  // the walk's step that handed it
    std::size_t order; // its place among all the calls of the walk
};

struct WalkCase
{
    const char* name;
    std::size_t count;
    std::array<std::size_t, 3> distances;
};

// Each (stage, item) the walk handed, with the calls of each, and the place of each use.
struct Walked
{
    std::map<std::pair<std::size_t, std::size_t>, std::vector<Call>> calls;
    std::vector<std::size_t> useOrder;
};

Walked walk(const WalkCase& c)
{
    const StagedPrefetch<3> ahead(c.distances);
    Walked walked;
    std::size_t order = 0;
    for (std::size_t at = 0; at < c.count; ++at) {
        ahead.step(at, c.count, [&](std::size_t stage, std::size_t item) {
            walked.calls[{stage, item}].push_back({at, order++});
        });
        walked.useOrder.push_back(order++);
    }
    return walked;
}

TEST(StagedPrefetchTest, EveryItemReachesEveryStageOnceInOrderAndAhead)
{
    const WalkCase cases[] = {
        {"empty walk", 0, {6, 4, 1}},
        {"one item", 1, {6, 4, 1}},
        {"shorter than the nearest distance", 1, {5, 3, 2}},
        {"between two distances", 5, {6, 4, 1}},
        {"as long as the farthest distance", 6, {6, 4, 1}},
        {"long walk", 40, {6, 4, 1}},
        {"adjacent distances", 25, {3, 2, 1}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Walked walked = walk(c);
        std::size_t handed = 0;
        for (const auto& entry : walked.calls)
            handed += entry.second.size();
        EXPECT_EQ(handed, 3 * c.count) << "a stage handed an item twice or one outside the walk";
        for (std::size_t item = 0; item < c.count; ++item) {
            SCOPED_TRACE(item);
            for (std::size_t stage = 0; stage < 3; ++stage) {
                const auto found = walked.calls.find({stage, item});
                ASSERT_TRUE(found != walked.calls.end()) << "stage " << stage << " never got the item";
                ASSERT_EQ(found->second.size(), 1u) << "stage " << stage;
                const Call call = found->second.front();
                EXPECT_LT(call.order, walked.useOrder[item]) << "stage " << stage << " came after the item's use";
                // Past the walk's start the item comes exactly its stage's distance ahead.
                if (item >= c.distances[stage])
                    EXPECT_EQ(call.step + c.distances[stage], item) << "stage " << stage;
                else
                    EXPECT_EQ(call.step, 0u) << "stage " << stage;
                if (stage > 0)
                    EXPECT_LT(walked.calls.at({stage - 1, item}).front().order, call.order)
                        << "stage " << stage << " came before the farther stage " << stage - 1;
            }
        }
    }
}

} // namespace
