// Bus lines, bus stations and reduced-speed areas leaving the scene and coming back: their
// single removals with the stops they park, their place in the link and connector cascades,
// the exact restore through the undo step, re-fitting after lanes and lane connectors were
// rebuilt, and Delete in the view.
#include <QKeyEvent>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "CopyTools.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GReduceSpeedArea.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "OneOper.h"
#include "ReduceSpeedArea.h"
#include "UndoEntries.h"
#include "ViewFixture.h"

using namespace nettest;

namespace bus_speed_removal_test {

using Entry = UndoEntry;

// The tests drive the scene's own remove and restore functions on one small network that SetUp
// builds anew for each test. Removal moves an item from a live list such as mlGBusStation to its
// mlRemoved counterpart, and the same pointers are compared after undo, so the members below must
// keep naming the objects SetUp created.
class BusSpeedRemovalTest : public NetItemFixture
{
protected:
    // Links 1 -> 2 -> 3 (two lanes each) joined lane to lane by connectors 12 and 23; bus line
    // 7 over all three with stops at station 71 (link 2) and 72 (link 3); reduced-speed area 81
    // on lane 2 of link 2 and 82 on the lane connector 1 -> 1 of connector 23.
    void SetUp() override
    {
        NetItemFixture::SetUp();
        gNet.config()->scale = 1;
        mL1 = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mL2 = addLink(2, {{110, 0, 0}, {210, 0, 0}}, {3.5, 3.5});
        mL3 = addLink(3, {{220, 0, 0}, {320, 0, 0}}, {3.5, 3.5});
        mC12 = addConnector(12, mL1, mL2, {{0, 0}, {1, 1}});
        mC23 = addConnector(23, mL2, mL3, {{0, 0}, {1, 1}});
        // The line has to exist before the stations, because addStation reads mLine to fill in the
        // stop and append it. Stops therefore lie in the order of the addStation calls: station 71
        // first, station 72 second.
        mLine = addLine(7, {mL1, mL2, mL3});
        // 160 is the middle of link 2, which runs from 110 to 210; 270 below is likewise the
        // middle of link 3.
        mS71 = addStation(71, mL2, 160);
        mS72 = addStation(72, mL3, 270);
        mA81 = addArea(81, 2, 2, 0);
        mA82 = addArea(82, 23, 1, 1);
        for (GLink* link : mScene->mlGLink)
            link->withGBusLine();
        for (GConnector* connector : mScene->mlGConnector)
            connector->withGBusLine();
    }
    // A bus line is put both in the scene's list and, through addItem, in the scene itself.
    // Stations and areas need no such second call here: they end up as children of a link or
    // connector, and a child item belongs to its parent's scene.
    GBusLine* addLine(long id, const QList<GLink*>& links)
    {
        auto* record = new BusLine();
        record->busLineID = id;
        for (GLink* link : links)
            record->mlLink.append(link->mpLink);
        auto* line = new GBusLine(record);
        mScene->addItemToList(line);
        mScene->addItem(line);
        return line;
    }
    // Places a station on lane 1 of the link, which is mlGLane.at(0), and gives mLine a stop
    // there. The stop refers to station, line and link by id, and its own id is ten times the
    // station's, so station 71 gets stop 710.
    GBusStation* addStation(long id, GLink* link, double centreX)
    {
        auto* record = new BusStation(link->mpLink, 1);
        record->busStationID = id;
        record->length = 20;
        record->x = centreX;
        auto* station = new GBusStation(record);
        mScene->addItemToList(station);
        auto* stop = new BusStationLine();
        stop->stationLineID = id * 10;
        stop->busStationID = id;
        stop->busLineID = mLine->record()->busLineID;
        stop->linkID = link->id();
        mLine->record()->mlStationLine.append(stop);
        return station;
    }
    // With toLane 0 the area lies on a lane and road is a link id: (81, 2, 2, 0) lands on
    // mlGLane.at(1) of link 2. With toLane above 0, road is a connector id and the two numbers
    // name the lanes joined: (82, 23, 1, 1) lands on the first lane connector of connector 23.
    GReduceSpeedArea* addArea(long id, long road, int lane, int toLane)
    {
        auto* record = new ReduceSpeedArea();
        record->reduceSpeedAreaID = id;
        record->roadID = road;
        record->laneNumber = lane;
        record->toLaneNumber = toLane;
        record->location = 20;
        record->areaLength = 10;
        auto* area = new GReduceSpeedArea(record);
        mScene->addItemToList(area);
        return area;
    }
    // Both accessors return references to the record's live lists, so a test that wants the state
    // from before a removal has to copy it. mlStationLine holds the stops in use, mlStationLine2
    // those parked by a removal.
    QList<BusStationLine*>& stops() { return mLine->record()->mlStationLine; }
    QList<BusStationLine*>& parkedStops() { return mLine->record()->mlStationLine2; }
    // The undo command of the main window.
    bool undo()
    {
        // A new CopyTools for every call is enough, since the steps to undo are kept in the
        // scene's mlOneOper. The result is false once no step is left.
        CopyTools tools;
        return tools.restoreIncrement();
    }

    GLink* mL1 = nullptr;
    GLink* mL2 = nullptr;
    GLink* mL3 = nullptr;
    GConnector* mC12 = nullptr;
    GConnector* mC23 = nullptr;
    GBusLine* mLine = nullptr;
    GBusStation* mS71 = nullptr;
    GBusStation* mS72 = nullptr;
    GReduceSpeedArea* mA81 = nullptr;
    GReduceSpeedArea* mA82 = nullptr;
};

} // namespace bus_speed_removal_test

using namespace bus_speed_removal_test;

// Checks the starting state the other tests build on: lane numbers count from 1 while mlGLane
// counts from 0, and an item's parent is the link or connector that carries its lane object.
TEST_F(BusSpeedRemovalTest, FixturePlacesEveryItemOnItsLaneObject)
{
    ASSERT_EQ(mS71->gLane(), mL2->mlGLane.at(0));
    // The cast turns the lane into the interface type laneObject() returns, so that both sides
    // compare as the same kind of pointer.
    ASSERT_EQ(mA81->laneObject(), static_cast<ILaneObject*>(mL2->mlGLane.at(1)));
    ASSERT_NE(mA82->laneObject(), nullptr);
    EXPECT_EQ(mA82->laneObject()->gtype(), NetItemType::GLaneConnectorType);
    EXPECT_EQ(mA82->parentItem(), mC23);
    EXPECT_EQ(mS71->parentItem(), mL2);
    EXPECT_EQ(mL2->mlWithGBusLine, QList<GBusLine*>{mLine});
    EXPECT_TRUE(mC23->gLaneConnectors().first()->isBusLine());
}

TEST_F(BusSpeedRemovalTest, LinkCascadeTakesLineStationAndAreasInOneRecordAndUndoPutsEverythingBack)
{
    // A copy, because the removal empties the list that stops() refers to. It later proves that
    // the same stop objects were parked and came back in the same order.
    const QList<BusStationLine*> stopsBefore = stops();
    // Kept to compare addresses after the undo: the areas must return to the very same lane and
    // lane connector, not to rebuilt ones.
    ILaneObject* lane81 = mA81->laneObject();
    ILaneObject* lane82 = mA82->laneObject();

    mScene->removeGLink(mL2, nullptr, true, false);

    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    // The order is part of the check. Items come before what carries them: area 82 before
    // connector 23, station 71 and area 81 before link 2, and both connectors before the link they
    // touch. Links 1 and 3 stay and have no entry.
    const std::vector<Entry> expected{{NetItemType::GBusLineType, 7},
                                      {NetItemType::GBusStationType, 71},
                                      {NetItemType::GReduceSpeedAreaType, 81},
                                      {NetItemType::GConnectorType, 12},
                                      {NetItemType::GReduceSpeedAreaType, 82},
                                      {NetItemType::GConnectorType, 23},
                                      {NetItemType::GLinkType, 2}};
    EXPECT_EQ(removedEntriesOf(mScene->mlOneOper.first()), expected);
    EXPECT_TRUE(mScene->mlGBusLine.isEmpty());
    EXPECT_EQ(mScene->mlRemovedGBusLine, QList<GBusLine*>{mLine});
    EXPECT_EQ(mScene->mlGBusStation, QList<GBusStation*>{mS72}); // on link 3: stays
    EXPECT_EQ(mScene->mlRemovedGBusStation, QList<GBusStation*>{mS71});
    EXPECT_TRUE(mScene->mlGReduceSpeedArea.isEmpty());
    // Compared as a set, since the order within the removed list is not what this test fixes.
    EXPECT_EQ(itemSet(mScene->mlRemovedGReduceSpeedArea), (QSet<GReduceSpeedArea*>{mA81, mA82}));
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mLine), static_cast<QGraphicsItem*>(mS71),
                                static_cast<QGraphicsItem*>(mA81), static_cast<QGraphicsItem*>(mA82)})
        EXPECT_EQ(item->scene(), nullptr);
    // The area must be detached as well as out of the scene: a graphics item deletes its children
    // when it is destroyed, so an area left under link 2 would share the link's fate.
    EXPECT_EQ(mA81->parentItem(), nullptr);
    // Every stop of the line is parked once; the other links forget the line.
    EXPECT_TRUE(stops().isEmpty());
    EXPECT_EQ(parkedStops(), stopsBefore);
    EXPECT_TRUE(mL1->mlWithGBusLine.isEmpty());
    EXPECT_TRUE(mL3->mlWithGBusLine.isEmpty());

    ASSERT_TRUE(undo());

    // The undo uses up the step instead of leaving it in the list or recording a new one.
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(mScene->mlGBusLine, QList<GBusLine*>{mLine});
    EXPECT_EQ(itemSet(mScene->mlGBusStation), (QSet<GBusStation*>{mS71, mS72}));
    EXPECT_EQ(itemSet(mScene->mlGReduceSpeedArea), (QSet<GReduceSpeedArea*>{mA81, mA82}));
    EXPECT_TRUE(mScene->mlRemovedGBusLine.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGBusStation.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGReduceSpeedArea.isEmpty());
    EXPECT_EQ(stops(), stopsBefore); // in their order
    EXPECT_TRUE(parkedStops().isEmpty());
    // Back under what carries them, on the same lane objects, shown.
    EXPECT_EQ(mS71->parentItem(), mL2);
    EXPECT_EQ(mS71->gLane(), mL2->mlGLane.at(0));
    EXPECT_EQ(mA81->parentItem(), mL2);
    EXPECT_EQ(mA81->laneObject(), lane81);
    EXPECT_EQ(mA82->parentItem(), mC23);
    EXPECT_EQ(mA82->laneObject(), lane82);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mLine), static_cast<QGraphicsItem*>(mS71),
                                static_cast<QGraphicsItem*>(mA81), static_cast<QGraphicsItem*>(mA82)}) {
        EXPECT_EQ(item->scene(), mScene->scene());
        EXPECT_TRUE(item->isVisible());
    }
    // The bus-line marks of links and lane connectors are there again.
    for (GLink* link : {mL1, mL2, mL3})
        EXPECT_EQ(link->mlWithGBusLine, QList<GBusLine*>{mLine});
    EXPECT_TRUE(mC12->gLaneConnectors().first()->isBusLine());
    EXPECT_TRUE(mC23->gLaneConnectors().first()->isBusLine());
}

TEST_F(BusSpeedRemovalTest, ConnectorRemovalTakesThePassingLineAndTheAreaOnItsLaneConnector)
{
    mScene->removeGConnector(mC23, nullptr, true, false);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(removedEntriesOf(mScene->mlOneOper.first()), (std::vector<Entry>{{NetItemType::GBusLineType, 7},
                                                                               {NetItemType::GReduceSpeedAreaType, 82},
                                                                               {NetItemType::GConnectorType, 23}}));
    EXPECT_EQ(mScene->mlGReduceSpeedArea, QList<GReduceSpeedArea*>{mA81}); // on a lane: stays
    // Connector 12 itself stays, but its lane connectors must lose the mark because the line that
    // passed them is gone.
    EXPECT_FALSE(mC12->gLaneConnectors().first()->isBusLine());

    ASSERT_TRUE(undo());
    EXPECT_EQ(mScene->mlGBusLine, QList<GBusLine*>{mLine});
    EXPECT_EQ(itemSet(mScene->mlGReduceSpeedArea), (QSet<GReduceSpeedArea*>{mA81, mA82}));
    EXPECT_EQ(mA82->parentItem(), mC23);
    EXPECT_TRUE(mC12->gLaneConnectors().first()->isBusLine());
}

// Removes an area, a station and the line one after another, then undoes them in reverse. The
// order of the table matters: the station goes before the line, so its stop is already parked when
// the line parks its own.
TEST_F(BusSpeedRemovalTest, SingleRemovalsRecordTheirOwnStepAndStopsComeBackWithTheirStation)
{
    BusStationLine* stop71 = stops().at(0);
    BusStationLine* stop72 = stops().at(1);
    const struct
    {
        std::function<void()> remove;
        NetWord::Id text;
        Entry entry;
    } cases[] = {
        {[&] { mScene->removeGReduceSpeedArea(mA81, nullptr, true); },
         NetWord::UndoRemoveReduceSpeedArea,
         {NetItemType::GReduceSpeedAreaType, 81}},
        {[&] { mScene->removeGBusStation(mS71, nullptr, true); },
         NetWord::UndoRemoveBusStation,
         {NetItemType::GBusStationType, 71}},
        {[&] { mScene->removeGBusLine(mLine, nullptr, true); },
         NetWord::UndoRemoveBusLine,
         {NetItemType::GBusLineType, 7}},
    };
    for (const auto& c : cases) {
        c.remove();
        ASSERT_FALSE(mScene->mlOneOper.isEmpty());
        EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[c.text]);
        // One entry per step: the stop parked with station 71 is not listed, and neither is
        // anything else that changed along with the removed item.
        EXPECT_EQ(removedEntriesOf(mScene->mlOneOper.last()), std::vector<Entry>{c.entry});
    }
    ASSERT_EQ(mScene->mlOneOper.size(), 3);
    // The station parked its stop; the line parked the rest, not the station's a second time.
    EXPECT_TRUE(stops().isEmpty());
    // Stop 71 was parked by the station and stop 72 added after it by the line. A repeated parking
    // would show here as a third element.
    EXPECT_EQ(parkedStops(), (QList<BusStationLine*>{stop71, stop72}));
    EXPECT_EQ(mA81->parentItem(), nullptr);

    // Undo of the line: its stop at the removed station waits for the station.
    ASSERT_TRUE(undo());
    EXPECT_EQ(mScene->mlGBusLine, QList<GBusLine*>{mLine});
    EXPECT_EQ(stops(), QList<BusStationLine*>{stop72});
    EXPECT_EQ(parkedStops(), QList<BusStationLine*>{stop71});
    // The second undo brings back station 71 and with it the waiting stop. Stop 72 is already in
    // the list by then, so the stops are compared as a set.
    ASSERT_TRUE(undo());
    EXPECT_TRUE(mScene->mlGBusStation.contains(mS71));
    EXPECT_EQ(mS71->parentItem(), mL2);
    EXPECT_EQ(itemSet(stops()), (QSet<BusStationLine*>{stop71, stop72}));
    EXPECT_TRUE(parkedStops().isEmpty());
    ASSERT_TRUE(undo());
    EXPECT_TRUE(mScene->mlGReduceSpeedArea.contains(mA81));
    EXPECT_EQ(mA81->parentItem(), mL2);
    // The three steps are used up, so a fourth undo reports that there was nothing to do.
    EXPECT_FALSE(undo());

    // Null and unknown ids.
    mScene->removeGBusLine(nullptr, nullptr, true);
    mScene->removeGBusStation(nullptr, nullptr, true);
    mScene->removeGReduceSpeedArea(nullptr, nullptr, true);
    // Removing null must not leave an empty step behind, which the user would meet as an undo
    // without effect.
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(mScene->restoreGBusLine(999), nullptr);
    EXPECT_EQ(mScene->restoreGBusStation(71), nullptr); // already back
    EXPECT_EQ(mScene->restoreGReduceSpeedArea(999), nullptr);
}

// The step is built by hand with items marked Added, so undoing it means removing them. Station 72
// and area 82 go while 71 and 81, which are not listed, stay.
TEST_F(BusSpeedRemovalTest, UndoOfAddedBusItemsTakesThemOutWithoutNewSteps)
{
    auto* oper = new OneOper(QStringLiteral("added"));
    oper->mlModifiedItem = {new ModifiedItem(NetItemType::GBusLineType, 7, ModifiedItem::Added),
                            new ModifiedItem(NetItemType::GBusStationType, 72, ModifiedItem::Added),
                            new ModifiedItem(NetItemType::GReduceSpeedAreaType, 82, ModifiedItem::Added),
                            new ModifiedItem(NetItemType::GReduceSpeedAreaType, 999, ModifiedItem::Added)};
    mScene->mlOneOper.append(oper);
    ASSERT_TRUE(undo());
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    // The undone step moves to mlOneOperAux as the same object, and the removals it causes add no
    // step to mlOneOper.
    EXPECT_EQ(mScene->mlOneOperAux, QList<OneOper*>{oper});
    EXPECT_EQ(oper->mlUndoneItem.size(), 4);
    EXPECT_TRUE(mScene->mlGBusLine.isEmpty());
    EXPECT_EQ(mScene->mlGBusStation, QList<GBusStation*>{mS71});
    EXPECT_EQ(mScene->mlGReduceSpeedArea, QList<GReduceSpeedArea*>{mA81});
    EXPECT_EQ(mScene->mlRemovedGBusLine, QList<GBusLine*>{mLine});
}

// Rebuilding replaces the lane items while stations and areas still refer to the old ones. The two
// removeItemsBy calls then find the new object by the record's lane numbers, and remove nothing as
// long as one is found.
TEST_F(BusSpeedRemovalTest, RebuiltLanesAndLaneConnectorsCarryTheItemsOver)
{
    GLane* oldFirst = mL2->mlGLane.at(0);
    mL2->buildGLanes(); // same records, new lane items
    ASSERT_NE(mL2->mlGLane.at(0), oldFirst);
    mScene->removeItemsByGLane();
    EXPECT_EQ(mS71->gLane(), mL2->mlGLane.at(0));
    EXPECT_EQ(mA81->laneObject(), static_cast<ILaneObject*>(mL2->mlGLane.at(1)));
    EXPECT_EQ(mScene->mlGBusStation.size(), 2);
    EXPECT_EQ(mScene->mlGReduceSpeedArea.size(), 2);

    // Fetched before the rebuild, while area 82 still has its old lane connector. After it the
    // pointer serves as an address to look for and is not dereferenced.
    GLaneConnector* oldGlc = GLaneConnector::iToGLaneConnector(mA82->laneObject()->castToLaneConnector());
    mC23->buildGLaneConnectors();
    ASSERT_FALSE(mC23->gLaneConnectors().contains(oldGlc));
    mScene->removeItemsByGLaneConnector();
    EXPECT_EQ(mA82->laneObject(), static_cast<ILaneObject*>(mC23->gLaneConnectors().first()));
    EXPECT_TRUE(mScene->mlRemovedGReduceSpeedArea.isEmpty());
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
}

// The counterpart of the test above: no lane object matches any more, so the same two calls take
// the items out of the scene, without an undo step.
TEST_F(BusSpeedRemovalTest, ItemsWhoseLaneObjectIsGoneLeaveUnrecorded)
{
    // Area 81 asks for lane 5, which link 2 does not have.
    mA81->record()->laneNumber = 5;
    mL2->buildGLanes();
    // The station's lane leaves the link for good, with the lane connector under area 82.
    mScene->removeGLane(mL2->mlGLane.at(0));
    // The connector joined lanes 0-0 and 1-1. Removing lane 0 of link 2 takes the first pair with
    // it and leaves one lane connector, so area 82, which asks for 1 -> 1, has nothing to lie on.
    ASSERT_EQ(mC23->gLaneConnectors().size(), 1);

    // Both passes run before the checks, because areas can lie on lanes, like 81, or on lane
    // connectors, like 82.
    mScene->removeItemsByGLane();
    mScene->removeItemsByGLaneConnector();
    EXPECT_EQ(mScene->mlRemovedGBusStation, QList<GBusStation*>{mS71});
    EXPECT_EQ(mS71->scene(), nullptr);
    EXPECT_EQ(itemSet(mScene->mlRemovedGReduceSpeedArea), (QSet<GReduceSpeedArea*>{mA81, mA82}));
    EXPECT_TRUE(mScene->mlGReduceSpeedArea.isEmpty());
    EXPECT_EQ(mScene->mlGBusStation, QList<GBusStation*>{mS72});
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
}

namespace bus_speed_removal_test {

// Here removal starts from a key event sent to the view instead of a call on the scene. The
// network is two links joined by one connector, with a bus line that has no stops, so a removal
// has no stops to park.
class BusSpeedDeleteKeyTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        gNet.config()->scale = 1;
        mLink = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mOther = addLink(2, {{110, 0, 0}, {210, 0, 0}}, {3.5});
        mConnector = addConnector(12, mLink, mOther, {{0, 0}});
        auto* lineRecord = new BusLine();
        lineRecord->busLineID = 5;
        lineRecord->mlLink = {mLink->mpLink, mOther->mpLink};
        mLine = new GBusLine(lineRecord);
        mScene->addItemToList(mLine);
        mScene->addItem(mLine);
        // The default constructor leaves link and lane to be set by hand, whereas the fixture
        // above passes them to the constructor.
        auto* stationRecord = new BusStation();
        stationRecord->busStationID = 6;
        stationRecord->mpLink = mLink->mpLink;
        stationRecord->laneNumber = 1;
        stationRecord->length = 20;
        stationRecord->x = 50;
        mStation = new GBusStation(stationRecord);
        mScene->addItemToList(mStation);
        auto* areaRecord = new ReduceSpeedArea();
        areaRecord->reduceSpeedAreaID = 8;
        areaRecord->roadID = 1;
        // Lane 2 exists on link 1 alone; link 2 of this network has a single lane.
        areaRecord->laneNumber = 2;
        areaRecord->location = 10;
        areaRecord->areaLength = 10;
        mArea = new GReduceSpeedArea(areaRecord);
        mScene->addItemToList(mArea);
        for (GLink* link : mScene->mlGLink)
            link->withGBusLine();
        for (GConnector* connector : mScene->mlGConnector)
            connector->withGBusLine();
    }
    // The view deletes its mpCurrentItem, so that is set first. The event is a key release, not a
    // press, and sendEvent delivers it before returning, so the result can be checked at once.
    void deleteKey(QGraphicsItem* target)
    {
        mView->mpCurrentItem = target;
        QKeyEvent event(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(mView.get(), &event);
    }

    GLink* mLink = nullptr;
    GLink* mOther = nullptr;
    GConnector* mConnector = nullptr;
    GBusLine* mLine = nullptr;
    GBusStation* mStation = nullptr;
    GReduceSpeedArea* mArea = nullptr;
};

} // namespace bus_speed_removal_test

// Deletes the area, the station and then the line, expecting one more step after each key. The
// line comes last so that the undo further down brings back exactly the line.
TEST_F(BusSpeedDeleteKeyTest, DeleteRemovesEachKindInAnUndoStepOfItsOwn)
{
    ASSERT_EQ(mLink->mlWithGBusLine, QList<GBusLine*>{mLine});
    ASSERT_TRUE(mConnector->gLaneConnectors().first()->isBusLine());
    const struct
    {
        QGraphicsItem* item;
        NetWord::Id text;
        Entry entry;
    } cases[] = {
        {mArea, NetWord::UndoRemoveReduceSpeedArea, {NetItemType::GReduceSpeedAreaType, 8}},
        {mStation, NetWord::UndoRemoveBusStation, {NetItemType::GBusStationType, 6}},
        {mLine, NetWord::UndoRemoveBusLine, {NetItemType::GBusLineType, 5}},
    };
    int steps = 0;
    for (const auto& c : cases) {
        deleteKey(c.item);
        // The counter is raised within the check, so the expected sizes are 1, 2 and 3. A Delete
        // that recorded nothing or two steps stops the test here, before last() is read.
        ASSERT_EQ(mScene->mlOneOper.size(), ++steps);
        EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[c.text]);
        EXPECT_EQ(removedEntriesOf(mScene->mlOneOper.last()), std::vector<Entry>{c.entry});
        EXPECT_EQ(c.item->scene(), nullptr);
    }
    EXPECT_TRUE(mScene->mlGReduceSpeedArea.isEmpty());
    EXPECT_TRUE(mScene->mlGBusStation.isEmpty());
    EXPECT_TRUE(mScene->mlGBusLine.isEmpty());
    // After the line the marks of links and lane connectors are gone.
    EXPECT_TRUE(mLink->mlWithGBusLine.isEmpty());
    EXPECT_FALSE(mConnector->gLaneConnectors().first()->isBusLine());

    // A run going on: Delete does nothing.
    CopyTools tools;
    ASSERT_TRUE(tools.restoreIncrement());
    mHost.host().setRunning(true);
    deleteKey(mLine);
    EXPECT_EQ(mScene->mlGBusLine, QList<GBusLine*>{mLine});
    // The running state is switched off again so that teardown does not start with a run going on.
    mHost.host().setRunning(false);
}
