// Nearest points, lengths along a polyline, points at a distance, polygon distances and
// bounds. Expected values are worked out by hand from the geometry of each case.
#include <gtest/gtest.h>

#include <QPolygonF>

#include <cfloat>
#include <cmath>

#include "GeometryTools.h"
#include "NetTestSupport.h"

using nettest::pointNear;
using nettest::vecNear;

namespace {

// Runs gGeometryTools over small shapes and fixes its edge behaviour: which segment wins a tie,
// what a miss returns and how far off a line a point may lie and still count as on it. The table
// tests loop over rows and print the row's `what` on failure. Where a call has output arguments,
// they are preloaded with -7, so a value the call wrote can be told from one it left alone. A
// segment is named by the index of its first point, so index 1 on kElbow is the piece from (10, 0)
// to (10, 10). Misses differ by method: the nearest-point search writes the origin, the
// point-at-distance search leaves the point untouched, and both set the index to -1.
const QList<QPointF> kStraight4{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
const QList<QPointF> kElbow{{0, 0}, {10, 0}, {10, 10}};

// One row for the nearest-point search. The same row drives both the list form and the pointer
// form of the call.
struct NearestCase
{
    const char* what;
    QList<QPointF> points;
    QPointF query;
    // Hint for where the search begins. Zero or a negative value scans every segment; a hint at or
    // past the last point is accepted too.
    int start;
    QPointF expected;
    // Index of the winning segment's first point. On a tie the lower index is expected: (12, -2)
    // is equally far from both kElbow segments through the shared corner, and 0 wins.
    int expectedIndex;
};

} // namespace

TEST(GeometryNearest, WorkedCases)
{
    // A path that climbs away from the query and comes back. For (35, 1) the distances per segment
    // are about 25, 15.03, 15, 39.3, 5 and 1. Starting at 1, the walk improves up to segment 2,
    // meets the rise to 39.3 and stops there; only the full scan gets to segment 5.
    const QList<QPointF> detour{{0, 0}, {10, 0}, {20, 0}, {20, 40}, {30, 40}, {30, 0}, {40, 0}};
    const NearestCase cases[] = {
        {"foot inside, full scan", kStraight4, {25, 1}, 0, {25, 0}, 2},
        {"foot inside, hint before", kStraight4, {25, 1}, 1, {25, 0}, 2},
        {"foot inside, hint at last point", kStraight4, {25, 1}, 3, {25, 0}, 2},
        {"foot inside, hint past the end", kStraight4, {25, 1}, 10, {25, 0}, 2},
        {"beyond the open end", kStraight4, {35, 3}, 0, {30, 0}, 2},
        {"before the start", kStraight4, {-4, -3}, 0, {0, 0}, 0},
        {"interior vertex keeps the earlier segment", kElbow, {12, -2}, 0, {10, 0}, 0},
        {"vertical segment, foot within its y range", kElbow, {13, 4}, 0, {10, 4}, 1},
        {"equal distance to two segments keeps the earlier", {{0, 0}, {10, 10}, {20, 0}}, {10, 0}, 0, {5, 5}, 0},
        // The hint walk stops where the distance rises again and returns that local minimum,
        // although the last segment passes at distance 1.
        {"hint finds a local minimum", detour, {35, 1}, 1, {20, 1}, 2},
        {"full scan finds the global minimum", detour, {35, 1}, 0, {35, 0}, 5},
        {"negative start scans everything", detour, {35, 1}, -3, {35, 0}, 5},
    };
    for (const NearestCase& c : cases) {
        QPointF out(-7, -7);
        int index = -7;
        gGeometryTools.getNearestProofFromPointToPoints(c.query, c.points, out, index, c.start);
        EXPECT_TRUE(pointNear(out, c.expected, 1e-5)) << c.what;
        EXPECT_EQ(index, c.expectedIndex) << c.what;
        // The pointer form answers alike.
        QPointF viaPointer;
        int pointerIndex = -7;
        gGeometryTools.getNearestProofFromPointToPoints(c.query, &c.points, viaPointer, pointerIndex, c.start);
        EXPECT_EQ(viaPointer, out) << c.what;
        EXPECT_EQ(pointerIndex, index) << c.what;
    }
}

// A miss must overwrite both outputs, so the -7 preloads have to be gone afterwards. The last row
// puts the limit at 100000 exactly: a segment at that distance is already too far to be found.
TEST(GeometryNearest, MissesReportOriginAndMinusOne)
{
    struct Miss
    {
        const char* what;
        QList<QPointF> points;
        QPointF query;
    } misses[] = {
        {"no point", {}, {1, 1}},
        {"one point", {{5, 5}}, {5, 5}},
        {"every segment 100000 away or farther", {{0, 0}, {10, 0}}, {0, 100000}},
    };
    for (const Miss& m : misses) {
        // Covers the full scan, a hint inside the two-point list and one past its end, since the
        // hint must not change what a miss reports.
        for (int start : {0, 1, 5}) {
            QPointF out(-7, -7);
            int index = -7;
            gGeometryTools.getNearestProofFromPointToPoints(m.query, m.points, out, index, start);
            EXPECT_EQ(out, QPointF(0, 0)) << m.what << " start " << start;
            EXPECT_EQ(index, -1) << m.what << " start " << start;
        }
    }
    QPointF out(-7, -7);
    int index = -7;
    // The cast gives the null argument the list pointer type, so the pointer form is the one
    // called. Null is reported like an empty list.
    gGeometryTools.getNearestProofFromPointToPoints(QPointF(1, 1), static_cast<const QList<QPointF>*>(nullptr), out,
                                                    index, 0);
    EXPECT_EQ(out, QPointF(0, 0));
    EXPECT_EQ(index, -1);
}

// The tolerance depends on direction. An oblique segment accepts a point 0.0005 off and refuses
// one 0.002 off, while a horizontal one already refuses 0.001. End points count as on the segment,
// and the order of the two ends does not matter.
TEST(GeometryOnSegment, BetweenTestsPerAxisAndOblique)
{
    const QPointF a(0, 0), b(10, 10);
    const double n = 1 / std::sqrt(2.0); // unit normal of the diagonal is (-n, n)
    struct Case
    {
        const char* what;
        QPointF p, a, b;
        bool on;
    } cases[] = {
        {"vertical, inside", {0, 5}, {0, 0}, {0, 10}, true},
        {"vertical, order reversed", {0, 5}, {0, 10}, {0, 0}, true},
        {"vertical, beyond the end", {0, 10.1}, {0, 0}, {0, 10}, false},
        {"vertical, beside", {0.01, 5}, {0, 0}, {0, 10}, false},
        {"horizontal, end point", {10, 0}, {0, 0}, {10, 0}, true},
        {"horizontal, above", {5, 0.001}, {0, 0}, {10, 0}, false},
        {"oblique, 0.0005 off", QPointF(5, 5) + QPointF(-n, n) * 0.0005, a, b, true},
        {"oblique, 0.002 off", QPointF(5, 5) + QPointF(-n, n) * 0.002, a, b, false},
        {"oblique, on the line past the end", {11, 11}, a, b, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gGeometryTools.isBetweenTwoPoint(c.p, c.a, c.b), c.on) << c.what;
}

TEST(GeometryLines, SlopeFootAndDistance)
{
    EXPECT_DOUBLE_EQ(gGeometryTools.GetSlopeByTwoPoint(0, 0, 4, 2), 0.5);
    // With equal x the difference is replaced by +1e-6, so the sign comes from first minus second
    // y: (0 - 2) / 1e-6.
    EXPECT_DOUBLE_EQ(gGeometryTools.GetSlopeByTwoPoint(QPointF(3, 0), QPointF(3, 2)), -2 / 1e-6);
    EXPECT_DOUBLE_EQ(gGeometryTools.distanceTwoPoint(QPointF(1, 1), QPointF(4, 5)), 5);
    // Foot of (0, 10) on y = x is (5, 5), 7.0711 away.
    EXPECT_TRUE(pointNear(gGeometryTools.getProofByThreePoint(QPointF(0, 10), QPointF(0, 0), QPointF(1, 1)),
                          QPointF(5, 5), 1e-12));
    EXPECT_NEAR(gGeometryTools.distToTwoPoint(QPointF(0, 10), QPointF(0, 0), QPointF(1, 1)), std::sqrt(50.0), 1e-12);
    // A vertical line goes through the slope form too and still gives the foot.
    EXPECT_TRUE(pointNear(gGeometryTools.getProofByThreePoint(QPointF(3, 5), QPointF(0, 0), QPointF(0, 10)),
                          QPointF(0, 5), 1e-5));
}

// The two distances add up to the polyline's length for a point on it: (10, 4) on kElbow gives 10
// + 4 = 14 and 6. A point slightly off an oblique segment is measured from itself, not from its
// foot; the hypot values differ from the foot's by about 1.8e-8, which the 1e-9 tolerance can tell
// apart. A miss gives -1 for both distances and the index.
TEST(GeometryAlong, DistancesFromBothEnds)
{
    const double n = 1 / std::sqrt(2.0);
    struct Case
    {
        const char* what;
        QList<QPointF> points;
        QPointF p;
        double fromFirst, toLast;
        int index;
    } cases[] = {
        {"on the first segment", kElbow, {5, 0}, 5, 15, 0},
        {"shared vertex belongs to the first segment", kElbow, {10, 0}, 10, 10, 0},
        {"on the vertical segment", kElbow, {10, 4}, 14, 6, 1},
        {"last point", kElbow, {10, 10}, 20, 0, 1},
        {"off the line", kElbow, {5, 1}, -1, -1, -1},
        {"0.0005 off an oblique segment",
         {{0, 0}, {10, 10}},
         QPointF(5, 5) + QPointF(-n, n) * 0.0005,
         std::hypot(5 - n * 0.0005, 5 + n * 0.0005),
         std::hypot(5 + n * 0.0005, 5 - n * 0.0005),
         0},
        {"0.002 off an oblique segment", {{0, 0}, {10, 10}}, QPointF(5, 5) + QPointF(-n, n) * 0.002, -1, -1, -1},
        {"one point", {{5, 5}}, {5, 5}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        int index = -7;
        EXPECT_NEAR(gGeometryTools.distToFirstPoint(c.p, c.points, index), c.fromFirst, 1e-9) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
        index = -7;
        EXPECT_NEAR(gGeometryTools.distToLastPoint(c.p, c.points, index), c.toLast, 1e-9) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
        EXPECT_NEAR(gGeometryTools.distToFirstPoint(c.p, &c.points), c.fromFirst, 1e-9) << c.what;
        EXPECT_NEAR(gGeometryTools.distToLastPoint(c.p, &c.points), c.toLast, 1e-9) << c.what;
    }
}

// The distance is walked from p along the polyline. From (5, 0) on kElbow, 10 uses 5 up to the
// corner and 5 on the next segment, giving (10, 5) with index 1. Only 15 remain from there, so 15
// is still found and 15.5 is not. On failure the caller's point must stay as it was, hence the
// expected (-7, -7).
TEST(GeometryAlong, PointAtDistance)
{
    // The repeated point makes segment 1 zero long. From (4, 0), a distance of 10 takes 6 on
    // segment 0, nothing on segment 1 and 4 on segment 2, so the index jumps to 2 without a
    // division by zero length showing in the result.
    const QList<QPointF> withZeroSegment{{0, 0}, {10, 0}, {10, 0}, {20, 0}};
    struct Case
    {
        const char* what;
        QList<QPointF> points;
        QPointF p;
        double d;
        bool found;
        QPointF expected;
        int index;
    } cases[] = {
        {"within the segment", kElbow, {5, 0}, 3, true, {8, 0}, 0},
        {"zero distance gives p", kElbow, {5, 0}, 0, true, {5, 0}, 0},
        {"negative goes back along p's segment", kElbow, {5, 0}, -2, true, {3, 0}, 0},
        {"round the corner", kElbow, {5, 0}, 10, true, {10, 5}, 1},
        {"exactly the remaining length", kElbow, {5, 0}, 15, true, {10, 10}, 1},
        {"beyond the end", kElbow, {5, 0}, 15.5, false, {-7, -7}, -1},
        {"p off the line", kElbow, {5, 2}, 1, false, {-7, -7}, -1},
        {"across a zero-length segment", withZeroSegment, {4, 0}, 10, true, {14, 0}, 2},
        {"p on a zero-length remainder takes the segment's end", withZeroSegment, {10, 0}, 0, true, {10, 0}, 0},
        {"one point", {{1, 1}}, {1, 1}, 0, false, {-7, -7}, -1},
    };
    for (const Case& c : cases) {
        QPointF out(-7, -7);
        int index = -7;
        EXPECT_EQ(gGeometryTools.getPointAndIndexByPointAndDist(c.p, c.d, c.points, out, index), c.found) << c.what;
        EXPECT_TRUE(pointNear(out, c.expected, 1e-9)) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
}

TEST(GeometryAlong, PointOnLineAndLength)
{
    EXPECT_EQ(gGeometryTools.pointOnLine(kElbow, 15), QPointF(10, 5));
    EXPECT_EQ(gGeometryTools.pointOnLine(kElbow, 0), QPointF(0, 0));
    // The origin also stands for "not found" here, so a caller cannot tell this result from the
    // true start of kElbow.
    EXPECT_EQ(gGeometryTools.pointOnLine(kElbow, 25), QPointF(0, 0)); // beyond the end
    // A single point has no segment, so even distance 0 yields the origin and not (3, 3).
    EXPECT_EQ(gGeometryTools.pointOnLine(QList<QPointF>{{3, 3}}, 0), QPointF(0, 0));
    // The two-point form does not stop at the second point: the direction (3, 4) has length 5, and
    // 10 lands at twice that.
    EXPECT_TRUE(pointNear(gGeometryTools.pointOnLine(QPointF(0, 0), QPointF(3, 4), 10), QPointF(6, 8), 1e-12));
    // Coincident points give no direction, so the first point comes back whatever the distance.
    EXPECT_EQ(gGeometryTools.pointOnLine(QPointF(2, 2), QPointF(2, 2), 10), QPointF(2, 2));

    EXPECT_EQ(gGeometryTools.lengthOfLine({}), 0);
    EXPECT_EQ(gGeometryTools.lengthOfLine({{4, 4}}), 0);
    EXPECT_DOUBLE_EQ(gGeometryTools.lengthOfLine({{0, 0}, {3, 4}, {3, 10}}), 11);
}

// Distance is counted in the x-y plane and z follows in proportion. On `ramp`, 15 takes the 10 of
// segment 0 and half of segment 1, so z is 10 + 5 = 15. The plane length is 20, which is why 21
// fails although the sloped length is about 28.3.
TEST(GeometryAlong, PointAtDistanceOn3dLineInterpolatesHeight)
{
    const QList<QVector3D> ramp{{0, 0, 0}, {10, 0, 10}, {10, 10, 20}};
    // The first segment only rises, so it uses up no distance: 0 ends at its top, and 5 is spent
    // wholly on segment 1.
    const QList<QVector3D> riser{{10, 0, 0}, {10, 0, 8}, {20, 0, 8}};
    struct Case
    {
        const char* what;
        QList<QVector3D> points;
        QVector3D p;
        double d;
        bool found;
        QVector3D expected;
        int index;
    } cases[] = {
        {"half way up the first segment", ramp, {0, 0, 0}, 5, true, {5, 0, 5}, 0},
        {"second segment", ramp, {0, 0, 0}, 15, true, {10, 5, 15}, 1},
        {"beyond the end", ramp, {0, 0, 0}, 21, false, {-7, -7, -7}, -1},
        {"a riser without 2D length gives its top", riser, {10, 0, 0}, 0, true, {10, 0, 8}, 0},
        {"past the riser", riser, {10, 0, 0}, 5, true, {15, 0, 8}, 1},
    };
    for (const Case& c : cases) {
        QVector3D out(-7, -7, -7);
        int index = -7;
        EXPECT_EQ(gGeometryTools.getVect3DAndIndexByPointAndDist(c.p, c.d, c.points, out, index), c.found) << c.what;
        EXPECT_TRUE(vecNear(out, c.expected, 1e-5)) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
}

TEST(GeometryPolygon, DistanceToBoundary)
{
    // Vertical edges go through the slope form (x difference replaced by 1e-6), which places
    // their feet within about 1e-6 of the exact ones.
    const double kVerticalTol = 1e-6;
    // The first corner is not repeated at the end, so the edge from (0, 10) back to (0, 0) must be
    // supplied by the distance call.
    const QPolygonF square(QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_NEAR(gGeometryTools.distToPolygon(QPointF(5, 5), square), 5, kVerticalTol); // inside: not 0
    EXPECT_NEAR(gGeometryTools.distToPolygon(QPointF(2, 5), square), 2, kVerticalTol);
    EXPECT_NEAR(gGeometryTools.distToPolygon(QPointF(15, 5), square), 5, kVerticalTol);
    EXPECT_NEAR(gGeometryTools.distToPolygon(QPointF(13, 14), square), 5, kVerticalTol); // nearest is the corner
    EXPECT_NEAR(gGeometryTools.distToPolygon(QPointF(5, -3), square), 3, kVerticalTol);
    EXPECT_NEAR(gGeometryTools.distToPolygon(QPointF(-2, 5), square), 2, kVerticalTol); // the closing edge counts
    EXPECT_EQ(gGeometryTools.distToPolygon(QPointF(5, 5), QPolygonF()), DBL_MAX);

    // Overlapping squares whose corners lie inside each other, 5 from the other's edges.
    const QPolygonF shifted(QVector<QPointF>{{5, 5}, {15, 5}, {15, 15}, {5, 15}});
    // The outlines cross at (10, 5) and (5, 10), yet 5 is expected: the result is the shortest
    // distance from a corner to the other outline, not 0 for overlap.
    EXPECT_NEAR(gGeometryTools.distanceTwoPolygon(&square, &shifted), 5, kVerticalTol);
    EXPECT_EQ(gGeometryTools.distanceTwoPolygon(&square, nullptr), DBL_MAX);
}

TEST(GeometryBounds, PointListsWidenTheCallersBounds)
{
    // The bounds start inside out so that the first point replaces all four. The first list gives
    // x 1 to 3 and y -2 to 5; the second widens that to x -4 to 3 and y -2 to 9. Callers must
    // preset the bounds themselves, as existing values are kept when no point exceeds them.
    double minX = 100000, minY = 100000, maxX = -100000, maxY = -100000;
    gGeometryTools.GetMinMaxXYFromPointList({{1, 5}, {3, -2}}, minX, minY, maxX, maxY);
    gGeometryTools.GetMinMaxXYFromPointList({{-4, 0}, {2, 9}}, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, -4);
    EXPECT_EQ(minY, -2);
    EXPECT_EQ(maxX, 3);
    EXPECT_EQ(maxY, 9);

    // An empty list must leave the earlier bounds alone, not reset them.
    gGeometryTools.GetMinMaxXYFromPointList({}, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, -4);
    EXPECT_EQ(maxY, 9);

    // Order in both arrays: minimum x, minimum y, maximum x, maximum y. Repeating the start point
    // to close the outline must not change any of them.
    double a[4] = {100000, 100000, -100000, -100000};
    double b[4] = {100000, 100000, -100000, -100000};
    gGeometryTools.GetMinMaxXYFromPointList({{0, 0}, {4, 1}, {2, 6}}, a[0], a[1], a[2], a[3]);
    gGeometryTools.GetMinMaxXYFromPointList({{0, 0}, {4, 1}, {2, 6}, {0, 0}}, b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], b[i]) << "closed polyline, bound " << i;
}
