// Signal lamps, detectors and zones taken out of the scene and put back: single removals and
// their exact restore, their steps in the link cascade and its undo, re-fitting after lanes or
// lane connectors were rebuilt, the zones' reset when a run stops, Delete in the view, and the
// release of everything (signal controllers included).
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>

#include <functional>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "CopyTools.h"
#include "GAccidentZone.h"
#include "GLimitedZone.h"
#include "GRoadWorkZone.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "LimitedZone.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "OneOper.h"
#include "RoadWorkZone.h"
#include "SceneRemovalSupport.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "ViewFixture.h"
#include "ZoneLane.h"

using namespace nettest;

namespace facility_removal_test {

// One recorded removal reduced to its kind and id. The tests compare whole operations as vectors
// of these, so a wrong kind, a wrong id, a missing entry or a changed order all show up in one
// comparison.
struct Entry
{
    int type;
    long id;
    bool operator==(const Entry& o) const { return type == o.type && id == o.id; }
};

// GoogleTest prints values through this operator when a comparison fails, also inside a
// std::vector. It is found by argument-dependent lookup, so it has to stay in the same namespace
// as Entry; otherwise a failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "(" << e.type << ", " << e.id << ")";
}

// Keeps the order in which the entries were recorded. The link cascade test depends on that,
// because undo walks the same list backwards.
std::vector<Entry> entriesOf(const OneOper* oper)
{
    std::vector<Entry> out;
    for (const ModifiedItem* item : oper->mlModifiedItem)
        out.push_back({item->miType, item->mId});
    return out;
}

// For comparisons where the order of a list is left open, such as after an undo that puts items
// back in reverse. Duplicates collapse in the set, so a check that an item is listed exactly once
// needs count() or a list comparison instead.
template <typename T> QSet<T*> asSet(const QList<T*>& list)
{
    return QSet<T*>(list.cbegin(), list.cend());
}

// A lamp record for controller 7, the id that build() gives to its SignalController. The restore
// of a lamp depends on that controller being in the scene. toLaneId stays 0 for a lamp on a link
// lane and is set for one on a lane connector.
SignalLamp* lampRecord(long id, long laneId, double x, long toLaneId = 0)
{
    auto* record = new SignalLamp();
    record->signalLampID = id;
    record->laneID = laneId;
    record->toLaneID = toLaneId;
    record->x = x;
    record->TrafficLightId = 7;
    return record;
}

// Each pair is a lane index and a target lane index, counted from 0, with -1 as the target on a
// link. The first pair decides the road type: {0, -1} gives "link", {0, 5} gives "connector". For
// an empty list value(0) yields the pair (0, 0), and since 0 >= 0 the type is "connector" whatever
// roadId says.
AccidentZone* accidentRecord(long id, long roadId, QList<QPair<int, int>> lanes)
{
    auto* record = new AccidentZone();
    record->accidentZoneId = id;
    record->roadId = roadId;
    record->roadType = lanes.value(0).second >= 0 ? QStringLiteral("connector") : QStringLiteral("link");
    record->location = 10;
    record->zoneLength = 20;
    for (const auto& lane : lanes)
        record->lanes.append(new ZoneLane(int(id), lane.first, lane.second));
    return record;
}

// Links a (1) and b (2) with two lanes each, connector ab (12) joining lane to lane; a
// signal controller 7; lamps on lane a1 (5), on lane a2 (15) and on ab's first lane connector
// (6); a collector on lane a2 (8); a queue counter on ab's first lane connector (4); a
// travel-time detector from a to b (9); an accident zone on a's first lane (31).
class FacilityFixture
{
protected:
    using LinkAdder = std::function<GLink*(long, const QList<VertexAt>&)>;
    using ConnectorAdder = std::function<GConnector*(GLink*, GLink*)>;

    // The adders are passed in because the two test classes get their scene and their addLink and
    // addConnector from different base fixtures. The roads go in first: the detector and zone
    // records name their road by id alone, and the lamp on the connector needs its lane connectors
    // to exist.
    void build(GraphicsScene* scene, const LinkAdder& addLink, const ConnectorAdder& addConnector)
    {
        mA = addLink(1, {{0, 0, 0}, {100, 0, 0}});
        mB = addLink(2, {{110, 0, 0}, {250, 0, 0}});
        for (GLink* link : {mA, mB})
            scene->cacheGLink(link);
        mAB = addConnector(mA, mB);
        scene->cacheGConnector(mAB);
        mController = new SignalController();
        mController->mId = 7;
        scene->mlTrafficLight.append(mController);

        // The lamp records name lanes by id, 11 and 12 on link 1 and 21 on link 2, while the
        // detector records below use lane numbers counted from 1.
        mLamp = enterLamp(scene, mA->mlGLane.at(0), lampRecord(5, 11, 30));
        mLampOnLane2 = enterLamp(scene, mA->mlGLane.at(1), lampRecord(15, 12, 50));
        GLaneConnector* glc = mAB->gLaneConnectors().first();
        // The x position is taken from the lane connector's own second centre point, so the lamp
        // lies on its curve however the connector geometry is computed. Lane 11 and target lane 21
        // together name the lane connector.
        mLampOnConnector = enterLamp(scene, glc, lampRecord(6, 11, glc->centerPoints().at(1).x(), 21));

        auto* collector = new VehicleDrivInfoCollector();
        collector->collecterID = 8;
        collector->roadID = 1;
        collector->laneNumber = 2;
        // With -1 as the target the collector stands on a link lane. Lane number 2 is the lane at
        // index 1, which the lane rebuild test checks.
        collector->toLaneNumber = -1;
        collector->distance = 40;
        mCollector = enter(scene, new GVehicleDrivInfoCollector(collector));

        auto* counter = new VehicleQueueCounter();
        counter->queueCounterID = 4;
        // The id of the connector, not of a link. Together with lane 1 to lane 1 it places the
        // counter on the first lane connector, the one that later tests drop.
        counter->roadID = 12;
        counter->laneNumber = 1;
        counter->toLaneNumber = 1;
        counter->distance = 1;
        mCounter = enter(scene, new GVehicleQueueCounter(counter));

        auto* travel = new VehicleTravelDetector();
        travel->detectorId = 9;
        travel->startRoadId = 1;
        travel->startDist = 20;
        travel->teminalRoadId = 2;
        travel->teminalDist = 30;
        // Neither end names a lane, so this detector is placed by road and distance alone. The
        // test with detector 19 sets lane numbers at its end to tie it to a lane connector.
        travel->start_laneNumber = travel->start_toLaneNumber = -1;
        travel->teminal_laneNumber = travel->teminal_toLaneNumber = -1;
        // Two items share one record, true for the start and false for the end. That is why a
        // removal leaves a single entry with id 9 although two items go. They are paired before
        // they enter the scene, so that either one can lead to the other.
        mTravelStart = new GVehicleTravelDetector(travel, true);
        mTravelEnd = new GVehicleTravelDetector(travel, false);
        GVehicleTravelDetector::pair(mTravelStart, mTravelEnd);
        enter(scene, mTravelStart);
        enter(scene, mTravelEnd);

        // Zones go in through addCustomerItem and are kept in mlCustomerItem, which holds the
        // different zone kinds together. The pair {0, -1} covers the first lane only, so this zone
        // survives when the second lane of link a is dropped.
        mZone = new GAccidentZone(accidentRecord(31, 1, {{0, -1}}));
        scene->addCustomerItem(mZone);
    }

    // Puts the lamp in the scene's list directly instead of through addItemToList. An item whose
    // parent is already in a scene joins that scene by itself, and Qt warns when an item is added
    // twice, hence the check before addItem.
    static GSignalLamp* enterLamp(GraphicsScene* scene, ILaneObject* object, SignalLamp* record)
    {
        auto* lamp = new GSignalLamp(object, record);
        scene->mlGSignalLamp.append(lamp);
        if (!lamp->scene())
            scene->addItem(lamp);
        return lamp;
    }
    // The same steps for the detector kinds, with the list handled by addItemToList. adjust()
    // comes last, when the item is in both the list and the scene and the road its record names
    // can be looked up.
    template <typename Item> static Item* enter(GraphicsScene* scene, Item* item)
    {
        scene->addItemToList(item);
        if (!item->scene())
            scene->addItem(item);
        item->adjust();
        return item;
    }

    // These pointers do not own anything. The scene holds the objects in its live or removal lists
    // and deletes them on release, so they dangle after releaseItems().
    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GConnector* mAB = nullptr;
    SignalController* mController = nullptr;
    GSignalLamp* mLamp = nullptr;
    GSignalLamp* mLampOnLane2 = nullptr;
    GSignalLamp* mLampOnConnector = nullptr;
    GVehicleDrivInfoCollector* mCollector = nullptr;
    GVehicleQueueCounter* mCounter = nullptr;
    GVehicleTravelDetector* mTravelStart = nullptr;
    GVehicleTravelDetector* mTravelEnd = nullptr;
    GAccidentZone* mZone = nullptr;
};

// The scenery on a scene without a view. The tests call the removal and restore methods directly
// and inspect the scene's lists, the toolkit parents and the recorded operations.
class FacilityRemovalTest : public NetItemFixture, public FacilityFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        // Runs after the base SetUp because the scene has to exist first. Two widths of 3.5 give
        // each link two lanes, and the index pairs {0, 0} and {1, 1} join lane to lane on
        // connector 12.
        build(
            mScene.get(),
            [this](long id, const QList<VertexAt>& v) {
                return addLink(id, v, {3.5, 3.5});
            },
            [this](GLink* from, GLink* to) {
                return addConnector(12, from, to, {{0, 0}, {1, 1}});
            });
    }
    // The undo step of the copy tools for the kinds here: entries newest first.
    void undo(OneOper* oper)
    {
        // A cascade records what stands on a road before the road itself. Read backwards, the link
        // comes back first, then the connector, then their facilities, so each item finds its road
        // when it returns.
        for (int i = oper->mlModifiedItem.size() - 1; i >= 0; --i) {
            const ModifiedItem* item = oper->mlModifiedItem.at(i);
            switch (item->miType) {
            case NetItemType::GLinkType:
                mScene->restoreGLink(item->mId);
                break;
            case NetItemType::GConnectorType:
                mScene->restoreGConnector(item->mId);
                break;
            case NetItemType::GSignalLampType:
                mScene->restoreGSignalLamp(item->mId);
                break;
            case NetItemType::GVehicleDrivInfoCollecterType:
                mScene->restoreGVehiInfoCollector(item->mId);
                break;
            case NetItemType::GVehicleQueueCounterType:
                mScene->restoreGQueueCounter(item->mId);
                break;
            case NetItemType::GVehicleTravelDetectorType:
                mScene->restoreGTravelDetector(item->mId);
                break;
            case NetItemType::GAccidentZoneType:
                mScene->restoreGAccidentZone(item->mId);
                break;
            default:
                // An entry of another kind fails the test instead of being passed over, so a new
                // kind in the cascade needs its own case here.
                ADD_FAILURE() << "unexpected entry " << item->miType;
            }
        }
    }
};

TEST_F(FacilityRemovalTest, EachKindRemovedAloneIsRecordedOnceAndComesBackExactly)
{
    // Builds the lookup of lamps by lane. The answer is kept here and compared at the end, after
    // the lamp has left and come back without a second call to buildRelations().
    mScene->buildRelations();
    const QList<GSignalLamp*> lampsAtLane = mScene->lGSignalLampOnLaneObject(mA->mlGLane.at(0));
    ASSERT_EQ(lampsAtLane, QList<GSignalLamp*>{mLamp});
    QGraphicsScene* toolkit = mScene->scene();

    // One row per kind, so that a single loop puts all of them through the same remove, remove
    // again, restore sequence. removedCount counts occurrences instead of asking contains(),
    // because a second removal that listed the item twice would otherwise go unnoticed.
    struct Case
    {
        const char* name;
        QGraphicsItem* item;
        QGraphicsItem* parent;
        Entry entry;
        QString text;
        std::function<void(OneOper*, bool)> remove;
        std::function<QGraphicsItem*()> restore;
        std::function<bool()> live;
        std::function<int()> removedCount;
    };
    // Each row is restored before the next one starts, so the rows do not affect one another. The
    // operations do pile up, which is why the loop compares against the size it read at its own
    // start.
    const std::vector<Case> cases = {
        {"lamp",
         mLamp,
         mA,
         {NetItemType::GSignalLampType, 5},
         gNetWords[NetWord::UndoRemoveSignalLamp],
         [this](OneOper* o, bool r) { mScene->removeGSignalLamp(mLamp, o, r); },
         [this] { return mScene->restoreGSignalLamp(5); },
         [this] { return mScene->mlGSignalLamp.contains(mLamp); },
         [this] { return int(mScene->mlRemovedGSignalLamp.count(mLamp)); }},
        {"collector",
         mCollector,
         mA,
         {NetItemType::GVehicleDrivInfoCollecterType, 8},
         gNetWords[NetWord::UndoRemoveCollector],
         [this](OneOper* o, bool r) { mScene->removeGCollector(mCollector, o, r); },
         [this] { return mScene->restoreGVehiInfoCollector(8); },
         [this] { return mScene->mlGVehicleDrivInfoCollector.contains(mCollector); },
         [this] { return int(mScene->mlRemovedGVehicleDrivInfoCollector.count(mCollector)); }},
        {"queue counter",
         mCounter,
         mAB,
         {NetItemType::GVehicleQueueCounterType, 4},
         gNetWords[NetWord::UndoRemoveQueueCounter],
         [this](OneOper* o, bool r) { mScene->removeGQueueCounter(mCounter, o, r); },
         [this] { return mScene->restoreGQueueCounter(4); },
         [this] { return mScene->mlGVehicleQueueCounter.contains(mCounter); },
         [this] { return int(mScene->mlRemovedGVehicleQueueCounter.count(mCounter)); }},
        {"accident zone",
         mZone,
         mA,
         {NetItemType::GAccidentZoneType, 31},
         gNetWords[NetWord::UndoRemoveAccidentZone],
         [this](OneOper* o, bool r) { mScene->removeGAccidentZone(mZone, o, r); },
         [this] { return mScene->restoreGAccidentZone(31); },
         [this] { return mScene->mlCustomerItem.contains(mZone); },
         [this] { return int(mScene->mlRemovedCustomerItem.count(mZone)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is the road item: link a for a lamp on one of its lanes, connector ab for the
        // queue counter. The restore has to bring back this same parent.
        ASSERT_EQ(c.item->parentItem(), c.parent);
        // Read before the removal, since the item then loses its parent and with it the frame its
        // position refers to.
        const QPointF at = c.item->scenePos();
        const int before = mScene->mlOneOper.size();
        // With no operation passed in and recording switched on, the removal makes an operation of
        // its own. A cascade passes its operation instead, and the entries are collected there.
        c.remove(nullptr, true);
        ASSERT_EQ(mScene->mlOneOper.size(), before + 1);
        EXPECT_EQ(mScene->mlOneOper.last()->msName, c.text);
        EXPECT_EQ(entriesOf(mScene->mlOneOper.last()), std::vector<Entry>{c.entry});
        EXPECT_FALSE(c.live());
        EXPECT_EQ(c.item->scene(), nullptr);
        EXPECT_EQ(c.item->parentItem(), nullptr);
        // Unrecorded a second time: no new operation, still once in the removal list.
        c.remove(nullptr, false);
        EXPECT_EQ(mScene->mlOneOper.size(), before + 1);
        EXPECT_EQ(c.removedCount(), 1);

        // The restore looks up by id and must hand back the same object, not a new one built from
        // the record.
        EXPECT_EQ(c.restore(), c.item);
        EXPECT_TRUE(c.live());
        EXPECT_EQ(c.removedCount(), 0);
        EXPECT_EQ(c.item->scene(), toolkit);
        EXPECT_TRUE(c.item->isVisible());
        EXPECT_EQ(c.item->parentItem(), c.parent); // back under its road, where it stood
        EXPECT_TRUE(pointNear(c.item->scenePos(), at, 1e-9));
        EXPECT_EQ(c.restore(), nullptr); // nothing left to restore
    }
    // The lamp index never lost the lamp.
    EXPECT_EQ(mScene->lGSignalLampOnLaneObject(mA->mlGLane.at(0)), lampsAtLane);
    // The record still names lane 11, so neither the removal nor the restore has overwritten the
    // lane id that the lamp is found by.
    EXPECT_EQ(mLamp->signalLamp()->laneID, 11);
}

// Runs the undo through CopyTools, not through the restore methods. Each round must leave the
// operation list empty again, because the next round expects to find exactly one operation after
// its own removal.
TEST_F(FacilityRemovalTest, TheCopyToolsUndoStepPutsBackEachRemovedKind)
{
    struct Kind
    {
        const char* name;
        std::function<void()> remove;
        std::function<bool()> live;
    };
    const std::vector<Kind> kinds = {
        {"lamp", [this] { mScene->removeGSignalLamp(mLamp, nullptr, true); },
         [this] { return mScene->mlGSignalLamp.contains(mLamp); }},
        {"collector", [this] { mScene->removeGCollector(mCollector, nullptr, true); },
         [this] { return mScene->mlGVehicleDrivInfoCollector.contains(mCollector); }},
        {"queue counter", [this] { mScene->removeGQueueCounter(mCounter, nullptr, true); },
         [this] { return mScene->mlGVehicleQueueCounter.contains(mCounter); }},
        {"travel-time detector", [this] { mScene->removeGTravelDetector(mTravelEnd, nullptr, true); },
         [this] {
             // The removal is asked for through the end item, yet both have to be back before the
             // detector counts as live.
             return mScene->mlGVehicleTravelDetector.contains(mTravelStart) &&
                    mScene->mlGVehicleTravelDetector.contains(mTravelEnd);
         }},
        {"accident zone", [this] { mScene->removeGAccidentZone(mZone, nullptr, true); },
         [this] { return mScene->mlCustomerItem.contains(mZone); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.remove();
        ASSERT_EQ(mScene->mlOneOper.size(), 1);
        EXPECT_FALSE(kind.live());
        CopyTools tools;
        EXPECT_TRUE(tools.restoreIncrement());
        EXPECT_TRUE(mScene->mlOneOper.isEmpty());
        EXPECT_TRUE(kind.live());
    }
    EXPECT_NE(mLamp->parentItem(), nullptr); // back under its lane
}

// Removing either item of a pair removes both. The single entry carries the detector id of the
// shared record, and restoring that one id must bring both items back.
TEST_F(FacilityRemovalTest, TravelDetectorLeavesAndReturnsWithBothItems)
{
    mScene->removeGTravelDetector(mTravelEnd, nullptr, true);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoRemoveTravelDetector]);
    EXPECT_EQ(entriesOf(mScene->mlOneOper.last()), (std::vector<Entry>{{NetItemType::GVehicleTravelDetectorType, 9}}));
    EXPECT_TRUE(mScene->mlGVehicleTravelDetector.isEmpty());
    // Compared as a set, since the order in which the two items reach the removal list is left
    // open. The test then reads the front item from the list instead of assuming which one it is.
    EXPECT_EQ(asSet(mScene->mlRemovedGVehicleTravelDetector),
              (QSet<GVehicleTravelDetector*>{mTravelStart, mTravelEnd}));
    // The one nearest the front of the removal list is the answer; both come back.
    GVehicleTravelDetector* front = mScene->mlRemovedGVehicleTravelDetector.first();
    EXPECT_EQ(mScene->restoreGTravelDetector(9), front);
    EXPECT_EQ(asSet(mScene->mlGVehicleTravelDetector), (QSet<GVehicleTravelDetector*>{mTravelStart, mTravelEnd}));
    EXPECT_TRUE(mScene->mlRemovedGVehicleTravelDetector.isEmpty());
    EXPECT_EQ(mTravelStart->scene(), mScene->scene());
}

// Two kinds outside the shared scenery. The detector's removal is recorded as usual, while
// removeGLimitedZone takes no operation at all, so the count stays at the detector's one. The
// limited zone is still restorable by kind and id through restoreCustomerItem.
TEST_F(FacilityRemovalTest, VehicleDetectorAndLimitedZoneRemovals)
{
    auto* record = new VehicleDetector();
    record->vehicleDetectorId = 3;
    record->roadId = 1;
    record->laneNumber = 1;
    record->length = 2;
    auto* detector = new GVehicleDetector(record);
    mScene->mlGVehicleDetector.append(detector);
    mScene->removeGVehicleDetector(detector, nullptr, true);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoRemoveVehicleDetector]);
    EXPECT_EQ(entriesOf(mScene->mlOneOper.last()), (std::vector<Entry>{{NetItemType::GVehicleDetectorType, 3}}));
    EXPECT_EQ(detector->parentItem(), nullptr);
    EXPECT_EQ(mScene->mlRemovedGVehicleDetector, QList<GVehicleDetector*>{detector});

    auto* limited = new LimitedZone();
    limited->limitedZoneId = 40;
    limited->roadId = 1;
    limited->zoneLength = 10;
    limited->lanes.append(new ZoneLane(40, 0, -1));
    auto* zone = new GLimitedZone(limited);
    mScene->addCustomerItem(zone);
    mScene->removeGLimitedZone(zone);
    EXPECT_EQ(mScene->mlOneOper.size(), 1); // never recorded
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(zone));
    EXPECT_FALSE(zone->isVisible());
    EXPECT_EQ(mScene->restoreCustomerItem(NetItemType::GLimitedZoneType, 40), zone);
}

// The three lamps of the scenery all belong to controller 7, so removing it takes out three lamps
// and leaves three operations, not one.
TEST_F(FacilityRemovalTest, LampsOfARemovedControllerStayRemovedOnUndo)
{
    mScene->removeTrafficLight(mController);
    EXPECT_EQ(mScene->mlRemovedTrafficLight, QList<SignalController*>{mController});
    EXPECT_TRUE(mScene->mlTrafficLight.isEmpty());
    // One undo record per lamp.
    ASSERT_EQ(mScene->mlOneOper.size(), 3);
    for (const OneOper* oper : qAsConst(mScene->mlOneOper))
        EXPECT_EQ(oper->msName, gNetWords[NetWord::UndoRemoveSignalLamp]);
    EXPECT_TRUE(mScene->mlGSignalLamp.isEmpty());
    // A lamp is not restored while its controller is out of the scene. It also has to stay in the
    // removal list, as the check below makes sure, or it could not return once the controller is
    // back.
    EXPECT_EQ(mScene->restoreGSignalLamp(5), nullptr);
    EXPECT_TRUE(mScene->mlRemovedGSignalLamp.contains(mLamp));
    // With the controller back the lamp returns.
    mScene->mlTrafficLight.append(mController);
    // The controller is moved back by hand, out of the removal list and into the live one. After
    // that the same restore call succeeds.
    mScene->mlRemovedTrafficLight.clear();
    EXPECT_EQ(mScene->restoreGSignalLamp(5), mLamp);
}

TEST_F(FacilityRemovalTest, LinkCascadeRecordsItsFacilitiesInOrderAndUndoPutsAllBack)
{
    // Kept as sets because the undo appends the lamps in reverse order: the content must match,
    // not the sequence.
    const QSet<GSignalLamp*> lamps = asSet(mScene->mlGSignalLamp);
    const QSet<GVehicleTravelDetector*> travel = asSet(mScene->mlGVehicleTravelDetector);
    mScene->removeGLink(mA, nullptr, true, false);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    OneOper* oper = mScene->mlOneOper.last();
    EXPECT_EQ(oper->msName, gNetWords[NetWord::UndoRemoveLink]);
    // The link's own facilities come first, grouped by kind, then the connector that loses its
    // start link, then the link itself. The travel detector has one entry although its end stands
    // on link b. Link b itself stays and has no entry. Any change to this order also changes what
    // the reverse undo finds in place.
    const std::vector<Entry> expected = {
        {NetItemType::GSignalLampType, 5},
        {NetItemType::GSignalLampType, 15},
        {NetItemType::GVehicleDrivInfoCollecterType, 8},
        {NetItemType::GVehicleTravelDetectorType, 9},
        {NetItemType::GAccidentZoneType, 31},
        // the connector's own: its lamp and queue counter, then itself
        {NetItemType::GSignalLampType, 6},
        {NetItemType::GVehicleQueueCounterType, 4},
        {NetItemType::GConnectorType, 12},
        {NetItemType::GLinkType, 1},
    };
    EXPECT_EQ(entriesOf(oper), expected);
    EXPECT_TRUE(mScene->mlGSignalLamp.isEmpty());
    EXPECT_TRUE(mScene->mlGVehicleDrivInfoCollector.isEmpty());
    EXPECT_TRUE(mScene->mlGVehicleQueueCounter.isEmpty());
    EXPECT_TRUE(mScene->mlGVehicleTravelDetector.isEmpty());
    EXPECT_TRUE(mScene->mlCustomerItem.isEmpty());

    undo(oper);
    EXPECT_EQ(asSet(mScene->mlGSignalLamp), lamps);
    EXPECT_EQ(mScene->mlGVehicleDrivInfoCollector, QList<GVehicleDrivInfoCollector*>{mCollector});
    EXPECT_EQ(mScene->mlGVehicleQueueCounter, QList<GVehicleQueueCounter*>{mCounter});
    EXPECT_EQ(asSet(mScene->mlGVehicleTravelDetector), travel);
    EXPECT_EQ(mScene->mlCustomerItem, QList<CustomerGraphicsObject*>{mZone});
    EXPECT_TRUE(mScene->mlRemovedGSignalLamp.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedGVehicleTravelDetector.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.isEmpty());
    // The parents show that the items were attached again to the restored roads and not merely put
    // back in their lists.
    EXPECT_EQ(mLamp->parentItem(), mA);
    EXPECT_EQ(mLampOnConnector->parentItem(), mAB);
    EXPECT_EQ(mCounter->parentItem(), mAB);
    EXPECT_EQ(mScene->findGLinkByLinkID(1), mA);
}

// buildGLanes() replaces the lane objects, while lamps and detectors hold pointers to the old
// ones. removeItemsByGLane() has to point them at the new lanes, found by the same ids, and must
// neither remove nor record anything while every lane still exists.
TEST_F(FacilityRemovalTest, LaneRebuildWithTheSameIdsKeepsEverythingOnTheNewLanes)
{
    mA->buildGLanes();
    ASSERT_EQ(mA->mlGLane.size(), 2);
    mScene->removeItemsByGLane();
    EXPECT_EQ(mLamp->laneObject(), static_cast<ILaneObject*>(mA->mlGLane.at(0)));
    EXPECT_EQ(mLampOnLane2->laneObject(), static_cast<ILaneObject*>(mA->mlGLane.at(1)));
    EXPECT_EQ(mCollector->gLane(), mA->mlGLane.at(1));
    EXPECT_EQ(mScene->mlGSignalLamp.size(), 3);
    EXPECT_EQ(mScene->mlGVehicleDrivInfoCollector.size(), 1);
    EXPECT_EQ(mScene->mlCustomerItem, QList<CustomerGraphicsObject*>{mZone});
    EXPECT_TRUE(mScene->mlRemovedGSignalLamp.isEmpty());
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
}

// After the second lane is gone, link a has one lane at index 0. The lamp with lane id 12 and the
// collector with lane number 2 lose their place, while the first lamp and zone 31 stay.
TEST_F(FacilityRemovalTest, LaneDroppedTakesTheItemsThatStoodOnIt)
{
    // Covers indexes 0 and 1. With one lane left, index 1 no longer exists, and that one entry is
    // enough to remove the whole zone.
    auto* outside = new GAccidentZone(accidentRecord(32, 1, {{0, -1}, {1, -1}}));
    mScene->addCustomerItem(outside);
    GLane* second = mA->mlGLane.at(1);
    // The lane is removed first and the items are sorted out in a second call. Until that call
    // they still refer to the lane that is gone.
    mScene->removeGLane(second);
    ASSERT_EQ(mA->mlGLane.size(), 1);
    mScene->removeItemsByGLane();

    // The lamp and the collector of the dropped lane go without an undo entry.
    EXPECT_EQ(mScene->mlRemovedGSignalLamp, QList<GSignalLamp*>{mLampOnLane2});
    EXPECT_EQ(mLampOnLane2->parentItem(), nullptr);
    EXPECT_EQ(mScene->mlRemovedGVehicleDrivInfoCollector, QList<GVehicleDrivInfoCollector*>{mCollector});
    EXPECT_TRUE(mScene->mlGSignalLamp.contains(mLamp));
    EXPECT_EQ(mLamp->laneObject(), static_cast<ILaneObject*>(mA->mlGLane.at(0)));
    // The zone over a lane that is gone is removed with an undo record of its own.
    EXPECT_EQ(mScene->mlCustomerItem, QList<CustomerGraphicsObject*>{mZone});
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoRemoveAccidentZone]);
    EXPECT_EQ(entriesOf(mScene->mlOneOper.last()), (std::vector<Entry>{{NetItemType::GAccidentZoneType, 32}}));
}

// Link a has two lanes, so valid indexes are 0 and 1. One entry outside that range removes the
// zone: {0, -1} with {2, -1} goes because of the 2, and -1 as the lane itself goes too. A zone
// without entries has nothing out of range and stays. On a road that cannot be found the entries
// are not judged, so even lane 5 stays on road 77.
TEST_F(FacilityRemovalTest, LinkZoneValidityByLaneEntries)
{
    struct Case
    {
        const char* name;
        QList<QPair<int, int>> lanes;
        long road;
        bool stays;
    };
    const Case cases[] = {
        {"inside", {{0, -1}, {1, -1}}, 1, true},
        {"no entries", {}, 1, true},
        {"lane beyond the link", {{0, -1}, {2, -1}}, 1, false},
        {"negative lane", {{-1, -1}}, 1, false},
        {"road unknown", {{5, -1}}, 77, true},
    };
    // The ids run from 101 upwards, clear of zone 31 from the shared scenery.
    long id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zone = new GAccidentZone(accidentRecord(++id, c.road, c.lanes));
        mScene->addCustomerItem(zone);
        mScene->removeAndAdjustItemByGLane(0);
        EXPECT_EQ(mScene->mlCustomerItem.contains(zone), c.stays);
        // Clears the zone away unrecorded so that the next case starts from the same scene. For
        // the cases that did not stay, this is a second removal of the same zone.
        mScene->removeCustomerItem(zone, nullptr, false);
    }
}

// Covers the lane connectors the way the lane tests cover lanes. First a rebuild from unchanged
// records must carry the items over, then a rebuild with one record fewer must take out the items
// that stood on it.
TEST_F(FacilityRemovalTest, LaneConnectorRebuildRepointsOrRemovesByLaneNumbers)
{
    // The first pair, lane 0 to lane 5, does not fit connector 12, but 0 to 0 does, and that keeps
    // the zone. The next zone has only the unfit pair and goes. This differs from a link, where
    // one unfit entry removes the zone.
    auto* valid = new GAccidentZone(accidentRecord(41, 12, {{0, 5}, {0, 0}}));
    auto* invalid = new GAccidentZone(accidentRecord(42, 12, {{0, 5}}));
    mScene->addCustomerItem(valid);
    mScene->addCustomerItem(invalid);
    // Sits in the list of future zones instead of the current one. Its lanes 3 to 3 do not exist
    // on the connector, so it has to go as well, but without an operation.
    auto* future = new GAccidentZone(accidentRecord(43, 12, {{3, 3}}));
    mScene->addFutureCustomerItem(future);

    // Rebuilt with the same records: the lamp and the counter follow to the new objects.
    mAB->buildGLaneConnectors();
    mScene->removeItemsByGLaneConnector();
    // Fetched after the rebuild, because the rebuild makes new lane connector objects and earlier
    // pointers refer to the replaced ones.
    GLaneConnector* first = mAB->gLaneConnectors().first();
    EXPECT_EQ(mLampOnConnector->laneObject(), static_cast<ILaneObject*>(first));
    EXPECT_EQ(mCounter->gLaneConnector(), first);
    EXPECT_TRUE(mScene->mlGSignalLamp.contains(mLampOnConnector));
    EXPECT_TRUE(mScene->mlCustomerItem.contains(valid));
    EXPECT_FALSE(mScene->mlCustomerItem.contains(invalid));
    ASSERT_EQ(mScene->mlOneOper.size(), 1); // the current invalid zone only
    EXPECT_EQ(entriesOf(mScene->mlOneOper.last()), (std::vector<Entry>{{NetItemType::GAccidentZoneType, 42}}));
    // The future one leaves its list unrecorded.
    EXPECT_TRUE(mScene->mlFutureCustomerItem.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(future));

    // Without the lane connector from lane 1 to lane 1 they have nothing to stand on.
    Connector* record = mAB->connectorRecord();
    // The old lane connector keeps its record; the release deletes it with it.
    record->mlLaneConnector.removeFirst();
    mAB->buildGLaneConnectors();
    mScene->removeItemsByGLaneConnector();
    EXPECT_FALSE(mScene->mlGSignalLamp.contains(mLampOnConnector));
    EXPECT_TRUE(mScene->mlRemovedGSignalLamp.contains(mLampOnConnector));
    EXPECT_TRUE(mScene->mlRemovedGVehicleQueueCounter.contains(mCounter));
    // Still the one operation from zone 42. The lamp and the counter lose their lane connector
    // without leaving an undo entry, like the items on a dropped lane.
    EXPECT_EQ(mScene->mlOneOper.size(), 1);
}

// The re-fits ask which of the scene's lane connectors a lamp or detector stands on after every
// connector edit; the answer is kept between calls, and the lists it comes from are edited in
// place. Each step edits the lists as they stand after the one before it.
TEST_F(FacilityRemovalTest, KnownLaneConnectorAnswersAsTheListsStandAfterEachEdit)
{
    const QList<GLaneConnector*> built = mAB->gLaneConnectors();
    ASSERT_EQ(built.size(), 2);
    GLaneConnector* a = built.at(0);
    GLaneConnector* b = built.at(1);
    // Copies of both lists as built. The steps below overwrite the scene's lists, and these copies
    // are both the source of each step and what is put back at the end.
    const QList<GLaneConnector*> live = mScene->mlGLaneConnector;
    const QList<GLaneConnector*> removed = mScene->mlRemovedGLaneConnector;
    ASSERT_TRUE(live.contains(a) && live.contains(b));
    // The live list with `from` put where `to` stood.
    const auto liveWith = [&live](GLaneConnector* from, GLaneConnector* to) {
        // The size stays the same and the replaced entry disappears. If the list holds a and b,
        // liveWith(b, a) gives b and b, so a is in no list while b is listed twice.
        QList<GLaneConnector*> list = live;
        list.replace(list.indexOf(to), from);
        return list;
    };
    // The expected answer for each of the two is the object itself when either list holds it, and
    // null when neither does.
    struct Step
    {
        const char* edit;
        QList<GLaneConnector*> live, removed;
        GLaneConnector *knownA, *knownB;
    };
    // Several steps change the content but not the sizes. In the second, a leaves while the live
    // list keeps its length. In the fourth, a and b change places between the lists and both
    // lengths stay as they were. An answer kept from the previous step and judged by list size
    // alone would be wrong there.
    const Step steps[] = {
        {"as built", live, removed, a, b},
        {"a replaced by b in place (same sizes)", liveWith(b, a), removed, nullptr, b},
        {"a moved to the removal list", liveWith(b, a), removed + QList<GLaneConnector*>{a}, a, b},
        {"a and b swap lists (same sizes)", liveWith(a, b), removed + QList<GLaneConnector*>{b}, a, b},
        {"b dropped from both", liveWith(a, b), removed, a, nullptr},
        {"both back as built", live, removed, a, b},
        {"both lists emptied", {}, {}, nullptr, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.edit);
        mScene->mlGLaneConnector = step.live;
        mScene->mlRemovedGLaneConnector = step.removed;
        EXPECT_EQ(scene_restore::knownLaneConnector(mScene.get(), a), step.knownA);
        EXPECT_EQ(scene_restore::knownLaneConnector(mScene.get(), b), step.knownB);
        // A lane is no lane connector, whatever the lists hold.
        EXPECT_EQ(scene_restore::knownLaneConnector(mScene.get(), mA->mlGLane.at(0)), nullptr);
        // Asked in one go (a lamp re-fit), in either order: each answer as asked alone, though
        // the places the last such call found them at may now hold others.
        const ILaneObject* lane = mA->mlGLane.at(0);
        // The answers come in the order of the questions, one for each, so a lane or a null
        // pointer yields a null in its own place and does not shift the others.
        EXPECT_EQ(scene_restore::knownLaneConnectors(mScene.get(), {a, b, lane, nullptr}),
                  (QVector<GLaneConnector*>{step.knownA, step.knownB, nullptr, nullptr}));
        EXPECT_EQ(scene_restore::knownLaneConnectors(mScene.get(), {b, a}),
                  (QVector<GLaneConnector*>{step.knownB, step.knownA}));
    }
    // The last step leaves both lists empty. They are put back so that the teardown finds the lane
    // connectors where the scene normally keeps them.
    mScene->mlGLaneConnector = live;
    mScene->mlRemovedGLaneConnector = removed;
}

// Only the end of detector 19 stands on the lane connector that is dropped, while its start is on
// link a. Losing one end must still take out both items.
TEST_F(FacilityRemovalTest, TravelDetectorOnALostLaneConnectorGoesWhole)
{
    // A detector whose end stands on ab's first lane connector.
    auto* r = new VehicleTravelDetector();
    r->detectorId = 19;
    r->startRoadId = 1;
    r->startDist = 10;
    r->teminalRoadId = 12;
    r->teminal_laneNumber = 1;
    r->teminal_toLaneNumber = 1;
    r->teminalDist = 1;
    r->start_laneNumber = r->start_toLaneNumber = -1;
    auto* start = new GVehicleTravelDetector(r, true);
    auto* end = new GVehicleTravelDetector(r, false);
    GVehicleTravelDetector::pair(start, end);
    enter(mScene.get(), start);
    enter(mScene.get(), end);
    // Makes sure that the end really found its lane connector. Otherwise the removal below could
    // pass for another reason.
    ASSERT_NE(end->gLaneConnector(), nullptr);
    // An item whose partner is not in the list any more.
    mScene->mlGVehicleTravelDetector.removeAll(mTravelEnd);

    mAB->connectorRecord()->mlLaneConnector.removeFirst();
    mAB->buildGLaneConnectors();
    // Limited to one kind by its type, so the lamp and the queue counter on the same lane
    // connector are not part of this test.
    mScene->removeAndAdjustItemByGLaneConnector(NetItemType::GVehicleTravelDetectorType);
    EXPECT_FALSE(mScene->mlGVehicleTravelDetector.contains(start));
    EXPECT_FALSE(mScene->mlGVehicleTravelDetector.contains(end));
    EXPECT_TRUE(mScene->mlRemovedGVehicleTravelDetector.contains(start));
    EXPECT_TRUE(mScene->mlRemovedGVehicleTravelDetector.contains(end));
    // The lone item left the list and the toolkit scene.
    EXPECT_TRUE(mScene->mlGVehicleTravelDetector.isEmpty());
    EXPECT_EQ(mTravelStart->scene(), nullptr);
    // The test took the end item out of the live list by hand, and the start item has left it too.
    // Both are put in the removal list here so that the release finds and deletes them.
    mScene->mlRemovedGVehicleTravelDetector.append(mTravelStart);
    mScene->mlRemovedGVehicleTravelDetector.append(mTravelEnd);
}

// Calls the steps of a run stop one after another and checks two results: a zone that starts later
// than 0 is shown at half opacity, and an accident zone moved on by its intervals is back at its
// first one.
TEST_F(FacilityRemovalTest, RunStopShowsLaterZonesHalfAndReplaysAccidentIntervals)
{
    AccidentZone* record = mZone->record();
    const float locations[] = {5, 30, 60};
    for (int i = 0; i < 3; ++i) {
        auto* interval = new AccidentZoneInterval();
        interval->param->location = locations[i];
        interval->param->length = 10;
        interval->param->laneNumbers = {0};
        // The intervals follow one another without a gap: 100 to 200, 200 to 300 and 300 to 400.
        interval->mStartTime = 100 * (i + 1);
        interval->mEndTime = 100 * (i + 2);
        record->intervals.append(interval);
    }
    // The run switched to the third interval.
    record->setVariableParamByInterval(record->intervals.at(1));
    record->setVariableParamByInterval(record->intervals.at(2));
    // The start and duration of the third interval, 300 and 400 - 300 = 100, as they stand while
    // it is in force. The stop has to undo these two values along with the location.
    record->startTime = 300;
    record->mDuration = 100;
    auto* later = new GAccidentZone(accidentRecord(33, 1, {{1, -1}}));
    later->record()->startTime = 50;
    mScene->addCustomerItem(later);

    mScene->restoreFutureCustormerItem();
    mScene->restoreRoadWorkZone();
    mScene->restoreAccidentZone();
    mScene->restoreReconstruction();
    mScene->removeRelations();
    mScene->releaseItemInSimu();

    EXPECT_TRUE(mScene->mlCustomerItem.contains(later));
    EXPECT_TRUE(later->isVisible());
    EXPECT_DOUBLE_EQ(later->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(record->location, 5); // the first interval again
    EXPECT_EQ(record->startTime, 100);
    // The record covers the whole span of its intervals again, from the first start to the last
    // end: 400 - 100 = 300.
    EXPECT_EQ(record->mDuration, 300);
    // The first interval counts as applied, since its values are now in the record. The other two
    // must be cleared, or the next run would take them for already done.
    EXPECT_TRUE(record->intervals.at(0)->applied);
    EXPECT_FALSE(record->intervals.at(1)->applied);
    EXPECT_FALSE(record->intervals.at(2)->applied);
}

// A zone goes at the stop when it was made during the run and also starts later than 0. The zone
// with start 40 made before the run stays, the one made during the run with start 0 stays, and the
// one that meets both conditions goes without an undo entry.
TEST_F(FacilityRemovalTest, RoadWorkZonesMadeDuringTheRunWithALaterStartGo)
{
    auto zoneRecord = [](long id, int start) {
        auto* r = new RoadWorkZone();
        r->roadWorkZoneId = id;
        r->roadID = 1;
        r->location = 20;
        r->zoneLength = 30;
        r->startTime = start;
        r->lanes.append(new ZoneLane(int(id), 0, -1));
        return r;
    };
    auto* before = new GRoadWorkZone(zoneRecord(51, 40), false);
    auto* duringNow = new GRoadWorkZone(zoneRecord(52, 0), false);
    auto* duringLater = new GRoadWorkZone(zoneRecord(53, 40), false);
    duringNow->mbCreatedDuringRun = true;
    duringLater->mbCreatedDuringRun = true;
    for (GRoadWorkZone* zone : {before, duringNow, duringLater})
        mScene->addCustomerItem(zone);
    // Stands for a zone that the run itself took out. releaseItemInSimu() empties this list and
    // the zone has to be live afterwards.
    mScene->mlCustomerItemRemovedInSimu.append(before);
    mScene->releaseItemInSimu();
    EXPECT_TRUE(mScene->mlCustomerItemRemovedInSimu.isEmpty());
    EXPECT_TRUE(mScene->mlCustomerItem.contains(before));
    EXPECT_TRUE(mScene->mlCustomerItem.contains(duringNow));
    EXPECT_FALSE(mScene->mlCustomerItem.contains(duringLater));
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(duringLater));
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());

    // The stop left no operation behind, so this ordinary removal is the first one recorded.
    mScene->removeGRoadWorkZone(before, nullptr, true);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoRemoveRoadWorkZone]);
    EXPECT_EQ(mScene->restoreGRoadWorkZone(51), before);
}

// Prepares objects in both states before the release: controller 7 and link b are still live,
// while controller 8 and link a with its facilities are already in the removal lists. The release
// has to delete both groups.
TEST_F(FacilityRemovalTest, ReleaseDeletesRemovedItemsAndTheSignalControllers)
{
    auto* removedController = new SignalController();
    removedController->mId = 8;
    mScene->mlTrafficLight.append(removedController);
    // gNet is global and outlives the scene, so an entry left in this table would keep pointing at
    // a deleted controller in later tests.
    gNet.mhSignalController.insert(8, removedController);
    gNet.mhSignalController.insert(7, mController);
    mScene->removeTrafficLight(removedController);
    mScene->removeGLink(mA, nullptr, true, false);

    // A QPointer turns null when its QObject is destroyed, so the deletion can be checked without
    // touching freed memory. The fixture's raw pointers cannot show this.
    const QList<QPointer<QObject>> watched = {
        mController, removedController, mLamp, mLampOnConnector, mCollector, mCounter, mTravelStart, mTravelEnd, mZone};
    // The recorded operations and the relations are dropped before the items they refer to are
    // deleted.
    mScene->releaseOperInfo();
    mScene->removeRelations();
    mScene->releaseItems();
    for (const QPointer<QObject>& object : watched)
        EXPECT_TRUE(object.isNull());
    EXPECT_TRUE(mScene->mlTrafficLight.isEmpty());
    EXPECT_TRUE(mScene->mlRemovedTrafficLight.isEmpty());
    EXPECT_TRUE(gNet.mhSignalController.isEmpty()); // no table keeps a deleted controller
    // The id lookup must come up empty now. Finding anything here would mean that a list still
    // holds a deleted lamp.
    EXPECT_EQ(mScene->restoreGSignalLamp(5), nullptr);
}

// --- Delete in the view ---

class FacilityKeysTest : public ViewFixture, public FacilityFixture
{
protected:
    // The same scenery as in the tests above, built with the adders of the view fixture, so that
    // the removals can be started by a key.
    void SetUp() override
    {
        ViewFixture::SetUp();
        build(
            mScene.get(),
            [this](long id, const QList<VertexAt>& v) {
                return addLink(id, v, {3.5, 3.5});
            },
            [this](GLink* from, GLink* to) {
                return addConnector(12, from, to, {{0, 0}, {1, 1}});
            });
    }
    // Clears the selection first, so that Delete acts on this item alone. The event is a key
    // release, not a press. sendEvent delivers it before it returns, so the checks can follow at
    // once and the event can live on the stack.
    void deleteSelected(QGraphicsItem* item)
    {
        mScene->clearSelection();
        item->setSelected(true);
        QKeyEvent event(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(mView.get(), &event);
    }
};

TEST_F(FacilityKeysTest, DeleteRemovesTheSelectedLampDetectorOrZone)
{
    deleteSelected(mLamp);
    EXPECT_TRUE(mScene->mlRemovedGSignalLamp.contains(mLamp));
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoRemoveSignalLamp]);

    // Only the start item is selected, yet the list of travel detectors must end up empty, and the
    // pair costs one operation.
    deleteSelected(mTravelStart);
    EXPECT_TRUE(mScene->mlGVehicleTravelDetector.isEmpty());
    EXPECT_EQ(mScene->mlOneOper.size(), 2);

    // setSelected() has no effect on an item without this flag, so the key would find nothing
    // selected. The limited zone below needs the same.
    mZone->setFlag(QGraphicsItem::ItemIsSelectable, true);
    deleteSelected(mZone);
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(mZone));
    ASSERT_EQ(mScene->mlOneOper.size(), 3);
    EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoRemoveAccidentZone]);

    auto* limited = new LimitedZone();
    limited->limitedZoneId = 40;
    limited->roadId = 1;
    limited->zoneLength = 10;
    limited->lanes.append(new ZoneLane(40, 0, -1));
    auto* zone = new GLimitedZone(limited);
    mScene->addCustomerItem(zone);
    zone->setFlag(QGraphicsItem::ItemIsSelectable, true);
    deleteSelected(zone);
    EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(zone));
    EXPECT_EQ(mScene->mlOneOper.size(), 3); // a limited zone is not recorded
}

TEST_F(FacilityKeysTest, DeleteRemovesALinkWithItsFacilitiesInOneStep)
{
    deleteSelected(mA);
    EXPECT_TRUE(mScene->mlRemovedGLink.contains(mA));
    EXPECT_TRUE(mScene->mlGSignalLamp.isEmpty());
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoRemoveLink]);
    // The link closes its own operation, after everything that went with it. One undo step
    // therefore covers the whole cascade and starts by putting back the link.
    EXPECT_EQ(mScene->mlOneOper.last()->mlModifiedItem.last()->miType, NetItemType::GLinkType);
}

} // namespace facility_removal_test
