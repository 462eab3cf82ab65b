// The settings the driving threads read in every sub-step are held still during a run: what a
// setter changes reaches them only when the manager takes the settings again between batches,
// the interface's setters called during a run are requests for the next batch, the steps read
// the run clock taken for the batch, the scale and the lanes with lane-change restrictions stay
// as the run found them, and outside a run the live values count. The run's simulators are
// published by the run object that owns them.
#include <gtest/gtest.h>

#include "CrossroadsVehiclesFixture.h"
#include "DetectorKindRuns.h"
#include "GLane.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "RunContext.h"
#include "RunSimulators.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimuRun.h"

namespace run_context_test {

class RunContextTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        mAccuracy = kovatest::runSettings().simuAccuracy;
        mEfficiency = kovatest::runSettings().efficiency;
        mByCpuTime = kovatest::runSettings().byCpuTime;
        mRecordTrace = kovatest::runSettings().recordTrace;
        mBatch = kovatest::runClock().batchNumber();
    }
    void TearDown() override
    {
        RunContext::clear();
        kovatest::runSettings().simuAccuracy = mAccuracy;
        kovatest::runSettings().efficiency = mEfficiency;
        kovatest::runSettings().byCpuTime = mByCpuTime;
        kovatest::runSettings().recordTrace = mRecordTrace;
        kovatest::runClock().setBatchNumber(mBatch);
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

TEST_F(RunContextTest, SettingsChangedDuringARunReachTheStepsAtTheNextBatch)
{
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().efficiency = 1;
    kovatest::runSettings().byCpuTime = false;
    setScale(0.5);
    RunContext::take(gpScene);

    // A setter called while the workers drive changes nothing they read.
    kovatest::runSettings().simuAccuracy = 5;
    kovatest::runSettings().efficiency = 3;
    kovatest::runSettings().byCpuTime = true;
    setScale(2);
    EXPECT_EQ(RunContext::accuracy(), 10);
    EXPECT_EQ(RunContext::efficiency(), 1);
    EXPECT_FALSE(RunContext::byCpuTime());
    EXPECT_DOUBLE_EQ(RunContext::metresToPixels(10), 20);

    // Between batches the settings are taken again; the scale stays the run's.
    RunContext::takeSettings();
    EXPECT_EQ(RunContext::accuracy(), 5);
    EXPECT_EQ(RunContext::efficiency(), 3);
    EXPECT_TRUE(RunContext::byCpuTime());
    EXPECT_DOUBLE_EQ(RunContext::pixelsToMetres(20), 10);

    // After the run the live values count again.
    RunContext::clear();
    kovatest::runSettings().simuAccuracy = 20;
    EXPECT_EQ(RunContext::accuracy(), 20);
    EXPECT_DOUBLE_EQ(RunContext::scale(), 2);
}

TEST_F(RunContextTest, LanesWithRestrictionsAreThoseOfTheRunStart)
{
    restrict(lane(0));
    EXPECT_TRUE(RunContext::hasRestrictions(lane(0)));
    EXPECT_FALSE(RunContext::hasRestrictions(lane(1)));
    EXPECT_FALSE(RunContext::hasRestrictions(nullptr));

    RunContext::take(gpScene);
    restrict(lane(1));
    EXPECT_TRUE(RunContext::hasRestrictions(lane(0)));
    EXPECT_FALSE(RunContext::hasRestrictions(lane(1))) << "added during the run";

    RunContext::clear();
    EXPECT_TRUE(RunContext::hasRestrictions(lane(1)));
}

// The simulation interface's setters (a script's, a plug-in's) called during a run are requests:
// the settings change at the next batch's start, the getters answer the request at once, and
// outside a run the setters write the settings.
TEST_F(RunContextTest, InterfaceSettersDuringARunTakeEffectAtTheNextBatch)
{
    SimuInterfaceBaseImpl simu;
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().recordTrace = false;
    RunContext::take(gpScene);

    simu.setSimuAccuracy(4);
    simu.setIsRecordTrace(true);
    EXPECT_EQ(kovatest::runSettings().simuAccuracy, 10) << "written while vehicles may be driven";
    EXPECT_FALSE(kovatest::runSettings().recordTrace);
    EXPECT_EQ(simu.simuAccuracy(), 4);
    EXPECT_TRUE(simu.isRecordTrace());
    EXPECT_FALSE(RunContext::recordTrace());

    RunContext::startBatch();
    EXPECT_EQ(kovatest::runSettings().simuAccuracy, 4);
    EXPECT_TRUE(kovatest::runSettings().recordTrace);
    EXPECT_TRUE(RunContext::recordTrace());
    RunContext::takeSettings();
    EXPECT_EQ(RunContext::accuracy(), 4);

    // Below 1 counts as 1.
    simu.setSimuAccuracy(0);
    RunContext::startBatch();
    EXPECT_EQ(kovatest::runSettings().simuAccuracy, 1);

    RunContext::clear();
    simu.setSimuAccuracy(7);
    simu.setIsRecordTrace(false);
    EXPECT_EQ(kovatest::runSettings().simuAccuracy, 7);
    EXPECT_FALSE(kovatest::runSettings().recordTrace);
}

// The steps read the run clock the manager took, not the settings the manager is moving on.
TEST_F(RunContextTest, StepsReadTheClockTakenForTheBatch)
{
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().byCpuTime = false;
    kovatest::runClock().setBatchNumber(30);
    RunContext::take(gpScene);
    EXPECT_EQ(RunContext::batchNumber(), 30);
    EXPECT_DOUBLE_EQ(RunContext::simuTimeMs(), 3000);

    kovatest::runClock().setBatchNumber(31);
    EXPECT_EQ(RunContext::batchNumber(), 30);
    EXPECT_DOUBLE_EQ(RunContext::simuTimeMs(), 3000);
    RunContext::takeClock();
    EXPECT_EQ(RunContext::batchNumber(), 31);
    EXPECT_DOUBLE_EQ(RunContext::simuTimeMs(), 3100);

    RunContext::clear();
    kovatest::runClock().setBatchNumber(40);
    EXPECT_DOUBLE_EQ(RunContext::simuTimeMs(), 4000);
}

// The run's simulators: a run object publishes a set of its own unless one is published already,
// a fresh start publishes a new set, and the run object withdraws what it published when it goes;
// every detector kind's row names its own kind's simulator in a set.
class RunSimulatorsTest : public kovatest::Test
{};

TEST_F(RunSimulatorsTest, EachKindsRowNamesItsOwnSimulatorInTheSet)
{
    const RunSimulators first;
    const RunSimulators second;
    struct Row
    {
        DetectorKind kind;
        const void* inFirst;
        const void* inSecond;
    };
    const Row rows[] = {
        {DetectorKind::DrivInfoCollector, first.view().collectors, second.view().collectors},
        {DetectorKind::QueueCounter, first.view().queueCounters, second.view().queueCounters},
        {DetectorKind::TravelDetector, first.view().travelDetectors, second.view().travelDetectors},
        {DetectorKind::VehicleDetector, first.view().vehicleDetectors, second.view().vehicleDetectors},
    };
    ASSERT_EQ(int(std::size(rows)), detectorKindRuns().size());
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.kind));
        ASSERT_NE(row.inFirst, nullptr);
        EXPECT_NE(row.inFirst, row.inSecond) << "each set has simulators of its own";
        EXPECT_EQ(detectorKindRun(row.kind).simulatorIn(first.view()), row.inFirst);
        EXPECT_EQ(detectorKindRun(row.kind).simulatorIn(second.view()), row.inSecond);
    }
    EXPECT_NE(first.view().signalControl, second.view().signalControl);
    EXPECT_NE(first.view().busLines, second.view().busLines);
}

TEST_F(RunSimulatorsTest, ARunObjectPublishesItsSetUnlessOneIsAndWithdrawsItWhenItGoes)
{
    ASSERT_EQ(RunContext::simulators(), nullptr);
    {
        SimuRun run;
        const RunContext::Simulators* own = RunContext::simulators();
        ASSERT_NE(own, nullptr);
        EXPECT_NE(RunContext::queueCounters(), nullptr);
        {
            SimuRun other;
            EXPECT_EQ(RunContext::simulators(), own) << "the first run object's set stays published";
        }
        EXPECT_EQ(RunContext::simulators(), own) << "the other run object withdrew a set it had not published";
    }
    EXPECT_EQ(RunContext::simulators(), nullptr) << "a freed set stayed published";
}

} // namespace run_context_test
