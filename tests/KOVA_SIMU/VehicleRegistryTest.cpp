// The registry of running vehicles on the sample crossroads: section sets and passing records,
// the per-batch lists front-most first with their nearest-to-start records, vehicles in a lane
// change listed in both lanes, lane connectors rebuilt once flagged, and lists handed out as
// copies.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "Lane.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "RunImage.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace vehicle_registry_test {

class VehicleRegistryTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mBuilt = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        mLink = GLink::iToGLink(mBuilt.entryLinks.first());
    }

    // A started vehicle on the link's lane at a distance (pixels) from its start.
    GVehicle* startOnLane(int lane, double dist)
    {
        GVehicle* v = pooledVehicle(mLink, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setLaneNumber(lane);
        v->driver()->motion().setDistanceInRoad(dist);
        return v;
    }

    GLane* lane(int index) const { return GLane::iToGLane(mLink->lanes().at(index)); }

    // A registry started without a scene at its last start keeps no run table and counts nothing.
    static void initWithoutScene()
    {
        GraphicsScene* scene = gpScene;
        gpScene = nullptr;
        RunContext::vehicles().init();
        gpScene = scene;
    }

    samplenets::SampleNetwork mBuilt;
    GLink* mLink = nullptr;
};

TEST_F(VehicleRegistryTest, ListsRunFrontMostFirstWithTheRearMostNearestToStart)
{
    GVehicle* middle = startOnLane(0, 30);
    GVehicle* rear = startOnLane(0, 10);
    GVehicle* front = startOnLane(0, 50);
    GVehicle* other = startOnLane(1, 20);
    RunContext::vehicles().calcGVehicleOnLane();

    const QList<GVehicle*> lane0 = RunContext::vehicles().lGVehicleInSameLane(lane(0));
    EXPECT_EQ(lane0, (QList<GVehicle*>{front, middle, rear}));
    EXPECT_EQ(front->listIndex(), 0);
    EXPECT_EQ(middle->listIndex(), 1);
    EXPECT_EQ(rear->listIndex(), 2);
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(1)), QList<GVehicle*>{other});
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(middle), lane0);
    const NearestToStart nearest = RunContext::vehicles().laneNearestToStart(lane(0)->id());
    EXPECT_EQ(nearest.vehicle, rear);
    EXPECT_DOUBLE_EQ(nearest.distance, 10);
    EXPECT_FALSE(RunContext::vehicles().isLaneChanged(lane(0)));

    QList<IVehicle*> viaInterface = RunContext::vehicles().vehisInLane(lane(0)->id());
    ASSERT_EQ(viaInterface.size(), 3);
    EXPECT_EQ(viaInterface.first(), static_cast<IVehicle*>(front));
    EXPECT_TRUE(RunContext::vehicles().vehisInLane(-5).isEmpty());
}

TEST_F(VehicleRegistryTest, AnEmptyLaneHasNoNearestVehicleAndAFarDistance)
{
    setScale(2);
    RunContext::vehicles().calcGVehicleOnLane();
    EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(1)).isEmpty());
    const NearestToStart nearest = RunContext::vehicles().laneNearestToStart(lane(1)->id());
    EXPECT_EQ(nearest.vehicle, nullptr);
    EXPECT_DOUBLE_EQ(nearest.distance, 500);
    EXPECT_EQ(RunContext::vehicles().laneNearestToStart(-1).vehicle, nullptr);
}

// Lists are handed out as copies: a rebuild or a leaving vehicle never changes a list a reader
// holds, and a reader's change never reaches the registry.
TEST_F(VehicleRegistryTest, ListsAreCopiesThatLaterChangesDoNotTouch)
{
    GVehicle* a = startOnLane(0, 40);
    GVehicle* b = startOnLane(0, 20);
    RunContext::vehicles().calcGVehicleOnLane();
    QList<GVehicle*> held = RunContext::vehicles().lGVehicleInSameLane(lane(0));
    held.clear();
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)).size(), 2);

    const QList<GVehicle*> before = RunContext::vehicles().lGVehicleInSameLane(lane(0));
    RunContext::vehicles().remove(a, false);
    b->driver()->motion().setDistanceInRoad(60);
    RunContext::vehicles().calcGVehicleOnLane();
    EXPECT_EQ(before, (QList<GVehicle*>{a, b}));
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)), QList<GVehicle*>{b});
}

TEST_F(VehicleRegistryTest, AChangingVehicleIsListedInBothLanesUntilTwoThirdsOfItsTrace)
{
    GVehicle* v = startOnLane(1, 30);
    VehicleDriving* d = v->driver();
    d->laneChanger().setTracingType(1); // from lane 0 to lane 1, its lane index already switched
    d->laneChanger().setLaneSwitchedOnTrace(true);
    d->laneChanger().trace().lay(
        Trace::LaneChange, {QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(3, 0), QPointF(4, 0), QPointF(5, 0)},
        0, 0);
    struct Case
    {
        int segmentIndex;
        bool inOldLane;
    };
    const Case cases[] = {{0, true}, {3, true}, {4, false}, {5, false}};
    for (const Case& c : cases) {
        d->laneChanger().setTraceSegment(c.segmentIndex);
        RunContext::vehicles().calcGVehicleOnLane();
        EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(1)).contains(v)) << c.segmentIndex;
        EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)).contains(v), c.inOldLane) << c.segmentIndex;
    }
}

TEST_F(VehicleRegistryTest, RegisteringTwiceKeepsOneEntryAndClosesThePassage)
{
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runClock().setBatchNumber(20);
    GVehicle* v = startOnLane(0, 0);
    kovatest::runClock().setBatchNumber(30);
    RunContext::vehicles().put(v, mLink, true);
    EXPECT_EQ(RunContext::vehicles().lGVehicleOnRoad(mLink->id(), mLink->type()).count(v), 1);
    const QVector<VehiPassingSection>& passages = v->driver()->recorder().passages();
    ASSERT_EQ(passages.size(), 2);
    EXPECT_EQ(passages.at(0).mOrder, 2000);
    EXPECT_EQ(passages.at(0).mLeaveTime, 3000);
    EXPECT_EQ(passages.at(1).mOrder, 3000);
    EXPECT_EQ(passages.at(1).mLeaveTime, 0);
    EXPECT_DOUBLE_EQ(v->driver()->times().leftAtMs(), 3000);
}

TEST_F(VehicleRegistryTest, RemovingAnUnlistedVehicleStillClosesItsPassage)
{
    kovatest::runSettings().simuAccuracy = 10;
    GVehicle* listed = startOnLane(0, 10);
    GVehicle* v = startOnLane(1, 25);
    RunContext::vehicles().remove(v, false);
    RunContext::vehicles().calcGVehicleOnLane();
    const QList<GVehicle*> lane0 = RunContext::vehicles().lGVehicleInSameLane(lane(0));
    kovatest::runClock().setBatchNumber(45);
    RunContext::vehicles().remove(v, false);
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)), lane0);
    EXPECT_EQ(lane0, QList<GVehicle*>{listed});
    EXPECT_EQ(v->driver()->recorder().passages().last().mLeaveTime, 4500);
    EXPECT_DOUBLE_EQ(v->driver()->recorder().passages().last().mDistInRoadAtLeave, 25);
    EXPECT_DOUBLE_EQ(v->driver()->times().leftAtMs(), 0) << "no leave time without the flag";
}

// A vehicle that leaves a link for a connector closes the link's passage at its newest sample
// (time and distance in the road), the section the passage names being another one than the one
// entered, also when the connector carries the link's id: a link and a connector are told apart by
// their section ids, not by their own ids, which the two kinds share.
TEST_F(VehicleRegistryTest, LeavingALinkForAConnectorClosesItsPassageAtTheNewestSample)
{
    struct Case
    {
        const char* name;
        bool sameIdAsTheLink;
    };
    const Case cases[] = {{"a connector with another id", false}, {"a connector with the link's id", true}};
    kovatest::runSettings().simuAccuracy = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLink* link = nullptr;
        IConnector* connector = nullptr;
        for (IConnector* candidate : mBuilt.connectors)
            for (ILink* l : mBuilt.links)
                if (!connector && (l->id() == candidate->id()) == c.sameIdAsTheLink) {
                    link = GLink::iToGLink(l);
                    connector = candidate;
                }
        ASSERT_TRUE(link && connector);
        kovatest::runClock().setBatchNumber(10);
        GVehicle* v = pooledVehicle(link, new Vehicle(VehicleType()));
        v->startDriving();
        VehicleRecorder& recorder = v->driver()->recorder();
        {
            std::unique_lock<VehicleLock> lock(recorder.history().lock());
            SpeedAndPosition& sample = recorder.sampleAt(1500);
            sample.mDistInRoad = 40;
            recorder.markNewest(15);
        }
        kovatest::runClock().setBatchNumber(30);
        ASSERT_TRUE(v->driver()->moveToLaneConnector(connector->laneConnectors().first(), 2, Default));
        const QVector<VehiPassingSection>& passages = recorder.passages();
        ASSERT_EQ(passages.size(), 2);
        EXPECT_EQ(passages.at(0).mpSection, static_cast<ISection*>(link));
        EXPECT_EQ(passages.at(0).mLeaveTime, 1500);
        EXPECT_DOUBLE_EQ(passages.at(0).mDistInRoadAtLeave, 40);
        EXPECT_EQ(passages.at(1).mOrder, 3000);
        RunContext::vehicles().remove(v, false);
    }
}

// Nothing reads a vehicle's passages but the registry, which writes the newest one while the
// vehicle is registered: the stop frees them, whether the vehicle left the registry first or stops
// while still listed, and the registry's later calls find no record to write into.
TEST_F(VehicleRegistryTest, AStoppedVehicleHoldsNoPassagesAndTheRegistryWritesNoneAfterwards)
{
    kovatest::runSettings().simuAccuracy = 10;
    struct Case
    {
        const char* name;
        bool throughStopVehicle;   // the driving's stop (the registry first), else the vehicle's own
        double leaveAfterRemoveMs; // the leave time after the registry's later remove
    };
    const Case cases[] = {
        {"leaves the registry, then stops", true, 4000}, // its position is cleared: the remove finds nothing
        {"stops while still registered", false, 5000},
    };
    for (const Case& c : cases) {
        kovatest::runClock().setBatchNumber(20);
        GVehicle* v = startOnLane(0, 10);
        kovatest::runClock().setBatchNumber(30);
        RunContext::vehicles().put(v, mLink, true);
        VehicleRecorder& recorder = v->driver()->recorder();
        ASSERT_EQ(recorder.passages().size(), 2) << c.name;
        kovatest::runClock().setBatchNumber(40);
        if (c.throughStopVehicle)
            v->driver()->stopVehicle();
        else
            v->stopDriving();
        EXPECT_FALSE(v->isStarted()) << c.name;
        EXPECT_TRUE(recorder.passages().isEmpty()) << c.name;
        EXPECT_EQ(recorder.passages().capacity(), 0) << c.name << ": the block is freed";
        EXPECT_EQ(recorder.lastPassage(), nullptr) << c.name;

        kovatest::runClock().setBatchNumber(50);
        RunContext::vehicles().remove(v, true);
        EXPECT_TRUE(recorder.passages().isEmpty()) << c.name;
        EXPECT_EQ(recorder.lastPassage(), nullptr) << c.name;
        EXPECT_DOUBLE_EQ(v->driver()->times().leftAtMs(), c.leaveAfterRemoveMs) << c.name;
    }
}

TEST_F(VehicleRegistryTest, ConnectorsAreKeyedByIdPlusTenMillion)
{
    IConnector* connector = mBuilt.connectors.first();
    GLaneConnector* lc = GLaneConnector::iToGLaneConnector(connector->laneConnectors().first());
    GVehicle* v = pooledVehicle(lc, new Vehicle(VehicleType()));
    RunContext::vehicles().put(v, GConnector::iToGConnector(connector), true);
    const long id = connector->id();
    EXPECT_EQ(RunContext::vehicles().lGVehicleOnRoad(id, 65540), QList<GVehicle*>{v});
    EXPECT_TRUE(RunContext::vehicles().lGVehicleOnRoad(id, 65538).isEmpty());
    EXPECT_EQ(RunContext::vehicles().vehisInConnector(id), QList<IVehicle*>{v});
    EXPECT_TRUE(RunContext::vehicles().isLaneConnectorChanged(lc));

    // Flagged: rebuilt now and in every later batch; the others keep their empty lists.
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    EXPECT_EQ(RunContext::vehicles().lGVehileInSameGLC(lc), QList<GVehicle*>{v});
    EXPECT_EQ(RunContext::vehicles().laneConnectorNearestToStart(lc).vehicle, v);
    ILane* from = lc->fromLane();
    ILane* to = lc->toLane();
    EXPECT_EQ(RunContext::vehicles().vehisInLaneConnector(id, from->id(), to->id()), QList<IVehicle*>{v});
    EXPECT_TRUE(RunContext::vehicles().vehisInLaneConnector(id, to->id(), from->id()).isEmpty());
    RunContext::vehicles().remove(v, false);
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    EXPECT_TRUE(RunContext::vehicles().lGVehileInSameGLC(lc).isEmpty());
    EXPECT_TRUE(RunContext::vehicles().isLaneConnectorChanged(lc));
}

// Whether a link or connector holds a registered vehicle, through every change of its set: with
// the run's table (taken at the run start, so also with vehicles registered before it) and
// without it (a registry used outside a run), always what the set itself says; and a quiet
// connector rebuilt again once a vehicle is registered on it.
TEST_F(VehicleRegistryTest, HasVehiclesOnRoadFollowsEveryRegistrationWithAndWithoutTheRunsCounts)
{
    IConnector* connector = mBuilt.connectors.first();
    GConnector* gConnector = GConnector::iToGConnector(connector);
    GLaneConnector* lc = GLaneConnector::iToGLaneConnector(connector->laneConnectors().first());
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "counted from the run start" : "without a run");
        RunContext::vehicles().clearAll();
        GVehicle* early = startOnLane(0, 10);
        if (counted) {
            RunContext::vehicles().init();
        } else {
            initWithoutScene();
        }
        GVehicle* onConnector = pooledVehicle(lc, new Vehicle(VehicleType()));
        const auto expectAsTheSets = [&](const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(RunContext::vehicles().hasVehiclesOnRoad(mLink->id(), mLink->type()),
                      !RunContext::vehicles().lGVehicleOnRoad(mLink->id(), mLink->type()).isEmpty());
            EXPECT_EQ(RunContext::vehicles().hasVehiclesOnRoad(connector->id(), 65540),
                      !RunContext::vehicles().lGVehicleOnRoad(connector->id(), 65540).isEmpty());
            QList<GVehicle*> into{early}; // what the call replaces
            RunContext::vehicles().vehiclesOnRoadInto(mLink->id(), mLink->type(), into);
            EXPECT_EQ(into, RunContext::vehicles().lGVehicleOnRoad(mLink->id(), mLink->type()));
            RunContext::vehicles().vehiclesOnRoadInto(connector->id(), 65540, into);
            EXPECT_EQ(into, RunContext::vehicles().lGVehicleOnRoad(connector->id(), 65540));
        };
        expectAsTheSets("start");
        EXPECT_TRUE(RunContext::vehicles().hasVehiclesOnRoad(mLink->id(), mLink->type()));
        EXPECT_FALSE(RunContext::vehicles().hasVehiclesOnRoad(connector->id(), 65540));
        RunContext::vehicles().put(onConnector, gConnector, true);
        RunContext::vehicles().put(onConnector, gConnector, true);
        expectAsTheSets("registered twice");
        RunContext::vehicles().remove(onConnector, false);
        expectAsTheSets("removed once");
        EXPECT_FALSE(RunContext::vehicles().hasVehiclesOnRoad(connector->id(), 65540));
        RunContext::vehicles().remove(onConnector, false);
        RunContext::vehicles().remove(early, false);
        expectAsTheSets("both gone, one removed twice");
        EXPECT_FALSE(RunContext::vehicles().hasVehiclesOnRoad(mLink->id(), mLink->type()));
        RunContext::vehicles().put(early, mLink, true);
        RunContext::vehicles().put(onConnector, gConnector, true);
        expectAsTheSets("back");
        // Left empty by a rebuild, the connector is quiet and passed over until a vehicle is
        // registered on it again.
        RunContext::vehicles().remove(onConnector, false);
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        EXPECT_TRUE(RunContext::vehicles().lGVehileInSameGLC(lc).isEmpty());
        RunContext::vehicles().put(onConnector, gConnector, true);
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        EXPECT_EQ(RunContext::vehicles().lGVehileInSameGLC(lc), QList<GVehicle*>{onConnector})
            << "a registration ends the quiet";
        RunContext::vehicles().removeAll();
        expectAsTheSets("all removed");
        EXPECT_FALSE(RunContext::vehicles().hasVehiclesOnRoad(connector->id(), 65540));
    }
}

// A section's vehicles come the most recently registered first, through registrations before and
// after the run's start, a removal and registrations again; the lane lists keep that order among
// vehicles equally far along. With the run's table and without it alike.
TEST_F(VehicleRegistryTest, ASectionsVehiclesComeTheMostRecentlyRegisteredFirst)
{
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "counted from the run start" : "without a run");
        RunContext::vehicles().clearAll();
        GVehicle* first = startOnLane(0, 15);
        GVehicle* second = startOnLane(1, 20);
        if (counted) {
            RunContext::vehicles().init();
        } else {
            initWithoutScene();
        }
        GVehicle* third = startOnLane(0, 15);
        const auto expectOrder = [&](const QList<GVehicle*>& expected, const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(RunContext::vehicles().lGVehicleOnRoad(mLink->id(), mLink->type()), expected);
            QList<GVehicle*> into;
            RunContext::vehicles().vehiclesOnRoadInto(mLink->id(), mLink->type(), into);
            EXPECT_EQ(into, expected);
            RunContext::vehicles().calcGVehicleOnLane();
            QList<GVehicle*> onLane0;
            for (GVehicle* v : expected)
                if (v != second)
                    onLane0.append(v);
            EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)), onLane0) << "equally far: registration order";
        };
        expectOrder({third, second, first}, "registered");
        RunContext::vehicles().remove(second, false);
        expectOrder({third, first}, "one removed");
        RunContext::vehicles().put(second, mLink, true);
        expectOrder({second, third, first}, "registered again");
        RunContext::vehicles().put(first, mLink, true);
        expectOrder({first, second, third}, "the earliest registered anew");
        RunContext::vehicles().removeAll();
        expectOrder({}, "all removed");
    }
}

// Two lane leaders of one link that leave it, and a vehicle that enters it, in any order, leave the
// link's set, its count and its lane lists as the list order does (a departure takes only the
// leaver out, keeping the others' order), so the manager's plan need not order them by the link.
// With the run's table and without it; a leaver in a lane change is listed in both lanes.
TEST_F(VehicleRegistryTest, DeparturesAndAnEntryOfOneLinkGiveTheSameListsInEveryOrder)
{
    enum Label { FrontOnLane0, FrontOnLane1, Changing, Entering, StaysOnLane0, StaysOnLane1, Count };
    struct Snapshot
    {
        std::vector<int> onRoad, onLane0, onLane1;
        bool any = false;
        bool operator==(const Snapshot& o) const
        {
            return onRoad == o.onRoad && onLane0 == o.onLane0 && onLane1 == o.onLane1 && any == o.any;
        }
    };
    const std::vector<Label> moves = {FrontOnLane0, FrontOnLane1, Changing, Entering};
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "counted from the run start" : "without a run");
        std::vector<int> order = {0, 1, 2, 3};
        bool haveFirst = false;
        Snapshot first;
        do {
            RunContext::vehicles().clearAll();
            GVehicle* v[Count] = {};
            v[StaysOnLane0] = startOnLane(0, 20);
            v[FrontOnLane0] = startOnLane(0, 50);
            v[StaysOnLane1] = startOnLane(1, 30);
            v[FrontOnLane1] = startOnLane(1, 60);
            v[Changing] = startOnLane(1, 40);
            VehicleDriving* changing = v[Changing]->driver();
            changing->laneChanger().setTracingType(1); // from lane 0, its lane index already switched
            changing->laneChanger().setLaneSwitchedOnTrace(true);
            changing->laneChanger().trace().lay(Trace::LaneChange,
                                                {QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(3, 0)}, 0, 0);
            if (counted)
                RunContext::vehicles().init();
            else
                initWithoutScene();
            RunContext::vehicles().calcGVehicleOnLane();
            ASSERT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(0)).contains(v[Changing]));
            v[Entering] = startOnLane(1, 5);
            RunContext::vehicles().remove(v[Entering], false); // off the link until it enters
            for (int at : order) {
                const Label move = moves[std::size_t(at)];
                if (move == Entering)
                    RunContext::vehicles().put(v[Entering], mLink, true);
                else
                    RunContext::vehicles().remove(v[move], false);
            }
            const auto labels = [&](const QList<GVehicle*>& list) {
                std::vector<int> out;
                for (GVehicle* in : list)
                    out.push_back(int(std::find(v, v + Count, in) - v));
                return out;
            };
            Snapshot now;
            now.onRoad = labels(RunContext::vehicles().lGVehicleOnRoad(mLink->id(), mLink->type()));
            now.onLane0 = labels(RunContext::vehicles().lGVehicleInSameLane(lane(0)));
            now.onLane1 = labels(RunContext::vehicles().lGVehicleInSameLane(lane(1)));
            now.any = RunContext::vehicles().hasVehiclesOnRoad(mLink->id(), mLink->type());
            if (!haveFirst) {
                first = now;
                haveFirst = true;
                EXPECT_EQ(now.onRoad, (std::vector<int>{Entering, StaysOnLane1, StaysOnLane0}));
                EXPECT_EQ(now.onLane0, std::vector<int>{StaysOnLane0});
                EXPECT_EQ(now.onLane1, std::vector<int>{StaysOnLane1});
            }
            EXPECT_TRUE(now == first) << "order " << order[0] << order[1] << order[2] << order[3];
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// The rebuilds find each section's run record by its place in the scene's lists; a scene whose
// lists change during the run (sections moved to other places, one taken out and the run's
// records taken anew) is followed: a quiet section that a vehicle has entered since is rebuilt,
// whichever place it stands at and whichever record it had before.
TEST_F(VehicleRegistryTest, RebuildsFollowTheScenesListsWhenSectionsMoveOrTheRunsRecordsAreTakenAnew)
{
    IConnector* connector = mBuilt.connectors.first();
    GConnector* gConnector = GConnector::iToGConnector(connector);
    GLaneConnector* lc = GLaneConnector::iToGLaneConnector(connector->laneConnectors().first());
    ASSERT_GE(gpScene->mlGConnector.size(), 2);
    ASSERT_GE(gpScene->mlGLink.size(), 2);
    RunContext::vehicles().clearAll();
    RunContext::vehicles().init();
    const auto rebuild = [] {
        RunContext::vehicles().calcGVehicleOnLane();
        RunContext::vehicles().calcGVehicleOnLaneConnector();
    };
    // Every section empty and left quiet by two rebuilds.
    rebuild();
    rebuild();
    GVehicle* onLane = nullptr;
    GVehicle* onConnector = nullptr;
    const auto enterAndRebuild = [&](const char* step) {
        SCOPED_TRACE(step);
        onLane = startOnLane(0, 30);
        onConnector = pooledVehicle(lc, new Vehicle(VehicleType()));
        RunContext::vehicles().put(onConnector, gConnector, true);
        rebuild();
        EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)), QList<GVehicle*>{onLane});
        EXPECT_EQ(RunContext::vehicles().lGVehileInSameGLC(lc), QList<GVehicle*>{onConnector});
        QVector<GConnector*> registered;
        RunContext::vehicles().registeredConnectorsInto(registered);
        EXPECT_EQ(registered, QVector<GConnector*>{gConnector});
        // Gone again: the next rebuilds leave both quiet.
        RunContext::vehicles().remove(onLane, false);
        RunContext::vehicles().remove(onConnector, false);
        rebuild();
        rebuild();
        EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(0)).isEmpty());
        EXPECT_TRUE(RunContext::vehicles().lGVehileInSameGLC(lc).isEmpty());
        RunContext::vehicles().registeredConnectorsInto(registered);
        EXPECT_TRUE(registered.isEmpty());
    };
    enterAndRebuild("the scene as the run started");
    // The run's records taken anew for a scene without its last sections: the link and the
    // connector stand where they stood and have the keys they had, their records are new ones.
    const int linkAt = gpScene->mlGLink.indexOf(mLink);
    const int connectorAt = gpScene->mlGConnector.indexOf(gConnector);
    ASSERT_LT(linkAt, gpScene->mlGLink.size() - 1);
    ASSERT_LT(connectorAt, gpScene->mlGConnector.size() - 1);
    GLink* lastLink = gpScene->mlGLink.takeLast();
    GConnector* lastConnector = gpScene->mlGConnector.takeLast();
    RunContext::vehicles().init();
    enterAndRebuild("records taken anew");
    // The link and the connector change places with the last of their lists.
    gpScene->mlGLink.swapItemsAt(linkAt, gpScene->mlGLink.size() - 1);
    gpScene->mlGConnector.swapItemsAt(connectorAt, gpScene->mlGConnector.size() - 1);
    enterAndRebuild("moved to the ends of the lists");
    gpScene->mlGLink.swapItemsAt(linkAt, gpScene->mlGLink.size() - 1);
    gpScene->mlGConnector.swapItemsAt(connectorAt, gpScene->mlGConnector.size() - 1);
    gpScene->mlGLink.append(lastLink);
    gpScene->mlGConnector.append(lastConnector);
    RunContext::vehicles().removeAll();
}

// Each lane's list after a rebuild is the link's started vehicles with the lane's number, front-most
// first, batch after batch: through lane changes, overtaking, removals and new vehicles, and
// through lanes added to the link during the run, with the run image taken anew and without one
// (the rebuild keeps each link's lanes while the image stands).
TEST_F(VehicleRegistryTest, LaneListsEqualAFreshSortAfterEveryRebuildAsVehiclesAndLanesChange)
{
    RunContext::vehicles().clearAll();
    RunContext::vehicles().init();
    runimage::build(gpScene);
    QList<GVehicle*> onLink;
    const auto enter = [&](int laneNumber, double dist) { onLink.append(startOnLane(laneNumber, dist)); };
    long nextLaneId = 900001;
    const auto addLane = [&] {
        auto* record = new Lane;
        record->laneID = nextLaneId++;
        record->linkID = mLink->id();
        record->serialNumber = mLink->mlGLane.size() + 1;
        mLink->addLane(record, -1);
        return mLink->mlGLane.size() - 1; // the new lane's number
    };
    struct Step
    {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"vehicles on two lanes",
         [&] {
             enter(0, 10);
             enter(0, 40);
             enter(1, 25);
         }},
        {"a lane change and an overtaking",
         [&] {
             onLink.at(2)->driver()->motion().setLaneNumber(0);
             onLink.at(0)->driver()->motion().setDistanceInRoad(55);
         }},
        {"a removal and a new vehicle",
         [&] {
             RunContext::vehicles().remove(onLink.takeAt(1), false);
             enter(1, 5);
         }},
        {"a lane added, the image taken anew",
         [&] {
             const int number = addLane();
             ASSERT_TRUE(runimage::refresh(gpScene));
             enter(number, 15);
         }},
        {"a lane added without an image",
         [&] {
             runimage::clear();
             const int number = addLane();
             enter(number, 35);
             onLink.at(1)->driver()->motion().setLaneNumber(number);
         }},
        {"every vehicle gone",
         [&] {
             for (GVehicle* v : qAsConst(onLink))
                 RunContext::vehicles().remove(v, false);
             onLink.clear();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        ASSERT_FALSE(HasFatalFailure());
        RunContext::vehicles().calcGVehicleOnLane();
        for (GLane* lane : qAsConst(mLink->mlGLane)) {
            QList<GVehicle*> expected;
            for (GVehicle* v : qAsConst(onLink))
                if (v->driver()->motion().laneNumber() == lane->number())
                    expected.append(v);
            std::sort(expected.begin(), expected.end(), [](GVehicle* a, GVehicle* b) {
                return a->driver()->motion().distanceInRoad() > b->driver()->motion().distanceInRoad();
            });
            EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane), expected) << "lane " << lane->number();
        }
    }
    RunContext::vehicles().removeAll();
    runimage::clear();
}

// The connectors holding a registered vehicle come in the scene's order, also once the scene's
// list has changed since the last call, with the run's records and without them.
TEST_F(VehicleRegistryTest, RegisteredConnectorsComeInTheScenesOrder)
{
    ASSERT_GE(mBuilt.connectors.size(), 3);
    QList<GConnector*> busy;
    for (int i : {2, 0})
        busy.append(GConnector::iToGConnector(mBuilt.connectors.at(i)));
    const auto expected = [&] {
        QVector<GConnector*> inSceneOrder;
        for (GConnector* connector : qAsConst(gpScene->mlGConnector))
            if (busy.contains(connector))
                inSceneOrder.append(connector);
        return inSceneOrder;
    };
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "counted from the run start" : "without a run");
        RunContext::vehicles().clearAll();
        if (!counted)
            initWithoutScene();
        for (GConnector* connector : qAsConst(busy)) {
            GLaneConnector* lc = connector->gLaneConnectors().first();
            RunContext::vehicles().put(pooledVehicle(lc, new Vehicle(VehicleType())), connector, true);
        }
        QVector<GConnector*> registered{nullptr}; // what the call replaces
        RunContext::vehicles().registeredConnectorsInto(registered);
        EXPECT_EQ(registered, expected());
        const int first = gpScene->mlGConnector.indexOf(busy.at(0));
        const int second = gpScene->mlGConnector.indexOf(busy.at(1));
        gpScene->mlGConnector.swapItemsAt(first, second);
        RunContext::vehicles().registeredConnectorsInto(registered);
        EXPECT_EQ(registered, expected()) << "after the scene's list changed";
        gpScene->mlGConnector.swapItemsAt(first, second);
        RunContext::vehicles().removeAll();
        RunContext::vehicles().registeredConnectorsInto(registered);
        EXPECT_TRUE(registered.isEmpty());
    }
}

// The rebuilds run on the manager thread while the GUI thread reads the scene's lists: they leave
// the lists as they stand, including a list whose data a copy shares (a non-const walk would
// detach it, rewriting the scene's list under the reader).
TEST_F(VehicleRegistryTest, RebuildsLeaveTheScenesListsSharedWithTheirCopies)
{
    GVehicle* v = startOnLane(0, 30);
    GVehicle* onConnector =
        pooledVehicle(GLaneConnector::iToGLaneConnector(mBuilt.connectors.first()->laneConnectors().first()),
                      new Vehicle(VehicleType()));
    RunContext::vehicles().put(onConnector, GConnector::iToGConnector(mBuilt.connectors.first()), true);
    const QList<GLink*> links = gpScene->mlGLink;
    const QList<GConnector*> connectors = gpScene->mlGConnector;
    RunContext::vehicles().calcGVehicleOnLane();
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    EXPECT_TRUE(links.isSharedWith(gpScene->mlGLink));
    EXPECT_TRUE(connectors.isSharedWith(gpScene->mlGConnector));
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)), QList<GVehicle*>{v});
    RunContext::vehicles().removeAll();
}

// The list tables name the links and connectors whose lists may hold a vehicle: every list of
// any other one is empty. A rebuild names those with a listed vehicle; a move names its new road
// at once; a rebuild after the vehicles left names nothing.
TEST_F(VehicleRegistryTest, ListTablesNameEveryLinkAndConnectorWithAListedVehicle)
{
    const auto everyOtherListEmpty = [](const VehicleSupervisor::ListTables& tables) {
        for (auto link = tables.laneVehicles.cbegin(); link != tables.laneVehicles.cend(); ++link)
            for (const QList<GVehicle*>& list : *link)
                if (!list.isEmpty() && !tables.linksWithVehicles.contains(link.key()))
                    return false;
        for (auto c = tables.laneConnectorVehicles.cbegin(); c != tables.laneConnectorVehicles.cend(); ++c)
            for (const QList<GVehicle*>& list : *c)
                if (!list.isEmpty() && !tables.connectorsWithVehicles.contains(c.key()))
                    return false;
        return true;
    };
    GVehicle* onLink = startOnLane(0, 30);
    IConnector* connector = mBuilt.connectors.first();
    GLaneConnector* lc = GLaneConnector::iToGLaneConnector(connector->laneConnectors().first());
    GVehicle* onConnector = pooledVehicle(lc, new Vehicle(VehicleType()));
    RunContext::vehicles().put(onConnector, GConnector::iToGConnector(connector), true);
    RunContext::vehicles().calcGVehicleOnLane();
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    VehicleSupervisor::ListTables tables = RunContext::vehicles().listTables();
    EXPECT_EQ(tables.linksWithVehicles, QVector<long>{mLink->id()});
    EXPECT_EQ(tables.connectorsWithVehicles, QVector<GConnector*>{GConnector::iToGConnector(connector)});
    EXPECT_TRUE(everyOtherListEmpty(tables));

    // A move onto a lane of another link is listed before the next rebuild.
    GLink* other = GLink::iToGLink(mBuilt.entryLinks.last());
    ASSERT_NE(other, mLink);
    RunContext::vehicles().placeOnLane(onLink, GLane::iToGLane(other->lanes().first()), mLink);
    tables = RunContext::vehicles().listTables();
    EXPECT_TRUE(tables.linksWithVehicles.contains(other->id()));
    EXPECT_TRUE(everyOtherListEmpty(tables));

    RunContext::vehicles().remove(onLink, false);
    RunContext::vehicles().remove(onConnector, false);
    RunContext::vehicles().calcGVehicleOnLane();
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    tables = RunContext::vehicles().listTables();
    EXPECT_TRUE(tables.linksWithVehicles.isEmpty());
    EXPECT_TRUE(tables.connectorsWithVehicles.isEmpty());
    EXPECT_TRUE(everyOtherListEmpty(tables));
}

TEST_F(VehicleRegistryTest, ChainKeepsCreationOrderAndFindsOnlyVisibleVehicles)
{
    GVehicle* started = startOnLane(0, 5);
    GVehicle* waiting = pooledVehicle(mLink, new Vehicle(VehicleType()));
    GVehicle* far = pooledVehicle(mLink, new Vehicle(VehicleType()));
    far->driver()->motion().setDrivenDistance(NetUnits::metresToPixels(21));
    for (GVehicle* v : {started, waiting, far})
        RunContext::vehicles().appendGVehicleToQueue(VehicleSupervisor::Node::nodeOf(v));
    RunContext::vehicles().appendGVehicleToQueue(nullptr);
    EXPECT_EQ(RunContext::vehicles().vehicleCount(), 3);
    EXPECT_EQ(RunContext::vehicles().chainVehicles(), (QList<GVehicle*>{started, waiting, far}));
    EXPECT_EQ(RunContext::vehicles().findVehicleById(started->id()), static_cast<IVehicle*>(started));
    EXPECT_EQ(RunContext::vehicles().findVehicleById(waiting->id()), static_cast<IVehicle*>(waiting));
    EXPECT_EQ(RunContext::vehicles().findVehicleById(far->id()), nullptr);

    RunContext::vehicles().takeFromQueue(VehicleSupervisor::Node::nodeOf(waiting));
    EXPECT_EQ(RunContext::vehicles().chainVehicles(), (QList<GVehicle*>{started, far}));
    EXPECT_EQ(RunContext::vehicles().releasedCount(), 1);
    RunContext::vehicles().takeFromQueue(VehicleSupervisor::Node::nodeOf(waiting));
    EXPECT_EQ(RunContext::vehicles().releasedCount(), 1) << "a node outside the chain is not counted twice";
}

// The count of the chain's started vehicles follows starts and stops of vehicles in the chain only,
// and the chain's own changes: a vehicle started before it joins counts, one taken out or left in
// an emptied chain no longer does.
TEST_F(VehicleRegistryTest, TheStartedCountFollowsTheChainAndItsVehicles)
{
    auto nodeOf = [](GVehicle* v) { return VehicleSupervisor::Node::nodeOf(v); };
    GVehicle* first = startOnLane(0, 5);
    GVehicle* second = pooledVehicle(mLink, new Vehicle(VehicleType()));
    GVehicle* outside = startOnLane(1, 5);
    EXPECT_EQ(RunContext::vehicles().startedCount(), 0) << "no vehicle in the chain";
    RunContext::vehicles().appendGVehicleToQueue(nodeOf(first));
    RunContext::vehicles().appendGVehicleToQueue(nodeOf(second));
    EXPECT_EQ(RunContext::vehicles().startedCount(), 1) << "started before it joined";
    second->setStarted(true);
    second->setStarted(true);
    EXPECT_EQ(RunContext::vehicles().startedCount(), 2) << "a start counts once";
    first->stopDriving();
    EXPECT_EQ(RunContext::vehicles().startedCount(), 1);
    outside->stopDriving();
    outside->setStarted(true);
    EXPECT_EQ(RunContext::vehicles().startedCount(), 1) << "a vehicle outside the chain";
    RunContext::vehicles().takeFromQueue(nodeOf(second));
    EXPECT_EQ(RunContext::vehicles().startedCount(), 0) << "taken out while started";
    second->setStarted(false);
    EXPECT_EQ(RunContext::vehicles().startedCount(), 0) << "stopped after it was taken out";
    first->setStarted(true);
    EXPECT_EQ(RunContext::vehicles().startedCount(), 1);
    RunContext::vehicles().clearQueue();
    EXPECT_EQ(RunContext::vehicles().startedCount(), 0);
    first->setStarted(false);
    EXPECT_EQ(RunContext::vehicles().startedCount(), 0) << "stopped in a chain emptied since";
    RunContext::vehicles().appendGVehicleToQueue(nodeOf(outside));
    EXPECT_EQ(RunContext::vehicles().startedCount(), 1) << "a vehicle of an emptied chain joins the new one";
    RunContext::vehicles().clearQueue();
}

TEST_F(VehicleRegistryTest, RemoveAllEmptiesTheViewsButKeepsTheNearestRecords)
{
    GVehicle* v = startOnLane(0, 15);
    RunContext::vehicles().calcGVehicleOnLane();
    RunContext::vehicles().removeAll();
    EXPECT_TRUE(RunContext::vehicles().vehisInLink(mLink->id()).isEmpty());
    EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(0)).isEmpty());
    EXPECT_EQ(RunContext::vehicles().laneNearestToStart(lane(0)->id()).vehicle, v);
}

// The two queries older callers still name answer nothing, also while vehicles are registered
// and listed, and change nothing of the views.
TEST_F(VehicleRegistryTest, TheQueriesKeptForOlderCallersAnswerNothing)
{
    GVehicle* v = startOnLane(0, 15);
    RunContext::vehicles().calcGVehicleOnLane();
    for (int number : {0, 1, int(v->id())})
        EXPECT_EQ(RunContext::vehicles().lGVehicleForDriving(number), nullptr) << number;
    EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameArea(v).isEmpty());
    EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameArea(nullptr).isEmpty());
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)), QList<GVehicle*>{v});
    EXPECT_EQ(RunContext::vehicles().vehisInLink(mLink->id()).size(), 1);
}

// Workers register and unregister their own vehicles at the same time while a reader copies the
// views: every vehicle ends up registered once (run under ThreadSanitizer, this also shows the
// views and the changed flags are guarded).
TEST_F(VehicleRegistryTest, WorkersRegisteringAtOnceLeaveOneEntryPerVehicle)
{
    constexpr int kWorkers = 4;
    constexpr int kPerWorker = 5;
    QList<GVehicle*> all;
    for (int i = 0; i < kWorkers * kPerWorker; ++i)
        all.append(startOnLane(i % 2, 10.0 * i));
    std::atomic<bool> done{false};
    std::thread reader([&] {
        do {
            const QList<IVehicle*> onLink = RunContext::vehicles().vehisInLink(mLink->id());
            const QList<GVehicle*> onLane = RunContext::vehicles().lGVehicleInSameLane(lane(0));
            EXPECT_LE(onLink.size(), kWorkers * kPerWorker);
            EXPECT_LE(onLane.size(), kWorkers * kPerWorker);
            RunContext::vehicles().isLaneChanged(lane(1));
        } while (!done);
    });
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            const QList<GVehicle*> mine = all.mid(w * kPerWorker, kPerWorker);
            for (int round = 0; round < 200; ++round)
                for (GVehicle* v : mine) {
                    RunContext::vehicles().remove(v, false);
                    RunContext::vehicles().put(v, mLink, true);
                }
        });
    for (std::thread& t : workers)
        t.join();
    done = true;
    reader.join();
    const QList<IVehicle*> registered = RunContext::vehicles().vehisInLink(mLink->id());
    EXPECT_EQ(registered.size(), all.size());
    EXPECT_TRUE(RunContext::vehicles().hasVehiclesOnRoad(mLink->id(), mLink->type()));
    for (GVehicle* v : all)
        EXPECT_EQ(registered.count(v), 1);
}

// A lane's changed flag stays set until a lane-list rebuild rebuilds the lane: a rebuild that
// passes over the lane's link (its lists were left empty and no vehicle was registered on it
// since) leaves it set, and a lane flagged again after a rebuild cleared it is cleared by the next.
TEST_F(VehicleRegistryTest, ALanesChangedFlagStaysSetUntilARebuildRebuildsTheLane)
{
    RunContext::vehicles().clearAll();
    RunContext::vehicles().init();
    runimage::build(gpScene);
    GLink* other = GLink::iToGLink(mBuilt.entryLinks.last());
    ASSERT_NE(other, mLink);
    GLane* quietLane = GLane::iToGLane(other->lanes().first());
    startOnLane(0, 30);
    RunContext::vehicles().calcGVehicleOnLane(); // leaves the other link quiet
    struct Step
    {
        const char* name;
        std::function<void()> change;
        // The flags of lane 0 and 1 of the busy link and of the quiet link's lane after the rebuild.
        bool lane0, lane1, quiet;
    };
    const auto mark = [](GLane* lane) { return [lane] { RunContext::vehicles().markLaneChanged(lane); }; };
    const std::vector<Step> steps = {
        {"nothing flagged", [] {}, false, false, false},
        {"a lane of the busy link", mark(lane(1)), false, false, false},
        {"a lane of a link the rebuild passes over", mark(quietLane), false, false, true},
        {"still passed over", [] {}, false, false, true},
        {"a vehicle registered on that link",
         [&] {
             GVehicle* v = pooledVehicle(other, new Vehicle(VehicleType()));
             v->startDriving();
         },
         false, false, false},
        {"flagged twice between two rebuilds",
         [&] {
             mark(lane(0))();
             mark(lane(0))();
         },
         false, false, false},
        {"flagged again after the last rebuild cleared it", mark(lane(1)), false, false, false},
        {"both links' lanes",
         [&] {
             mark(lane(1))();
             mark(quietLane)();
         },
         false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        RunContext::vehicles().calcGVehicleOnLane();
        EXPECT_EQ(RunContext::vehicles().isLaneChanged(lane(0)), step.lane0);
        EXPECT_EQ(RunContext::vehicles().isLaneChanged(lane(1)), step.lane1);
        EXPECT_EQ(RunContext::vehicles().isLaneChanged(quietLane), step.quiet);
    }
    // Flags set since the last rebuild read as set until the next.
    RunContext::vehicles().markLaneChanged(lane(1));
    EXPECT_TRUE(RunContext::vehicles().isLaneChanged(lane(1)));
    RunContext::vehicles().init();
    EXPECT_FALSE(RunContext::vehicles().isLaneChanged(lane(1))) << "the run's start forgets every flag";
    RunContext::vehicles().removeAll();
    runimage::clear();
}

// The nearest-to-start records follow every rebuild, also after the image was taken anew (the
// rebuild takes the scene's lanes again) and after the registry was emptied and started again.
TEST_F(VehicleRegistryTest, NearestRecordsFollowTheRebuildsAcrossNewImagesAndARestart)
{
    RunContext::vehicles().clearAll();
    RunContext::vehicles().init();
    runimage::build(gpScene);
    GVehicle* front = startOnLane(0, 40);
    GVehicle* rear = startOnLane(0, 20);
    struct Step
    {
        const char* name;
        std::function<void()> change;
        GVehicle* nearest;
        double distance;
    };
    const double farAway = NetUnits::metresToPixels(1000);
    const std::vector<Step> steps = {
        {"two vehicles", [] {}, rear, 20},
        {"the rear one moved on", [&] { rear->driver()->motion().setDistanceInRoad(25); }, rear, 25},
        {"a new image", [&] { runimage::build(gpScene); }, rear, 25},
        {"the rear one gone",
         [&] {
             RunContext::vehicles().remove(rear, false);
             rear->driver()->motion().setLaneNumber(1);
         },
         front, 40},
        {"emptied and started again",
         [&] {
             RunContext::vehicles().clearAll();
             RunContext::vehicles().init();
             RunContext::vehicles().put(front, mLink, true);
             front->driver()->motion().setDistanceInRoad(45);
         },
         front, 45},
        {"no vehicle left", [&] { RunContext::vehicles().remove(front, false); }, nullptr, farAway},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        RunContext::vehicles().calcGVehicleOnLane();
        const NearestToStart nearest = RunContext::vehicles().laneNearestToStart(lane(0)->id());
        EXPECT_EQ(nearest.vehicle, step.nearest);
        EXPECT_DOUBLE_EQ(nearest.distance, step.distance);
    }
    RunContext::vehicles().removeAll();
    runimage::clear();
}

// The link records' refill: a link's registered vehicles less those refused, in the order
// vehiclesOnRoadInto gives them, written over a list that held more, fewer or no vehicles
// before, with the run's table of sections and without it.
TEST_F(VehicleRegistryTest, ALinksVehiclesAreWrittenOverTheListAsTheRoadsVehiclesLessThoseRefused)
{
    for (const bool withRunTable : {true, false}) {
        SCOPED_TRACE(withRunTable ? "with the run's table" : "without it");
        RunContext::vehicles().clearAll();
        if (withRunTable)
            RunContext::vehicles().init();
        else
            initWithoutScene();
        QList<GVehicle*> onLink;
        for (int i = 0; i < 6; ++i)
            onLink.append(startOnLane(i % 2, 10 * i));
        struct Step
        {
            const char* name;
            QList<GVehicle*> before; // the list's content before the refill
            std::function<bool(GVehicle*)> keep;
        };
        const QList<GVehicle*> many = onLink + onLink;
        const std::vector<Step> steps = {
            {"into an empty list, every vehicle kept", {}, [](GVehicle*) { return true; }},
            {"over a list as long", onLink, [](GVehicle*) { return true; }},
            {"over a longer list", many, [](GVehicle*) { return true; }},
            {"over a shorter list, every other one refused", onLink.mid(0, 1),
             [](GVehicle* v) { return v->driver()->motion().laneNumber() == 0; }},
            {"every vehicle refused", onLink, [](GVehicle*) { return false; }},
            {"the middle one refused", onLink, [&](GVehicle* v) { return v != onLink.at(3); }},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            QList<GVehicle*> expected;
            RunContext::vehicles().vehiclesOnRoadInto(mLink->id(), mLink->type(), expected);
            expected.erase(std::remove_if(expected.begin(), expected.end(), [&](GVehicle* v) { return !step.keep(v); }),
                           expected.end());
            QList<GVehicle*> list = step.before;
            {
                const VehicleSupervisor::SectionReadPass sections(RunContext::vehicles());
                sections.linkVehiclesInto(mLink->id(), list, step.keep);
            }
            EXPECT_EQ(list, expected);
        }
        // A link with no vehicle leaves an empty list empty, and empties one that held vehicles.
        GLink* empty = GLink::iToGLink(mBuilt.entryLinks.last());
        QList<GVehicle*> list;
        QList<GVehicle*> held = onLink;
        {
            const VehicleSupervisor::SectionReadPass sections(RunContext::vehicles());
            sections.linkVehiclesInto(empty->id(), list, [](GVehicle*) { return true; });
            sections.linkVehiclesInto(empty->id(), held, [](GVehicle*) { return true; });
        }
        EXPECT_TRUE(list.isEmpty());
        EXPECT_TRUE(held.isEmpty());
        RunContext::vehicles().removeAll();
    }
}

// A link record keeps the link's record in the run's table from refill to refill: through new
// registrations, the run's table taken anew for the same sections and for other ones (the record
// then lies in a table no longer current), and a registry without a table, it gives what a look-up
// of the link in every refill gives.
TEST_F(VehicleRegistryTest, ALinkRecordsKeptTableRecordFollowsTheTableItWasFoundIn)
{
    RunContext::vehicles().clearAll();
    RunContext::vehicles().init();
    GLink* other = GLink::iToGLink(mBuilt.entryLinks.last());
    ASSERT_NE(other, mLink);
    ASSERT_GE(gpScene->mlGLink.size(), 3);
    const auto all = [](GVehicle*) { return true; };
    // One kept record per link, refilled over the same lists step after step.
    struct Kept
    {
        GLink* link;
        const SectionTable::Entry* record = nullptr;
        std::uint64_t serial = 0;
        QList<GVehicle*> list;
    };
    std::vector<Kept> kept = {{mLink}, {other}};
    GLink* lastLink = nullptr;
    struct Step
    {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"one vehicle", [&] { startOnLane(0, 10); }},
        {"two more", [&] {
             startOnLane(1, 20);
             startOnLane(0, 30);
         }},
        {"the table taken anew for the same sections", [&] { RunContext::vehicles().init(); }},
        {"a vehicle after it", [&] { startOnLane(1, 40); }},
        {"the table taken for other sections",
         [&] {
             lastLink = gpScene->mlGLink.takeLast();
             RunContext::vehicles().init();
         }},
        {"a vehicle after that, one on the other link",
         [&] {
             startOnLane(0, 50);
             GVehicle* v = pooledVehicle(other, new Vehicle(VehicleType()));
             v->startDriving();
         }},
        {"a vehicle gone", [&] { RunContext::vehicles().remove(RunContext::vehicles().lGVehicleOnRoad(mLink->id(), mLink->type()).first(), false); }},
        {"no table", [&] { initWithoutScene(); }},
        {"a vehicle without a table", [&] { startOnLane(1, 60); }},
        {"the table again", [&] {
             gpScene->mlGLink.append(lastLink);
             lastLink = nullptr;
             RunContext::vehicles().init();
             startOnLane(0, 70);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        for (Kept& k : kept) {
            QList<GVehicle*> expected;
            RunContext::vehicles().vehiclesOnRoadInto(k.link->id(), k.link->type(), expected);
            {
                const VehicleSupervisor::SectionReadPass sections(RunContext::vehicles());
                sections.linkVehiclesInto(k.link->id(), k.record, k.serial, k.list, all);
            }
            EXPECT_EQ(k.list, expected) << "link " << k.link->id();
        }
    }
    if (lastLink)
        gpScene->mlGLink.append(lastLink);
    RunContext::vehicles().removeAll();
}

// A rebuild walks the links and connectors that are not quiet: one left quiet (its lists empty
// and nothing registered on it since) is rebuilt again once a vehicle is registered on it or
// moved onto it, in every later rebuild while it holds one, and left again once it is empty.
TEST_F(VehicleRegistryTest, AQuietLinkOrConnectorIsRebuiltAgainOnceAVehicleEntersIt)
{
    RunContext::vehicles().clearAll();
    RunContext::vehicles().init();
    runimage::build(gpScene);
    GLink* other = GLink::iToGLink(mBuilt.entryLinks.last());
    ASSERT_NE(other, mLink);
    GLane* otherLane = GLane::iToGLane(other->lanes().first());
    GConnector* connector = GConnector::iToGConnector(mBuilt.connectors.first());
    GLaneConnector* lc = GLaneConnector::iToGLaneConnector(mBuilt.connectors.first()->laneConnectors().first());
    startOnLane(0, 30);
    GVehicle* entering = nullptr;
    GVehicle* onConnector = nullptr;
    const auto newOnConnector = [&](double dist) {
        GVehicle* v = pooledVehicle(lc, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setDistanceInRoad(dist);
        RunContext::vehicles().put(v, connector, true);
        return v;
    };
    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::function<QList<GVehicle*>()> otherLink; // the other link's first lane
        std::function<QList<GVehicle*>()> laneConnector;
    };
    const auto none = [] { return QList<GVehicle*>(); };
    const std::vector<Step> steps = {
        {"only the first link busy", [] {}, none, none},
        {"still quiet", [] {}, none, none},
        {"a vehicle registered on the quiet link",
         [&] {
             entering = pooledVehicle(other, new Vehicle(VehicleType()));
             entering->startDriving();
             entering->driver()->motion().setDistanceInRoad(12);
         },
         [&] { return QList<GVehicle*>{entering}; }, none},
        {"the vehicle moving on the link", [&] { entering->driver()->motion().setDistanceInRoad(20); },
         [&] { return QList<GVehicle*>{entering}; }, none},
        {"the vehicle gone", [&] { RunContext::vehicles().remove(entering, false); }, none, none},
        {"quiet again", [] {}, none, none},
        {"the vehicle registered on it again", [&] { RunContext::vehicles().put(entering, other, true); },
         [&] { return QList<GVehicle*>{entering}; }, none},
        {"a vehicle on the quiet connector", [&] { onConnector = newOnConnector(8); },
         [&] { return QList<GVehicle*>{entering}; }, [&] { return QList<GVehicle*>{onConnector}; }},
        {"the connector's vehicle gone, a second one after it went quiet",
         [&] {
             RunContext::vehicles().remove(onConnector, false);
             RunContext::vehicles().calcGVehicleOnLane();
             RunContext::vehicles().calcGVehicleOnLaneConnector();
             RunContext::vehicles().calcGVehicleOnLaneConnector();
             onConnector = newOnConnector(3);
         },
         [&] { return QList<GVehicle*>{entering}; }, [&] { return QList<GVehicle*>{onConnector}; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        ASSERT_FALSE(HasFatalFailure());
        RunContext::vehicles().calcGVehicleOnLane();
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(otherLane), step.otherLink());
        EXPECT_EQ(RunContext::vehicles().lGVehileInSameGLC(lc), step.laneConnector());
        const QList<GVehicle*> expected = step.otherLink();
        const NearestToStart nearest = RunContext::vehicles().laneNearestToStart(otherLane->id());
        EXPECT_EQ(nearest.vehicle, expected.isEmpty() ? nullptr : expected.last());
    }
    RunContext::vehicles().removeAll();
    runimage::clear();
}

// Between rebuilds and across them, the connectors named as holding a registered vehicle are those
// a look at every connector of the scene finds, in the scene's order, and each one's lane-connector
// lists come as the lane connectors' own lists one after the other: vehicles entering a quiet
// connector after the last rebuild, a busy one emptied without a rebuild, several at once, with the
// run's records and without them.
TEST_F(VehicleRegistryTest, RegisteredConnectorsAreThoseEveryConnectorsCountGivesBatchAfterBatch)
{
    ASSERT_GE(mBuilt.connectors.size(), 3);
    QList<GConnector*> connectors;
    for (IConnector* connector : mBuilt.connectors)
        connectors.append(GConnector::iToGConnector(connector));
    const auto rebuild = [] {
        RunContext::vehicles().calcGVehicleOnLane();
        RunContext::vehicles().calcGVehicleOnLaneConnector();
    };
    QList<GVehicle*> onConnector[3];
    const auto enter = [&](int at, double dist) {
        GConnector* connector = connectors.at(at);
        GLaneConnector* lc = connector->gLaneConnectors().last();
        GVehicle* v = pooledVehicle(lc, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setDistanceInRoad(dist);
        RunContext::vehicles().put(v, connector, true);
        onConnector[at].append(v);
    };
    const auto leave = [&](int at) { RunContext::vehicles().remove(onConnector[at].takeFirst(), false); };
    struct Step
    {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"every connector quiet", [&] { rebuild(); rebuild(); }},
        {"a vehicle on a quiet connector after the rebuild", [&] { enter(2, 4); }},
        {"that connector rebuilt", rebuild},
        {"a second connector entered, the first emptied, no rebuild",
         [&] {
             enter(0, 6);
             leave(2);
         }},
        {"both rebuilt twice", [&] { rebuild(); rebuild(); }},
        {"three connectors, two vehicles on one",
         [&] {
             enter(1, 3);
             enter(2, 9);
             enter(2, 2);
             rebuild();
         }},
        {"one emptied and rebuilt, one entered again",
         [&] {
             leave(0);
             rebuild();
             enter(0, 1);
         }},
        {"every vehicle gone",
         [&] {
             for (int at = 0; at < 3; ++at)
                 while (!onConnector[at].isEmpty())
                     leave(at);
         }},
        {"and rebuilt", rebuild},
    };
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "counted from the run start" : "without a run");
        RunContext::vehicles().clearAll();
        if (counted)
            RunContext::vehicles().init();
        else
            initWithoutScene();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change();
            QVector<GConnector*> expected;
            for (GConnector* connector : qAsConst(gpScene->mlGConnector))
                if (connector && RunContext::vehicles().hasVehiclesOnRoad(connector->id(), NetItemType::GConnectorType))
                    expected.append(connector);
            QVector<GConnector*> registered{nullptr};
            RunContext::vehicles().registeredConnectorsInto(registered);
            EXPECT_EQ(registered, expected);
            for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
                QList<GVehicle*> oneByOne;
                for (GLaneConnector* lc : connector->gLaneConnectors())
                    oneByOne.append(RunContext::vehicles().lGVehileInSameGLC(lc));
                QList<GVehicle*> appended{nullptr}; // appended to
                RunContext::vehicles().appendConnectorsLanesVehicles(connector, appended);
                EXPECT_EQ(appended, QList<GVehicle*>{nullptr} + oneByOne);
            }
        }
        RunContext::vehicles().removeAll();
    }
}

} // namespace vehicle_registry_test
