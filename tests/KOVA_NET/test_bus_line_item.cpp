// Bus line items over links and connectors: the links and lane connectors of their outline,
// next roads and stops, length, passengers, the bus-line marks of links and lane connectors, and
// the scene's lookups of the bus kinds.
#include "NetItemFixture.h"

#include <QPainterPath>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "Configuration.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "KovaDbGlobals.h"
#include "NetItemType.h"
#include "Passenger.h"
#include "SpecialWords.h"

using namespace nettest;

namespace bus_line_item_test {

// Bus-line tests work on a small network of links 1, 2 and 3, which each test lays with buildRow
// before it adds lines and stations. The helpers fill plain records, wrap them in items and enter
// those in the scene, and the tests then compare what the items answer with the records and
// geometry they came from. Links come first, because lines and stations refer to the link records,
// and a line comes before the stations that are to be its stops.
class BusLineItemTest : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        // At 1 metre per pixel, lane widths and lengths read the same in both units. It is set
        // before each test because gNet is shared and the length test changes the scale to 0.5.
        gNet.config()->scale = 1;
    }

    // Three links in a row, 100 px each, two lanes; connectors 10 and 20 join 1-2 and 2-3 lane
    // to lane.
    void buildRow()
    {
        // The links leave gaps of 10 px, x 100 to 110 and 210 to 220, which the connectors bridge.
        mL1 = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mL2 = addLink(2, {{110, 0, 0}, {210, 0, 0}}, {3.5, 3.5});
        mL3 = addLink(3, {{220, 0, 0}, {320, 0, 0}}, {3.5, 3.5});
        // The pairs are lane indexes counted from 0, so {1, 1} joins lane 2 to lane 2. Both links
        // must exist by now, since the connector takes their lane records.
        mC12 = addConnector(10, mL1, mL2, {{0, 0}, {1, 1}});
        mC23 = addConnector(20, mL2, mL3, {{0, 0}, {1, 1}});
    }

    GBusLine* addLine(long id, const QList<GLink*>& links)
    {
        auto* record = new BusLine();
        record->busLineID = id;
        record->name = QStringLiteral("L%1").arg(id);
        // The order of the links here is the route. They go into the record before the item is
        // made, as this helper does not call buildPath afterwards.
        for (GLink* link : links)
            record->mlLink.append(link->mpLink);
        auto* line = new GBusLine(record);
        mScene->addItemToList(line);
        mScene->addItem(line);
        return line;
    }

    // Makes a station and, given a line, the stop that ties the two together. Stops are appended
    // in the order of the calls, not by position, which the sorting tests rely on. The item enters
    // the scene's list but not the toolkit scene.
    GBusStation* addStation(long id, GLink* link, double centreX, BusLine* line)
    {
        auto* record = new BusStation(link->mpLink, 1);
        record->busStationID = id;
        record->length = 20;
        record->x = centreX;
        record->y = 0;
        auto* station = new GBusStation(record);
        mScene->addItemToList(station);
        // Without a line the station stands on its link but belongs to no route.
        if (line) {
            auto* stop = new BusStationLine();
            // The stop has an id of its own, 10 for station 1. The passenger tables are keyed by
            // this id and not by the station's.
            stop->stationLineID = id * 10;
            stop->busStationID = id;
            stop->busLineID = line->busLineID;
            stop->linkID = link->id();
            line->mlStationLine.append(stop);
        }
        return station;
    }

    // Null until buildRow runs. The scene owns these items and deletes them, so the pointers must
    // not be deleted here.
    GLink* mL1 = nullptr;
    GLink* mL2 = nullptr;
    GLink* mL3 = nullptr;
    GConnector* mC12 = nullptr;
    GConnector* mC23 = nullptr;
};

// The point is not mapped, so it is read in the line item's own coordinates.
bool covers(GBusLine* line, QPointF p)
{
    return line->shape().contains(p);
}

} // namespace bus_line_item_test

using namespace bus_line_item_test;

TEST_F(BusLineItemTest, OutlineRunsOverItsLinksAndTheLaneConnectorsThatCarryIt)
{
    buildRow();
    GBusLine* line = addLine(7, {mL1, mL2, mL3});
    EXPECT_EQ(line->type(), NetItemType::GBusLineType);
    EXPECT_EQ(line->zValue(), -100000);
    EXPECT_TRUE(line->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_EQ(line->pathLinks(), (QList<GLink*>{mL1, mL2, mL3}));
    ASSERT_EQ(line->links().size(), 3);
    EXPECT_EQ(line->links().at(1), static_cast<ILink*>(mL2));
    // Links and the gap between them, where only the connector's lane connectors lie.
    const QPointF onLink2 = mL2->mlGLane.first()->centerPoints()->at(1) - QPointF(50, 0);
    EXPECT_TRUE(covers(line, onLink2));
    // The midpoint between the ends of a lane connector, which lies on it because the lanes it
    // joins are in line.
    const QPointF inGap = (mC12->gLaneConnectors().first()->centerPoints().first() +
                           mC12->gLaneConnectors().first()->centerPoints().last()) /
                          2;
    EXPECT_TRUE(covers(line, inGap));
    // Same x as the middle of link 2, but 60 px off to the side, while the link is only 7 px wide.
    EXPECT_FALSE(covers(line, QPointF(160, 60)));
    // Qt uses the bounding rectangle to choose which items to draw and search, so an outline
    // reaching beyond it could be missed.
    EXPECT_TRUE(line->boundingRect().contains(line->shape().boundingRect()));
}

TEST_F(BusLineItemTest, BusOnlyLaneNarrowsTheOutlineToItsOwnLaneConnectors)
{
    buildRow();
    auto gapPoint = [](GLaneConnector* glc) { return (glc->centerPoints().first() + glc->centerPoints().last()) / 2; };
    GLaneConnector* first = mC12->gLaneConnectors().at(0);
    GLaneConnector* second = mC12->gLaneConnectors().at(1);
    {
        // With no bus-only lane on the route, both lane connectors carry the line.
        GBusLine* all = addLine(1, {mL1, mL2});
        EXPECT_TRUE(covers(all, gapPoint(first)));
        EXPECT_TRUE(covers(all, gapPoint(second)));
    }
    mL1->mlGLane.at(1)->laneRecord()->actionType = gSpecialWords.getWord(QStringLiteral("公交专用道"));
    GBusLine* busLane = addLine(2, {mL1, mL2});
    EXPECT_FALSE(covers(busLane, gapPoint(first)));
    EXPECT_TRUE(covers(busLane, gapPoint(second)));
}

TEST_F(BusLineItemTest, MissingMiddleLinkCutsTheChainButTheLastLinkStays)
{
    buildRow();
    // A link record without an item in the scene, so the route has a link that cannot be resolved.
    Link orphan;
    orphan.linkID = 99;
    auto* record = new BusLine();
    record->busLineID = 3;
    record->mlLink = {mL1->mpLink, &orphan, mL3->mpLink};
    auto* line = new GBusLine(record);
    mScene->addItemToList(line);
    EXPECT_EQ(line->pathLinks(), (QList<GLink*>{mL1, mL3}));
    // This also drops the pointer to orphan, a local that is gone before TearDown resets the
    // scene.
    record->mlLink.clear();
    // The record was changed behind the item's back, so the path has to be rebuilt by hand.
    line->buildPath();
    EXPECT_TRUE(line->pathLinks().isEmpty());
    EXPECT_TRUE(line->shape().isEmpty());
    EXPECT_EQ(line->firstGLink(), nullptr);
    EXPECT_EQ(line->length(), 0);
}

TEST_F(BusLineItemTest, LengthAddsLinksAndTheConnectorsBetweenThemInBothUnits)
{
    buildRow();
    GBusLine* one = addLine(1, {mL2});
    EXPECT_DOUBLE_EQ(one->length(), 100);
    GBusLine* three = addLine(2, {mL1, mL2, mL3});
    // Three links of 100 px plus the two connectors that bridge the gaps.
    const double expected = 300 + mC12->length() + mC23->length();
    EXPECT_NEAR(three->length(), expected, 1e-9);
    // Changed after the line was built: the metric length has to follow the current scale, so the
    // 300 px of links now count as 150 m.
    gNet.config()->scale = 0.5;
    EXPECT_NEAR(three->length(Metric), expected * 0.5, 1e-9);
    three->setDesirSpeed(10, Metric); // 10 m/s = 20 px/s at 0.5 m per pixel
    EXPECT_DOUBLE_EQ(three->desirSpeed(), 20);
    EXPECT_DOUBLE_EQ(three->desirSpeed(Metric), 10);
}

TEST_F(BusLineItemTest, NextRoadFollowsTheRouteAndConnectorsLeadToTheirLink)
{
    buildRow();
    GLink* side = addLink(4, {{110, 50, 0}, {210, 50, 0}}, {3.5});
    // Gives link 1 a second leaving connector, so nextRoad has to choose by the route and not take
    // just any connector.
    GConnector* toSide = addConnector(30, mL1, side, {{0, 0}});
    GBusLine* line = addLine(1, {mL1, mL2, mL3});
    EXPECT_EQ(line->nextRoad(mL1), static_cast<ISection*>(mC12));
    EXPECT_EQ(line->nextRoad(mL2), static_cast<ISection*>(mC23));
    EXPECT_EQ(line->nextRoad(mL3), nullptr);  // last link
    EXPECT_EQ(line->nextRoad(side), nullptr); // off the route
    EXPECT_EQ(line->nextRoad(mC12), static_cast<ISection*>(mL2));
    EXPECT_EQ(line->nextRoad(toSide), static_cast<ISection*>(side)); // even off the line
    EXPECT_EQ(line->nextRoad(nullptr), nullptr);
    EXPECT_EQ(line->firstGLink(), mL1);
}

TEST_F(BusLineItemTest, StopsAreListedLinkByLinkFromTheLaneStart)
{
    buildRow();
    GBusLine* line = addLine(1, {mL1, mL2});
    BusLine* record = line->record();
    // Stations are added out of order on purpose, at x 70, 160 and 30, so a list in order of
    // adding would fail.
    GBusStation* late = addStation(1, mL1, 70, record);
    GBusStation* onSecond = addStation(2, mL2, 160, record);
    GBusStation* early = addStation(3, mL1, 30, record);
    GBusStation* elsewhere = addStation(4, mL3, 260, nullptr); // not a stop of the line
    EXPECT_EQ(line->stations(), (QList<IBusStation*>{early, late, onSecond}));
    EXPECT_EQ(line->nextStation(early), late);
    EXPECT_EQ(line->nextStation(onSecond), nullptr);
    EXPECT_EQ(line->nextStation(elsewhere), nullptr);
    EXPECT_EQ(line->busStationOnLink(mL1), (QList<GBusStation*>{early, late}));
    // Still index 0, the place it was added at: stations() orders its own result and leaves the
    // record's list alone.
    EXPECT_EQ(line->busStationLine(late), record->mlStationLine.at(0));
    EXPECT_EQ(line->busStationLine(elsewhere), nullptr);

    // Unlike the queries above, this reorders the record itself, from stations 1, 2, 3 to 3, 1, 2.
    line->sortGBusStation();
    QList<long> order;
    for (BusStationLine* stop : record->mlStationLine)
        order << stop->busStationID;
    EXPECT_EQ(order, (QList<long>{3, 1, 2}));
}

TEST_F(BusLineItemTest, SortingLeavesStopsOfAnotherLineInTheirPlaces)
{
    buildRow();
    GBusLine* line = addLine(1, {mL1, mL2});
    BusLine* record = line->record();
    addStation(1, mL2, 160, record);
    addStation(2, mL1, 50, record);
    auto* foreign = new BusStationLine();
    foreign->busLineID = 99;
    foreign->busStationID = 5;
    // The list is now station 1, foreign, station 2. Sorting swaps the line's own stops around the
    // foreign one, which keeps index 1.
    record->mlStationLine.insert(1, foreign);
    line->sortGBusStation();
    EXPECT_EQ(record->mlStationLine.at(1), foreign);
    EXPECT_EQ(record->mlStationLine.at(0)->busStationID, 2);
    EXPECT_EQ(record->mlStationLine.at(2)->busStationID, 1);
}

TEST_F(BusLineItemTest, ReleasingPassengersEmptiesBothTablesOnceAndForAll)
{
    buildRow();
    GBusLine* line = addLine(1, {mL1});
    GBusStation* station = addStation(1, mL1, 50, line->record());
    const long stopId = line->record()->mlStationLine.first()->stationLineID;
    line->mhPassengerWaiting.insert(stopId, new Passenger(1, 0, nullptr));
    // The same key again: the table holds several passengers for one stop.
    line->mhPassengerWaiting.insert(stopId, new Passenger(2, 5, nullptr));
    line->mhPassengerOnBus.insert(stopId, new Passenger(3, 7, nullptr));
    // Only the two waiting are counted; the third is on a bus, though filed under the same stop.
    EXPECT_EQ(line->passengerOnStation(station).size(), 2);
    line->releasePassenger();
    EXPECT_TRUE(line->mhPassengerWaiting.isEmpty());
    EXPECT_TRUE(line->mhPassengerOnBus.isEmpty());
    EXPECT_TRUE(line->passengerOnStation(station).isEmpty());
    line->releasePassenger(); // nothing left: no double delete
    EXPECT_TRUE(line->passengerOnStation(nullptr).isEmpty());
}

TEST_F(BusLineItemTest, SettersAndSpecialApplicationText)
{
    buildRow();
    GBusLine* line = addLine(1, {mL1});
    line->setName(QStringLiteral("K1"));
    line->setDispatchFreq(120);
    line->setDispatchStartTime(10);
    line->setDispatchEndTime(900);
    line->setPassCountAtStartTime(4);
    EXPECT_EQ(line->name(), QStringLiteral("K1"));
    EXPECT_EQ(line->dispatchFreq(), 120);
    EXPECT_EQ(line->dispatchStartTime(), 10);
    EXPECT_EQ(line->dispatchEndTime(), 900);
    EXPECT_EQ(line->passCountAtStartTime(), 4);
    // The text a line reports before one is set.
    EXPECT_EQ(line->specialApplication(), QStringLiteral("公交"));
    line->setSpecialApplication(QStringLiteral("BRT"));
    EXPECT_EQ(line->specialApplication(), QStringLiteral("BRT"));
    EXPECT_EQ(GBusLine::iToBusLine(line), line);
    EXPECT_EQ(GBusLine::iToBusLine(nullptr), nullptr);
}

TEST_F(BusLineItemTest, LinksKnowTheLinesPassingThemAndWhichOnesStartThere)
{
    buildRow();
    GBusLine* a = addLine(1, {mL1, mL2});
    GBusLine* b = addLine(2, {mL2, mL3});
    mL2->withGBusLine();
    EXPECT_EQ(mL2->mlWithGBusLine, (QList<GBusLine*>{a, b}));
    // Line b starts on link 2, while line a only passes through it.
    EXPECT_TRUE(mL2->mbFirstOfBusLine);
    mL3->withGBusLine();
    EXPECT_EQ(mL3->mlWithGBusLine, (QList<GBusLine*>{b}));
    EXPECT_FALSE(mL3->mbFirstOfBusLine);
    // Both flags start as true, so the false results below prove that the call writes them.
    bool first = true;
    bool anySelected = true;
    EXPECT_EQ(mL3->withGBusLines(first, anySelected), (QList<GBusLine*>{b}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(anySelected);
    b->setSelected(true);
    mL1->withGBusLines(first, anySelected);
    EXPECT_TRUE(first);
    EXPECT_FALSE(anySelected); // the selected line does not pass link 1
    EXPECT_FALSE(mL1->judgeIfMayCut());
}

TEST_F(BusLineItemTest, ConnectorsMarkTheLaneConnectorsOfPassingLines)
{
    buildRow();
    GBusLine* line = addLine(1, {mL1, mL2});
    mL1->mlGLane.at(0)->laneRecord()->actionType = gSpecialWords.getWord(QStringLiteral("公交专用道"));
    // The links' lists of lines are brought up to date before the connectors work out their marks.
    for (GLink* link : {mL1, mL2, mL3})
        link->withGBusLine();
    mC12->withGBusLine();
    GLaneConnector* busLane = mC12->gLaneConnectors().at(0);
    GLaneConnector* other = mC12->gLaneConnectors().at(1);
    EXPECT_TRUE(busLane->isBusLine());
    EXPECT_FALSE(busLane->isBusLineSelected());
    EXPECT_FALSE(other->isBusLine());
    line->setSelected(true);
    // Called again after the selection so that the marks take it in.
    mC12->withGBusLine();
    EXPECT_TRUE(busLane->isBusLineSelected());
    mC23->withGBusLine(); // link 3 has no line: everything cleared
    for (GLaneConnector* glc : mC23->gLaneConnectors()) {
        EXPECT_FALSE(glc->isBusLine());
        EXPECT_FALSE(glc->isBusLineSelected());
    }
}

TEST_F(BusLineItemTest, SceneListsFindsAndReleasesTheBusKinds)
{
    buildRow();
    GBusLine* line = addLine(5, {mL1, mL2});
    GBusStation* station = addStation(6, mL2, 160, line->record());
    EXPECT_EQ(mScene->mlGBusLine, (QList<GBusLine*>{line}));
    EXPECT_EQ(mScene->mlGBusStation, (QList<GBusStation*>{station}));
    EXPECT_EQ(mScene->findGBusLineByID(5), line);
    // Id 6 belongs to the station, so a lookup must go by kind as well as by id.
    EXPECT_EQ(mScene->findGBusLineByID(6), nullptr);
    EXPECT_EQ(mScene->findGBusStationByID(6), station);
    EXPECT_EQ(mScene->findItemById(5, NetItemType::GBusLineType), line);
    EXPECT_EQ(mScene->findItemById(6, NetItemType::GBusStationType), station);
    EXPECT_EQ(mScene->findItemById(6, NetItemType::GBusLineType), nullptr);
    // The y comes from the lane's centre line, since the station record's own y is just 0.
    EXPECT_EQ(mScene->identifyGBusStation(QPointF(160, mL2->mlGLane.first()->centerPoints()->first().y())), station);
    EXPECT_EQ(mScene->identifyGBusStation(QPointF(40, 80)), nullptr);
    // A new network: the scene deletes the stations before their links and the lines with
    // their records (the sanitizer build checks that nothing is touched twice).
    mScene->init();
    // From here line and station point to deleted items, so only the scene's lists are read.
    EXPECT_TRUE(mScene->mlGBusLine.isEmpty());
    EXPECT_TRUE(mScene->mlGBusStation.isEmpty());
}
