// Drives a list of vehicles that must give the results of driving them one after another in list
// order (the lane leaders and connector vehicles the manager drives), on several threads. The
// list is cut into waves: a vehicle goes into a later wave than every vehicle before it in the
// list whose step may change what its own step reads or changes, or may read what its own step
// changes (JunctionAdjacency). The vehicles of one wave touch nothing of each other, so they are
// driven at once; a wave starts when the one before it has ended.
//
// Threads: plan() and run() are the manager's; help() is called by the driving workers while
// they wait for the next batch, and takes vehicles of the running waves until run() closes.
#pragma once
#include <QList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "JunctionAdjacency.h"

class GVehicle;

class DrivingWaves
{
public:
    // Cuts vehicles (in the order whose results must be kept) into waves; returns their number.
    // maxStep: the farthest a vehicle can move in the batch (pixels).
    int plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency, double maxStep);
    // Drives the planned waves for the batch; the calling thread drives too. announce is called
    // once the waves are open, so that the workers can be told to help.
    template <typename Announce> void run(long batch, bool recordTrace, Announce announce)
    {
        if (mItems.empty())
            return;
        open(batch, recordTrace);
        if (mWaveEnd.size() > 1)
            announce();
        driveAndClose();
    }
    // A worker's help: drives vehicles of the open waves until run() closes them.
    void help();

    // Sums over the run (manager thread): waves and vehicles planned.
    long long wavesPlanned() const { return mWavesPlanned; }
    long long vehiclesPlanned() const { return mVehiclesPlanned; }

private:
    void open(long batch, bool recordTrace);
    void driveAndClose();
    // Drives vehicles of wave w while there are any left to take; returns how many it drove.
    int driveFrom(int wave);
    // Wakes the helpers that sleep until the next wave or the close.
    void wakeSleepers();

    std::vector<GVehicle*> mItems; // the waves one after another
    std::vector<int> mWaveEnd;     // index after each wave's last vehicle
    // Planning tables, kept between batches.
    std::vector<int> mLastWrite, mLastRead, mWaveOf, mCount;
    JunctionAdjacency::Reach mReach;
    long long mWavesPlanned = 0;
    long long mVehiclesPlanned = 0;

    long mBatch = 0;
    bool mbRecordTrace = false;
    std::atomic<bool> mbOpen{false};
    std::atomic<int> mHelpers{0};
    std::atomic<int> mWave{-1}; // the wave being driven
    std::atomic<int> mNext{0};  // next vehicle to take
    std::atomic<int> mDone{0};  // vehicles driven
    // A helper that has waited a while for the next wave sleeps, so that it leaves the processor
    // to the threads that drive (the machine may run more threads than it has cores).
    std::mutex mSleepMutex;
    std::condition_variable mSleepCondition;
    std::atomic<int> mSleepers{0};
};
