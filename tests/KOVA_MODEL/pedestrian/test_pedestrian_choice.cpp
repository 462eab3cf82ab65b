// Path choice by quotas, pedestrian ids, the random draws and the arrivals of generation.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include "PathChoice.h"
#include "PedestrianComposition.h"
#include "PedestrianDraws.h"
#include "PedestrianGeneration.h"
#include "PedestrianIdAllocator.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianTrafficDistributionInfo.h"
#include "PedestrianType.h"

namespace {

// Weights map a path id to its share. The interval matters to the tests that look up the active
// entry by time; the quota tests keep the one-hour default.
DistributionRun splitOf(const QMap<int, int>& weights, int intervalMs = 3600000)
{
    PedestrianTrafficDistributionInfo stored;
    stored.timeInterval = intervalMs;
    stored.trafficRatio = weights;
    return DistributionRun::fromStored(stored);
}

// The chooser is new on each call while the entry is passed by reference, so the tally of choices
// builds up in the entry. Pass a fresh entry to start a sequence from zero.
QList<long> chooseMany(DistributionRun& entry, int n, QRandomGenerator& random)
{
    PathChooser chooser;
    QList<long> chosen;
    for (int i = 0; i < n; ++i)
        chosen << chooser.choose(&entry, 1, random);
    return chosen;
}

struct QuotaCase
{
    const char* name;
    QMap<int, int> weights;
    QList<long> expected;
};

TEST(PedestrianPathChoiceTest, QuotasFollowTheWeightsWithoutDraws)
{
    // With weights 3 and 1 the pattern 1, 2, 1, 1 repeats, so four choices give path 1 three turns
    // and path 2 one. With 2 and 1 it is 1, 2, 1. A zero weight beside a positive one gets no
    // turn.
    const QuotaCase cases[] = {
        {"three to one", {{1, 3}, {2, 1}}, {1, 2, 1, 1, 1, 2, 1, 1, 1, 2}},
        {"two to one", {{1, 2}, {2, 1}}, {1, 2, 1, 1, 2, 1, 1, 2, 1}},
        {"one and zero", {{1, 1}, {2, 0}}, {1, 1, 1, 1, 1}},
    };
    for (const QuotaCase& c : cases) {
        SCOPED_TRACE(c.name);
        DistributionRun entry = splitOf(c.weights);
        QRandomGenerator random(1);
        // A twin with the same seed: if choosing had consumed a random number, the next values of
        // the two generators would differ.
        QRandomGenerator untouched(1);
        EXPECT_EQ(chooseMany(entry, c.expected.size(), random), c.expected);
        EXPECT_EQ(random.generate(), untouched.generate()) << "no tie was drawn";
        EXPECT_EQ(entry.totalCount, c.expected.size());
    }
}

TEST(PedestrianPathChoiceTest, EqualWeightsTakeEveryPathOncePerRound)
{
    DistributionRun entry = splitOf({{1, 1}, {2, 1}, {3, 1}});
    QRandomGenerator random(1);
    const QList<long> chosen = chooseMany(entry, 30, random);
    for (int round = 0; round < 10; ++round) {
        // Sets are compared because the order within a round is left to chance. A path taken twice
        // would shrink the group to two members and fail.
        const QSet<long> group{chosen.at(3 * round), chosen.at(3 * round + 1), chosen.at(3 * round + 2)};
        EXPECT_EQ(group, (QSet<long>{1, 2, 3})) << "round " << round;
    }
    // Zero weights go through the fallback: the two paths alternate, each pair in some order.
    DistributionRun zero = splitOf({{1, 0}, {2, 0}});
    const QList<long> pairs = chooseMany(zero, 10, random);
    for (int i = 0; i < 10; i += 2)
        EXPECT_EQ((QSet<long>{pairs.at(i), pairs.at(i + 1)}), (QSet<long>{1, 2}));
}

TEST(PedestrianPathChoiceTest, WithoutAnActiveEntryThePathsCycleAndRestartEveryRun)
{
    PathChooser chooser;
    QRandomGenerator random(1);
    chooser.reset({{5, {11, 12, 13}}});
    QList<long> chosen;
    for (int i = 0; i < 4; ++i)
        chosen << chooser.choose(nullptr, 5, random);
    EXPECT_EQ(chosen, (QList<long>{11, 12, 13, 11}));
    // Start point 6 was not given to reset, so there is no path to hand out and the answer is -1.
    EXPECT_EQ(chooser.choose(nullptr, 6, random), -1);
    // Four choices have left the cycle at 12; the reset brings it back to 11.
    chooser.reset({{5, {11, 12, 13}}});
    EXPECT_EQ(chooser.choose(nullptr, 5, random), 11);

    // The active entry is the first whose cumulative end lies beyond the time.
    QList<DistributionRun> list{splitOf({{1, 1}}, 1000), splitOf({{2, 1}}, 2000)};
    // The ends add up to 1000 and 3000. An end is exclusive, so time 1000 already belongs to the
    // second entry and 3000 to none. The result points into the list itself, which must outlive
    // it.
    EXPECT_EQ(DistributionRun::active(list, 0), &list[0]);
    EXPECT_EQ(DistributionRun::active(list, 1000), &list[1]);
    EXPECT_EQ(DistributionRun::active(list, 2999), &list[1]);
    EXPECT_EQ(DistributionRun::active(list, 3000), nullptr);
}

TEST(PedestrianIdTest, IdsFollowThePathAndAreNeverHandedOutTwice)
{
    PedestrianIdAllocator ids;
    // The path ids are deliberately out of order: the highest, 12, bounds where the ids beyond the
    // path ranges may begin.
    ids.reset({7, 12, 8});
    EXPECT_EQ(ids.next(12), 12 * 100000 + 1);
    EXPECT_EQ(ids.next(12), 12 * 100000 + 2);
    EXPECT_EQ(ids.next(7), 700001);
    // Path 7 makes 99,999 pedestrians of its own range, then takes ids no path range holds.
    QSet<long> seen{700001};
    // Starts at 2 because 700001 is already taken. The set drops duplicates, so its size of 99,999
    // shows that the ids are distinct.
    for (int n = 2; n <= 99999; ++n)
        seen.insert(ids.next(7));
    EXPECT_EQ(seen.size(), 99999);
    EXPECT_TRUE(seen.contains(799999));
    // Counting on would give 800000, which borders on path 8's ids. The id must instead lie above
    // 1299999, the end of path 12's range.
    const long overflow = ids.next(7);
    EXPECT_FALSE(seen.contains(overflow));
    EXPECT_GT(overflow, 12 * 100000 + 99999);
    EXPECT_NE(ids.next(8), overflow);
    // Path 8 still counts 800001, 800002, so the overflow of path 7 has used up none of its
    // numbers.
    EXPECT_EQ(ids.next(8), 800002);
    EXPECT_NE(ids.next(7), overflow);
    // A new run starts every path afresh.
    ids.reset({7});
    EXPECT_EQ(ids.next(7), 700001);
}

TEST(PedestrianDrawsTest, BodiesStayWithinTheirBoundsAndCompositionsFollowRatios)
{
    QHash<long, PedestrianType> types;
    types.insert(1, PedestrianType(1, "narrow", 0.3, 0.1, 1.4, 10.0, 70, 500));
    // A spread of 0.5 around 0.3 would reach from -0.2 to 0.8, so the radius limits of 0.2 and 0.5
    // have to act. The speed of 0.2 without spread is raised to the lower limit, 0.5556.
    types.insert(2, PedestrianType(2, "wide", 0.3, 0.5, 0.2, 0.0, 60, 0));
    QRandomGenerator random(1);
    double smallest = 1, largest = 0;
    for (int i = 0; i < 2000; ++i) {
        const double r = PedestrianDraws::radius(random, types, 1);
        smallest = qMin(smallest, r);
        largest = qMax(largest, r);
        EXPECT_GE(r, 0.2);
        EXPECT_LT(r, 0.4);
        const double wide = PedestrianDraws::radius(random, types, 2);
        EXPECT_GE(wide, 0.2);
        EXPECT_LE(wide, 0.5);
        const double speed = PedestrianDraws::desiredSpeed(random, types, 1);
        EXPECT_GE(speed, 0.5556);
        EXPECT_LE(speed, 5.5556);
        EXPECT_DOUBLE_EQ(PedestrianDraws::desiredSpeed(random, types, 2), 0.5556);
        const double w = PedestrianDraws::weight(random, types, 1);
        EXPECT_GE(w, 20);
        EXPECT_LE(w, 200);
    }
    // The draws must also fill the range of 0.2 to 0.4 nearly to both ends; a constant 0.3 would
    // pass the bounds above.
    EXPECT_LT(smallest, 0.21);
    EXPECT_GT(largest, 0.39);
    // An unknown type code falls back to fixed values instead of failing.
    EXPECT_DOUBLE_EQ(PedestrianDraws::radius(random, types, 99), 0.3);
    EXPECT_DOUBLE_EQ(PedestrianDraws::weight(random, types, 99), 50);
    EXPECT_DOUBLE_EQ(PedestrianDraws::desiredSpeed(random, types, 99), 3.0);

    QHash<long, PedestrianComposition> compositions;
    PedestrianComposition mix;
    mix.compositionCode = 4;
    // Shares of 1 and 3 need not add up to one: of 8000 draws about 2000 give type 1 and 6000 type
    // 2.
    mix.details = {{1, 1.0}, {2, 3.0}};
    compositions.insert(4, mix);
    int first = 0, second = 0;
    for (int i = 0; i < 8000; ++i)
        (PedestrianDraws::typeCode(random, compositions, 4) == 1 ? first : second) += 1;
    EXPECT_NEAR(double(second) / first, 3.0, 0.3);
    EXPECT_EQ(PedestrianDraws::typeCode(random, compositions, 5), -1);
}

TEST(PedestrianDrawsTest, PoissonCountsHaveTheirMean)
{
    for (double mean : {0.5, 4.0, 11.9, 12.0, 333.3, 60000.0}) {
        SCOPED_TRACE(mean);
        QRandomGenerator random(1);
        double sum = 0;
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            const int k = PedestrianDraws::poisson(random, mean);
            ASSERT_GE(k, 0);
            sum += k;
        }
        // A Poisson count's variance equals its mean, so the average of n draws has a standard
        // error of sqrt(mean / n). Four of these are allowed: for mean 4 that is about 0.126, plus
        // 0.01.
        EXPECT_NEAR(sum / n, mean, 4 * std::sqrt(mean / n) + 0.01);
    }
}

// A start point with one generation interval and hooks that record what generation asked.
struct GenerationFixture
{
    PedestrianGeneration generation;
    QRandomGenerator random{1};
    QList<int> madeAt; // batch times of the pedestrians made
    int now = 0;
    bool crowded = false;
    PedestrianGeneration::Hooks hooks;

    GenerationFixture(QList<GenPedestrianInfo> intervals)
    {
        PedestrianPathStartPointConfigInfo config;
        config.id = 3;
        config.genPedestrianConfigInfo = intervals;
        generation.reset({{3, config}});
        hooks.choosePath = [](DistributionRun*, long) { return 9L; };
        hooks.pathUsable = [](long) { return true; };
        hooks.drawType = [](int) { return 1; };
        // This hook and create capture the fixture's address, so a copied or moved fixture would
        // still read and write the original.
        hooks.tooDense = [this](long) { return crowded; };
        hooks.create = [this](long, long, int) {
            madeAt << now;
            return true;
        };
    }
    bool step(int timeMs, bool poisson = false)
    {
        // Must be set before generate, because the create hook records this time.
        now = timeMs;
        // The hooks are passed anew at each step, so a test may replace one between steps. The
        // result tells whether generation is complete.
        return generation.generate(timeMs, poisson, random, {3}, hooks);
    }
};

GenPedestrianInfo interval(int ms, int count)
{
    GenPedestrianInfo info;
    info.timeInterval = ms;
    info.pedestrianCount = count;
    info.pedestrianCompositionCode = 1;
    return info;
}

TEST(PedestrianGenerationTest, UniformArrivalsComeExactlyOnTime)
{
    struct Case
    {
        int intervalMs;
        int count;
        int stepMs;
        QList<int> expected; // batch times of the first pedestrians made
    };
    // Arrivals are spaced by interval over count: 3600000 / 60 gives one every 60000 ms.
    const Case cases[] = {
        {3600000, 60, 100, {0, 60000, 120000, 180000}},
        {1000, 3, 100, {0, 400, 700}}, // arrivals at 0, 333, 666: each in the first batch reaching it
        {1000, 3, 1, {0, 333, 666}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intervalMs);
        GenerationFixture f({interval(c.intervalMs, c.count)});
        for (int t = 0; t < c.intervalMs && f.madeAt.size() < c.expected.size(); t += c.stepMs)
            f.step(t);
        EXPECT_EQ(f.madeAt, c.expected);
    }
    GenerationFixture all({interval(1000, 3)});
    bool complete = false;
    for (int t = 0; t < 1000; t += 50)
        complete = all.step(t);
    EXPECT_EQ(all.madeAt.size(), 3);
    EXPECT_TRUE(complete);
}

TEST(PedestrianGenerationTest, TwoArrivalsInOneBatchMakeTwoPedestrians)
{
    // Arrivals fall every 100 ms. The batch at 250 catches up those of 100 and 200, and both are
    // recorded under the batch time.
    GenerationFixture f({interval(1000, 10)});
    f.step(0);
    f.step(250);
    EXPECT_EQ(f.madeAt, (QList<int>{0, 250, 250}));
}

TEST(PedestrianGenerationTest, PoissonArrivalsStayInsideTheirInterval)
{
    // The second interval asks for nobody, so a pedestrian made from 60000 on could only be a
    // leftover of the first.
    GenerationFixture f({interval(60000, 30), interval(60000, 0)});
    QList<int> gaps;
    for (int t = 0; t < 120000; t += 100)
        f.step(t, true);
    ASSERT_FALSE(f.madeAt.isEmpty());
    EXPECT_EQ(f.madeAt.first(), 0);
    for (int at : f.madeAt)
        EXPECT_LT(at, 60000) << "an arrival after its interval is never made";
    EXPECT_LE(f.madeAt.size(), 30);
    EXPECT_GE(f.madeAt.size(), 15);
    EXPECT_EQ(f.generation.generatedCount(3, 0), f.madeAt.size());
}

TEST(PedestrianGenerationTest, EmptyLastIntervalIsCompleteAtOnce)
{
    GenerationFixture f({interval(1000, 0)});
    EXPECT_TRUE(f.step(0));
    EXPECT_TRUE(f.madeAt.isEmpty());
    // The single arrival is made at 0, yet completion is judged on the last interval, which begins
    // at 1000.
    GenerationFixture two({interval(1000, 1), interval(1000, 0)});
    EXPECT_FALSE(two.step(0)) << "not yet in the last interval";
    EXPECT_TRUE(two.step(1000));
}

TEST(PedestrianGenerationTest, ACrowdedStartPointCountsOnlyWhatItMade)
{
    // Arrivals are due at 0, 250, 500 and 750. The one at 0 meets the crowd and is dropped, not
    // postponed, so three are made and the count stays short of four.
    GenerationFixture f({interval(1000, 4)});
    f.crowded = true;
    f.step(0);
    EXPECT_TRUE(f.madeAt.isEmpty());
    EXPECT_EQ(f.generation.generatedCount(3, 0), 0);
    f.crowded = false;
    bool complete = false;
    for (int t = 100; t < 1000; t += 100)
        complete = f.step(t);
    EXPECT_EQ(f.madeAt.size(), 3);
    EXPECT_EQ(f.generation.generatedCount(3, 0), 3);
    EXPECT_FALSE(complete) << "the lost arrival was never made";
}

TEST(PedestrianGenerationTest, SkippedArrivalsAreNotCounted)
{
    GenerationFixture f({interval(1000, 2)});
    int refusals = 1;
    // Refuses the first call (1 <= 0 is false) and accepts the second (0 <= 0). It replaces the
    // recording hook, so generatedCount is what shows the outcome.
    f.hooks.create = [&](long, long, int) { return refusals-- <= 0; };
    f.hooks.drawType = [](int) { return 1; };
    f.step(0);
    EXPECT_EQ(f.generation.generatedCount(3, 0), 0);
    f.step(500);
    EXPECT_EQ(f.generation.generatedCount(3, 0), 1);
    f.hooks.choosePath = [](DistributionRun*, long) { return -1L; };
    GenerationFixture none({interval(1000, 2)});
    // Without a path the arrival is skipped, although the create hook here would have accepted it.
    none.hooks.choosePath = [](DistributionRun*, long) { return -1L; };
    none.step(0);
    none.step(500);
    EXPECT_TRUE(none.madeAt.isEmpty());
    EXPECT_EQ(none.generation.generatedCount(3, 0), 0);
}

} // namespace
