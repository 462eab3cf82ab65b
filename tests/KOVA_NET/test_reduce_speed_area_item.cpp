// Reduced-speed area items on a network file made from the shipped template: their time
// intervals and vehicle-type speeds (ids from the file's allocator), placement on a lane or a
// lane connector, dragging the ends, re-pointing after lanes are rebuilt, the scene's lookups
// and relations, and the rows written and read back by the database layer.
#include "NetFileFixture.h"
#include "NetworkStores.h"
#include "ZoneStore.h"

#include <QPainterPath>

#include <memory>

#include "Configuration.h"
#include "CopyTools.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "GReduceSpeedArea.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsView.h"
#include "NetItemType.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadItemFake.h"

using namespace nettest;

namespace reduce_speed_area_item_test {

// A plug-in item kind of no built-in meaning.
constexpr int kPluginItemType = QGraphicsItem::UserType + 9000;

// Each entry's speed is built from its code, so code 2 gives 7 and code -1 gives 4. A negative
// code therefore still carries a positive speed, and the code alone makes the entry unacceptable.
// The interval's id and area id stay unset, and callers that update must fill in both.
Online::DynaReduceSpeedIntervalParam interval(long start, long end, QList<long> codes = {})
{
    Online::DynaReduceSpeedIntervalParam p;
    p.startTime = start;
    p.endTime = end;
    for (long code : codes) {
        Online::DynaReduceSpeedVehiTypeParam t;
        t.vehicleTypeCode = code;
        t.avgSpeed = 5 + code;
        t.speedSD = 1;
        p.mlReduceSpeedVehicleTypeParam.append(t);
    }
    return p;
}

class ReduceSpeedAreaItemTest : public NetFileFixture
{
protected:
    // Lane numbers count from 1 while the item lists count from 0: lane 2 is mlGLane.at(1). A
    // toLane of 0 goes with a link's lane, and a pair such as 2 and 2 names a lane connector.
    ReduceSpeedArea* makeRecord(long id, long roadId, int lane, int toLane, double location, double length)
    {
        auto* record = new ReduceSpeedArea();
        record->reduceSpeedAreaID = id;
        record->roadID = roadId;
        record->laneNumber = lane;
        record->toLaneNumber = toLane;
        record->location = location;
        record->areaLength = length;
        return record; // for an item, which owns it
    }

    // Create the link or connector before calling this. The item receives only the record and has
    // to find its road by id, and an id with no road behind it leaves the area without a lane
    // object or handles.
    GReduceSpeedArea* addArea(ReduceSpeedArea* record)
    {
        auto* area = new GReduceSpeedArea(record);
        mScene->addItemToList(area);
        return area;
    }
};

// Keeps the order of the area's own list, so comparing the result checks the sequence of the
// intervals as well as their number.
QList<long> starts(GReduceSpeedArea* area)
{
    QList<long> s;
    for (IReduceSpeedInterval* i : area->reduceSpeedIntervals())
        s << i->intervalStartTime();
    return s;
}

} // namespace reduce_speed_area_item_test

using namespace reduce_speed_area_item_test;

// A new interval may start exactly where the last one ends, so 600 to 1200 fits after 0 to 600.
// After that 300 to 900 fails because 300 lies before 1200.
TEST_F(ReduceSpeedAreaItemTest, IntervalsFollowOneAnotherInTime)
{
    addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GReduceSpeedArea* area = addArea(makeRecord(5, 1, 1, 0, 30, 20));
    const struct
    {
        long start, end;
        bool accepted;
    } cases[] = {
        {0, 600, true},      {600, 1200, true},   {300, 900, false}, // before the last end
        {1200, 1800, true},  {1900, 1900, false},                    // empty
        {2000, 1990, false},                                         // reversed
    };
    // The cases build on one another on a single area: each accepted interval moves the earliest
    // start allowed for the next, so reordering the rows changes which are accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(area->addReduceSpeedInterval(interval(c.start, c.end)) != nullptr, c.accepted);
    }
    EXPECT_EQ(starts(area), (QList<long>{0, 600, 1200}));
    IReduceSpeedInterval* at600 = area->findReduceSpeedIntervalByStartTime(600);
    ASSERT_NE(at600, nullptr);
    EXPECT_EQ(at600->intervalEndTime(), 1200);
    EXPECT_EQ(area->findReduceSpeedIntervalByStartTime(700), nullptr); // covered, not a start
    // The id is only known at run time, so it is taken from the interval found by its start, and
    // the two lookups must lead to the same object.
    EXPECT_EQ(area->findReduceSpeedIntervalById(at600->id()), at600);
    EXPECT_EQ(at600->reduceSpeedAreaId(), 5);
    // Ids come from the file's counter: all different.
    QSet<long> ids;
    for (IReduceSpeedInterval* i : area->reduceSpeedIntervals())
        ids.insert(i->id());
    EXPECT_EQ(ids.size(), 3);
    // Removing the middle interval leaves a gap from 600 to 1200; the neighbours keep their times
    // and are not joined. The pointer at600 is not used after this call.
    area->removeReduceSpeedInterval(at600->id());
    EXPECT_EQ(starts(area), (QList<long>{0, 1200}));
    area->removeReduceSpeedInterval(-7); // nothing
    EXPECT_EQ(area->reduceSpeedIntervals().size(), 2);
}

// The start is raised to 0 before it is stored, so -5 to 100 becomes 0 to 100. For -10 to -5 no
// stretch of time is left from 0 onwards, and the call returns null.
TEST_F(ReduceSpeedAreaItemTest, NegativeStartCountsAsZeroButANegativeEndIsRefused)
{
    addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GReduceSpeedArea* a = addArea(makeRecord(5, 1, 1, 0, 30, 20));
    EXPECT_EQ(a->addReduceSpeedInterval(interval(-10, -5)), nullptr);
    IReduceSpeedInterval* first = a->addReduceSpeedInterval(interval(-5, 100));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->intervalStartTime(), 0);
    EXPECT_EQ(first->intervalEndTime(), 100);
}

TEST_F(ReduceSpeedAreaItemTest, VehicleTypeEntriesTravelWithTheirInterval)
{
    addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GReduceSpeedArea* area = addArea(makeRecord(5, 1, 1, 0, 30, 20));
    IReduceSpeedInterval* i = area->addReduceSpeedInterval(interval(0, 600, {1, 2}));
    ASSERT_NE(i, nullptr);
    const QList<IReduceSpeedVehiType*> types = i->reduceSpeedVehiTypes();
    ASSERT_EQ(types.size(), 2);
    // Entries carry the ids of both their interval and their area. The caller sets neither, so
    // they must be filled in while the interval is being added.
    EXPECT_EQ(types.at(0)->intervalId(), i->id());
    EXPECT_EQ(types.at(0)->reduceSpeedAreaId(), 5);
    EXPECT_EQ(types.at(1)->vehiTypeCode(), 2);
    EXPECT_NE(types.at(0)->id(), types.at(1)->id());
    // One refused entry refuses the whole interval.
    EXPECT_EQ(area->addReduceSpeedInterval(interval(600, 900, {3, -1})), nullptr);
    // Entry 3 was valid and came first, yet no half-filled interval stays behind: only 0 to 600
    // remains in the list.
    EXPECT_EQ(area->reduceSpeedIntervals().size(), 1);

    // Updating: the area's id must match and the interval must exist; entries are replaced.
    Online::DynaReduceSpeedIntervalParam change = interval(100, 500, {7});
    // The two refusals that follow each have a single cause: first the right interval with the
    // wrong area, then the right area with an unknown interval.
    change.id = i->id();
    change.reduceSpeedAreaId = 6;
    EXPECT_FALSE(area->updateReduceSpeedInterval(change));
    change.reduceSpeedAreaId = 5;
    change.id = -3;
    EXPECT_FALSE(area->updateReduceSpeedInterval(change));
    change.id = i->id();
    EXPECT_TRUE(area->updateReduceSpeedInterval(change));
    // Read through the pointer obtained before the update: the interval is changed in place, so
    // pointers and its id stay valid across an update.
    EXPECT_EQ(i->intervalStartTime(), 100);
    ASSERT_EQ(i->reduceSpeedVehiTypes().size(), 1);
    EXPECT_EQ(i->reduceSpeedVehiTypes().first()->vehiTypeCode(), 7);
    // A refused entry keeps the ones added before it.
    Online::DynaReduceSpeedIntervalParam partly = interval(100, 500, {8, -2});
    partly.id = i->id();
    partly.reduceSpeedAreaId = 5;
    // Unlike adding, updating does not roll back. The times equal the present ones, so only code
    // -2 can cause the refusal, and by then the old entry 7 has gone and 8 has taken its place. A
    // false result does not mean that nothing changed.
    EXPECT_FALSE(area->updateReduceSpeedInterval(partly));
    ASSERT_EQ(i->reduceSpeedVehiTypes().size(), 1);
    EXPECT_EQ(i->reduceSpeedVehiTypes().first()->vehiTypeCode(), 8);
}

// The middle interval may move between the end of the first, 600, and the start of the last, 1200.
// The check has to look at both neighbours, because the rule for adding, which compares with the
// last end, would refuse every change here.
TEST_F(ReduceSpeedAreaItemTest, AnIntervalMayChangeWithinItsNeighbours)
{
    addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GReduceSpeedArea* area = addArea(makeRecord(5, 1, 1, 0, 30, 20));
    area->addReduceSpeedInterval(interval(0, 600));
    IReduceSpeedInterval* middle = area->addReduceSpeedInterval(interval(600, 1200));
    area->addReduceSpeedInterval(interval(1200, 1800));
    // Both ids are set on each call, since an update without the matching area id is refused
    // whatever its times are.
    auto change = [&](long start, long end) {
        Online::DynaReduceSpeedIntervalParam p = interval(start, end);
        p.id = middle->id();
        p.reduceSpeedAreaId = 5;
        return area->updateReduceSpeedInterval(p);
    };
    EXPECT_TRUE(change(700, 1100));  // earlier than the last interval's end: still its own place
    EXPECT_FALSE(change(500, 1100)); // into the interval before
    EXPECT_FALSE(change(700, 1300)); // into the interval after
    EXPECT_FALSE(change(900, 800));
    // The three refused changes leave the times of the last accepted one, 700 to 1100, and not
    // those the interval was created with.
    EXPECT_EQ(middle->intervalStartTime(), 700);
    EXPECT_EQ(middle->intervalEndTime(), 1100);
}

TEST_F(ReduceSpeedAreaItemTest, AreaOnALaneIsPlacedAndDraggedWithinIt)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GReduceSpeedArea* area = addArea(makeRecord(5, 1, 2, 0, 30, 20));
    GLane* lane = link->mlGLane.at(1);
    // The lane's centre line lies beside the link's axis, so the expected height is read from the
    // lane and not assumed to be 0.
    const double y = lane->centerPoints()->first().y();
    EXPECT_EQ(area->type(), NetItemType::GReduceSpeedAreaType);
    EXPECT_EQ(area->laneObject(), static_cast<ILaneObject*>(lane));
    EXPECT_EQ(area->parentItem(), link);
    ASSERT_NE(area->startVertex(), nullptr);
    // The handles mark the two ends along the lane: the start at 30, the end at 30 + 20 = 50.
    EXPECT_TRUE(pointNear(area->startVertex()->pos(), QPointF(30, y), 1e-9));
    EXPECT_TRUE(pointNear(area->endVertex()->pos(), QPointF(50, y), 1e-9));
    EXPECT_TRUE(area->polygon().containsPoint(QPointF(40, y), Qt::OddEvenFill));
    // The same x on the neighbouring lane is outside, so the polygon covers the width of its own
    // lane and not the whole link.
    EXPECT_FALSE(
        area->polygon().containsPoint(QPointF(40, link->mlGLane.at(0)->centerPoints()->first().y()), Qt::OddEvenFill));
    EXPECT_TRUE(area->boundingRect().contains(area->shape().boundingRect()));

    area->endVertex()->setPos(70, y + 1); // dragged beside the line: projected back onto it
    EXPECT_DOUBLE_EQ(area->areaLength(), 40);
    EXPECT_TRUE(pointNear(area->endVertex()->pos(), QPointF(70, y), 1e-9));
    // Here 30.5 - 30 leaves 0.5. The end returns to 70, the last accepted place, and not to 50,
    // where the area was first put.
    area->endVertex()->setPos(30.5, y); // under 1 m: both handles go back
    EXPECT_DOUBLE_EQ(area->areaLength(), 40);
    EXPECT_TRUE(pointNear(area->endVertex()->pos(), QPointF(70, y), 1e-9));
    EXPECT_DOUBLE_EQ(area->record()->location, 30);

    // The scale is applied when a metric value is asked for: 30 * 0.5 = 15 and 40 * 0.5 = 20. The
    // positions checked above are in scene units.
    gNet.config()->scale = 0.5;
    EXPECT_DOUBLE_EQ(area->location(Metric), 15);
    EXPECT_DOUBLE_EQ(area->areaLength(Metric), 20);
}

TEST_F(ReduceSpeedAreaItemTest, PlacementKeepsTheAreaOnTheLaneAndAtLeastOneMetreLong)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    // On a lane of 100: 90 + 30 is cut to leave 10; 99.8 leaves only 0.2, so the start moves back
    // to 99; -5 + 20 ends at 15, so 15 remain from 0. A start of 150 falls back to 0 and keeps its
    // length of 10.
    const struct
    {
        double location, length, wantLocation, wantLength;
    } cases[] = {
        {90, 30, 90, 10}, // cut at the lane end
        {99.8, 5, 99, 1}, // at least 1 m, grown backwards
        {-5, 20, 0, 15},  // before the start
        {150, 10, 0, 10}, // beyond the lane: from the first point
    };
    long id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        GReduceSpeedArea* area = addArea(makeRecord(++id, 1, 1, 0, c.location, c.length));
        EXPECT_NEAR(area->location(), c.wantLocation, 1e-9);
        EXPECT_NEAR(area->areaLength(), c.wantLength, 1e-9);
        EXPECT_LE(area->endVertex()->pos().x(), 100 + 1e-9);
    }
    (void)link;
}

TEST_F(ReduceSpeedAreaItemTest, AreaOnALaneConnectorFindsItByLaneNumbers)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GLink* b = addLink(2, {{140, 0, 0}, {240, 0, 0}}, {3.5, 3.5});
    // The pairs are lane indexes from 0, so {1, 1} is the lane connector that a record calls 2 to
    // 2.
    GConnector* connector = addConnector(10, a, b, {{0, 0}, {1, 1}});
    GReduceSpeedArea* area = addArea(makeRecord(5, 10, 2, 2, 5, 10));
    GLaneConnector* second = connector->gLaneConnectors().at(1);
    EXPECT_EQ(area->laneObject(), static_cast<ILaneObject*>(second));
    EXPECT_EQ(area->parentItem(), connector);
    EXPECT_DOUBLE_EQ(area->zValue(), connector->zValue() + 0.0001);
    EXPECT_FALSE(area->shape().isEmpty());
    // The area covers 5 to 15 along the lane connector. The point at 10 is its middle, and the one
    // at 25 lies past its end but still on the connector.
    const QPointF inside = gGeometryTools.pointOnLine(second->centerPoints().toList(), 10);
    const QPointF beyond = gGeometryTools.pointOnLine(second->centerPoints().toList(), 25);
    EXPECT_TRUE(area->polygon().containsPoint(inside, Qt::OddEvenFill));
    EXPECT_FALSE(area->polygon().containsPoint(beyond, Qt::OddEvenFill));
    GReduceSpeedArea* missing = addArea(makeRecord(6, 10, 1, 2, 5, 10)); // no lane connector 1 -> 2
    EXPECT_EQ(missing->laneObject(), nullptr);
    EXPECT_TRUE(missing->shape().isEmpty());
    // An area without a lane object must survive being recalculated. There is no result to
    // compare; the test passes if both calls return.
    missing->adjust();
    missing->calcTeminalVertex();
}

TEST_F(ReduceSpeedAreaItemTest, WhatStandsOnAConnectorFollowsItsNewCurve)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GLink* b = addLink(2, {{140, 0, 0}, {240, 0, 0}}, {3.5, 3.5});
    GLink* other = addLink(10, {{0, 50, 0}, {100, 50, 0}}, {3.5, 3.5}); // the connector's id
    GConnector* connector = addConnector(10, a, b, {{0, 0}, {1, 1}});
    // Both records name road 10. The toLane number decides which is meant: 2 leads to the
    // connector, 0 to the link.
    GReduceSpeedArea* onConnector = addArea(makeRecord(5, 10, 2, 2, 5, 10));
    GReduceSpeedArea* onLink = addArea(makeRecord(6, 10, 1, 0, 30, 20)); // link 10, same id
    auto* current = new RoadItem(kPluginItemType, 1, connector);
    auto* future = new RoadItem(kPluginItemType, 2, connector);
    auto* elsewhere = new RoadItem(kPluginItemType, 3, other);
    // Current and future items are added through separate calls, so one of each is placed on the
    // connector to show that both kinds are told about the new curve.
    mScene->addCustomerItem(current);
    mScene->addFutureCustomerItem(future);
    mScene->addCustomerItem(elsewhere);
    GLaneConnector* second = connector->gLaneConnectors().at(1);
    ASSERT_EQ(onConnector->laneObject(), static_cast<ILaneObject*>(second));
    ASSERT_NE(onConnector->startVertex(), nullptr);
    const QPointF onLinkStart = onLink->startVertex()->scenePos();
    const int elsewhereBefore = elsewhere->mAdjusted;

    // Moving this one vertex is the only trigger: the link, the connector's curve and whatever
    // stands on it must update from it without a further call.
    b->mlGVertex.first()->setPos(140, 60); // the connector bends down to the moved link start

    // The curve is read again after the move, through the lane connector found before it. The area
    // keeps its distances along the curve, 5 and 5 + 10 = 15, while its scene positions change.
    const QList<QPointF> curve = second->centerBreakPoints(Default);
    const QPointF start = gGeometryTools.pointOnLine(curve, 5);
    const QPointF end = gGeometryTools.pointOnLine(curve, 15);
    ASSERT_GT(end.y(), 1.0); // the stretch did move
    EXPECT_NEAR(QLineF(onConnector->startVertex()->scenePos(), start).length(), 0, 1e-6);
    EXPECT_NEAR(QLineF(onConnector->endVertex()->scenePos(), end).length(), 0, 1e-6);
    EXPECT_TRUE(onConnector->polygon().containsPoint(gGeometryTools.pointOnLine(curve, 10), Qt::OddEvenFill));
    EXPECT_EQ(onLink->startVertex()->scenePos(), onLinkStart); // on the link of the same id: stays
    EXPECT_GT(current->mAdjusted, 0);
    EXPECT_GT(future->mAdjusted, 0);
    // Compared with the earlier count and not with 0, because adding the item may already have
    // adjusted it.
    EXPECT_EQ(elsewhere->mAdjusted, elsewhereBefore);
}

TEST_F(ReduceSpeedAreaItemTest, UnplacedAreasAndSceneLookups)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    // The link has one lane, so lane 4 cannot be found. The area is still listed and can be looked
    // up by id, but has no handles and an empty polygon, so callers must check for null.
    GReduceSpeedArea* beyond = addArea(makeRecord(7, 1, 4, 0, 30, 20));
    EXPECT_EQ(beyond->laneObject(), nullptr);
    EXPECT_EQ(beyond->startVertex(), nullptr);
    EXPECT_TRUE(beyond->polygon().isEmpty());
    GReduceSpeedArea* noLink = addArea(makeRecord(8, 99, 1, 0, 30, 20));
    EXPECT_EQ(noLink->laneObject(), nullptr);
    GReduceSpeedArea* placed = addArea(makeRecord(9, 1, 1, 0, 30, 20));
    EXPECT_EQ(mScene->findGReduceSpeedAreaByID(9), placed);
    EXPECT_EQ(mScene->findItemById(7, NetItemType::GReduceSpeedAreaType), beyond);
    // 1 is the id of the link, not of an area: the lookup must not mix the kinds.
    EXPECT_EQ(mScene->findGReduceSpeedAreaByID(1), nullptr);
    EXPECT_EQ(GReduceSpeedArea::iToGReduceSpeedArea(placed), placed);
    const double y = link->mlGLane.first()->centerPoints()->first().y();
    EXPECT_EQ(mScene->identifyGReduceSpeedArea(QPointF(40, y)), placed);
    // The lookup by lane object depends on the relations, so they are built after the areas are
    // added and again after the list changes.
    mScene->buildRelations();
    EXPECT_EQ(mScene->lGReduceSpeedAreaOnLaneObject(link->mlGLane.first()), (QList<GReduceSpeedArea*>{placed}));
    EXPECT_FALSE(link->judgeIfMayCut());
    // An area listed twice is still found once on its lane: the driving ahead sees it once.
    mScene->mlGReduceSpeedArea.append(placed);
    mScene->buildRelations();
    EXPECT_EQ(mScene->lGReduceSpeedAreaOnLaneObject(link->mlGLane.first()), (QList<GReduceSpeedArea*>{placed}));
    // Takes the extra entry out again, so that the list holds the area once when the scene is torn
    // down.
    mScene->mlGReduceSpeedArea.removeLast();
}

TEST_F(ReduceSpeedAreaItemTest, RebuiltLanesTakeTheirAreasAlong)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GReduceSpeedArea* area = addArea(makeRecord(5, 1, 2, 0, 30, 20));
    // Rebuilding makes new lane objects, and the area must be pointed at the new one for lane 2.
    // That is why the next check reads the lane from the link again.
    link->buildGLanes();
    EXPECT_EQ(area->laneObject(), static_cast<ILaneObject*>(link->mlGLane.at(1)));
    // The lane now ends at 40, so the start at 30 stays and the length drops from 20 to 40 - 30 =
    // 10.
    link->mlGVertex.last()->setPos(40, 0); // the link shortened under the area
    EXPECT_DOUBLE_EQ(area->location(), 30);
    EXPECT_NEAR(area->areaLength(), 10, 1e-9);
}

TEST_F(ReduceSpeedAreaItemTest, RowsWrittenAfterEditingReadBackAndPlaceTheSameArea)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GReduceSpeedArea* area = addArea(makeRecord(5, 1, 1, 0, 90, 30)); // cut to 10 on placing
    IReduceSpeedInterval* first = area->addReduceSpeedInterval(interval(0, 600, {1, 2}));
    IReduceSpeedInterval* second = area->addReduceSpeedInterval(interval(600, 900, {3}));
    ASSERT_TRUE(first && second);
    // Only the area's record is handed over; its intervals and their vehicle types are written
    // along with it, as the reading below shows.
    ASSERT_TRUE(NetworkStores(gDB, 0).zoneStore().insertReduceSpeedArea(area->record(), true).recorded());

    std::unique_ptr<ReduceSpeedArea> read(NetworkStores(gDB, 0).zoneStore().reduceSpeedArea(5).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->location, 90);
    // The record was made with 30. Placing wrote the cut length back into it, so 10 is what
    // reaches the file.
    EXPECT_DOUBLE_EQ(read->areaLength, 10);
    ASSERT_EQ(read->intervals.size(), 2);
    EXPECT_EQ(read->intervals.at(0)->intervalID, first->id());
    EXPECT_EQ(read->intervals.at(1)->startTime, 600);
    ASSERT_EQ(read->intervals.at(0)->vehiTypes.size(), 2);
    EXPECT_EQ(read->intervals.at(0)->vehiTypes.at(1)->reduceSpeedVehiTypeId, first->reduceSpeedVehiTypes().at(1)->id());
    EXPECT_EQ(read->intervals.at(0)->vehiTypes.at(1)->reduceSpeedIntervalId, first->id());

    // The area made again from the rows stands where the edited one stood.
    ReduceSpeedArea* again = makeRecord(0, 0, 0, 0, 0, 0);
    *again = std::move(*read);
    // An item owns its record, while the one read belongs to the unique_ptr. Moving the contents
    // into a record of its own keeps the two from deleting the same object.
    auto* reopened = addArea(again);
    EXPECT_TRUE(pointNear(reopened->startVertex()->pos(), area->startVertex()->pos(), 1e-9));
    EXPECT_TRUE(pointNear(reopened->endVertex()->pos(), area->endVertex()->pos(), 1e-9));
    // A new interval after reopening gets an id the file has not handed out yet.
    IReduceSpeedInterval* third = reopened->addReduceSpeedInterval(interval(900, 1000));
    ASSERT_NE(third, nullptr);
    // The restored intervals brought their ids with them. An id above the last of them shows that
    // the counter went on, so new rows cannot clash with those already written.
    EXPECT_GT(third->id(), second->id());
    (void)link;
}

TEST_F(ReduceSpeedAreaItemTest, AMovedLinkTakesItsAreasAlongUnchanged)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GReduceSpeedArea* area = addArea(makeRecord(5, 1, 2, 0, 30, 20));
    GLane* lane = link->mlGLane.at(1);
    // Moved as the view's drag finishes a move and an undo does: the area keeps its place.
    GraphicsView view(nullptr);
    GraphicsView* previous = gpView;
    // gpView is shared by the whole program and view lives only in this test, so the previous
    // pointer is put back straight after the move.
    gpView = &view;
    CopyTools tools;
    tools.moveGLink(link, QPointF(10, 25), true);
    gpView = previous;
    const double y = lane->centerPoints()->first().y();
    // The location is measured along the lane, so it stays 30 while the handles shift by 10 in the
    // scene: 30 to 40 and 50 to 60.
    EXPECT_DOUBLE_EQ(area->record()->location, 30);
    EXPECT_DOUBLE_EQ(area->areaLength(), 20);
    EXPECT_TRUE(pointNear(area->startVertex()->scenePos(), QPointF(40, y), 1e-9)) << "the handles follow the lane";
    EXPECT_TRUE(pointNear(area->endVertex()->scenePos(), QPointF(60, y), 1e-9));
}
