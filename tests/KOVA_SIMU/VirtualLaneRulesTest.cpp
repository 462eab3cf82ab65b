// The rules of driving on strips (virtual lanes) on worked cases, without a vehicle or a network:
// the strip a vehicle new to the strips takes, the strips beside it, and giving up a change
// between strips. Lengths are given in metres and speeds in m/s, turned into pixels at the run's
// scale; every expected answer is worked out by hand in the case's comment.
#include "VirtualLaneDriving.h"

#include <gtest/gtest.h>

#include "RunContext.h"

namespace virtuallanerulestest {

using virtuallanes::VirtualLaneDriving;

TEST(VirtualLaneRules, AVehicleNewToTheStripsTakesTheMiddleAndMotorVehiclesKeepOffTheOutermost)
{
    struct Case
    {
        const char* name;
        int n;      // strips on the lane
        int own;    // the strip the vehicle is on
        bool motor; // wider than 1.5 m
        int entry;  // entryStrip(n)
        int left, right;
    };
    const Case cases[] = {
        // Odd counts: n / 2. Even counts: the lower middle, n / 2 - 1.
        {"one strip", 1, 0, false, 0, -1, -1},
        {"three strips, middle", 3, 1, false, 1, 2, 0},
        {"four strips, lower middle", 4, 1, false, 1, 2, 0},
        {"five strips, middle", 5, 2, false, 2, 3, 1},
        // The strips beside: own + 1 and own - 1 while they exist.
        {"four strips, on the lowest", 4, 0, false, 1, 1, -1},
        {"four strips, on the highest", 4, 3, false, 1, -1, 2},
        // A motor vehicle on strip 1 of 3: left would be 2 = n - 1 and right 0, both outermost.
        {"motor vehicle, three strips", 3, 1, true, 1, -1, -1},
        // On strip 1 of 4: left 2 is no outermost (that is 3), right 0 is.
        {"motor vehicle, four strips, lower middle", 4, 1, true, 1, 2, -1},
        // On strip 2 of 5: left 3 and right 1, neither outermost.
        {"motor vehicle, five strips, middle", 5, 2, true, 2, 3, 1},
        // On strip 3 of 5: left 4 = n - 1 is left out, right 2 stays.
        {"motor vehicle, five strips, above the middle", 5, 3, true, 2, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualLaneDriving::entryStrip(c.n), c.entry);
        const VirtualLaneDriving::Sides sides = VirtualLaneDriving::sideStrips(c.own, c.n, c.motor);
        EXPECT_EQ(sides.left, c.left);
        EXPECT_EQ(sides.right, c.right);
    }
}

TEST(VirtualLaneRules, AChangeBetweenStripsIsGivenUpWhenTheStripItLeavesIsTheBetterOne)
{
    using T = VirtualLaneDriving;
    struct Case
    {
        const char* name;
        bool motor;
        bool laneChangeTrace;
        int traceSegment;
        int tracingType;
        double gapFront, gapLeftFront, gapRightFront; // m
        double speedFront, speedLeftFront;            // m/s
        double width;                                 // m
        bool givenUp;
    };
    // 10 km/h is 2.7778 m/s.
    const Case cases[] = {
        // To the left: the own strip's leader at 5 m/s is faster than the left one's at 4.
        {"left, own leader faster", false, true, 2, T::ToLeftVirtualLane, 20, 30, 0, 5, 4, 0.6, true},
        // Own leader slower (3 < 4) and the left leader farther (30 > 20): the change goes on.
        {"left, left strip better", false, true, 2, T::ToLeftVirtualLane, 20, 30, 0, 3, 4, 0.6, false},
        // The left leader nearer (10 < 20) and below 10 km/h (2.5 < 2.7778): given up.
        {"left, left leader near and slow", false, true, 2, T::ToLeftVirtualLane, 20, 10, 0, 1, 2.5, 0.6, true},
        // Nearer, but at 3 m/s it is above 10 km/h, and 1 < 3: the change goes on.
        {"left, left leader near but not slow", false, true, 2, T::ToLeftVirtualLane, 20, 10, 0, 1, 3, 0.6, false},
        // To the right: narrower than 3 m and the right leader within three times the own gap
        // (50 < 3 x 20 = 60).
        {"right, right leader near", false, true, 3, T::ToRightVirtualLane, 20, 0, 50, 0, 0, 0.6, true},
        // 70 >= 60: the change goes on.
        {"right, right leader far", false, true, 3, T::ToRightVirtualLane, 20, 0, 70, 0, 0, 0.6, false},
        // A body of 3 m or more never gives up a change to the right.
        {"right, wide body", false, true, 3, T::ToRightVirtualLane, 20, 0, 50, 0, 0, 3.0, false},
        // What is never given up: a motor vehicle's change, a change before its second trace segment,
        // a path that is no lane-change trace, and a tracing type that is no change between strips.
        {"motor vehicle", true, true, 2, T::ToLeftVirtualLane, 20, 30, 0, 5, 4, 2.0, false},
        {"first trace segment", false, true, 1, T::ToLeftVirtualLane, 20, 30, 0, 5, 4, 0.6, false},
        {"no lane-change trace", false, false, 2, T::ToLeftVirtualLane, 20, 30, 0, 5, 4, 0.6, false},
        {"a change between lanes", false, true, 2, T::ToLeftLane, 20, 30, 0, 5, 4, 0.6, false},
    };
    const double m = RunContext::metresToPixels(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T::Dismissal d;
        d.motor = c.motor;
        d.laneChangeTrace = c.laneChangeTrace;
        d.traceSegment = c.traceSegment;
        d.tracingType = c.tracingType;
        d.gapFront = c.gapFront * m;
        d.gapLeftFront = c.gapLeftFront * m;
        d.gapRightFront = c.gapRightFront * m;
        d.speedFront = c.speedFront * m;
        d.speedLeftFront = c.speedLeftFront * m;
        d.width = c.width * m;
        EXPECT_EQ(T::dismissesChange(d), c.givenUp);
    }
}

} // namespace virtuallanerulestest
