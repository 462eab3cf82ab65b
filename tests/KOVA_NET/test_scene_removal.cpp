// Taking items out of the scene and putting them back: the cascade of a link (routes,
// departure points, guide arrows, plug-in items, connectors and their lane connectors) in one
// undo record and its exact restore, confirmation, the undo path of an added link, connector
// areas, lane removal, single removals and their errors, re-fitting after a lane rebuild, and
// the release and destruction of everything the scene holds; the script layer told of each item
// that leaves.
#include "NetItemFixture.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QMessageBox>
#include <QPointer>
#include <QSet>

#include <algorithm>

#include "ConnectorArea.h"
#include "CustomerGraphicsObject.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GBackgroundMap.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GRouting.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "KovaScriptHooks.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "OneOper.h"
#include "RoadItemFake.h"
#include "Routing.h"
#include "UndoEntries.h"

using namespace nettest;

namespace scene_removal_test {

constexpr int kRoutingCode = 65587;

using Entry = UndoEntry;

std::vector<Entry> entriesOf(const OneOper* oper)
{
    return removedEntriesOf(oper);
}

template <typename T> QSet<T*> asSet(const QList<T*>& list)
{
    return itemSet(list);
}

// A main view for the length of a test (the confirmation needs one).
class ViewScope
{
public:
    ViewScope() : mView(nullptr) { gpView = &mView; }
    ~ViewScope() { gpView = nullptr; }

private:
    GraphicsView mView;
};

class SceneRemovalTest : public NetItemFixture
{
protected:
    // a -> b -> c; a decision point on a with one route over all three; on b a departure
    // point, a guide arrow on its first lane and a road-work zone.
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mA = addLink(1, {{0, 0, 0}, {60, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mB = addLink(2, {{110, 0, 0}, {250, 0, 0}}, {3.5, 3.5});
        mC = addLink(3, {{260, 0, 0}, {350, 0, 0}}, {3.5, 3.5});
        for (GLink* link : {mA, mB, mC})
            mScene->cacheGLink(link);
        mAB = addConnector(12, mA, mB, {{0, 0}, {1, 1}});
        mBC = addConnector(23, mB, mC, {{0, 0}});
        for (GConnector* connector : {mAB, mBC})
            mScene->cacheGConnector(connector);
    }
    GDecisionPoint* addDecisionPoint()
    {
        auto* record = new DecisionPoint();
        record->deciPointID = 77;
        record->X = 50;
        record->Y = 0;
        record->mpLink = mA->mpLink;
        auto* routing = new Routing();
        routing->routingID = 501;
        routing->mllLink = {{mA->mpLink, mB->mpLink, mC->mpLink}};
        routing->mpDecisionPoint = record;
        record->mlRouting.append(routing);
        auto* point = new GDecisionPoint(record);
        mScene->mlGDecisionPoint.append(point);
        return point;
    }
    GDeparturePoint* addDeparturePoint(GLink* link, long id)
    {
        auto* record = new DeparturePoint();
        record->departurePointID = id;
        auto* point = new GDeparturePoint(link, record);
        mScene->addItemToList(point);
        return point;
    }
    GGuideArrow* addArrow(GLink* link, int lane, long id)
    {
        auto* record = new GuideArrow();
        record->guideArrowID = id;
        record->laneID = link->mlGLane.at(lane)->id();
        record->distToTerminal = 20;
        link->mlGLane.at(lane)->laneRecord()->mlGuideArrow.append(record);
        auto* arrow = new GGuideArrow(record, link->mlGLane.at(lane));
        mScene->addItemToList(arrow);
        return arrow;
    }
    RoadItem* addZone(ISection* road, long id, int type = NetItemType::GRoadWorkZoneType)
    {
        auto* zone = new RoadItem(type, id, road);
        mScene->addCustomerItem(zone);
        return zone;
    }

    // The undo step: every entry newest first, each through the restore of its kind.
    void undo(OneOper* oper)
    {
        for (int i = oper->mlModifiedItem.size() - 1; i >= 0; --i) {
            const ModifiedItem* item = oper->mlModifiedItem.at(i);
            switch (item->miType) {
            case NetItemType::GLinkType:
                EXPECT_NE(mScene->restoreGLink(item->mId), nullptr);
                break;
            case NetItemType::GConnectorType:
                EXPECT_NE(mScene->restoreGConnector(item->mId), nullptr);
                break;
            case NetItemType::GDecisionType:
                EXPECT_NE(mScene->restoreGDecisionPoint(item->mId), nullptr);
                break;
            case kRoutingCode:
                mScene->restoreGRouting(item->mId); // may be back with its decision point already
                break;
            case NetItemType::GDeparturePointType:
                EXPECT_NE(mScene->restoreGDeparturePoint(item->mId), nullptr);
                break;
            case NetItemType::GGuideArrowType:
                EXPECT_NE(mScene->restoreGGuideArrow(item->mId), nullptr);
                break;
            default:
                EXPECT_NE(mScene->restoreCustomerItem(item->miType, item->mId), nullptr);
                break;
            }
        }
    }

    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GLink* mC = nullptr;
    GConnector* mAB = nullptr;
    GConnector* mBC = nullptr;
};

// The addresses the object-gone hook was called with while a HookRecorder lives (the script
// layer's hook, replaced for the test).
std::vector<const void*> gGoneObjects;

class HookRecorder
{
public:
    HookRecorder()
    {
        gGoneObjects.clear();
        mPrevious = KovaScriptHooks::gObjectGone.exchange([](const void* object) { gGoneObjects.push_back(object); });
    }
    ~HookRecorder() { KovaScriptHooks::gObjectGone.store(mPrevious); }
    // True when the hook saw the object at the address of the interface it is handed out as.
    template <typename Interface> static bool saw(Interface* object)
    {
        return std::count(gGoneObjects.begin(), gGoneObjects.end(), static_cast<const void*>(object)) > 0;
    }

private:
    KovaScriptHooks::ObjectGoneFn mPrevious = nullptr;
};

} // namespace scene_removal_test

using namespace scene_removal_test;

TEST_F(SceneRemovalTest, LinkRemovalIsOneUndoRecordAndItsUndoRestoresEveryItemAndRelation)
{
    GDecisionPoint* point = addDecisionPoint();
    ASSERT_EQ(point->mlGRouting.size(), 1);
    GRouting* route = point->mlGRouting.first();
    GDeparturePoint* departure = addDeparturePoint(mB, 9);
    GGuideArrow* arrow = addArrow(mB, 0, 31);
    RoadItem* zone = addZone(mB, 40);
    RoadItem* elsewhere = addZone(mC, 41);
    mScene->mlGLane = mA->mlGLane + mB->mlGLane + mC->mlGLane;

    const auto links = asSet(mScene->mlGLink);
    const auto connectors = asSet(mScene->mlGConnector);
    const auto laneConnectors = asSet(mScene->mlGLaneConnector);
    const auto routings = asSet(mScene->mlGRouting);
    const auto lanes = asSet(mScene->mlGLane);
    const auto customers = asSet(mScene->mlCustomerItem);
    const QList<Routing*> routingRecords = point->mpDecisionPoint->mlRouting;
    const int laneRecords = mB->mpLink->mlLane.size();

    mScene->removeGLink(mB, nullptr, true, false);

    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    OneOper* oper = mScene->mlOneOper.first();
    EXPECT_EQ(oper->msName, gNetWords[NetWord::UndoRemoveLink]);
    const std::vector<Entry> expected{{kRoutingCode, 501},
                                      {NetItemType::GGuideArrowType, 31},
                                      {NetItemType::GDeparturePointType, 9},
                                      {NetItemType::GRoadWorkZoneType, 40},
                                      {NetItemType::GConnectorType, 12},
                                      {NetItemType::GConnectorType, 23},
                                      {NetItemType::GLinkType, 2}};
    EXPECT_EQ(entriesOf(oper), expected);
    EXPECT_TRUE(kovatest::testHost().gui().mlMessageBoxes.isEmpty()); // a recorded removal is not confirmed

    // Out of every live list and the toolkit scene, once in the removal lists.
    EXPECT_EQ(mScene->mlGLink, (QList<GLink*>{mA, mC}));
    EXPECT_EQ(mScene->mlRemovedGLink, QList<GLink*>{mB});
    EXPECT_EQ(mScene->findGLinkByLinkID(2), nullptr);
    EXPECT_EQ(mB->scene(), nullptr);
    EXPECT_TRUE(mScene->mlGConnector.isEmpty());
    EXPECT_EQ(asSet(mScene->mlRemovedGConnector), connectors);
    EXPECT_EQ(mScene->findGConnectorByConnID(12), nullptr);
    EXPECT_TRUE(mScene->mlGLaneConnector.isEmpty());
    EXPECT_EQ(asSet(mScene->mlRemovedGLaneConnector), laneConnectors);
    EXPECT_EQ(mAB->gLaneConnectors().size(), 2); // a connector keeps its own lane connectors
    EXPECT_TRUE(mA->mlToGConnector.isEmpty());
    EXPECT_TRUE(mC->mlFromGConnector.isEmpty());
    EXPECT_TRUE(mScene->mlGRouting.isEmpty());
    EXPECT_EQ(mScene->mlRemovedGRouting, QList<GRouting*>{route});
    EXPECT_TRUE(point->mlGRouting.isEmpty());
    EXPECT_TRUE(point->mpDecisionPoint->mlRouting.isEmpty());
    EXPECT_EQ(mScene->mlGDecisionPoint, QList<GDecisionPoint*>{point}); // on a, not on b
    EXPECT_EQ(mScene->mlRemovedGDeparturePoint, QList<GDeparturePoint*>{departure});
    EXPECT_EQ(mScene->mlRemovedGGuideArrow, QList<GGuideArrow*>{arrow});
    EXPECT_EQ(mScene->mlCustomerItem, QList<CustomerGraphicsObject*>{elsewhere});
    EXPECT_EQ(mScene->mlRemovedCustomerItem, QList<CustomerGraphicsObject*>{zone});
    EXPECT_FALSE(mScene->mhCustomerItemOnRoad.contains(mB));
    EXPECT_EQ(mScene->mlGLane.size(), lanes.size()); // lanes stay listed, they go with their link

    undo(oper);

    EXPECT_EQ(asSet(mScene->mlGLink), links);
    EXPECT_EQ(mScene->findGLinkByLinkID(2), mB);
    EXPECT_EQ(mB->scene(), mScene->scene());
    EXPECT_TRUE(mB->isVisible());
    EXPECT_EQ(asSet(mScene->mlGConnector), connectors);
    EXPECT_EQ(mScene->findGConnectorByConnID(23), mBC);
    EXPECT_EQ(asSet(mScene->mlGLaneConnector), laneConnectors);
    for (GLaneConnector* glc : mScene->mlGLaneConnector) {
        EXPECT_EQ(glc->scene(), mScene->scene());
        // Under its connector, or the junction area the re-fitted links put the connector in.
        GConnector* connector = glc->gConnector();
        EXPECT_TRUE(glc->parentItem() == connector ||
                    (connector->mpGConnectorArea && glc->parentItem() == connector->mpGConnectorArea));
    }
    EXPECT_EQ(mA->mlToGConnector, QList<GConnector*>{mAB});
    EXPECT_EQ(mB->mlFromGConnector, QList<GConnector*>{mAB});
    EXPECT_EQ(mB->mlToGConnector, QList<GConnector*>{mBC});
    EXPECT_EQ(mC->mlFromGConnector, QList<GConnector*>{mBC});
    EXPECT_EQ(asSet(mScene->mlGRouting), routings);
    EXPECT_EQ(point->mlGRouting, QList<GRouting*>{route});
    ASSERT_EQ(point->mpDecisionPoint->mlRouting.size(), routingRecords.size());
    EXPECT_EQ(point->mpDecisionPoint->mlRouting.first()->routingID, 501);
    EXPECT_EQ(mScene->mlGDeparturePoint, QList<GDeparturePoint*>{departure});
    EXPECT_EQ(mScene->findGGuideArrowById(31), arrow);
    EXPECT_EQ(asSet(mScene->mlCustomerItem), customers);
    EXPECT_EQ(mB->mpLink->mlLane.size(), laneRecords);
    EXPECT_EQ(mScene->netSelf()->getLinkById(2), mB->mpLink);
    EXPECT_EQ(gNet.getConnectorById(12), mAB->connectorRecord());
    for (const auto* removed : {&mScene->mlRemovedGLink})
        EXPECT_TRUE(removed->isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGConnector.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGLaneConnector.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGRouting.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGDeparturePoint.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGGuideArrow.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.isEmpty());
    // Nothing left to restore a second time.
    EXPECT_EQ(mScene->restoreGLink(2), nullptr);
    EXPECT_EQ(mScene->restoreGConnector(12), nullptr);
}

TEST_F(SceneRemovalTest, DecisionPointOnTheRemovedLinkComesFirstWithItsRoutesAndIsRestoredWithThem)
{
    GDecisionPoint* point = addDecisionPoint();
    GRouting* route = point->mlGRouting.first();
    mScene->removeGLink(mA, nullptr, true, false);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    const std::vector<Entry> expected{{kRoutingCode, 501},
                                      {NetItemType::GDecisionType, 77},
                                      {kRoutingCode, 501}, // the link's own routes again
                                      {NetItemType::GConnectorType, 12},
                                      {NetItemType::GLinkType, 1}};
    EXPECT_EQ(entriesOf(mScene->mlOneOper.first()), expected);
    EXPECT_EQ(mScene->mlRemovedGRouting, QList<GRouting*>{route}); // once
    EXPECT_EQ(mA->mpGDecisionPoint, nullptr);

    undo(mScene->mlOneOper.first());
    EXPECT_EQ(mScene->mlGDecisionPoint, QList<GDecisionPoint*>{point});
    EXPECT_EQ(mScene->mlGRouting, QList<GRouting*>{route});
    EXPECT_EQ(point->mlGRouting, QList<GRouting*>{route});
    EXPECT_EQ(point->mpDecisionPoint->mlRouting.size(), 1); // no second record for the route
}

TEST_F(SceneRemovalTest, UnrecordedRemovalAsksFirstAndOnlyYesRemoves)
{
    const struct
    {
        const char* name;
        bool withView;
        QJsonObject config;
        int answer;
        bool removed;
        int questions;
    } cases[] = {
        {"no view: not removed, nobody asked", false, {}, QMessageBox::Yes, false, 0},
        {"answered Yes", true, {}, QMessageBox::Yes, true, 1},
        {"answered No", true, {}, QMessageBox::No, false, 1},
        {"pop-ups forbidden: removed unasked", true, {{"__allowspopup", false}}, QMessageBox::No, true, 0},
        {"pop-ups forbidden, no view", false, {{"__allowspopup", false}}, QMessageBox::No, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kovatest::testHost().reset();
        kovatest::testHost().setConfig(c.config);
        kovatest::testHost().gui().mAnswer = c.answer;
        std::unique_ptr<ViewScope> view(c.withView ? new ViewScope() : nullptr);
        mScene->removeGConnector(mBC, nullptr, false, true);
        EXPECT_EQ(mScene->mlRemovedGConnector.contains(mBC), c.removed);
        EXPECT_EQ(mScene->mlGConnector.contains(mBC), !c.removed);
        EXPECT_TRUE(mScene->mlOneOper.isEmpty());
        const auto& boxes = kovatest::testHost().gui().mlMessageBoxes;
        ASSERT_EQ(boxes.size(), c.questions);
        if (!boxes.isEmpty()) {
            EXPECT_EQ(boxes.first().title, gNetWords[NetWord::HintTitle]);
            EXPECT_EQ(boxes.first().text, gNetWords[NetWord::AskRemoveConnector]);
        }
        if (c.removed)
            mScene->restoreGConnector(23);
    }
    // The link's own question.
    kovatest::testHost().reset();
    kovatest::testHost().gui().mAnswer = QMessageBox::No;
    ViewScope view;
    mScene->removeGLink(mC, nullptr, false, true);
    ASSERT_EQ(kovatest::testHost().gui().mlMessageBoxes.size(), 1);
    EXPECT_EQ(kovatest::testHost().gui().mlMessageBoxes.first().text, gNetWords[NetWord::AskRemoveLink]);
    EXPECT_TRUE(mScene->mlGLink.contains(mC));
}

TEST_F(SceneRemovalTest, UnrecordedLinkRemovalStillRecordsEachConnectorButTheUndoOfAnAddedLinkRecordsNone)
{
    mScene->removeGLink(mB, nullptr, false, false);
    ASSERT_EQ(mScene->mlOneOper.size(), 2);
    for (OneOper* oper : mScene->mlOneOper)
        EXPECT_EQ(oper->msName, gNetWords[NetWord::UndoRemoveConnector]);
    EXPECT_EQ(entriesOf(mScene->mlOneOper.at(0)), (std::vector<Entry>{{NetItemType::GConnectorType, 12}}));
    EXPECT_EQ(entriesOf(mScene->mlOneOper.at(1)), (std::vector<Entry>{{NetItemType::GConnectorType, 23}}));

    mScene->releaseOperInfo();
    mScene->restoreGLink(2);
    mScene->restoreGConnector(12);
    mScene->restoreGConnector(23);
    mScene->removeGLinkUndoingAdd(mB);
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_EQ(asSet(mScene->mlRemovedGConnector), (QSet<GConnector*>{mAB, mBC}));
    EXPECT_EQ(mScene->mlRemovedGLink, QList<GLink*>{mB});
}

TEST_F(SceneRemovalTest, ConnectorRemovalTakesItOutOfItsAreaAndLeavesAnEmptyArea)
{
    auto* areaRecord = new ConnectorArea();
    areaRecord->connAreaId = 4;
    areaRecord->mlMember.append(mAB->connectorRecord());
    mAB->connectorRecord()->connAreaId = 4;
    mAB->connectorRecord()->mpUserData = areaRecord;
    auto* area = new GConnectorArea(areaRecord);
    mScene->mlGConnectorArea.append(area);
    mScene->addItem(area);
    area->addGConnector(mAB);
    mAB->mpGConnectorArea = area;
    ASSERT_EQ(mAB->gLaneConnectors().first()->parentItem(), area);

    mScene->removeGConnector(mAB, nullptr, true, false);
    EXPECT_EQ(mScene->mlGConnectorArea, QList<GConnectorArea*>{area});
    EXPECT_TRUE(area->gConnectors().isEmpty());
    EXPECT_TRUE(areaRecord->mlMember.isEmpty());
    EXPECT_EQ(mAB->connectorRecord()->connAreaId, 0);
    EXPECT_EQ(mAB->mpGConnectorArea, area); // the item keeps its pointer
    for (GLaneConnector* glc : mAB->gLaneConnectors())
        EXPECT_EQ(glc->parentItem(), mAB);
    // The scene frees the area's record with the area.
}

TEST_F(SceneRemovalTest, LaneRemovalTakesItsLaneConnectorsAndAConnectorLeftWithoutAny)
{
    mScene->mlGLane = mA->mlGLane + mB->mlGLane + mC->mlGLane;
    GLane* lane = mB->mlGLane.first();
    QPointer<GLane> watch(lane);
    GLaneConnector* intoLane = mAB->gLaneConnectors().at(0);
    QPointer<GLaneConnector> watchIntoLane(intoLane);
    LaneConnector* intoLaneRecord = intoLane->laneConnectorRecord();

    mScene->removeGLane(lane);
    mScene->removeGLane(lane); // a second time changes nothing

    EXPECT_EQ(mScene->mlRemovedGLane, QList<GLane*>{lane});
    EXPECT_EQ(mB->mlGLane.size(), 1);
    EXPECT_EQ(mB->mpLink->mlLane.size(), 1);
    // The record waits, once, with the network's other parked records.
    EXPECT_EQ(Net::mlLaneTemp, QList<Lane*>{lane->laneRecord()});
    EXPECT_EQ(lane->scene(), nullptr);
    EXPECT_EQ(lane->parentItem(), nullptr);
    EXPECT_EQ(mAB->gLaneConnectors().size(), 1);
    EXPECT_FALSE(mAB->connectorRecord()->mlLaneConnector.contains(intoLaneRecord));
    EXPECT_TRUE(mScene->mlRemovedGLaneConnector.contains(intoLane));
    EXPECT_TRUE(mScene->mlGConnector.contains(mAB));
    // b -> c used only this lane: the connector went too, unrecorded.
    EXPECT_EQ(mScene->mlRemovedGConnector, QList<GConnector*>{mBC});
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());

    // Released: the detached lane and the lane connector with its record are freed once.
    mScene->releaseItems();
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(watchIntoLane.isNull());
}

TEST_F(SceneRemovalTest, SingleRemovalsRecordOnceAndIgnoreWhatIsNotThere)
{
    GDecisionPoint* point = addDecisionPoint();
    // Recorded: the routes before the point, in one record.
    mScene->removeGDecisionPoint(point, nullptr, true);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.first()->msName, gNetWords[NetWord::UndoRemoveDecisionPoint]);
    EXPECT_EQ(entriesOf(mScene->mlOneOper.first()),
              (std::vector<Entry>{{kRoutingCode, 501}, {NetItemType::GDecisionType, 77}}));
    mScene->releaseOperInfo();
    // The point no longer lists its routes: they come back through their own entries.
    EXPECT_NE(mScene->restoreGDecisionPoint(77), nullptr);
    EXPECT_TRUE(mScene->mlGRouting.isEmpty());
    EXPECT_NE(mScene->restoreGRouting(501), nullptr);
    EXPECT_EQ(point->mlGRouting.size(), 1);
    // Not recorded: neither the point nor its routes.
    mScene->removeGDecisionPoint(point, nullptr, false);
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());

    // Twice: once in the removal list; an item out of its list is still moved and recorded.
    GDeparturePoint* departure = addDeparturePoint(mA, 5);
    mScene->removeGDeparturePoint(departure, nullptr, false);
    mScene->removeGDeparturePoint(departure, nullptr, true);
    EXPECT_EQ(mScene->mlRemovedGDeparturePoint, QList<GDeparturePoint*>{departure});
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(entriesOf(mScene->mlOneOper.first()), (std::vector<Entry>{{NetItemType::GDeparturePointType, 5}}));

    // Null items and unknown ids.
    mScene->removeGRouting(nullptr, nullptr, true);
    mScene->removeGLink(nullptr, nullptr, true, true);
    mScene->removeGConnector(nullptr, nullptr, true, true);
    mScene->removeGLane(nullptr);
    EXPECT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->restoreGLink(999), nullptr);
    EXPECT_EQ(mScene->restoreGGuideArrow(999), nullptr);
    EXPECT_EQ(mScene->restoreCustomerItem(NetItemType::GRoadWorkZoneType, 999), nullptr);
}

TEST_F(SceneRemovalTest, CustomerItemsAreRemovedOnlyFromTheLiveListAndRecordedByKind)
{
    RoadItem* limited = addZone(mA, 6, NetItemType::GLimitedZoneType);
    RoadItem* accident = addZone(mA, 7, NetItemType::GAccidentZoneType);
    auto* future = new RoadItem(NetItemType::GRoadWorkZoneType, 8, mA);
    mScene->mlFutureCustomerItem.append(future);

    mScene->removeCustomerItem(future, nullptr, true); // only in the future list: nothing
    EXPECT_EQ(mScene->mlFutureCustomerItem, QList<CustomerGraphicsObject*>{future});
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.isEmpty());

    mScene->removeCustomerItem(limited, nullptr, true); // no undo text for a limited zone
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_FALSE(limited->isVisible());
    mScene->restoreCustomerItem(NetItemType::GLimitedZoneType, 6);
    auto* oper = new OneOper(QStringLiteral("edit"));
    mScene->mlOneOper.append(oper);
    mScene->removeCustomerItem(limited, oper, false);
    mScene->removeCustomerItem(accident, nullptr, true);
    EXPECT_EQ(entriesOf(oper), (std::vector<Entry>{{NetItemType::GLimitedZoneType, 0}}));
    ASSERT_EQ(mScene->mlOneOper.size(), 2);
    EXPECT_EQ(mScene->mlOneOper.at(1)->msName, gNetWords[NetWord::UndoRemoveAccidentZone]);
    EXPECT_EQ(entriesOf(mScene->mlOneOper.at(1)), (std::vector<Entry>{{NetItemType::GAccidentZoneType, 7}}));

    // After a run the future items come back half transparent.
    mScene->restoreFutureCustormerItem();
    EXPECT_TRUE(mScene->mlFutureCustomerItem.isEmpty());
    EXPECT_TRUE(mScene->mlCustomerItem.contains(future));
    EXPECT_TRUE(future->isVisible());
    EXPECT_DOUBLE_EQ(future->opacity(), 0.5);
    EXPECT_EQ(future->scene(), mScene->scene());
}

TEST_F(SceneRemovalTest, LaneBoundItemsFollowRebuiltLanesAndLeaveWhenTheirLaneIsGone)
{
    mScene->mlGLane = mA->mlGLane + mB->mlGLane + mC->mlGLane;
    GGuideArrow* onSecond = addArrow(mB, 1, 31);
    GGuideArrow* onFirst = addArrow(mA, 0, 32);
    RoadItem* zone = addZone(mB, 40);
    GLane* oldSecond = mB->mlGLane.at(1);

    mB->buildGLanes(); // same records, new lane items
    ASSERT_NE(mB->mlGLane.at(1), oldSecond);
    mScene->removeItemsByGLane();
    EXPECT_EQ(onSecond->gLane(), mB->mlGLane.at(1));
    EXPECT_EQ(onSecond->gLane()->id(), 22);
    EXPECT_EQ(onFirst->gLane(), mA->mlGLane.at(0));
    EXPECT_EQ(mScene->mlGGuideArrow.size(), 2);
    EXPECT_TRUE(mScene->mlRemovedGGuideArrow.isEmpty());
    EXPECT_EQ(zone->mAdjusted, 1);

    // The lane is gone: the arrow leaves, unrecorded.
    mScene->removeGLane(mA->mlGLane.at(0));
    mScene->removeItemsByGLane();
    EXPECT_EQ(mScene->mlGGuideArrow, QList<GGuideArrow*>{onSecond});
    EXPECT_EQ(mScene->mlRemovedGGuideArrow, QList<GGuideArrow*>{onFirst});
    EXPECT_EQ(onFirst->scene(), nullptr);
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    mScene->removeItemsByGLaneConnector();
    EXPECT_EQ(zone->mAdjusted, 3);
}

TEST_F(SceneRemovalTest, ReleaseEmptiesEveryListAndDeletesLiveAndRemovedItemsOnce)
{
    GDecisionPoint* point = addDecisionPoint();
    QPointer<GRouting> route(point->mlGRouting.first());
    QPointer<GDecisionPoint> watchPoint(point);
    QPointer<GDeparturePoint> departure(addDeparturePoint(mB, 9));
    QPointer<GGuideArrow> arrow(addArrow(mC, 0, 31));
    QPointer<RoadItem> zone(addZone(mB, 40));
    QPointer<RoadItem> plugIn(addZone(mA, 41, CustomerGraphicsObject::DefaultItemType));
    auto* future = new RoadItem(NetItemType::GRoadWorkZoneType, 42, mA);
    QPointer<RoadItem> watchFuture(future);
    mScene->mlFutureCustomerItem.append(future);
    QPointer<GLink> a(mA), b(mB), c(mC);
    QPointer<GConnector> ab(mAB), bc(mBC);
    QList<QPointer<GLaneConnector>> laneConnectors;
    for (GLaneConnector* glc : mScene->mlGLaneConnector)
        laneConnectors.append(glc);
    mScene->mlGLane = mA->mlGLane + mB->mlGLane + mC->mlGLane;

    mScene->removeGLink(mB, nullptr, true, false);          // some removed, some live
    mScene->mlOneOperAux.append(mScene->mlOneOper.first()); // also on the undone list
    mScene->mlOneOperAux.append(new OneOper(QStringLiteral("undone"), new ModifiedItem(1, 2, 0)));

    mScene->releaseOperInfo();
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_TRUE(mScene->mlOneOperAux.isEmpty());

    mScene->releaseItems();
    for (const auto* list : {&mScene->mlGLink, &mScene->mlRemovedGLink})
        EXPECT_TRUE(list->isEmpty());
    EXPECT_TRUE(mScene->mlGConnector.isEmpty() && mScene->mlRemovedGConnector.isEmpty());
    EXPECT_TRUE(mScene->mlGLaneConnector.isEmpty() && mScene->mlRemovedGLaneConnector.isEmpty());
    EXPECT_TRUE(mScene->mlGLane.isEmpty() && mScene->mlRemovedGLane.isEmpty());
    EXPECT_TRUE(mScene->mlGRouting.isEmpty() && mScene->mlRemovedGRouting.isEmpty());
    EXPECT_TRUE(mScene->mlGDecisionPoint.isEmpty() && mScene->mlRemovedGDecisionPoint.isEmpty());
    EXPECT_TRUE(mScene->mlGDeparturePoint.isEmpty() && mScene->mlRemovedGDeparturePoint.isEmpty());
    EXPECT_TRUE(mScene->mlGGuideArrow.isEmpty() && mScene->mlRemovedGGuideArrow.isEmpty());
    EXPECT_TRUE(mScene->mlCustomerItem.isEmpty() && mScene->mlRemovedCustomerItem.isEmpty());
    EXPECT_TRUE(mScene->mlFutureCustomerItem.isEmpty());
    EXPECT_EQ(mScene->cachedGLinkCount(), 0);
    EXPECT_EQ(mScene->cachedGConnectorCount(), 0);
    EXPECT_TRUE(route.isNull() && watchPoint.isNull() && departure.isNull() && arrow.isNull());
    EXPECT_TRUE(zone.isNull() && plugIn.isNull() && watchFuture.isNull());
    EXPECT_TRUE(a.isNull() && b.isNull() && c.isNull() && ab.isNull() && bc.isNull());
    for (const auto& glc : laneConnectors)
        EXPECT_TRUE(glc.isNull());
    EXPECT_EQ(mScene->restoreGLink(2), nullptr);
    // Only the scene's own furniture is left in the toolkit scene.
    for (QGraphicsItem* item : mScene->scene()->items())
        EXPECT_TRUE(item == mScene->backgroundMap() || item == mScene->mpItemGroup);
}

TEST_F(SceneRemovalTest, SceneEndsCleanWithOrWithoutTheReleaseFirst)
{
    for (bool releaseFirst : {true, false}) {
        SCOPED_TRACE(releaseFirst);
        auto scene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        GraphicsScene* previous = gpScene;
        gpScene = scene.get();
        auto* link = new GLink(mA->mpLink);
        QPointer<GLink> watch(link);
        scene->addGLinkWithLocker(link);
        scene->removeGLink(link, nullptr, true, false);
        auto* zone = new RoadItem(NetItemType::GAccidentZoneType, 3, nullptr);
        QPointer<RoadItem> watchZone(zone);
        scene->addCustomerItem(zone);
        if (releaseFirst) {
            scene->releaseSelf();
            GraphicsScene::releaseBackupInfo();
            EXPECT_TRUE(watch.isNull());
            EXPECT_EQ(scene->mlOneOper.size(), 1); // the history is released on its own
            scene->releaseOperInfo();
        }
        gpScene = previous;
        scene.reset();
        EXPECT_TRUE(watch.isNull());
        EXPECT_TRUE(watchZone.isNull());
    }
}

TEST_F(SceneRemovalTest, ForwardingIsSafeWithoutAToolkitScene)
{
    GraphicsScene listsOnly(GraphicsScene::ListsOnly);
    EXPECT_TRUE(listsOnly.sceneRect().isNull());
    EXPECT_TRUE(listsOnly.selectedItems().isEmpty());
    listsOnly.setItemIndexMethod(QGraphicsScene::NoIndex);
    listsOnly.removeItems();
    listsOnly.removeTrafficLightMainline(nullptr);
    listsOnly.removeTrafficLight(nullptr);
    listsOnly.releaseSelf();
    EXPECT_EQ(listsOnly.scene(), nullptr);

    mAB->setSelected(true);
    mScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    EXPECT_EQ(mScene->scene()->itemIndexMethod(), QGraphicsScene::NoIndex);
    mScene->removeItems();
    EXPECT_EQ(mAB->scene(), nullptr);
    EXPECT_FALSE(mAB->isSelected());
    EXPECT_EQ(mAB->gLaneConnectors().first()->parentItem(), mAB); // children stay with their parent
    EXPECT_EQ(mScene->backgroundMap()->scene(), mScene->scene());
    EXPECT_EQ(mScene->mlGConnector.size(), 2); // the lists stay
}

// Items parked for undo are not destroyed, so their destructors do not tell the script layer:
// the removal does, for the item and everything that leaves with it, at the address of each
// interface; an undo announces nothing (the restored item gets a new script object then).
TEST_F(SceneRemovalTest, EveryItemLeavingWithALinkIsAnnouncedToTheScriptLayer)
{
    GDecisionPoint* point = addDecisionPoint();
    GRouting* route = point->mlGRouting.first();
    GDeparturePoint* departure = addDeparturePoint(mB, 9);
    GGuideArrow* arrow = addArrow(mB, 0, 31);
    GDeparturePoint* staying = addDeparturePoint(mA, 10);
    const QList<GLaneConnector*> laneConnectors = mAB->gLaneConnectors() + mBC->gLaneConnectors();
    HookRecorder hooks;

    mScene->removeGLink(mB, nullptr, true, false);

    EXPECT_TRUE(HookRecorder::saw<ILink>(mB));
    for (GLane* lane : mB->mlGLane)
        EXPECT_TRUE(HookRecorder::saw<ILane>(lane));
    for (GConnector* connector : {mAB, mBC})
        EXPECT_TRUE(HookRecorder::saw<IConnector>(connector));
    for (GLaneConnector* glc : laneConnectors)
        EXPECT_TRUE(HookRecorder::saw<ILaneConnector>(glc));
    EXPECT_TRUE(HookRecorder::saw<IRouting>(route));
    EXPECT_TRUE(HookRecorder::saw<IDispatchPoint>(departure));
    EXPECT_TRUE(HookRecorder::saw<IGuidArrow>(arrow));
    // What stays in the network is not touched.
    EXPECT_FALSE(HookRecorder::saw<IDispatchPoint>(staying));
    EXPECT_FALSE(HookRecorder::saw<IDecisionPoint>(point));
    EXPECT_FALSE(HookRecorder::saw<ILink>(mA));
    for (GLane* lane : mA->mlGLane)
        EXPECT_FALSE(HookRecorder::saw<ILane>(lane));

    const size_t announced = gGoneObjects.size();
    undo(mScene->mlOneOper.first());
    EXPECT_EQ(mScene->findGLinkByLinkID(2), mB);
    EXPECT_EQ(gGoneObjects.size(), announced);

    // A single lane removal announces the lane and the lane connectors it takes.
    GLane* lane = mC->mlGLane.first();
    const QList<GLaneConnector*> intoLane = mBC->gLaneConnectors();
    mScene->removeGLane(lane);
    EXPECT_TRUE(HookRecorder::saw<ILane>(lane));
    for (GLaneConnector* glc : intoLane)
        EXPECT_TRUE(HookRecorder::saw<ILaneConnector>(glc));
}

// The open of another network leaves the old links and connectors to the event loop: those that
// only their own children hang on wait, any other is deleted at once (a plug-in's child item
// may expect it); the script layer hears of every waiting item and its lanes or lane connectors
// at the release, and the waiting items go a slice at a time in release order once no load holds
// them back, or all with the scene. The network's records are destroyed before them (the items
// never read them again).
TEST_F(SceneRemovalTest, ReleaseForLaterQueuesOnlyLinksAndConnectorsWithTheirOwnChildren)
{
    auto* foreignChild = new QGraphicsRectItem(mC);
    Q_UNUSED(foreignChild); // deleted with mC
    mScene->removeGConnector(mAB, nullptr, true, false); // one from the removal list
    mScene->mlGLane = mA->mlGLane + mB->mlGLane + mC->mlGLane;

    // Each item with the address its interface is handed out at.
    struct Watched
    {
        QPointer<QObject> item;
        const void* announced;
    };
    std::vector<Watched> waiting;
    for (GLink* link : {mA, mB}) {
        waiting.push_back({link, static_cast<const ILink*>(link)});
        for (GLane* lane : link->mlGLane)
            waiting.push_back({lane, static_cast<const ILane*>(lane)});
    }
    for (GConnector* connector : {mAB, mBC})
        waiting.push_back({connector, static_cast<const IConnector*>(connector)});
    for (GLaneConnector* glc : mBC->gLaneConnectors())
        waiting.push_back({glc, static_cast<const ILaneConnector*>(glc)});
    // The removed connector's lane connectors are on the removal list themselves: they go at once.
    std::vector<QPointer<QObject>> removedLaneConnectors;
    for (GLaneConnector* glc : mAB->gLaneConnectors())
        removedLaneConnectors.emplace_back(glc);
    ASSERT_FALSE(removedLaneConnectors.empty());
    QPointer<GLink> linkWithForeignChild(mC);
    const void* foreignOwner = static_cast<const ILink*>(mC);
    QPointer<GLink> a(mA), b(mB);
    QPointer<GConnector> ab(mAB), bc(mBC);
    HookRecorder hooks;

    mScene->initReleasingLater();
    EXPECT_TRUE(linkWithForeignChild.isNull());
    EXPECT_TRUE(HookRecorder::saw<const void>(foreignOwner));
    EXPECT_TRUE(mScene->mlGLink.isEmpty() && mScene->mlRemovedGLink.isEmpty());
    EXPECT_TRUE(mScene->mlGConnector.isEmpty() && mScene->mlRemovedGConnector.isEmpty());
    EXPECT_EQ(mScene->releasedItemsPending(), 4);
    for (const QPointer<QObject>& glc : removedLaneConnectors)
        EXPECT_TRUE(glc.isNull());
    EXPECT_TRUE(mAB->gLaneConnectors().isEmpty());
    for (const Watched& w : waiting) {
        ASSERT_FALSE(w.item.isNull());
        EXPECT_TRUE(HookRecorder::saw<const void>(w.announced));
        EXPECT_EQ(static_cast<QGraphicsItem*>(qobject_cast<QGraphicsObject*>(w.item.data()))->scene(), nullptr);
    }

    // Nothing goes while a load holds the deletion back, however often the event loop turns.
    {
        const ItemDisposal::Hold loading = mScene->holdReleasedItems();
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(mScene->releasedItemsPending(), 4);
    }

    // Then deleted in release order (connectors, then links), in slices from the event loop.
    std::vector<const void*> order;
    for (QObject* item : {static_cast<QObject*>(mAB), static_cast<QObject*>(mBC), static_cast<QObject*>(mA),
                          static_cast<QObject*>(mB)})
        QObject::connect(item, &QObject::destroyed, [&order](QObject* gone) { order.push_back(gone); });
    const std::vector<const void*> released{ab.data(), bc.data(), a.data(), b.data()};
    for (int turn = 0; turn < 100 && mScene->releasedItemsPending() > 0; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(mScene->releasedItemsPending(), 0);
    EXPECT_EQ(order, released);
    for (const Watched& w : waiting)
        EXPECT_TRUE(w.item.isNull());

    // An ordinary release deletes at once and leaves what waits alone; a second release for
    // later deletes what the first left waiting (one network waits at most); what waits when
    // the scene goes is deleted with it.
    QPointer<GLink> now(addLink(4, {{0, 10, 0}, {80, 10, 0}}, {3.5}));
    mScene->init();
    EXPECT_TRUE(now.isNull());
    QPointer<GLink> first(addLink(5, {{0, 20, 0}, {80, 20, 0}}, {3.5}));
    mScene->initReleasingLater();
    mScene->init();
    EXPECT_FALSE(first.isNull());
    QPointer<GLink> pending(addLink(6, {{0, 30, 0}, {80, 30, 0}}, {3.5}));
    mScene->initReleasingLater();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(pending.isNull());
    EXPECT_EQ(mScene->releasedItemsPending(), 1);
    mScene.reset();
    gpScene = nullptr;
    EXPECT_TRUE(pending.isNull());
}
