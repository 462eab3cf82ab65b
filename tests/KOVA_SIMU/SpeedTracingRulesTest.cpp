// The speed rules at a signal lamp and a bus station on worked cases, without a vehicle: the
// amber choice (clear the line, stop for it or keep the speed) and the stop approach's
// acceleration. Lengths are given in metres and turned into pixels at the run's scale, so that
// the cases read in m, m/s and m/s².
#include "SpeedTracing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RunContext.h"

namespace speedtracingrulestest {

using speedtracing::SpeedTracing;

TEST(SpeedTracingRules, AmberClearsTheLineStopsForItOrKeepsTheSpeed)
{
    struct Case
    {
        const char* name;
        int t;       // whole seconds before red
        double d, v; // m to the line, m/s
        SpeedTracing::Amber::Choice choice;
        double needed; // m/s², Clear only
    };
    // A 4 m car that may accelerate at 2 m/s² and brake at 4 m/s². Clearing takes
    // needed = 2 (L/2 + d + 1 m - t v) / t².
    using A = SpeedTracing::Amber;
    const Case cases[] = {
        // 2 (2 + 20 + 1 - 30) / 9 = -14/9: the present speed already clears it.
        {"clears at its speed", 3, 20, 10, A::Clear, -14.0 / 9},
        // 2 (2 + 30 + 1 - 24) / 9 = 2: exactly the type's maximum still clears.
        {"clears at the maximum acceleration", 3, 30, 8, A::Clear, 2},
        // 2 (2 + 40 + 1 - 24) / 9 = 38/9 > 2; 8² = 64 <= 2 x 40 x 4 = 320: stops.
        {"too far to clear, stops", 3, 40, 8, A::Stop, 0},
        // Under a second left: no clearing; 64 <= 320.
        {"red within the second, stops", 0, 40, 8, A::Stop, 0},
        // 15² = 225 > 2 x 5 x 4 = 40: cannot stop, keeps its speed and clears.
        {"too close to stop, keeps its speed", 0, 5, 15, A::KeepSpeed, 0},
        {"past the line", 0, -1, 5, A::KeepSpeed, 0},
    };
    const double m = RunContext::metresToPixels(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const A a = SpeedTracing::amberChoice(c.t, c.d * m, c.v * m, 4 * m, 2 * m, 4 * m);
        EXPECT_EQ(a.choice, c.choice);
        if (c.choice == A::Clear)
            EXPECT_NEAR(a.needed, c.needed * m, 1e-9 * m);
    }
}

TEST(SpeedTracingRules, StopApproachAcceleration)
{
    struct Case
    {
        const char* name;
        double term, s, s0, v, vd;
        double expected;
    };
    // T = 1.5 s, exponents 4 and 2, a = 2, b = 3 (sqrt(ab) = 2.449). s* = term / (2 sqrt(ab)) + v T + s0,
    // z = 1 - (v / vd)^4 - (s* / s)^2, the acceleration z a when z > 0, else z b.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // s* = 2: z = 1 - 0 - (2 / 50)² = 0.9984 -> 1.9968.
        {"standing, far from the obstacle", 0, 50, 2, 0, 10, 1.9968},
        // s* = 25 / 4.899 + 7.5 + 1 = 13.603: z = 1 - 0.0625 - 0.11565 = 0.82185 -> 1.64369.
        {"half the desired speed", 25, 40, 1, 5, 10, 1.6436944645},
        // s* = 100 / 4.899 + 15 + 2 = 37.412: z = 1 - 1 - 3.4992 -> x 3 = -10.4977.
        {"at the desired speed, close", 100, 20, 2, 10, 10, -10.4976657034},
        // No desired speed counts as the ratio 1: z = -(1 / 40)² -> -0.001875.
        {"no desired speed", 0, 40, 1, 0, 0, -0.001875},
        // No gap brakes with the own deceleration; so does a gap that is not a number.
        {"no gap", 0, 0, 2, 5, 10, -3},
        {"gap not a number", 0, nan, 2, 5, 10, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SpeedTracing::stopApproach(c.term, c.s, c.s0, c.v, c.vd, 1.5, 4, 2, 2, 3), c.expected, 1e-9);
    }
}

} // namespace speedtracingrulestest
