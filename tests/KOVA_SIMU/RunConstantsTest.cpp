// The settings the driving threads read in every sub-step are held still during a run: what a
// setter changes reaches them only when the manager takes the settings again between batches,
// the scale and the lanes with lane-change restrictions stay as the run found them, and outside
// a run the live values count.
#include <gtest/gtest.h>

#include "CrossroadsVehiclesFixture.h"
#include "GLane.h"
#include "KovaSimuGlobals.h"
#include "Lane.h"
#include "RunConstants.h"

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
    }
    void TearDown() override
    {
        RunConstants::clear();
        gSimuConfig.simuAccuracy = mAccuracy;
        gSimuConfig.efficiency = mEfficiency;
        gSimuConfig.byCpuTime = mByCpuTime;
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

} // namespace run_constants_test
