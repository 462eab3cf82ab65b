// Elevated roads of the 3D scene without OpenGL: the strip and wall builders, the pier samples
// along a line and the turn angles as tables, and an elevated link beside the crossroads that
// gets walls along both borders and piers only where it stands 5 to 30 m high, its left wall
// opened where a reconstruction's passageway goes through; road bodies as deep as their road
// class's subgrade; a bus station's area on its road.
#include <gtest/gtest.h>

#include <QtMath>

#include "IBusStation.h"
#include "ILane.h"
#include "ILink.h"
#include "NetInterface.h"
#include "OnlineRecords.h"
#include "RoadScene3D.h"
#include "Traffic3DFixture.h"
#include "VynNet.h"
#include "ZoneScene3D.h"

namespace elevated_roads_test {

using traffic3d_test::Traffic3DFixture;

QVector3D vertexAt(const QList<float>& floats, int k)
{
    return QVector3D(floats[3 * k], floats[3 * k + 1], floats[3 * k + 2]);
}

QVector3D normalOf(const QList<float>& floats, int triangle)
{
    const QVector3D a = vertexAt(floats, 3 * triangle), b = vertexAt(floats, 3 * triangle + 1),
                    c = vertexAt(floats, 3 * triangle + 2);
    return QVector3D::crossProduct(b - a, c - a);
}

TEST(ElevatedRoadParts, StripsJoinTwoRowsAndTheReversedFormWindsTheOtherWay)
{
    const QList<QVector3D> one = {{0, 0, 0}}, a = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
                           b = {{0, 0, 5}, {10, 0, 5}, {20, 0, 5}};
    EXPECT_TRUE(RoadSceneBuilder::stripTriangles(one, one, 1).isEmpty());
    const QList<float> strip = RoadSceneBuilder::stripTriangles(a, b, 2);
    const QList<float> reversed = RoadSceneBuilder::stripTrianglesReversed(a, b, 2);
    ASSERT_EQ(strip.size(), 36);
    ASSERT_EQ(reversed.size(), 36);
    // Scene (x, y, height) / f becomes world (x, height, y).
    EXPECT_EQ(vertexAt(strip, 1), QVector3D(5, 2.5f, 0)); // b[1]
    for (int t = 0; t < 4; ++t) {
        QSet<QString> corners, cornersReversed;
        for (int k = 0; k < 3; ++k) {
            const QVector3D p = vertexAt(strip, 3 * t + k), q = vertexAt(reversed, 3 * t + k);
            corners << QStringLiteral("%1,%2,%3").arg(p.x()).arg(p.y()).arg(p.z());
            cornersReversed << QStringLiteral("%1,%2,%3").arg(q.x()).arg(q.y()).arg(q.z());
        }
        EXPECT_EQ(corners, cornersReversed) << "triangle " << t;
        EXPECT_LT(QVector3D::dotProduct(normalOf(strip, t), normalOf(reversed, t)), 0) << "triangle " << t;
    }
}

TEST(ElevatedRoadParts, AWallStandsHalfAMetreBeyondTheBorderHalfAMetreHighAndThick)
{
    // A border along +x at height 10, the road to its -y side: the wall goes to +y.
    const QList<QVector3D> border = {{0, 0, 10}, {100, 0, 10}};
    const float metresPerPixel = 0.5f; // half a metre is one pixel
    const QVector3D offset(0, 1, 0);
    for (bool leftSide : {true, false}) {
        QVector<float> wall;
        if (leftSide)
            RoadSceneBuilder::appendLeftParapet(border, offset, 1, metresPerPixel, wall);
        else
            RoadSceneBuilder::appendRightParapet(border, offset, 1, metresPerPixel, wall);
        ASSERT_EQ(wall.size(), 90) << "two caps of two triangles and three strips of two";
        for (int k = 0; k < wall.size(); k += 3) {
            EXPECT_GE(wall[k + 2], 1.0f) << "from border + offset";
            EXPECT_LE(wall[k + 2], 2.0f) << "to border + 2 offset";
            EXPECT_GE(wall[k + 1], 10.0f);
            EXPECT_LE(wall[k + 1], 11.0f) << "0.5 m high";
        }
    }
    QVector<float> none;
    RoadSceneBuilder::appendLeftParapet({}, offset, 1, metresPerPixel, none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(ElevatedRoadParts, PiersStandEverySpacingFromTheStartOn)
{
    struct Case
    {
        const char* what;
        QList<QVector3D> line;
        QList<float> at; // x of each pier
    };
    const Case cases[] = {
        {"120 long", {{0, 0, 7}, {120, 0, 7}}, {50, 100}},
        {"100 long: one at its end", {{0, 0, 7}, {100, 0, 7}}, {50, 100}},
        {"shorter than the spacing", {{0, 0, 7}, {40, 0, 7}}, {}},
        {"over two segments", {{0, 0, 7}, {30, 0, 7}, {130, 0, 7}}, {50, 100}},
        {"a repeated point", {{0, 0, 7}, {0, 0, 7}, {60, 0, 7}}, {50}},
        {"one point", {{0, 0, 7}}, {}},
    };
    for (const Case& c : cases) {
        const QList<PierPlacement> piers = RoadSceneBuilder::samplePierPositions(c.line, 50);
        ASSERT_EQ(piers.size(), c.at.size()) << c.what;
        for (int k = 0; k < piers.size(); ++k) {
            EXPECT_NEAR(piers[k].position.x(), c.at[k], 1e-4) << c.what;
            EXPECT_EQ(piers[k].position.y(), 7.0f) << c.what << ": the height second";
            EXPECT_EQ(piers[k].rotation, QVector3D(0, 0, 0)) << c.what << ": along +x";
        }
    }
    const QList<PierPlacement> north = RoadSceneBuilder::samplePierPositions({{5, 0, 0}, {5, 60, 0}}, 50);
    ASSERT_EQ(north.size(), 1);
    EXPECT_EQ(north[0].position, QVector3D(5, 0, 50));
    EXPECT_NEAR(north[0].rotation.z(), M_PI / 2, 1e-6);
}

TEST(ElevatedRoadParts, EulerAnglesTurnTheXAxisTowardsTheDirection)
{
    struct Case
    {
        QVector3D to;
        float tilt, turn;
    };
    const float pi = float(M_PI);
    const Case cases[] = {
        {{1, 0, 0}, 0, 0},       {{-1, 0, 0}, 0, -pi},           {{0, 1, 0}, 0, pi / 2},  {{0, -1, 0}, 0, -pi / 2},
        {{1, 1, 0}, 0, pi / 4},  {{-1, 1, 0}, 0, -pi / 4 - pi},  {{1, 0, 1}, -pi / 4, 0}, {{0, 0, 1}, -pi / 2, 0},
        {{0, 0, -1}, pi / 2, 0}, {{0.01f, 0.01f, 0}, pi / 2, 0}, // both within 0.02: no turn, no rise
    };
    for (const Case& c : cases) {
        const QVector3D angles = VynNet::calculateEulerAngles_(QVector3D(2, 3, 4), QVector3D(2, 3, 4) + c.to);
        EXPECT_EQ(angles.x(), 0);
        EXPECT_NEAR(angles.y(), c.tilt, 1e-6) << c.to.x() << "," << c.to.y() << "," << c.to.z();
        EXPECT_NEAR(angles.z(), c.turn, 1e-6) << c.to.x() << "," << c.to.y() << "," << c.to.z();
    }
}

// A straight link of 220 m at the given height, south of the crossroads (scale 1).
ILink* elevatedLink(float height)
{
    return gpKovaInterface->netInterface()->createLink3D({{100, -400, height}, {320, -400, height}}, 2,
                                                         QStringLiteral("elevated"));
}

TEST_F(Traffic3DFixture, AnElevatedLinkGetsWallsAndPiersWhereItIsFiveToThirtyMetresHigh)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const float f = net().KovaPtr();
    const QVector3D pierExtent(1, 1, 1);
    const RoadScene3D ground = RoadSceneBuilder::build(network, f, 1, {}, {}, pierExtent);
    EXPECT_TRUE(ground.walls.isEmpty()) << "the crossroads lies on the ground";
    EXPECT_TRUE(ground.piers.isEmpty());

    struct Case
    {
        float height;
        int piers;
    };
    for (const Case& c : {Case{10, 4}, Case{40, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.height);
        ILink* link = elevatedLink(c.height);
        ASSERT_TRUE(link);
        const RoadScene3D scene = RoadSceneBuilder::build(network, f, 1, {}, {}, pierExtent);
        EXPECT_EQ(scene.walls.size(), 2 * 10 * 3) << "a wall of ten triangles along each border";
        ASSERT_EQ(scene.piers.size(), c.piers) << "every 50 m of the centre line, from 50 to 200";
        const float width = float(link->width(UnitOfMeasure::Metric));
        for (int k = 0; k < scene.piers.size(); ++k) {
            const PierPlacement& pier = scene.piers.at(k);
            EXPECT_NEAR(pier.position.x(), 100 + 50 * (k + 1), 1e-3);
            EXPECT_EQ(pier.position.y(), c.height);
            EXPECT_NEAR(pier.position.z(), -400, 1e-3);
            EXPECT_NEAR(pier.scaleX, width, 1e-4) << "as wide as the road";
            EXPECT_NEAR(pier.scaleX * pier.scaleY, c.height, 1e-3) << "as tall as the road is high";
            EXPECT_NEAR(pier.offsetY, c.height / 2 + 0.5f, 1e-3) << "its middle half a metre below halfway";
        }
        // Without the pier model's size no pier is placed; the walls stay.
        const RoadScene3D noModel = RoadSceneBuilder::build(network, f, 1, {}, {});
        EXPECT_TRUE(noModel.piers.isEmpty());
        EXPECT_EQ(noModel.walls.size(), scene.walls.size());
        network->removeLink(link);
    }
}

// A straight link's body: 12 triangles, 0.5 m beyond each border, the subgrade deep.
// A green belt's post and a road block's cone, on a base matrix that moves by (1, 0, 0): at 2
// scene pixels a world unit and half a metre a pixel (one world unit a metre), placed, lifted,
// sized and turned as worked out here.
TEST(ElevatedRoadParts, AGreenBeltsPostAndARoadBlocksCone)
{
    QMatrix4x4 base;
    base.translate(1, 0, 0);
    const float f = 2, mpp = 0.5f;
    const QVector3D at(10, 4, 6); // scene pixels: world (5, 2, 3)

    // Lifted 3 m, scaled 2 up and 0.5 across, turned -110 - 70 = -180 degrees about y.
    const QMatrix4x4 post = RoadSceneBuilder::greenbeltMatrix(at, QVector3D(0, 0, float(qDegreesToRadians(70.0))), base,
                                                              0.5f, 3, 2, f, mpp);
    EXPECT_NEAR((post.map(QVector3D()) - QVector3D(6, 5, 3)).length(), 0, 1e-5f);
    EXPECT_NEAR((post.mapVector({1, 0, 0}) - QVector3D(-0.5f, 0, 0)).length(), 0, 1e-5f) << "turned half round";
    EXPECT_NEAR((post.mapVector({0, 1, 0}) - QVector3D(0, 1, 0)).length(), 0, 1e-5f) << "0.5 times 2 up";

    // A tenth of a metre a model unit; 180 about z then -180 about x leave x and y upside down
    // twice over: the cone stands upright, its x turned by -angle about y.
    const QMatrix4x4 cone = ZoneSceneBuilder::roadblockMatrix(at, 90, base, f, mpp);
    EXPECT_NEAR((cone.map(QVector3D()) - QVector3D(6, 2, 3)).length(), 0, 1e-5f);
    EXPECT_NEAR((cone.mapVector({0, 1, 0}) - QVector3D(0, 0.1f, 0)).length(), 0, 1e-5f) << "upright";
    EXPECT_NEAR((cone.mapVector({1, 0, 0}) - QVector3D(0, 0, -0.1f)).length(), 0, 1e-5f);
}

TEST(ElevatedRoadParts, ALinksBodyReachesHalfAMetreBeyondItsBordersAndItsSubgradeDown)
{
    const QList<QVector3D> left = {{0, -5, 2}, {100, -5, 2}}, right = {{0, 5, 2}, {100, 5, 2}};
    const QVector<float> body =
        RoadSceneBuilder::linkBody(left, right, QVector3D(0, -0.5f, 0), QVector3D(0, 0.5f, 0), 3, 10);
    ASSERT_EQ(body.size(), 108) << "top, bottom, two sides, two caps";
    QVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (int k = 0; k + 2 < body.size(); k += 3)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], body[k + a]);
            hi[a] = std::max(hi[a], body[k + a]);
        }
    EXPECT_EQ(lo, QVector3D(0, -0.1f, -0.55f)) << "world: (x, height, y) / 10";
    EXPECT_EQ(hi, QVector3D(10, 0.2f, 0.55f));
    EXPECT_TRUE(RoadSceneBuilder::linkBody({left.first()}, {right.first()}, {}, {}, 3, 10).isEmpty());
}

// A connector's body: four triangles a segment, half a metre deep, its height climbing by the
// index from the from-link's end to the to-link's start; a shorter border's last point repeats.
TEST(ElevatedRoadParts, AConnectorsBodyRisesFromLinkToLink)
{
    const QList<QPointF> left = {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, right = {{0, 5}, {30, 5}};
    const QVector<float> body = RoadSceneBuilder::connectorBody(left, right, 0, 8, 1, 1);
    ASSERT_EQ(body.size(), 3 * 8 * 3 * 3) << "three segments of eight triangles";
    float top = -1e9f, bottom = 1e9f;
    for (int k = 1; k < body.size(); k += 3) {
        top = std::max(top, body[k]);
        bottom = std::min(bottom, body[k]);
    }
    EXPECT_FLOAT_EQ(top, 3 * 8 / 4.0f) << "i (h1 - h0) / the left border's count";
    EXPECT_FLOAT_EQ(bottom, -1);
    EXPECT_EQ(RoadSceneBuilder::connectorBody({{0, 0}}, {{0, 5}}, 0, 0, 1, 1).size(), 0);
    EXPECT_EQ(RoadSceneBuilder::connectorBody(left, {}, 0, 0, 1, 1).size(), 0);
}

TEST(ElevatedRoadParts, AWallOpensBetweenTheCutsOfAPassageway)
{
    const QList<QVector3D> line = {{0, 0, 0}, {50, 0, 5}, {100, 0, 10}};
    struct
    {
        QPointF a, b;
        QList<QVector3D> before, after;
    } const cases[] = {
        {{30, 4}, {70, -4}, {{0, 0, 0}, {30, 0, 3}}, {{70, 0, 7}, {100, 0, 10}}},
        {{70, -4}, {30, 4}, {{0, 0, 0}, {30, 0, 3}}, {{70, 0, 7}, {100, 0, 10}}}, // either order
        {{20, 0}, {60, 0}, {{0, 0, 0}, {20, 0, 2}}, {{60, 0, 6}, {100, 0, 10}}},
    };
    for (const auto& c : cases) {
        const auto parts = RoadSceneBuilder::splitPolylineAt(line, c.a, c.b);
        ASSERT_EQ(parts.first.size(), c.before.size());
        ASSERT_EQ(parts.second.size(), c.after.size());
        for (int k = 0; k < c.before.size(); ++k)
            EXPECT_TRUE(qFuzzyCompare(parts.first[k], c.before[k])) << k;
        for (int k = 0; k < c.after.size(); ++k)
            EXPECT_TRUE(qFuzzyCompare(parts.second[k], c.after[k])) << k;
    }
    const QPolygonF passage({QPointF(30, -10), QPointF(70, -10), QPointF(70, 10), QPointF(30, 10)});
    const QList<QPointF> border = {{0, 0}, {50, 0}, {100, 0}};
    EXPECT_EQ(RoadSceneBuilder::crossingCutPoints(passage, border), (QList<QPointF>{{30, 0}, {70, 0}}));
    EXPECT_TRUE(RoadSceneBuilder::crossingCutPoints(passage.translated(0, 50), border).isEmpty()) << "no crossing";
    EXPECT_TRUE(RoadSceneBuilder::crossingCutPoints(passage.translated(60, 0), border).isEmpty()) << "one";
}

TEST_F(Traffic3DFixture, RoadBodiesFollowTheirClassAndWallsOpenAtTheirGaps)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const float f = net().KovaPtr();
    QList<KovaRiRoadparameter> rows;
    for (int roadClass = 1; roadClass <= 10; ++roadClass) {
        KovaRiRoadparameter row;
        row.roadClass = roadClass;
        row.subgradeThickness = 4;
        rows << row;
    }
    const auto lowest = [](const RoadScene3D& scene) {
        float low = 1e9f;
        for (const ColouredVertex& v : scene.bodies)
            low = std::min(low, v.position[1]);
        return low;
    };
    const RoadScene3D plain = RoadSceneBuilder::build(network, f, 1, {}, {});
    ASSERT_FALSE(plain.bodies.isEmpty());
    EXPECT_FLOAT_EQ(lowest(plain), -2 / f) << "2 m by default";
    EXPECT_FLOAT_EQ(lowest(RoadSceneBuilder::build(network, f, 1, rows, {})), -4 / f) << "the class's 4 m";

    ILink* link = elevatedLink(10);
    ASSERT_TRUE(link);
    const RoadScene3D whole = RoadSceneBuilder::build(network, f, 1, {}, {});
    const QList<QPointF> left = link->leftBreakPoints();
    ASSERT_EQ(left.size(), 2);
    const QPointF a = left.first() + 0.3 * (left.last() - left.first()),
                  b = left.first() + 0.6 * (left.last() - left.first());
    const RoadScene3D opened = RoadSceneBuilder::build(network, f, 1, {}, {}, {}, {{link->id(), {a, b}}});
    EXPECT_EQ(opened.walls.size(), whole.walls.size() + 10 * 3) << "the left wall in two pieces";
    // Wall triangles along the left border that reach across the passageway's middle.
    const QPointF middle = (a + b) / 2;
    const auto nearMiddle = [&](const RoadScene3D& scene) {
        int count = 0;
        for (int k = 0; k + 2 < scene.walls.size(); k += 3) {
            float lo = 1e9f, hi = -1e9f, y = 0;
            for (int v = 0; v < 3; ++v) {
                lo = std::min(lo, scene.walls[k + v].position[0] * f);
                hi = std::max(hi, scene.walls[k + v].position[0] * f);
                y += scene.walls[k + v].position[2] * f / 3;
            }
            if (lo < float(middle.x()) && float(middle.x()) < hi && std::abs(y - float(middle.y())) < 3)
                ++count;
        }
        return count;
    };
    EXPECT_GT(nearMiddle(whole), 0) << "the whole wall passes there";
    EXPECT_EQ(nearMiddle(opened), 0) << "no wall at the passageway";
    EXPECT_EQ(RoadSceneBuilder::build(network, f, 1, {}, {}, {}, {{link->id(), {a}}}).walls.size(), whole.walls.size())
        << "one point opens nothing";
    network->removeLink(link);
}

// Guide arrows lie on their lanes at their distance from the lane's end, with their kind's model;
// a kind outside the ten has none and is left out of the drawing alone.
TEST_F(Traffic3DFixture, GuideArrowsLieOnTheirLanesWithTheirKindsModel)
{
    NetInterface* network = gpKovaInterface->netInterface();
    ILane* lane = network->links().first()->lanes().first();
    ASSERT_TRUE(network->createGuidArrow(lane, 6, 20, Online::GuideArrowType::Left));
    ASSERT_TRUE(network->createGuidArrow(lane, 6, 40, Online::GuideArrowType(12)));
    ASSERT_TRUE(network->createGuidArrow(lane, 6, 1e6, Online::GuideArrowType::Straight)); // beyond the lane
    const QList<GuideArrow3D> arrows = RoadSceneBuilder::guideArrows(gpScene);
    ASSERT_EQ(arrows.size(), 2) << "the one beyond its lane's start is left out";
    EXPECT_EQ(arrows.at(0).type, 1);
    EXPECT_EQ(arrows.at(1).type, -1);
    const QList<QPointF> centre = lane->centerBreakPoints();
    double length = 0;
    for (int k = 1; k < centre.size(); ++k)
        length += QLineF(centre.at(k - 1), centre.at(k)).length();
    const QVector3D& at = arrows.at(0).position;
    QPointF expected;
    int index = -1;
    ASSERT_TRUE(lane->getPointAndIndexByDist(length - 20, expected, index));
    EXPECT_NEAR(at.x(), expected.x(), 1e-2);
    EXPECT_NEAR(at.z(), expected.y(), 1e-2) << "(x, height, y)";

    struct
    {
        int type;
        const char* file;
    } const kinds[] = {{0, "1Straighttravel.obj"}, {9, "10-turnletfandturnaround.obj"}, {-1, ""}, {10, ""}};
    for (const auto& k : kinds)
        EXPECT_TRUE(k.file[0] ? RoadSceneBuilder::laneArrowModel(k.type).endsWith(QLatin1String(k.file))
                              : RoadSceneBuilder::laneArrowModel(k.type).isEmpty())
            << k.type;
    const QMatrix4x4 m = RoadSceneBuilder::guideArrowMatrix(arrows.at(0), 10, 0.5f);
    const QVector3D origin = m.map(QVector3D());
    EXPECT_FLOAT_EQ(origin.x(), at.x() / 10);
    EXPECT_FLOAT_EQ(origin.z(), at.z() / 10);
    EXPECT_GT(origin.y(), (at.y() + 0.02f) / 10) << "lifted onto the road surface";
    EXPECT_NEAR(m.mapVector(QVector3D(0, 1, 0)).length(), 300 / 10 / 0.5f, 1e-3) << "300 m a model unit";
}

// A bus station on the first lane of the first approach: one fan of its outline, 0.04 pixels above
// the road, inside the station's outline on the plan.
TEST_F(Traffic3DFixture, ABusStationLiesOnItsRoadAsItsOutline)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const float f = net().KovaPtr();
    EXPECT_TRUE(RoadSceneBuilder::build(network, f, 1, {}, {}).busStations.isEmpty());
    ILane* lane = network->links().first()->lanes().first();
    IBusStation* station = network->createBusStation(lane, 20, 100, QStringLiteral("stop"));
    ASSERT_TRUE(station);
    const QPolygonF ring = station->polygon();
    ASSERT_GE(ring.size(), 4);
    const RoadScene3D scene = RoadSceneBuilder::build(network, f, 1, {}, {});
    EXPECT_EQ(scene.busStationCount, 1);
    EXPECT_EQ(scene.busStations.size(), 3 * (ring.size() - 1 - 2))
        << "a fan over the outline without its closing point";
    const QRectF area = ring.boundingRect().adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const ColouredVertex& v : scene.busStations) {
        EXPECT_TRUE(area.contains(QPointF(v.position[0] * f, v.position[2] * f)));
        EXPECT_GT(v.position[1], 0.04f / f) << "above the road";
        EXPECT_LT(v.position[1], 0.01f) << "and close to it";
    }
    EXPECT_DOUBLE_EQ(RoadSceneBuilder::linkHeightAt(nullptr, QPointF()), 0);
}

} // namespace elevated_roads_test
