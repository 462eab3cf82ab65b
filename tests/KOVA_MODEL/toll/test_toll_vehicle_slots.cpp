// The toll decision a vehicle's own hooks reach through its model slot, against the look-up by id
// it stands for: on pooled kernel vehicles of the toll plaza roads through decision, release to
// the pool and reuse by a vehicle of another road, a change of id, the index's growth and the
// decisions emptied; the toll lane record the decision keeps as the lane list changes; and along
// a run on four workers, where vehicles leave and their pooled objects carry new vehicles.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <functional>
#include <mutex>
#include <vector>

#include "CustomerSimulator.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IVehicle.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "ModelSlotWatcher.h"
#include "RunContext.h"
#include "TollDecisionStore.h"
#include "TollLaneSim.h"
#include "TollPlazaFixture.h"
#include "Vehicle.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"

namespace toll_vehicle_slots_test {
using namespace tolltest;

constexpr qint64 kTollLane = 3;

// Whether the hook's answer is the look-up's: the same record while the index holds every
// decision (a freed record can still read as the right fields, its address cannot).
::testing::AssertionResult sameDecision(IVehicle* vehicle)
{
    const VehicleTollDecision* byId = tollDecisionStore().decisionOf(vehicle->id());
    const VehicleTollDecision* stepping = tollDecisionStore().decisionOfStepping(vehicle);
    if (byId == stepping)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vehicle " << vehicle->id() << ": by id " << byId << ", stepping "
                                         << stepping;
}

// Whether the toll lane record the vehicle's decision holds is the look-up's (no decision: true).
::testing::AssertionResult sameTollLane(IVehicle* vehicle)
{
    const VehicleTollDecision* decision = tollDecisionStore().decisionOf(vehicle->id());
    if (!decision)
        return ::testing::AssertionSuccess();
    const TollLane* kept = tollLaneOf(*decision);
    const TollLane* byId = TollStations::tollLaneById(decision->tollLaneId);
    if (kept == byId)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vehicle " << vehicle->id() << ", toll lane " << decision->tollLaneId
                                         << ": by id " << byId << ", kept " << kept;
}

class TollVehicleSlotTest : public TollPlazaFixture
{
protected:
    void SetUp() override
    {
        TollPlazaFixture::SetUp();
        tollDecisionStore().resetTollDecisions(nullptr);
        // Every vehicle on the approach takes toll lane 3 on the plaza's lane 0.
        auto lane = std::make_shared<TollLaneSimInfo>();
        lane->tollLaneId = kTollLane;
        lane->tollLaneLinkId = plaza()->id();
        TollLinkChoice choice;
        choice.linkId = approach()->id();
        choice.candidates.append(lane);
        tollDecisionStore().linkChoices.insert(choice.linkId, choice);
    }
    void TearDown() override
    {
        const QSet<GVehicle*> left = mPooled;
        for (GVehicle* v : left)
            release(v);
        tollDecisionStore().linkChoices.clear();
        TollPlazaFixture::TearDown();
    }

    // A vehicle of the pool starting on the link with the id.
    GVehicle* start(ILink* link, long id)
    {
        VehicleType type;
        type.vehicleTypeCode = 1;
        type.Length = 4.5;
        type.lengthSD = 0;
        type.width = 2;
        type.widthSD = 0;
        const long savedId = Vehicle::generId;
        Vehicle::generId = id - 1; // the record's id, with no call that would empty the slots
        Vehicle* record = new Vehicle(type);
        Vehicle::generId = savedId;
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(GLink::iToGLink(link), record);
        mPooled.insert(v);
        return v;
    }
    // Back to the pool, as a vehicle that left the network.
    void release(GVehicle* v)
    {
        if (v->scene())
            v->scene()->removeItem(v);
        v->clearTrace();
        RunContext::vehicles().pools().vehicles().release(v);
        mPooled.remove(v);
    }
    // Decided as the hooks decide: taken down in its step, decided between batches.
    static void decideInStep(GVehicle* v)
    {
        tollDecisionStore().decideTollLane(v, 1.0, 10);
        tollDecisionStore().decidePending();
    }
    // Decided with no vehicle at hand.
    void decideById(long id)
    {
        TollVehicleView view;
        view.id = id;
        view.roadId = approach()->id();
        view.onLink = true;
        view.hasDriving = true;
        view.front = 30;
        tollDecisionStore().decide(view, 1.0, 10);
    }

    QSet<GVehicle*> mPooled;
};

TEST_F(TollVehicleSlotTest, APooledVehicleAnswersAsTheLookUpByIdThroughItsLifeAndItsObjectsReuse)
{
    ASSERT_TRUE(GLink::iToGLink(approach()) && GLink::iToGLink(plaza()));
    GVehicle* first = start(approach(), 101);
    GVehicle* neighbour = start(approach(), 102);
    GVehicle* reused = nullptr;
    // Each step changes something, then both vehicles' hooks ask (the stepping answer first
    // where it fills the slot, then again from the slot).
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool firstDecided; // whether the vehicle in first's object has a decision afterwards
    };
    const std::vector<Step> steps = {
        {"no decision yet", [] {}, false},
        {"decided in its step", [&] { decideInStep(first); }, true},
        {"its neighbour decided by id", [&] { decideById(102); }, true},
        {"made undecided by its own hook", [&] { tollDecisionStore().clearDecided(101, first); }, true},
        {"made undecided by id", [&] { tollDecisionStore().clearDecided(102); }, true},
        {"decided again in its step", [&] { decideInStep(first); }, true},
        {"left the network, its object carries a vehicle of the plaza",
         [&] {
             release(first);
             reused = start(plaza(), 203);
             EXPECT_EQ(reused, first) << "the pool gives back the object released last";
             first = reused;
         },
         false},
        {"the new vehicle decided by id", [&] { decideById(203); }, true},
        {"its id changed to one without a decision", [&] { first->setId(204); }, false},
        {"its id changed to the neighbour's", [&] { first->setId(102); }, true},
        {"the decisions emptied for a new run",
         [&] {
             tollDecisionStore().resetTollDecisions(nullptr);
             first->setId(205);
         },
         false},
    };
    for (const Step& step : steps) {
        step.change();
        for (GVehicle* v : {first, neighbour}) {
            EXPECT_TRUE(sameDecision(v)) << step.what;
            EXPECT_TRUE(sameDecision(v)) << step.what << " (asked again)";
        }
        EXPECT_EQ(tollDecisionStore().decisionOfStepping(first) != nullptr, step.firstDecided) << step.what;
    }
}

TEST_F(TollVehicleSlotTest, SlotsFilledBeforeTheIndexGrewOrTheDecisionsWentAnswerAsTheLookUp)
{
    GVehicle* v = start(approach(), 7);
    decideInStep(v);
    ASSERT_TRUE(sameDecision(v));
    // Enough decisions for the index to be rebuilt between batches: every record is a new one.
    for (long id = 1000; id < 1600; ++id)
        decideById(id);
    ASSERT_TRUE(sameDecision(v));
    tollDecisionStore().growDecisionIndex();
    EXPECT_TRUE(sameDecision(v)) << "after the index grew";
    // The run ends and the store is emptied (the model's stop, then a new start or clear).
    tollDecisionStore().forgetVehicleSlots();
    EXPECT_TRUE(sameDecision(v)) << "after the run stopped";
    tollDecisionStore().clear();
    EXPECT_EQ(tollDecisionStore().decisionOfStepping(v), nullptr) << "after the decisions were emptied";
}

TEST_F(TollVehicleSlotTest, TheDecisionsTollLaneRecordIsTheLookUpsWhileTheLaneListChanges)
{
    const QSharedPointer<TollLane> lane = addTollLane(0, TollType::Manual);
    ASSERT_TRUE(lane);
    tollDecisionStore().linkChoices[approach()->id()].candidates.first()->tollLaneId = lane->ID;
    GVehicle* v = start(approach(), 701);
    // A second record of the same toll lane, as an undo brings one back.
    const QSharedPointer<TollLane> again = QSharedPointer<TollLane>::create(*lane);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        const TollLane* expected;
    };
    const std::vector<Step> steps = {
        {"decided while the lane is in the station", [&] { decideInStep(v); }, lane.data()},
        {"another lane added", [&] { addTollLane(1, TollType::Electronic); }, lane.data()},
        {"the lane removed", [&] { TollStations::removeTollLane(lane); }, nullptr},
        {"another record of the lane added", [&] { TollStations::addTollLane(again); }, again.data()},
        {"decided again",
         [&] {
             tollDecisionStore().clearDecided(701, v);
             decideInStep(v);
         },
         again.data()},
    };
    for (const Step& step : steps) {
        step.change();
        const VehicleTollDecision* decision = tollDecisionStore().decisionOfStepping(v);
        ASSERT_NE(decision, nullptr) << step.what;
        EXPECT_TRUE(sameTollLane(v)) << step.what;
        EXPECT_EQ(tollLaneOf(*decision), step.expected) << step.what;
    }
}

// Along two runs: at every step of every vehicle the slots' answers are the look-ups', and
// objects of the pool carry more than one vehicle.
using TollVehicleSlotRunTest = modelslottest::SlotRunFixture<TollPlazaFixture>;

TEST_F(TollVehicleSlotRunTest, EveryStepOfARunReadsTheDecisionTheLookUpByIdFinds)
{
    addTollLane(0, TollType::Manual);
    addTollLane(1, TollType::Electronic);
    addTollLane(2, TollType::Manual | TollType::Electronic);
    RunContext::setPluginCallsBySteps(false); // every vehicle step reaches the plug-in
    const auto decided = [](IVehicle* v) { return tollDecisionStore().decisionOf(v->id()) != nullptr; };
    modelslottest::ModelSlotPlugin plugin({
        {"decision", [](IVehicle* v) { return bool(sameDecision(v)); }, decided, 10},
        {"decision's toll lane", [](IVehicle* v) { return bool(sameTollLane(v)); }, decided, 10},
    });
    kovatest::usePlugin(&plugin);
    // Two runs: the second one's vehicles (with the first one's ids) take the pooled objects the
    // first run gave back at its end.
    SimuRun runObject; // one for both runs, as the window's, so the second reuses the first's pool
    for (int run = 0; run < 2; ++run) {
        plugin.mWatcher.mRun = run;
        ASSERT_FALSE(runFor(600, 4, &runObject).isEmpty()) << "run " << run;
    }
    kovatest::usePlugin(nullptr);
    plugin.mWatcher.expectSameAnswersOverReusedObjects();
}

} // namespace toll_vehicle_slots_test
