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
// The thread that drives the last vehicle another one follows goes on with that one itself, so a
// chain of vehicles runs on one thread without a hand-over; of several vehicles it makes ready, it
// keeps the one with the longest chain still behind it and leaves the others to the threads that
// have nothing to drive. Ready vehicles wait in a pool ordered by that length, longest first, so
// that the chain that decides when the list is done starts early. A thread with nothing ready
// sleeps on a condition variable until a vehicle becomes ready or the list is done: nothing spins.
// Of the waiting workers only as many are called as the plan can keep busy, and no more than
// there are ready vehicles for; a thread counts the vehicles it drove in the shared count only
// when it next takes the lock, so a chain driven on one thread costs no shared write per vehicle.
// A list whose vehicles have owners (the lane leaders: the worker that handed each back, whose
// cache holds much of what its step reads) is handed out by owner instead: each thread has a
// queue of its own, filled with its ready vehicles when the list opens and with the vehicles it
// makes ready and does not go on with; it empties its own queue first and then takes the oldest
// of another's, so no lock is taken by every thread for every vehicle. Measured on a shared
// machine (30 x 30 grid, eight workers, the two ways in turn batch after batch), the leaders
// took 3 to 13 % less wall time so; waiting a while before sleeping cost more than it saved.
//
// A long list's plan may be made in two parts: the vehicles' reaches, in contiguous chunks taken
// by the planning thread and the helpers it calls (each chunk into compact records of its own),
// then the planning thread's pass over the records in list order, which builds the edges exactly
// as the plan of one thread does. A vehicle's reach reads only what stands while a list is
// planned, and writes nothing but its own record, so the reaches may be taken in any order on any
// thread. What JunctionAdjacency::reachOf and prefetchForPlan read: the vehicle's driving (its road,
// place, lane number and lane-switch flag, virtual lane, speeds, vehicle record, plug-in simulator
// and hook table), its neighbour record and the neighbours' roads and started flags, and its
// nearest-to-start mark beside the registry's (VehicleSupervisor::mayBeNearestToStart). These are
// written only by the thread that steps the vehicle and by the manager between batches (the lane
// lists' rebuild sets the marks): while the manager plans, every driving worker waits at its
// handshake or in help(), no list is open, and the manager does nothing else. The adjacency is
// built at the run's start; the step limit and the distances are the plan's own copies. The pass
// reads a chunk's records only once the chunk is done. A list's reaches may also be given to the
// plan, taken ahead on other threads (takeReaches, by the driving workers for the lane leaders
// they hand back: VehicleDrivingManagerTask::takeHandedBack says why those are the plan's own);
// the plan then only builds the edges, with the same pass.
//
// Threads: plan() and run() are the manager's; help() is called by the driving workers while
// they wait for the next batch: it takes chunks of reaches while a plan hands them out, then
// ready vehicles until the list is done. The plan's tables are read by the helpers only for
// vehicles taken from the open list, and the manager plans anew only once every vehicle is
// driven; the plan's records are written by the helpers only for chunks taken from the open
// plan, which closes once no helper is inside it.
#pragma once
#include <QList>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "JunctionAdjacency.h"
#include "VehicleStep.h"
#include "WakeSignal.h"

class GVehicle;

class DependentDriving
{
public:
    // Takes vehicles (in the order whose results must be kept) and what each follows; returns
    // the length of the longest chain of vehicles that follow one another (1: all independent).
    // maxStep: the farthest a vehicle can move in the batch (pixels).
    int plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency, double maxStep)
    {
        JunctionAdjacency::StepLimit limit;
        limit.common = maxStep;
        return plan(vehicles, adjacency, limit);
    }
    // The same with each vehicle's own bound of its step (limit.of).
    int plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency,
             const JunctionAdjacency::StepLimit& limit)
    {
        return plan(vehicles, adjacency, limit, 0, nullptr);
    }
    // The same, with the reaches taken in chunks by the calling thread and, of `helpers` threads
    // that may help, those called through announce(count) as for run() (none: the plan of one
    // thread). The plan is the same either way.
    int plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency,
             const JunctionAdjacency::StepLimit& limit, int helpers, const std::function<void(int count)>& announce);
    // Reaches taken ahead of a plan, on another thread, into compact records (one thread's own):
    // a driving worker takes those of the lane leaders it hands back once its link pass is done.
    // Vehicle i's writes end at ends[2i] and its reads at ends[2i + 1], offsets in objects from
    // the end of the vehicle before it (or 0); a writes end of -1 flags "road not known", -2 a
    // vehicle whose reach the plan takes itself (a neighbour on a road the adjacency does not
    // know, whose started flag the reach may read: it may change before the plan).
    struct TakenReaches
    {
        std::vector<int> objects;
        std::vector<int> ends;
        JunctionAdjacency::Reach reach; // scratch
        std::vector<GVehicle*> items;   // scratch: the vehicles in one array
        long batch = -1;                // the batch they were taken in (-1: none)
    };
    static void takeReaches(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency,
                            const JunctionAdjacency::StepLimit& limit, const JunctionAdjacency::Distances& distances,
                            TakenReaches& taken);
    // One vehicle's reach as a plan is given it: objects[begin, writesEnd) written, [writesEnd,
    // readsEnd) read (writesEnd -1: its road is not known); objects null: the plan takes it.
    struct GivenReach
    {
        const int* objects = nullptr;
        int begin = 0;
        int writesEnd = 0;
        int readsEnd = 0;
    };
    // The given reach of vehicle i of such records.
    static GivenReach givenReach(const TakenReaches& taken, int i)
    {
        const size_t at = 2 * static_cast<size_t>(i);
        if (taken.ends[at] == -2)
            return {};
        return {taken.objects.data(), i > 0 ? taken.ends[at - 1] : 0, taken.ends[at], taken.ends[at + 1]};
    }
    // The plan of the list from its vehicles' reaches as given (one a vehicle, in list order;
    // those not given are taken here, on the calling thread, with the limit), the objects as
    // the adjacency numbers them. The same plan as plan() makes when every reach given is the
    // one it would take now: the edges are built by the same pass, in list order.
    int plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency,
             const JunctionAdjacency::StepLimit& limit, const GivenReach* given);
    // Of the last plan: whether it equals another planner's last plan (the same edges in the
    // same order, the same rows and chains); a check for tests.
    bool samePlanAs(const DependentDriving& other) const;

    // Drives the planned vehicles for the batch; the calling thread drives too. Of the `helpers`
    // threads that may help, at most helpersWanted are called, through announce(count) (count
    // more threads are to help; any thread may call it, with no lock of this class held): as many
    // as there are vehicles ready beyond the calling thread's when the list opens, and later one
    // for each vehicle that becomes ready while no thread is free to take it. When the plan wants
    // none, nobody is called and the calling thread drives them all in list order.
    // owners, when given (one a vehicle, in list order): the thread slot each vehicle's work is
    // near, 0 the calling thread's and 1 to helpers the helpers' (help(slot)); the vehicles ready
    // when the list opens wait in their owner's queue, which its thread empties first, and a
    // thread with nothing of its own takes from the others' (the owned hand-out, below).
    void run(long batch, bool recordTrace, int helpers, std::function<void(int count)> announce,
             const int* owners = nullptr)
    {
        if (mItems.empty())
            return;
        if (sbLatestFirst.load(std::memory_order_relaxed)) {
            driveLatestFirst(batch, recordTrace);
            return;
        }
        const int wanted = helpersWanted(helpers);
        if (wanted == 0) {
            driveInOrder(batch, recordTrace);
            return;
        }
        if (owners) {
            const int now = openOwned(batch, recordTrace, helpers, wanted, owners, std::move(announce));
            if (now > 0)
                callHelpers(now);
            driveOwnedAndClose();
            return;
        }
        const int now = open(batch, recordTrace, wanted, std::move(announce));
        if (now > 0)
            callHelpers(now);
        driveAndClose();
    }
    // Of the last plan: how many of `available` helper threads are worth waking, from the plan's
    // shape alone (never from timing, so which thread drives which vehicle may change but no
    // vehicle's reads: every order the hand-out can take keeps the plan's edges, and list order,
    // the one without helpers, is one of them). The list's vehicles over its longest chain is how
    // many threads it keeps busy on the average, and each woken thread should find about
    // minVehiclesPerThread vehicles, or its wake costs more than it saves. None when the longest
    // chain is three quarters of the list or more (the calling thread then drives it alone).
    int helpersWanted(int available) const;
    struct WakeRule
    {
        int minVehiclesPerThread = 12;
        bool byChain = true; // false: the longest chain does not bound the threads
    };
    // Set while no list is open (a test that observes the hand-out of short lists wants every
    // helper).
    void setWakeRule(const WakeRule& rule) { mWakeRule = rule; }

    // How a plan's reaches are cut into chunks (set while no plan is open). A list shorter than
    // minVehicles is planned on the calling thread alone (waking a helper costs the calling thread
    // more than the helper's share of the reaches saves it); a longer one into chunks of about
    // vehiclesPerChunk, at most chunksPerThread for each thread that may take them, so that a
    // helper that comes late still finds some, and no more than maxHelpers are called. bounds,
    // when set (tests), cuts every shared list instead: it returns the chunks' first positions and
    // the list's length, non-decreasing from 0 (empty chunks allowed).
    struct ReachSplit
    {
        int minVehicles = 384;
        int vehiclesPerChunk = 64;
        int chunksPerThread = 2;
        int maxHelpers = 3;
        std::function<std::vector<int>(int count, int helpers)> bounds;
    };
    void setReachSplit(ReachSplit split) { mReachSplit = std::move(split); }
    // Tests: called on the thread that takes chunk c of a shared plan before it takes its
    // reaches (null: nothing); set while no plan is open.
    using ChunkStart = void (*)(int chunk);
    void setChunkStart(ChunkStart start) { mChunkStart = start; }
    // Of the last plan: how many chunks its reaches were taken in (0: on the calling thread, in
    // the plan's one pass).
    int reachChunksPlanned() const { return mChunkCount; }

    // A worker's help: takes chunks of reaches while a plan is open, then drives ready vehicles
    // until run() closes. slot: the helper's own queue of an owned list (-1: none, it takes from
    // the others' only).
    void help(int slot = -1);

    // The step each vehicle is driven with (VehicleStep::drive unless a test observes the
    // hand-out); set while no list is open.
    using Step = void (*)(GVehicle* vehicle, long batch, bool recordTrace);
    void setStep(Step step) { mStep = step ? step : &VehicleStep::drive; }

    // Tests: the plan's vehicle stamps go on from `stamp` (never back), so that a test can let them
    // wrap within a plan; set while no list is open.
    void skipStampsTo(unsigned stamp) { mSeenNow = std::max(mSeenNow, stamp); }

    // Of the last plan: how many vehicles the k-th one follows.
    int predecessorsOf(int k) const { return mPredecessors[static_cast<size_t>(k)]; }
    // Of the last plan: the list positions of the vehicles that follow the k-th one directly.
    std::vector<int> successorsOf(int k) const
    {
        return {mSuccessors.begin() + mFirstSuccessor[static_cast<size_t>(k)],
                mSuccessors.begin() + mFirstSuccessor[static_cast<size_t>(k) + 1]};
    }

    // Of the last plan: the most vehicles its edges join into one group (each following or
    // followed by another of the group), 1 when all are independent, 0 for an empty list. Taken
    // on demand for a benchmark's figure (the vehicles of other groups may be driven beside the
    // group, the group's own at most as its chains allow); the plan itself does not need it.
    int largestGroup() const;

    // Sums over the run (manager thread): chain lengths and vehicles planned.
    long long chainsPlanned() const { return mChainsPlanned; }
    long long vehiclesPlanned() const { return mVehiclesPlanned; }

    // Checks for tests and benchmarks, process-wide, off by default; set while no list is open.
    // Latest first: every list is driven by the calling thread alone, in the order its plan allows
    // that keeps least of list order (of the ready vehicles, the one latest in the list first), so
    // that two vehicles whose steps touch something their reaches do not name are driven in the
    // other order wherever the plan leaves them free, and the results part from list order's.
    static void setDrivingLatestFirst(bool on) { sbLatestFirst.store(on, std::memory_order_relaxed); }

private:
    void driveInOrder(long batch, bool recordTrace);
    void driveLatestFirst(long batch, bool recordTrace);
    static std::atomic<bool> sbLatestFirst;
    // Opens the list; of the `wanted` helpers, returns how many to call at once.
    int open(long batch, bool recordTrace, int wanted, std::function<void(int)> announce);
    // Calls count more helpers through the open list's announce (no lock held).
    void callHelpers(int count);
    // Of the uncalled helpers, how many to call for the ready vehicles no thread will take
    // (lock held); counted as called.
    int helpersToCall();
    void driveAndClose();
    // The owned hand-out. Each thread slot has a queue of ready vehicles; a thread drives a
    // vehicle, then goes on with the vehicle it makes ready that has the longest chain behind it
    // (a chain stays on one thread, whose cache holds what its next vehicle reads) and puts the
    // others it makes ready in its own queue. With nothing ready in its own queue it takes the
    // oldest of another's. No lock is shared by every vehicle: a queue's lock is its thread's and,
    // rarely, a taker's. The sleepers are counted in mSleepers and woken under mMutex.
    int openOwned(long batch, bool recordTrace, int helpers, int wanted, const int* owners,
                  std::function<void(int)> announce);
    void driveOwnedAndClose();
    // Drives ready vehicles of the open owned list while any are ready; slot: the thread's own
    // queue (-1: none, its spares go to the first). No lock held.
    void driveOwned(int slot);
    // A ready vehicle: from the slot's own queue first, then the others' (-1: none ready).
    int takeOwned(int slot);
    void driveOwnedFrom(int k, int slot);
    // Sleeps until a vehicle is ready, the list is done or it is closed (lock held).
    void sleepOwned(std::unique_lock<std::mutex>& lock);
    // Drives vehicle k, then the vehicles it makes ready that this thread goes on with, until it
    // makes none ready (no lock held).
    void driveFrom(int k);
    // Of vehicle k, just driven: its successors it made ready. Returns the one to go on with (the
    // longest chain behind it; -1: none) and puts the others in spare, the first 8, then in more.
    inline int makeReady(int k, int (&spare)[8], int& spares, std::vector<int>& more);
    // Takes the ready vehicle with the longest chain behind it (lock held, pool not empty).
    int takeReady();
    // Drives ready vehicles while there are any (lock held on entry and exit); true while the
    // open list has vehicles not driven yet.
    bool driveWhileReady(std::unique_lock<std::mutex>& lock);
    bool allDriven() const { return mDone.load(std::memory_order_acquire) == mCount; }
    // Adds the edge from vehicle `from` to `to` once (the plan's marks). Inline: the plan calls it
    // for every reader of every object a vehicle writes.
    void follow(int to, int from)
    {
        if (from < 0 || mMark[static_cast<size_t>(from)] == to)
            return;
        mMark[static_cast<size_t>(from)] = to;
        mEdges.emplace_back(from, to);
        int& depth = mDepth[static_cast<size_t>(to)];
        depth = std::max(depth, mDepth[static_cast<size_t>(from)] + 1);
    }
    // The plan's edges of vehicle k from its reach (the objects it writes, then those it reads);
    // known false: a road the adjacency does not know, k follows every vehicle since the last
    // such one (barrier). Returns the barrier for the next vehicle (k itself after an unknown
    // road). Inline: once per vehicle of every plan.
    inline int takeReach(int k, bool known, const int* writes, const int* writesEnd, const int* reads,
                         const int* readsEnd, int barrier);
    // The successor rows, heights and chains of the edges taken.
    // A new plan of vehicles, in their order: false when there is none to make.
    bool startPlan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency);
    int finishPlan();

    // The reaches of a shared plan: chunk c covers list positions [mChunkBounds[c],
    // mChunkBounds[c + 1]) and holds their objects; vehicle k's writes end at mReachEnds[2k] (-1:
    // its road is not known) and its reads at mReachEnds[2k + 1], offsets in its chunk's objects,
    // from the end of the vehicle before it in the chunk (or 0). Each chunk is written by the one
    // thread that takes it, on a cache line of its own.
    struct alignas(64) ReachChunk
    {
        std::vector<int> objects;
        JunctionAdjacency::Reach reach; // the taking thread's scratch
        std::atomic<bool> done{false};
    };
    // Cuts the list into chunks (mChunkBounds, mChunkCount); false: the plan is not shared.
    bool splitReaches(int helpers);
    // Takes the reaches of chunk c into its records (any thread, no lock held).
    void takeChunk(int c);
    // Takes chunks of the open plan until none is left untaken (no lock held); helper: whether
    // the manager is told each one is done.
    void takeChunks(bool helper);
    // Waits, taking untaken chunks meanwhile, until chunk c is done (the planning thread).
    void awaitChunk(int c);
    // Of the open plan: its chunks, the list's vehicles taken into each as their reaches.
    void planShared(int helpers, const std::function<void(int)>& announce);
    ReachSplit mReachSplit;
    ChunkStart mChunkStart = nullptr;
    std::unique_ptr<ReachChunk[]> mReachChunks;
    int mChunkCapacity = 0;
    int mChunkCount = 0; // of the last plan; set while no helper is inside
    std::vector<int> mChunkBounds;
    std::vector<int> mReachEnds;
    std::atomic<int> mNextChunk{0};
    // What every reach of the open plan is taken with; set while no helper is inside.
    const JunctionAdjacency* mpPlanAdjacency = nullptr;
    JunctionAdjacency::StepLimit mPlanLimit;
    JunctionAdjacency::Distances mPlanDistances;

    // Planning tables, kept between batches. What the plan keeps of one object sits together,
    // so that a vehicle's reach reads one place per object; the readers since the last write are
    // a list, oldest first, through the plan's reader cells (emptied with every plan).
    struct ObjectState
    {
        int lastWrite = -1;   // the last vehicle that wrote it
        int firstReader = -1; // the cell of the first vehicle that read it since, or -1
        int lastReader = -1;  // the cell of the last one
        unsigned seen = 0;    // the stamp of the vehicle that last named it
    };
    struct ReaderCell
    {
        int vehicle = -1;
        int next = -1; // the cell of the next reader of the same object, or -1
    };
    // Opens the per-object tables for a plan over that many objects. An object's record is
    // emptied when the plan first names it, not here: what a plan left in the objects it touched
    // is stale from the next plan on (its stamps are older than the plan's first).
    void resetObjects(size_t objects);
    // The plan's next vehicle: no object is seen by it yet.
    void nextVehicleSeen()
    {
        if (++mSeenNow == 0) // wrapped: the stamps are given again (restamp)
            restamp();
    }
    // After the stamps wrapped within a plan: the objects the plan has touched get stamp 1,
    // the others 0, and the plan goes on from 1 with the current vehicle at 2.
    void restamp();
    // The object's record the first time the current vehicle names it (emptied when the plan has
    // not named it before), null when the vehicle has named it already.
    ObjectState* firstSight(int object)
    {
        ObjectState& state = mObjects[static_cast<size_t>(object)];
        if (state.seen == mSeenNow)
            return nullptr;
        if (state.seen < mPlanFirstSeen) {
            state.lastWrite = -1;
            state.firstReader = state.lastReader = -1;
        }
        state.seen = mSeenNow;
        return &state;
    }
    // Whether ready vehicle a goes before b: the longer chain behind it, then list order.
    bool before(int a, int b) const
    {
        const int ha = mHeight[static_cast<size_t>(a)], hb = mHeight[static_cast<size_t>(b)];
        return ha != hb ? ha > hb : a < b;
    }

    std::vector<GVehicle*> mItems; // in list order
    // Successors in compressed rows: vehicle k's are mSuccessors[mFirstSuccessor[k] ..
    // mFirstSuccessor[k + 1]).
    std::vector<int> mFirstSuccessor, mSuccessors;
    std::vector<int> mPredecessors; // how many vehicles each follows
    std::vector<int> mHeight;       // vehicles in the longest chain from each on, itself included
    // Planning tables, kept between batches (ObjectState, ReaderCell).
    std::vector<ObjectState> mObjects;
    std::vector<ReaderCell> mReaderCells;
    std::vector<std::pair<int, int>> mEdges; // (from, to)
    unsigned mSeenNow = 0;                   // the current vehicle's stamp (0: none)
    unsigned mPlanFirstSeen = 1;             // the first vehicle stamp of the current plan
    std::vector<int> mMark, mDepth;
    JunctionAdjacency::Reach mReach;
    int mChains = 0;
    long long mChainsPlanned = 0;
    long long mVehiclesPlanned = 0;

    // The open list. Predecessors not yet driven, per vehicle: the thread that drives the last
    // one takes the vehicle. Reset by open() under mMutex.
    std::unique_ptr<std::atomic<int>[]> mPending;
    size_t mPendingCapacity = 0;
    std::atomic<int> mDone{0}; // vehicles driven
    Step mStep = &VehicleStep::drive;
    WakeRule mWakeRule;
    // Everything below is guarded by mMutex.
    long mBatch = 0;
    bool mbRecordTrace = false;
    std::mutex mMutex;
    WakeSignal mCondition; // a vehicle became ready or the list is done
    bool mbOpen = false;
    int mCount = 0;                     // vehicles of the open list
    int mSleepers = 0;                  // threads waiting on mCondition
    int mUncalled = 0;                  // helpers the open list may still call
    int mArriving = 0;                  // helpers called that have not come to help() yet
    std::function<void(int)> mAnnounce; // the open list's
    std::vector<int> mReady;            // ready vehicles, a heap whose top goes first (before())
    // The owned hand-out's queues (openOwned): slot s holds its ready vehicles in
    // items[head, end), under its own lock; count mirrors end - head for a look without the lock.
    struct alignas(64) OwnedQueue
    {
        std::mutex lock;
        std::vector<int> items;
        size_t head = 0;
        std::atomic<int> count{0};
    };
    // Made once, never moved: a helper still looking at the queues of a list that is done may
    // meet the next list's (it then helps with that one). Slots beyond them share queues.
    static constexpr int kOwnedQueues = 64;
    std::unique_ptr<OwnedQueue[]> mOwnedQueues = std::make_unique<OwnedQueue[]>(kOwnedQueues);
    std::atomic<int> mOwnedSlots{1};    // of the open owned list, set before its queues are filled
    bool mbOwnedList = false;           // guarded by mMutex: the open list is handed out by owner
    std::atomic<int> mOwnedReady{0};    // vehicles in the queues
    std::atomic<int> mOwnedSleepers{0}; // threads asleep on mCondition for an owned list
    // The open plan's hand-out of chunks of reaches.
    bool mbPlanOpen = false;
    int mPlanInside = 0;          // helpers taking its chunks
    bool mbAwaitingChunk = false; // the planning thread waits for a chunk a helper took
    WakeSignal mPlanCondition;    // a chunk is done, or the last helper left the plan
};
