// The manager thread and its workers: batches in order with the step handshake, pause, single
// steps, stop, the permit waits (for a late worker inside its batch and for one outside it),
// pacing from accuracy and multiple, the end-of-period signal, a failing batch, and the detector
// passes of the detector workers and the manager.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "FollowingParamsByType.h"
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "ThreadTestRig.h"

namespace test_threads {
using threadtest::FakeClock;
using threadtest::ThreadRig;
using threadtest::upTo;

class ManagerThreadTest : public kovatest::Test
{};

TEST_F(ManagerThreadTest, BatchesAdvanceInOrderAndWorkersNeverRunAhead)
{
    ThreadRig<> rig(3);
    const long last = 12;
    // Each worker must have finished batch b (and no later one) when the manager's serial work
    // of batch b runs.
    QStringList order;
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving)) {
            const QVector<long> driven = worker->batches();
            const long newest = driven.isEmpty() ? 0 : driven.last();
            if (newest != batch)
                order.append(QStringLiteral("batch %1: worker %2 at %3").arg(batch).arg(worker->id()).arg(newest));
        }
        if (batch >= last)
            rig.mManager->setStopped(true);
    };
    rig.start();
    ASSERT_TRUE(rig.finish());

    EXPECT_TRUE(order.isEmpty()) << order.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rig.simulator().afterOneStepBatches(), upTo(0, last));
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
        EXPECT_EQ(worker->batches(), upTo(1, last)) << "worker " << worker->id();
    EXPECT_EQ(rig.mConfig.batchNumber(), last + 1);
    EXPECT_EQ(rig.simulator().mAfterStartCount.load(), 1);
    EXPECT_EQ(rig.simulator().mDuringOneStepCount.load(), last);
}

TEST_F(ManagerThreadTest, StopEndsEveryThreadAndEachReportsItsId)
{
    ThreadRig<> rig(4);
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
        spies.append(std::make_shared<QSignalSpy>(worker, &VehicleDrivingTask::forFinished));
    for (VehicleDrivingTask* task : qAsConst(rig.mDetect))
        spies.append(std::make_shared<QSignalSpy>(task, &VehicleDrivingTask::forFinished));
    rig.start();
    ASSERT_TRUE(rig.simulator().waitForAfterOneStep(4));
    ASSERT_TRUE(rig.stop());

    QList<VehicleDrivingTask*> all;
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
        all.append(worker);
    all.append(rig.mDetect);
    for (VehicleDrivingTask* task : qAsConst(all)) {
        EXPECT_FALSE(task->running()) << task->id();
        EXPECT_TRUE(task->finished()) << task->id();
        EXPECT_TRUE(task->isStopped()) << task->id();
        ASSERT_TRUE(task->wait(5000));
    }
    QCoreApplication::processEvents(); // the thread-end signals are queued to this thread
    for (int i = 0; i < spies.size(); ++i) {
        ASSERT_EQ(spies.at(i)->count(), 1) << "worker " << i;
        EXPECT_EQ(spies.at(i)->first().first().value<long>(), i);
    }
    EXPECT_FALSE(rig.mManager->running());
    EXPECT_TRUE(rig.mManager->isStoppeed());
}

TEST_F(ManagerThreadTest, PauseHoldsTheBatchUntilResumedAndAStopEndsThePause)
{
    ThreadRig<> rig(2);
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        if (batch == 3)
            rig.mConfig.setPauseAll(true);
    };
    rig.start();
    ASSERT_TRUE(rig.mClock.waitForSleeps(10, 30)); // the manager holds in 10 ms turns

    EXPECT_EQ(rig.simulator().afterOneStepBatches(), upTo(0, 3));
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
        EXPECT_EQ(worker->batches(), upTo(1, 4)); // batch 4 was handed out before the pause

    rig.stopAfterBatch(7); // set while the manager holds, before the resume lets it read it
    rig.mConfig.setPauseAll(false);
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(rig.simulator().afterOneStepBatches(), upTo(0, 7));

    // A stop while paused ends the hold at once.
    ThreadRig<> paused(1);
    paused.mConfig.setPauseAll(true);
    paused.start();
    ASSERT_TRUE(paused.mClock.waitForSleeps(10, 5));
    ASSERT_TRUE(paused.stop());
    EXPECT_TRUE(paused.simulator().afterOneStepBatches().size() <= 1);
}

// A worker's cycle length (what the window logs past 5 s) leaves a pause out, and still shows
// the time the run really spent elsewhere, here in the manager's own work of a batch.
struct CycleLengthCase
{
    const char* name;
    bool pause;       // 6 s of pause after batch 3; otherwise 6 s of the manager's work in batch 3
    bool longerThan5; // a cycle of the run lasted longer than 5 s
};

class CycleLengthTest : public kovatest::TestWithParam<CycleLengthCase>
{};

TEST_P(CycleLengthTest, APausedWorkerIsNotASlowOne)
{
    const CycleLengthCase c = GetParam();
    ThreadRig<> rig(1);
    std::mutex lengthsMutex;
    QVector<int> lengths; // after each batch, of the cycle that ended with it
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        {
            std::lock_guard<std::mutex> guard(lengthsMutex);
            lengths.append(rig.mDriving.at(0)->lastCycleLength());
        }
        if (batch == 3 && c.pause)
            rig.mConfig.setPauseAll(true);
        else if (batch == 3)
            rig.mClock.advance(6000);
        if (batch >= 8)
            rig.mManager->setStopped(true);
    };
    rig.start();
    if (c.pause) {
        ASSERT_TRUE(rig.mClock.waitForSleeps(10, 600)); // the manager holds in 10 ms turns: 6 s
        rig.mConfig.setPauseAll(false);
    }
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(rig.mManager->pausedMSecs() >= 6000, c.pause);
    std::lock_guard<std::mutex> guard(lengthsMutex);
    ASSERT_GE(lengths.size(), 9);
    const int longest = *std::max_element(lengths.begin(), lengths.end());
    EXPECT_EQ(longest > 5000, c.longerThan5) << longest;
}

const CycleLengthCase kCycleLengthCases[] = {
    {"Pause", true, false},
    {"ManagerWork", false, true},
};
INSTANTIATE_TEST_SUITE_P(Workers, CycleLengthTest, ::testing::ValuesIn(kCycleLengthCases),
                         [](const ::testing::TestParamInfo<CycleLengthCase>& info) { return info.param.name; });

TEST_F(ManagerThreadTest, SingleStepAdvancesExactlyOneBatchPerRequest)
{
    ThreadRig<> rig(2);
    rig.mConfig.stepByStep = true;
    rig.start();
    int stepWaits = 0;
    for (int expected = 1; expected <= 4; ++expected) {
        // Waiting for the step target: the manager polls in 5 ms turns.
        stepWaits += 20;
        ASSERT_TRUE(rig.mClock.waitForSleeps(5, stepWaits));
        ASSERT_TRUE(rig.simulator().waitForAfterOneStep(expected));
        EXPECT_EQ(rig.simulator().afterOneStepBatches(), upTo(0, expected - 1));
        for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
            EXPECT_EQ(worker->batches(), upTo(1, expected - 1));
        stepWaits = rig.mClock.sleepsOf(5);
        rig.mManager->requestStep(); // one step requested
        ASSERT_TRUE(rig.simulator().waitForAfterOneStep(expected + 1));
    }
    ASSERT_TRUE(rig.stop());
}

// A manager that records its reports of late workers, and whose queue-counter pass hangs on the
// detector worker in one batch until released.
class LateManager : public VehicleDrivingManagerTask
{
public:
    using VehicleDrivingManagerTask::VehicleDrivingManagerTask;
    ~LateManager() override { release(); }

    struct Report
    {
        long worker;
        long batch;
        long long waitedMSecs;
    };
    QVector<Report> reports() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return threadtest::ownCopy(mReports);
    }
    bool waitForReports(int count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, threadtest::kGiveUp, [&] { return mReports.size() >= count; });
    }
    void hangDetectorAt(long batch) { mHangAt = batch; }
    bool waitUntilHanging() { return mHang.waitUntilHanging(); }
    void release() { mHang.release(); }

protected:
    void reportLateWorker(VehicleDrivingTask* task, long long waitedMSecs) override
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mReports.append({task->id(), currBatchNumber(), waitedMSecs});
        }
        mChanged.notify_all();
    }
    void runDetectorPass(const DetectorKindRun& run) override
    {
        if (run.kind == DetectorKind::QueueCounter && QThread::currentThread() != this && currBatchNumber() == mHangAt)
            mHang.hangHere();
    }

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    QVector<Report> mReports;
    std::atomic<long> mHangAt{-1};
    threadtest::Hang mHang;
};

// A worker still inside its batch when the permit wait runs out (a busy machine can stall a
// thread for seconds) may still be stepping its links: the manager warns at every bound and
// starts none of its between-batch work until the worker is out.
// The permit bound of the late and absent worker cases: short, so that each case waits it out
// a few times, but long enough that a worker of the rig a loaded machine schedules late (tens of
// milliseconds at four times more threads than cores) is not taken for the late one.
constexpr int kShortBoundMSecs = 100;

struct LateWorkerCase
{
    const char* name;
    bool detector; // the queue-counter worker is late, not a driving worker
};

class LateWorkerTest : public kovatest::TestWithParam<LateWorkerCase>
{};

TEST_P(LateWorkerTest, TheBatchWaitsPastTheBoundForAWorkerInsideIt)
{
    const LateWorkerCase c = GetParam();
    ThreadRig<LateManager> rig(2);
    rig.mManager->setPermitWaitMSecs(kShortBoundMSecs);
    long late = 1;
    if (c.detector) {
        rig.mConfig.efficiency = 0; // the detector worker's pass is then the batch's only one
        rig.mManager->hangDetectorAt(2);
        late = rig.mDetect.at(1)->id();
    } else {
        rig.mDriving.at(1)->hangAt(2);
    }
    rig.stopAfterBatch(6);
    // Released before the rig goes, also when an assertion ends the test early.
    struct Releasing
    {
        ThreadRig<LateManager>& rig;
        ~Releasing()
        {
            rig.mManager->release();
            rig.mDriving.at(1)->release();
        }
    } releasing{rig};
    rig.start();
    ASSERT_TRUE(c.detector ? rig.mManager->waitUntilHanging() : rig.mDriving.at(1)->waitUntilHanging());
    ASSERT_TRUE(rig.mManager->waitForReports(3)) << "the manager went on beside the late worker";

    EXPECT_EQ(rig.simulator().afterOneStepBatches(), upTo(0, 1));
    EXPECT_EQ(rig.mDriving.at(0)->batches(), upTo(1, 2));
    const QVector<LateManager::Report> reports = rig.mManager->reports();
    for (int i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports.at(i).worker, late);
        EXPECT_EQ(reports.at(i).batch, 2);
        EXPECT_EQ(reports.at(i).waitedMSecs, kShortBoundMSecs * (i + 1));
    }

    if (c.detector)
        rig.mManager->release();
    else
        rig.mDriving.at(1)->release();
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(rig.simulator().afterOneStepBatches(), upTo(0, 6));
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
        EXPECT_EQ(worker->batches(), upTo(1, 6)) << "worker " << worker->id();
}

const LateWorkerCase kLateWorkerCases[] = {
    {"DrivingWorker", false},
    {"DetectorWorker", true},
};
INSTANTIATE_TEST_SUITE_P(Workers, LateWorkerTest, ::testing::ValuesIn(kLateWorkerCases),
                         [](const ::testing::TestParamInfo<LateWorkerCase>& info) { return info.param.name; });

// A worker that was not handed the batch moves nothing: one that has ended or was never started
// costs one bounded wait per batch, and the run goes on without it.
struct AbsentWorkerCase
{
    const char* name;
    bool neverStarted; // otherwise it ends after batch 2
};

class AbsentWorkerTest : public kovatest::TestWithParam<AbsentWorkerCase>
{};

TEST_P(AbsentWorkerTest, CostsOneBoundedWaitPerBatch)
{
    const AbsentWorkerCase c = GetParam();
    ThreadRig<LateManager> rig(2);
    rig.mManager->setPermitWaitMSecs(kShortBoundMSecs);
    threadtest::RecordingWorker* absent = rig.mDriving.at(1);
    if (c.neverStarted) {
        for (VehicleDrivingTask* task : qAsConst(rig.mDetect))
            task->startTask(0);
        rig.mDriving.at(0)->startTask(0);
        rig.mManager->setStopped(false);
        rig.mManager->startRun();
    } else {
        rig.simulator().mOnAfterOneStep = [absent](long batch) {
            if (batch == 2)
                absent->setStopped(true);
        };
        rig.start();
    }
    ASSERT_TRUE(rig.simulator().waitForAfterOneStep(9));
    EXPECT_TRUE(rig.mDriving.at(0)->batches().size() >= 8);
    EXPECT_EQ(absent->batches(), c.neverStarted ? QVector<long>{} : upTo(1, 2));
    ASSERT_TRUE(absent->wait(20000));
    EXPECT_FALSE(absent->running());
    // Only the batch handed over with the stop may wait for the ending worker.
    for (const LateManager::Report& report : rig.mManager->reports())
        EXPECT_TRUE(!c.neverStarted && report.batch == 3) << "batch " << report.batch;
    ASSERT_TRUE(rig.stop());
}

const AbsentWorkerCase kAbsentWorkerCases[] = {
    {"Ended", false},
    {"NeverStarted", true},
};
INSTANTIATE_TEST_SUITE_P(Workers, AbsentWorkerTest, ::testing::ValuesIn(kAbsentWorkerCases),
                         [](const ::testing::TestParamInfo<AbsentWorkerCase>& info) { return info.param.name; });

// Pacing: a batch lasts 1000 / accuracy / multiple ms of wall-clock time when its work allows.
struct PacingCase
{
    int accuracy;
    int multiple;
    int workMSecs;     // work of every batch
    int expectedSleep; // ms per batch from batch 1 on; 0 = none
};

class PacingTest : public kovatest::TestWithParam<PacingCase>
{};

TEST_P(PacingTest, SleepsTheRemainderOfTheBatchFromBatchOneOn)
{
    const PacingCase c = GetParam();
    ThreadRig<> rig(1);
    rig.mConfig.simuAccuracy = c.accuracy;
    rig.mConfig.setAcceMultiples(c.multiple);
    const long last = 6;
    QVector<int> marks; // sleeps asked before each batch's afterOneStep
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        marks.append(rig.mClock.sleepCount());
        rig.mClock.advance(c.workMSecs);
        if (batch >= last)
            rig.mManager->setStopped(true);
    };
    rig.start();
    ASSERT_TRUE(rig.finish());

    const QVector<int> sleeps = rig.mClock.sleeps();
    ASSERT_EQ(marks.size(), last + 1);
    EXPECT_EQ(marks.first(), 0) << "batch 0 does not sleep";
    for (int b = 1; b <= last; ++b) {
        const QVector<int> between = sleeps.mid(marks.at(b - 1), marks.at(b) - marks.at(b - 1));
        const QVector<int> expected = c.expectedSleep > 0 ? QVector<int>{c.expectedSleep} : QVector<int>{};
        EXPECT_EQ(between, expected) << "batch " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(AccuracyMultipleAndWork, PacingTest,
                         ::testing::Values(PacingCase{10, 1, 30, 70},     // 100 ms batch, 30 ms work
                                           PacingCase{10, 4, 30, 0},      // 25 ms batch, work longer
                                           PacingCase{20, 1, 0, 50},      // no work: the whole batch
                                           PacingCase{3, 1, 0, 333},      // 333.3 ms truncated
                                           PacingCase{1, 1, 0, 1000},     // the longest batch
                                           PacingCase{4, 2, 100, 25},     // 125 ms batch
                                           PacingCase{10, 1000000, 0, 0}, // a pause under 1 ms: none
                                           PacingCase{10, 1, 150, 0}));   // work longer than the batch

// A run going step by step is paced by whoever asks for the steps: at accuracy 10 and multiple 1 a
// free run sleeps out each 100 ms batch, a stepped one whose next step is asked for at once (as a
// script's loop asks) sleeps for none of them.
TEST_F(ManagerThreadTest, SingleStepsAreNotPacedByTheMultiple)
{
    ThreadRig<> rig(1);
    rig.mConfig.simuAccuracy = 10;
    rig.mConfig.setAcceMultiples(1);
    rig.mConfig.stepByStep = true;
    const long last = 6;
    QVector<int> marks; // sleeps asked before each batch's afterOneStep
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        marks.append(rig.mClock.sleepCount());
        if (batch >= last)
            rig.mManager->setStopped(true);
        else
            rig.mManager->requestStep();
    };
    rig.start();
    ASSERT_TRUE(rig.finish());

    const QVector<int> sleeps = rig.mClock.sleeps();
    ASSERT_EQ(marks.size(), last + 1);
    for (int b = 1; b <= last; ++b) {
        const QVector<int> between = sleeps.mid(marks.at(b - 1), marks.at(b) - marks.at(b - 1));
        EXPECT_TRUE(std::all_of(between.begin(), between.end(), [](int msecs) { return msecs <= 5; }))
            << "batch " << b << ": " << between.size() << " sleeps, the longest "
            << (between.isEmpty() ? 0 : *std::max_element(between.begin(), between.end())) << " ms";
    }
}

TEST_F(ManagerThreadTest, PlugInMultipleTakesEffectAtTheNextBatchAndValuesBelowOneAreIgnored)
{
    ThreadRig<> rig(1);
    rig.mConfig.simuAccuracy = 10;
    rig.mConfig.setAcceMultiples(1);
    QVector<int> marks;
    rig.simulator().mOnCalcSimuConfig = [&](Online::SimuConfig& config) {
        const long batch = rig.mManager->currBatchNumber();
        config.acceMultiples = batch >= 3 ? 4 : 0; // 0 is ignored
        config.simuAccuracy = 50;                  // taken only at the run start
        return true;
    };
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        marks.append(rig.mClock.sleepCount());
        if (batch >= 5)
            rig.mManager->setStopped(true);
    };
    rig.start();
    ASSERT_TRUE(rig.finish());

    // The run start took accuracy 50 (20 ms batches); from batch 3 the multiple is 4 (5 ms).
    const QVector<int> sleeps = rig.mClock.sleeps();
    ASSERT_EQ(marks.size(), 6);
    EXPECT_EQ(sleeps.mid(0, marks.at(2)), (QVector<int>{20, 20}));
    EXPECT_EQ(sleeps.mid(marks.at(2), marks.at(5) - marks.at(2)), (QVector<int>{5, 5, 5}));
    EXPECT_EQ(rig.mConfig.simuAccuracy, 50);
    EXPECT_EQ(rig.mConfig.acceMultiples(), 4);
}

// The achieved multiple divides by the last batch's measured length: before a batch was measured,
// and for batches too short for the clock (unpaced single steps here), it reads 0, never a value
// that is no finite number.
TEST_F(ManagerThreadTest, AchievedMultipleIsAFiniteNumberAlsoWithoutAMeasuredBatch)
{
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "single steps");
        ThreadRig<> rig(1);
        rig.mConfig.simuAccuracy = 10;
        rig.mConfig.setAcceMultiples(1);
        rig.mConfig.stepByStep = !paced;
        EXPECT_EQ(rig.mManager->acceMultiplesReally(), 0.0);
        QVector<double> read;
        rig.simulator().mOnAfterOneStep = [&](long batch) {
            read.append(rig.mManager->acceMultiplesReally());
            if (batch >= 3)
                rig.mManager->setStopped(true);
            else if (!paced)
                rig.mManager->requestStep();
        };
        rig.start();
        ASSERT_TRUE(rig.finish());
        ASSERT_EQ(read.size(), 4);
        for (double value : qAsConst(read)) {
            EXPECT_TRUE(std::isfinite(value));
            if (!paced)
                EXPECT_EQ(value, 0.0);
        }
        if (paced)
            EXPECT_GT(read.last(), 0.0);
    }
}

TEST_F(ManagerThreadTest, EndOfPeriodIsSignalledOnceAtThePeriod)
{
    struct Case
    {
        int period;     // s
        long lastBatch; // batches run
        QVector<long> expected;
    };
    // Accuracy 10: batch b is at b * 100 ms of simulated time.
    const Case cases[] = {{1, 15, {10}}, {0, 15, {}}, {2, 15, {}}};
    for (const Case& c : cases) {
        ThreadRig<> rig(1);
        rig.mConfig.simuTimeInterval = c.period;
        QVector<long> signalled;
        QObject::connect(
            rig.mManager.get(), &VehicleDrivingManagerTask::signSimuOvertime, rig.mManager.get(),
            [&] { signalled.append(rig.mManager->currBatchNumber()); }, Qt::DirectConnection);
        rig.stopAfterBatch(c.lastBatch);
        rig.start();
        ASSERT_TRUE(rig.finish());
        EXPECT_EQ(signalled, c.expected) << "period " << c.period;
    }
}

TEST_F(ManagerThreadTest, AFailingBatchIsRepeatedAndTheRunGoesOn)
{
    ThreadRig<> rig(2);
    bool failed = false;
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        // The repeated batch finds no permit of the waiting workers: it waits a short bound only,
        // and the batches around it the full one (a short bound there would let a worker that a
        // busy machine schedules late miss a batch).
        if (batch == 3 && !failed) {
            failed = true;
            rig.mManager->setPermitWaitMSecs(20);
            throw std::runtime_error("broken hook");
        }
        if (batch == 3)
            rig.mManager->setPermitWaitMSecs(VehicleDrivingManagerTask::PermitWaitMSecs);
        if (batch >= 6)
            rig.mManager->setStopped(true);
    };
    rig.start();
    ASSERT_TRUE(rig.finish());

    EXPECT_EQ(rig.simulator().afterOneStepBatches(), upTo(0, 6)); // the failed call did not record
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
        EXPECT_EQ(worker->batches(), upTo(1, 6));
}

TEST_F(ManagerThreadTest, AStopDuringAFailingRunStillEndsIt)
{
    ThreadRig<> rig(1);
    rig.mManager->setPermitWaitMSecs(20);
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        if (batch >= 2) {
            rig.mManager->setStopped(true);
            throw std::runtime_error("always broken");
        }
    };
    rig.start();
    ASSERT_TRUE(rig.finish());
    EXPECT_FALSE(rig.mDriving.first()->running());
}

TEST_F(ManagerThreadTest, AccessorsOfTheInterface)
{
    ThreadRig<> rig(2);
    rig.stopAfterBatch(3);
    rig.start();
    ASSERT_TRUE(rig.finish());

    EXPECT_EQ(rig.mManager->timeOnBatchNumber(0), FakeClock::kStart);
    EXPECT_EQ(rig.mManager->timeOnBatchNumber(1), 0);
    EXPECT_EQ(rig.mManager->timeOnBatchNumber(-1), 0);
    EXPECT_EQ(rig.mConfig.startMSecsSinceEpoch(), FakeClock::kStart);
    // 100 ms batches at accuracy 10, no work: every measured batch lasts its sleep.
    EXPECT_DOUBLE_EQ(rig.mManager->batchIntervalReally(), 100.0);

    rig.mManager->setBatchNumber(42);
    EXPECT_EQ(rig.mManager->currBatchNumber(), 42);
    EXPECT_EQ(rig.mConfig.batchNumber(), 42);
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
        EXPECT_EQ(worker->currBatchNumber(), 42);
    for (VehicleDrivingTask* task : qAsConst(rig.mDetect))
        EXPECT_NE(task->currBatchNumber(), 42) << "detector workers keep their batch";
}

TEST_F(ManagerThreadTest, ThePlugInsFollowingParametersReachTheKernelEveryBatch)
{
    ThreadRig<> rig(1);
    Online::FollowingModelParam motor;
    motor.vtype = Online::MotorOrNonmotor::Motor;
    motor.safeInterval = 2.5;
    motor.safeDistance = 3;
    motor.alfa = 5;
    motor.beit = 3;
    Online::FollowingModelParam nonMotor;
    nonMotor.vtype = Online::MotorOrNonmotor::Nonmotor;
    nonMotor.safeInterval = 1.2;
    nonMotor.safeDistance = 1;
    Online::FollowingModelParam unknown;
    unknown.vtype = static_cast<Online::MotorOrNonmotor>(7); // ignored
    unknown.safeInterval = 99;
    rig.simulator().mFollowingParams = {motor, nonMotor, unknown};
    Online::FollowingParamByVehiType bus;
    bus.vtype = 7;
    bus.safeInterval = 3.5;
    rig.simulator().mFollowingByType = {bus};
    const DrivingModelSettings network = NetworkSettings::ofOpenNetwork().drivingModels;
    rig.stopAfterBatch(1);
    DrivingModelSettings seen; // what the run's vehicles read after the batch
    const std::function<void(long)> stop = rig.simulator().mOnAfterOneStep;
    rig.simulator().mOnAfterOneStep = [&seen, stop](long batch) {
        seen = RunContext::drivingModels();
        stop(batch);
    };
    rig.start();
    ASSERT_TRUE(rig.finish());

    EXPECT_DOUBLE_EQ(seen.motor.safeTimeInterval, 2.5);
    EXPECT_DOUBLE_EQ(seen.motor.spaceBetween, 3);
    EXPECT_DOUBLE_EQ(seen.motor.alfa, 5);
    EXPECT_DOUBLE_EQ(seen.motor.beit, 3);
    EXPECT_DOUBLE_EQ(seen.nonMotor.safeTimeInterval, 1.2);
    EXPECT_DOUBLE_EQ(seen.nonMotor.spaceBetween, 1);
    // The run changed its own copy: the network (what a save writes, what the next run takes)
    // keeps the sets it had.
    const DrivingModelSettings& after = NetworkSettings::ofOpenNetwork().drivingModels;
    EXPECT_EQ(after.motor.safeTimeInterval, network.motor.safeTimeInterval);
    EXPECT_EQ(after.motor.alfa, network.motor.alfa);
    EXPECT_EQ(after.nonMotor.spaceBetween, network.nonMotor.spaceBetween);
    DriveFollowedModelParam row;
    ASSERT_TRUE(FollowingParamsByType::find(7, row));
    EXPECT_DOUBLE_EQ(row.safeTimeInterval, 3.5);
}

// A manager whose detector routines report when one kind runs in two threads at once.
class OverlapManager : public VehicleDrivingManagerTask
{
public:
    using VehicleDrivingManagerTask::VehicleDrivingManagerTask;
    std::atomic<int> mInFlight[4] = {};
    std::atomic<int> mOverlaps{0};
    std::atomic<int> mRuns[4] = {};
    std::atomic<int> mVehicleDetectOutsideManager{0};

protected:
    void runDetectorPass(const DetectorKindRun& run) override
    {
        const int kind = int(run.kind);
        if (kind == 3 && QThread::currentThread() != this)
            mVehicleDetectOutsideManager += 1;
        if (mInFlight[kind].fetch_add(1) > 0)
            mOverlaps += 1;
        // Widen the window in which a second thread could enter: a short spin on the clock. Not
        // yields: on a loaded machine each may give the processor away for a whole time slice, and
        // a hundred of them per pass once held a run past the rig's 20 s bound.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        while (std::chrono::steady_clock::now() < until) {
        }
        mInFlight[kind].fetch_sub(1);
        mRuns[kind] += 1;
    }
};

TEST_F(ManagerThreadTest, DetectorKindsAreNeverProcessedByTwoThreadsAtOnce)
{
    for (int efficiency : {1, 2}) {
        ThreadRig<OverlapManager> rig(2);
        rig.mConfig.efficiency = efficiency;
        const long last = 20;
        rig.stopAfterBatch(last);
        rig.start();
        ASSERT_TRUE(rig.finish());

        EXPECT_EQ(rig.mManager->mOverlaps.load(), 0) << "efficiency " << efficiency;
        EXPECT_EQ(rig.mManager->mVehicleDetectOutsideManager.load(), 0);
        // Every batch: once by the manager before it wakes the workers (batches 0..last, at
        // every level from 1) and once by the detector worker (batches 1..last), except the data
        // collectors, which only the manager observes, while no vehicle moves.
        const int managerPasses = last + 1;
        for (int kind = 0; kind < 3; ++kind) {
            const int workerPasses = kind == 0 ? 0 : last;
            EXPECT_EQ(rig.mManager->mRuns[kind].load(), managerPasses + workerPasses) << "kind " << kind;
        }
        EXPECT_EQ(rig.mManager->mRuns[3].load(), managerPasses);
    }
    // Level 0: the manager runs no detector pass, the detector workers still do.
    ThreadRig<OverlapManager> rig(1);
    rig.mConfig.efficiency = 0;
    rig.stopAfterBatch(5);
    rig.start();
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(rig.mManager->mRuns[0].load(), 5);
    EXPECT_EQ(rig.mManager->mRuns[3].load(), 0);
}
} // namespace test_threads
