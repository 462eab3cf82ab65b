// Test doubles of the simulation threads: a clock whose sleep only advances it and records what
// was asked, driving workers that record the batches they drove (and can be made to hang), a
// plug-in whose simulator reports every per-batch hook to the test, and a rig that wires a
// manager to its workers with a run settings record of its own. Waiting in these helpers is on
// conditions the threads signal; the time limits only end a broken test.
#pragma once
#include <QList>
#include <QVector>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "CustomerSimulator.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "NetItemType.h"
#include "SimuThreadClock.h"
#include "SimulateConfiguration.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleDrivingTask.h"

namespace threadtest {

// Limit of every wait of a test for a thread's progress; reached only when the code is broken.
constexpr auto kGiveUp = std::chrono::seconds(20);

// A recorded list handed to the test as a copy of its own, taken under the recorder's lock: a
// shared copy would be read while the recording thread's next append checks, without ordering,
// whether it may write in place.
template <typename T> QVector<T> ownCopy(const QVector<T>& recorded)
{
    return QVector<T>(recorded.constBegin(), recorded.constEnd());
}

// A clock at a fixed start whose sleep advances it by the asked time at once.
class FakeClock : public SimuThreadClock
{
public:
    static constexpr qint64 kStart = 1700000000000; // ms since the epoch

    qint64 nowMSecs() override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mNow;
    }
    void sleepMSecs(int msecs) override
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mSleeps.append(msecs);
            mNow += msecs > 0 ? msecs : 0;
        }
        mChanged.notify_all();
        std::this_thread::yield();
    }
    // A wait for a step is one sleep: the tests count the turns of the waiting manager.
    void waitMSecs(int msecs, std::mutex&, std::condition_variable&, const std::function<bool()>&) override
    {
        sleepMSecs(msecs);
    }
    // Work of the calling thread that takes the given time.
    void advance(qint64 msecs)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mNow += msecs;
    }
    QVector<int> sleeps() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return ownCopy(mSleeps);
    }
    int sleepCount() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mSleeps.size();
    }
    // Waits until count sleeps of the given length were asked for in all; false at the limit.
    bool waitForSleeps(int msecs, int count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, kGiveUp, [&] { return mSleeps.count(msecs) >= count; });
    }
    int sleepsOf(int msecs) const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mSleeps.count(msecs);
    }

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    qint64 mNow = kStart;
    QVector<int> mSleeps;
};

// A place a thread hangs in until the test releases it; the test waits until a thread hangs there.
class Hang
{
public:
    // Blocks the calling thread until release() (at once once released).
    void hangHere()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mHanging = true;
        mChanged.notify_all();
        mChanged.wait(lock, [&] { return mReleased; });
    }
    bool waitUntilHanging()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, kGiveUp, [&] { return mHanging; });
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mReleased = true;
        }
        mChanged.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mHanging = false;
    bool mReleased = false;
};

// A driving worker that records the batches it drove; it hangs in the batch given to hangAt
// until release() is called.
class RecordingWorker : public VehicleDrivingTask
{
public:
    RecordingWorker(long id, int count, VehicleDrivingManagerTask* manager)
        : VehicleDrivingTask(id, count, manager, NetItemType::GVehicleType)
    {}
    ~RecordingWorker() override
    {
        release();
        wait();
    }
    QVector<long> batches() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return ownCopy(mBatches);
    }
    void hangAt(long batch) { mHangAt = batch; }
    void release() { mHang.release(); }
    bool waitUntilHanging() { return mHang.waitUntilHanging(); }

protected:
    void driveBatch() override
    {
        const long batch = currBatchNumber();
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mBatches.append(batch);
        }
        if (batch == mHangAt)
            mHang.hangHere();
    }

private:
    mutable std::mutex mMutex;
    QVector<long> mBatches;
    std::atomic<long> mHangAt{-1};
    Hang mHang;
};

// The plug-in's simulator: records the batch of every afterOneStep and duringOneStep, and runs
// the test's action in afterOneStep (manager thread) before recording.
class RecordingSimulator : public CustomerSimulator
{
public:
    std::function<void(long batch)> mOnAfterOneStep;
    std::function<bool(Online::SimuConfig&)> mOnCalcSimuConfig;
    VehicleDrivingManagerTask* mpManager = nullptr;

    void afterStart() override { mAfterStartCount += 1; }
    bool calcSimuConfig(Online::SimuConfig& config) override
    {
        return mOnCalcSimuConfig ? mOnCalcSimuConfig(config) : false;
    }
    void afterOneStep() override
    {
        const long batch = mpManager->currBatchNumber();
        if (mOnAfterOneStep)
            mOnAfterOneStep(batch);
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mAfterOneStep.append(batch);
        }
        mChanged.notify_all();
    }
    void duringOneStep() override { mDuringOneStepCount += 1; }
    QList<Online::FollowingModelParam> reSetFollowingParams() override { return mFollowingParams; }
    QList<Online::FollowingParamByVehiType> reSetFollowingParamsByVehiType() override { return mFollowingByType; }
    // What the two parameter hooks answer (set before the run starts).
    QList<Online::FollowingModelParam> mFollowingParams;
    QList<Online::FollowingParamByVehiType> mFollowingByType;

    QVector<long> afterOneStepBatches() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return ownCopy(mAfterOneStep);
    }
    bool waitForAfterOneStep(int count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, kGiveUp, [&] { return mAfterOneStep.size() >= count; });
    }

    std::atomic<int> mAfterStartCount{0};
    std::atomic<int> mDuringOneStepCount{0};

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    QVector<long> mAfterOneStep;
};

class RecordingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    RecordingSimulator mSimulator;
};

// A manager with its own run settings and the fake clock, its driving workers (recording) and
// its three detector workers, and the recording plug-in installed as gpKovaPlugin.
template <typename Manager = VehicleDrivingManagerTask> class ThreadRig
{
public:
    explicit ThreadRig(int drivingWorkers)
    {
        mConfig.simuAccuracy = 10;
        mConfig.setAcceMultiples(1);
        mManager = std::make_unique<Manager>(mConfig);
        mManager->setClock(&mClock);
        for (int i = 0; i < drivingWorkers; ++i)
            mDriving.append(new RecordingWorker(i, drivingWorkers, mManager.get()));
        const int detectorTypes[] = {NetItemType::GVehicleDrivInfoCollecterType, NetItemType::GVehicleQueueCounterType,
                                     NetItemType::GVehicleTravelDetectorType};
        for (int i = 0; i < 3; ++i)
            mDetect.append(new VehicleDrivingTask(drivingWorkers + i, 3, mManager.get(), detectorTypes[i]));
        QList<VehicleDrivingTask*> driving;
        for (RecordingWorker* worker : qAsConst(mDriving))
            driving.append(worker);
        mManager->appendVehicleDrivingTask(driving);
        mManager->appendVehicleDetectTask(mDetect);
        mPlugin.mSimulator.mpManager = mManager.get();
        kovatest::usePlugin(&mPlugin);
    }
    ~ThreadRig()
    {
        stop();
        for (RecordingWorker* worker : qAsConst(mDriving))
            worker->release();
        qDeleteAll(mDriving);
        qDeleteAll(mDetect);
        mManager.reset();
        kovatest::usePlugin(nullptr);
    }

    // Workers first, the manager last, as the application starts them.
    void start()
    {
        for (VehicleDrivingTask* task : qAsConst(mDetect))
            task->startTask(0);
        for (RecordingWorker* worker : qAsConst(mDriving))
            worker->startTask(0);
        mManager->setStopped(false);
        mManager->startRun();
    }
    // Stops the manager and waits for it (it waits for its workers); true when it ended.
    bool stop()
    {
        mManager->setStopped(true);
        return finish();
    }
    // Waits for the manager's own end; true when it ended.
    bool finish()
    {
        const unsigned long limit = std::chrono::milliseconds(kGiveUp).count();
        return mManager->wait(limit) && mManager->finished();
    }
    // Stops the run from the manager thread once afterOneStep of the batch has run.
    void stopAfterBatch(long last)
    {
        mPlugin.mSimulator.mOnAfterOneStep = [this, last](long batch) {
            if (batch >= last)
                mManager->setStopped(true);
        };
    }

    SimulateConfiguration mConfig;
    FakeClock mClock;
    std::unique_ptr<Manager> mManager;
    QList<RecordingWorker*> mDriving;
    QList<VehicleDrivingTask*> mDetect;
    RecordingPlugin mPlugin;
    RecordingSimulator& simulator() { return mPlugin.mSimulator; }
};

// 0, 1, ..., last.
inline QVector<long> upTo(long first, long last)
{
    QVector<long> batches;
    for (long b = first; b <= last; ++b)
        batches.append(b);
    return batches;
}
} // namespace threadtest
