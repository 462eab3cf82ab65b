// The car-following models by vehicle type and kind: which parameters a vehicle's law object
// holds, that every vehicle of a type shares one object, and that a change of the settings or of
// the plug-in's rows between batches reaches the vehicles already on the road at the next batch
// (and not within the batch). A free car (no leader) keeps the law's part simple: its acceleration
// (1 - (v / vdes)^alfa) * a shows the exponent, the headway and stopping distance it stored show
// the type's row.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CarFollowingLaws.h"
#include "FollowingModels.h"
#include "FollowingParamsByType.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "SimuNetFixture.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace followingmodelstest {

// The open network's driver-model settings (what the editors change and a run takes at its start).
DrivingModelSettings& networkModels()
{
    return NetworkSettings::ofOpenNetwork().drivingModels;
}

using carfollowing::FollowingModel;
using carfollowing::FollowingModels::current;

class FollowingModelsTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        kovatest::runClock().setBatchNumber(10);
        networkModels().motor = DriveFollowedModelParam();
        networkModels().nonMotor = DriveFollowedModelParam();
        networkModels().nonMotor.alfa = 2;
        networkModels().nonMotor.safeTimeInterval = 1.1;
        networkModels().nonMotor.spaceBetween = 1;
    }
    void TearDown() override
    {
        RunContext::clear();
        SimuNetFixture::TearDown();
    }

    // A car of type 7 (or a bicycle below 1.5 m of width) of 4.5 m at 10 m/s wishing 20 m/s,
    // a = 1, b = 2, d = 6, without leader.
    VehicleDriving& makeDriving(bool motor, long typeCode = 7)
    {
        VehicleType type;
        type.vehicleTypeCode = typeCode;
        mRecords.push_back(std::make_unique<Vehicle>(type, 0));
        Vehicle& record = *mRecords.back();
        record.mWidth = NetUnits::metresToPixels(motor ? 2 : 0.6);
        record.mLength = NetUnits::metresToPixels(4.5);
        record.mDesirSpeed = NetUnits::metresToPixels(20);
        record.mMaxSpeed = NetUnits::metresToPixels(30);
        record.mMaxAcce = NetUnits::metresToPixels(1);
        record.mDesirDece = NetUnits::metresToPixels(2);
        record.mMaxDece = NetUnits::metresToPixels(6);
        mDrivings.push_back(std::make_unique<VehicleDriving>(nullptr, &record));
        VehicleDriving& driving = *mDrivings.back();
        driving.init();
        driving.bounds().setLaneMaxSpeed(NetUnits::metresToPixels(30));
        driving.motion().setSpeed(NetUnits::metresToPixels(10));
        driving.bounds().setSubStepLength(0.1);
        return driving;
    }

    static void nextBatch()
    {
        kovatest::runClock().setBatchNumber(kovatest::runClock().batchNumber() + 1);
        RunContext::takeClock();
    }

    static Online::FollowingParamByVehiType row(long type, double interval, double distance)
    {
        Online::FollowingParamByVehiType r;
        r.vtype = type;
        r.safeInterval = interval;
        r.safeDistance = distance;
        r.alfa = 9; // never taken: the exponents are the kind's
        r.beit = 9;
        return r;
    }

    std::vector<std::unique_ptr<Vehicle>> mRecords;
    std::vector<std::unique_ptr<VehicleDriving>> mDrivings;
    RoadAndSegmIndex mIndex;
};

// (1 - (10 / 20)^alfa) * 1 m/s².
double freeRoad(double alfa)
{
    return NetUnits::metresToPixels(1 - std::pow(0.5, alfa));
}

TEST_F(FollowingModelsTest, TheLawOfAVehicleHoldsTheParametersOfItsTypeAndKind)
{
    // Type 7 has a row; type 3 has none. The row gives the headway and standstill distance, the
    // kind's set the exponents and, without a row, the headway and distance as well.
    FollowingParamsByType::setFromPlugin({row(7, 2.5, 3)});
    struct Case
    {
        const char* name;
        bool motor;
        long type;
        double acce; // m/s²-based, in px
        double headway;
        double stoppingMetres;
    };
    const std::vector<Case> cases = {
        {"motor vehicle with a row", true, 7, freeRoad(4), 2.5, 3},
        {"motor vehicle without a row", true, 3, freeRoad(4), 1.5, 2},
        {"non-motor vehicle with a row", false, 7, freeRoad(2), 2.5, 3},
        {"non-motor vehicle without a row", false, 3, freeRoad(2), 1.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleDriving& d = makeDriving(c.motor, c.type);
        for (int model : {int(carfollowing::DefaultModel), 4}) {
            d.law().setModelIndex(model);
            EXPECT_NEAR(d.law().byModel(d.law().modelIndex(), mIndex), c.acce, 1e-12);
            EXPECT_DOUBLE_EQ(d.law().state().safeTimeInterval, c.headway);
            EXPECT_DOUBLE_EQ(d.law().state().stoppingDistance, NetUnits::metresToPixels(c.stoppingMetres));
        }
        const carfollowing::FollowingParameters& p = d.law().model().parameters();
        EXPECT_DOUBLE_EQ(p.gapExponent, 2);
        EXPECT_DOUBLE_EQ(p.motorSafeTimeInterval, networkModels().motor.safeTimeInterval);
    }
}

TEST_F(FollowingModelsTest, VehiclesOfOneTypeAndKindShareOneModel)
{
    FollowingParamsByType::setFromPlugin({row(7, 2.5, 3)});
    RunContext::take(nullptr);
    const FollowingModel& first = makeDriving(true, 7).law().model();
    EXPECT_EQ(&makeDriving(true, 7).law().model(), &first);
    EXPECT_NE(&makeDriving(false, 7).law().model(), &first);
    // Types without a row share their kind's model.
    const FollowingModel& kind = makeDriving(true, 3).law().model();
    EXPECT_EQ(&makeDriving(true, 5).law().model(), &kind);
    EXPECT_NE(&kind, &first);
    // The same rows and settings handed over again keep the models.
    const long version = current().version();
    FollowingParamsByType::setFromPlugin({row(7, 2.5, 3)});
    networkModels().motor = DriveFollowedModelParam();
    nextBatch();
    EXPECT_EQ(current().version(), version);
    EXPECT_EQ(&makeDriving(true, 7).law().model(), &first);
}

TEST_F(FollowingModelsTest, AChangeBetweenBatchesReachesTheVehiclesOnTheRoadAtTheNextBatch)
{
    RunContext::take(nullptr);
    VehicleDriving& car = makeDriving(true, 7);
    VehicleDriving& bicycle = makeDriving(false, 7);
    EXPECT_NEAR(car.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(4), 1e-12);
    EXPECT_DOUBLE_EQ(car.law().state().safeTimeInterval, 1.5);

    // Changed within the batch (as a plug-in's hooks do after the vehicles were driven, in the
    // run's own settings): the batch keeps the models it started with.
    RunContext::runDrivingModels().motor.alfa = 1;
    FollowingParamsByType::setFromPlugin({row(7, 3, 4)});
    EXPECT_NEAR(car.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(4), 1e-12);
    EXPECT_DOUBLE_EQ(car.law().state().safeTimeInterval, 1.5);

    nextBatch();
    EXPECT_NEAR(car.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(1), 1e-12);
    EXPECT_DOUBLE_EQ(car.law().state().safeTimeInterval, 3);
    EXPECT_DOUBLE_EQ(car.law().state().stoppingDistance, NetUnits::metresToPixels(4));
    // The other kind takes the row but keeps its own exponent.
    EXPECT_NEAR(bicycle.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(2), 1e-12);
    EXPECT_DOUBLE_EQ(bicycle.law().state().safeTimeInterval, 3);

    // The optional models' settings are the type's parameters too.
    RunContext::runDrivingModels().optionalModelOn = true;
    RunContext::runDrivingModels().ovm.hc = 20;
    nextBatch();
    EXPECT_TRUE(car.law().model().parameters().optionalModelOn);
    EXPECT_DOUBLE_EQ(car.law().model().parameters().ovmHc, NetUnits::metresToPixels(20));

    // The open network's settings changed during the run (an editor, a read) are the next run's:
    // this run's vehicles keep the run's.
    networkModels().ovm.hc = 30;
    networkModels().motor.alfa = 4;
    nextBatch();
    EXPECT_DOUBLE_EQ(car.law().model().parameters().ovmHc, NetUnits::metresToPixels(20));
    EXPECT_DOUBLE_EQ(car.law().model().parameters().accelerationExponent, 1);

    // A plug-in emptying its rows gives the kind's values back.
    FollowingParamsByType::setFromPlugin({});
    nextBatch();
    car.law().byModel(carfollowing::DefaultModel, mIndex);
    EXPECT_DOUBLE_EQ(car.law().state().safeTimeInterval, 1.5);
}

TEST_F(FollowingModelsTest, AVehicleWhoseTypeOrKindChangesTakesTheModelOfItsNewType)
{
    // As a plug-in's setVehiType or setLength (which can narrow the vehicle) does, within a batch.
    FollowingParamsByType::setFromPlugin({row(7, 2.5, 3)});
    RunContext::take(nullptr);
    VehicleDriving& car = makeDriving(true, 3);
    car.law().byModel(carfollowing::DefaultModel, mIndex);
    EXPECT_DOUBLE_EQ(car.law().state().safeTimeInterval, 1.5);
    mRecords.back()->mVehicleType.vehicleTypeCode = 7;
    car.law().byModel(carfollowing::DefaultModel, mIndex);
    EXPECT_DOUBLE_EQ(car.law().state().safeTimeInterval, 2.5);
    mRecords.back()->mVehicleType.vehicleTypeCode = 3;
    mRecords.back()->mWidth = NetUnits::metresToPixels(0.6);
    EXPECT_NEAR(car.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(2), 1e-12);
    EXPECT_DOUBLE_EQ(car.law().state().safeTimeInterval, 1.1);
}

TEST_F(FollowingModelsTest, ANewRunAtTheSameBatchNumberSeesTheSettingsChangedSinceTheLastRun)
{
    RunContext::take(nullptr);
    VehicleDriving& car = makeDriving(true, 7);
    EXPECT_NEAR(car.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(4), 1e-12);
    RunContext::clear();
    networkModels().motor.alfa = 1;
    RunContext::take(nullptr);
    EXPECT_NEAR(car.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(1), 1e-12);
}

TEST_F(FollowingModelsTest, OutsideARunEveryCallSeesTheSettings)
{
    VehicleDriving& car = makeDriving(true, 7);
    EXPECT_NEAR(car.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(4), 1e-12);
    networkModels().motor.alfa = 1;
    EXPECT_NEAR(car.law().byModel(carfollowing::DefaultModel, mIndex), freeRoad(1), 1e-12);
}

// Each run object holds its own rows and models: rows a run's plug-in gave stay with that run,
// and a vehicle that kept a model of one run object never takes it for the model of the next.
TEST_F(FollowingModelsTest, ARunObjectHoldsItsOwnRowsAndModels)
{
    VehicleDriving& car = makeDriving(true, 7);
    auto first = std::make_unique<RunContext::Values>();
    auto second = std::make_unique<RunContext::Values>();
    FollowingParamsByType::Table firstRows, secondRows;
    carfollowing::FollowingModelCache firstModels, secondModels;
    first->followingRows = &firstRows;
    first->followingModels = &firstModels;
    second->followingRows = &secondRows;
    second->followingModels = &secondModels;
    RunContext::enterRunObject(*first);
    FollowingParamsByType::setFromPlugin({row(7, 2.5, 3)});
    EXPECT_DOUBLE_EQ(car.law().model().parameters().safeTimeInterval, 2.5);
    RunContext::withdrawRunObject(*first);
    DriveFollowedModelParam found;
    EXPECT_FALSE(FollowingParamsByType::find(7, found));

    RunContext::enterRunObject(*second);
    EXPECT_FALSE(FollowingParamsByType::find(7, found));
    EXPECT_DOUBLE_EQ(car.law().model().parameters().safeTimeInterval, 1.5);
    RunContext::withdrawRunObject(*second);

    RunContext::enterRunObject(*first);
    EXPECT_TRUE(FollowingParamsByType::find(7, found));
    EXPECT_DOUBLE_EQ(car.law().model().parameters().safeTimeInterval, 2.5);
    RunContext::withdrawRunObject(*first);
}

} // namespace followingmodelstest
