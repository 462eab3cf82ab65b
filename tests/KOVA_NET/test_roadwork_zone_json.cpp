// The road-work zone's JSON for the 3D side, field by field: the flat outline with its texts, the
// mesh with id, name, duration and start time, the cones along the open side, the works
// vehicle's pose and the simple centre and orientation.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "GLane.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "NetItemFixture.h"
#include "NetTestSupport.h"
#include "RoadWorkZone.h"
#include "ZoneInfo.h"
#include "ZoneLane.h"

namespace roadwork_zone_json_test {

// Link 1 runs +x from 0 to 200 with three 3.5 m lanes, flat.
class RoadWorkZoneJson : public nettest::NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mLink = addLink(1, {{0, 0, 0}, {200, 0, 0}}, {3.5, 3.5, 3.5});
    }
    // A zone read from a file (stored lengths kept) on the given lanes.
    GRoadWorkZone* zone(double location, double length, const QList<int>& lanes)
    {
        auto* r = new RoadWorkZone();
        r->roadWorkZoneId = 7;
        r->name = QStringLiteral("north works");
        r->roadID = 1;
        r->location = location;
        r->zoneLength = length;
        r->duration = 900;
        r->startTime = 12;
        for (int lane : lanes)
            r->lanes.append(new ZoneLane(7, lane, -1));
        auto* item = new GRoadWorkZone(r, false);
        mScene->addCustomerItem(item);
        return item;
    }
    double laneCentreY(int lane) const { return mLink->mlGLane.at(lane)->centerBreakPoints().first().y(); }

    GLink* mLink = nullptr;
};

TEST_F(RoadWorkZoneJson, FlatDescriptionIsText)
{
    GRoadWorkZone* item = zone(60, 9, {0});
    const QJsonObject flat = RoadWorkZoneInfo::baseGeometryInfoToJsonObj(item);
    EXPECT_EQ(flat.value("id").toString(), QStringLiteral("7"));
    EXPECT_EQ(flat.value("roadid").toString(), QStringLiteral("1"));
    EXPECT_EQ(flat.value("distance").toString(), QStringLiteral("131")); // 200 - 60 - 9
    EXPECT_EQ(flat.value("roadtype").toString(), QStringLiteral("L"));
    EXPECT_EQ(flat.value("length").toString(), QStringLiteral("9"));
    EXPECT_EQ(flat.value("limitSpeed").toString(), QStringLiteral("60")); // the record's default, km/h
    EXPECT_EQ(flat.value("time").toString(), QStringLiteral("12"));       // the start time, seconds
    const QPolygonF outline = item->boundingPolygon();
    ASSERT_FALSE(outline.isEmpty());
    EXPECT_EQ(flat.value("pointCnt").toString(), QString::number(outline.size()));
    const QJsonArray points = flat.value("pointArray").toArray();
    ASSERT_EQ(points.size(), outline.size());
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points.at(i).toObject().value("x").toString(), QString::number(outline.at(i).x(), 'f', 4));
        EXPECT_EQ(points.at(i).toObject().value("y").toString(), QString::number(outline.at(i).y(), 'f', 4));
    }
    EXPECT_EQ(RoadWorkZoneInfo::baseGeometry(item).size(), outline.size());

    // In metres at another scale: lengths and the speed follow the scale.
    nettest::ScaleGuard scale(0.5);
    const QJsonObject half = RoadWorkZoneInfo::baseGeometryInfoToJsonObj(item);
    EXPECT_EQ(half.value("length").toString(), QStringLiteral("4.5"));
    EXPECT_EQ(half.value("distance").toString(), QStringLiteral("65.5"));
    EXPECT_EQ(half.value("limitSpeed").toString(), QStringLiteral("30"));
}

TEST_F(RoadWorkZoneJson, MeshConesAndWorksVehicle)
{
    // Lane 0 of three: the centre cone at the start and a cone every 2 m on the open left side.
    GRoadWorkZone* item = zone(60, 9, {0});
    const QJsonObject object = RoadWorkZoneInfo::geometryInfoToJsonObj(item);
    EXPECT_EQ(object.value("id").toInt(), 7);
    EXPECT_EQ(object.value("name").toString(), QStringLiteral("north works"));
    EXPECT_EQ(object.value("duration").toInt(), 900);
    EXPECT_EQ(object.value("startTime").toInt(), 12);
    const int vertices = object.value("vertexCount").toInt();
    EXPECT_GE(vertices, 4);
    EXPECT_EQ(object.value("vertexes").toArray().size(), vertices);
    EXPECT_EQ(object.value("triangleCount").toInt(), vertices - 2);

    ASSERT_EQ(object.value("pyramidCount").toInt(), 5);
    const QJsonArray cones = object.value("pyramids").toArray();
    ASSERT_EQ(cones.size(), 5);
    const double centreY = laneCentreY(0);
    EXPECT_DOUBLE_EQ(cones.at(0).toObject().value("x").toDouble(), 60);
    EXPECT_NEAR(cones.at(0).toObject().value("z").toDouble(), centreY, 1e-4); // plane y is written as "z"
    EXPECT_DOUBLE_EQ(cones.at(0).toObject().value("y").toDouble(), 0);        // the height
    const double leftY = cones.at(1).toObject().value("z").toDouble();
    EXPECT_NEAR(std::abs(leftY - centreY), 1.75, 1e-4);
    for (int i = 1; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(cones.at(i).toObject().value("x").toDouble(), 60 + 2 * (i - 1)) << i;
        EXPECT_DOUBLE_EQ(cones.at(i).toObject().value("z").toDouble(), leftY) << i;
    }

    // 9 m: the works vehicle 5 m in, on the centre line, facing +x.
    const QJsonObject truck = object.value("engineeringTruck").toObject();
    EXPECT_DOUBLE_EQ(truck.value("x").toDouble(), 65);
    EXPECT_NEAR(truck.value("z").toDouble(), centreY, 1e-4);
    EXPECT_DOUBLE_EQ(truck.value("y").toDouble(), 0);
    for (const char* key : {"eulerX", "eulerY", "eulerZ"})
        EXPECT_DOUBLE_EQ(truck.value(key).toDouble(), 0) << key;
}

TEST_F(RoadWorkZoneJson, WorksVehicleMovesInBeyondTwentyFiveMetres)
{
    const struct
    {
        double length;
        double truckX;
    } cases[] = {{25, 65}, {25.1, 75}};
    for (const auto& c : cases) {
        GRoadWorkZone* item = zone(60, c.length, {0, 1, 2});
        const QJsonObject object = RoadWorkZoneInfo::geometryInfoToJsonObj(item);
        EXPECT_DOUBLE_EQ(object.value("engineeringTruck").toObject().value("x").toDouble(), c.truckX) << c.length;
        // Every lane closed: only the centre cone.
        EXPECT_EQ(object.value("pyramidCount").toInt(), 1) << c.length;
        mScene->removeCustomerItem(item, nullptr, false);
    }
}

TEST_F(RoadWorkZoneJson, SimpleCentreAndOrientation)
{
    GRoadWorkZone* item = zone(60, 9, {0});
    const QJsonObject simple = RoadWorkZoneInfo::simpleInfoToJsonObj(item);
    EXPECT_EQ(simple.value("id").toInt(), 7);
    EXPECT_EQ(simple.value("name").toString(), QStringLiteral("north works"));
    EXPECT_DOUBLE_EQ(simple.value("length").toDouble(), 9); // pixels, not converted
    const QJsonObject centre = simple.value("centerV3").toObject();
    EXPECT_DOUBLE_EQ(centre.value("x").toDouble(), 64.5);
    EXPECT_NEAR(centre.value("z").toDouble(), laneCentreY(0), 1e-4);
    EXPECT_DOUBLE_EQ(centre.value("y").toDouble(), 0);
    const QJsonObject euler = simple.value("euler").toObject();
    for (const char* key : {"x", "y", "z"})
        EXPECT_DOUBLE_EQ(euler.value(key).toDouble(), 0) << key;
}

TEST_F(RoadWorkZoneJson, ZoneWithoutRoadGivesOnlyItsAttributes)
{
    auto* r = new RoadWorkZone();
    r->roadWorkZoneId = 8;
    r->roadID = 99; // no such link
    r->lanes.append(new ZoneLane(8, 0, -1));
    GRoadWorkZone item(r, false);
    const QJsonObject object = RoadWorkZoneInfo::geometryInfoToJsonObj(&item);
    EXPECT_EQ(object.value("id").toInt(), 8);
    EXPECT_EQ(object.value("vertexCount").toInt(), 0);
    EXPECT_FALSE(object.contains("pyramids"));
    EXPECT_FALSE(object.contains("engineeringTruck"));
    const QJsonObject simple = RoadWorkZoneInfo::simpleInfoToJsonObj(&item);
    EXPECT_FALSE(simple.contains("centerV3"));
    EXPECT_EQ(RoadWorkZoneInfo::baseGeometryInfoToJsonObj(&item).value("pointCnt").toString(), QStringLiteral("0"));
    EXPECT_TRUE(RoadWorkZoneInfo::geometryInfoToJsonObj(nullptr).isEmpty());
}

} // namespace roadwork_zone_json_test
