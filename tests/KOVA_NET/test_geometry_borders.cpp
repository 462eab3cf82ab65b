// End offsets, joint offsets, border lines and stretch outlines. Expected points are worked
// out by hand: a border point lies at the offset distance from the line of each segment it
// belongs to (the miter point at joints).
#include <gtest/gtest.h>

#include <QLineF>

#include <cmath>

#include "GeometryTools.h"
#include "NetTestSupport.h"

using nettest::pointNear;

namespace {

// Signed distance of p from the infinite line a->b, positive on the right of travel on screen.
double sideDistance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF v = b - a;
    const double len = std::hypot(v.x(), v.y());
    return (-(p.x() - a.x()) * v.y() + (p.y() - a.y()) * v.x()) / len;
}

} // namespace

TEST(GeometryOffsets, EndPointsMoveAlongTheRightHandNormal)
{
    struct Case
    {
        const char* what;
        QPointF p1, p2;
        double d;
        QPointF origin, dest;
    } cases[] = {
        {"rightwards", {0, 0}, {10, 0}, 1, {0, 1}, {10, 1}},
        {"leftwards", {10, 0}, {0, 0}, 1, {10, -1}, {0, -1}},
        {"downwards", {0, 0}, {0, 10}, 1, {-1, 0}, {-1, 10}},
        {"upwards", {0, 10}, {0, 0}, 1, {1, 10}, {1, 0}},
        {"oblique 3-4-5", {0, 0}, {3, 4}, 5, {-4, 3}, {-1, 7}},
        {"negative distance goes left", {0, 0}, {10, 0}, -2, {0, -2}, {10, -2}},
        {"two equal points shift up", {2, 2}, {2, 2}, 1, {2, 1}, {2, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(pointNear(gGeometryTools.originOffsetPoint(c.p1, c.p2, c.d), c.origin, 1e-12)) << c.what;
        EXPECT_TRUE(pointNear(gGeometryTools.destOffsetPoint(c.p1, c.p2, c.d), c.dest, 1e-12)) << c.what;
    }
}

TEST(GeometryOffsets, JointIsTheMiterPoint)
{
    const double r2 = std::sqrt(2.0);
    struct Case
    {
        const char* what;
        QPointF p0, p1, p2;
        double d;
        QPointF expected;
    } cases[] = {
        {"straight on", {0, 0}, {10, 0}, {20, 0}, 2, {10, 2}},
        {"straight on leftwards", {20, 0}, {10, 0}, {0, 0}, 2, {10, -2}},
        {"oblique second segment", {0, 0}, {10, 0}, {20, 10}, 1, {10 - (r2 - 1), 1}},
        {"right angle, both oblique", {0, 0}, {10, 10}, {20, 0}, 1, {10, 10 + r2}},
        {"turning back leftwards", {0, 0}, {10, 0}, {0, 10}, 1, {10 - (1 + r2), 1}},
        {"coming from the right", {10, 0}, {0, 0}, {10, 10}, 1, {-(1 + r2), -1}},
        // Next to vertical segments the joint is the miter as well (the border stays parallel).
        {"vertical first segment", {0, 0}, {0, 10}, {10, 10}, 1, {-1, 11}},
        {"vertical second segment", {0, 0}, {10, 0}, {10, 10}, 1, {9, 1}},
        {"vertical first, left side", {0, 0}, {0, 10}, {10, 10}, -1, {1, 9}},
        {"vertical then oblique", {0, 0}, {0, 10}, {10, 20}, 1, {-1, 10 + (r2 - 1)}},
        {"vertical straight on", {0, 0}, {0, 10}, {0, 20}, 1, {-1, 10}},
        {"vertical reversal", {0, 0}, {0, 10}, {0, 0}, 1, {-1, 10}},
        {"zero-length first segment", {0, 0}, {0, 0}, {10, 0}, 1, {0, 1}},
        {"zero-length second segment", {0, 0}, {10, 0}, {10, 0}, 1, {10, 1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(pointNear(gGeometryTools.borderlineBreakPoint(c.p0, c.p1, c.p2, c.d), c.expected, 1e-9)) << c.what;
}

TEST(GeometryOffsets, SharpTurnMiterHasNoLimit)
{
    // A turn of 170 degrees: the miter lies d / cos(85 degrees) from the corner.
    const double turn = 170 * M_PI / 180;
    const QPointF p0(0, 0), p1(10, 0), p2(10 + 10 * std::cos(turn), 10 * std::sin(turn));
    const QPointF m = gGeometryTools.borderlineBreakPoint(p0, p1, p2, 1);
    EXPECT_NEAR(QLineF(p1, m).length(), 1 / std::cos(85 * M_PI / 180), 1e-9);
    EXPECT_NEAR(sideDistance(m, p0, p1), 1, 1e-9);
    EXPECT_NEAR(sideDistance(m, p1, p2), 1, 1e-9);
}

TEST(GeometryOffsets, LeftwardsRunGivesTheSamePointBothWays)
{
    const QPointF p0(20, 0), p1(10, 1), p2(0, 5);
    const QPointF forward = gGeometryTools.borderlineBreakPoint(p0, p1, p2, 1);
    const QPointF backward = gGeometryTools.borderlineBreakPoint(p2, p1, p0, -1);
    EXPECT_TRUE(pointNear(forward, backward, 1e-9));
    EXPECT_NEAR(sideDistance(forward, p0, p1), 1, 1e-9);
    EXPECT_NEAR(sideDistance(forward, p1, p2), 1, 1e-9);
}

TEST(GeometryBorders, WorkedBorderLines)
{
    const double r2 = std::sqrt(2.0);
    struct Case
    {
        const char* what;
        QList<QPointF> centre;
        double d;
        QList<QPointF> border;
    } cases[] = {
        {"straight two points", {{0, 0}, {10, 5}}, std::sqrt(5.0), {{-1, 2}, {9, 7}}}, // normal (-1, 2)/sqrt(5)
        {"vertical first segment", {{0, 0}, {0, 10}, {10, 10}}, 1, {{-1, 0}, {-1, 11}, {10, 11}}},
        {"vertical last segment", {{0, 0}, {10, 0}, {10, 10}}, 1, {{0, 1}, {9, 1}, {9, 10}}},
        {"oblique second segment",
         {{0, 0}, {10, 0}, {20, 10}},
         1,
         {{0, 1}, {10 - (r2 - 1), 1}, {20 - 1 / r2, 10 + 1 / r2}}},
        {"one point", {{3, 3}}, 1, {}},
        {"no point", {}, 1, {}},
    };
    for (const Case& c : cases) {
        QList<QPointF> out{{-9, -9}}; // appended to, not cleared
        gGeometryTools.borderlineBreakPoints(c.centre, c.d, out);
        ASSERT_EQ(out.size(), c.border.size() + 1) << c.what;
        EXPECT_EQ(out.first(), QPointF(-9, -9)) << c.what;
        for (int i = 0; i < c.border.size(); ++i)
            EXPECT_TRUE(pointNear(out.at(i + 1), c.border.at(i), 1e-9)) << c.what << " point " << i;
    }
}

TEST(GeometryBorders, BorderSegmentsStayParallelToTheCentreLine)
{
    // Every border point lies at the offset from the line of each centre segment it belongs to.
    const QList<QList<QPointF>> centres{
        {{0, 0}, {0, 10}, {10, 10}, {10, 30}, {25, 40}},
        {{0, 0}, {10, 0}, {10, -10}, {-5, -10}, {-5, 5}},
        {{50, 50}, {40, 60}, {40, 80}, {20, 85}},
        {{60, 0}, {50, 5}, {35, 7}, {20, 20}, {25, 35}},
    };
    for (double d : {1.5, -2.0}) {
        for (const QList<QPointF>& centre : centres) {
            QList<QPointF> border;
            gGeometryTools.borderlineBreakPoints(centre, d, border);
            ASSERT_EQ(border.size(), centre.size());
            for (int i = 0; i + 1 < centre.size(); ++i) {
                EXPECT_NEAR(sideDistance(border.at(i), centre.at(i), centre.at(i + 1)), d, 1e-6) << i;
                EXPECT_NEAR(sideDistance(border.at(i + 1), centre.at(i), centre.at(i + 1)), d, 1e-6) << i;
            }
        }
    }
}

TEST(GeometryBorders, StretchOutline)
{
    const QList<QPointF> centre{{0, 0}, {10, 0}, {20, 0}};
    const QList<QPointF> right{{0, 1}, {10, 1}, {20, 1}};
    const QList<QPointF> left{{0, -1}, {10, -1}, {20, -1}};
    const QVector<QPointF> inner = gGeometryTools.getVectorByCenterLineBorderLineAndDist(centre, right, left, 5, 15);
    const QVector<QPointF> expectedInner{{5, 1}, {10, 1}, {15, 1}, {15, -1}, {10, -1}, {5, -1}, {5, 1}};
    EXPECT_EQ(inner, expectedInner);

    // An end beyond the line stops at the last point; the border's last point is taken too.
    const QVector<QPointF> toEnd = gGeometryTools.getVectorByCenterLineBorderLineAndDist(centre, right, left, 5, 50);
    const QVector<QPointF> expectedToEnd{{5, 1},   {10, 1},  {20, 1}, {20, 1}, {20, -1},
                                         {20, -1}, {10, -1}, {5, -1}, {5, 1}};
    EXPECT_EQ(toEnd, expectedToEnd);

    EXPECT_TRUE(gGeometryTools.getVectorByCenterLineBorderLineAndDist({{0, 0}}, right, left, 0, 1).isEmpty());
    // Borders shorter than the centre line: the missing indices are left out, no crash.
    const QVector<QPointF> shortBorders =
        gGeometryTools.getVectorByCenterLineBorderLineAndDist(centre, {{0, 1}, {20, 1}}, {{0, -1}, {20, -1}}, 0, 50);
    EXPECT_EQ(shortBorders.first(), QPointF(0, 1));
    EXPECT_EQ(shortBorders.last(), QPointF(0, 1));
}
