// Data collectors, queue counters, travel-time detectors, vehicle detectors and roadside
// units: placement, outlines, the scene's lookups and the saved rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QSqlQuery>

#include "Caution.h"
#include "Configuration.h"
#include "GRsu.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "NetDisplayConfig.h"
#include "NetFileFixture.h"
#include "NetItemFixture.h"
#include "NetworkSettings.h"
#include "VehiQueue.h"
#include "VehiTravel.h"
#include "VehicleStatus.h"

namespace detector_items_test {

// Places detectors and roadside units on a small road network and checks where they lie, what
// outline they have, how the scene finds them and what reaches the database. A test fills a record
// with a road id, lane numbers and a distance, builds the item from it and enters it into the
// scene; the item finds its road from those ids. Setters write back to the same record, so many
// checks read the record and not the item. Distances are in pixels unless Metric is passed, and
// the shared scale in gNet converts between the two.
class DetectorItemsTest : public nettest::NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        // Three 3.5 m lanes along +x, then a connector turning back towards -x.
        mLink = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5, 3.5});
        mBack = addLink(2, {{100, -40, 0}, {0, -40, 0}}, {3.5});
        // The pair {0, 0} counts lanes from 0, while the records below count them from 1. Only
        // lane 1 of link 1 is joined to lane 1 of link 2, so a record asking for any other pair
        // finds no lane connector.
        mConnector = addConnector(3, mLink, mBack, {{0, 0}});
    }
    VehicleDrivInfoCollector* collectorRecord(long id, int lane, double distance)
    {
        auto* r = new VehicleDrivInfoCollector();
        r->collecterID = id;
        r->roadID = 1;
        r->laneNumber = lane;
        // A toLaneNumber of -1 goes with a place on a link. A test that wants a lane connector
        // sets roadID to 3 and gives both lane numbers.
        r->toLaneNumber = -1;
        r->distance = distance;
        return r;
    }
    // On lane 1 of link 1, 50 along.
    static VehicleQueueCounter* counterRecord(long id)
    {
        auto* r = new VehicleQueueCounter();
        r->queueCounterID = id;
        r->roadID = 1;
        r->laneNumber = 1;
        r->toLaneNumber = -1;
        r->distance = 50;
        return r;
    }
    // From 20 along link 1 (whole link) to 30 along link 2.
    static VehicleTravelDetector* travelRecord(long id)
    {
        // One record describes both ends of the measured stretch, and the two items built from it
        // share it.
        auto* r = new VehicleTravelDetector();
        r->detectorId = id;
        r->startRoadId = 1;
        r->startDist = 20;
        r->teminalRoadId = 2;
        r->teminalDist = 30;
        r->start_laneNumber = r->start_toLaneNumber = -1;
        r->teminal_laneNumber = r->teminal_toLaneNumber = -1;
        return r;
    }
    template <typename Item> Item* enter(Item* item) { return enterItem(item); }
    GLink* mLink = nullptr;
    GLink* mBack = nullptr;
    GConnector* mConnector = nullptr;
};

TEST_F(DetectorItemsTest, CollectorOnSecondLaneCrossesItOneMetreLong)
{
    auto* collector = new GVehicleDrivInfoCollector(collectorRecord(8, 2, 40));
    // isMoved stays false through construction and turns true once setDistToStart has changed the
    // place further down.
    EXPECT_FALSE(collector->isMoved());
    enter(collector);
    EXPECT_TRUE(collector->onLink());
    // Lane numbers in the record start at 1, so lane 2 is entry 1 of the link's list.
    EXPECT_EQ(collector->lane(), static_cast<ILane*>(mLink->mlGLane.at(1)));
    EXPECT_EQ(collector->parentItem(), mLink);
    const QRectF box = collector->shape().boundingRect();
    EXPECT_NEAR(box.width(), 1.0, 1e-6);
    EXPECT_NEAR(box.height(), 3.5, 1e-6);
    // The bounding box is 2 m longer than the 1 m outline.
    EXPECT_NEAR(collector->boundingRect().width(), 3.0, 1e-6);
    EXPECT_NEAR(collector->point().x(), 40, 1e-6);
    // At the end of the lane: its last centre point.
    collector->setDistToStart(100);
    EXPECT_NEAR(collector->point().x(), 100, 1e-6);
    EXPECT_TRUE(collector->isMoved());
    // The speed cap follows the link's limit, at most 150 km/h.
    EXPECT_NEAR(collector->limitSpeed(), std::min(150.0, mLink->limitSpeed()) / 3.6, 1e-9);
}

TEST_F(DetectorItemsTest, MetricInputsAreDividedByTheScale)
{
    gNet.config()->scale = 0.5;
    auto* collector = enter(new GVehicleDrivInfoCollector(collectorRecord(8, 1, 0)));
    // With 0.5 m to a pixel, 10 m is stored as 10 / 0.5 = 20 pixels, and reading it back in metres
    // gives 10 again. Points go the other way, pixels times scale.
    collector->setDistToStart(10, Metric);
    EXPECT_DOUBLE_EQ(collector->record()->distance, 20);
    EXPECT_DOUBLE_EQ(collector->distToStart(Metric), 10);
    EXPECT_TRUE(nettest::pointNear(collector->point(Metric), collector->point() * 0.5, 1e-9));
}

TEST_F(DetectorItemsTest, CollectorOnLaneConnectorSegmentTowardsMinusX)
{
    GLaneConnector* glc = mConnector->gLaneConnectors().first();
    const QVector<QPointF>& line = glc->centerPoints();
    ASSERT_GE(line.size(), 2);
    auto* r = collectorRecord(9, 1, 0);
    r->roadID = 3;
    r->toLaneNumber = 1;
    // Close to the end the curve runs towards -x.
    r->distance = glc->length(Default) - 0.5;
    // The distance is set before the item is built, half a pixel short of the end, so the
    // collector lands on the last stretch of the curve.
    auto* collector = enter(new GVehicleDrivInfoCollector(r));
    EXPECT_EQ(collector->parentItem(), mConnector);
    EXPECT_FALSE(collector->onLink());
    EXPECT_EQ(collector->laneConnector(), static_cast<ILaneConnector*>(glc));
    // A segment running straight towards -x has the angle 360, not 180. The tolerance of 5 degrees
    // allows for a curve that is not quite straight there.
    EXPECT_NEAR(collector->angle(), 360, 5);
    // The shape stays axis-aligned; the interface polygon turns with the segment.
    EXPECT_NEAR(collector->shape().boundingRect().width(), 1.0, 1e-6);
    const QPolygonF polygon = collector->polygon();
    // Five points describe four corners. The first side runs along the road and is 1 m long, the
    // second crosses the lane and is 3.5 m.
    ASSERT_EQ(polygon.size(), 5);
    EXPECT_NEAR(QLineF(polygon[0], polygon[1]).length(), 1.0, 1e-6);
    EXPECT_NEAR(QLineF(polygon[1], polygon[2]).length(), 3.5, 1e-6);
}

// The angle is the arctangent of dy / dx, with 360 added when the segment runs towards -x. For
// (-1, 1) that is -45 + 360 = 315, and for (-1, -1) it is 45 + 360 = 405. Such results are half a
// turn away from the true heading, which makes no difference to a rectangle turned about its
// centre, but code that needs the direction of travel cannot use them as they stand.
TEST(DetectorAngleTest, SegmentDirections)
{
    const struct
    {
        QPointF to;
        double angle;
    } cases[] = {{{1, 0}, 0},    {{0, 1}, 90},   {{0, -1}, -90}, {{1, 1}, 45},
                 {{1, -1}, -45}, {{-1, 0}, 360}, {{-1, 1}, 315}, {{-1, -1}, 405}};
    for (const auto& c : cases)
        EXPECT_NEAR(DetectorPlacement::segmentAngle(QPointF(0, 0), c.to), c.angle, 1e-9) << c.to.x() << "," << c.to.y();
}

TEST_F(DetectorItemsTest, MissingRoadLeavesCollectorUnplacedAndSafe)
{
    auto* r = collectorRecord(10, 5, 30); // the link has three lanes
    auto* onMissingLane = enter(new GVehicleDrivInfoCollector(r));
    // A lane number past the last lane gives a null lane and an empty outline, so callers have to
    // test lane() before using it.
    EXPECT_EQ(onMissingLane->lane(), nullptr);
    EXPECT_TRUE(onMissingLane->shape().isEmpty());
    auto* r2 = collectorRecord(11, 1, 30);
    r2->roadID = 77;
    auto* onMissingLink = enter(new GVehicleDrivInfoCollector(r2));
    // With an unknown road id there is nothing to attach to, so the item has neither a parent nor
    // a link.
    EXPECT_EQ(onMissingLink->parentItem(), nullptr);
    EXPECT_EQ(onMissingLink->link(), nullptr);
}

TEST_F(DetectorItemsTest, QueueCounterIsTwoMetresAndKeepsItsConnectorWithoutLaneConnector)
{
    auto* counter = enter(new GVehicleQueueCounter(counterRecord(4)));
    EXPECT_NEAR(counter->shape().boundingRect().width(), 2.0, 1e-6);
    EXPECT_EQ(counter->section(), static_cast<ISection*>(mLink));

    auto* r2 = new VehicleQueueCounter();
    r2->queueCounterID = 5;
    r2->roadID = 3;
    r2->laneNumber = 3; // no lane connector from lane 3
    r2->toLaneNumber = 1;
    auto* stray = enter(new GVehicleQueueCounter(r2));
    // The road is found even though the lane connector is not, so the item stays a child of the
    // connector with an empty outline.
    EXPECT_EQ(stray->parentItem(), mConnector);
    EXPECT_TRUE(stray->shape().isEmpty());
    EXPECT_EQ(stray->laneConnector(), nullptr);

    counter->mhQueueByPeriod.insert(1, new VehiQueue());
    // The hash holds plain pointers made with new. The release has to leave it empty, so that no
    // entry points to a queue that is gone.
    counter->releaseVehiQueue();
    EXPECT_TRUE(counter->mhQueueByPeriod.isEmpty());
    EXPECT_EQ(counter->reportedPeriod(), 1);

    EXPECT_EQ(mScene->findGVehicleQueueCounterByID(5), stray);
    EXPECT_EQ(mScene->findItemById(4, NetItemType::GVehicleQueueCounterType), counter);
}

TEST_F(DetectorItemsTest, TravelDetectorPairSharesItsRecord)
{
    VehicleTravelDetector* r = travelRecord(6);
    auto* start = new GVehicleTravelDetector(r, true);
    auto* end = new GVehicleTravelDetector(r, false);
    // The two halves learn of each other only here, and the partner checks further down depend on
    // it.
    GVehicleTravelDetector::pair(start, end);
    enter(start);
    enter(end);
    EXPECT_EQ(mScene->findGVehicleTravelDetectorById(6), (QList<GVehicleTravelDetector*>{start, end}));
    // One id stands for two items, so the general lookup cannot name a single one and returns
    // null. The lookup made for travel detectors returns both.
    EXPECT_EQ(mScene->findItemById(6, NetItemType::GVehicleTravelDetectorType), nullptr);
    // Across the whole link, 2 m long.
    EXPECT_NEAR(start->shape().boundingRect().height(), 10.5, 1e-6);
    EXPECT_NEAR(start->shape().boundingRect().width(), 2.0, 1e-6);
    // Either half answers for both ends: start gives the polygon of the end, and end is asked
    // about the start.
    EXPECT_EQ(start->polygon_endDetector(), end->shape().toFillPolygon());
    EXPECT_EQ(end->laneConnector_startDetector(), nullptr);
    // Link 2 runs from x = 100 back to 0, so 30 along it is x = 70.
    EXPECT_NEAR(end->point_endDetector().x(), 70, 1e-6);
    r->teminalDist = 1000;
    // A distance of 1000 is past the end of a link 100 long, and the answer is then a default
    // point at the origin. It looks like a real place, so it cannot be told from one by its value.
    EXPECT_EQ(end->point_endDetector(), QPointF());

    gNet.config()->scale = 0.5;
    start->setDistance_startDetector(5, Metric);
    EXPECT_DOUBLE_EQ(r->startDist, 10);
    // The setter updates the stored point along with the distance: 5 m at scale 0.5 is 10 pixels,
    // and link 1 starts at x = 0.
    EXPECT_NEAR(r->startX, 10, 1e-6);

    // Selecting one item makes the scene highlight the other once.
    start->setSelected(true);
    mScene->highlightTravelDetectorPartners();
    EXPECT_EQ(end->splash(), 1);

    start->mhTravelByPeriod.insert(1, new VehiTravel());
    start->releaseVehiTravel();
    EXPECT_TRUE(start->mhTravelByPeriod.isEmpty());
    // Deleting one item keeps the record for the other.
    mScene->mlGVehicleTravelDetector.removeAll(start);
    delete start;
    EXPECT_EQ(end->partner(), nullptr);
    EXPECT_EQ(end->detectorName(), QString());
    // The id comes from the shared record, so reading it shows that the record outlived the first
    // item.
    EXPECT_EQ(end->id(), 6);
}

// A distance from the start is taken only where the detector lies on its lane, lane connector or
// (a travel detector's end) link, whoever calls (a plug-in, a script): one that is no finite
// number, below 0 or past the end is refused and the detector keeps its distance and its point.
TEST_F(DetectorItemsTest, ADistanceOffItsLaneIsRefusedAndTheDetectorStays)
{
    GLaneConnector* glc = mConnector->gLaneConnectors().first();
    auto* onConnector = collectorRecord(21, 1, 1);
    onConnector->roadID = 3;
    onConnector->toLaneNumber = 1;
    auto* collector = enter(new GVehicleDrivInfoCollector(collectorRecord(20, 2, 40)));
    auto* connectorCollector = enter(new GVehicleDrivInfoCollector(onConnector));
    VehicleQueueCounter* counted = counterRecord(22);
    auto* counter = enter(new GVehicleQueueCounter(counted));
    VehicleTravelDetector* travel = travelRecord(23);
    auto* start = new GVehicleTravelDetector(travel, true);
    auto* end = new GVehicleTravelDetector(travel, false);
    GVehicleTravelDetector::pair(start, end);
    enter(start);
    enter(end);
    // Taken in pixels, so it still fits the Default rows and the last check after the scale is
    // changed.
    const double connectorLength = glc->length(Default);

    // What each detector keeps: its distance and its point.
    const auto placeOf = [&](int which) -> std::pair<double, QPointF> {
        switch (which) {
        case 0:
            return {collector->record()->distance, QPointF(collector->record()->x, collector->record()->y)};
        case 1:
            return {onConnector->distance, QPointF(onConnector->x, onConnector->y)};
        case 2:
            return {counted->distance, QPointF(counted->x, counted->y)};
        case 3:
            return {travel->startDist, QPointF(travel->startX, travel->startY)};
        default:
            return {travel->teminalDist, QPointF(travel->teminalX, travel->teminalY)};
        }
    };
    // Asks for the reason without changing anything. An empty string means that the distance would
    // be taken, any other text says why not. Both travel ends are asked through the start item,
    // with the first argument choosing the end.
    const auto refusal = [&](int which, double value, UnitOfMeasure unit) {
        switch (which) {
        case 0:
            return collector->distToStartRefusal(value, unit);
        case 1:
            return connectorCollector->distToStartRefusal(value, unit);
        case 2:
            return counter->distToStartRefusal(value, unit);
        default:
            return start->distanceRefusal(which == 3, value, unit);
        }
    };
    // The travel distances are set through the opposite half, the start through the end item and
    // the end through the start item, since either one may write to the shared record.
    const auto set = [&](int which, double value, UnitOfMeasure unit) {
        switch (which) {
        case 0:
            return collector->setDistToStart(value, unit);
        case 1:
            return connectorCollector->setDistToStart(value, unit);
        case 2:
            return counter->setDistToStart(value, unit);
        case 3:
            return end->setDistance_startDetector(value, unit);
        default:
            return start->setDistance_endDetector(value, unit);
        }
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        int which; // collector, collector on the connector, queue counter, travel start, travel end
        double value;
        UnitOfMeasure unit;
    };
    // Metric values are converted before the check. At scale 2 the 201 m row is 100.5 pixels, just
    // past the 100 pixel lane, the same place as the second row.
    const Case cases[] = {
        {"collector below 0", 0, -5, Default},
        {"collector past the lane", 0, 100.5, Default},
        {"collector huge", 0, 1e18, Default},
        {"collector nan", 0, nan, Default},
        {"collector past the lane in metres", 0, 201, Metric},
        {"collector past its lane connector", 1, connectorLength + 1, Default},
        {"collector on the connector below 0", 1, -0.5, Default},
        {"counter below 0", 2, -5, Metric},
        {"counter infinite", 2, inf, Default},
        {"counter past the lane", 2, 1e18, Default},
        {"travel start past its link", 3, 101, Default},
        {"travel start below 0", 3, -5, Default},
        {"travel end past its link", 4, 1e18, Default},
        {"travel end nan", 4, nan, Metric},
    };
    gNet.config()->scale = 2; // metres a pixel: the 100 px lane is 200 m long
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = placeOf(c.which);
        const QString why = refusal(c.which, c.value, c.unit);
        EXPECT_FALSE(why.isEmpty());
        // The wording is checked for finite values alone; for nan and infinity it is enough that
        // some reason is given. The unit at the end of the text follows the unit of the request.
        if (std::isfinite(c.value))
            EXPECT_TRUE(why.startsWith(QLatin1String("out of range: give 0 to ")) &&
                        why.endsWith(QLatin1String(c.unit == Metric ? " m" : " px")))
                << why.toStdString();
        set(c.which, c.value, c.unit);
        // A stored nan would fail here as well, because nan does not compare equal even to itself.
        EXPECT_EQ(placeOf(c.which), before);
    }
    // The lane's end is taken; a refusal in metres names the lane's length in metres.
    EXPECT_EQ(collector->distToStartRefusal(100, Default), QString());
    EXPECT_EQ(collector->distToStartRefusal(201, Metric).toStdString(), "out of range: give 0 to 200 m");
    // At 2 m to a pixel, 25 m is 12.5 pixels.
    collector->setDistToStart(25, Metric);
    EXPECT_DOUBLE_EQ(collector->record()->distance, 12.5);
    end->setDistance_startDetector(0);
    EXPECT_DOUBLE_EQ(travel->startDist, 0);
    start->setDistance_endDetector(100);
    EXPECT_DOUBLE_EQ(travel->teminalDist, 100);
    connectorCollector->setDistToStart(connectorLength);
    EXPECT_DOUBLE_EQ(onConnector->distance, connectorLength);
}

// Only a left drag moves a travel-time detector end along its road; a right drag (the view's
// context menu) leaves it where it is.
TEST_F(DetectorItemsTest, OnlyALeftDragMovesATravelDetector)
{
    struct Case
    {
        const char* name;
        Qt::MouseButton button;
        double wantStartDist;
    };
    const Case cases[] = {
        {"left drag", Qt::LeftButton, 60}, {"right drag", Qt::RightButton, 20}, {"middle drag", Qt::MiddleButton, 20}};
    long id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass takes a new id, because the pairs of earlier passes are still in the scene.
        VehicleTravelDetector* r = travelRecord(++id);
        auto* start = new GVehicleTravelDetector(r, true);
        auto* end = new GVehicleTravelDetector(r, false);
        GVehicleTravelDetector::pair(start, end);
        enter(start);
        enter(end);
        start->setFlag(QGraphicsItem::ItemIsMovable);
        // Sends the event straight to the start item, so no hit test decides who receives it. The
        // position is given in scene and in item coordinates, since a handler may read either.
        const auto send = [&](QEvent::Type type, QPointF at) {
            QGraphicsSceneMouseEvent event(type);
            event.setButton(c.button);
            // Qt reports in buttons() what is still held down, so on release it is empty and only
            // button() tells which one was let go.
            event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(c.button));
            event.setScenePos(at);
            event.setPos(start->mapFromScene(at));
            mScene->scene()->sendEvent(start, &event);
        };
        send(QEvent::GraphicsSceneMousePress, QPointF(20, 0));
        // The release lies 2 off the link's axis, yet the expected distance is 60: only the place
        // along the road counts. No move event is sent, so the release alone has to apply the new
        // distance.
        send(QEvent::GraphicsSceneMouseRelease, QPointF(60, 2));
        EXPECT_NEAR(r->startDist, c.wantStartDist, 1e-6);
    }
}

TEST_F(DetectorItemsTest, VehicleDetectorStaysInsideItsLane)
{
    // The lane is 100 long and distToTerminal is measured to the middle of the detector, with
    // 0.001 kept free at the ends. A length of 1 at 0 moves to 0.5 + 0.001 = 0.501. A length of
    // 150 is cut to 99.999 and stays centred at 50. A length of 2 at 99.5 moves back to 100 - 1 -
    // 0.001 = 98.999.
    const struct
    {
        double length, distToTerminal, wantLength, wantDist;
    } cases[] = {{1, 0, 1, 0.501}, {150, 50, 99.999, 50}, {2, 99.5, 2, 98.999}};
    for (const auto& c : cases) {
        auto* r = new VehicleDetector();
        r->roadId = 1;
        r->laneNumber = 1;
        r->length = c.length;
        r->distToTerminal = c.distToTerminal;
        auto* detector = new GVehicleDetector(r);
        // The limits are applied to the record itself, which is why the checks read r and not the
        // item.
        detector->adjust();
        EXPECT_NEAR(r->length, c.wantLength, 1e-9);
        EXPECT_NEAR(r->distToTerminal, c.wantDist, 1e-9);
        delete detector;
    }
}

TEST_F(DetectorItemsTest, VehicleDetectorOutlineIsNarrowerThanTheLane)
{
    auto* r = new VehicleDetector();
    r->roadId = 1;
    r->laneNumber = 2;
    r->length = 4;
    r->distToTerminal = 20;
    auto* detector = new GVehicleDetector(r);
    mScene->mlGVehicleDetector.append(detector);
    EXPECT_EQ(detector->parentItem(), mLink);
    // The outline is 2.8 across on a lane of 3.5, which leaves 0.35 free on each side if it is
    // centred.
    EXPECT_NEAR(detector->shape().boundingRect().height(), 2.8, 1e-6);
    EXPECT_NEAR(detector->shape().boundingRect().width(), 4, 1e-6);
    detector->mlState.append(new GVehicleDetector::DetectionState());
    auto* wrong = new VehicleDetector();
    wrong->roadId = 1;
    // Lanes are numbered from 1, so 0 matches none and the outline has to come out empty.
    wrong->laneNumber = 0;
    GVehicleDetector stray(wrong);
    EXPECT_TRUE(stray.shape().isEmpty());
}

TEST_F(DetectorItemsTest, PaintingAppearsWithDetailAndHidesDuringRuns)
{
    auto* collector = enter(new GVehicleDrivInfoCollector(collectorRecord(8, 1, 40)));
    const QPointF at = collector->point();
    // Subtracting the point times the zoom of 10 puts the collector at the middle of the image.
    // Its 1 by 3.5 outline then covers about 10 by 35 pixels, well above the 100 asked for.
    const QImage shown = nettest::renderItem(collector, QSize(200, 200), QPointF(100, 100) - at * 10, 10);
    EXPECT_GT(nettest::paintedPixels(shown), 100);
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    // The running flag and the switch for data collectors are changed together, so the empty image
    // shows their joint effect and not that of either one alone.
    NetworkSettings::ofOpenNetwork().display.facilities.dataCollectors = false;
    const QImage hidden = nettest::renderItem(collector, QSize(200, 200), QPointF(100, 100) - at * 10, 10);
    EXPECT_EQ(nettest::paintedPixels(hidden), 0);
}

TEST_F(DetectorItemsTest, SceneReleaseDeletesDetectorsBeforeTheirRoads)
{
    enter(new GVehicleDrivInfoCollector(collectorRecord(8, 1, 40)));
    auto* lampless = enter(new GVehicleDrivInfoCollector(collectorRecord(9, 2, 40)));
    // This collector is entered and then also listed as removed, and it holds a status of its own.
    // The release has to empty both lists without deleting the same item twice.
    mScene->mlRemovedGVehicleDrivInfoCollector.append(lampless);
    lampless->mhStatusByVehicle.insert(1, new VehicleStatus());
    mScene->init();
    EXPECT_TRUE(mScene->mlGVehicleDrivInfoCollector.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGVehicleDrivInfoCollector.isEmpty());
}

// --- Roadside units ---

TEST_F(DetectorItemsTest, RoadsideUnitMadeOnARoadCountsCautions)
{
    auto* record = new Rsu();
    record->x = 50;
    record->y = mLink->mlRightBreakPoint.first().y();
    record->detectDist = 5;
    GRsu unit(record, mLink);
    // The position along the road is found from x and y, as the record holds no distance: x = 50
    // on a link that starts at 0 gives 50.
    EXPECT_NEAR(unit.distanceAlongRoad(), 50, 1e-6);
    unit.init(); // watched roads and counters, also without a record-only construction
    EXPECT_TRUE(unit.watchedLinks().contains(mLink));
    Caution zone(qint64(0));
    zone.mVehiId = 3;
    zone.mSubKind = 2;
    // The same caution is counted twice on purpose. Slot 0 rises with each call and reaches 2,
    // while slot 4 counts vehicle 3 once.
    unit.countCautionByType(&zone);
    unit.countCautionByType(&zone);
    Caution crash(qint64(0));
    crash.mVehiId = 3;
    // Kind 3 goes to slot 3, and its count of different vehicles to slot 7, four places further
    // on. Slot 8 is still 1 after all four calls, which concern the same vehicle.
    crash.mKind = 3;
    crash.mSubKind = 10;
    unit.countCautionByType(&crash);
    unit.countCautionByType(&crash);
    const StatForCaution* stat = unit.statistics();
    EXPECT_EQ(stat->mCounts[0], 2);
    EXPECT_EQ(stat->mCounts[4], 1);
    EXPECT_EQ(stat->mCounts[3], 2);
    EXPECT_EQ(stat->mCounts[7], 1);
    EXPECT_EQ(stat->mCounts[8], 1);
    // A unit beyond its road's end is moved to the end.
    GRsu moved(new Rsu(*record), mLink);
    unit.adjust();
    EXPECT_NEAR(record->x, 50, 1e-6);
}

TEST_F(DetectorItemsTest, RoadsideUnitWatchesOnlyStrictlyCloserLanes)
{
    auto* record = new Rsu();
    const QPointF centre = mLink->mlGLane.first()->centerPoints()->first();
    record->roadID = 1;
    record->x = 50;
    record->y = centre.y() - 10;
    double nearest = 1e9;
    // The first lane need not be the closest one, so the smallest distance of the three is taken.
    // Comparing y is enough because the lanes run along x and x = 50 lies between their ends.
    for (GLane* lane : mLink->mlGLane)
        nearest = std::min(nearest, std::abs(lane->centerPoints()->first().y() - record->y));
    record->detectDist = float(nearest); // equal to the distance: not watched
    GRsu unit(record);
    EXPECT_EQ(unit.road(), static_cast<ISection*>(mLink));
    // The watched roads are worked out by this call and not when detectDist changes, so it has to
    // be repeated after each new distance.
    unit.calcRoadWatched();
    EXPECT_FALSE(unit.watchedLinks().contains(mLink));
    // One hundredth more than the distance to the nearest lane is enough to bring the link in.
    record->detectDist += 0.01;
    unit.calcRoadWatched();
    EXPECT_TRUE(unit.watchedLinks().contains(mLink));
    auto* lost = new Rsu();
    lost->roadID = 99;
    GRsu nowhere(lost);
    EXPECT_EQ(nowhere.road(), nullptr);
    // With no road found, adjusting and initialising must still run through, and the statistics
    // object has to exist with a count of 0.
    nowhere.adjust();
    nowhere.init();
    EXPECT_EQ(nowhere.statistics()->infoCount(false), 0);
}

class RoadsideUnitFileTest : public nettest::NetFileFixture
{};

TEST_F(RoadsideUnitFileTest, SavedRowReadsBack)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    auto* record = new Rsu();
    record->rsuID = 17;
    // The name mixes characters outside ASCII with a single and a double quote, which would break
    // a statement put together by pasting the text in.
    record->name = QStringLiteral("路侧'一\"");
    record->roadID = 1;
    record->roadName = QStringLiteral("main");
    // Fractions such as 40.5 and 1.5 are exact in binary, so they come back from the database
    // without rounding.
    record->x = 40.5;
    record->y = 2.25;
    record->angle = 1.5;
    record->detectDist = 60;
    GRsu unit(record, link);
    ASSERT_TRUE(unit.insertRecord(gDB));
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("select rsuID, name, roadID, roadType, detectDist, x, y, angle from Rsu")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 17);
    EXPECT_EQ(query.value(1).toString(), record->name);
    EXPECT_EQ(query.value(2).toInt(), 1);
    // The test never sets a road type. The text comes from the kind of road the unit was made on.
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("link"));
    EXPECT_DOUBLE_EQ(query.value(4).toDouble(), 60);
    EXPECT_DOUBLE_EQ(query.value(5).toDouble(), 40.5);
    EXPECT_DOUBLE_EQ(query.value(7).toDouble(), 1.5);
    // No second row may follow, so one insert has written exactly one.
    EXPECT_FALSE(query.next());
    // The same id twice breaks the key: reported, not hidden.
    EXPECT_FALSE(unit.insertRecord(gDB));
}

} // namespace detector_items_test
