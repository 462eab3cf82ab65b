// Copies of the facility items inside the open network: each copy takes new ids, stands on the
// copied link, lane or connector, and leaves its source as it was; the selection copy takes them
// along, records them for undo and selects them.
#include <gtest/gtest.h>

#include <QGraphicsScene>

#include "CopyFacilityFixture.h"
#include "CopyTools.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "SelectionScene.h"

using namespace nettest;

namespace copy_facilities_test {

// Each facility copy is placed through the road copies the same CopyTools object has already made,
// so a test copies the roads first and keeps using that one object. The expected ids come from the
// source items: link 1 under most of the facilities, connector 3 under the queue counter, and 41
// to 46 for the facilities themselves.
class CopyFacilitiesTest : public CopyFacilityFixture
{
protected:
    // The links and the connector copied into the scene, as a copy run does first.
    void copyRoads(CopyTools& tools)
    {
        mA2 = tools.copyGLink(mA, gNet, QPointF(), true);
        mB2 = tools.copyGLink(mB, gNet, QPointF(), true);
        // The connector follows its two links, so both ends already have copies when it is made.
        mC2 = tools.copyGConnector(mC, gNet, QPointF(), false, true);
        ASSERT_TRUE(mA2 && mB2 && mC2);
    }
    // Null until copyRoads has run. The tests compare a facility copy's road with these pointers,
    // which shows that it stands on the copied item and not on an equal-looking source.
    GLink* mA2 = nullptr;
    GLink* mB2 = nullptr;
    GConnector* mC2 = nullptr;
};

} // namespace copy_facilities_test

using copy_facilities_test::CopyFacilitiesTest;

// For each kind the test checks three things separately: a fresh id, the road id stored in the
// record, and the item pointer the copy stands on. A copy could have one of them right and still
// refer to the source road through another.
TEST_F(CopyFacilitiesTest, EachKindTakesNewIdsAndStandsOnTheCopiedRoad)
{
    CopyTools tools;
    copyRoads(tools);
    // The new ids are handed out during the copy, so they are read back here instead of being
    // written as constants.
    const long newLink = mA2->id();
    const long newConnector = mC2->id();

    // The offset of (9, 9) is deliberately not zero: the station's distance along its link must
    // still equal the source's, so an offset that leaked into the position would show.
    GBusStation* station = tools.copyGBusStation(mStation, gNet, QPointF(9, 9), true);
    ASSERT_NE(station, nullptr);
    EXPECT_NE(station->id(), 41);
    EXPECT_EQ(station->record()->mpLink->linkID, newLink);
    EXPECT_EQ(station->gLink(), mA2);
    EXPECT_EQ(station->gLane(), mA2->mlGLane.at(0));
    EXPECT_EQ(station->distance(), mStation->distance()); // over its source: no offset
    EXPECT_TRUE(mScene->mlGBusStation.contains(station));

    GAccidentZone* accident = tools.copyGAccidentZone(mAccident, gNet, QPointF(), true);
    ASSERT_NE(accident, nullptr);
    EXPECT_NE(accident->id(), 42);
    EXPECT_EQ(accident->roadId(), newLink);
    EXPECT_EQ(accident->road(), static_cast<ISection*>(mA2));
    ASSERT_EQ(accident->record()->lanes.size(), 2);
    // Each lane entry repeats the id of its zone. The second entry is checked so that renumbering
    // only the first would not pass.
    EXPECT_EQ(accident->record()->lanes.at(1)->zoneId, accident->id());
    EXPECT_TRUE(mScene->mlCustomerItem.contains(accident));

    GRoadWorkZone* work = tools.copyGRoadWorkZone(mWork, gNet, QPointF(), true);
    ASSERT_NE(work, nullptr);
    EXPECT_NE(work->id(), 43);
    EXPECT_EQ(work->sectionId(), newLink);
    EXPECT_EQ(work->road(), static_cast<ISection*>(mA2));
    EXPECT_EQ(work->record()->lanes.first()->zoneId, work->id());
    EXPECT_TRUE(mScene->mlCustomerItem.contains(work));

    GVehicleDrivInfoCollector* collector = tools.copyGVehicleDrivInfoCollector(mCollector, gNet, QPointF(), true);
    ASSERT_NE(collector, nullptr);
    EXPECT_NE(collector->id(), 45);
    EXPECT_EQ(collector->record()->roadID, newLink);
    // The collector stands on the second lane, index 1, so a copy that fell back to the first lane
    // would fail here.
    EXPECT_EQ(collector->lane(), static_cast<ILane*>(mA2->mlGLane.at(1)));
    EXPECT_TRUE(collector->flags().testFlag(QGraphicsItem::ItemIsMovable));
    EXPECT_TRUE(mScene->mlGVehicleDrivInfoCollector.contains(collector));

    GVehicleQueueCounter* counter = tools.copyGVehicleQueueCounter(mCounter, gNet, QPointF(), true);
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(counter->id(), 46);
    // The counter is the one facility here on a connector, so its road id is compared with the
    // connector copy's id and not with the link's.
    EXPECT_EQ(counter->record()->roadID, newConnector);
    EXPECT_EQ(counter->section(), static_cast<ISection*>(mC2));
    EXPECT_TRUE(mScene->mlGVehicleQueueCounter.contains(counter));

    // The sources keep their ids and roads.
    EXPECT_EQ(mStation->record()->mpLink, mA->mpLink);
    // If a copy shared its lane entries with the source, renumbering them would show here as a
    // zone id other than 42.
    EXPECT_EQ(mAccident->record()->roadId, 1);
    EXPECT_EQ(mAccident->record()->lanes.first()->zoneId, 42);
    EXPECT_EQ(mWork->record()->roadID, 1);
    EXPECT_EQ(mCollector->record()->roadID, 1);
    EXPECT_EQ(mCounter->record()->roadID, 3);
}

// An area holds intervals and each interval holds vehicle types, with ids pointing back up. The
// copy must renumber all three levels and keep the back references consistent among themselves.
TEST_F(CopyFacilitiesTest, ReducedSpeedAreaItemCopyHasEntriesOfItsOwnAndIsAlwaysEntered)
{
    CopyTools tools;
    copyRoads(tools);
    GReduceSpeedArea* copy = tools.copyGReduceSpeedArea(mArea, gNet, QPointF(), false);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(mScene->mlGReduceSpeedArea.contains(copy)); // `add` false all the same
    EXPECT_EQ(copy->laneObject(), static_cast<ILaneObject*>(mA2->mlGLane.at(1)));
    ReduceSpeedArea* record = copy->record();
    EXPECT_NE(record->reduceSpeedAreaID, 44);
    EXPECT_EQ(record->roadID, mA2->id());
    ASSERT_EQ(record->intervals.size(), 2);
    for (int i = 0; i < 2; ++i) {
        ReduceSpeedInterval* interval = record->intervals.at(i);
        // The source ids ruled out run with the index: intervals 441 and 442, vehicle types 4401
        // and 4402 for i = 0 and 1.
        EXPECT_NE(interval->intervalID, 441 + i);
        ASSERT_EQ(interval->vehiTypes.size(), 1);
        ReduceSpeedVehiType* type = interval->vehiTypes.first();
        EXPECT_NE(type->reduceSpeedVehiTypeId, 4401 + i);
        EXPECT_EQ(type->reduceSpeedIntervalId, interval->intervalID);
        EXPECT_EQ(type->reduceSpeedAreaID, record->reduceSpeedAreaID);
    }
    // The source's own back reference still names interval 441, so the vehicle types were
    // duplicated and not renumbered in place.
    EXPECT_EQ(mArea->record()->intervals.at(0)->vehiTypes.first()->reduceSpeedIntervalId, 441);

    // On the connector: anchored on the lane connector joining the two numbered lanes.
    ReduceSpeedArea* onConnector = mArea->record();
    // This is the source's own record, edited in place, so the next two copies read the changed
    // values. Lane numbers count from 1 while lists count from 0: lanes 2 and 2 lead to the lane
    // connector at index 1.
    onConnector->roadID = 3;
    onConnector->laneNumber = 2;
    onConnector->toLaneNumber = 2;
    GReduceSpeedArea* second = tools.copyGReduceSpeedArea(mArea, gNet, QPointF(), true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->record()->roadID, mC2->id());
    EXPECT_EQ(second->laneObject(), static_cast<ILaneObject*>(mC2->gLaneConnectors().at(1)));
    // A lane number the copied connector's links do not have: nothing.
    onConnector->toLaneNumber = 3;
    // The road itself has a copy this time; the missing third lane alone makes the result null.
    EXPECT_EQ(tools.copyGReduceSpeedArea(mArea, gNet, QPointF(), true), nullptr);
}

// A fresh CopyTools has copied no roads, so no facility finds a road to stand on. Each call must
// return null and, as the counts at the end show for stations and zones, add nothing to the scene.
TEST_F(CopyFacilitiesTest, FacilitiesOfRoadsNotCopiedAreNotCopied)
{
    CopyTools tools;
    EXPECT_EQ(tools.copyGBusStation(mStation, gNet, QPointF(), true), nullptr);
    EXPECT_EQ(tools.copyGAccidentZone(mAccident, gNet, QPointF(), true), nullptr);
    EXPECT_EQ(tools.copyGRoadWorkZone(mWork, gNet, QPointF(), true), nullptr);
    EXPECT_EQ(tools.copyGReduceSpeedArea(mArea, gNet, QPointF(), true), nullptr);
    EXPECT_EQ(tools.copyGVehicleDrivInfoCollector(mCollector, gNet, QPointF(), true), nullptr);
    EXPECT_EQ(tools.copyGVehicleQueueCounter(mCounter, gNet, QPointF(), true), nullptr);
    EXPECT_EQ(mScene->mlGBusStation.size(), 1);
    EXPECT_EQ(mScene->mlCustomerItem.size(), 2);
}

// One call copies roads and facilities together. The test follows the result through the undo
// record, the scene's lists and the selection.
TEST_F(CopyFacilitiesTest, SelectionCopyTakesTheFacilitiesAlongShiftedRecordedAndSelected)
{
    SelectionScene selection;
    selection.mlGLink = {mA, mB};
    selection.mlGConnector = {mC};
    selection.mlGReduceSpeedArea = {mArea};
    selection.mlGVehicleDrivInfoCollector = {mCollector};
    selection.mlGVehicleQueueCounter = {mCounter};
    selection.mlGBusStation = {mStation};
    selection.mlCustomerItem = {mWork, mAccident};

    CopyTools tools;
    tools.copyNetByScene(&selection, QPointF(10, -5), true);

    // The whole copy is a single undo step, however many items it made.
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    QList<int> types;
    for (ModifiedItem* item : mScene->mlOneOper.first()->mlModifiedItem)
        types.append(item->miType);
    // Roads are recorded before the facilities that stand on them. The order is part of what is
    // tested, since the lists are compared element by element.
    EXPECT_EQ(types, (QList<int>{NetItemType::GLinkType, NetItemType::GLinkType, NetItemType::GConnectorType,
                                 NetItemType::GReduceSpeedAreaType, NetItemType::GVehicleDrivInfoCollecterType,
                                 NetItemType::GVehicleQueueCounterType, NetItemType::GBusStationType,
                                 NetItemType::GRoadWorkZoneType, NetItemType::GAccidentZoneType}));

    ASSERT_EQ(mScene->mlGBusStation.size(), 2);
    GBusStation* station = mScene->mlGBusStation.last();
    // The two link copies are appended in the order of the selection, mA then mB, so the copy of
    // mA is the last but one.
    GLink* linkCopy = mScene->mlGLink.at(mScene->mlGLink.size() - 2);
    EXPECT_EQ(station->gLink(), linkCopy);
    EXPECT_EQ(station->parentItem(), linkCopy);
    EXPECT_EQ(mScene->mlGReduceSpeedArea.size(), 2);
    EXPECT_EQ(mScene->mlGVehicleDrivInfoCollector.size(), 2);
    EXPECT_EQ(mScene->mlGVehicleQueueCounter.size(), 2);
    // Two zones were there before and two copies join them.
    EXPECT_EQ(mScene->mlCustomerItem.size(), 4);

    const QList<QGraphicsItem*> selected = mScene->scene()->selectedItems();
    // Nine copies are selected: two links, one connector and six facilities, matching the nine
    // recorded types.
    EXPECT_EQ(selected.size(), 9);
    EXPECT_TRUE(selected.contains(station));
    EXPECT_TRUE(selected.contains(mScene->mlCustomerItem.last()));
    EXPECT_FALSE(mStation->isSelected());
}

TEST_F(CopyFacilitiesTest, SelectionCopyWithoutItsLinksOrKeptOutOfTheSceneLeavesNothingBehind)
{
    {
        // The link under the facilities is not selected: none of them is copied.
        SelectionScene selection;
        // The station, collector and accident zone stand on mA, so selecting only mB leaves them
        // without a copied road.
        selection.mlGLink = {mB};
        selection.mlGBusStation = {mStation};
        selection.mlGVehicleDrivInfoCollector = {mCollector};
        selection.mlCustomerItem = {mAccident};
        CopyTools tools;
        tools.copyNetByScene(&selection, QPointF(1, 1), true);
        ASSERT_EQ(mScene->mlOneOper.size(), 1);
        EXPECT_EQ(mScene->mlOneOper.first()->mlModifiedItem.size(), 1); // the link only
        EXPECT_EQ(mScene->mlGBusStation.size(), 1);
        EXPECT_EQ(mScene->mlCustomerItem.size(), 2);
    }
    // Kept out of the scene: recorded, then freed with the link copies they stand on.
    SelectionScene selection;
    selection.mlGLink = {mA};
    selection.mlGBusStation = {mStation};
    selection.mlGVehicleDrivInfoCollector = {mCollector};
    selection.mlCustomerItem = {mWork};
    // Counted here and not written as a number, because the first part has already added a copy of
    // mB to the scene.
    const int links = mScene->mlGLink.size();
    CopyTools tools;
    // With the last argument false the scene's lists must end as they were, while the call above
    // with true added to them.
    tools.copyNetByScene(&selection, QPointF(1, 1), false);
    EXPECT_EQ(mScene->mlGLink.size(), links);
    EXPECT_EQ(mScene->mlGBusStation.size(), 1);
    EXPECT_EQ(mScene->mlGVehicleDrivInfoCollector.size(), 1);
    EXPECT_EQ(mScene->mlCustomerItem.size(), 2);
    EXPECT_FALSE(selection.mlGLink.isEmpty()); // the selection's lists are read, not changed
}
