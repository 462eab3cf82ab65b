// Accident and limited zone items on a link: placement, dragging limits, interface answers,
// intervals, rows read back from a file made from the shipped template, JSON export, drawing
// and the scene's lookups.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSqlQuery>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "GAccidentZone.h"
#include "GLimitedZone.h"
#include "GVertex.h"
#include "LimitedZone.h"
#include "NetFileFixture.h"
#include "NetItemType.h"
#include "NetTestSupport.h"
#include "NetworkStores.h"
#include "ZoneInfo.h"
#include "ZoneLane.h"
#include "ZoneStore.h"

namespace zone_items_test {

// Builds a heap record with one ZoneLane per number in the list. An empty list gives a zone
// without lanes, which the test of empty answers relies on.
LimitedZone* limitedRecord(long id, long roadId, double location, double length, QList<int> lanes)
{
    auto* record = new LimitedZone();
    record->limitedZoneId = id;
    record->roadId = int(roadId);
    record->location = location;
    record->zoneLength = length;
    // Expected speeds are worked out from this 5: 5 * 3.6 = 18 in the JSON test, and 5 * 3.6 * 0.5
    // = 9 at scale 0.5.
    record->limitSpeed = 5;
    for (int lane : lanes)
        record->lanes.append(new ZoneLane(int(id), lane, -1));
    return record;
}

// Counterpart of limitedRecord with float location and length. It adds no intervals: tests that
// need them append to the record or go through the zone.
AccidentZone* accidentRecord(long id, long roadId, float location, float length, QList<int> lanes)
{
    auto* record = new AccidentZone();
    record->accidentZoneId = id;
    record->roadId = roadId;
    record->location = location;
    record->zoneLength = length;
    for (int lane : lanes)
        record->lanes.append(new ZoneLane(int(id), lane, -1));
    return record;
}

// Gives the tests one straight link to place zones on. The add helpers take a record, wrap it in
// its graphics item and put that in the scene.
class ZoneItems : public nettest::NetFileFixture
{
protected:
    void SetUp() override
    {
        NetFileFixture::SetUp();
        // The link runs along x from 0 to 100, so a location on it is also an x coordinate:
        // location 20 with length 30 covers x 20 to 50.
        mLink = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5, 3.5});
    }
    // The item works on the record passed in, not on a copy, so a test may keep the pointer and
    // change the record later, as the row test does with the id.
    GLimitedZone* addLimited(LimitedZone* record)
    {
        auto* zone = new GLimitedZone(record);
        mScene->addCustomerItem(zone);
        return zone;
    }
    GAccidentZone* addAccident(AccidentZone* record)
    {
        auto* zone = new GAccidentZone(record);
        mScene->addCustomerItem(zone);
        return zone;
    }
    GLink* mLink = nullptr;
};

TEST_F(ZoneItems, LimitedZoneSitsOnTheMiddleLaneWithBothHandles)
{
    GLimitedZone* zone = addLimited(limitedRecord(5, 1, 20, 30, {0, 1, 2}));
    EXPECT_EQ(zone->road(), mLink);
    EXPECT_EQ(zone->parentItem(), mLink);
    // Stops the test here if a handle is missing, before the end points are compared.
    ASSERT_TRUE(zone->startVertex() && zone->endVertex());
    const QPointF start = zone->startPoint();
    EXPECT_NEAR(start.x(), 20, 1e-6);
    EXPECT_NEAR(zone->endPoint().x(), 50, 1e-6);
    EXPECT_FALSE(zone->storedOutline().isEmpty());
    EXPECT_EQ(zone->sectionType(), "link");
    EXPECT_EQ(zone->sectionId(), 1);
    EXPECT_EQ(mScene->findGLimitedZoneById(5), zone);
    EXPECT_EQ(mScene->findGLimitedZoneById(6), nullptr);
    EXPECT_EQ(mScene->limitedZones().size(), 1);
}

TEST_F(ZoneItems, LimitedZoneLengthsAndUnits)
{
    // At 0.5 m per scene unit, location 40 reads as 20 m in the metre answer and stays 40 with the
    // Default unit.
    nettest::ScaleGuard scale(0.5);
    GLimitedZone* zone = addLimited(limitedRecord(5, 1, 40, 30, {1}));
    EXPECT_NEAR(zone->distToStartPoint(), 20, 1e-9); // metres
    EXPECT_NEAR(zone->location(Default), 40, 1e-9);
    EXPECT_NEAR(zone->limitSpeed(Metric), 5 * 3.6 * 0.5, 1e-9);
    // The 1 is too small to be kept: 30 is read back instead.
    zone->setControlLength(1);
    EXPECT_NEAR(zone->getControlLength(), 30, 1e-9);
    zone->setCoginitionLength(20); // 10 m at this scale
    EXPECT_NEAR(zone->getCoginitionLength(), 100, 1e-9);
}

// Covers two separate causes of missing geometry: a lane list that is empty on an existing link,
// and a road id that matches no link although a lane is given.
TEST_F(ZoneItems, ZonesWithoutLanesOrRoadHaveNoHandlesAndEmptyAnswers)
{
    GLimitedZone* noLanes = addLimited(limitedRecord(5, 1, 20, 30, {}));
    EXPECT_EQ(noLanes->startVertex(), nullptr);
    EXPECT_TRUE(noLanes->boundingPolygon().isEmpty());
    // No expectation follows directly; the call has to get through without handles to move.
    noLanes->adjust();
    QList<QVector3D> c, l, r;
    noLanes->calcRoadCenterLeftRightV3List(c, l, r);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(LimitedZoneInfo::geometryInfoToJsonObj(noLanes).contains("id"));
    // Without geometry the key is left out rather than written as an empty array, while record
    // fields such as the id stay.
    EXPECT_FALSE(LimitedZoneInfo::geometryInfoToJsonObj(noLanes).contains("pyramids"));

    // The fixture adds link 1 and nothing with id 99, so the road lookup ends in null.
    GAccidentZone* noRoad = addAccident(accidentRecord(8, 99, 10, 10, {0}));
    EXPECT_EQ(noRoad->road(), nullptr);
    EXPECT_TRUE(noRoad->boundingPolygon().isEmpty());
    EXPECT_TRUE(noRoad->calcGeometryBaseInfo().vertexes.isEmpty());
    EXPECT_EQ(AccidentZoneInfo::baseGeometryInfoToJsonObj(noRoad).value("pointCnt").toString(), "0");
}

TEST_F(ZoneItems, DraggingAHandlePastTheOtherKeepsTheExtent)
{
    GLimitedZone* zone = addLimited(limitedRecord(5, 1, 20, 30, {1}));
    // Moving the handle is what drives the record. The zone covers 20 to 50, so a start at 49.5
    // would leave a length of 0.5; the record refuses that and keeps 20 and 30.
    zone->startVertex()->setPos(49.5, 0); // 0.5 m before the end handle
    EXPECT_NEAR(zone->record()->location, 20, 1e-9);
    EXPECT_NEAR(zone->record()->zoneLength, 30, 1e-9);
    // The start handle is still at 49.5 although the record ignored that move. Dragging the end to
    // 90 makes the extent valid again, and both values are then taken from the handles: location
    // 49.5, length 90 - 49.5 = 40.5.
    zone->endVertex()->setPos(90, 1);
    EXPECT_NEAR(zone->record()->location, 49.5, 1e-6);
    EXPECT_NEAR(zone->record()->zoneLength, 40.5, 1e-6);
    EXPECT_NEAR(zone->endPoint().y(), 0, 1e-6); // the handle goes to its foot
}

TEST_F(ZoneItems, AccidentZoneIntervalsFollowTheRules)
{
    GAccidentZone* zone = addAccident(accidentRecord(8, 1, 10, 20, {0}));
    // One parameter object serves every call in this test, so a field that is not set again keeps
    // its value from the previous call.
    Online::DynaAccidentZoneIntervalParam p;
    p.accidentZoneId = 8;
    p.startTime = 0;
    p.endTime = 100;
    p.length = 10;
    p.location = 5;
    p.limitedSpeed = 20;
    p.controlLength = 50;
    p.mlFromLaneNumber = {0};
    IAccidentZoneInterval* first = zone->addAccidentZoneInterval(p);
    ASSERT_NE(first, nullptr); // a zone without intervals takes the first one
    p.startTime = 99;
    p.endTime = 200;
    EXPECT_EQ(zone->addAccidentZoneInterval(p), nullptr); // starts before the last ends
    // Equal to the first interval's end of 100: windows may touch, but not overlap as 99 did.
    p.startTime = 100;
    IAccidentZoneInterval* second = zone->addAccidentZoneInterval(p);
    ASSERT_NE(second, nullptr);
    p.startTime = 300;
    p.endTime = 400;
    // The window 300 to 400 lies clear of 100 to 200, which leaves the location of 0 as the reason
    // for the refusal.
    p.location = 0;
    EXPECT_EQ(zone->addAccidentZoneInterval(p), nullptr);
    EXPECT_EQ(zone->findAccidentZoneIntervalByStartTime(100), second);
    // The lookup wants the exact start: 101 lies inside the second window of 100 to 200 and still
    // finds nothing.
    EXPECT_EQ(zone->findAccidentZoneIntervalByStartTime(101), nullptr);
    zone->removeAccidentZoneInterval(first->intervalId());
    EXPECT_EQ(zone->accidentZoneIntervals().size(), 1);
    EXPECT_NEAR(zone->limitedSpeed(Metric), 20, 1e-6); // the record's default
    EXPECT_EQ(mScene->findGAccidentZoneById(8), zone);
    EXPECT_EQ(mScene->findItemById(8, NetItemType::GAccidentZoneType), zone);
}

// An update compares the new window with the intervals before and after the updated one, not
// with the last interval's end: every interval can change, within the gap its neighbours leave.
TEST_F(ZoneItems, AccidentZoneIntervalUpdatesStayBetweenTheirNeighbours)
{
    GAccidentZone* zone = addAccident(accidentRecord(8, 1, 10, 20, {0}));
    Online::DynaAccidentZoneIntervalParam p;
    p.accidentZoneId = 8;
    p.length = 10;
    p.location = 5;
    p.limitedSpeed = 20;
    p.controlLength = 50;
    p.mlFromLaneNumber = {0};
    QList<long> ids;
    // Lays out the windows 0-50, 100-150 and 200-250, leaving gaps of 50 for the cases below to
    // move into.
    for (long start : {0, 100, 200}) {
        p.startTime = start;
        p.endTime = start + 50;
        IAccidentZoneInterval* added = zone->addAccidentZoneInterval(p);
        ASSERT_NE(added, nullptr);
        ids.append(added->intervalId());
    }
    // One update request: index picks the interval from ids, start and end are the window asked
    // for.
    struct Case
    {
        const char* what;
        int index;
        long start, end;
        bool accepted;
    };
    // The order matters, because an accepted window stays in place for the cases after it. The
    // middle one ends at 120 after its second move, so the last may start at 130 but not at 119.
    // The reversed window 120 to 100 lies between the neighbours' 50 and 500, so nothing but its
    // order speaks against it.
    const Case cases[] = {
        {"first moves within its gap", 0, 10, 90, true},
        {"first up to the second's start", 0, 10, 100, true},
        {"first into the second", 0, 10, 101, false},
        {"first back", 0, 0, 50, true},
        {"middle moves earlier", 1, 60, 120, true},
        {"middle from the first's end", 1, 50, 120, true},
        {"middle into the first", 1, 49, 120, false},
        {"middle into the last", 1, 150, 201, false},
        {"last moves earlier", 2, 130, 260, true},
        {"last into the middle", 2, 119, 260, false},
        {"last far later", 2, 500, 900, true},
        {"window reversed", 1, 120, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IAccidentZoneInterval* interval = zone->findAccidentZoneIntervalById(ids.at(c.index));
        // Copied before the call, since an accepted update changes this same interval object; a
        // refused one must leave both ends as they were.
        const long oldStart = interval->startTime(), oldEnd = interval->endTime();
        p.id = ids.at(c.index);
        p.startTime = c.start;
        p.endTime = c.end;
        EXPECT_EQ(zone->updateAccidentZoneInterval(p), c.accepted);
        EXPECT_EQ(interval->startTime(), c.accepted ? c.start : oldStart);
        EXPECT_EQ(interval->endTime(), c.accepted ? c.end : oldEnd);
    }
    // The only interval of a zone has no neighbours: any valid window.
    zone->removeAccidentZoneInterval(ids.at(0));
    // The last interval remains, at 500 to 900 after the cases. It can now move to 0-10, which the
    // first interval occupied until its removal.
    zone->removeAccidentZoneInterval(ids.at(1));
    p.id = ids.at(2);
    p.startTime = 0;
    p.endTime = 10;
    EXPECT_TRUE(zone->updateAccidentZoneInterval(p));
    p.id = 987654; // no such interval
    EXPECT_FALSE(zone->updateAccidentZoneInterval(p));
}

TEST_F(ZoneItems, SwitchingIntervalMovesTheZone)
{
    GAccidentZone* zone = addAccident(accidentRecord(8, 1, 10, 20, {0}));
    auto* interval = new AccidentZoneInterval();
    interval->param->location = 50;
    interval->param->length = 30;
    interval->param->laneNumbers = {1};
    // Appended straight to the record, so the checks of addAccidentZoneInterval are not involved.
    zone->record()->intervals.append(interval);
    // The zone leaves its own 10 to 30 on lane 0 and takes the interval's extent, 50 to 50 + 30 =
    // 80, on lane 1.
    zone->onSwitchAccidentZoneInterval(0);
    EXPECT_NEAR(zone->startPoint().x(), 50, 1e-4);
    EXPECT_NEAR(zone->endPoint().x(), 80, 1e-4);
    zone->onSwitchAccidentZoneInterval(5); // no such interval: nothing happens
    EXPECT_NEAR(zone->startPoint().x(), 50, 1e-4);
}

TEST_F(ZoneItems, RowsAreReadBackByTheDatabaseLayer)
{
    LimitedZone* limited = limitedRecord(5, 1, 20, 30, {0, 1});
    // Emptied on purpose, to see what is written in place of a missing name.
    limited->name.clear();
    GLimitedZone* lz = addLimited(limited);
    AccidentZone* accident = accidentRecord(8, 1, 10, 20, {2});
    accident->name = QStringLiteral("crash");
    auto* interval = new AccidentZoneInterval();
    interval->mIntervalId = 3;
    // Has to be set by hand to the zone's id, because the interval does not come from
    // addAccidentZoneInterval.
    interval->mAccidentZoneId = 8;
    interval->mEndTime = 60;
    interval->param->laneNumbers = {2};
    accident->intervals.append(interval);
    GAccidentZone* az = addAccident(accident);
    ASSERT_TRUE(lz->insertRecord(gDB));
    ASSERT_TRUE(az->insertRecord(gDB));

    // This is a separate record built from the stored rows, not the one the scene item uses, so
    // the test owns it and frees it.
    std::unique_ptr<LimitedZone> readLimited(NetworkStores(gDB, gNet.mId).zoneStore().limitedZone(5).recorded());
    ASSERT_TRUE(readLimited);
    EXPECT_EQ(readLimited->name, "5"); // the id stands in for an empty name
    EXPECT_NEAR(readLimited->location, 20, 1e-9);
    ASSERT_EQ(readLimited->lanes.size(), 2);
    EXPECT_EQ(readLimited->lanes.at(1)->laneNumber, 1);

    std::unique_ptr<AccidentZone> readAccident(NetworkStores(gDB, gNet.mId).zoneStore().accidentZone(8).recorded());
    ASSERT_TRUE(readAccident);
    EXPECT_EQ(readAccident->name, "crash");
    EXPECT_NEAR(readAccident->zoneLength, 20, 1e-6);
    ASSERT_EQ(readAccident->intervals.size(), 1);
    EXPECT_EQ(readAccident->intervals.at(0)->mEndTime, 60);

    // A second write fails on the first row (same key) and says so.
    EXPECT_FALSE(lz->insertRecord(gDB));
    // A zone without id writes nothing.
    limited->limitedZoneId = 0;
    // The id was changed through the test's own pointer, and the item sees it because both use the
    // same record.
    EXPECT_FALSE(lz->insertRecord(gDB));
}

// Lane 0 is made to collide and lane 1 is not. A result taken from the last statement alone would
// report success, so insertRecord has to remember the earlier failure.
TEST_F(ZoneItems, LaneRowFailureIsReportedNotOnlyTheLast)
{
    GLimitedZone* lz = addLimited(limitedRecord(5, 1, 20, 30, {0, 1}));
    // A lane row that already exists makes the first lane statement fail while the last one
    // would succeed.
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec("insert into LimitedZoneWithLane(limitedZoneId, laneNumber, toLaneNumber) "
                           "values(5, 0, -1)"));
    QSqlQuery unique(gDB);
    // The planted row collides with the zone's lane 0 through this index on zone and lane number;
    // if it cannot be created, the test is skipped, not failed.
    const bool constrained = unique.exec(
        "create unique index if not exists zone_test_lane on LimitedZoneWithLane(limitedZoneId, laneNumber)");
    if (!constrained)
        GTEST_SKIP() << "the lane table takes no unique index";
    EXPECT_FALSE(lz->insertRecord(gDB));
}

TEST_F(ZoneItems, LimitedZoneJsonFieldByField)
{
    GLimitedZone* zone = addLimited(limitedRecord(5, 1, 20, 9, {0}));
    zone->record()->name = QStringLiteral("lz");
    zone->record()->duration = 77;
    const QJsonObject flat = LimitedZoneInfo::baseGeometryInfoToJsonObj(zone);
    // The flat export holds numbers as strings, whereas the full export below holds real numbers.
    EXPECT_EQ(flat.value("distance").toString(), "71"); // 100 - 20 - 9
    EXPECT_EQ(flat.value("roadtype").toString(), "L");
    EXPECT_EQ(flat.value("limitSpeed").toString(), "18");
    EXPECT_EQ(flat.value("time").toString(), "0");
    const QJsonObject full = LimitedZoneInfo::geometryInfoToJsonObj(zone);
    EXPECT_EQ(full.value("id").toInt(), 5);
    EXPECT_EQ(full.value("name").toString(), "lz");
    EXPECT_EQ(full.value("duration").toInt(), 77);
    EXPECT_FALSE(full.contains("startTime"));
    EXPECT_GT(full.value("vertexCount").toInt(), 0);
    // Lane 0 of three: the centre cone and four on the left side.
    EXPECT_EQ(full.value("pyramidCount").toInt(), 5);
    const QJsonObject truck = full.value("engineeringTruck").toObject();
    // Mid-point of the left border at the start and the right border at the end.
    EXPECT_NEAR(truck.value("x").toDouble(), 24.5, 1e-3);
    EXPECT_NEAR(truck.value("eulerY").toDouble(), 0, 1e-6);
}

TEST_F(ZoneItems, AccidentZoneJson)
{
    AccidentZone* record = accidentRecord(8, 1, 40, 20, {1});
    record->level = 2;
    record->mDuration = 0;
    GAccidentZone* zone = addAccident(record);
    const QJsonObject flat = AccidentZoneInfo::baseGeometryInfoToJsonObj(zone);
    // Measured from the zone's start: 100 - 40 = 60. The limited zone's export also subtracts the
    // length.
    EXPECT_EQ(flat.value("distance").toString(), "60"); // link length - location
    EXPECT_EQ(flat.value("length").toString(), "20");
    const QJsonObject simple = AccidentZoneInfo::simpleInfoToJsonObj(zone);
    EXPECT_EQ(simple.value("duration").toInt(), 3600); // by level, as the stored value is 0
    // The 3600 exists in the export alone; the zone itself still answers with the stored 0.
    EXPECT_EQ(zone->duration(), 0);
    EXPECT_EQ(simple.value("laneCount").toInt(), 1);
    // This x is the zone's start at 40, not its middle at 50.
    EXPECT_NEAR(simple.value("centerV3").toObject().value("x").toDouble(), 40, 1e-3);
    EXPECT_EQ(zone->calcGeometryBaseInfo().triangles.size() % 2, 0);
}

TEST_F(ZoneItems, DrawingShowsTheZoneWhereItLies)
{
    GLimitedZone* zone = addLimited(limitedRecord(5, 1, 20, 30, {0, 1, 2}));
    const QImage image = nettest::renderItem(zone, QSize(220, 80), QPointF(10, 40), 2);
    // Inside the zone (x 20..50 at zoom 2 from 10) dark grey; beyond it nothing.
    EXPECT_GT(nettest::pixelsWhere(image, QRect(60, 35, 40, 10), nettest::near(QColor(Qt::darkGray))), 50);
    // With pixel x = 10 + 2 * x, the zone ends at 110, and this rectangle starts at 130. Any pixel
    // that is not fully transparent counts as drawn.
    EXPECT_EQ(nettest::pixelsWhere(image, QRect(130, 30, 60, 20), [](const QColor& c) { return c.alpha() > 0; }), 0);
    zone->setSelected(true);
    const QImage selected = nettest::renderItem(zone, QSize(220, 80), QPointF(10, 40), 2);
    EXPECT_GT(nettest::pixelsWhere(selected, QRect(60, 35, 40, 10), nettest::near(QColor(Qt::yellow))), 50);

    GAccidentZone* accident = addAccident(accidentRecord(8, 1, 60, 20, {0}));
    const QImage red = nettest::renderItem(accident, QSize(220, 80), QPointF(10, 40), 2);
    // The zone covers x 60 to 80, that is pixels 130 to 170. The rectangle starts at y 40, the
    // link's axis, and reaches down over the side where lane 0 lies.
    EXPECT_GT(nettest::pixelsWhere(red, QRect(140, 40, 30, 10), nettest::near(QColor(Qt::darkRed))), 20);
}

} // namespace zone_items_test
