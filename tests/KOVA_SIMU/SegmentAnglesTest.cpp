// The heading rules on worked cases: the heading and slope of a segment, the Euler angles of a
// direction, and the kept answers, which must be the rules' own for every segment asked in turn.
// Points in scene units (y grows downwards), angles in radians; each expected value is worked out
// in the case's comment.
#include "SegmentAngles.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <cmath>

namespace segmentanglestest {

constexpr double pi = SegmentAngles::kPi;

TEST(SegmentAngles, TheHeadingIsMeasuredClockwiseFromUp)
{
    struct Case
    {
        const char* name;
        QPointF a, b;
        double heading, direction;
    };
    const Case cases[] = {
        // (a.y - b.y) / len = 10 / 10 = 1: acos 1 = 0.
        {"up", {0, 10}, {0, 0}, 0, 0},
        // 0 / 10: acos 0 = pi/2, going east keeps it.
        {"east", {0, 0}, {10, 0}, pi / 2, pi / 2},
        // -10 / 10 = -1: acos -1 = pi.
        {"down", {0, 0}, {0, 10}, pi, pi},
        // acos 0 = pi/2, going west: 2 pi - pi/2.
        {"west", {10, 0}, {0, 0}, 3 * pi / 2, pi / 2},
        // 10 / sqrt 200 = 0.7071: acos = pi/4, going west: 2 pi - pi/4.
        {"up and west", {10, 10}, {0, 0}, 7 * pi / 4, pi / 4},
        // up and east: pi/4 as it is.
        {"up and east", {0, 10}, {10, 0}, pi / 4, pi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double len = QLineF(c.a, c.b).length();
        double direction = -1;
        EXPECT_NEAR(SegmentAngles::headingOf(c.a, c.b, len, direction), c.heading, 1e-12);
        EXPECT_NEAR(direction, c.direction, 1e-12);
    }
    // A segment of no length has no heading.
    double direction = -1;
    EXPECT_EQ(SegmentAngles::headingOf({3, 4}, {3, 4}, 0, direction), 0);
    EXPECT_EQ(direction, 0);
}

TEST(SegmentAngles, TheSlopeRisesAndFallsWithTheHeights)
{
    struct Case
    {
        const char* name;
        double len, za, zb;
        double slope;
    };
    const Case cases[] = {
        // hyp sqrt(10² + 10²): acos(10 / 14.142) = pi/4.
        {"rising as far as it runs", 10, 0, 10, pi / 4},
        // The same downhill: 2 pi - pi/4.
        {"falling as far as it runs", 10, 10, 0, 7 * pi / 4},
        // acos 1 = 0.
        {"flat", 10, 3, 3, 0},
        // hyp 5, acos(0 / 5) = pi/2.
        {"straight up", 0, 0, 5, pi / 2},
        // hyp 0: no slope.
        {"no length and no rise", 0, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SegmentAngles::slopeOf(c.len, c.za, c.zb), c.slope, 1e-12);
    }
}

TEST(SegmentAngles, TheEulerAnglesOfADirection)
{
    struct Case
    {
        const char* name;
        QVector3D v;
        bool positive;
        double pitch, yaw;
    };
    const Case cases[] = {
        // yaw atan(1 / 1) = pi/4, pitch atan(-0 / sqrt 2) = 0.
        {"x and y", {1, 1, 0}, true, 0, pi / 4},
        // atan(1 / -1) = -pi/4, turned back by pi: -5 pi/4.
        {"back along x", {-1, 1, 0}, true, 0, -5 * pi / 4},
        {"along x", {1, 0, 0}, true, 0, 0},
        {"against x", {-1, 0, 0}, true, 0, -pi},
        {"along y", {0, 1, 0}, true, 0, pi / 2},
        {"against y", {0, -1, 0}, true, 0, -pi / 2},
        // pitch atan(-1 / 1) = -pi/4.
        {"climbing along x", {1, 0, 1}, true, -pi / 4, 0},
        // Reversed: (-1, 0, -1), yaw -pi, pitch atan(1 / 1) = pi/4.
        {"climbing along x, reversed", {1, 0, 1}, false, pi / 4, -pi},
        // No yaw; -pi/2 up, pi/2 down.
        {"straight up", {0, 0, 1}, true, -pi / 2, 0},
        {"straight down", {0, 0, -1}, true, pi / 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector3D e = SegmentAngles::eulerOf(c.v, c.positive);
        EXPECT_EQ(e.x(), 0);
        EXPECT_NEAR(e.y(), c.pitch, 1e-6);
        EXPECT_NEAR(e.z(), c.yaw, 1e-6);
    }
}

// Segments asked in turn, each differing from the one before in one value only: the kept answer
// is the rule's own for each, never the last one's.
TEST(SegmentAngles, TheKeptAnswersAreTheRulesOwnForEverySegmentAskedInTurn)
{
    struct Segment
    {
        QPointF a, b;
        double len;
        double za, zb;
    };
    const Segment segments[] = {
        {{0, 10}, {10, 0}, 14, 0, 1}, {{0, 10}, {10, 0}, 14, 0, 1}, {{1, 10}, {10, 0}, 14, 0, 1},
        {{1, 11}, {10, 0}, 14, 0, 1}, {{1, 11}, {9, 0}, 14, 0, 1},  {{1, 11}, {9, 1}, 14, 0, 1},
        {{1, 11}, {9, 1}, 13, 0, 1},  {{1, 11}, {9, 1}, 13, 1, 1},  {{1, 11}, {9, 1}, 13, 1, 0},
        {{1, 11}, {9, 1}, 0, 1, 0},   {{1, 11}, {9, 1}, 13, 1, 0},
    };
    SegmentAngles kept;
    for (const Segment& s : segments) {
        SCOPED_TRACE(testing::Message() << s.a.x() << "," << s.a.y() << " " << s.b.x() << "," << s.b.y() << " " << s.len
                                        << " " << s.za << " " << s.zb);
        double keptDirection = -1, direction = -2;
        EXPECT_EQ(kept.heading(s.a, s.b, s.len, keptDirection), SegmentAngles::headingOf(s.a, s.b, s.len, direction));
        EXPECT_EQ(keptDirection, direction);
        EXPECT_EQ(kept.slope(s.len, s.za, s.zb), SegmentAngles::slopeOf(s.len, s.za, s.zb));
    }
}

} // namespace segmentanglestest
