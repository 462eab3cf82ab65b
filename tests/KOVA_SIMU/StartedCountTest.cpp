// The registry's count of the started vehicles of its chain against a walk over the chain, after
// every batch of headless runs: on the crossroads and on a small grid, with vehicles a plug-in
// makes and stops through the simulation interface between batches, with finished vehicles given
// back to their pool and taken again by the generation, and over a run stopped and started again.
#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <ostream>

#include "CustomerSimulator.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IVehicleDriving.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "SimuInterface.h"
#include "SimuNetFixture.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "SimulateConfiguration.h"
#include "ThreadTestRig.h"
#include "VehicleSupervisor.h"

namespace started_count_test {

// The walk the count saves: the started vehicles of the chain.
int startedByWalk()
{
    int started = 0;
    for (VehicleSupervisor::Node* node = RunContext::vehicles().firstNode(); node; node = node->mpNext)
        if (node->mElement.isStarted())
            ++started;
    return started;
}

// Besides the batches of the run, what the plug-in does between them.
enum class Twist {
    None,
    // Every 20th batch it makes a started vehicle on an entry link through the simulation
    // interface and stops the chain's oldest started vehicle through its driving interface, as a
    // script does; in the batches its stop hook stops every fifth vehicle 100 m into its trip.
    MakesAndStops,
    // Finished vehicles go back to their pool 20 s after they leave, and new ones are made from
    // their nodes.
    PoolsAgain,
    // The run is stopped and a second one started.
    RunsTwice,
};

// Manager thread, between batches: compares the count with the walk (also after its own changes).
class CountingSimulator : public CustomerSimulator
{
public:
    void afterOneStep() override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        const long batch = mBatches++;
        compare(QStringLiteral("batch %1").arg(batch));
        for (VehicleSupervisor::Node* node = RunContext::vehicles().firstNode(); node; node = node->mpNext) {
            GVehicle& vehicle = node->mElement;
            if (!vehicle.isStarted())
                continue;
            const long id = vehicle.id();
            const auto seen = mIdAt.constFind(&vehicle);
            if (seen != mIdAt.constEnd() && seen.value() != id)
                ++mNodesTakenAgain;
            mIdAt.insert(&vehicle, id);
        }
        if (mTwist != Twist::MakesAndStops || batch == 0 || batch % 20 != 0)
            return;
        SimuInterface* simu = gpKovaInterface->simuInterface();
        Online::DynaVehiParam p;
        p.roadId = mEntryLinkId;
        p.laneNumber = 0;
        p.dist = 5;
        p.speed = 5;
        if (simu->createGVehicle(p))
            ++mMade;
        for (GVehicle* vehicle : RunContext::vehicles().chainVehicles())
            if (vehicle->isStarted()) {
                vehicle->vehicleDriving()->stopVehicle();
                ++mStopped;
                break;
            }
        compare(QStringLiteral("after the plug-in's changes in batch %1").arg(batch));
    }
    // Driving threads.
    bool isStopDriving(IVehicle* vehicle) override
    {
        if (mTwist != Twist::MakesAndStops || vehicle->id() % 5 != 0 ||
            vehicle->vehicleDriving()->getVehiDrivDistance() < 100)
            return false;
        mStoppedInBatch.fetch_add(1);
        return true;
    }

    // Under mMutex (or with no run going).
    void compare(const QString& when)
    {
        const int walked = startedByWalk();
        const int counted = RunContext::vehicles().startedCount();
        mMostStarted = std::max(mMostStarted, walked);
        if (counted != walked && mDisagreements.size() < 10)
            mDisagreements.append(QStringLiteral("%1: counted %2, walked %3").arg(when).arg(counted).arg(walked));
    }

    std::mutex mMutex;
    Twist mTwist = Twist::None;
    long mEntryLinkId = 0;
    long mBatches = 0;
    int mMostStarted = 0;
    int mMade = 0;
    int mStopped = 0;
    std::atomic<int> mStoppedInBatch{0};
    int mNodesTakenAgain = 0; // started vehicles met at the address of an earlier one
    QHash<GVehicle*, long> mIdAt;
    QStringList mDisagreements;
};

class CountingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    CountingSimulator mSimulator;
};

struct StartedCountCase
{
    const char* name;
    bool grid; // a 3 x 3 grid, otherwise the crossroads
    int seconds;
    int workers;
    Twist twist;
};

void PrintTo(const StartedCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartedCountTest : public simutest::SimuNetFixture, public ::testing::WithParamInterface<StartedCountCase>
{
protected:
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        mNetScope->host().setSimuInterface(nullptr);
        SimuNetFixture::TearDown();
    }
    void runFor(int seconds)
    {
        kovatest::runSettings().simuTimeInterval = seconds;
        ASSERT_TRUE(runOnFakeClock());
    }

    CountingPlugin mPlugin;
};

TEST_P(StartedCountTest, TheCountIsWhatAWalkOverTheChainFinds)
{
    const StartedCountCase& c = GetParam();
    const samplenets::SampleNetwork built =
        c.grid ? samplenets::buildGrid(net(), samplenets::kGridFlowPerEntry, 3) : samplenets::buildCrossroads(net());
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    CountingSimulator& counting = mPlugin.mSimulator;
    counting.mTwist = c.twist;
    counting.mEntryLinkId = built.entryLinks.first()->id();
    kovatest::usePlugin(&mPlugin);
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().setAcceMultiples(1000000); // the pacing never waits
    kovatest::runSettings().efficiency = 1;
    kovatest::runSettings().byCpuTime = false;
    kovatest::runSettings().writeSimuResult = false; // finished vehicles go back to their pool
    kovatest::runSettings().recordTrace = false;
    kovatest::runSettings().threadCount = c.workers;
    RunContext::setPluginCallsBySteps(false);
    if (c.twist == Twist::PoolsAgain) {
        // No aggregation interval longer than 10 s keeps a finished vehicle.
        kovatest::runSettings().vehiCollectDataInterval = 10;
        kovatest::runSettings().vehiQueueDataInterval = 10;
        kovatest::runSettings().vehiTravelDataInterval = 10;
    }

    for (int run = 0; run < (c.twist == Twist::RunsTwice ? 2 : 1); ++run) {
        runFor(c.seconds);
        std::lock_guard<std::mutex> guard(counting.mMutex);
        counting.compare(QStringLiteral("after run %1").arg(run));
    }

    std::lock_guard<std::mutex> guard(counting.mMutex);
    EXPECT_TRUE(counting.mDisagreements.isEmpty()) << counting.mDisagreements.join('\n').toStdString();
    EXPECT_GE(counting.mBatches, c.seconds * 10 * (c.twist == Twist::RunsTwice ? 2 : 1));
    EXPECT_GT(counting.mMostStarted, 10) << "vehicles ran";
    if (c.twist == Twist::MakesAndStops) {
        EXPECT_GT(counting.mMade, 0);
        EXPECT_GT(counting.mStopped, 0);
        EXPECT_GT(counting.mStoppedInBatch.load(), 0);
    }
    if (c.twist == Twist::PoolsAgain)
        EXPECT_GT(counting.mNodesTakenAgain, 0) << "no finished vehicle's node was started again";
}

const StartedCountCase kStartedCountCases[] = {
    {"Crossroads", false, 120, 2, Twist::None},
    {"CrossroadsOnOneWorker", false, 60, 1, Twist::None},
    {"Grid", true, 90, 4, Twist::None},
    {"VehiclesMadeAndStoppedByAPlugIn", false, 120, 2, Twist::MakesAndStops},
    {"PooledVehiclesStartedAgain", false, 200, 2, Twist::PoolsAgain},
    {"RunStoppedAndStartedAgain", false, 60, 2, Twist::RunsTwice},
};
INSTANTIATE_TEST_SUITE_P(Runs, StartedCountTest, ::testing::ValuesIn(kStartedCountCases),
                         [](const ::testing::TestParamInfo<StartedCountCase>& info) { return info.param.name; });

} // namespace started_count_test
