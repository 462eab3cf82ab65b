// Breaking circles of vehicles that wait for each other.
#include <gtest/gtest.h>

#include "DeadlockBreaker.h"
#include "KovaTestSupport.h"

namespace {
// One vehicle's entry: its wait target, the ids it yields to, its counter.
WaitEntry waits(int waitTarget, QList<int> yields = {}, int count = 0)
{
    WaitEntry entry;
    entry.waitTarget = waitTarget;
    for (int id : yields)
        entry.yieldTargets.append(YieldTarget{id, 1.0});
    entry.count = count;
    return entry;
}

std::set<int> breakAll(WaitGraph graph)
{
    DeadlockBreaker breaker;
    WaitGraphs graphs{{"g", graph}};
    breaker.breakDeadlocks(graphs);
    return breaker.released();
}

TEST(DeadlockBreakerTest, ChoosesOneVehiclePerCircle)
{
    struct Case
    {
        const char* name;
        WaitGraph graph;
        std::set<int> released;
    };
    const Case cases[] = {
        {"two yielding to each other, full tie: the first", {{1, waits(-1, {2})}, {2, waits(-1, {1})}}, {1}},
        {"smaller counter wins", {{1, waits(-1, {2}, 5)}, {2, waits(-1, {1}, 2)}}, {2}},
        {"fewer yield targets win", {{1, waits(-1, {2, -1, 4})}, {2, waits(-1, {1})}, {4, waits(-1)}}, {2}},
        {"only vehicle free of a wait target", {{5, waits(7)}, {7, waits(-1, {9, 20, 21, 22})}, {9, waits(5)}}, {7}},
        {"all with wait targets: the closing vehicle", {{1, waits(2)}, {2, waits(3)}, {3, waits(1)}}, {1}},
        {"no circle", {{1, waits(2)}, {2, waits(3)}, {3, waits(-1)}}, {}},
        {"empty graph", {}, {}},
        {"target without entry ends the path", {{1, waits(9)}, {2, waits(9)}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakAll(c.graph), c.released) << c.name;
}

TEST(DeadlockBreakerTest, BreaksCirclesOutOfReachOfTheSmallestVehicle)
{
    // The smallest vehicle waits for nobody; the circles sit elsewhere and must still break.
    EXPECT_EQ(breakAll({{1, waits(-1)}, {10, waits(11)}, {11, waits(10)}}), (std::set<int>{10}));
    EXPECT_EQ(
        breakAll(
            {{1, waits(2)}, {2, waits(-1)}, {10, waits(11)}, {11, waits(10)}, {20, waits(21)}, {21, waits(-1, {20})}}),
        (std::set<int>{10, 21}));
    // A vehicle waiting for itself blocks nothing else, and is released like any circle.
    EXPECT_EQ(breakAll({{3, waits(3)}, {10, waits(11)}, {11, waits(10)}}), (std::set<int>{3, 10}));
}

TEST(DeadlockBreakerTest, ReleasedVehicleLeavesItsGraphOthersKeepNamingIt)
{
    DeadlockBreaker breaker;
    WaitGraph graph{{1, waits(-1, {2})}, {2, waits(-1, {1})}, {3, waits(1)}};
    EXPECT_TRUE(breaker.breakOneCycle(graph));
    EXPECT_FALSE(graph.contains(1));
    EXPECT_EQ(graph.value(3).waitTarget, 1);
    EXPECT_EQ(graph.value(2).yieldTargets.first().vehicleId, 1);
    EXPECT_FALSE(breaker.breakOneCycle(graph)) << "passes reach 1 but do not pass through it";
    EXPECT_TRUE(breaker.isReleased(1));
    EXPECT_FALSE(breaker.isReleased(2));
}

TEST(DeadlockBreakerTest, EveryGraphIsBrokenAndTheSetEmptiesPerStep)
{
    DeadlockBreaker breaker;
    WaitGraphs graphs{{"a", {{1, waits(2)}, {2, waits(-1, {1})}}},
                      {"b", {{7, waits(-1, {8})}, {8, waits(-1, {7})}, {9, waits(10)}, {10, waits(9)}}},
                      {"c", {}}};
    breaker.breakDeadlocks(graphs);
    EXPECT_EQ(breaker.released(), (std::set<int>{2, 7, 9}));
    EXPECT_FALSE(graphs.value("a").contains(2));
    EXPECT_EQ(graphs.value("b").keys(), (QList<int>{8, 10}));

    breaker.clearReleased();
    EXPECT_TRUE(breaker.released().empty());
    WaitGraphs none;
    breaker.breakDeadlocks(none);
    EXPECT_TRUE(breaker.released().empty());
}
} // namespace
