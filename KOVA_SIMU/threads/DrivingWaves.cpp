#include "DrivingWaves.h"

#include <algorithm>
#include <thread>

#include "GVehicle.h"
#include "JunctionAdjacency.h"
#include "VehicleStep.h"

namespace {
// Waiting for a wave to end or the next to open: a short spin, then the processor is offered to
// other threads (the machine may have fewer cores than threads).
class Backoff
{
public:
    void pause()
    {
        if (++mRounds > 64)
            std::this_thread::yield();
    }
    void reset() { mRounds = 0; }
    // Long enough that a helper had better sleep than spin on.
    bool long_() const { return mRounds > 256; }

private:
    int mRounds = 0;
};
} // namespace

int DrivingWaves::plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency, double maxStep)
{
    mItems.clear();
    mWaveEnd.clear();
    if (vehicles.isEmpty())
        return 0;
    const size_t objects = static_cast<size_t>(adjacency.objectCount());
    mLastWrite.assign(objects, -1);
    mLastRead.assign(objects, -1);
    mWaveOf.resize(static_cast<size_t>(vehicles.size()));
    // A vehicle whose road the adjacency does not know is driven after every vehicle before it
    // and before every vehicle after it.
    int floor = -1;
    int last = -1;
    for (int k = 0; k < vehicles.size(); ++k) {
        const JunctionAdjacency::Reach* reach = adjacency.reachOf(vehicles.at(k), maxStep, mReach) ? &mReach : nullptr;
        int wave = floor + 1;
        if (!reach) {
            wave = last + 1;
            floor = wave;
        } else {
            for (int object : reach->writes)
                wave = std::max(
                    wave,
                    std::max(mLastWrite[static_cast<size_t>(object)], mLastRead[static_cast<size_t>(object)]) + 1);
            for (int object : reach->reads)
                wave = std::max(wave, mLastWrite[static_cast<size_t>(object)] + 1);
            for (int object : reach->writes)
                mLastWrite[static_cast<size_t>(object)] = wave;
            for (int object : reach->reads)
                mLastRead[static_cast<size_t>(object)] = std::max(mLastRead[static_cast<size_t>(object)], wave);
        }
        mWaveOf[static_cast<size_t>(k)] = wave;
        last = std::max(last, wave);
    }
    // The waves one after another; within a wave the list order stays (it does not matter).
    const int waves = last + 1;
    mCount.assign(static_cast<size_t>(waves) + 1, 0);
    for (int k = 0; k < vehicles.size(); ++k)
        ++mCount[static_cast<size_t>(mWaveOf[static_cast<size_t>(k)]) + 1];
    for (int w = 0; w < waves; ++w)
        mCount[static_cast<size_t>(w) + 1] += mCount[static_cast<size_t>(w)];
    mWaveEnd.assign(mCount.begin() + 1, mCount.end());
    mItems.resize(static_cast<size_t>(vehicles.size()));
    for (int k = 0; k < vehicles.size(); ++k)
        mItems[static_cast<size_t>(mCount[static_cast<size_t>(mWaveOf[static_cast<size_t>(k)])]++)] = vehicles.at(k);
    mWavesPlanned += waves;
    mVehiclesPlanned += vehicles.size();
    return waves;
}

void DrivingWaves::open(long batch, bool recordTrace)
{
    mBatch = batch;
    mbRecordTrace = recordTrace;
    mNext.store(0, std::memory_order_relaxed);
    mDone.store(0, std::memory_order_relaxed);
    mWave.store(-1, std::memory_order_relaxed);
    mbOpen.store(true);
}

int DrivingWaves::driveFrom(int wave)
{
    const int end = mWaveEnd[static_cast<size_t>(wave)];
    int driven = 0;
    int next = mNext.load(std::memory_order_relaxed);
    // Only a vehicle of this wave can be taken: once the wave has ended the counter stands at
    // its end or beyond.
    while (next < end) {
        if (!mNext.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel))
            continue;
        VehicleStep::drive(mItems[static_cast<size_t>(next)], mBatch, mbRecordTrace);
        mDone.fetch_add(1, std::memory_order_acq_rel);
        ++driven;
        next = mNext.load(std::memory_order_relaxed);
    }
    return driven;
}

void DrivingWaves::wakeSleepers()
{
    // A helper counts itself a sleeper before it looks at the wave under the mutex: either it
    // is counted here, or it sees what was stored before this call.
    if (mSleepers.load() == 0)
        return;
    {
        std::lock_guard<std::mutex> guard(mSleepMutex);
    }
    mSleepCondition.notify_all();
}

void DrivingWaves::driveAndClose()
{
    Backoff backoff;
    for (int w = 0; w < static_cast<int>(mWaveEnd.size()); ++w) {
        mWave.store(w);
        wakeSleepers();
        driveFrom(w);
        // The next wave reads what this one wrote: it opens when every vehicle of this one is
        // driven, by whichever thread took it.
        backoff.reset();
        while (mDone.load(std::memory_order_acquire) < mWaveEnd[static_cast<size_t>(w)])
            backoff.pause();
    }
    // Closed, then no helper may still look at the waves before they are planned anew.
    mbOpen.store(false);
    wakeSleepers();
    backoff.reset();
    while (mHelpers.load() != 0)
        backoff.pause();
}

void DrivingWaves::help()
{
    // Counted before the look at the open flag: run() then either sees this helper or it sees
    // the waves closed.
    mHelpers.fetch_add(1);
    if (mbOpen.load()) {
        Backoff backoff;
        int seen = -1;
        while (mbOpen.load()) {
            const int wave = mWave.load();
            if (wave != seen && wave >= 0) {
                seen = wave;
                driveFrom(wave);
                backoff.reset();
                continue;
            }
            if (!backoff.long_()) {
                backoff.pause();
                continue;
            }
            std::unique_lock<std::mutex> lock(mSleepMutex);
            mSleepers.fetch_add(1);
            mSleepCondition.wait(lock, [&] { return !mbOpen.load() || mWave.load() != seen; });
            mSleepers.fetch_sub(1);
            backoff.reset();
        }
    }
    mHelpers.fetch_sub(1);
}
