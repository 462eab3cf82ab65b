// The speed arithmetic of a vehicle on worked cases (at 1 m per pixel unless a case says otherwise,
// so that pixels per second read as m/s; km/h values divide by 3.6).
#include "SpeedRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace speedrulestest {

using namespace SpeedRules;

TEST(SpeedRules, DesiredSpeed)
{
    struct Row
    {
        std::string name;
        double record;
        bool lamp, area;
        double areaSpeed;
        double connectorKmh, metresPerPixel;
        double expected;
    };
    // Lane maximum 20, lane minimum 5.
    const std::vector<Row> rows = {
        {"record speed", 15, false, false, 0, 0, 1, 15},
        {"cut to lane maximum", 25, false, false, 0, 0, 1, 20},
        {"raised to lane minimum", 3, false, false, 0, 0, 1, 5},
        {"area speed, not raised", 15, false, true, 3, 0, 1, 3},
        {"area speed cut to lane maximum", 15, false, true, 30, 0, 1, 20},
        {"lamp ahead: area ignored", 15, true, true, 3, 0, 1, 15},
        {"lamp ahead, area active: not raised either", 3, true, true, 8, 0, 1, 3},
        // 36 km/h = 10 m/s.
        {"connector desired speed", 15, false, false, 0, 36, 1, 10},
        // At 0.5 m per pixel 36 km/h are 20 px/s, above the 15.
        {"connector desired speed at 0.5 m/px", 15, false, false, 0, 36, 0.5, 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(
            desiredSpeed(row.record, row.lamp, row.area, row.areaSpeed, 20, 5, row.connectorKmh, row.metresPerPixel),
            row.expected, 1e-12);
    }
}

TEST(SpeedRules, LinkLaneSpeeds)
{
    struct Row
    {
        std::string name;
        double limitKmh, desired;
        bool aircraft;
        double minKmh, caution, metresPerPixel;
        double max, min;
    };
    const std::vector<Row> rows = {
        // 200 km/h is cut to 150 km/h = 41.67 m/s for a car.
        {"car on a 200 km/h link", 200, 100, false, 0, 0, 1, 150 / 3.6, 0},
        {"aircraft on a 200 km/h link", 200, 100, true, 0, 0, 1, 200 / 3.6, 0},
        {"desired speed lower", 200, 30, false, 0, 0, 1, 30, 0},
        // 36 km/h limit (10 m/s) below the 54 km/h minimum (15 m/s): the minimum.
        {"limit below minimum", 36, 100, false, 54, 0, 1, 15, 15},
        {"caution lower than minimum", 36, 100, false, 54, 12, 1, 12, 15},
        {"caution higher than minimum", 36, 100, false, 54, 20, 1, 15, 15},
        // At 0.5 m per pixel 36 km/h are 20 px/s and 54 km/h 30 px/s.
        {"limit at 0.5 m/px", 36, 100, false, 0, 0, 0.5, 20, 0},
        {"minimum at 0.5 m/px", 36, 100, false, 54, 0, 0.5, 30, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LaneSpeeds speeds =
            linkLaneSpeeds(row.limitKmh, row.desired, row.aircraft, row.minKmh, row.caution, row.metresPerPixel);
        EXPECT_NEAR(speeds.max, row.max, 1e-12);
        EXPECT_NEAR(speeds.min, row.min, 1e-12);
    }
}

TEST(SpeedRules, SpeedUpdate)
{
    struct Row
    {
        std::string name;
        double current, acce;
        int followingType;
        long typeCode;
        double expected;
    };
    // Step 0.5 s, lane maximum 20.
    const std::vector<Row> rows = {
        {"accelerating", 10, 2, 1, 1, 11},
        {"negative speed counts as 0", -3, 2, 1, 1, 1},
        {"cut to lane maximum under type 1", 19.5, 2, 1, 1, 20},
        {"not cut under type 4", 19.5, 2, 4, 1, 20.5},
        {"not cut for type code 14", 19.5, 2, 1, 14, 20.5},
        {"never negative", 1, -4, 1, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(advancedSpeed(row.current, row.acce, 0.5, 20, row.followingType, row.typeCode), row.expected,
                    1e-12);
    }
}

TEST(SpeedRules, BrakingLimit)
{
    struct Row
    {
        std::string name;
        double maxDece, speed, stopRoom;
        bool leader;
        double gap, leaderSpeed;
        double expected;
    };
    // Emergency braking 9 m/s².
    const std::vector<Row> rows = {
        {"no maximum deceleration: emergency", 0, 10, -1, false, 0, 0, 9},
        {"free road", 4, 20, -1, false, 0, 0, 4},
        // 10 m/s stop within 20 m need 2.5 m/s².
        {"stops in time at its own maximum", 4, 10, 20, false, 0, 0, 4},
        // Within 10 m they need 5 m/s².
        {"cannot stop in time", 4, 10, 10, false, 0, 0, 9},
        {"standing at the stop point", 4, 0, 0, false, 0, 0, 4},
        {"at the stop point moving", 4, 1, 0, false, 0, 0, 9},
        // From 20 to the leader's 10 within 30 m need 5 m/s².
        {"closing in on a slower leader", 4, 20, -1, true, 30, 10, 9},
        {"room enough behind a slower leader", 4, 20, -1, true, 50, 10, 4},
        {"leader faster", 4, 10, -1, true, 1, 12, 4},
        {"a reversing leader counts as standing", 4, 10, -1, true, 10, -5, 9},
        {"a backward speed counts as standing", 4, -3, 0, true, 0, 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(brakingLimit(row.maxDece, 9, row.speed, row.stopRoom, row.leader, row.gap, row.leaderSpeed),
                  row.expected);
    }
}

TEST(SpeedRules, CapLowersNoFasterThanBraking)
{
    struct Row
    {
        std::string name;
        double capped, previous, acce, dt;
        double expected;
    };
    // Maximum deceleration 4 m/s².
    const std::vector<Row> rows = {
        {"cap not in force", 12, 10, 2, 1, 12},
        {"cap lowers by less than the braking", 9, 10, 0, 1, 9},
        {"cap lowers by more: braked down", 2, 10, 0, 1, 6},
        {"cap below an accelerating step: braked from the start", 2, 10, 2, 0.5, 8},
        {"the step's own braking is kept", 2, 10, -8, 0.5, 6},
        {"a backward start counts as standing", 0, -1, 1, 1, 0},
        {"no time", 2, 10, 0, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(capAtBraking(row.capped, row.previous, row.acce, row.dt, 4), row.expected);
    }
}

TEST(SpeedRules, SpeedTrend)
{
    struct Row
    {
        std::string name;
        QVector<double> speeds;
        int count;
        int expected;
    };
    const std::vector<Row> rows = {
        {"rising", {3, 2, 1}, 3, 1},
        {"falling", {1, 2, 3}, 3, -1},
        {"two newest equal", {2, 2, 1}, 2, 0},
        {"mixed", {3, 2, 4}, 3, 0},
        {"newest two rising", {3, 2, 4}, 2, 1},
        {"fewer samples than asked", {4, 3, 2, 1}, 5, 0},
        {"count 1", {3, 2}, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(speedTrend(row.speeds, row.count), row.expected);
    }
}

// 1 km/h and 0.1 km/h at 1 m per pixel.
const double kOneKmh = 1 / 3.6;
const double kTenthKmh = 0.1 / 3.6;

TEST(SpeedRules, StandstillGoesOn)
{
    // A standstill began at (0, 0) at 1000 ms and was last confirmed at 2000 ms.
    const Standstill standing{0, 0, 1000, 0, 0, 2000};
    Standstill begun{};
    {
        // 0.1 m in 2 s is 0.05 m/s, below 1 km/h: it goes on to 3000 ms.
        Standstill last = standing;
        EXPECT_EQ(judgeStandstill({{3000, 0.1, 0}}, &last, kOneKmh, kTenthKmh, begun), StandstillResult::Extended);
        EXPECT_EQ(last.endTime, 3000);
        EXPECT_EQ(last.endX, 0.1);
    }
    {
        // A sample not after the last confirmation changes nothing.
        Standstill last = standing;
        EXPECT_EQ(judgeStandstill({{2000, 0, 0}}, &last, kOneKmh, kTenthKmh, begun), StandstillResult::Moving);
        EXPECT_EQ(last.endTime, 2000);
    }
    // Without samples, or with one sample and no standstill: moving.
    EXPECT_EQ(judgeStandstill({}, nullptr, kOneKmh, kTenthKmh, begun), StandstillResult::Moving);
    EXPECT_EQ(judgeStandstill({{3000, 0, 0}}, nullptr, kOneKmh, kTenthKmh, begun), StandstillResult::Moving);
}

TEST(SpeedRules, StandstillBegins)
{
    struct Row
    {
        std::string name;
        QVector<Sample> samples; // newest first
        bool begins;
        double startTime;
    };
    const std::vector<Row> rows = {
        // At (5, 0) since 1900 ms, 1100 ms before the newest sample: a standstill from 1900 ms.
        {"standing 1100 ms", {{3000, 5, 0}, {2500, 5, 0}, {1900, 5, 0}, {1000, 0, 0}}, true, 1900},
        // Only 500 ms standing, and the walk ended on a moving sample (5 m/s).
        {"standing 500 ms", {{3000, 5, 0}, {2500, 5, 0}, {2000, 0, 0}}, false, 0},
        // Exactly 1000 ms with two samples: not yet.
        {"exactly 1000 ms, two samples", {{2000, 5, 0}, {1000, 5, 0}}, false, 0},
        // Exactly 1000 ms with three samples all in place (below 0.1 km/h): a standstill.
        {"exactly 1000 ms, three samples", {{2000, 5, 0}, {1500, 5, 0}, {1000, 5, 0}}, true, 1000},
        // A start at simulation time 0 does not count.
        {"start at 0 ms", {{2000, 5, 0}, {0, 5, 0}}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Standstill begun{-1, -1, -1, -1, -1, -1};
        EXPECT_EQ(judgeStandstill(row.samples, nullptr, kOneKmh, kTenthKmh, begun) == StandstillResult::Began,
                  row.begins);
        if (row.begins) {
            EXPECT_EQ(begun.startTime, row.startTime);
            EXPECT_EQ(begun.endTime, row.samples.first().time);
            EXPECT_EQ(begun.startX, 5);
        }
    }
    // A standstill that no longer holds (moved 5 m in 2 s) gives way to a new one.
    Standstill last{0, 0, 1000, 0, 0, 2000};
    Standstill begun{};
    EXPECT_EQ(
        judgeStandstill({{3000, 5, 0}, {2500, 5, 0}, {1900, 5, 0}, {1000, 0, 0}}, &last, kOneKmh, kTenthKmh, begun),
        StandstillResult::Began);
    EXPECT_EQ(begun.startTime, 1900);
}

// The walked forms judge as the vector forms do and read the history only as far as the
// judgement looks: the newest sample for a standstill that goes on or a sample not after the last
// confirmation, the samples up to the first moving one for a new standstill.
TEST(SpeedRules, StandstillJudgedOnAWalkReadsOnlyWhatItNeeds)
{
    struct Row
    {
        std::string name;
        QVector<Sample> samples; // newest first
        bool withLast;           // the standstill below is the last one
        int deepest;             // the oldest sample index the judgement needs (-1: none)
    };
    const Standstill standing{0, 0, 1000, 0, 0, 2000};
    const std::vector<Row> rows = {
        {"goes on", {{3000, 0.1, 0}, {2500, 0, 0}, {2000, 0, 0}, {1000, 0, 0}}, true, 0},
        {"not after the last confirmation", {{2000, 0, 0}, {1500, 0, 0}, {1000, 0, 0}}, true, 0},
        {"gives way to a new one", {{3000, 5, 0}, {2500, 5, 0}, {1900, 5, 0}, {1000, 0, 0}, {500, 0, 0}}, true, 3},
        {"new from 1900 ms", {{3000, 5, 0}, {2500, 5, 0}, {1900, 5, 0}, {1000, 0, 0}, {500, 0, 0}}, false, 3},
        {"moving", {{3000, 5, 0}, {2500, 0, 0}, {2000, 0, 0}, {1500, 0, 0}}, false, 1},
        {"standing throughout", {{2000, 5, 0}, {1500, 5, 0}, {1000, 5, 0}}, false, 2},
        {"one sample", {{3000, 0, 0}}, false, -1},
        {"none", {}, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Standstill lastByVector = standing, lastByWalk = standing;
        Standstill begunByVector{}, begunByWalk{};
        const StandstillResult byVector =
            judgeStandstill(row.samples, row.withLast ? &lastByVector : nullptr, kOneKmh, kTenthKmh, begunByVector);
        int deepest = -1;
        int previous = -1;
        bool inOrder = true;
        auto at = [&](int i) {
            // 0 may be asked again (the new-standstill part starts over); otherwise one further each time.
            inOrder = inOrder && (i == 0 || i == previous + 1);
            previous = i;
            deepest = std::max(deepest, i);
            return row.samples.at(i);
        };
        const StandstillResult byWalk = judgeStandstillIn(row.samples.size(), at, row.withLast ? &lastByWalk : nullptr,
                                                          kOneKmh, kTenthKmh, begunByWalk);
        EXPECT_EQ(byWalk, byVector);
        EXPECT_EQ(deepest, row.deepest);
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(lastByWalk.endTime, lastByVector.endTime);
        EXPECT_EQ(lastByWalk.endX, lastByVector.endX);
        EXPECT_EQ(begunByWalk.startTime, begunByVector.startTime);
        EXPECT_EQ(begunByWalk.startX, begunByVector.startX);
        EXPECT_EQ(begunByWalk.endTime, begunByVector.endTime);
    }
}

TEST(SpeedRules, ReduceAreaEntrySpeed)
{
    struct Row
    {
        std::string name;
        long random;
        double averageKmh, deviationKmh, metresPerPixel;
        double expected;
    };
    const std::vector<Row> rows = {
        // Odd 7: k = 7 mod 5 = 2, up: 52 km/h.
        {"odd number spreads up", 7, 50, 5, 1, 52 / 3.6},
        // Even 8: k = 8 mod 5 = 3, down: 47 km/h.
        {"even number spreads down", 8, 50, 5, 1, 47 / 3.6},
        {"no deviation", 7, 50, 0, 1, 50 / 3.6},
        // A deviation of 0.5 km/h truncates to 0: no spread (and no division by zero).
        {"deviation below 1 km/h", 7, 50, 0.5, 1, 50 / 3.6},
        // 1 - 8 km/h is negative: 0.
        {"never negative", 8, 1, 10, 1, 0},
        {"at 0.5 m/px", 7, 50, 5, 0.5, 52 / 3.6 / 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(reduceAreaEntrySpeed(row.random, row.averageKmh, row.deviationKmh, row.metresPerPixel),
                    row.expected, 1e-12);
    }
}

} // namespace speedrulestest
