#include "DependentDriving.h"

#include <algorithm>
#include <limits>

#include "GVehicle.h"
#include "JunctionAdjacency.h"
#include "VehicleStep.h"

std::atomic<bool> DependentDriving::sbLatestFirst{false};

void DependentDriving::resetObjects(size_t objects)
{
    // A table of another size is of another network; a plan whose stamps could wrap before its
    // first vehicle starts afresh too.
    if (mObjects.size() != objects || mSeenNow == std::numeric_limits<unsigned>::max()) {
        mObjects.assign(objects, ObjectState());
        mSeenNow = 0;
    }
    mReaderCells.clear();
    mPlanFirstSeen = mSeenNow + 1;
}

void DependentDriving::restamp()
{
    for (ObjectState& state : mObjects)
        state.seen = state.seen >= mPlanFirstSeen ? 1u : 0u;
    mPlanFirstSeen = 1;
    mSeenNow = 2;
}

// Inlined in both passes: otherwise the compiler keeps one copy for the two, a call per vehicle.
inline __attribute__((always_inline)) int DependentDriving::takeReach(int k, bool known, const int* writes,
                                                                       const int* writesEnd, const int* reads,
                                                                       const int* readsEnd, int barrier)
{
    follow(k, barrier);
    if (!known) {
        for (int before = barrier + 1; before < k; ++before)
            follow(k, before);
        return k;
    }
    // An object named twice in the reach (a neighbour on the vehicle's own road, two
    // neighbours on one road) counts once, a write before a read: the vehicle then follows
    // the same vehicles and is the same one's writer or reader as if it were named each time.
    // Each object is thus taken once per vehicle, so its record is brought up to date at once:
    // what the vehicle follows through one object never depends on what it did to another.
    nextVehicleSeen();
    for (; writes != writesEnd; ++writes) {
        ObjectState* seen = firstSight(*writes);
        if (!seen)
            continue;
        ObjectState& state = *seen;
        follow(k, state.lastWrite);
        for (int cell = state.firstReader; cell >= 0; cell = mReaderCells[static_cast<size_t>(cell)].next)
            follow(k, mReaderCells[static_cast<size_t>(cell)].vehicle);
        state.lastWrite = k;
        state.firstReader = state.lastReader = -1;
    }
    for (; reads != readsEnd; ++reads) {
        ObjectState* seen = firstSight(*reads);
        if (!seen)
            continue;
        ObjectState& state = *seen;
        follow(k, state.lastWrite);
        const int cell = static_cast<int>(mReaderCells.size());
        // Filled in place: a cell built aside and copied in is read back whole before its two
        // halves are written, which stalls.
        ReaderCell& added = mReaderCells.emplace_back();
        added.vehicle = k;
        added.next = -1;
        if (state.lastReader >= 0)
            mReaderCells[static_cast<size_t>(state.lastReader)].next = cell;
        else
            state.firstReader = cell;
        state.lastReader = cell;
    }
    return barrier;
}

bool DependentDriving::startPlan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency)
{
    mItems.assign(vehicles.begin(), vehicles.end());
    mEdges.clear();
    mChains = 0;
    mChunkCount = 0;
    if (mItems.empty())
        return false;
    resetObjects(static_cast<size_t>(adjacency.objectCount()));
    mMark.assign(mItems.size(), -1);
    mDepth.assign(mItems.size(), 1);
    return true;
}

int DependentDriving::plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency,
                           const JunctionAdjacency::StepLimit& limit, int helpers,
                           const std::function<void(int)>& announce)
{
    if (!startPlan(vehicles, adjacency))
        return 0;
    const size_t n = mItems.size();
    const JunctionAdjacency::Distances distances = JunctionAdjacency::distancesNow();
    if (helpers > 0 && announce && splitReaches(helpers)) {
        mpPlanAdjacency = &adjacency;
        mPlanLimit = limit;
        mPlanDistances = distances;
        planShared(helpers, announce);
        mpPlanAdjacency = nullptr;
        return finishPlan();
    }
    // The last vehicle whose road was not known: every later vehicle follows it.
    int barrier = -1;
    GVehicle* const* items = mItems.data();
    for (int k = 0; k < static_cast<int>(n); ++k) {
        adjacency.prefetchForPlan(items, static_cast<int>(n), k);
        const bool known = adjacency.reachOf(items[k], limit, distances, mReach);
        barrier = takeReach(k, known, mReach.writes.data(), mReach.writes.data() + mReach.writes.size(),
                            mReach.reads.data(), mReach.reads.data() + mReach.reads.size(), barrier);
    }
    return finishPlan();
}

int DependentDriving::finishPlan()
{
    const size_t n = mItems.size();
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
    // Edges lead from a vehicle to later ones only: the chains behind them, from the list's end.
    mHeight.assign(n, 1);
    for (size_t k = n; k-- > 0;)
        for (int s = mFirstSuccessor[k]; s < mFirstSuccessor[k + 1]; ++s)
            mHeight[k] = std::max(mHeight[k], mHeight[static_cast<size_t>(mSuccessors[static_cast<size_t>(s)])] + 1);
    mChains = *std::max_element(mDepth.begin(), mDepth.end());
    mChainsPlanned += mChains;
    mVehiclesPlanned += static_cast<long long>(n);
    return mChains;
}

bool DependentDriving::splitReaches(int helpers)
{
    const int n = static_cast<int>(mItems.size());
    mChunkBounds.clear();
    helpers = std::min(helpers, std::max(mReachSplit.maxHelpers, 0));
    if (helpers <= 0)
        return false;
    if (mReachSplit.bounds) {
        mChunkBounds = mReachSplit.bounds(n, helpers);
    } else {
        if (n < mReachSplit.minVehicles)
            return false;
        const int chunks = std::min(std::max(n / std::max(mReachSplit.vehiclesPerChunk, 1), 1),
                                    std::max(mReachSplit.chunksPerThread, 1) * (helpers + 1));
        if (chunks < 2)
            return false;
        for (int c = 0; c <= chunks; ++c)
            mChunkBounds.push_back(static_cast<int>(static_cast<long long>(n) * c / chunks));
    }
    mChunkCount = static_cast<int>(mChunkBounds.size()) - 1;
    return mChunkCount >= 1;
}

namespace {
// The reaches of items[0, count) into objects and ends, as TakenReaches keeps them (objects
// appended to); a vehicle for which leave(vehicle) holds is left to the plan (-2). The reach is
// asked with the vehicle's bound taken apart (StepLimit::of, the value the plan of one thread takes
// inside reachOf), and the objects are copied in one resize a vehicle: a second call of the plan's
// reachOf or of the reach's push_back makes the compiler keep them out of line, a call per vehicle
// and object in the plan of one thread.
template <typename Leave>
inline void takeReachRecords(GVehicle* const* items, int count, const JunctionAdjacency& adjacency,
                             const JunctionAdjacency::StepLimit& limit, const JunctionAdjacency::Distances& distances,
                             JunctionAdjacency::Reach& reach, std::vector<int>& objects, int* ends, Leave leave)
{
    for (int i = 0; i < count; ++i) {
        adjacency.prefetchForPlan(items, count, i);
        const bool left = leave(items[i]);
        if (left || !adjacency.reachOf(items[i], limit.of(items[i]), distances, reach)) {
            ends[2 * i] = left ? -2 : -1;
            ends[2 * i + 1] = static_cast<int>(objects.size());
            continue;
        }
        const size_t at = objects.size();
        objects.resize(at + reach.writes.size() + reach.reads.size());
        int* to = objects.data() + at;
        to = std::copy(reach.writes.begin(), reach.writes.end(), to);
        ends[2 * i] = static_cast<int>(to - objects.data());
        to = std::copy(reach.reads.begin(), reach.reads.end(), to);
        ends[2 * i + 1] = static_cast<int>(to - objects.data());
    }
}
} // namespace

void DependentDriving::takeChunk(int c)
{
    if (mChunkStart)
        mChunkStart(c);
    ReachChunk& chunk = mReachChunks[static_cast<size_t>(c)];
    chunk.objects.clear();
    const int first = mChunkBounds[static_cast<size_t>(c)];
    const int count = mChunkBounds[static_cast<size_t>(c) + 1] - first;
    takeReachRecords(mItems.data() + first, count, *mpPlanAdjacency, mPlanLimit, mPlanDistances, chunk.reach,
                     chunk.objects, mReachEnds.data() + 2 * static_cast<size_t>(first),
                     [](GVehicle*) { return false; });
}

void DependentDriving::takeReaches(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency,
                                   const JunctionAdjacency::StepLimit& limit,
                                   const JunctionAdjacency::Distances& distances, TakenReaches& taken)
{
    taken.objects.clear();
    taken.items.assign(vehicles.begin(), vehicles.end());
    taken.ends.resize(2 * static_cast<size_t>(vehicles.size()));
    // A reach reads a neighbour's started flag only for a neighbour on a road the adjacency does
    // not know; such a flag may change before the plan (a vehicle entering or leaving the
    // network in another worker's pass), so such a vehicle's reach is left to the plan.
    takeReachRecords(taken.items.data(), vehicles.size(), adjacency, limit, distances, taken.reach, taken.objects,
                     taken.ends.data(), [&adjacency](GVehicle* vehicle) { return !adjacency.neighboursOnKnownRoads(vehicle); });
}

int DependentDriving::plan(const QList<GVehicle*>& vehicles, const JunctionAdjacency& adjacency,
                           const JunctionAdjacency::StepLimit& limit, const GivenReach* given)
{
    if (!startPlan(vehicles, adjacency))
        return 0;
    const int n = static_cast<int>(mItems.size());
    const JunctionAdjacency::Distances distances = JunctionAdjacency::distancesNow();
    int barrier = -1;
    for (int k = 0; k < n; ++k) {
        const GivenReach& reach = given[k];
        if (k + 4 < n && given[k + 4].objects)
            __builtin_prefetch(given[k + 4].objects + given[k + 4].begin);
        if (reach.objects) {
            const bool known = reach.writesEnd >= 0;
            const int* begin = reach.objects + reach.begin;
            const int* writesEnd = known ? reach.objects + reach.writesEnd : begin;
            barrier = takeReach(k, known, begin, writesEnd, writesEnd, reach.objects + reach.readsEnd, barrier);
            continue;
        }
        // As a chunk asks it (takeReachRecords says why the bound is taken apart).
        const bool known = adjacency.reachOf(mItems[static_cast<size_t>(k)], limit.of(mItems[static_cast<size_t>(k)]),
                                             distances, mReach);
        barrier = takeReach(k, known, mReach.writes.data(), mReach.writes.data() + mReach.writes.size(),
                            mReach.reads.data(), mReach.reads.data() + mReach.reads.size(), barrier);
    }
    return finishPlan();
}

bool DependentDriving::samePlanAs(const DependentDriving& other) const
{
    return mItems == other.mItems && mEdges == other.mEdges && mFirstSuccessor == other.mFirstSuccessor &&
           mSuccessors == other.mSuccessors && mPredecessors == other.mPredecessors && mHeight == other.mHeight &&
           mChains == other.mChains;
}

void DependentDriving::takeChunks(bool helper)
{
    for (int c = mNextChunk.fetch_add(1, std::memory_order_relaxed); c < mChunkCount;
         c = mNextChunk.fetch_add(1, std::memory_order_relaxed)) {
        takeChunk(c);
        mReachChunks[static_cast<size_t>(c)].done.store(true, std::memory_order_release);
        if (helper) {
            // Told under the lock: the planning thread looks at the flag under it before it waits.
            std::lock_guard<std::mutex> guard(mMutex);
            if (mbAwaitingChunk)
                mPlanCondition.notify_all();
        }
    }
}

void DependentDriving::awaitChunk(int c)
{
    std::atomic<bool>& done = mReachChunks[static_cast<size_t>(c)].done;
    while (!done.load(std::memory_order_acquire)) {
        const int next = mNextChunk.fetch_add(1, std::memory_order_relaxed);
        if (next < mChunkCount) {
            takeChunk(next);
            mReachChunks[static_cast<size_t>(next)].done.store(true, std::memory_order_release);
            continue;
        }
        // Every chunk is taken and a helper is still at this one.
        std::unique_lock<std::mutex> lock(mMutex);
        mbAwaitingChunk = true;
        mPlanCondition.wait(lock, [&] { return done.load(std::memory_order_acquire); });
        mbAwaitingChunk = false;
    }
}

void DependentDriving::planShared(int helpers, const std::function<void(int)>& announce)
{
    const size_t n = mItems.size();
    if (mChunkCapacity < mChunkCount) {
        mReachChunks = std::make_unique<ReachChunk[]>(static_cast<size_t>(mChunkCount));
        mChunkCapacity = mChunkCount;
    }
    mReachEnds.resize(2 * n);
    {
        std::lock_guard<std::mutex> guard(mMutex);
        for (int c = 0; c < mChunkCount; ++c)
            mReachChunks[static_cast<size_t>(c)].done.store(false, std::memory_order_relaxed);
        mNextChunk.store(0, std::memory_order_relaxed);
        mbPlanOpen = true;
    }
    // The calling thread takes a chunk too.
    const int called = std::min({helpers, std::max(mReachSplit.maxHelpers, 0), mChunkCount - 1});
    if (called > 0)
        announce(called);
    int barrier = -1;
    for (int c = 0; c < mChunkCount; ++c) {
        awaitChunk(c);
        const ReachChunk& chunk = mReachChunks[static_cast<size_t>(c)];
        const int* objects = chunk.objects.data();
        int begin = 0;
        for (int k = mChunkBounds[static_cast<size_t>(c)]; k < mChunkBounds[static_cast<size_t>(c) + 1]; ++k) {
            const int writesEnd = mReachEnds[2 * static_cast<size_t>(k)];
            const int readsEnd = mReachEnds[2 * static_cast<size_t>(k) + 1];
            const bool known = writesEnd >= 0;
            barrier = takeReach(k, known, objects + begin, objects + (known ? writesEnd : begin),
                                objects + (known ? writesEnd : begin), objects + readsEnd, barrier);
            begin = readsEnd;
        }
    }
    // Every chunk is done; the plan closes once no helper is inside (a helper that comes later
    // finds it closed).
    std::unique_lock<std::mutex> lock(mMutex);
    mbPlanOpen = false;
    mPlanCondition.wait(lock, [this] { return mPlanInside == 0; });
}

int DependentDriving::largestGroup() const
{
    const size_t n = mItems.size();
    if (n == 0)
        return 0;
    // Joined by the edges in either direction: a union of sets, each vehicle's set named by its
    // root, roots halving the paths they are found along.
    std::vector<int> root(n);
    for (size_t k = 0; k < n; ++k)
        root[k] = static_cast<int>(k);
    const auto find = [&root](int k) {
        while (root[static_cast<size_t>(k)] != k) {
            root[static_cast<size_t>(k)] = root[static_cast<size_t>(root[static_cast<size_t>(k)])];
            k = root[static_cast<size_t>(k)];
        }
        return k;
    };
    for (const auto& [from, to] : mEdges)
        root[static_cast<size_t>(find(from))] = find(to);
    std::vector<int> size(n, 0);
    int largest = 0;
    for (size_t k = 0; k < n; ++k)
        largest = std::max(largest, ++size[static_cast<size_t>(find(static_cast<int>(k)))]);
    return largest;
}

int DependentDriving::helpersWanted(int available) const
{
    const int n = static_cast<int>(mItems.size());
    if (available <= 0 || n <= 1)
        return 0;
    const int chains = std::max(mChains, 1);
    if (mWakeRule.byChain && chains * 4 >= n * 3)
        return 0;
    const int byChain = mWakeRule.byChain ? (n + chains - 1) / chains : n;
    const int threads = std::min({available + 1, byChain, n / std::max(mWakeRule.minVehiclesPerThread, 1)});
    return std::max(threads - 1, 0);
}

void DependentDriving::driveInOrder(long batch, bool recordTrace)
{
    for (GVehicle* vehicle : mItems)
        mStep(vehicle, batch, recordTrace);
}

void DependentDriving::driveLatestFirst(long batch, bool recordTrace)
{
    const size_t n = mItems.size();
    std::vector<int> pending(mPredecessors.begin(), mPredecessors.end());
    std::vector<int> ready; // a heap, the latest list position on top
    for (size_t k = 0; k < n; ++k)
        if (pending[k] == 0)
            ready.push_back(static_cast<int>(k));
    std::make_heap(ready.begin(), ready.end());
    while (!ready.empty()) {
        std::pop_heap(ready.begin(), ready.end());
        const int k = ready.back();
        ready.pop_back();
        mStep(mItems[static_cast<size_t>(k)], batch, recordTrace);
        for (int s = mFirstSuccessor[static_cast<size_t>(k)]; s < mFirstSuccessor[static_cast<size_t>(k) + 1]; ++s) {
            const int successor = mSuccessors[static_cast<size_t>(s)];
            if (--pending[static_cast<size_t>(successor)] == 0) {
                ready.push_back(successor);
                std::push_heap(ready.begin(), ready.end());
            }
        }
    }
}

int DependentDriving::open(long batch, bool recordTrace, int wanted, std::function<void(int)> announce)
{
    const size_t n = mItems.size();
    if (mPendingCapacity < n) {
        mPending = std::make_unique<std::atomic<int>[]>(n);
        mPendingCapacity = n;
    }
    std::lock_guard<std::mutex> guard(mMutex);
    mBatch = batch;
    mbRecordTrace = recordTrace;
    mCount = static_cast<int>(n);
    mDone.store(0, std::memory_order_relaxed);
    mReady.clear();
    for (size_t k = 0; k < n; ++k) {
        mPending[k].store(mPredecessors[k], std::memory_order_relaxed);
        if (mPredecessors[k] == 0)
            mReady.push_back(static_cast<int>(k));
    }
    // A heap whose top is the vehicle to take first.
    std::make_heap(mReady.begin(), mReady.end(), [this](int a, int b) { return before(b, a); });
    mbOpen = true;
    mAnnounce = std::move(announce);
    // The calling thread takes one ready vehicle; a helper for each of the others.
    const int now = std::min(wanted, static_cast<int>(mReady.size()) - 1);
    mUncalled = wanted - now;
    mArriving = now;
    return now;
}

void DependentDriving::callHelpers(int count)
{
    std::function<void(int)> announce;
    {
        std::lock_guard<std::mutex> guard(mMutex);
        announce = mAnnounce;
    }
    if (announce)
        announce(count);
}

int DependentDriving::helpersToCall()
{
    const int untaken = static_cast<int>(mReady.size()) - mSleepers - mArriving;
    const int count = std::min(mUncalled, untaken);
    if (count <= 0)
        return 0;
    mUncalled -= count;
    mArriving += count;
    return count;
}

int DependentDriving::takeReady()
{
    std::pop_heap(mReady.begin(), mReady.end(), [this](int a, int b) { return before(b, a); });
    const int k = mReady.back();
    mReady.pop_back();
    return k;
}

int DependentDriving::makeReady(int k, int (&spare)[8], int& spares, std::vector<int>& more)
{
    int next = -1;
    more.clear();
    for (int s = mFirstSuccessor[static_cast<size_t>(k)]; s < mFirstSuccessor[static_cast<size_t>(k) + 1]; ++s) {
        const int successor = mSuccessors[static_cast<size_t>(s)];
        // The last predecessor's decrement sees every earlier one's step (one release sequence).
        if (mPending[static_cast<size_t>(successor)].fetch_sub(1, std::memory_order_acq_rel) != 1)
            continue;
        int left = successor;
        if (next < 0 || before(successor, next))
            std::swap(left, next);
        if (left < 0)
            continue;
        if (spares < 8)
            spare[spares++] = left;
        else
            more.push_back(left);
    }
    return next;
}

void DependentDriving::driveFrom(int k)
{
    // Of k's list, which stays open until k is driven. A vehicle taken from the pool later may be
    // of a list opened since (the manager opens the next once every vehicle of this one is
    // driven): they are taken again with it, under the lock.
    long batch = mBatch;
    bool recordTrace = mbRecordTrace;
    int n = mCount;
    // Vehicles made ready beyond the one this thread goes on with.
    int spare[8];
    std::vector<int> moreSpare;
    // Vehicles driven but not yet counted in mDone: they are counted when the thread next takes
    // the lock, so a chain that goes on on this thread touches no shared counter per vehicle. The
    // list cannot be done before they are counted, and its last vehicle makes none ready, so its
    // thread always counts.
    int uncounted = 0;
    while (k >= 0) {
        mStep(mItems[static_cast<size_t>(k)], batch, recordTrace);
        ++uncounted;
        int spares = 0;
        int next = makeReady(k, spare, spares, moreSpare);
        if (spares > 0 || next < 0) {
            const bool last = mDone.fetch_add(uncounted, std::memory_order_acq_rel) + uncounted == n;
            uncounted = 0;
            bool wakeAll = false;
            int wakeOne = 0;
            int call = 0;
            {
                std::lock_guard<std::mutex> guard(mMutex);
                const auto first = [this](int a, int b) { return before(b, a); };
                for (int i = 0; i < spares; ++i) {
                    mReady.push_back(spare[i]);
                    std::push_heap(mReady.begin(), mReady.end(), first);
                }
                for (int more : moreSpare) {
                    mReady.push_back(more);
                    std::push_heap(mReady.begin(), mReady.end(), first);
                }
                if (next < 0 && !mReady.empty()) {
                    next = takeReady();
                    batch = mBatch;
                    recordTrace = mbRecordTrace;
                    n = mCount;
                }
                // The last vehicle driven wakes everybody (the manager waits for it); otherwise each
                // vehicle left in the pool wakes one sleeper.
                if (last) {
                    wakeAll = mSleepers > 0;
                } else {
                    const int pushed = spares + static_cast<int>(moreSpare.size());
                    wakeOne = std::min({pushed, static_cast<int>(mReady.size()), mSleepers});
                    if (pushed > 0)
                        call = helpersToCall();
                }
            }
            // Told once the lock is let go, so that a woken thread does not at once wait for it. The
            // pool and the count were changed under the lock, so no sleeper can miss them.
            if (wakeAll)
                mCondition.notify_all();
            for (; wakeOne > 0; --wakeOne)
                mCondition.notify_one();
            if (call > 0)
                callHelpers(call);
        }
        k = next;
    }
}

bool DependentDriving::driveWhileReady(std::unique_lock<std::mutex>& lock)
{
    while (!mReady.empty()) {
        const int k = takeReady();
        lock.unlock();
        driveFrom(k);
        lock.lock();
    }
    return !allDriven();
}

void DependentDriving::driveAndClose()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (driveWhileReady(lock)) {
        ++mSleepers;
        mCondition.wait(lock, [&] { return !mReady.empty() || allDriven(); });
        --mSleepers;
    }
    // Every vehicle is driven, so no helper reads the plan any more; helpers still asleep wake to
    // a closed list.
    mbOpen = false;
    mUncalled = 0;
    mAnnounce = nullptr;
}

int DependentDriving::openOwned(long batch, bool recordTrace, int helpers, int wanted, const int* owners,
                                std::function<void(int)> announce)
{
    const size_t n = mItems.size();
    if (mPendingCapacity < n) {
        mPending = std::make_unique<std::atomic<int>[]>(n);
        mPendingCapacity = n;
    }
    const int slotCount = std::min(std::max(helpers + 1, 1), kOwnedQueues);
    std::lock_guard<std::mutex> guard(mMutex);
    mBatch = batch;
    mbRecordTrace = recordTrace;
    mCount = static_cast<int>(n);
    mDone.store(0, std::memory_order_relaxed);
    mReady.clear();
    for (size_t k = 0; k < n; ++k)
        mPending[k].store(mPredecessors[k], std::memory_order_relaxed);
    mOwnedSlots.store(slotCount, std::memory_order_relaxed);
    // Every queue is empty (each vehicle of the last list was taken from it), but a helper may
    // still look at them: they are filled under their locks, after everything a taker reads of the
    // list is set.
    for (int q = 0; q < slotCount; ++q) {
        OwnedQueue& queue = mOwnedQueues[static_cast<size_t>(q)];
        std::lock_guard<std::mutex> queueGuard(queue.lock);
        queue.items.clear();
        queue.head = 0;
        for (size_t k = 0; k < n; ++k) {
            if (mPredecessors[k] != 0)
                continue;
            const int owner = owners[k] >= 0 ? owners[k] % slotCount : 0;
            if (owner == q)
                queue.items.push_back(static_cast<int>(k));
        }
        // The longest chains first, so that the chains that decide when the list is done start early.
        std::sort(queue.items.begin(), queue.items.end(), [this](int a, int b) { return before(a, b); });
        const int count = static_cast<int>(queue.items.size());
        queue.count.store(count, std::memory_order_relaxed);
        mOwnedReady.fetch_add(count, std::memory_order_seq_cst);
    }
    mbOwnedList = true;
    mbOpen = true;
    mAnnounce = std::move(announce);
    mUncalled = 0;
    mArriving = wanted;
    return wanted;
}

int DependentDriving::takeOwned(int slot)
{
    if (mOwnedReady.load(std::memory_order_relaxed) <= 0)
        return -1;
    const int slotCount = mOwnedSlots.load(std::memory_order_relaxed);
    const int own = slot >= 0 ? slot % slotCount : 0;
    for (int i = 0; i < slotCount; ++i) {
        OwnedQueue& queue = mOwnedQueues[static_cast<size_t>((own + i) % slotCount)];
        if (queue.count.load(std::memory_order_relaxed) <= 0)
            continue;
        std::lock_guard<std::mutex> guard(queue.lock);
        if (queue.head >= queue.items.size())
            continue;
        const int k = queue.items[queue.head++];
        queue.count.fetch_sub(1, std::memory_order_relaxed);
        mOwnedReady.fetch_sub(1, std::memory_order_relaxed);
        return k;
    }
    return -1;
}

void DependentDriving::driveOwnedFrom(int k, int slot)
{
    // Of k's list, which stays open until k is driven; set before k was put in its queue.
    const long batch = mBatch;
    const bool recordTrace = mbRecordTrace;
    const int n = mCount;
    int spare[8];
    std::vector<int> moreSpare;
    // Counted in mDone when the chain ends or leaves vehicles to others (as driveFrom counts).
    int uncounted = 0;
    while (k >= 0) {
        mStep(mItems[static_cast<size_t>(k)], batch, recordTrace);
        ++uncounted;
        int spares = 0;
        const int next = makeReady(k, spare, spares, moreSpare);
        const int pushed = spares + static_cast<int>(moreSpare.size());
        if (pushed > 0 || next < 0) {
            const bool last = mDone.fetch_add(uncounted, std::memory_order_acq_rel) + uncounted == n;
            uncounted = 0;
            if (last) {
                // Taken and given back: a sleeper between its look at the count and its sleep
                // holds the mutex.
                { std::lock_guard<std::mutex> guard(mMutex); }
                mCondition.notify_all();
                return;
            }
            if (pushed > 0) {
                const int slotCount = mOwnedSlots.load(std::memory_order_relaxed);
                OwnedQueue& queue = mOwnedQueues[static_cast<size_t>(slot >= 0 ? slot % slotCount : 0)];
                {
                    std::lock_guard<std::mutex> guard(queue.lock);
                    queue.items.insert(queue.items.end(), spare, spare + spares);
                    queue.items.insert(queue.items.end(), moreSpare.begin(), moreSpare.end());
                    queue.count.fetch_add(pushed, std::memory_order_relaxed);
                }
                // A sleeper counts itself before it looks at the ready count, and this thread
                // raised the count before it looks at the sleepers: one of the two sees the other.
                mOwnedReady.fetch_add(pushed, std::memory_order_seq_cst);
                const int sleepers = mOwnedSleepers.load(std::memory_order_seq_cst);
                if (sleepers > 0) {
                    { std::lock_guard<std::mutex> guard(mMutex); }
                    for (int wake = std::min(pushed, sleepers); wake > 0; --wake)
                        mCondition.notify_one();
                }
            }
        }
        k = next;
    }
}

void DependentDriving::driveOwned(int slot)
{
    for (int k = takeOwned(slot); k >= 0; k = takeOwned(slot))
        driveOwnedFrom(k, slot);
}

void DependentDriving::sleepOwned(std::unique_lock<std::mutex>& lock)
{
    mOwnedSleepers.fetch_add(1, std::memory_order_seq_cst);
    mCondition.wait(lock, [&] {
        return mOwnedReady.load(std::memory_order_seq_cst) > 0 || !mbOpen || !mbOwnedList || allDriven();
    });
    mOwnedSleepers.fetch_sub(1, std::memory_order_seq_cst);
}

void DependentDriving::driveOwnedAndClose()
{
    for (;;) {
        driveOwned(0);
        std::unique_lock<std::mutex> lock(mMutex);
        if (allDriven())
            break;
        if (mOwnedReady.load(std::memory_order_seq_cst) <= 0)
            sleepOwned(lock);
    }
    std::lock_guard<std::mutex> guard(mMutex);
    mbOpen = false;
    mbOwnedList = false;
    mUncalled = 0;
    mAnnounce = nullptr;
}

void DependentDriving::help(int slot)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (mbPlanOpen) {
        ++mPlanInside;
        lock.unlock();
        takeChunks(true);
        lock.lock();
        if (--mPlanInside == 0 && !mbPlanOpen)
            mPlanCondition.notify_all();
    }
    if (mArriving > 0)
        --mArriving;
    while (mbOpen) {
        if (mbOwnedList) {
            lock.unlock();
            driveOwned(slot);
            lock.lock();
            if (!mbOpen || allDriven())
                return;
            if (mbOwnedList && mOwnedReady.load(std::memory_order_seq_cst) <= 0)
                sleepOwned(lock);
            continue;
        }
        if (!driveWhileReady(lock))
            return;
        ++mSleepers;
        mCondition.wait(lock, [&] { return !mReady.empty() || !mbOpen || mbOwnedList || allDriven(); });
        --mSleepers;
    }
}
