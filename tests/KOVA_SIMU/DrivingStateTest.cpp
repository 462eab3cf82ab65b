// The driving state of one vehicle: what init sets from the vehicle's kind and the global
// parameter sets, the plug-in gate, the random draws and the plain setters with their units.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

#include "CarFollowingLaws.h"
#include "DrivingTestAccess.h"
#include "FollowingModels.h"
#include "KovaNetGlobals.h"
#include "KovaScriptHooks.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "RandomNumber.h"
#include "RandomNumberManager.h"
#include "RunContext.h"
#include "RunSimulatorHooks.h"
#include "SimuNetFixture.h"
#include "SimuTestPlugin.h"
#include "SpecialWords.h"
#include "StepHookGate.h"
#include "SteppedOnThisThread.h"
#include "StepsPerCall.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace driving_state_test {

// The open network's driver-model settings (what the editors change and a run takes at its start).
DrivingModelSettings& networkModels()
{
    return NetworkSettings::ofOpenNetwork().drivingModels;
}

class DrivingStateTest : public simutest::SimuNetFixture
{
protected:
    // A driving state for a record of the given size in metres at the current scale.
    std::unique_ptr<VehicleDriving> makeDriving(double widthMetres = 2, double lengthMetres = 4.5)
    {
        mRecord = std::make_unique<Vehicle>(VehicleType(), 0);
        mRecord->mWidth = NetUnits::metresToPixels(widthMetres);
        mRecord->mLength = NetUnits::metresToPixels(lengthMetres);
        auto driving = std::make_unique<VehicleDriving>(nullptr, mRecord.get());
        driving->init();
        return driving;
    }

    std::unique_ptr<Vehicle> mRecord;
};

// The position readers (roadAndSegm, getCurrRoad) answer the thread that steps the vehicle from
// the fields as it wrote them, and every other thread with a whole position: while the stepping
// thread moves the vehicle back and forth, a reader elsewhere sees one of the two positions, never
// a mix of both.
TEST_F(DrivingStateTest, PositionReadersGiveTheSteppingThreadItsWritesAndOthersWholePositions)
{
    const auto d = makeDriving();
    const auto fake = [](std::uintptr_t n) {
        RoadAndSegmIndex p;
        p.mpRoad = reinterpret_cast<ISection*>(n * 64); // stand-ins, never dereferenced
        p.mpLane = reinterpret_cast<GLane*>((n + 1) * 64);
        p.mpLaneConnector = reinterpret_cast<GLaneConnector*>((n + 2) * 64);
        p.mpVirtualLaneConnector = reinterpret_cast<VirtualLaneConnector*>((n + 3) * 64);
        p.mSegmIndex = int(n);
        return p;
    };
    const auto same = [](const RoadAndSegmIndex& a, const RoadAndSegmIndex& b) {
        return a.mpRoad == b.mpRoad && a.mpLane == b.mpLane && a.mpLaneConnector == b.mpLaneConnector &&
               a.mpVirtualLaneConnector == b.mpVirtualLaneConnector && a.mSegmIndex == b.mSegmIndex;
    };
    const RoadAndSegmIndex first = fake(100);
    const RoadAndSegmIndex second = fake(200);
    d->motion().set(first);
    std::atomic<bool> moving{true};
    std::atomic<int> torn{0}, whole{0}, wrongRoad{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            for (int reads = 0; moving.load() || reads < 1000; ++reads) {
                const RoadAndSegmIndex seen = d->roadAndSegm();
                (same(seen, first) || same(seen, second) ? whole : torn).fetch_add(1);
                ISection* road = d->getCurrRoad();
                if (road != first.mpRoad && road != second.mpRoad)
                    wrongRoad.fetch_add(1);
            }
        });
    int ownMismatches = 0;
    std::thread stepping([&] {
        const steppedonthisthread::Scope scope(d.get());
        for (int i = 0; i < 200000; ++i) {
            const RoadAndSegmIndex& to = i % 2 ? first : second;
            d->motion().set(to);
            if (!same(d->roadAndSegm(), to) || d->getCurrRoad() != to.mpRoad)
                ++ownMismatches;
        }
    });
    stepping.join();
    moving = false;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(ownMismatches, 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(wrongRoad.load(), 0);
    EXPECT_GT(whole.load(), 0);
    EXPECT_TRUE(same(d->roadAndSegm(), first));
    EXPECT_EQ(d->getCurrRoad(), first.mpRoad);
    d->motion().reset(); // the stand-ins go before the state does
}

TEST_F(DrivingStateTest, KindAndLaneChangeIntervalFollowTheVehicleSize)
{
    struct Case
    {
        double scale, width, length;
        bool motor;
        int interval;
    };
    const Case cases[] = {
        {1, 1.5, 10, false, 20000}, // exactly 1.5 m wide: non-motor; exactly 10 m long: short
        {1, 1.6, 10.5, true, 60000}, {2, 1.5, 10, false, 20000},
        {2, 1.51, 12, true, 60000},  {0.5, 0.7, 1.8, false, 20000},
    };
    for (const Case& c : cases) {
        setScale(c.scale);
        const auto driving = makeDriving(c.width, c.length);
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " width " << c.width << " length " << c.length);
        EXPECT_EQ(driving->isMotor(), c.motor);
        EXPECT_EQ(driving->laneChanger().freeChangeInterval(), c.interval);
    }
}

TEST_F(DrivingStateTest, ModelIndexOutsideTheFourLawsSelectsTheDefaultLaw)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {99, 0}};
    for (const auto& [index, expected] : cases) {
        networkModels().motorLawIndex = index;
        EXPECT_EQ(makeDriving()->law().modelIndex(), expected) << "index " << index;
    }
}

TEST_F(DrivingStateTest, ANewRunChoosesTheLawAgainForgetsTheLawsKeptAndRestartsTheirState)
{
    // The laws kept between calls answer only for the set, the type code and the kind they were
    // kept for, and not at all after init, which also chooses the law again and starts the law's
    // regime and thresholds afresh; what the law computes anew at every call stays.
    networkModels().motorLawIndex = 1;
    const auto d = makeDriving();
    const carfollowing::FollowingModel& first = d->law().model();
    const long version = carfollowing::FollowingModels::current().version();
    const long type = long(int(mRecord->mVehicleType.vehicleTypeCode));
    EXPECT_EQ(d->law().keptModel(version, type, true), &first);
    const struct
    {
        const char* what;
        long version, type;
        bool motor;
    } others[] = {{"another set", version + 1, type, true},
                  {"another type", version, type + 1, true},
                  {"another kind", version, type, false}};
    for (const auto& other : others)
        EXPECT_EQ(d->law().keptModel(other.version, other.type, other.motor), nullptr) << other.what;

    d->law().setModelIndex(3);
    d->law().state().regime = 2;
    d->law().state().thresholds[4] = 7;
    d->law().state().gapUsed = 12;
    networkModels().motorLawIndex = 2;
    d->init();
    EXPECT_EQ(d->law().keptModel(version, type, true), nullptr);
    EXPECT_EQ(d->law().modelIndex(), 2);
    EXPECT_EQ(d->law().state().regime, -1);
    EXPECT_DOUBLE_EQ(d->law().state().thresholds[4], 0);
    EXPECT_DOUBLE_EQ(d->law().state().gapUsed, 12);
    EXPECT_EQ(&d->law().model(), &first) << "asked again, the same set gives the same laws";
    EXPECT_EQ(d->law().keptModel(version, type, true), &first);
    networkModels().motorLawIndex = 0;
}

// Motor vehicles take every parameter from the motor sets; non-motor vehicles take the default
// law's four values from their own set and, so that an optional law never reads an unset value,
// the standstill distance, the model safe interval and the optional laws' values from the motor
// sets.
TEST_F(DrivingStateTest, ParametersComeFromTheSetOfTheVehicleKind)
{
    setScale(2);
    networkModels().motor.spaceBetween = 3;
    networkModels().motor.safeTimeInterval = 1.2;
    networkModels().motor.alfa = 5;
    networkModels().motor.beit = 3;
    networkModels().nonMotor.spaceBetween = 1;
    networkModels().nonMotor.safeTimeInterval = 0.8;
    networkModels().nonMotor.alfa = 2;
    networkModels().nonMotor.beit = 1;
    networkModels().optionalModelOn = true;

    for (bool motor : {true, false}) {
        SCOPED_TRACE(motor ? "motor" : "non-motor");
        const auto d = makeDriving(motor ? 2.0 : 0.6);
        const DriveFollowedModelParam& own = motor ? networkModels().motor : networkModels().nonMotor;
        const carfollowing::FollowingParameters& p = d->law().model().parameters();
        EXPECT_DOUBLE_EQ(p.accelerationExponent, own.alfa);
        EXPECT_DOUBLE_EQ(p.gapExponent, own.beit);
        EXPECT_DOUBLE_EQ(d->safeTimeInterval(), own.safeTimeInterval);
        EXPECT_DOUBLE_EQ(d->stoppingDistance(), own.spaceBetween / 2);
        EXPECT_DOUBLE_EQ(d->law().state().standstillDistance, 1.5);
        EXPECT_DOUBLE_EQ(d->law().state().modelSafeInterval, 1.2);
        EXPECT_DOUBLE_EQ(p.ovmHc, 13.0 / 2);
        EXPECT_DOUBLE_EQ(p.ovmAlpha, 0.4);
        EXPECT_DOUBLE_EQ(p.w74.AXAdd, 1.25 / 2);
        EXPECT_DOUBLE_EQ(p.w74.AXMult, 2.5);
        EXPECT_DOUBLE_EQ(p.w74.BXMult, 1.0 / 2);
        EXPECT_DOUBLE_EQ(p.w74.CX, 40);
        EXPECT_DOUBLE_EQ(p.w99.CC0, 2.5 / 2);
        EXPECT_DOUBLE_EQ(p.w99.CC1, 2.0);
        EXPECT_DOUBLE_EQ(p.w99.CC3, -8.0);
        EXPECT_DOUBLE_EQ(p.w99.CC6, 11.44 / 2);
        EXPECT_EQ(d->law().state().regime, -1);
        EXPECT_TRUE(p.optionalModelOn);
    }
}

TEST_F(DrivingStateTest, InitGivesTheStartValues)
{
    setScale(2);
    const StepsPerCall saved = gStepsPerCall;
    gStepsPerCall.steps_calcAcce = 7;
    const auto d = makeDriving();
    gStepsPerCall.steps_calcAcce = 9;
    EXPECT_EQ(d->plugin().steps().steps_calcAcce, 7) << "the vehicle keeps its own copy";
    gStepsPerCall = saved;

    EXPECT_EQ(d->followingType(), 1);
    EXPECT_EQ(d->tracingType(), 0);
    EXPECT_EQ(d->motion().virtualLaneIndex(), -1);
    EXPECT_EQ(DrivingAccess::strips(*d).leftStrip(), 0);
    EXPECT_EQ(DrivingAccess::strips(*d).rightStrip(), -1);
    EXPECT_EQ(d->laneChanger().lastLeftChangeTime(), -10000);
    EXPECT_EQ(d->laneChanger().lastRightChangeTime(), -10000);
    EXPECT_DOUBLE_EQ(d->ahead().distanceToLamp(), 500);
    EXPECT_DOUBLE_EQ(d->bounds().crossingDistance(), 500);
    EXPECT_DOUBLE_EQ(d->bounds().laneMaxSpeed(), 60 / 3.6 / 2);
    EXPECT_DOUBLE_EQ(d->bounds().laneMinSpeed(), 40 / 3.6 / 2);
    EXPECT_DOUBLE_EQ(d->ahead().reduceAreaSpeed(), 60 / 3.6 / 2);
    EXPECT_DOUBLE_EQ(d->neighbours().record().mDistFront, 500);
    EXPECT_EQ(d->vehicle(), nullptr) << "no running vehicle gives no interface, not an adjusted null";
    EXPECT_EQ(d->plugin().simulator(), nullptr);
    EXPECT_FALSE(d->isOnRouting());
    EXPECT_EQ(d->routing(), nullptr);
    EXPECT_EQ(d->getCurrSignalLamp(), nullptr);
}

TEST_F(DrivingStateTest, InitTakesThePluginSimulatorAndItsReduceAreaAnswer)
{
    simutest::PluginScope plugin;
    plugin.simulator().mCalcDistToReduceArea = true;
    const auto d = makeDriving();
    EXPECT_EQ(d->plugin().simulator(), &plugin.simulator());
    EXPECT_TRUE(d->plugin().asksDistToReduceArea());
}

TEST_F(DrivingStateTest, APluginsChangeOfStepsPerCallIsTheVehiclesAlone)
{
    // The vehicles that took the same steps per call share them: a change the plug-in makes for
    // one vehicle must reach neither the others nor the vehicles set up after it, and the vehicle
    // keeps its changes until a new run.
    std::vector<std::unique_ptr<Vehicle>> records;
    const auto make = [&records] {
        records.push_back(std::make_unique<Vehicle>(VehicleType(), 0));
        records.back()->mWidth = NetUnits::metresToPixels(2);
        records.back()->mLength = NetUnits::metresToPixels(4.5);
        auto driving = std::make_unique<VehicleDriving>(nullptr, records.back().get());
        driving->init();
        return driving;
    };
    const StepsPerCall saved = gStepsPerCall;
    gStepsPerCall.steps_calcAcce = 7;
    const auto changed = make();
    const auto other = make();
    changed->plugin().ownSteps().steps_calcAcce = 3;
    changed->plugin().ownSteps().steps_reSetAcce = 5;
    const auto later = make();

    EXPECT_EQ(changed->plugin().steps().steps_calcAcce, 3);
    EXPECT_EQ(changed->plugin().steps().steps_reSetAcce, 5) << "a second change keeps the first";
    for (const VehicleDriving* d : {other.get(), later.get()}) {
        EXPECT_EQ(d->plugin().steps().steps_calcAcce, 7);
        EXPECT_EQ(d->plugin().steps().steps_reSetAcce, saved.steps_reSetAcce);
    }
    EXPECT_EQ(&other->plugin().steps(), &later->plugin().steps())
        << "the vehicles set up with the run's values share one copy of them";
    EXPECT_EQ(gStepsPerCall.steps_reSetAcce, saved.steps_reSetAcce);
    changed->init();
    gStepsPerCall = saved;
    EXPECT_EQ(changed->plugin().steps().steps_calcAcce, 7) << "a new run takes the run's again";
    EXPECT_EQ(changed->plugin().steps().steps_reSetAcce, saved.steps_reSetAcce);
    changed->plugin().ownSteps().steps_calcAcce = 11;
    EXPECT_EQ(other->plugin().steps().steps_calcAcce, 7);
    EXPECT_EQ(make()->plugin().steps().steps_calcAcce, saved.steps_calcAcce);
}

TEST_F(DrivingStateTest, ANewRunTakesThePluginAfreshAndKeepsItsDrawPermit)
{
    // During a run the plug-in changes the vehicle's steps per call and its draw permit, and the
    // tests give a vehicle a simulator of their own; init takes the run's simulator, its hooks, its
    // answer and the run's steps per call again, and leaves the draw permit as the plug-in set it.
    simutest::PluginScope plugin;
    plugin.simulator().mCalcDistToReduceArea = true;
    const StepsPerCall saved = gStepsPerCall;
    gStepsPerCall.steps_afterStep = 4;
    const auto d = makeDriving();
    d->plugin().take(nullptr, SimulatorHookSet::none(), false);
    d->plugin().ownSteps().steps_afterStep = 9;
    d->plugin().permitDraw(true);
    EXPECT_FALSE(d->plugin().overrides(SimulatorHook::afterStep));
    d->init();
    gStepsPerCall = saved;
    EXPECT_EQ(d->plugin().simulator(), &plugin.simulator());
    EXPECT_TRUE(d->plugin().overrides(SimulatorHook::afterStep)) << "a native simulator answers every hook";
    EXPECT_TRUE(d->plugin().asksDistToReduceArea());
    EXPECT_EQ(d->plugin().steps().steps_afterStep, 4) << "the run's steps per call again";
    EXPECT_TRUE(d->plugin().drawPermitted());
    d->plugin().permitDraw(false);
    d->init();
    EXPECT_FALSE(d->plugin().drawPermitted());
}

TEST_F(DrivingStateTest, PluginGateOpensByStepsOrInTheFirstTenBatches)
{
    struct Case
    {
        bool bySteps;
        int batch;
        double startBatch;
        int steps;
        bool due;
    };
    const Case cases[] = {
        {false, 1001, 0, 300, true}, // step-wise calling off
        {true, 1001, 0, 300, false},
        {true, 1200, 0, 300, true},
        {true, 1009, 1000, 300, true},
        {true, 1010, 1000, 300, false},
        {true, 1001, 0, 1, true},
        {true, 1001, 0, 0, true}, // a count of 0 means every batch, never a division by zero
        {true, 1001, 0, -5, true},
    };
    {
        const auto d = makeDriving();
        kovatest::runClock().setBatchNumber(1200);
        EXPECT_FALSE(d->hookGate().due(1)) << "closed without a plug-in";
    }
    simutest::PluginScope plugin;
    const auto d = makeDriving();
    for (const Case& c : cases) {
        RunContext::setPluginCallsBySteps(c.bySteps);
        kovatest::runClock().setBatchNumber(c.batch);
        d->times().setStartBatch(c.startBatch);
        EXPECT_EQ(d->hookGate().due(c.steps), c.due)
            << "by steps " << c.bySteps << " batch " << c.batch << " start " << c.startBatch << " steps " << c.steps;
        // Inside the vehicle's step the same answer comes from what the step took.
        const stephookgate::Scope step(d->hookGate().forStep());
        EXPECT_EQ(d->hookGate().due(c.steps), c.due) << "in a step: by steps " << c.bySteps << " batch " << c.batch
                                                      << " start " << c.startBatch << " steps " << c.steps;
    }
}

// The parts of a driving hold the address of the driving's VehicleParts: a part handed a temporary
// one would read freed memory, so they refuse one at compile time.
template <class Part, class Asks, class = void>
struct BindsTemporaryParts : std::false_type
{};
template <class Part, class Asks>
struct BindsTemporaryParts<Part, Asks,
                           std::void_t<decltype(std::declval<Part&>().bind(VehicleParts{}, std::declval<Asks&>()))>>
    : std::true_type
{};
static_assert(!BindsTemporaryParts<RouteFollower, RouteFollower::Asks>::value, "a temporary would dangle");
static_assert(!BindsTemporaryParts<VehicleRecorder, VehicleRecorder::Asks>::value, "a temporary would dangle");
static_assert(!BindsTemporaryParts<VehicleHeading, VehicleHeading::Asks>::value, "a temporary would dangle");
static_assert(!std::is_constructible<lanechange::LaneChangeManoeuvre, VehicleParts, lanechange::ManoeuvreAsks&>::value,
              "a temporary would dangle");
struct TakesAnyParts
{
    void bind(const VehicleParts&, int&) {}
};
static_assert(BindsTemporaryParts<TakesAnyParts, int>::value, "the detection sees a bind that takes one");

// Two drivings side by side: each one's parts read that driving's own motion and answer its own
// plug-in gate, whichever was made first.
TEST_F(DrivingStateTest, EachPartReadsTheSiblingsOfItsOwnDriving)
{
    simutest::PluginScope plugin;
    const auto a = makeDriving();
    const auto b = makeDriving();
    a->motion().setSpeed(12);
    b->motion().setSpeed(34);
    a->motion().setDrivenDistance(50);
    b->motion().setDrivenDistance(0);
    EXPECT_DOUBLE_EQ(a->recorder().recentSpeed(false), 12);
    EXPECT_DOUBLE_EQ(b->recorder().recentSpeed(false), 34);
    EXPECT_FALSE(a->route().decisionPointOn(nullptr)) << "a has driven 50 px";
    EXPECT_TRUE(b->route().decisionPointOn(nullptr)) << "b has not driven yet";

    // In a's step a's gate answers from the step (no hook due by steps), b's from the full look-up
    // (b is in its first ten batches).
    RunContext::setPluginCallsBySteps(true);
    kovatest::runClock().setBatchNumber(1201);
    a->times().setStartBatch(0);
    b->times().setStartBatch(1195);
    const stephookgate::Scope step(a->hookGate().forStep());
    EXPECT_FALSE(a->hookGate().due(300));
    EXPECT_TRUE(b->hookGate().due(300));
    a->times().setStartBatch(1195);
    EXPECT_FALSE(a->hookGate().due(300)) << "inside the step the step's gate holds";
    EXPECT_TRUE(DrivingAccess::pluginHookDueLookedUp(*a, 300)) << "the full look-up reads a's times";
}

TEST_F(DrivingStateTest, PluginGateOfAStepIsTakenAgainAtTheNextStepAndServesOnlyItsVehicle)
{
    const auto withoutPlugin = makeDriving();
    simutest::PluginScope plugin;
    const auto d = makeDriving();
    const auto other = makeDriving();
    RunContext::setPluginCallsBySteps(true);
    d->times().setStartBatch(0);
    other->times().setStartBatch(1195);
    // A sequence of steps of d; between two steps the batch number, the start batch or the run's
    // flag moves. In each step the answers are the full look-up's as it stands at the step's start.
    struct Step
    {
        int batch;
        double startBatch;
        bool bySteps;
        bool dueEvery300; // a hook with a step count of 300
        bool dueEvery7;
    };
    const Step steps[] = {
        {1201, 0, true, false, false},  {1200, 0, true, true, false},     {1201, 0, true, false, false},
        {1204, 1200, true, true, true}, {1210, 1200, true, false, false}, {1211, 1200, false, true, true},
        {2100, 0, true, true, true},
    };
    for (const Step& s : steps) {
        kovatest::runClock().setBatchNumber(s.batch);
        d->times().setStartBatch(s.startBatch);
        RunContext::setPluginCallsBySteps(s.bySteps);
        const stephookgate::Scope step(d->hookGate().forStep());
        EXPECT_EQ(d->hookGate().due(300), s.dueEvery300) << "batch " << s.batch;
        EXPECT_EQ(d->hookGate().due(7), s.dueEvery7) << "batch " << s.batch;
        EXPECT_EQ(d->hookGate().due(300), DrivingAccess::pluginHookDueLookedUp(*d, 300)) << "batch " << s.batch;
        // The other vehicles asked during d's step answer for themselves.
        EXPECT_EQ(other->hookGate().due(300), DrivingAccess::pluginHookDueLookedUp(*other, 300))
            << "batch " << s.batch;
        EXPECT_EQ(other->hookGate().due(7), s.batch - 1195 < 10 || !s.bySteps || s.batch % 7 == 0)
            << "batch " << s.batch;
        EXPECT_FALSE(withoutPlugin->hookGate().due(1)) << "batch " << s.batch;
        {
            // A step of another vehicle inside d's (the manager stepping a vehicle from a
            // plug-in call) has its own gate, and d's is back once it ends.
            const stephookgate::Scope inner(withoutPlugin->hookGate().forStep());
            EXPECT_FALSE(withoutPlugin->hookGate().due(1));
            EXPECT_EQ(d->hookGate().due(300), s.dueEvery300);
        }
        EXPECT_EQ(d->hookGate().due(7), s.dueEvery7) << "batch " << s.batch;
    }
    // Once the step is over, a question asked about d (by the window, say) is looked up.
    kovatest::runClock().setBatchNumber(1203);
    d->times().setStartBatch(0);
    RunContext::setPluginCallsBySteps(true);
    EXPECT_FALSE(d->hookGate().due(300));
    EXPECT_TRUE(d->hookGate().due(1203));
}

// What the scripting module answers for the run's simulator: only afterStep is overridden.
bool onlyAfterStep(const void*, SimulatorHookSet& overridden)
{
    overridden = SimulatorHookSet::none();
    overridden.set(SimulatorHook::afterStep);
    return true;
}

TEST_F(DrivingStateTest, PluginGateSkipsTheHooksTheRunsSimulatorDoesNotOverride)
{
    simutest::PluginScope plugin;
    RunContext::setPluginCallsBySteps(false);
    kovatest::runClock().setBatchNumber(1200);
    const auto before = KovaScriptHooks::gOverriddenHooks.load();
    struct Restore
    {
        KovaScriptHooks::OverriddenHooksFn fn;
        ~Restore()
        {
            KovaScriptHooks::gOverriddenHooks.store(fn);
            RunSimulatorHooks::clear();
        }
    } restore{before};
    const CustomerSimulator* other = reinterpret_cast<const CustomerSimulator*>(&restore);
    struct Case
    {
        const char* what;
        KovaScriptHooks::OverriddenHooksFn module;
        bool takeRunSimulator; // else the run took another simulator than the vehicle
        bool skipsTheOthers;   // calcAcce and reSetSpeed are not asked
    };
    const Case cases[] = {
        {"a native simulator is asked for every hook", nullptr, true, false},
        {"a script simulator only for what it overrides", &onlyAfterStep, true, true},
        {"a vehicle with another simulator than the run's", &onlyAfterStep, false, false},
    };
    for (const Case& c : cases) {
        KovaScriptHooks::gOverriddenHooks.store(c.module);
        RunSimulatorHooks::take(c.takeRunSimulator ? &plugin.simulator() : other);
        const auto d = makeDriving();
        EXPECT_EQ(d->hookGate().due(SimulatorHook::calcAcce, 1), !c.skipsTheOthers) << c.what;
        EXPECT_TRUE(d->hookGate().due(SimulatorHook::afterStep, 1)) << c.what;
        EXPECT_TRUE(d->hookGate().due(1)) << c.what;
        EXPECT_EQ(d->plugin().overrides(SimulatorHook::reSetSpeed), !c.skipsTheOthers) << c.what;
    }
    // Once the run ended, a vehicle is asked for every hook again.
    RunSimulatorHooks::clear();
    EXPECT_TRUE(makeDriving()->hookGate().due(SimulatorHook::calcAcce, 1));
}

TEST_F(DrivingStateTest, RandomNumberAndNormalDrawAreFixedPerVehicle)
{
    const auto d = makeDriving();
    mRecord->mRandIndex = 321;
    const long first = d->getRandomNumber();
    EXPECT_EQ(d->getRandomNumber(), first);
    EXPECT_EQ(mRecord->mRandIndex, 321) << "only a copy of the cursor moves";
    const double normal = d->generateNormal(0.5, 0.15);
    EXPECT_TRUE(std::isfinite(normal));
    EXPECT_DOUBLE_EQ(d->generateNormal(0.5, 0.15), normal);
    const double u = first / 100001.0;
    if (first != 0)
        EXPECT_NEAR(normal, 0.5 + 0.15 * std::cos(2 * M_PI * u) * std::sqrt(-2 * std::log(u)), 1e-12);
}

// A random number of 0 would take the logarithm of 0; the draw stays finite.
TEST_F(DrivingStateTest, NormalDrawOnARandomNumberOfZeroIsFinite)
{
    long zeroAt = -1;
    for (unsigned int seed = 1; seed < 40 && zeroAt < 0; ++seed) {
        gRandomNumberManager.setSeed(seed);
        gRandomNumberManager.init();
        RandomNumber* source = gRandomNumberManager.mpVehiDrivingRandom;
        for (long i = 0; i < RandomNumberManager::kTableSize && zeroAt < 0; ++i) {
            long cursor = i;
            if (source->rand(cursor) == 0)
                zeroAt = i;
        }
    }
    ASSERT_GE(zeroAt, 0) << "no table with a 0 among 39 seeds";
    const auto d = makeDriving();
    mRecord->mRandIndex = zeroAt;
    ASSERT_EQ(d->getRandomNumber(), 0);
    const double normal = d->generateNormal(0.5, 0.15);
    EXPECT_TRUE(std::isfinite(normal));
    EXPECT_GT(normal, 0.5) << "a draw of 0 counts as the smallest positive draw";
}

TEST_F(DrivingStateTest, SettersTakeAndGettersGiveMetresForMetric)
{
    setScale(2);
    const auto d = makeDriving();
    d->setCurrDistanceInRoad(10, Metric);
    EXPECT_DOUBLE_EQ(d->motion().distanceInRoad(), 5);
    EXPECT_DOUBLE_EQ(d->currDistanceInRoad(Metric), 10);
    EXPECT_DOUBLE_EQ(d->currDistanceInRoad(Default), 5);
    d->setCurrDistanceInSegment(4, Pixel);
    EXPECT_DOUBLE_EQ(d->currDistanceInSegment(Metric), 8);
    d->setVehiDrivDistance(30, Metric);
    EXPECT_DOUBLE_EQ(d->getVehiDrivDistance(Default), 15);
    d->setCurrDistanceInTrace(3, Metric);
    EXPECT_DOUBLE_EQ(d->laneChanger().distanceInTrace(), 1.5);
    d->setX(7, Metric);
    d->setY(-7, Default);
    EXPECT_DOUBLE_EQ(d->motion().x(), 3.5);
    EXPECT_DOUBLE_EQ(d->motion().y(), -7);
    d->motion().setStepDistance(2);
    EXPECT_DOUBLE_EQ(d->currDistance(Metric), 4);
    QList<QPointF> path{QPointF(0, 0), QPointF(12, 16)};
    d->setTrace(path, Metric);
    EXPECT_EQ(d->laneChanger().trace().points(), (QList<QPointF>{QPointF(0, 0), QPointF(6, 8)}));
    d->calcTraceLength();
    EXPECT_DOUBLE_EQ(d->changingTraceLength(Default), 10);
    EXPECT_DOUBLE_EQ(d->changingTraceLength(Metric), 20);
    d->setIndexOfSegmInTrace(1);
    d->initTrace();
    EXPECT_TRUE(d->laneChanger().trace().points().isEmpty());
    EXPECT_EQ(d->laneChanger().traceSegment(), 0);
    EXPECT_DOUBLE_EQ(d->laneChanger().distanceInTrace(), 0);
}

TEST_F(DrivingStateTest, TheMotionValuesAreTheMotionStatesWhereverTheyAreWrittenAndANewRunClearsThem)
{
    // Each row writes one value through the vehicle's public operations; the motion state holds
    // it, the vehicle's answers come from there, and init clears it again (all but the
    // acceleration, which the first speed update sets; a reused vehicle gets a new driving state).
    setScale(2);
    struct Row
    {
        const char* name;
        void (*write)(VehicleDriving&);
        double (*fromMotion)(const MotionState&);
        double (*fromVehicle)(VehicleDriving&);
        double px;
        bool clearedByInit = true;
        double cleared = 0; // what init leaves
    };
    const Row rows[] = {
        {"lane number", [](VehicleDriving& d) { d.setLaneNumber(3); },
         [](const MotionState& m) { return double(m.laneNumber()); },
         [](VehicleDriving& d) { return double(d.laneNumber()); }, 3},
        {"distance in road", [](VehicleDriving& d) { d.setCurrDistanceInRoad(10, Metric); },
         [](const MotionState& m) { return m.distanceInRoad(); },
         [](VehicleDriving& d) { return d.currDistanceInRoad(); }, 5},
        {"distance driven", [](VehicleDriving& d) { d.setVehiDrivDistance(44, Metric); },
         [](const MotionState& m) { return m.drivenDistance(); },
         [](VehicleDriving& d) { return d.getVehiDrivDistance(); }, 22},
        {"x", [](VehicleDriving& d) { d.setX(9, Metric); }, [](const MotionState& m) { return m.x(); },
         [](VehicleDriving& d) { return d.motion().x(); }, 4.5},
        {"y", [](VehicleDriving& d) { d.setY(-6, Default); }, [](const MotionState& m) { return m.y(); },
         [](VehicleDriving& d) { return d.motion().y(); }, -6},
        {"speed", [](VehicleDriving& d) { d.motion().setSpeed(8); }, [](const MotionState& m) { return m.speed(); },
         [](VehicleDriving& d) { return d.currSpeedValue(); }, 8},
        {"acceleration", [](VehicleDriving& d) { d.motion().setAcceleration(-1.25); },
         [](const MotionState& m) { return m.acceleration(); }, [](VehicleDriving& d) { return d.seenAcceleration(); },
         -1.25, false},
        {"distance in segment", [](VehicleDriving& d) { d.setCurrDistanceInSegment(7, Metric); },
         [](const MotionState& m) { return m.distanceInSegment(); },
         [](VehicleDriving& d) { return d.currDistanceInSegment(); }, 3.5},
        // The car-following law and the neighbours' strip checks read the strip from the motion state.
        {"virtual lane", [](VehicleDriving& d) { d.motion().setVirtualLaneIndex(2); },
         [](const MotionState& m) { return double(m.virtualLaneIndex()); },
         [](VehicleDriving& d) { return double(d.motion().virtualLaneIndex()); }, 2, true, -1},
        {"heading", [](VehicleDriving& d) { d.setAngle(135); }, [](const MotionState& m) { return m.angle(); },
         [](VehicleDriving& d) { return d.angle(); }, 135, false},
        {"3D height", [](VehicleDriving& d) { d.setV3z(4, Metric); }, [](const MotionState& m) { return m.height3D(); },
         [](VehicleDriving& d) { return d.motion().height3D(); }, 2},
        {"last step's distance", [](VehicleDriving& d) { d.motion().setStepDistance(3); },
         [](const MotionState& m) { return m.stepDistance(); }, [](VehicleDriving& d) { return d.currDistance(); }, 3},
        {"speed before the step", [](VehicleDriving& d) { d.motion().setPreviousSpeed(6); },
         [](const MotionState& m) { return m.previousSpeed(); },
         [](VehicleDriving& d) { return d.motion().previousSpeed(); }, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto d = makeDriving();
        row.write(*d);
        EXPECT_DOUBLE_EQ(row.fromMotion(d->motion()), row.px);
        EXPECT_DOUBLE_EQ(row.fromVehicle(*d), row.px);
        d->init();
        EXPECT_DOUBLE_EQ(row.fromMotion(d->motion()), row.clearedByInit ? row.cleared : row.px);
    }
    // The strips beside the own one are the strip part's: a new run clears the one to the right
    // and keeps the one to the left, as the movement has always started it.
    const auto d = makeDriving();
    DrivingAccess::strips(*d).setSideStrips(3, 1);
    d->init();
    EXPECT_EQ(DrivingAccess::strips(*d).leftStrip(), 3);
    EXPECT_EQ(DrivingAccess::strips(*d).rightStrip(), -1);
}

TEST_F(DrivingStateTest, TheManoeuvreValuesAreTheLaneChangersWhereverTheyAreWrittenAndANewRunResetsThem)
{
    // Each row writes one value as its writers do (the plug-in interface, the vehicle behind that
    // wants to change in front of this one); the lane changer holds it, the vehicle's answer comes
    // from there, and init resets what a new run resets (a trace waiting to be started is the
    // movement's to clear).
    struct Row
    {
        const char* name;
        void (*write)(VehicleDriving&);
        int (*fromChanger)(const LaneChanger&);
        int (*fromVehicle)(VehicleDriving&); // null: the vehicle gives no answer of its own
        int value;
        bool resetByInit;
        int reset;
    };
    const Row rows[] = {
        {"tracing type", [](VehicleDriving& d) { d.setTracingType(VehicleDriving::BusBayExit); },
         [](const LaneChanger& c) { return c.tracingType(); }, [](VehicleDriving& d) { return d.tracingType(); },
         VehicleDriving::BusBayExit, true, VehicleDriving::AlongLane},
        {"trace to start", [](VehicleDriving& d) { d.setChangingTracingType(true); },
         [](const LaneChanger& c) { return int(c.traceToStart()); }, nullptr, 1, false, 0},
        {"yield request", [](VehicleDriving& d) { d.laneChanger().requestYield(); },
         [](const LaneChanger& c) { return int(c.yieldRequested()); }, nullptr, 1, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto d = makeDriving();
        const LaneChanger& changer = d->laneChanger();
        ASSERT_EQ(row.fromChanger(changer), row.reset);
        row.write(*d);
        EXPECT_EQ(row.fromChanger(changer), row.value);
        if (row.fromVehicle)
            EXPECT_EQ(row.fromVehicle(*d), row.value);
        d->laneChanger().trace().lay(Trace::IntoBusStation, {QPointF(0, 0), QPointF(1, 0)}, 0, 1);
        d->laneChanger().clearChange();
        EXPECT_EQ(row.fromChanger(changer), row.value) << "neither a new path nor a cleared change touches it";
        d->init();
        EXPECT_EQ(row.fromChanger(changer), row.resetByInit ? row.reset : row.value);
    }
}

TEST_F(DrivingStateTest, WhatStandsAheadKeepsItsOwnWriteAndANewRunForgetsTheLampAndTheArea)
{
    // The relation update keeps the lamp and the reduced-speed area ahead in the vehicle's own
    // part; each value keeps its write until init, which forgets the lamp (none, a long way off,
    // no colour) and the area (none, the default speed) but not the distance to a slower area
    // ahead (a plug-in's question, answered afresh whenever it is asked).
    setScale(2);
    struct Row
    {
        const char* name;
        void (*write)(ObstaclesAhead&);
        double (*read)(const ObstaclesAhead&);
        double written;
        double afterInit;
    };
    const Row rows[] = {
        {"lamp", [](ObstaclesAhead& a) { a.setLamp(reinterpret_cast<GSignalLamp*>(&a)); },
         [](const ObstaclesAhead& a) { return double(a.lamp() == reinterpret_cast<const GSignalLamp*>(&a)); }, 1, 0},
        {"distance to the lamp", [](ObstaclesAhead& a) { a.setDistanceToLamp(30); },
         [](const ObstaclesAhead& a) { return a.distanceToLamp(); }, 30, 500},
        {"lamp colour code", [](ObstaclesAhead& a) { a.setLampColorCode(3); },
         [](const ObstaclesAhead& a) { return double(a.lampColorCode()); }, 3, 0},
        {"area", [](ObstaclesAhead& a) { a.setReduceArea(reinterpret_cast<GReduceSpeedArea*>(&a)); },
         [](const ObstaclesAhead& a) { return double(a.reduceArea() != nullptr); }, 1, 0},
        {"area speed", [](ObstaclesAhead& a) { a.setReduceAreaSpeed(5); },
         [](const ObstaclesAhead& a) { return a.reduceAreaSpeed(); }, 5, 60 / 3.6 / 2},
        {"distance to a slower area", [](ObstaclesAhead& a) { a.setReduceAreaDistance(40); },
         [](const ObstaclesAhead& a) { return a.reduceAreaDistance(); }, 40, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto d = makeDriving();
        row.write(d->ahead());
        EXPECT_DOUBLE_EQ(row.read(DrivingAccess::ahead(*d)), row.written);
        d->init();
        EXPECT_DOUBLE_EQ(row.read(d->ahead()), row.afterInit);
        EXPECT_EQ(d->getCurrSignalLamp(), nullptr) << "no lamp after a new run";
    }
}

TEST_F(DrivingStateTest, TheRunsTimesKeepTheirWritesAndANewRunStartsOnlyTheStepAndStartTimesAfresh)
{
    // Each time keeps its write until init, which clears the step's time and the start time; the
    // batch of entry is reset by the vehicle's start on its link, the stop time by the manager's
    // release and the leave time by the registry, so init leaves them as they were.
    struct Row
    {
        const char* name;
        void (DrivingTimes::*write)(double);
        double (DrivingTimes::*read)() const;
        double afterInit;
    };
    const Row rows[] = {
        {"step time", &DrivingTimes::setStepMs, &DrivingTimes::stepMs, 0},
        {"start time", &DrivingTimes::setStartMs, &DrivingTimes::startMs, 0},
        {"batch of entry", &DrivingTimes::setStartBatch, &DrivingTimes::startBatch, 1207},
        {"stop time", &DrivingTimes::setStoppedAtMs, &DrivingTimes::stoppedAtMs, 1207},
        {"leave time", &DrivingTimes::setLeftAtMs, &DrivingTimes::leftAtMs, 1207},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto d = makeDriving();
        EXPECT_DOUBLE_EQ((d->times().*row.read)(), 0) << "a new vehicle has none";
        (d->times().*row.write)(1207);
        EXPECT_DOUBLE_EQ((DrivingAccess::times(*d).*row.read)(), 1207);
        for (const Row& other : rows)
            if (&other != &row)
                EXPECT_DOUBLE_EQ((d->times().*other.read)(), 0) << other.name << " written with it";
        d->init();
        EXPECT_DOUBLE_EQ((d->times().*row.read)(), row.afterInit);
    }
}

TEST_F(DrivingStateTest, TheStepsBoundsKeepTheirWritesAndANewRunStartsTheLaneSpeedsTheCrossingAndTheSubStepAfresh)
{
    // init gives the lane speeds their defaults (60 and 40 km/h), the crossing a long way off and
    // the sub-step no length; the gap at a crossing and the stop room are written afresh by the
    // step that reads them, so init leaves them.
    setScale(2);
    struct Row
    {
        const char* name;
        void (StepBounds::*write)(double);
        double (StepBounds::*read)() const;
        double afterInit;
    };
    const Row rows[] = {
        {"lane maximum", &StepBounds::setLaneMaxSpeed, &StepBounds::laneMaxSpeed, 60 / 3.6 / 2},
        {"lane minimum", &StepBounds::setLaneMinSpeed, &StepBounds::laneMinSpeed, 40 / 3.6 / 2},
        {"crossing distance", &StepBounds::setCrossingDistance, &StepBounds::crossingDistance, 500},
        {"crossing gap", &StepBounds::setCrossingGap, &StepBounds::crossingGap, 3},
        {"stop room", &StepBounds::setStopRoom, &StepBounds::stopRoom, 3},
        {"sub-step length", &StepBounds::setSubStepLength, &StepBounds::subStepLength, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto d = makeDriving();
        (d->bounds().*row.write)(3);
        EXPECT_DOUBLE_EQ((DrivingAccess::bounds(*d).*row.read)(), 3);
        d->init();
        EXPECT_DOUBLE_EQ((d->bounds().*row.read)(), row.afterInit);
    }
    EXPECT_DOUBLE_EQ(makeDriving()->bounds().stopRoom(), -1) << "no stop room before a tracing sets one";
}

TEST_F(DrivingStateTest, FollowingTypeWithAPriorityRemembersItsTime)
{
    kovatest::runSettings().simuAccuracy = 20;
    kovatest::runClock().setBatchNumber(40);
    const auto d = makeDriving();
    d->setFollowingType(5);
    EXPECT_EQ(d->followingType(), 5);
    EXPECT_EQ(d->followingChoice().holdMs(), 0);
    EXPECT_DOUBLE_EQ(d->followingChoice().chosenAtMs(), 0);
    EXPECT_EQ(d->getVehicleNegotiated(), nullptr);
    d->setFollowingType(5, 3000);
    EXPECT_EQ(d->followingChoice().holdMs(), 3000);
    EXPECT_DOUBLE_EQ(d->followingChoice().chosenAtMs(), 2000);
}

TEST_F(DrivingStateTest, AFollowingChoiceHoldsToTheEndOfItsHoldWhateverSetsTheTypeAndANewRunEndsIt)
{
    // A type chosen with a hold (the tracing's, a plug-in's) keeps the strip changes' own choice
    // off until the hold is over, its last millisecond included; writing the type alone (the law,
    // a departure) leaves the hold; init starts the run following, without a hold.
    kovatest::runSettings().simuAccuracy = 20;
    kovatest::runClock().setBatchNumber(40); // 2,000 ms
    const auto d = makeDriving();
    const FollowingChoice& choice = d->followingChoice();
    d->setFollowingType(VehicleDriving::YieldingUntilClear, 500);
    EXPECT_EQ(choice.type(), VehicleDriving::YieldingUntilClear);
    EXPECT_EQ(d->followingType(), VehicleDriving::YieldingUntilClear);
    struct Case
    {
        double nowMs;
        bool holds;
    };
    for (const Case& c : {Case{2000, true}, Case{2500, true}, Case{2500.5, false}, Case{4000, false}})
        EXPECT_EQ(choice.holds(c.nowMs), c.holds) << c.nowMs << " ms";
    d->followingChoice().setType(VehicleDriving::Following);
    EXPECT_EQ(d->followingType(), VehicleDriving::Following);
    EXPECT_TRUE(choice.holds(2500)) << "the type alone leaves the hold";
    d->setFollowingType(VehicleDriving::CatchingUp);
    EXPECT_FALSE(choice.holds(2000)) << "a choice without a hold ends the last one's";
    d->setFollowingType(VehicleDriving::YieldingAtConflict, 500);
    d->init();
    EXPECT_EQ(choice.type(), VehicleDriving::Following);
    EXPECT_FALSE(choice.holds(2000));
}

TEST_F(DrivingStateTest, HeightGoesToTheNewestSpeedSampleAsPassed)
{
    setScale(2);
    auto d = makeDriving();
    d->setV3z(4, Metric); // no sample yet: only the state changes
    EXPECT_DOUBLE_EQ(d->motion().height3D(), 2);
    const long before = SpeedAndPositionHistory::slotsInUse();
    {
        VehicleRecorder& recorder = d->recorder();
        std::unique_lock<VehicleLock> lock(recorder.history().lock());
        recorder.sampleAt(100).mZ = 0;
        recorder.sampleAt(200).mZ = 0;
    }
    ASSERT_EQ(d->recorder().history().count(), 2);
    ASSERT_EQ(SpeedAndPositionHistory::slotsInUse(), before + SpeedAndPositionHistory::kFirstCapacity);
    d->setV3z(6, Metric);
    EXPECT_DOUBLE_EQ(d->motion().height3D(), 3);
    const SpeedAndPositionHistory& history = d->recorder().history();
    EXPECT_DOUBLE_EQ(history.newest()->mZ, 6);
    EXPECT_DOUBLE_EQ(history.oldest()->mZ, 0);
    // The state frees its samples when it goes.
    d.reset();
    EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), before);
}

// Whether the vehicle drives aggressively (its lane-change manoeuvre's question, which keeps the
// comparison) follows its record's driving style and the vocabulary's aggressive word at every ask,
// asked in the vehicle's step or outside it: each step below gives the style or the word other text,
// new or edited in place, or the same text again in another string, and the answer must be the
// comparison of the two as they stand.
TEST_F(DrivingStateTest, TheAggressiveStyleIsAnsweredForTheStyleAndTheWordAsTheyStand)
{
    const auto d = makeDriving();
    const SpecialWords savedWords = gSpecialWords;
    gSpecialWords.initVars();
    const QString aggressive = gSpecialWords.driving.mPositive;
    static const QChar raw[] = {aggressive.at(0), aggressive.at(1), aggressive.at(2)};
    struct Step
    {
        const char* what;
        std::function<void(Vehicle&)> edit;
        bool expected;
    };
    const Step steps[] = {
        {"no style yet", [](Vehicle&) {}, false},
        {"the aggressive word", [](Vehicle& r) { r.mDrivingStyle = gSpecialWords.driving.mPositive; }, true},
        {"the moderate word", [](Vehicle& r) { r.mDrivingStyle = gSpecialWords.driving.mNormal; }, false},
        {"the aggressive text in a string of its own",
         [&](Vehicle& r) { r.mDrivingStyle = QString(aggressive.constData(), aggressive.size()); }, true},
        {"the style edited in place", [](Vehicle& r) { r.mDrivingStyle[0] = QLatin1Char('x'); }, false},
        {"the style edited back in place", [&](Vehicle& r) { r.mDrivingStyle[0] = aggressive.at(0); }, true},
        {"the word changed to another",
         [](Vehicle&) { gSpecialWords.driving.mPositive = QStringLiteral("aggressive"); }, false},
        {"the style changed to the new word", [](Vehicle& r) { r.mDrivingStyle = QStringLiteral("aggressive"); }, true},
        {"the word given back", [&](Vehicle&) { gSpecialWords.driving.mPositive = aggressive; }, false},
        {"the aggressive text as raw data", [](Vehicle& r) { r.mDrivingStyle = QString::fromRawData(raw, 3); }, true},
        {"a shorter part of the same raw data", [](Vehicle& r) { r.mDrivingStyle = QString::fromRawData(raw, 2); },
         false},
        {"no style", [](Vehicle& r) { r.mDrivingStyle.clear(); }, false},
        {"no word either", [](Vehicle&) { gSpecialWords.driving.mPositive = QString(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit(*mRecord);
        {
            const steppedonthisthread::Scope stepping(d.get());
            EXPECT_EQ(DrivingAccess::laneChangePart(*d).drivesAggressively(), step.expected);
            EXPECT_EQ(DrivingAccess::laneChangePart(*d).drivesAggressively(), step.expected); // the kept answer
        }
        EXPECT_EQ(DrivingAccess::laneChangePart(*d).drivesAggressively(), step.expected);
    }
    gSpecialWords = savedWords;
}

} // namespace driving_state_test
