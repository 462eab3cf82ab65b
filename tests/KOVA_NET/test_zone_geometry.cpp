// Zone geometry along a section: end placement on a reference line, outlines between lane
// borders, meshes, cones and the flat JSON description.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "NetItemFixture.h"
#include "NetTestSupport.h"
#include "ZoneGeometry.h"
#include "ZoneLane.h"

namespace zone_geometry_test {

// Holds the input of one placement and the result wanted from it. All lengths are in pixels, and
// the rows count on 1 m being 1 pixel.
struct PlaceCase
{
    const char* name;
    double lineLength; // straight line along x from 0, pixels
    double location, length;
    double wantLocation, wantLength, wantStartX, wantEndX;
};

// In the second row 80 + 50 passes the end at 100, so the length drops to 20. In the third the cut
// would leave only 0.5, so the start moves back to 99 to keep 1 m. In the last row the returned
// location stays 150 although the start point is at 0, so the two must not be taken for each
// other.
const PlaceCase kPlaceCases[] = {
    {"inside", 100, 20, 30, 20, 30, 20, 50},
    {"end beyond the line is cut", 100, 80, 50, 80, 20, 80, 100},
    {"shorter than 1 m at the end", 100, 99.5, 10, 99, 1, 99, 100},
    {"line shorter than 1 m", 0.5, 0, 10, 0, 0.5, 0, 0.5},
    {"location beyond the line starts at the first point", 100, 150, 10, 150, 100, 0, 100},
};

class ZonePlacement : public ::testing::TestWithParam<PlaceCase>
{};

TEST_P(ZonePlacement, ClampsOnTheReferenceLine)
{
    const PlaceCase& c = GetParam();
    const ZoneGeometry::EndPlacement p =
        ZoneGeometry::placeEnds({QPointF(0, 0), QPointF(c.lineLength, 0)}, c.location, c.length);
    EXPECT_NEAR(p.location, c.wantLocation, 1e-6);
    EXPECT_NEAR(p.length, c.wantLength, 1e-6);
    EXPECT_TRUE(nettest::pointNear(p.start, QPointF(c.wantStartX, 0), 1e-6));
    EXPECT_TRUE(nettest::pointNear(p.end, QPointF(c.wantEndX, 0), 1e-6));
}

// Test names come from the row's index because gtest does not accept the spaces in the name field.
// Reordering the rows therefore renames the tests.
INSTANTIATE_TEST_SUITE_P(Cases, ZonePlacement, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::to_string(info.index); });

// The minimum length is 1 m, not 1 pixel: at this scale it is 2 pixels, so the start moves back to
// 98 instead of 99.
TEST(ZonePlacementMetres, OneMetreFloorFollowsTheScale)
{
    nettest::ScaleGuard scale(0.5); // 1 m = 2 pixels
    const ZoneGeometry::EndPlacement p = ZoneGeometry::placeEnds({QPointF(0, 0), QPointF(100, 0)}, 99.5, 10);
    EXPECT_NEAR(p.location, 98, 1e-6);
    EXPECT_NEAR(p.length, 2, 1e-6);
}

// A single point makes no line to clamp against, so location and length come back unchanged.
TEST(ZonePlacementMetres, TooFewPointsKeepTheValues)
{
    const ZoneGeometry::EndPlacement p = ZoneGeometry::placeEnds({QPointF(1, 1)}, 5, 7);
    EXPECT_EQ(p.location, 5);
    EXPECT_EQ(p.length, 7);
}

// The start and end points are projected onto both borders. The polygon follows the left border
// forwards and the right one backwards, keeping border points between the cuts, such as x = 50. An
// empty border gives an empty polygon.
TEST(ZoneOutline, CutsBetweenTheBordersAtTheFeet)
{
    const QList<QPointF> left{{0, -5}, {50, -5}, {100, -5}};
    const QList<QPointF> right{{0, 5}, {50, 5}, {100, 5}};
    const QPolygonF polygon = ZoneGeometry::outline(left, right, QPointF(20, 0), QPointF(80, 0));
    const QList<QPointF> want{{20, -5}, {50, -5}, {80, -5}, {80, 5}, {50, 5}, {20, 5}};
    ASSERT_EQ(polygon.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        EXPECT_TRUE(nettest::pointNear(polygon.at(i), want.at(i), 1e-6)) << i;
    EXPECT_TRUE(ZoneGeometry::outline({}, right, QPointF(), QPointF()).isEmpty());
}

// Three left-right pairs of points give six vertices, and two quads between them give four
// triangles. Vertex 0 lies on the left border, and the triangles checked use three consecutive
// vertices.
TEST(ZoneMesh, StripOfTrianglesBetweenThePieces)
{
    const QList<QVector3D> centre{{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    const QList<QVector3D> left{{0, -5, 0}, {50, -5, 0}, {100, -5, 0}};
    const QList<QVector3D> right{{0, 5, 0}, {50, 5, 0}, {100, 5, 0}};
    const GeometryBaseInfo info = ZoneGeometry::mesh(centre, left, right, 10, 90);
    ASSERT_EQ(info.vertexes.size(), 6);
    ASSERT_EQ(info.triangles.size(), 4);
    EXPECT_EQ(info.triangles.at(0), QVector3D(0, 1, 2));
    EXPECT_EQ(info.triangles.at(3), QVector3D(3, 4, 5));
    // The tolerance has to stay well below the 0.001 lift, or a mesh without the lift would pass
    // too.
    EXPECT_NEAR(info.vertexes.at(0).y(), -5 + 0.001, 1e-5); // lifted in y
    EXPECT_NEAR(info.vertexes.at(0).x(), 10, 1e-4);
    EXPECT_TRUE(ZoneGeometry::mesh({}, left, right, 0, 10).vertexes.isEmpty());
}

// Cones stand on a side only where the zone leaves lanes of the road open next to it. Lane 0 is
// the rightmost of three, so only the left side gets them.
TEST(ZoneCones, PlacedEveryTwoMetresOnTheOpenSides)
{
    const QList<QVector3D> centre{{0, 0, 0}, {100, 0, 0}};
    const QList<QVector3D> left{{0, -5, 0}, {100, -5, 0}};
    const QList<QVector3D> right{{0, 5, 0}, {100, 5, 0}};
    ZoneGeometry::ConeSides onLaneZeroOfThree{0, 0, false, 3};
    // A length of 9 holds four whole steps of 2 m, so the side cones stand at x = 10, 12, 14 and
    // 16, with none at 18.
    QList<QVector3D> cones = ZoneGeometry::cones(centre, left, right, 10, 9, onLaneZeroOfThree);
    ASSERT_EQ(cones.size(), 1 + 4); // the centre cone and four on the left side
    EXPECT_EQ(cones.at(0), QVector3D(10, 0, 0));
    EXPECT_EQ(cones.at(1), QVector3D(10, -5, 0));
    EXPECT_EQ(cones.at(4), QVector3D(16, -5, 0));
    // Lanes 0 to 2 of three fill the road, so only the centre cone is left. A zone shorter than
    // one step, as with 1.9 below, gets no cones at all, not even that one.
    ZoneGeometry::ConeSides allLanes{0, 2, false, 3};
    EXPECT_EQ(ZoneGeometry::cones(centre, left, right, 10, 9, allLanes).size(), 1);
    EXPECT_TRUE(ZoneGeometry::cones(centre, left, right, 10, 1.9, onLaneZeroOfThree).isEmpty());
}

TEST(ZoneOrientation, AlongTheAxes)
{
    EXPECT_NEAR(ZoneGeometry::writtenOrientation({0, 0, 0}, {10, 0, 0}).y(), 0, 1e-6);
    EXPECT_NEAR(ZoneGeometry::writtenOrientation({0, 0, 0}, {-10, 0, 0}).y(), M_PI, 1e-6);
    // The JSON form swaps y and z, so (1, 2, 3) is written with y = 3 and z = 2.
    const QJsonObject v = ZoneGeometry::vectorJson(QVector3D(1, 2, 3));
    EXPECT_EQ(v.value("y").toDouble(), 3);
    EXPECT_EQ(v.value("z").toDouble(), 2);
}

// Length and speed are converted from pixels, so 20 pixels become 10 m, while outline points stay
// in pixels with four decimals. Numbers are written as strings.
TEST(ZoneFlatJson, FieldByField)
{
    nettest::ScaleGuard scale(0.5);
    ZoneGeometry::FlatZone zone;
    zone.id = 7;
    zone.roadId = 3;
    zone.onLink = false;
    zone.distancePixels = 0;
    zone.length = 20;
    zone.limitSpeed = 10; // px/s: 10 * 0.5 * 3.6 = 18 km/h
    zone.outline << QPointF(12.5, -3) << QPointF(1, 2);
    // Time is cut to whole seconds, not rounded: 2999 ms gives 2.
    zone.timeMs = 2999;
    const QJsonObject o = ZoneGeometry::flatJson(zone);
    EXPECT_EQ(o.value("id").toString(), "7");
    EXPECT_EQ(o.value("roadid").toString(), "3");
    EXPECT_EQ(o.value("distance").toString(), "0");
    EXPECT_EQ(o.value("roadtype").toString(), "C");
    EXPECT_EQ(o.value("length").toString(), "10");
    EXPECT_EQ(o.value("limitSpeed").toString(), "18");
    EXPECT_EQ(o.value("pointCnt").toString(), "2");
    EXPECT_EQ(o.value("pointArray").toArray().at(0).toObject().value("x").toString(), "12.5000");
    EXPECT_EQ(o.value("pointArray").toArray().at(0).toObject().value("y").toString(), "-3.0000");
    EXPECT_EQ(o.value("time").toString(), "2");
    // A negative speed means no limit is written: the key is left out altogether.
    zone.limitSpeed = -1;
    EXPECT_FALSE(ZoneGeometry::flatJson(zone).contains("limitSpeed"));
}

// Height is interpolated along the segment, so halfway from 0 to 10 gives 5. The slope is in
// degrees and loses its sign, so a rise and a fall of 1 over 1 both give 45.
TEST(ZoneHeights, MiddleHeightSlopeAndCentroid)
{
    EXPECT_NEAR(ZoneGeometry::zOfMiddle({0, 0, 0}, {10, 0, 10}, QPointF(5, 0)), 5, 1e-9);
    EXPECT_NEAR(ZoneGeometry::eulerOfZ({0, 0, 0}, {1, 0, 1}), 45, 1e-3);
    EXPECT_NEAR(ZoneGeometry::eulerOfZ({0, 0, 0}, {1, 0, -1}), 45, 1e-3);
    EXPECT_TRUE(nettest::pointNear(
        ZoneGeometry::polygonCentroid(QPolygonF() << QPointF(0, 0) << QPointF(4, 0) << QPointF(4, 2) << QPointF(0, 2)),
        QPointF(2, 1), 1e-9));
}

class ZoneReferenceLine : public nettest::NetItemFixture
{};

// Lane numbers grow to the left, so the border between lanes 0 and 1 is lane 1's right one. No
// lanes, or a number the link does not have, gives an empty line.
TEST_F(ZoneReferenceLine, OddCountTakesTheMiddleCentreEvenTheBorderBetween)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5, 3.5});
    const QList<QPointF> odd = ZoneGeometry::referenceLine(link, {0, 1, 2});
    ASSERT_EQ(odd, *ZoneGeometry::laneByNumber(link, 1)->centerPoints());
    const QList<QPointF> even = ZoneGeometry::referenceLine(link, {0, 1});
    EXPECT_EQ(even, ZoneGeometry::laneByNumber(link, 1)->rightBreakPoints());
    EXPECT_TRUE(ZoneGeometry::referenceLine(link, {}).isEmpty());
    EXPECT_TRUE(ZoneGeometry::referenceLine(link, {7}).isEmpty());
    // The outline of lanes 0..2 runs along lane 2's left and lane 0's right border.
    QList<ZoneLane*> lanes{new ZoneLane(1, 0, -1), new ZoneLane(1, 1, -1), new ZoneLane(1, 2, -1)};
    const QPolygonF polygon = ZoneGeometry::linkOutline(link, lanes, QPointF(10, 0), QPointF(60, 0));
    // The test owns these lanes and frees them before the ASSERT, which would leave the function
    // early on failure.
    qDeleteAll(lanes);
    ASSERT_FALSE(polygon.isEmpty());
    // The first and last points are the start cut on opposite borders, so they lie three lane
    // widths apart, 10.5.
    EXPECT_NEAR(std::abs(polygon.first().y() - polygon.last().y()), 3 * 3.5, 1e-6);
}

} // namespace zone_geometry_test
