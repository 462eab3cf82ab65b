// Bus station items: placement on a lane, dragging the end handles (roadside stops cut at the
// lane end, bays kept 10 m from both ends), the 1 m minimum, bay outlines, re-placement when the
// link changes or rebuilds its lanes, and stops that cannot be placed.
#include "NetItemFixture.h"

#include <QPainterPath>

#include <limits>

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
    // The setters refuse a length below 1 m and a start that leaves the stop no room on its
    // lane: the stop stays as it was (neither grown back nor moved).
    station->setLength(0.3);
    EXPECT_DOUBLE_EQ(station->length(), 20);
    EXPECT_DOUBLE_EQ(station->distance(), 40);
    station->setLength(1);
    EXPECT_DOUBLE_EQ(station->length(), 1);
    dragTo(station->endVertex(), 20); // the end dragged before the start
    EXPECT_DOUBLE_EQ(station->length(), 1);
    station->setDistToStart(99.5); // 1 m from there would pass the lane's end
    EXPECT_DOUBLE_EQ(station->distance(), 40);
    station->setDistToStart(99);
    EXPECT_GE(station->length(), 1 - 1e-9);
    EXPECT_LE(station->distance() + station->length(), 100 + 1e-9);
    station->setDistToStart(10, Metric);
    EXPECT_DOUBLE_EQ(station->distance(), 10);
}

// What a caller gives the stop is taken only where the stop lies on its lane, whoever calls (a
// plug-in, a script): a length or start that is no finite number, below 0 or 1 m, or past the
// lane's end is refused and the stop keeps its place and length (a refused length used to move
// it); a bay keeps 10 m free at either end of the lane for its tapers.
TEST_F(BusStationItemTest, ALengthOrStartTheLaneCannotHoldIsRefusedAndTheStopStays)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GBusStation* station = addStation(link, 1, 50, 20);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        bool length; // else the start
        double value;
    };
    const Case cases[] = {
        {"negative length", true, -5},        {"huge length", true, 1e18},
        {"length past the end", true, 61},    {"nan length", true, nan},
        {"negative start", false, -5},        {"huge start", false, 1e18},
        {"start past the room", false, 80.5}, {"infinite start", false, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointF before(station->record()->x, station->record()->y);
        if (c.length) {
            EXPECT_FALSE(station->lengthRefusal(c.value, Default).isEmpty());
            station->setLength(c.value);
        } else {
            EXPECT_FALSE(station->distToStartRefusal(c.value, Default).isEmpty());
            station->setDistToStart(c.value);
        }
        EXPECT_DOUBLE_EQ(station->length(), 20);
        EXPECT_DOUBLE_EQ(station->distance(), 40);
        EXPECT_EQ(QPointF(station->record()->x, station->record()->y), before);
    }
    EXPECT_TRUE(station->lengthRefusal(60, Default).isEmpty());
    EXPECT_TRUE(station->distToStartRefusal(80, Default).isEmpty());
    EXPECT_TRUE(station->lengthRefusal(-5, Metric).contains(QLatin1String(" m")))
        << qPrintable(station->lengthRefusal(-5, Metric));
    station->setType(2); // a bay: 10 m free at either end
    EXPECT_FALSE(station->distToStartRefusal(5, Default).isEmpty());
    EXPECT_FALSE(station->distToStartRefusal(75, Default).isEmpty());
    EXPECT_TRUE(station->distToStartRefusal(10, Default).isEmpty());
    station->setType(999);
    EXPECT_EQ(station->stationType(), 2);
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
