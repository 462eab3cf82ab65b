// Connector curves by corner cutting, crossings, bearings, marker squares and height profiles.
#include <gtest/gtest.h>

#include <QLineF>

#include <cmath>
#include <cstring>
#include <limits>

#include "GeometryTools.h"
#include "NetTestSupport.h"

using nettest::pointNear;
using nettest::ScaleGuard;
using nettest::vecNear;

namespace {

void expectPoints(const QList<QPointF>& actual, const QList<QPointF>& expected, double tol, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(pointNear(actual.at(i), expected.at(i), tol)) << what << " point " << i;
}

} // namespace

TEST(GeometryCurves, Curvature2CutsTheLastCornersFirst)
{
    const QList<QPointF> bend{{0, 0}, {5, 0}, {10, 5}, {10, 10}};
    struct Case
    {
        const char* what;
        int count;
        QList<QPointF> expected;
    } cases[] = {
        {"count not above the size", 4, bend},
        {"count below the size", 2, bend},
        {"one more: only the last interior corner",
         5,
         {{0, 0}, {5, 0}, {25.0 / 3, 10.0 / 3}, {10, 20.0 / 3}, {10, 10}}},
        {"two more: then the corner before it",
         6,
         {{0, 0}, {10.0 / 3, 0}, {5 + 10.0 / 9, 10.0 / 9}, {25.0 / 3, 10.0 / 3}, {10, 20.0 / 3}, {10, 10}}},
    };
    for (const Case& c : cases) {
        QList<QPointF> points = bend;
        gGeometryTools.curvature2(points, c.count);
        expectPoints(points, c.expected, 1e-9, c.what);
    }
    QList<QPointF> two{{0, 0}, {1, 1}};
    gGeometryTools.curvature2(two, 10);
    EXPECT_EQ(two.size(), 2);

    // A stored point count far beyond reason stops at the cap instead of exhausting memory.
    QList<QPointF> huge = bend;
    gGeometryTools.curvature2(huge, 2000000000);
    EXPECT_EQ(huge.size(), GeometryTools::kMaxCurvePoints);
    EXPECT_EQ(huge.first(), bend.first());
    EXPECT_EQ(huge.last(), bend.last());
}

TEST(GeometryCurves, Curvature2BetweenRoadEndsUsesControlLegs)
{
    // Arriving along +x at (0, 0), leaving along +y from (10, 10): control points (5, 0) and
    // (10, 5), five leg lengths from the ends.
    QList<QPointF> out{{-1, -1}};
    gGeometryTools.curvature2(QPointF(-10, 0), QPointF(0, 0), QPointF(10, 10), QPointF(10, 20), 5, out, 5);
    expectPoints(out, {{-1, -1}, {0, 0}, {5, 0}, {25.0 / 3, 10.0 / 3}, {10, 20.0 / 3}, {10, 10}}, 1e-9, "one leg");

    QList<QPointF> twoLegs;
    gGeometryTools.curvature2(QPointF(-10, 0), QPointF(0, 0), QPointF(10, 10), QPointF(10, 20), 6, 3, twoLegs, 4);
    expectPoints(twoLegs, {{0, 0}, {6, 0}, {10, 7}, {10, 10}}, 1e-9, "two legs, no cut");
}

TEST(GeometryCurves, CurvatureKeepsEndsAndTangents)
{
    ScaleGuard scale(1.0);
    QList<QPointF> out{{-1, -1}};
    gGeometryTools.curvature(QPointF(-10, 0), QPointF(0, 0), QPointF(10, 10), QPointF(10, 20), 5, out, 1.0);
    ASSERT_GT(out.size(), 5);
    EXPECT_EQ(out.at(0), QPointF(-1, -1)); // appended, not cleared
    EXPECT_EQ(out.at(1), QPointF(0, 0));
    EXPECT_EQ(out.last(), QPointF(10, 10));
    // Corner cutting keeps the first cut point on the arriving leg and the last on the leaving
    // leg, so the curve leaves and joins the roads without a kink.
    EXPECT_NEAR(out.at(2).y(), 0, 1e-12);
    EXPECT_NEAR(out.at(out.size() - 2).x(), 10, 1e-12);
    // It stays inside the hull of its control points (0, 0), (5, 0), (10, 5), (10, 10) and
    // cuts both control corners.
    double nearestToCorner1 = 1e9;
    double nearestToCorner2 = 1e9;
    for (int i = 1; i < out.size(); ++i) {
        const QPointF p = out.at(i);
        EXPECT_GE(p.y(), -1e-9) << i;
        EXPECT_LE(p.x(), 10 + 1e-9) << i;
        EXPECT_GE(p.y(), p.x() - 5 - 1e-9) << i;
        EXPECT_LE(p.y(), p.x() + 1e-9) << i;
        nearestToCorner1 = std::min(nearestToCorner1, QLineF(p, QPointF(5, 0)).length());
        nearestToCorner2 = std::min(nearestToCorner2, QLineF(p, QPointF(10, 5)).length());
    }
    EXPECT_GT(nearestToCorner1, 0.3);
    EXPECT_GT(nearestToCorner2, 0.3);
}

TEST(GeometryCurves, CurvatureCornerRules)
{
    // Both legs shorter than the precision: nothing is cut.
    {
        ScaleGuard scale(1.0);
        QList<QPointF> points{{0, 0}, {5, 0}, {5, 5}, {10, 5}};
        const QList<QPointF> before = points;
        gGeometryTools.curvature(points, 10);
        EXPECT_EQ(points, before);
    }
    // A right angle with one leg of 12 and a cut segment of sqrt(17) (below the precision 10):
    // cut exactly when sqrt(17) > 0.1 m in pixels, i.e. for a scale above 0.1 / sqrt(17).
    const QList<QPointF> corner{{0, 0}, {12, 0}, {12, 3}, {12, 6}};
    {
        ScaleGuard scale(0.025); // 0.1 m = 4 px < 4.123
        QList<QPointF> points = corner;
        gGeometryTools.curvature(points, 10);
        EXPECT_GT(points.size(), corner.size());
        EXPECT_EQ(points.first(), corner.first());
        EXPECT_EQ(points.last(), corner.last());
    }
    {
        ScaleGuard scale(0.0242); // 0.1 m = 4.132 px > 4.123
        QList<QPointF> points = corner;
        gGeometryTools.curvature(points, 10);
        EXPECT_EQ(points, corner);
    }
    // Fewer than four points are left alone.
    QList<QPointF> three{{0, 0}, {10, 0}, {10, 10}};
    gGeometryTools.curvature(three, 1);
    EXPECT_EQ(three.size(), 3);
}

TEST(GeometryCurves, PrecisionAtOrBelowZeroIsRaisedToTheFloor)
{
    // A precision of 0 or below never stops cutting; it is raised to 0.1 m like any precision
    // under that floor, so the result equals the floor's and stays small.
    for (double scale : {1.0, 0.5}) {
        ScaleGuard guard(scale);
        const double floor = GeometryTools::kMinCurvePrecisionMetres / scale;
        QList<QPointF> reference;
        gGeometryTools.curvature(QPointF(-10, 0), QPointF(0, 0), QPointF(20, 20), QPointF(20, 30), 8, reference, floor);
        ASSERT_GT(reference.size(), 4);
        EXPECT_LT(reference.size(), 5000);
        for (double precision : {0.0, -1.0, 1e-12, std::numeric_limits<double>::quiet_NaN()}) {
            QList<QPointF> out;
            gGeometryTools.curvature(QPointF(-10, 0), QPointF(0, 0), QPointF(20, 20), QPointF(20, 30), 8, out,
                                     precision);
            EXPECT_EQ(out, reference) << "scale " << scale << " precision " << precision;
            QList<QPointF> list{{0, 0}, {8, 0}, {20, 12}, {20, 20}};
            gGeometryTools.curvature(list, precision);
            EXPECT_EQ(list, reference) << "list form, scale " << scale << " precision " << precision;
        }
    }
}

TEST(GeometryCurves, DegenerateRoadEnds)
{
    ScaleGuard scale(0.5);
    // An arriving leg shorter than a millionth of a metre: the ends alone.
    QList<QPointF> out;
    gGeometryTools.curvature(QPointF(0, 0), QPointF(0, 1e-7), QPointF(10, 10), QPointF(10, 20), 5, out, 1.0);
    EXPECT_EQ(out, (QList<QPointF>{{0, 1e-7}, {10, 10}}));
    out.clear();
    gGeometryTools.curvature2(QPointF(-1, 0), QPointF(0, 0), QPointF(10, 10), QPointF(10, 10), 5, out, 8);
    EXPECT_EQ(out, (QList<QPointF>{{0, 0}, {10, 10}}));
    // A NaN coordinate: nothing at all.
    out.clear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    gGeometryTools.curvature(QPointF(nan, 0), QPointF(0, 0), QPointF(10, 10), QPointF(10, 20), 5, out, 1.0);
    EXPECT_TRUE(out.isEmpty());
    // Straight ends: the curve stays on the line and runs forward.
    ScaleGuard unit(1.0);
    out.clear();
    gGeometryTools.curvature(QPointF(-10, 0), QPointF(0, 0), QPointF(30, 0), QPointF(40, 0), 10, out, 1.0);
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out.first(), QPointF(0, 0));
    EXPECT_EQ(out.last(), QPointF(30, 0));
    for (int i = 1; i < out.size(); ++i) {
        EXPECT_NEAR(out.at(i).y(), 0, 1e-12);
        EXPECT_GE(out.at(i).x(), out.at(i - 1).x());
    }
}

TEST(GeometryCrossings, LinesAndPolylines)
{
    QPointF out(-7, -7);
    EXPECT_FALSE(gGeometryTools.crossPointTwoLine({0, 0}, {10, 0}, {0, 5}, {10, 5}, out)); // parallel
    EXPECT_FALSE(gGeometryTools.crossPointTwoLine({0, 0}, {10, 10}, {2, 2}, {5, 5}, out)); // coincident
    EXPECT_FALSE(gGeometryTools.crossPointTwoLine({1, 0}, {1, 10}, {3, 0}, {3, 10}, out)); // both vertical
    EXPECT_EQ(out, QPointF(-7, -7));
    EXPECT_TRUE(gGeometryTools.crossPointTwoLine({0, 0}, {10, 10}, {0, 10}, {10, 0}, out));
    EXPECT_TRUE(pointNear(out, QPointF(5, 5), 1e-12));
    EXPECT_TRUE(gGeometryTools.crossPointTwoLine({3, -5}, {3, 5}, {0, 0}, {10, 10}, out)); // first vertical
    EXPECT_TRUE(pointNear(out, QPointF(3, 3), 1e-12));
    EXPECT_TRUE(gGeometryTools.crossPointTwoLine({0, 4}, {10, 4}, {7, 0}, {7, 9}, out)); // second vertical
    EXPECT_TRUE(pointNear(out, QPointF(7, 4), 1e-12));
    // Lines cross beyond the segments: the line crossing is still reported.
    EXPECT_TRUE(gGeometryTools.crossPointTwoLine({0, 0}, {1, 0}, {5, 1}, {5, 2}, out));
    EXPECT_TRUE(pointNear(out, QPointF(5, 0), 1e-12));

    // A crossing at an interior vertex of the first polyline is reported once per segment.
    const QList<QPointF> elbow{{0, 0}, {10, 0}, {10, 10}};
    const QList<QPointF> atVertex = gGeometryTools.lPointTwoLine(elbow, {{5, -5}, {15, 5}});
    ASSERT_EQ(atVertex.size(), 2);
    EXPECT_TRUE(pointNear(atVertex.at(0), QPointF(10, 0), 1e-9));
    EXPECT_TRUE(pointNear(atVertex.at(1), QPointF(10, 0), 1e-9));
    // The segments of both polylines in order: two crossings of a zigzag.
    const QList<QPointF> crossings = gGeometryTools.lPointTwoLine(elbow, {{2, -2}, {2, 2}, {12, 2}});
    ASSERT_EQ(crossings.size(), 2);
    EXPECT_TRUE(pointNear(crossings.at(0), QPointF(2, 0), 1e-9));
    EXPECT_TRUE(pointNear(crossings.at(1), QPointF(10, 2), 1e-9));
    EXPECT_TRUE(gGeometryTools.lPointTwoLine(elbow, {{20, 0}, {30, 10}}).isEmpty()); // lines meet off the segments
    EXPECT_TRUE(gGeometryTools.lPointTwoLine({{0, 0}}, elbow).isEmpty());
}

TEST(GeometryBearings, CompassDegreesAndRadians)
{
    struct Case
    {
        QPointF to;
        double degrees;
    } cases[] = {
        {{0, -1}, 0}, {{1, -1}, 45}, {{1, 0}, 90}, {{0, 1}, 180}, {{-1, 0}, 270}, {{-1, -1}, 315}, {{5e-5, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gGeometryTools.calcAnge(QPointF(0, 0), c.to), c.degrees, 1e-9) << c.to.x() << "," << c.to.y();
        EXPECT_NEAR(gGeometryTools.calcRadian(QPointF(0, 0), c.to), c.degrees * M_PI / 180, 1e-12);
    }
    // Away from the origin, too.
    EXPECT_NEAR(gGeometryTools.calcAnge(QPointF(100, 100), QPointF(100, 50)), 0, 1e-9);
    EXPECT_NEAR(gGeometryTools.calcAnge(QPointF(100, 100), QPointF(50, 100)), 270, 1e-9);
}

TEST(GeometrySquares, CornersFollowTheSlope)
{
    const double r = 2 * std::sqrt(2.0);
    struct Case
    {
        const char* what;
        double k;
        int direction;
        QPointF c1, c2, c3, c4;
    } cases[] = {
        {"flat", 0, 1, {8, 8}, {8, 12}, {12, 8}, {12, 12}},
        {"flat ignores direction", 0, -1, {8, 8}, {8, 12}, {12, 8}, {12, 12}},
        {"steep", 1e12, 1, {8, 12}, {12, 12}, {8, 8}, {12, 8}},
        {"slope 1", 1, 1, {10 - r, 10}, {10, 10 - r}, {10, 10 + r}, {10 + r, 10}},
        {"slope 1 reversed", 1, -1, {10 + r, 10}, {10, 10 + r}, {10, 10 - r}, {10 - r, 10}},
    };
    for (const Case& c : cases) {
        QPointF c1, c2, c3, c4;
        gGeometryTools.SquareVertexByCenterAndK(10, 10, 4, c.k, c1, c2, c3, c4, c.direction);
        EXPECT_TRUE(pointNear(c1, c.c1, 1e-9)) << c.what;
        EXPECT_TRUE(pointNear(c2, c.c2, 1e-9)) << c.what;
        EXPECT_TRUE(pointNear(c3, c.c3, 1e-9)) << c.what;
        EXPECT_TRUE(pointNear(c4, c.c4, 1e-9)) << c.what;
        // Drawn as c1, c2, c4, c3 it is a square of side 4.
        const QList<QPointF> ring{c1, c2, c4, c3, c1};
        for (int i = 0; i + 1 < ring.size(); ++i)
            EXPECT_NEAR(QLineF(ring.at(i), ring.at(i + 1)).length(), 4, 1e-9) << c.what << " side " << i;
        QPointF d1, d2, d3, d4;
        gGeometryTools.SquareVertexByCenterAndK(QPointF(10, 10), 4, c.k, d1, d2, d3, d4, c.direction);
        EXPECT_EQ(d1, c1);
        EXPECT_EQ(d4, c4);
    }
}

TEST(GeometryHeights, LinearProfileAlongTheLine)
{
    QList<QVector3D> out{{9, 9, 9}};
    gGeometryTools.calcVecter3DListByPointList({{0, 0}, {3, 4}, {3, 10}}, 0, 11, out);
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out.at(0), QVector3D(9, 9, 9)); // appended
    EXPECT_TRUE(vecNear(out.at(1), QVector3D(0, 0, 0), 1e-6));
    EXPECT_TRUE(vecNear(out.at(2), QVector3D(3, 4, 5), 1e-6));
    EXPECT_TRUE(vecNear(out.at(3), QVector3D(3, 10, 11), 1e-6));

    QList<QVector3D> single;
    gGeometryTools.calcVecter3DListByPointList({{2, 2}}, 1, 3, single);
    EXPECT_EQ(single, (QList<QVector3D>{{2, 2, 1}, {2, 2, 3}}));

    QList<QVector3D> none;
    gGeometryTools.calcVecter3DListByPointList({}, 1, 3, none);
    EXPECT_TRUE(none.isEmpty());

    // No length to climb along: inner points keep the start height, no division by zero.
    QList<QVector3D> flat;
    gGeometryTools.calcVecter3DListByPointList({{1, 1}, {1, 1}, {1, 1}}, 2, 4, flat);
    EXPECT_EQ(flat, (QList<QVector3D>{{1, 1, 2}, {1, 1, 2}, {1, 1, 4}}));
}

namespace {

// FNV-1a over the bit patterns of the points' coordinates: a curve that differs in one bit of
// one coordinate, or in its point count, gives another value.
quint64 bitPrint(const QList<QPointF>& points)
{
    quint64 h = 1469598103934665603ull;
    const auto mix = [&h](double v) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (const QPointF& p : points) {
        mix(p.x());
        mix(p.y());
    }
    return h;
}

} // namespace

// The curves of connectors and lane connectors enter the stored files and the kernel's run
// image: their points must stay the same to the last bit whatever storage the cutting uses.
// The prints were taken from the cutting on per-point lists.
TEST(GeometryCurves, CurvePointsStayBitIdentical)
{
    ScaleGuard scale(0.5);
    struct Case
    {
        const char* what;
        QList<QPointF> (*curve)();
        int points;
        quint64 print;
    };
    const Case cases[] = {
        {"precision curve of a right turn",
         [] {
             QList<QPointF> out{{-3, -3}};
             gGeometryTools.curvature(QPointF(-40, 0.3), QPointF(0, 0), QPointF(35.5, 41.25), QPointF(35.7, 80), 13.1,
                                      9.7, out, 1.0);
             return out;
         },
         68, 0x4070b629dc980869ull},
        {"precision curve, coarse",
         [] {
             QList<QPointF> out;
             gGeometryTools.curvature(QPointF(0, 0), QPointF(100, 1), QPointF(180, 90), QPointF(181, 200), 40, out,
                                      7.5);
             return out;
         },
         27, 0x66ed2d41223dc5e4ull},
        {"counted curve of 29 points",
         [] {
             QList<QPointF> out;
             gGeometryTools.curvature2(QPointF(-40, 0.3), QPointF(0, 0), QPointF(35.5, 41.25), QPointF(35.7, 80), 13.1,
                                       9.7, out, 29);
             return out;
         },
         29, 0xf2563f6b4a7bca27ull},
        {"counted curve of 7 points, one leg",
         [] {
             QList<QPointF> out{{1, 2}};
             gGeometryTools.curvature2(QPointF(10, 10), QPointF(20, 12), QPointF(40, 30), QPointF(41, 45), 6.25, out,
                                       7);
             return out;
         },
         8, 0xc5e3641b40cfcd10ull},
        {"in-place precision cutting",
         [] {
             QList<QPointF> points{{0, 0}, {8, 0}, {20, 12}, {20, 20}, {25, 40}};
             gGeometryTools.curvature(points, 0.8);
             return points;
         },
         95, 0xdabe64fa94b92f11ull},
        {"in-place counted cutting",
         [] {
             QList<QPointF> points{{0, 0}, {8, 0.5}, {20, 12}, {20.5, 20}};
             gGeometryTools.curvature2(points, 40);
             return points;
         },
         40, 0x67170ada844d9348ull},
    };
    for (const Case& c : cases) {
        const QList<QPointF> points = c.curve();
        EXPECT_EQ(points.size(), c.points) << c.what;
        EXPECT_EQ(bitPrint(points), c.print) << c.what;
    }
}
