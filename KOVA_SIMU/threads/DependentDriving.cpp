#include "DependentDriving.h"

#include <algorithm>

#include "GVehicle.h"
#include "JunctionAdjacency.h"
#include "VehicleStep.h"

void DependentDriving::follow(int to, int from)
{
    if (from < 0 || mMark[static_cast<size_t>(from)] == to)
        return;
    mMark[static_cast<size_t>(from)] = to;
    mEdges.emplace_back(from, to);
    mDepth[static_cast<size_t>(to)] = std::max(mDepth[static_cast<size_t>(to)], mDepth[static_cast<size_t>(from)] + 1);
}

int DependentDriving::plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency, double maxStep)
{
    mItems.assign(vehicles.begin(), vehicles.end());
    mEdges.clear();
    mChains = 0;
    const size_t n = mItems.size();
    if (n == 0)
        return 0;
    const size_t objects = static_cast<size_t>(adjacency.objectCount());
    mLastWrite.assign(objects, -1);
    if (mReaders.size() < objects)
        mReaders.resize(objects);
    for (size_t o = 0; o < objects; ++o)
        mReaders[o].clear();
    mMark.assign(n, -1);
    mDepth.assign(n, 1);
    // The last vehicle whose road was not known: every later vehicle follows it.
    int barrier = -1;
    for (int k = 0; k < static_cast<int>(n); ++k) {
        follow(k, barrier);
        if (!adjacency.reachOf(mItems[static_cast<size_t>(k)], maxStep, mReach)) {
            for (int before = barrier + 1; before < k; ++before)
                follow(k, before);
            barrier = k;
            continue;
        }
        for (int object : mReach.writes) {
            const size_t o = static_cast<size_t>(object);
            follow(k, mLastWrite[o]);
            for (int reader : mReaders[o])
                follow(k, reader);
        }
        for (int object : mReach.reads)
            follow(k, mLastWrite[static_cast<size_t>(object)]);
        for (int object : mReach.writes) {
            const size_t o = static_cast<size_t>(object);
            mLastWrite[o] = k;
            mReaders[o].clear();
        }
        for (int object : mReach.reads)
            mReaders[static_cast<size_t>(object)].push_back(k);
    }
    // Successor rows by counting.
    mFirstSuccessor.assign(n + 1, 0);
    mPredecessors.assign(n, 0);
    for (const auto& [from, to] : mEdges) {
        ++mFirstSuccessor[static_cast<size_t>(from) + 1];
        ++mPredecessors[static_cast<size_t>(to)];
    }
    for (size_t k = 0; k < n; ++k)
        mFirstSuccessor[k + 1] += mFirstSuccessor[k];
    mSuccessors.resize(mEdges.size());
    std::vector<int>& fill = mMark; // reused as the rows' fill positions
    fill.assign(mFirstSuccessor.begin(), mFirstSuccessor.end() - 1);
    for (const auto& [from, to] : mEdges)
        mSuccessors[static_cast<size_t>(fill[static_cast<size_t>(from)]++)] = to;
    mChains = *std::max_element(mDepth.begin(), mDepth.end());
    mChainsPlanned += mChains;
    mVehiclesPlanned += static_cast<long long>(n);
    return mChains;
}

void DependentDriving::driveInOrder(long batch, bool recordTrace)
{
    for (GVehicle* vehicle : mItems)
        VehicleStep::drive(vehicle, batch, recordTrace);
}

void DependentDriving::open(long batch, bool recordTrace)
{
    std::lock_guard<std::mutex> guard(mMutex);
    mBatch = batch;
    mbRecordTrace = recordTrace;
    mDone = 0;
    mPending = mPredecessors;
    mReady.clear();
    // Highest first, so that the back (taken first) is the list's front.
    for (int k = static_cast<int>(mItems.size()) - 1; k >= 0; --k)
        if (mPending[static_cast<size_t>(k)] == 0)
            mReady.push_back(k);
    mbOpen = true;
}

void DependentDriving::driveReady(std::unique_lock<std::mutex>& lock)
{
    while (!mReady.empty()) {
        const int k = mReady.back();
        mReady.pop_back();
        GVehicle* vehicle = mItems[static_cast<size_t>(k)];
        const long batch = mBatch;
        const bool recordTrace = mbRecordTrace;
        lock.unlock();
        VehicleStep::drive(vehicle, batch, recordTrace);
        lock.lock();
        int released = 0;
        for (int s = mFirstSuccessor[static_cast<size_t>(k)]; s < mFirstSuccessor[static_cast<size_t>(k) + 1]; ++s) {
            const int next = mSuccessors[static_cast<size_t>(s)];
            if (--mPending[static_cast<size_t>(next)] == 0) {
                mReady.push_back(next);
                ++released;
            }
        }
        ++mDone;
        if (mSleepers == 0)
            continue;
        // The last vehicle driven wakes everybody (the manager waits for it); otherwise each
        // vehicle released beyond the one this thread takes next wakes one sleeper.
        if (mDone == static_cast<int>(mItems.size())) {
            mCondition.notify_all();
            continue;
        }
        for (int wake = std::min({released, static_cast<int>(mReady.size()) - 1, mSleepers}); wake > 0; --wake)
            mCondition.notify_one();
    }
}

void DependentDriving::driveAndClose()
{
    std::unique_lock<std::mutex> lock(mMutex);
    const int n = static_cast<int>(mItems.size());
    for (;;) {
        driveReady(lock);
        if (mDone == n)
            break;
        ++mSleepers;
        mCondition.wait(lock, [&] { return !mReady.empty() || mDone == n; });
        --mSleepers;
    }
    // Closed, then no helper may still look at the list before it is planned anew.
    mbOpen = false;
    if (mSleepers > 0)
        mCondition.notify_all();
    ++mSleepers;
    mCondition.wait(lock, [&] { return mHelpers == 0; });
    --mSleepers;
}

void DependentDriving::help()
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mbOpen)
        return;
    ++mHelpers;
    const int n = static_cast<int>(mItems.size());
    while (mbOpen) {
        driveReady(lock);
        if (!mbOpen || mDone == n)
            break;
        ++mSleepers;
        mCondition.wait(lock, [&] { return !mReady.empty() || !mbOpen; });
        --mSleepers;
    }
    --mHelpers;
    if (mHelpers == 0 && mSleepers > 0)
        mCondition.notify_all();
}
