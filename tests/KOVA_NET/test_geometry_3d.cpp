// 3D geometry tools and the mesh record's JSON form.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

#include "Geometry3dTools.h"
#include "GeometryBaseInfo.h"
#include "NetTestSupport.h"

using nettest::vecNear;

// Checks the 3D geometry tools against hand-worked numbers, then the JSON form of a mesh record.
// The tools treat x and y as the plan and z as height: angles split into a heading and a slope,
// and heights are interpolated by distance measured in plan. Functions with output arguments are
// run on prefilled values, which shows whether they overwrite, reset or append. Each test builds
// its own objects, so the tests share no state and can run in any order.
TEST(Geometry3d, EulerAngles)
{
    const Geometry3dTools tools;
    const QVector3D origin(0, 0, 0);
    struct Case
    {
        const char* what;
        QVector3D to;
        // The y component is the slope, negative when rising: a climb of 10 over a plan length of
        // sqrt(200) gives -atan(0.707). The z component is atan(dy/dx), less pi when dx is
        // negative. It is not normalised, so (-10, 10) gives -5pi/4 and not the equal turn 3pi/4.
        QVector3D expected;
    } cases[] = {
        {"straight up", {0, 0, 5}, {0, float(-M_PI / 2), 0}},
        {"straight down", {0, 0, -5}, {0, float(M_PI / 2), 0}},
        {"along +x", {10, 0, 0}, {0, 0, 0}},
        {"along -x", {-10, 0, 0}, {0, 0, float(-M_PI)}},
        {"along +y", {0, 10, 0}, {0, 0, float(M_PI / 2)}},
        {"along -y", {0, -10, 0}, {0, 0, float(-M_PI / 2)}},
        {"diagonal rising", {10, 10, 10}, {0, float(-std::atan(10 / std::sqrt(200.0))), float(M_PI / 4)}},
        {"back and down-screen", {-10, 10, 0}, {0, 0, float(-M_PI / 4 - M_PI)}},
        {"within 0.02 counts as zero", {0.01f, 10, 0}, {0, 0, float(M_PI / 2)}},
    };
    // The tolerance is tight enough to tell the 0.02 snapping apart: without it, dx = 0.01 and dy
    // = 10 would give atan(1000), about 0.001 short of pi/2.
    for (const Case& c : cases)
        EXPECT_TRUE(vecNear(tools.calcEuler(origin, c.to), c.expected, 1e-6)) << c.what;
}

TEST(Geometry3d, RotationAboutTheVerticalAxis)
{
    const Geometry3dTools tools;
    // The result is 2pi minus the bearing, which is 0 towards -y and grows towards +x. So -y gives
    // a full 2pi rather than 0, and +x, at bearing pi/2, gives 3pi/2.
    EXPECT_TRUE(vecNear(tools.calcRotationZ({0, 0, 0}, {0, -1, 0}), {0, 0, float(2 * M_PI)}, 1e-6));
    EXPECT_TRUE(vecNear(tools.calcRotationZ({0, 0, 0}, {1, 0, 0}), {0, 0, float(3 * M_PI / 2)}, 1e-6));
    // The height difference of 5 has no influence; only x and y count.
    EXPECT_TRUE(vecNear(tools.calcRotationZ({0, 0, 0}, {0, 1, 5}), {0, 0, float(M_PI)}, 1e-6));
    // Points on one vertical: bearing 0, so a full turn.
    EXPECT_TRUE(vecNear(tools.calcRotationZ({3, 3, 0}, {3, 3, 9}), {0, 0, float(2 * M_PI)}, 1e-6));
    // The bearing in radians is the base's.
    EXPECT_NEAR(tools.calcRadian(QPointF(0, 0), QPointF(-1, 0)), 3 * M_PI / 2, 1e-12);
}

TEST(Geometry3d, AxisSwapAndHeightInterpolation)
{
    const Geometry3dTools tools;
    // All three signs flip and y and z change places; with no arithmetic beyond that, exact
    // comparison holds.
    EXPECT_EQ(tools.toThreeV3({1, 2, 3}), QVector3D(-1, -3, -2));

    QVector3D m(3, 4, 99);
    // The distance is taken straight from a to m, not to m's foot on a-b: (3, 4) is 5 away, half
    // the plan length of 10, so the height is 5. The foot would give 3. The incoming 99 is
    // overwritten.
    tools.calcZValueOfMiddleV3({0, 0, 0}, {10, 0, 10}, m); // 5 along the plane from a
    EXPECT_TRUE(vecNear(m, {3, 4, 5}, 1e-6));
    QVector3D same(1, 1, 7);
    // With a plan length of zero there is no ratio to interpolate by, so the height of a is
    // expected.
    tools.calcZValueOfMiddleV3({2, 2, 4}, {2, 2, 8}, same); // a and b on one vertical
    EXPECT_TRUE(vecNear(same, {1, 1, 4}, 1e-6));
}

TEST(Geometry3d, NearestPointOfA3dPolyline)
{
    const Geometry3dTools tools;
    const QList<QVector3D> ramp{{0, 0, 0}, {10, 0, 10}, {10, 10, 20}};
    struct Case
    {
        const char* what;
        QVector3D p;
        QVector3D expected;
        // Index of the segment's starting point, so a point past the end yields 1, the last
        // segment, and not 2, the last point.
        int index;
    } cases[] = {
        {"foot on the first segment, height from the line", {4, 3, 100}, {4, 0, 4}, 0},
        {"foot on the vertical segment", {12, 5, 0}, {10, 5, 15}, 1},
        {"beyond the end takes the end with its height", {10, 14, 0}, {10, 10, 20}, 1},
        {"before the start", {-3, -4, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Values that no case expects, so an output left unwritten fails.
        QVector3D out(-7, -7, -7);
        int index = -7;
        tools.getNearestProof3dFromPointToPoints(c.p, ramp, out, index);
        EXPECT_TRUE(vecNear(out, c.expected, 1e-4)) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
    QVector3D out(-7, -7, -7);
    int index = -7;
    // A single point forms no segment. The output is reset to the origin even though the query
    // equals that point, so callers must look at the index before using the point.
    tools.getNearestProof3dFromPointToPoints({1, 1, 1}, {{1, 1, 1}}, out, index);
    EXPECT_EQ(out, QVector3D(0, 0, 0));
    EXPECT_EQ(index, -1);
}

TEST(Geometry3d, BorderPiecesOfAStretch)
{
    const Geometry3dTools tools;
    const QList<QVector3D> centre{{0, 0, 0}, {10, 0, 0}, {20, 0, 10}};
    const QList<QVector3D> right{{0, 1, 0}, {10, 1, 0}, {20, 1, 10}};
    const QList<QVector3D> left{{0, -1, 0}, {10, -1, 0}, {20, -1, 10}};
    QList<QVector3D> out1{{9, 9, 9}};
    QList<QVector3D> out2;
    tools.calcSegmmentByCenterLineBorderLineAndDist(centre, right, left, 5, 15, out1, out2);
    // Distances run along the centre line in plan. The second segment is 10 long in plan but about
    // 14.1 in space; distance 15 is its plan midpoint, hence x = 15 and height 5. The leading (9,
    // 9, 9) shows that results are appended, and the border vertex at x = 10 is kept between the
    // two cut ends.
    const QList<QVector3D> expected1{{9, 9, 9}, {5, 1, 0}, {10, 1, 0}, {15, 1, 5}};
    const QList<QVector3D> expected2{{5, -1, 0}, {10, -1, 0}, {15, -1, 5}};
    ASSERT_EQ(out1.size(), expected1.size());
    ASSERT_EQ(out2.size(), expected2.size());
    for (int i = 0; i < expected1.size(); ++i)
        EXPECT_TRUE(vecNear(out1.at(i), expected1.at(i), 1e-5)) << i;
    for (int i = 0; i < expected2.size(); ++i)
        EXPECT_TRUE(vecNear(out2.at(i), expected2.at(i), 1e-5)) << i;

    // Past the end: up to the last point; borders lacking indices are cut short, no crash.
    QList<QVector3D> a, b;
    tools.calcSegmmentByCenterLineBorderLineAndDist(centre, {{0, 1, 0}, {20, 1, 10}}, left, 0, 99, a, b);
    EXPECT_TRUE(vecNear(a.last(), {20, 1, 10}, 1e-5));
    EXPECT_TRUE(vecNear(b.last(), {20, -1, 10}, 1e-5));
    QList<QVector3D> c, d;
    // One centre point has no length to measure along, so nothing is added even though both
    // borders are complete.
    tools.calcSegmmentByCenterLineBorderLineAndDist({{0, 0, 0}}, right, left, 0, 1, c, d);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(d.isEmpty());
}

TEST(GeometryMesh, JsonSwapsHeightIntoY)
{
    // The -1 defaults make a missing key fail, where a default of 0 would hide it.
    const QJsonObject empty = GeometryBaseInfo().toJson();
    EXPECT_EQ(empty.value("vertexCount").toInt(-1), 0);
    EXPECT_EQ(empty.value("triangleCount").toInt(-1), 0);
    EXPECT_TRUE(empty.value("vertexes").toArray().isEmpty());
    EXPECT_TRUE(empty.value("triangles").toArray().isEmpty());
    for (const char* key : {"position", "rotation"}) {
        const QJsonObject o = empty.value(key).toObject();
        EXPECT_EQ(o.value("x").toDouble(-1), 0) << key;
        EXPECT_EQ(o.value("y").toDouble(-1), 0) << key;
        EXPECT_EQ(o.value("z").toDouble(-1), 0) << key;
    }
    // Two counts, two arrays, position and rotation: adding a field to the JSON means updating
    // this number.
    EXPECT_EQ(empty.keys().size(), 6);

    GeometryBaseInfo mesh;
    mesh.vertexes = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Corner indices are held as floats and truncated on writing: 2.9 becomes 2, not 3. Their
    // order is kept, without the swap applied to coordinates.
    mesh.triangles = {{2.9f, 0, 1}};
    mesh.position = {10, 20, 30};
    // These fractions are exact in binary, so the float to double conversion loses nothing and
    // EXPECT_EQ is enough. Rotation swaps y and z as positions do, with no change of sign, unlike
    // toThreeV3.
    mesh.rotation = {0.5f, 0.25f, 0.125f};
    const QJsonObject json = mesh.toJson();
    EXPECT_EQ(json.value("vertexCount").toInt(), 3);
    EXPECT_EQ(json.value("triangleCount").toInt(), 1);
    const QJsonObject v0 = json.value("vertexes").toArray().at(0).toObject();
    EXPECT_EQ(v0.value("x").toDouble(), 1);
    EXPECT_EQ(v0.value("y").toDouble(), 3);
    EXPECT_EQ(v0.value("z").toDouble(), 2);
    EXPECT_EQ(json.value("triangles").toArray().at(0).toArray(), (QJsonArray{2, 0, 1}));
    const QJsonObject position = json.value("position").toObject();
    EXPECT_EQ(position.value("y").toDouble(), 30);
    EXPECT_EQ(position.value("z").toDouble(), 20);
    const QJsonObject rotation = json.value("rotation").toObject();
    EXPECT_EQ(rotation.value("x").toDouble(), 0.5);
    EXPECT_EQ(rotation.value("y").toDouble(), 0.125);
    EXPECT_EQ(rotation.value("z").toDouble(), 0.25);
}
