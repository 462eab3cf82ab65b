// A stop answers at once: a run of a small grid stopped from the run's thread while it goes (a
// script's loop, the window's button) and from the plug-in's afterOneStep hook (queued to the
// run's thread, as the simulation interface does from a simulation thread) ends with every thread
// within a generous bound, on one, two and four workers. A worker that has gone back to its
// handshake before its stop flag is set must be woken by the stop itself: before, it slept until
// a wake 2 s later, which most stops met.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <ostream>

#include "CustomerSimulator.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaQueuedCall.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "SimuInterface.h"
#include "SimuNetFixture.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"

namespace run_stop_test {

// Counts the batches (manager thread); from the hook, queues the stop to the run's thread once
// the batch is reached, noting when it asked.
class StoppingSimulator : public CustomerSimulator
{
public:
    void afterOneStep() override
    {
        const int batch = mBatches.fetch_add(1) + 1;
        if (mpStopFromHook && batch == mStopAtBatch) {
            SimuRun* run = mpStopFromHook;
            mAskedAt = mClock.nsecsElapsed();
            kovaQueueCall(run, [run] { run->stop(); });
        }
    }
    void afterStop() override { mStoppedAt = mClock.nsecsElapsed(); }

    std::atomic<int> mBatches{0};
    SimuRun* mpStopFromHook = nullptr; // set: the hook stops the run
    int mStopAtBatch = 0;
    QElapsedTimer mClock;
    std::atomic<qint64> mAskedAt{-1}, mStoppedAt{-1}; // ns on mClock
};

class StoppingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    StoppingSimulator mSimulator;
};

struct StopCase
{
    const char* name;
    int workers;
    bool fromHook; // otherwise from the run's thread while the run goes
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunStopTest : public simutest::SimuNetFixture, public ::testing::WithParamInterface<StopCase>
{
protected:
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        mNetScope->host().setSimuInterface(nullptr);
        SimuNetFixture::TearDown();
    }
    StoppingPlugin mPlugin;
};

TEST_P(RunStopTest, EveryThreadEndsWithinASecondOfTheStop)
{
    const StopCase& c = GetParam();
    const samplenets::SampleNetwork built = samplenets::buildGrid(net(), samplenets::kGridFlowPerEntry, 3);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    kovatest::usePlugin(&mPlugin);
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().setAcceMultiples(1000000); // the pacing never waits
    kovatest::runSettings().writeSimuResult = false;
    kovatest::runSettings().recordTrace = false;
    kovatest::runSettings().simuTimeInterval = 3600; // ended by the stop only
    kovatest::runSettings().threadCount = c.workers;
    RunContext::setPluginCallsBySteps(false);
    StoppingSimulator& simulator = mPlugin.mSimulator;
    simulator.mClock.start();
    // Each stop meets the workers wherever they are: several tries, so that a stop that finds a
    // worker back at its handshake (most of them did) is among them.
    constexpr qint64 kBoundNs = 1000LL * 1000 * 1000;
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        simulator.mBatches = 0;
        simulator.mAskedAt = -1;
        simulator.mStoppedAt = -1;
        SimuRun run;
        SimuRunInterface simu(run);
        mNetScope->host().setSimuInterface(&simu);
        simulator.mpStopFromHook = c.fromHook ? &run : nullptr;
        simulator.mStopAtBatch = 40 + 7 * attempt;
        ASSERT_TRUE(run.start());
        if (c.fromHook) {
            run.exec(); // until the hook's stop has ended the run
        } else {
            while (simulator.mBatches.load() < simulator.mStopAtBatch)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            simulator.mAskedAt = simulator.mClock.nsecsElapsed();
            run.stop();
            const qint64 stopNs = simulator.mClock.nsecsElapsed() - simulator.mAskedAt;
            EXPECT_LT(stopNs, kBoundNs) << "stop() took " << stopNs / 1e6 << " ms";
        }
        mNetScope->host().setSimuInterface(nullptr);
        EXPECT_FALSE(run.isRunning());
        ASSERT_GE(simulator.mAskedAt.load(), 0);
        ASSERT_GE(simulator.mStoppedAt.load(), 0) << "the plug-in heard no stop";
        const qint64 ns = simulator.mStoppedAt.load() - simulator.mAskedAt.load();
        EXPECT_LT(ns, kBoundNs) << "the run ended " << ns / 1e6 << " ms after the stop was asked";
    }
}

const StopCase kStopCases[] = {
    {"FromTheRunsThreadOnOneWorker", 1, false},  {"FromTheRunsThreadOnTwoWorkers", 2, false},
    {"FromTheRunsThreadOnFourWorkers", 4, false}, {"FromTheHookOnOneWorker", 1, true},
    {"FromTheHookOnTwoWorkers", 2, true},         {"FromTheHookOnFourWorkers", 4, true},
};
INSTANTIATE_TEST_SUITE_P(Stops, RunStopTest, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

} // namespace run_stop_test
