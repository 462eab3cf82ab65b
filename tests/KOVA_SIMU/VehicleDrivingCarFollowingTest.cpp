// The car-following functions and the speed update of a vehicle with their hooks: the order in
// which the plug-in and the composite model are asked, the gate of the plug-in hooks, the
// two-form calls with their unit conversion, and that a hook only changes a value when it
// answers true. A free vehicle (no leader) keeps the law's part simple: (1 - (v / vdes)^4) * a.
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <memory>

#include "CarFollowingLaws.h"
#include "CustomerSimulator.h"
#include "DrivingTestAccess.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "SimuNetFixture.h"
#include "SpeedRules.h"
#include "StepsPerCall.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace vehicledrivingcarfollowingtest {

// Answers of the test plug-in and the test model: a hook with no answer declines. A declining hook
// still scribbles on its argument, so that a caller that takes a declined value shows.
struct Answers
{
    QStringList log;
    bool calcAcceScene = false, calcAcceUnit = false, reSetAcce = false, followingType = false;
    bool reSetSpeed = false, modelCalcAcce = false, modelReSetSpeed = false;
    bool followingParamUnit = false;                   // the unit form of reSetFollowingParam answers 1 s and 4 m
    double offeredInterval = -1, offeredDistance = -1; // what that form was offered
    double value = 0;                                  // what an answering acceleration hook returns
    double speedValue = 0;                             // what an answering speed hook returns
    double modelValue = 0;
    double offeredSpeed = -1; // what the plug-in's reSetSpeed was offered
    double desiredSpeed = -1; // what the plug-in's reCalcdesirSpeed answers, px/s (negative: declines)
    int typeValue = 0;
};

class RecordingSimulator : public CustomerSimulator
{
public:
    explicit RecordingSimulator(Answers& answers) : a(answers) {}
    bool calcAcce(IVehicle*, double& acce) override
    {
        a.log << "plugin calcAcce";
        return answer(a.calcAcceScene, acce, a.value);
    }
    bool calcAcce(IVehicle*, double& acce, UnitOfMeasure*) override
    {
        a.log << "plugin calcAcce(unit)";
        return answer(a.calcAcceUnit, acce, a.value);
    }
    bool reSetFollowingType(IVehicle*, int& type) override
    {
        a.log << "plugin reSetFollowingType";
        if (a.followingType)
            type = a.typeValue;
        return a.followingType;
    }
    bool reSetFollowingParam(IVehicle*, double&, double&) override
    {
        a.log << "plugin reSetFollowingParam";
        return false;
    }
    bool reSetFollowingParam(IVehicle*, double& interval, double& distance, UnitOfMeasure*) override
    {
        a.log << "plugin reSetFollowingParam(unit)";
        a.offeredInterval = interval;
        a.offeredDistance = distance;
        if (a.followingParamUnit) {
            interval = 1;
            distance = 4;
        }
        return a.followingParamUnit;
    }
    bool reSetDistanceFront(IVehicle*, double&, double&) override
    {
        a.log << "plugin reSetDistanceFront";
        return false;
    }
    bool reSetDistanceFront(IVehicle*, double&, double&, UnitOfMeasure*) override
    {
        a.log << "plugin reSetDistanceFront(unit)";
        return false;
    }
    bool reSetAcce(IVehicle*, double& acce) override
    {
        a.log << "plugin reSetAcce";
        return answer(a.reSetAcce, acce, a.value);
    }
    bool reSetAcce(IVehicle*, double&, UnitOfMeasure*) override
    {
        a.log << "plugin reSetAcce(unit)";
        return false;
    }
    bool reCalcdesirSpeed(IVehicle*, double& speed) override
    {
        if (a.desiredSpeed < 0)
            return false;
        speed = a.desiredSpeed;
        return true;
    }
    bool reSetSpeed(IVehicle*, double& speed) override
    {
        a.log << "plugin reSetSpeed";
        a.offeredSpeed = speed;
        return answer(a.reSetSpeed, speed, a.speedValue);
    }
    bool reSetSpeed(IVehicle*, double&, UnitOfMeasure*) override
    {
        a.log << "plugin reSetSpeed(unit)";
        return false;
    }

private:
    static bool answer(bool answers, double& value, double answerValue)
    {
        value = answers ? answerValue : 12345;
        return answers;
    }
    Answers& a;
};

class RecordingPlugin : public KovaPlugin
{
public:
    explicit RecordingPlugin(Answers& answers) : mSimulator(answers) {}
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    RecordingSimulator mSimulator;
};

class RecordingModelSimu : public IModelSimu
{
public:
    explicit RecordingModelSimu(Answers& answers) : a(answers) {}
    bool calcAcce(IVehicle*, double& acce) override
    {
        a.log << "model calcAcce";
        acce = a.modelCalcAcce ? a.modelValue : 12345;
        return a.modelCalcAcce;
    }
    bool reSetSpeed(IVehicle*, double& speed) override
    {
        a.log << "model reSetSpeed";
        speed = a.modelReSetSpeed ? a.modelValue : 12345;
        return a.modelReSetSpeed;
    }

private:
    Answers& a;
};

class RecordingModel : public IKovaModel
{
public:
    explicit RecordingModel(Answers& answers) : mSimu(answers) {}
    IModelSimu* modelSimu() override { return &mSimu; }
    RecordingModelSimu mSimu;
};

class CarFollowingHooksTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        RunContext::setPluginCallsBySteps(false);
        kovatest::runClock().setBatchNumber(100);
    }

    // A 4.5 m car at 10 m/s wishing 20 m/s (lane maximum 30), a = 1, b = 2, d = 6, without leader.
    // The plug-in and the model are installed first when asked, so that init sees the plug-in.
    std::unique_ptr<VehicleDriving> makeDriving(bool withPlugin, bool withModel)
    {
        if (withPlugin)
            kovatest::usePlugin(&mPlugin);
        if (withModel)
            kovatest::useModels(&mModel);
        mRecord = std::make_unique<Vehicle>(VehicleType(), 0);
        mRecord->mWidth = NetUnits::metresToPixels(2);
        mRecord->mLength = NetUnits::metresToPixels(4.5);
        mRecord->mDesirSpeed = NetUnits::metresToPixels(20);
        mRecord->mMaxSpeed = NetUnits::metresToPixels(30);
        mRecord->mMaxAcce = NetUnits::metresToPixels(1);
        mRecord->mDesirDece = NetUnits::metresToPixels(2);
        mRecord->mMaxDece = NetUnits::metresToPixels(6);
        auto driving = std::make_unique<VehicleDriving>(nullptr, mRecord.get());
        driving->init();
        driving->bounds().setLaneMaxSpeed(NetUnits::metresToPixels(30));
        driving->bounds().setLaneMinSpeed(0);
        driving->motion().setSpeed(NetUnits::metresToPixels(10));
        driving->bounds().setSubStepLength(0.1);
        driving->motion().setAcceleration(0.42);
        return driving;
    }

    Answers mAnswers;
    RecordingPlugin mPlugin{mAnswers};
    RecordingModel mModel{mAnswers};
    std::unique_ptr<Vehicle> mRecord;
    RoadAndSegmIndex mIndex;
};

// (1 - (10 / 20)^4) * 1 m/s² in pixels.
double freeRoadAcce()
{
    return NetUnits::metresToPixels(0.9375);
}

const QStringList kLawHooks = {"plugin reSetFollowingType", "plugin reSetFollowingParam",
                               "plugin reSetFollowingParam(unit)", "plugin reSetDistanceFront",
                               "plugin reSetDistanceFront(unit)"};

TEST_F(CarFollowingHooksTest, DefaultModelAsksTheHooksInItsOrder)
{
    struct Row
    {
        std::string name;
        void (*setup)(Answers&);
        QStringList log;
        double acce; // px/s² at scale 1
    };
    const QStringList before = {"plugin calcAcce", "plugin calcAcce(unit)", "model calcAcce"};
    const QStringList after = {"plugin reSetAcce", "plugin reSetAcce(unit)"};
    const std::vector<Row> rows = {
        {"nobody answers", [](Answers&) {}, before + kLawHooks + after, 0.9375},
        {"plug-in answers",
         [](Answers& a) {
             a.calcAcceScene = true;
             a.value = 0.7;
         },
         {"plugin calcAcce"},
         0.7},
        {"plug-in unit form answers",
         [](Answers& a) {
             a.calcAcceUnit = true;
             a.value = 0.5;
         },
         {"plugin calcAcce", "plugin calcAcce(unit)"},
         0.5},
        {"model answers",
         [](Answers& a) {
             a.modelCalcAcce = true;
             a.modelValue = 0.3;
         },
         before, 0.3},
        {"plug-in corrects the result",
         [](Answers& a) {
             a.reSetAcce = true;
             a.value = 0.1;
         },
         before + kLawHooks + QStringList{"plugin reSetAcce"}, 0.1},
        // The plug-in's following type 5 gives -b.
        {"plug-in sets the following type",
         [](Answers& a) {
             a.followingType = true;
             a.typeValue = 5;
         },
         before + kLawHooks + after, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mAnswers = Answers();
        auto driving = makeDriving(true, true);
        row.setup(mAnswers);
        EXPECT_NEAR(driving->law().byModel(carfollowing::DefaultModel, mIndex), row.acce, 1e-12);
        EXPECT_NEAR(driving->motion().acceleration(), row.acce, 1e-12);
        EXPECT_EQ(mAnswers.log, row.log);
    }
}

TEST_F(CarFollowingHooksTest, UnitFormAnswersAreConvertedBack)
{
    // At 2 m per pixel the plug-in is offered metres: its 0.5 m/s² are 0.25 px/s².
    setScale(2);
    auto driving = makeDriving(true, false);
    mAnswers.calcAcceUnit = true;
    mAnswers.value = 0.5;
    EXPECT_NEAR(driving->law().byModel(carfollowing::DefaultModel, mIndex), 0.25, 1e-12);
}

TEST_F(CarFollowingHooksTest, FollowingParametersInMetresConvertOnlyTheDistance)
{
    // At 2 m per pixel: the 4.5 m car's stopping distance 2 m is 1 px, offered as 2 m with the interval
    // 1.5 s as it is; the answer 4 m is 2 px, the interval 1 s is taken as it is.
    setScale(2);
    auto driving = makeDriving(true, false);
    mAnswers.followingParamUnit = true;
    driving->law().byModel(carfollowing::DefaultModel, mIndex);
    EXPECT_NEAR(mAnswers.offeredInterval, 1.5, 1e-12);
    EXPECT_NEAR(mAnswers.offeredDistance, 2, 1e-12);
    EXPECT_NEAR(driving->law().state().safeTimeInterval, 1, 1e-12);
    EXPECT_NEAR(driving->law().state().stoppingDistance, 2, 1e-12);
}

TEST_F(CarFollowingHooksTest, PluginHooksAreGatedModelHooksAreNot)
{
    // Step-wise calling on, batch 100 (past the first 10 batches), the plug-in's acceleration hooks every
    // 3rd batch: 100 is not a multiple, so only the model and the law's own hooks (every batch) are asked.
    RunContext::setPluginCallsBySteps(true);
    auto driving = makeDriving(true, true);
    driving->times().setStartBatch(0);
    driving->plugin().ownSteps().steps_calcAcce = 3;
    driving->plugin().ownSteps().steps_reSetAcce = 3;
    EXPECT_NEAR(driving->law().byModel(carfollowing::DefaultModel, mIndex), freeRoadAcce(), 1e-12);
    EXPECT_EQ(mAnswers.log, QStringList{"model calcAcce"} + kLawHooks);
    // In batch 102 they are due.
    mAnswers.log.clear();
    kovatest::runClock().setBatchNumber(102);
    driving->law().byModel(carfollowing::DefaultModel, mIndex);
    EXPECT_TRUE(mAnswers.log.contains("plugin calcAcce"));
    EXPECT_TRUE(mAnswers.log.contains("plugin reSetAcce"));
    // A vehicle in its first 10 batches is always asked.
    mAnswers.log.clear();
    kovatest::runClock().setBatchNumber(100);
    driving->times().setStartBatch(95);
    driving->law().byModel(carfollowing::DefaultModel, mIndex);
    EXPECT_TRUE(mAnswers.log.contains("plugin calcAcce"));
}

TEST_F(CarFollowingHooksTest, OptionalModelsAskTheSimulatorTheVehicleStartedWith)
{
    // The vehicle was set up before the plug-in came: neither model asks the plug-in (for a script
    // plug-in each fresh ask would be a script call per vehicle step); the next vehicle takes it.
    auto before = makeDriving(false, false);
    kovatest::usePlugin(&mPlugin);
    before->law().byModel(carfollowing::DefaultModel, mIndex);
    before->law().byModel(carfollowing::OptimalVelocityModel, mIndex);
    EXPECT_TRUE(mAnswers.log.isEmpty());
    before.reset(); // the fixture's vehicle record is made afresh for the next vehicle
    auto after = makeDriving(true, false);
    after->law().byModel(carfollowing::OptimalVelocityModel, mIndex);
    EXPECT_TRUE(mAnswers.log.contains("plugin calcAcce"));
    EXPECT_TRUE(mAnswers.log.contains("plugin reSetAcce"));
}

TEST_F(CarFollowingHooksTest, WiedemannWithoutLeaderIsTheDefaultModel)
{
    for (int model : {2, 3}) {
        SCOPED_TRACE(model);
        mAnswers = Answers();
        auto driving = makeDriving(true, false);
        const double acce = model == 2 ? driving->law().byModel(carfollowing::Wiedemann74Model, mIndex)
                                       : driving->law().byModel(carfollowing::Wiedemann99Model, mIndex);
        EXPECT_NEAR(acce, freeRoadAcce(), 1e-12);
        // The hooks ran once, as the default model asks them.
        EXPECT_EQ(mAnswers.log.count("plugin calcAcce"), 1);
        EXPECT_EQ(driving->law().state().regime, -1);
    }
}

TEST_F(CarFollowingHooksTest, SelectedModelFollowsTheModelIndex)
{
    struct Row
    {
        int index;
        double acce;
    };
    // The OVM on a free road (gap 1000 m, road limit 80 km/h without a road) at v = 10 m/s:
    // 0.4 * (0.5 * 22.22 * (tanh(987) + tanh(13)) - 10) = 4.44, cut at a = 1; the default law 0.9375.
    const Row rows[] = {{0, 0.9375}, {1, 1}, {4, 0.9375}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        NetworkSettings::ofOpenNetwork().drivingModels.motorLawIndex = row.index;
        auto driving = makeDriving(false, false);
        EXPECT_NEAR(driving->law().byModel(driving->law().modelIndex(), mIndex), row.acce, 1e-12);
    }
}

TEST_F(CarFollowingHooksTest, SpeedUpdateAsksModelThenPlugin)
{
    struct Row
    {
        std::string name;
        bool model, plugin;
        double expected, offered; // m/s
    };
    // 10 m/s + 2 m/s² * 0.1 s = 10.2 m/s before the hooks.
    const std::vector<Row> rows = {
        {"nobody answers", false, false, 10.2, 10.2},
        {"model answers", true, false, 5, 5},
        {"model then plug-in", true, true, 7, 5},
        {"plug-in alone", false, true, 7, 10.2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mAnswers = Answers();
        auto driving = makeDriving(true, true);
        mAnswers.modelReSetSpeed = row.model;
        mAnswers.modelValue = 5;
        mAnswers.reSetSpeed = row.plugin;
        mAnswers.speedValue = 7;
        driving->speeds().advance(2);
        EXPECT_NEAR(driving->motion().speed(), row.expected, 1e-12);
        EXPECT_NEAR(driving->motion().previousSpeed(), 10, 1e-12);
        EXPECT_NEAR(mAnswers.offeredSpeed, row.offered, 1e-12);
        EXPECT_EQ(mAnswers.log.first(), "model reSetSpeed");
    }
}

// The vehicle's top speed is the larger of its record's maximum speed and its desired speed of
// the step: worked at scale 2 (metres per pixel) for the 20 m/s car whose maximum is 30 m/s, then
// with the maximum below the desired speed, and with the desired speed raised by the plug-in.
TEST_F(CarFollowingHooksTest, TheTopSpeedIsTheRecordsMaximumOrTheDesiredSpeedWhicheverIsHigher)
{
    setScale(2);
    struct Case
    {
        const char* name;
        double maxMetres;  // record maximum, m/s
        bool plugin;       // the plug-in answers reCalcdesirSpeed
        double expectedPx; // px/s
    };
    const Case cases[] = {
        {"the maximum above the desired speed", 30, false, 15},
        {"the maximum below the desired speed", 12, false, 10},
        {"the plug-in's desired speed above the maximum", 30, true, NetUnits::metresToPixels(40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mAnswers = Answers();
        if (c.plugin)
            mAnswers.desiredSpeed = NetUnits::metresToPixels(40);
        auto driving = makeDriving(c.plugin, false);
        mRecord->mMaxSpeed = NetUnits::metresToPixels(c.maxMetres);
        EXPECT_NEAR(driving->speeds().maxSpeed(), c.expectedPx, 1e-12);
        kovatest::usePlugin(nullptr);
    }
}

TEST_F(CarFollowingHooksTest, StartingSpeed)
{
    setScale(2);
    auto driving = makeDriving(false, false);
    // The desired speed 20 m/s (10 px/s) under the lane maximum 30 m/s.
    EXPECT_NEAR(driving->speeds().start(-1, Default), 10, 1e-12);
    EXPECT_NEAR(driving->speeds().start(10, Metric), 5, 1e-12);
    EXPECT_NEAR(driving->motion().previousSpeed(), 5, 1e-12);
    EXPECT_NEAR(driving->motion().speed(), 5, 1e-12);
    // Without a road both road limits are 80 km/h.
    EXPECT_NEAR(driving->limitMaxSpeed(Metric), 80 / 3.6, 1e-12);
    EXPECT_NEAR(driving->limitMinSpeed(Default), 80 / 3.6 / 2, 1e-12);
    // The constant acceleration covering 30 px in 2 s from 5 px/s: 2 * (30 - 10) / 4; none for no time.
    EXPECT_NEAR(SpeedRules::constantAcceleration(driving->motion().speed(), 30.0, 2.0), 10, 1e-12);
    EXPECT_EQ(SpeedRules::constantAcceleration(driving->motion().speed(), 30.0, 0.0), 0);
}

} // namespace vehicledrivingcarfollowingtest

namespace vehicledrivinghistorytest {

// The speed trend and the standstill records read the vehicle's history, which the driving state
// keeps oldest first: the newest sample is the last one.
class DrivingHistoryTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mRecord = std::make_unique<Vehicle>(VehicleType(), 0);
        mDriving = std::make_unique<VehicleDriving>(nullptr, mRecord.get());
        mDriving->init();
    }
    void TearDown() override
    {
        mDriving.reset();
        SimuNetFixture::TearDown();
    }

    // Appends a sample as the newest (time ms, position px, speed px/s).
    void sample(double time, double x, double speed)
    {
        VehicleRecorder& recorder = mDriving->recorder();
        std::unique_lock<VehicleLock> lock(recorder.history().lock());
        SpeedAndPosition& newest = recorder.sampleAt(time);
        newest.mX = x;
        newest.mY = 0;
        newest.mSpeed = speed;
    }

    std::unique_ptr<Vehicle> mRecord;
    std::unique_ptr<VehicleDriving> mDriving;
};

TEST_F(DrivingHistoryTest, TrendOfTheNewestSamples)
{
    sample(100, 0, 5);
    sample(200, 1, 4);
    sample(300, 2, 6);
    // Newest 6 after 4: rising over two samples; 6, 4, 5 is neither.
    EXPECT_EQ(mDriving->recorder().speedTrend(2, false), 1);
    EXPECT_EQ(mDriving->recorder().speedTrend(3, false), 0);
    EXPECT_EQ(mDriving->recorder().speedTrend(4, false), 0);
    sample(400, 3, 3);
    EXPECT_EQ(mDriving->recorder().speedTrend(2, false), -1);
}

TEST_F(DrivingHistoryTest, StandstillRecords)
{
    // Moving until 1000 ms, then standing at x = 10 from 1500 ms.
    sample(1000, 0, 10);
    sample(1500, 10, 0);
    sample(2000, 10, 0);
    EXPECT_FALSE(DrivingAccess::judgeIfParking(*mDriving)); // 500 ms standing, the walk ended on a moving sample
    sample(2600, 10, 0);
    EXPECT_TRUE(DrivingAccess::judgeIfParking(*mDriving)); // 1100 ms standing: a new standstill from 1500 ms
    ASSERT_EQ(mDriving->recorder().standstills().size(), 1);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mFirstTime, 1500);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mLastTime, 2600);
    sample(3000, 10.05, 0);
    EXPECT_TRUE(DrivingAccess::judgeIfParking(*mDriving)); // goes on: 0.05 px in 1.5 s
    ASSERT_EQ(mDriving->recorder().standstills().size(), 1);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mLastTime, 3000);
    EXPECT_FALSE(DrivingAccess::judgeIfParking(*mDriving)); // no newer sample
    sample(3500, 30, 20);
    EXPECT_FALSE(DrivingAccess::judgeIfParking(*mDriving)); // moving again
    EXPECT_EQ(mDriving->recorder().standstills().size(), 1);
}

// The look for a new standstill alone answers whether one began, and only then records it.
TEST_F(DrivingHistoryTest, TheLookForANewStandstillSaysWhetherOneBegan)
{
    sample(1000, 0, 10);
    sample(1500, 10, 0);
    EXPECT_FALSE(DrivingAccess::judgeIfParkingNewly(*mDriving)); // moving until 500 ms ago
    EXPECT_TRUE(mDriving->recorder().standstills().isEmpty());
    sample(2600, 10, 0);
    EXPECT_TRUE(DrivingAccess::judgeIfParkingNewly(*mDriving)); // at rest at x = 10 for 1100 ms
    ASSERT_EQ(mDriving->recorder().standstills().size(), 1);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mFirstTime, 1500);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mLastTime, 2600);
    sample(3000, 30, 20);
    EXPECT_FALSE(DrivingAccess::judgeIfParkingNewly(*mDriving)); // moving again
    EXPECT_EQ(mDriving->recorder().standstills().size(), 1);
}

// The judgement walks the vehicle's chain of samples from the newest: past a standstill that no
// longer holds it starts the walk again from the newest sample for the new one, and a vehicle at
// rest since its first sample stands from that sample on.
TEST_F(DrivingHistoryTest, ANewStandstillAfterOneThatEndedIsFoundOnTheWalk)
{
    sample(500, 0, 0);
    sample(1000, 0, 0);
    sample(1600, 0, 0);
    EXPECT_TRUE(DrivingAccess::judgeIfParking(*mDriving)); // at rest since 500 ms: 1100 ms
    ASSERT_EQ(mDriving->recorder().standstills().size(), 1);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mFirstTime, 500);
    // Moved 20 px, then at rest at x = 20 from 2000 ms to 3200 ms.
    sample(2000, 20, 0);
    EXPECT_FALSE(DrivingAccess::judgeIfParking(*mDriving));
    sample(2500, 20, 0);
    sample(3200, 20, 0);
    EXPECT_TRUE(DrivingAccess::judgeIfParking(*mDriving));
    ASSERT_EQ(mDriving->recorder().standstills().size(), 2);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mFirstTime, 2000);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mFirstPos.x(), 20);
    EXPECT_EQ(mDriving->recorder().standstills().last()->mLastTime, 3200);
    EXPECT_EQ(mDriving->recorder().standstills().first()->mLastTime, 1600);
}

} // namespace vehicledrivinghistorytest
