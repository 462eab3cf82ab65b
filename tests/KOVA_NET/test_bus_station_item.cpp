// Bus station items: placement on a lane, dragging the end handles (roadside stops cut at the
// lane end, bays kept 10 m from both ends), the 1 m minimum, bay outlines, re-placement when the
// link changes or rebuilds its lanes, and stops that cannot be placed.
#include "NetItemFixture.h"

#include <QPainterPath>

#include "BusStation.h"
#include "Configuration.h"
#include "GBusStation.h"
#include "GVertex.h"
#include "KovaDbGlobals.h"
#include "NetItemType.h"
#include "SpecialWords.h"

using namespace nettest;

namespace bus_station_item_test {

class BusStationItemTest : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        gNet.config()->scale = 1;
    }

    // A stop of `length` pixels centred at x on lane `laneNumber` (from 1) of the link.
    GBusStation* addStation(GLink* link, int laneNumber, double centreX, double length, long id = 1)
    {
        auto* record = new BusStation(link->mpLink, laneNumber);
        record->busStationID = id;
        record->length = length;
        record->x = centreX;
        record->y = 0;
        auto* station = new GBusStation(record);
        mScene->addItemToList(station);
        return station;
    }

    // Drags a handle to x (on the lane's line), as the mouse would move it.
    static void dragTo(GVertex* handle, double x) { handle->setPos(x, handle->pos().y()); }
};

double laneY(GLink* link, int index = 0)
{
    return link->mlGLane.at(index)->centerPoints()->first().y();
}

} // namespace bus_station_item_test

using namespace bus_station_item_test;

TEST_F(BusStationItemTest, StopIsPlacedAroundItsCentreOnTheLane)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GBusStation* station = addStation(link, 2, 50, 20);
    EXPECT_EQ(station->type(), NetItemType::GBusStationType);
    EXPECT_EQ(station->parentItem(), link);
    EXPECT_DOUBLE_EQ(station->zValue(), link->zValue() + 0.01);
    EXPECT_EQ(station->gLane(), link->mlGLane.at(1));
    EXPECT_EQ(station->link(), static_cast<ILink*>(link));
    EXPECT_DOUBLE_EQ(station->distance(), 40);
    ASSERT_NE(station->startVertex(), nullptr);
    ASSERT_NE(station->endVertex(), nullptr);
    EXPECT_TRUE(pointNear(station->startVertex()->pos(), QPointF(40, laneY(link, 1)), 1e-9));
    EXPECT_TRUE(pointNear(station->endVertex()->pos(), QPointF(60, laneY(link, 1)), 1e-9));
    EXPECT_EQ(station->startVertex()->parentItem(), station);
    EXPECT_FALSE(station->startVertex()->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_DOUBLE_EQ(station->directionLine().length(), 20);
    EXPECT_EQ(station->stationType(), 1);
    // Roadside outline: the lane between the ends.
    const QPainterPath outline = station->shape();
    EXPECT_TRUE(outline.contains(QPointF(50, laneY(link, 1))));
    EXPECT_FALSE(outline.contains(QPointF(50, laneY(link, 0))));
    EXPECT_FALSE(outline.contains(QPointF(70, laneY(link, 1))));
    gNet.config()->scale = 0.5;
    EXPECT_DOUBLE_EQ(station->distance(Metric), 20);
    EXPECT_DOUBLE_EQ(station->length(Metric), 10);
}

TEST_F(BusStationItemTest, RoadsideStopDraggedPastTheLaneEndIsCutThere)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GBusStation* station = addStation(link, 1, 50, 20);
    dragTo(station->endVertex(), 130);
    EXPECT_DOUBLE_EQ(station->length(), 60);
    EXPECT_TRUE(pointNear(station->endVertex()->pos(), QPointF(100, laneY(link)), 1e-9));
    EXPECT_DOUBLE_EQ(station->x(), 70); // the record's centre follows
    dragTo(station->startVertex(), 10);
    EXPECT_DOUBLE_EQ(station->distance(), 10);
    EXPECT_DOUBLE_EQ(station->length(), 90);
}

TEST_F(BusStationItemTest, BayStopsStayTenMetresFromBothLaneEndsAtTwoScales)
{
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        gNet.config()->scale = scale;
        const double ten = 10 / scale;
        GLink* link = addLink(long(10 * scale), {{0, 0, 0}, {200, 0, 0}}, {3.5});
        GBusStation* station = addStation(link, 1, 100, 20, long(10 * scale));
        station->setType(2);
        EXPECT_EQ(station->stationType(), 2);
        dragTo(station->startVertex(), 3);
        EXPECT_NEAR(station->distance(), ten, 1e-9);
        EXPECT_NEAR(station->startVertex()->pos().x(), ten, 1e-9);
        dragTo(station->endVertex(), 198);
        EXPECT_NEAR(station->endVertex()->pos().x(), 200 - ten, 1e-9);
        EXPECT_NEAR(station->length(), 200 - 2 * ten, 1e-9);
    }
}

TEST_F(BusStationItemTest, BayOutlineHasTapersAndALayByWithItsOwnCentreLine)
{
    GLink* link = addLink(1, {{0, 0, 0}, {200, 0, 0}}, {3.5});
    GBusStation* station = addStation(link, 1, 100, 20);
    const QPainterPath roadside = station->shape();
    EXPECT_TRUE(station->bayCenterLine().isEmpty());
    station->setType(2);
    EXPECT_EQ(station->record()->type, gSpecialWords.getWord(QStringLiteral("港湾式")));
    const double border = link->mlGLane.first()->rightBreakPoints().first().y();
    const double outward = border > laneY(link) ? 1 : -1; // the right of the travel direction
    const QPainterPath bay = station->shape();
    EXPECT_FALSE(bay.contains(QPointF(100, laneY(link))));         // not over the lane
    EXPECT_TRUE(bay.contains(QPointF(100, border + outward * 2))); // the lay-by, 4 m deep
    EXPECT_FALSE(bay.contains(QPointF(100, border + outward * 4.5)));
    EXPECT_TRUE(bay.boundingRect().left() < 90 - 9 && bay.boundingRect().right() > 110 + 9); // 10 m tapers
    ASSERT_GE(station->bayCenterLine().size(), 2);
    EXPECT_NEAR(station->bayCenterLine().first().y(), border + outward * 1.75, 1e-9);
    EXPECT_NE(roadside.boundingRect(), bay.boundingRect());
    station->record()->type = QStringLiteral("other");
    EXPECT_TRUE(station->shape().isEmpty());
}

TEST_F(BusStationItemTest, StopsNeverBecomeShorterThanOneMetre)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GBusStation* station = addStation(link, 1, 50, 20);
    station->setLength(0.3);
    EXPECT_DOUBLE_EQ(station->length(), 1);
    EXPECT_NEAR(station->distance(), 39.3, 1e-9); // the start moved back
    dragTo(station->endVertex(), 20);             // the end dragged before the start
    EXPECT_DOUBLE_EQ(station->length(), 1);
    station->setDistToStart(99.5);
    EXPECT_GE(station->length(), 1 - 1e-9);
    EXPECT_LE(station->distance() + station->length(), 100 + 1e-9);
    station->setDistToStart(10, Metric);
    EXPECT_DOUBLE_EQ(station->distance(), 10);
}

TEST_F(BusStationItemTest, StopIsRePlacedWhenTheLinkChangesOrRebuildsItsLanes)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GBusStation* station = addStation(link, 1, 50, 20);
    // The link's end point dragged back to x = 50: the stop is cut at the new end.
    link->mlGVertex.last()->setPos(50, 0);
    EXPECT_DOUBLE_EQ(station->distance(), 40);
    EXPECT_DOUBLE_EQ(station->length(), 10);
    EXPECT_NEAR(station->endVertex()->pos().x(), 50, 1e-9);
    // New lane items: the stop moves to the new lane with its lane number.
    GLane* old = station->gLane();
    link->buildGLanes();
    link->adjust();
    EXPECT_NE(station->gLane(), old);
    EXPECT_EQ(station->gLane(), link->mlGLane.first());
    EXPECT_TRUE(mScene->mlGBusStation.contains(station));
}

TEST_F(BusStationItemTest, StopThatCannotBePlacedStaysQuiet)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GBusStation* beyond = addStation(link, 3, 50, 20, 1);
    EXPECT_EQ(beyond->gLink(), nullptr);
    EXPECT_EQ(beyond->lane(), nullptr);
    EXPECT_EQ(beyond->startVertex(), nullptr);
    EXPECT_TRUE(beyond->shape().isEmpty());
    EXPECT_TRUE(beyond->directionLine().isNull());
    beyond->adjust();
    beyond->setLength(5);
    beyond->setDistToStart(3);
    EXPECT_DOUBLE_EQ(beyond->length(), 5);
    GBusStation* zero = addStation(link, 0, 50, 20, 2);
    EXPECT_EQ(zero->gLink(), nullptr);
    GBusStation* noRecord = new GBusStation(nullptr);
    EXPECT_EQ(noRecord->id(), 0);
    EXPECT_TRUE(noRecord->name().isEmpty());
    delete noRecord;
}

TEST_F(BusStationItemTest, NameFallsBackToTheId)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GBusStation* station = addStation(link, 1, 50, 20, 42);
    station->setName(QString());
    EXPECT_EQ(station->name(), QStringLiteral("42"));
    station->setName(QStringLiteral("东站"));
    EXPECT_EQ(station->name(), QStringLiteral("东站"));
    EXPECT_EQ(GBusStation::iToGBusStation(station), station);
    EXPECT_EQ(GBusStation::iToGBusStation(nullptr), nullptr);
}
