// Seeded random tables: exact values, cursor rules, rebuilds and concurrent draws.
#include <gtest/gtest.h>

#include <QVector>

#include <algorithm>
#include <thread>
#include <vector>

#include "RandomNumber.h"
#include "RandomNumberManager.h"

namespace {

// Reads from the start of the table through a local cursor, which rand advances by reference. The
// source's own cursor does not move, so a test can take reference values before it calls rand()
// without arguments.
QVector<long> firstValues(RandomNumber& source, int n)
{
    QVector<long> out;
    long cursor = 0;
    for (int i = 0; i < n; ++i)
        out << source.rand(cursor);
    return out;
}

TEST(RandomNumber, TablesOfKnownSeedsAreExact)
{
    // Pinned so that a run with a given seed keeps drawing the same numbers.
    struct Case
    {
        unsigned int seed;
        long first[5];
        long at50003;
        long at99999;
    };
    const Case cases[] = {
        {0, {38, 7719, 21238, 2437, 8855}, 27859, 21275},
        {1, {41, 18467, 6334, 26500, 19169}, 3350, 1629},
        {7, {61, 17422, 15215, 7040, 15521}, 20138, 14824},
    };
    for (const Case& c : cases) {
        RandomNumber source(c.seed, 100000);
        const QVector<long> first = firstValues(source, 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(first[i], c.first[i]) << "seed " << c.seed << " value " << i;
        // A cursor picks its table entry directly, without drawing the ones before it; 99999 is
        // the last entry of a table of 100000.
        long cursor = 50003;
        EXPECT_EQ(source.rand(cursor), c.at50003) << c.seed;
        cursor = 99999;
        EXPECT_EQ(source.rand(cursor), c.at99999) << c.seed;
    }
}

TEST(RandomNumber, CallerCursorRules)
{
    RandomNumber source(3, 100000);
    long probe = 0;
    const long first = source.rand(probe);
    probe = 50003;
    const long at50003 = source.rand(probe);

    struct Case
    {
        long cursor;
        long expectedValue;
        long expectedCursor;
    };
    // A negative cursor counts as 0 and a large one is reduced by the table size: 250003 - 2 *
    // 100000 = 50003. The cursor comes back one past the entry read, here 50004.
    const Case cases[] = {
        {-5, first, 1}, {0, first, 1}, {100000, first, 1}, {250003, at50003, 50004}, {50003, at50003, 50004},
    };
    for (const Case& c : cases) {
        long cursor = c.cursor;
        EXPECT_EQ(source.rand(cursor), c.expectedValue) << c.cursor;
        EXPECT_EQ(cursor, c.expectedCursor) << c.cursor;
    }
}

TEST(RandomNumber, ValuesStayWithinZeroTo32767)
{
    // Callers take remainders and scale draws by 1/100001, relying on this range.
    for (unsigned int seed : {0u, 12345u, 4294967295u}) {
        RandomNumber source(seed, 100000);
        long cursor = 0;
        long high = 0;
        for (int i = 0; i < 100000; ++i) {
            const long v = source.rand(cursor);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 32767);
            high = std::max(high, v);
        }
        // The loop reads the whole table once, so this shows that the upper bound is reached and
        // not merely respected.
        EXPECT_EQ(high, 32767) << seed;
    }
}

// With three values the fourth draw wraps to table[0] and leaves the cursor at 1. The draw after
// init() must give table[0] again, where a cursor that was not reset would give table[1].
TEST(RandomNumber, OwnCursorWrapsAndRestartsOnInit)
{
    RandomNumber source(11, 3);
    const QVector<long> table = firstValues(source, 3);
    EXPECT_EQ(source.rand(), table[0]);
    EXPECT_EQ(source.rand(), table[1]);
    EXPECT_EQ(source.rand(), table[2]);
    EXPECT_EQ(source.rand(), table[0]);
    source.init();
    EXPECT_EQ(source.rand(), table[0]);
}

TEST(RandomNumber, SeedTakesEffectOnlyAtInit)
{
    RandomNumber a(5, 1000);
    RandomNumber b(5, 1000);
    EXPECT_EQ(firstValues(a, 1000), firstValues(b, 1000));
    const QVector<long> seed5 = firstValues(a, 1000);
    // Setting the seed leaves the filled table alone; the new seed counts from the next init(),
    // which must yield the same values as a source constructed with it.
    a.setSeed(6);
    EXPECT_EQ(firstValues(a, 1000), seed5);
    a.init();
    const QVector<long> seed6 = firstValues(a, 1000);
    EXPECT_NE(seed6, seed5);
    RandomNumber c(6, 1000);
    EXPECT_EQ(firstValues(c, 1000), seed6);
}

TEST(RandomNumber, ConcurrentDrawsWithOwnCursorsMatchSequentialDraws)
{
    RandomNumber source(99, 100000);
    const int kThreads = 8;
    const int kDraws = 20000;
    // Sized before the threads start, so the outer vector never reallocates and each thread
    // appends only to its own element.
    std::vector<std::vector<long>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&source, &results, t]() {
            // The starts lie 7919 apart and each thread draws 20000 values, so neighbouring
            // threads read overlapping entries. The last range ends at 7 * 7919 + 20000 = 75433,
            // short of the wrap at 100000.
            long cursor = t * 7919L;
            for (int i = 0; i < kDraws; ++i)
                results[t].push_back(source.rand(cursor));
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        long cursor = t * 7919L;
        for (int i = 0; i < kDraws; ++i)
            ASSERT_EQ(results[t][i], source.rand(cursor)) << t << " " << i;
    }
}

TEST(RandomNumberManager, SeedsAndRebuild)
{
    RandomNumberManager manager;
    EXPECT_EQ(manager.seedVehiBaseInfo(), 0u);
    EXPECT_EQ(manager.seedVehiDriving(), 0u);
    // Stand-alone sources of the same size serve as references: equal seeds must give equal
    // tables.
    RandomNumber seed0(0, 100000);
    RandomNumber seed7(7, 100000);
    EXPECT_EQ(firstValues(*manager.mpVehiBaseInfoRandom, 100), firstValues(seed0, 100));

    // One call sets both seeds, but the tables keep the values of seed 0 until init() rebuilds
    // them.
    manager.setSeed(7);
    EXPECT_EQ(manager.seedVehiBaseInfo(), 7u);
    EXPECT_EQ(manager.seedVehiDriving(), 7u);
    EXPECT_EQ(firstValues(*manager.mpVehiDrivingRandom, 100), firstValues(seed0, 100)); // no rebuild yet
    manager.init();
    EXPECT_EQ(firstValues(*manager.mpVehiBaseInfoRandom, 100), firstValues(seed7, 100));
    EXPECT_EQ(firstValues(*manager.mpVehiDrivingRandom, 100), firstValues(seed7, 100));
    // Both tables hold 100000 values: the cursor wraps there.
    long cursor = 100000;
    manager.mpVehiDrivingRandom->rand(cursor);
    EXPECT_EQ(cursor, 1);

    // Different seeds show that the two tables are built independently, each from its own seed.
    manager.setSeedVehiBaseInfo(1);
    manager.setSeedVehiDriving(2);
    manager.init();
    RandomNumber seed1(1, 100000);
    RandomNumber seed2(2, 100000);
    EXPECT_EQ(firstValues(*manager.mpVehiBaseInfoRandom, 100), firstValues(seed1, 100));
    EXPECT_EQ(firstValues(*manager.mpVehiDrivingRandom, 100), firstValues(seed2, 100));
}

} // namespace
