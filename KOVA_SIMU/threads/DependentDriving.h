// Drives a list of vehicles that must give the results of driving them one after another in list
// order (the lane leaders and connector vehicles the manager drives), on several threads. Each
// vehicle waits only for the vehicles before it in the list whose step may change what its own
// step reads or changes, or may read what its own step changes (JunctionAdjacency): a vehicle
// that writes a road or junction follows the last vehicle before it that wrote it and every one
// that read it since; a vehicle that reads one follows its last writer. Every pair of vehicles
// whose steps touch the same object is thus driven in list order, and the others in any order.
// A vehicle whose road the adjacency does not know follows every vehicle before it and goes
// before every vehicle after it.
//
// A vehicle is ready when the vehicles it follows are driven; whichever thread is free takes it.
// A thread with nothing ready sleeps on a condition variable until a vehicle becomes ready or
// the list is done: nothing spins.
//
// Threads: plan() and run() are the manager's; help() is called by the driving workers while
// they wait for the next batch, and takes ready vehicles until run() closes.
#pragma once
#include <QList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "JunctionAdjacency.h"

class GVehicle;

class DependentDriving
{
public:
    // Takes vehicles (in the order whose results must be kept) and what each follows; returns
    // the length of the longest chain of vehicles that follow one another (1: all independent).
    // maxStep: the farthest a vehicle can move in the batch (pixels).
    int plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency, double maxStep);
    // Drives the planned vehicles for the batch; the calling thread drives too. announce is called
    // once the vehicles are open to take, so that the workers can be told to help; with
    // helpers false nobody is called and the calling thread drives them all in list order.
    template <typename Announce> void run(long batch, bool recordTrace, bool helpers, Announce announce)
    {
        if (mItems.empty())
            return;
        if (!helpers || mChains <= 1 || mItems.size() == 1) {
            driveInOrder(batch, recordTrace);
            return;
        }
        open(batch, recordTrace);
        announce();
        driveAndClose();
    }
    // A worker's help: drives ready vehicles until run() closes.
    void help();

    // Sums over the run (manager thread): chain lengths and vehicles planned.
    long long chainsPlanned() const { return mChainsPlanned; }
    long long vehiclesPlanned() const { return mVehiclesPlanned; }

private:
    void driveInOrder(long batch, bool recordTrace);
    void open(long batch, bool recordTrace);
    void driveAndClose();
    // Takes and drives ready vehicles while there are any (lock held on entry and exit).
    void driveReady(std::unique_lock<std::mutex>& lock);
    // Adds the edge from vehicle `from` to `to` once (the plan's marks).
    void follow(int to, int from);

    std::vector<GVehicle*> mItems; // in list order
    // Successors in compressed rows: vehicle k's are mSuccessors[mFirstSuccessor[k] ..
    // mFirstSuccessor[k + 1]).
    std::vector<int> mFirstSuccessor, mSuccessors;
    std::vector<int> mPredecessors; // how many vehicles each follows
    // Planning tables, kept between batches.
    std::vector<int> mLastWrite;             // per object: the last vehicle that wrote it
    std::vector<std::vector<int>> mReaders;  // per object: the vehicles that read it since
    std::vector<std::pair<int, int>> mEdges; // (from, to)
    std::vector<int> mMark, mDepth;
    JunctionAdjacency::Reach mReach;
    int mChains = 0;
    long long mChainsPlanned = 0;
    long long mVehiclesPlanned = 0;

    // The open list; everything below is guarded by mMutex.
    long mBatch = 0;
    bool mbRecordTrace = false;
    std::mutex mMutex;
    std::condition_variable mCondition; // a vehicle became ready, the list is done or closed
    bool mbOpen = false;
    int mHelpers = 0;          // helpers inside help()
    int mSleepers = 0;         // threads waiting on mCondition
    int mDone = 0;             // vehicles driven
    std::vector<int> mPending; // predecessors not yet driven
    std::vector<int> mReady;   // ready vehicles, taken from the back
};
