// The settings the driving threads read in every sub-step are held still during a run: what a
// setter changes reaches them only when the manager takes the settings again between batches,
// the interface's setters called during a run are requests for the next batch, the steps read
// the run clock taken for the batch, the scale and the lanes with lane-change restrictions stay
// as the run found them, and outside a run the live values count.
#include <gtest/gtest.h>

#include "CrossroadsVehiclesFixture.h"
#include "GLane.h"
#include "KovaSimuGlobals.h"
#include "Lane.h"
#include "RunConstants.h"
#include "SimuInterfaceBaseImpl.h"

namespace run_constants_test {

class RunConstantsTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        mAccuracy = gSimuConfig.simuAccuracy;
        mEfficiency = gSimuConfig.efficiency;
        mByCpuTime = gSimuConfig.byCpuTime;
        mRecordTrace = gSimuConfig.recordTrace;
        mBatch = gSimuConfig.batchNumber();
    }
    void TearDown() override
    {
        RunConstants::clear();
        gSimuConfig.simuAccuracy = mAccuracy;
        gSimuConfig.efficiency = mEfficiency;
        gSimuConfig.byCpuTime = mByCpuTime;
        gSimuConfig.recordTrace = mRecordTrace;
        gSimuConfig.setBatchNumber(mBatch);
        CrossroadsVehiclesFixture::TearDown();
    }

    static void restrict(GLane* lane)
    {
        _LaneLimitChange limit;
        limit.fullLane = true;
        limit.direction = 1;
        lane->laneRecord()->mlLimitChange.append(limit);
    }

    int mAccuracy = 0;
    int mEfficiency = 0;
    bool mByCpuTime = false;
    bool mRecordTrace = false;
    int mBatch = 0;
};

TEST_F(RunConstantsTest, SettingsChangedDuringARunReachTheStepsAtTheNextBatch)
{
    gSimuConfig.simuAccuracy = 10;
    gSimuConfig.efficiency = 1;
    gSimuConfig.byCpuTime = false;
    setScale(0.5);
    RunConstants::take(gpScene);

    // A setter called while the workers drive changes nothing they read.
    gSimuConfig.simuAccuracy = 5;
    gSimuConfig.efficiency = 3;
    gSimuConfig.byCpuTime = true;
    setScale(2);
    EXPECT_EQ(RunConstants::accuracy(), 10);
    EXPECT_EQ(RunConstants::efficiency(), 1);
    EXPECT_FALSE(RunConstants::byCpuTime());
    EXPECT_DOUBLE_EQ(RunConstants::metresToPixels(10), 20);

    // Between batches the settings are taken again; the scale stays the run's.
    RunConstants::takeSettings();
    EXPECT_EQ(RunConstants::accuracy(), 5);
    EXPECT_EQ(RunConstants::efficiency(), 3);
    EXPECT_TRUE(RunConstants::byCpuTime());
    EXPECT_DOUBLE_EQ(RunConstants::pixelsToMetres(20), 10);

    // After the run the live values count again.
    RunConstants::clear();
    gSimuConfig.simuAccuracy = 20;
    EXPECT_EQ(RunConstants::accuracy(), 20);
    EXPECT_DOUBLE_EQ(RunConstants::scale(), 2);
}

TEST_F(RunConstantsTest, LanesWithRestrictionsAreThoseOfTheRunStart)
{
    restrict(lane(0));
    EXPECT_TRUE(RunConstants::hasRestrictions(lane(0)));
    EXPECT_FALSE(RunConstants::hasRestrictions(lane(1)));
    EXPECT_FALSE(RunConstants::hasRestrictions(nullptr));

    RunConstants::take(gpScene);
    restrict(lane(1));
    EXPECT_TRUE(RunConstants::hasRestrictions(lane(0)));
    EXPECT_FALSE(RunConstants::hasRestrictions(lane(1))) << "added during the run";

    RunConstants::clear();
    EXPECT_TRUE(RunConstants::hasRestrictions(lane(1)));
}

// The simulation interface's setters (a script's, a plug-in's) called during a run are requests:
// the settings change at the next batch's start, the getters answer the request at once, and
// outside a run the setters write the settings.
TEST_F(RunConstantsTest, InterfaceSettersDuringARunTakeEffectAtTheNextBatch)
{
    SimuInterfaceBaseImpl simu;
    gSimuConfig.simuAccuracy = 10;
    gSimuConfig.recordTrace = false;
    RunConstants::take(gpScene);

    simu.setSimuAccuracy(4);
    simu.setIsRecordTrace(true);
    EXPECT_EQ(gSimuConfig.simuAccuracy, 10) << "written while vehicles may be driven";
    EXPECT_FALSE(gSimuConfig.recordTrace);
    EXPECT_EQ(simu.simuAccuracy(), 4);
    EXPECT_TRUE(simu.isRecordTrace());
    EXPECT_FALSE(RunConstants::recordTrace());

    RunConstants::startBatch(gSimuConfig);
    EXPECT_EQ(gSimuConfig.simuAccuracy, 4);
    EXPECT_TRUE(gSimuConfig.recordTrace);
    EXPECT_TRUE(RunConstants::recordTrace());
    RunConstants::takeSettings();
    EXPECT_EQ(RunConstants::accuracy(), 4);

    // Below 1 counts as 1.
    simu.setSimuAccuracy(0);
    RunConstants::startBatch(gSimuConfig);
    EXPECT_EQ(gSimuConfig.simuAccuracy, 1);

    RunConstants::clear();
    simu.setSimuAccuracy(7);
    simu.setIsRecordTrace(false);
    EXPECT_EQ(gSimuConfig.simuAccuracy, 7);
    EXPECT_FALSE(gSimuConfig.recordTrace);
}

// The steps read the run clock the manager took, not the settings the manager is moving on.
TEST_F(RunConstantsTest, StepsReadTheClockTakenForTheBatch)
{
    gSimuConfig.simuAccuracy = 10;
    gSimuConfig.byCpuTime = false;
    gSimuConfig.setBatchNumber(30);
    RunConstants::take(gpScene);
    EXPECT_EQ(RunConstants::batchNumber(), 30);
    EXPECT_DOUBLE_EQ(RunConstants::simuTimeMs(), 3000);

    gSimuConfig.setBatchNumber(31);
    EXPECT_EQ(RunConstants::batchNumber(), 30);
    EXPECT_DOUBLE_EQ(RunConstants::simuTimeMs(), 3000);
    RunConstants::takeClock();
    EXPECT_EQ(RunConstants::batchNumber(), 31);
    EXPECT_DOUBLE_EQ(RunConstants::simuTimeMs(), 3100);

    RunConstants::clear();
    gSimuConfig.setBatchNumber(40);
    EXPECT_DOUBLE_EQ(RunConstants::simuTimeMs(), 4000);
}

} // namespace run_constants_test
