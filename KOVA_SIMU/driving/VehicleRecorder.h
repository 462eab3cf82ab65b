// What one running vehicle records about its own run: its recent speed-and-position samples, its
// standstill counters and standstill records, the roads it passed and its past traces. Owned by
// the vehicle's VehicleDriving, which hands it once, when the driving is made, the parts a sample
// is taken from (VehicleParts: the vehicle, its record, motion, plug-in part, station ahead,
// lane-change state and following type) and the one question it asks (whether a plug-in hook is due); the
// recorder takes each sub-step's sample from them (recordStep), keeps the samples' ring, bounds
// it, answers the questions asked of the samples and judges from them when a standstill begins and
// goes on.
//
// Thread contract: written only by the thread that steps the vehicle (or while no worker runs:
// set-up, the registry between batches, the tests). The samples are read by other threads (the
// detectors, the 3D hand-over, the online interface, other vehicles' logic) under the history's
// lock, which the stepping thread takes for writing and may leave untaken for its own reads
// (SteppedOnThisThread.h). The standstill records are counted by the queue counters from their own
// thread under the standstill lock. The passages are kept by the registry (the manager's thread)
// while the vehicle is registered and freed at its stop.
//
// Units: positions in scene pixels, speeds in pixels per second, times in ms.
#pragma once
#include <QLineF>
#include <QList>
#include <QVector>
#include <atomic>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <type_traits>

#include "KovaGlobalNumeric.h"
#include "KovaSimuGlobal.h"
#include "KovaSimuGlobals.h"
#include "MotionState.h"
#include "RoadAndSegmIndex.h"
#include "SpeedRules.h"
#include "Trace.h"
#include "VehicleLock.h"
#include "VehicleParts.h"
#include "VehicleRecords.h"

class FollowingChoice;
class GVehicle;
class LaneChanger;
class PluginPart;
class Vehicle;
class VehicleDriving;
class VehicleRecorder;
namespace busstops {
class BusStopProcedure;
}

// A vehicle's recent speed-and-position samples, oldest first, in one block used as a ring (no
// allocation per sample: a step drops the oldest sample and writes the new one in its slot). The
// block grows when a sample more than it holds is kept (a history bounded by time) and is freed
// with the samples. Guarded by its own lock. Only its recorder changes it; a reader takes lock()
// for reading (the stepping thread may leave it untaken). A reference to a sample holds until the
// recorder next changes the history.
class KOVA_SIMU_EXPORT SpeedAndPositionHistory
{
public:
    // newestBatch() when the history holds no sample.
    static constexpr int kNoSample = -1;
    // Slots of a first block: the samples of the last five batches, the usual bound.
    static constexpr int kFirstCapacity = 5;

    SpeedAndPositionHistory() = default;
    ~SpeedAndPositionHistory();
    SpeedAndPositionHistory(const SpeedAndPositionHistory&) = delete;
    SpeedAndPositionHistory& operator=(const SpeedAndPositionHistory&) = delete;

    int count() const { return mCount; }
    bool isEmpty() const { return mCount == 0; }
    // Sample i counted from the oldest (0) or from the newest (0), for 0 <= i < count().
    const SpeedAndPosition& fromOldest(int i) const { return mpSlots[slot(i)]; }
    const SpeedAndPosition& fromNewest(int i) const { return mpSlots[slot(mCount - 1 - i)]; }
    // The oldest and the newest sample; null when there is none.
    const SpeedAndPosition* oldest() const { return mCount ? &mpSlots[mFirst] : nullptr; }
    const SpeedAndPosition* newest() const { return mpNewest; }
    // Samples the block holds before it grows (0 without a block).
    int capacity() const { return mCapacity; }
    // Slots of every history's block together, for the memory checks.
    static long slotsInUse() { return sSlotsInUse.load(std::memory_order_relaxed); }
    VehicleLock& lock() const { return mLock; }
    // Whether the newest sample was recorded in that batch (no lock): asked for every vehicle in
    // every batch.
    bool newestIn(long batch) const
    {
        return mNewestBatch.load(std::memory_order_acquire) == batch && batch != kNoSample;
    }

private:
    friend class VehicleRecorder;
    int slot(int i) const
    {
        const int at = mFirst + i;
        return at < mCapacity ? at : at - mCapacity;
    }
    // Drops every sample and frees the block (takes the lock).
    void releaseAll();
    // Takes the oldest sample off (lock held for writing).
    void dropOldest()
    {
        if (!mCount)
            return;
        mFirst = slot(1);
        if (--mCount == 0) {
            mFirst = 0;
            mpNewest = nullptr;
            mNewestBatch.store(kNoSample, std::memory_order_release);
        }
    }
    // Appends a cleared sample at simuTime (lock held for writing), after the block grew when it
    // was full.
    SpeedAndPosition& append(double simuTime)
    {
        if (mCount == mCapacity)
            grow();
        ++mCount;
        mpNewest = &mpSlots[slot(mCount - 1)];
        SpeedAndPosition* sample = new (mpNewest) SpeedAndPosition();
        sample->mSimuTime = simuTime;
        return *sample;
    }
    // Twice the slots (kFirstCapacity at first), the samples moved to its start oldest first.
    void grow();

    // Samples are built in raw slots, copied bitwise when the block grows, never destroyed.
    static_assert(std::is_trivially_copyable<SpeedAndPosition>::value &&
                      std::is_trivially_destructible<SpeedAndPosition>::value,
                  "plain values only");
    SpeedAndPosition* mpSlots = nullptr; // mCapacity slots, raw storage
    int mCapacity = 0;
    int mFirst = 0; // slot of the oldest sample
    int mCount = 0;
    SpeedAndPosition* mpNewest = nullptr; // the newest sample's slot, null when empty
    // The batch number of the newest sample (kNoSample when empty), written under the lock with
    // every change of the newest sample and read without it.
    std::atomic<int> mNewestBatch{kNoSample};
    mutable VehicleLock mLock;
    static std::atomic<long> sSlotsInUse;
};

// The samples are added on every sub-step: the ring's operations and the recording are inline
// (the ids' look-up, releaseAll and grow are in VehicleRecorder.cpp).
class KOVA_SIMU_EXPORT VehicleRecorder
{
public:
    VehicleRecorder() = default;
    // Frees the standstill records and the samples.
    ~VehicleRecorder()
    {
        qDeleteAll(mlStandstills);
        mHistory.releaseAll();
    }
    VehicleRecorder(const VehicleRecorder&) = delete;
    VehicleRecorder& operator=(const VehicleRecorder&) = delete;

    // What the recorder asks the vehicle.
    class Asks
    {
    public:
        // Whether a hook the plug-in's simulator answers, with the vehicle's steps per call, is
        // due in this batch.
        virtual bool hookDue(int steps) = 0;

    protected:
        ~Asks() = default;
    };
    // Hands the recorder the vehicle's parts a sample is taken from, for the vehicle's whole trip,
    // and its answers: the vehicle's identity (whether this thread steps it), the running vehicle
    // (its batch, whether it started; the plug-in's hooks get it), the record (its random index;
    // null: none), the motion, the plug-in part, the bus stop part (the station ahead bounds the
    // samples by time), the lane-change state (the tracing type) and the following choice (the
    // following type). Both must outlive the recorder.
    void bind(const VehicleParts& parts, Asks& asks)
    {
        mSight = Sight(parts);
        mpAsks = &asks;
    }
    void bind(const VehicleParts&&, Asks&) = delete;

    // The sample of a sub-step at simuTime (ms), on the thread that steps the vehicle: bounded by
    // the plug-in's window (at least 5 s) when it gives one, by a second at a station ahead, else
    // by the last batches; the plug-in's direction when it gives vectors; then the standstill
    // counters by the step's length.
    void recordStep(double simuTime);
    // The speed (px/s) over the last second of samples with overLastSecond, else the current one;
    // a result of 0 falls back on the current speed above 0.0001. For any thread (another takes
    // the history's lock).
    double recentSpeed(bool overLastSecond) const;
    // The distance driven over the last intervalMs of samples by the time between (speedOver),
    // for any thread.
    double speedOverInterval(double intervalMs) const;

    // --- The speed-and-position samples ---
    const SpeedAndPositionHistory& history() const { return mHistory; }
    // Whether the vehicle recorded a sample in that batch, i.e. was stepped in it (no lock).
    bool recordedIn(long batch) const { return mHistory.newestIn(batch); }
    // Frees every sample (takes the lock), and forgets the kept identifiers.
    void releaseHistory()
    {
        mHistory.releaseAll();
        mIds = SampleIds();
    }

    // What a sample records of its road and lane (see SpeedAndPosition), found for a road, lane
    // connector and lane number. A vehicle records many samples on one lane, and while it drives
    // the roads and lanes keep their ids: the stepping thread keeps the last ones found and
    // looks them up again only when one of the three changes (forgotten with the samples, so a
    // vehicle that starts again in another run finds them anew).
    struct SampleIds
    {
        const void* road = nullptr; // the key: null keeps nothing
        const void* laneConnector = nullptr;
        int laneNumber = 0;
        int sampleLaneNumber = -1;
        long roadId = 0;
        long laneId = 0;
        long toLaneId = 0;
        char roadKind = 'l';
    };
    const SampleIds* keptIds(const void* road, const void* laneConnector, int laneNumber) const
    {
        return road && mIds.road == road && mIds.laneConnector == laneConnector && mIds.laneNumber == laneNumber
                   ? &mIds
                   : nullptr;
    }
    void keepIds(const SampleIds& ids) { mIds = ids; }
    // The ids of the road and lane of at looked up anew (VehicleRecorder.cpp), kept and answered.
    const SampleIds& findIds(const RoadAndSegmIndex& at, int laneNumber);

    // What one sample records of the vehicle beside its position (see SpeedAndPosition).
    struct SampleState
    {
        bool started;
        int tracingType, followingType;
        long randIndex;
    };
    // Records the sample of simuTime in batch under the history's lock held for writing: the bound
    // first (with a window of windowSeconds, the samples more than two windows older than
    // simuTime; without one, 0, those of batches at least 5 before batch), then the sample of
    // simuTime (the newest one again when it is of the same time) with the ids of the road and lane
    // of at (none without a road: those of the sample before stay), the motion as it stands and
    // the state. The position and motion are the stepping thread's own (read as they stand).
    // Inline: every sub-step of every vehicle records a sample.
    void record(double simuTime, int batch, int windowSeconds, const RoadAndSegmIndex& at, const MotionState& motion,
                const SampleState& state)
    {
        std::unique_lock<VehicleLock> lock(mHistory.mLock);
        if (windowSeconds > 0)
            dropOlderThan(simuTime, 2000.0 * windowSeconds);
        else
            dropBatchesBefore(batch, 5);
        SpeedAndPosition& sample = sampleAt(simuTime);
        // The sample's road, lane or lane connector (kept from the sample before while they are
        // the same), and position.
        if (at.mpRoad) {
            const int laneNumber = motion.laneNumber();
            const SampleIds* kept = keptIds(at.mpRoad, at.mpLaneConnector, laneNumber);
            const SampleIds& ids = kept ? *kept : findIds(at, laneNumber);
            sample.mRoadId = ids.roadId;
            sample.mRoadKind = ids.roadKind;
            sample.mLaneId = ids.laneId;
            sample.mToLaneId = ids.toLaneId;
            sample.mLaneNumber = ids.sampleLaneNumber;
        }
        sample.mStarted = state.started;
        sample.mSpeed = motion.speed();
        sample.mAcce = motion.acceleration();
        sample.mAngle = motion.angle();
        sample.mAngle2 = motion.directionAngle();
        sample.mDriving = qint64(motion.slopeAngle());
        sample.mZ = motion.height3D();
        sample.mX = motion.x();
        sample.mY = motion.y();
        sample.mPosZ = motion.z();
        sample.mDistInRoad = motion.distanceInRoad();
        sample.mDrivDistance = motion.drivenDistance();
        sample.mTracingType = state.tracingType;
        sample.mFollowingType = state.followingType;
        sample.mRandIndex = state.randIndex;
        markNewest(batch);
    }
    // Sets the plug-in's direction of the newest sample (takes the lock for writing).
    void setNewestVector3D(const QVector3D& direction)
    {
        std::unique_lock<VehicleLock> lock(mHistory.mLock);
        if (mHistory.mpNewest)
            mHistory.mpNewest->mVector3D = direction;
    }

    // Recording one sample, under the history's lock held for writing by the caller
    // (history().lock()): the bound first (samples older than spanMs before simuTime, or of
    // batches at least batches before batch), then the sample of simuTime (the newest one again
    // when it is of the same time, else a new cleared one), then markNewest once it is filled.
    void dropOlderThan(double simuTime, double spanMs)
    {
        while (mHistory.mCount && simuTime - mHistory.oldest()->mSimuTime > spanMs)
            mHistory.dropOldest();
    }
    void dropBatchesBefore(int batch, int batches)
    {
        while (mHistory.mCount && batch - mHistory.oldest()->mBatchNumber >= batches)
            mHistory.dropOldest();
    }
    SpeedAndPosition& sampleAt(double simuTime)
    {
        if (!mHistory.mpNewest || !sameTime(mHistory.mpNewest->mSimuTime, simuTime))
            return mHistory.append(simuTime);
        return *mHistory.mpNewest;
    }
    void markNewest(int batch)
    {
        mHistory.mpNewest->mBatchNumber = batch;
        mHistory.mNewestBatch.store(batch, std::memory_order_release);
    }
    // Sets the height of the newest sample (takes the lock for reading: only that field changes).
    void setNewestHeight(double z)
    {
        std::shared_lock<VehicleLock> lock(mHistory.mLock);
        if (mHistory.mpNewest)
            mHistory.mpNewest->mZ = z;
    }

    // Questions of the samples alone (the caller holds the lock for reading, or steps the vehicle).
    // The straight-line speed between the newest sample and the newest one at least a second older
    // than it (the oldest sample when there is none, or when that one is of time 0); current
    // without samples or without time between the two.
    double speedOverLastSecond(double current) const
    {
        const int n = mHistory.count();
        if (!n)
            return current;
        const SpeedAndPosition& newest = mHistory.fromNewest(0);
        const double t1 = newest.mSimuTime;
        int back = 0;
        while (back + 1 < n && t1 - mHistory.fromNewest(back).mSimuTime < 1000)
            ++back;
        const SpeedAndPosition* older = &mHistory.fromNewest(back);
        if (sameTime(older->mSimuTime, 0))
            older = mHistory.oldest();
        const double t0 = older->mSimuTime;
        if (sameTime(t1, t0))
            return current;
        const QPointF p1(newest.mX, newest.mY);
        const QPointF p0(older->mX, older->mY);
        return QLineF(p0, p1).length() / ((t1 - t0) / 1000);
    }
    // The distance driven between the newest sample and the newest one more than intervalMs older
    // than it (the oldest sample when there is none), over the time between them; current without
    // samples or without time between the two.
    double speedOver(double intervalMs, double current) const
    {
        const int n = mHistory.count();
        if (!n)
            return current;
        const SpeedAndPosition& newest = mHistory.fromNewest(0);
        const double t1 = newest.mSimuTime;
        int back = 0;
        while (back + 1 < n && t1 - mHistory.fromNewest(back).mSimuTime <= intervalMs + 0.0001)
            ++back;
        const SpeedAndPosition& older = mHistory.fromNewest(back);
        const double t0 = older.mSimuTime;
        if (t1 - t0 > 0.0001)
            return (newest.mDrivDistance - older.mDrivDistance) / ((t1 - t0) / 1000);
        return current;
    }

    // --- Standstill counters ---
    // Counts a step of stepMs: standing adds it to the standstill time and to the time of the
    // present standstill (a new standstill counts one stop); moving ends the present standstill.
    void countStep(bool standing, double stepMs)
    {
        if (standing) {
            if (mrZeroSpeedInterval == 0)
                mrStopCount += 1;
            mrTotalStopTime += stepMs;
            mrZeroSpeedInterval += stepMs;
        } else {
            mrZeroSpeedInterval = 0;
        }
    }
    // Time since the vehicle came to a standstill (0 while it moves), the total standstill time
    // (ms) and the number of stops.
    double zeroSpeedInterval() const { return mrZeroSpeedInterval; }
    double totalStopTime() const { return mrTotalStopTime; }
    double stopCount() const { return mrStopCount; }
    // Start values of a new run of the vehicle.
    void resetCounters()
    {
        mrZeroSpeedInterval = 0;
        mrTotalStopTime = 0;
        mrStopCount = 0;
    }

    // --- Standstill judgements over the samples (inline below: a sub-step asks them) ---
    // The newest sample judged against the present standstill: Extended when the standstill goes
    // on (extended in place), Began when a new one is recognised (appended), else Moving. scale:
    // metres per pixel. stepping: the caller is the thread that steps the vehicle (it reads the
    // history without its lock).
    enum class Standstill { Moving, Extended, Began };
    Standstill judgeStandstill(double scale, bool stepping);
    // Only the recognition of a new standstill (appended when recognised; true then).
    bool judgeNewStandstill(double scale, bool stepping);
    // 1 when the speed rose strictly over the newest count samples, -1 when it fell, else 0.
    int speedTrend(int count, bool stepping) const;

    // --- Standstill records (owned, oldest first) ---
    // Read by the stepping thread without the lock (it is their only writer).
    const QList<Parking*>& standstills() const { return mlStandstills; }
    // The present standstill, which the stepping thread extends in place; null without one.
    Parking* currentStandstill() const { return mlStandstills.isEmpty() ? nullptr : mlStandstills.last(); }
    // Appends a standstill, which the recorder then owns (under the standstill lock).
    void beginStandstill(Parking* standstill)
    {
        std::lock_guard<VehicleLock> guard(mStandstillLock);
        mlStandstills.append(standstill);
    }
    // The number of standstills begun at fromMs or later and before toMs (under the lock: the
    // queue counters ask from their own thread).
    int standstillsBegunBetween(double fromMs, double toMs) const
    {
        std::lock_guard<VehicleLock> guard(mStandstillLock);
        int count = 0;
        for (const Parking* standstill : mlStandstills)
            if (standstill && standstill->mFirstTime >= fromMs && standstill->mFirstTime < toMs)
                ++count;
        return count;
    }
    // Hands copies of the standstills to a bus stop visit (less the newest one with dropNewest: the
    // stop at the station itself) and frees them, under the lock.
    void moveStandstillsTo(QList<Parking>& to, bool dropNewest)
    {
        std::lock_guard<VehicleLock> guard(mStandstillLock);
        if (dropNewest && !mlStandstills.isEmpty())
            delete mlStandstills.takeLast();
        for (const Parking* standstill : mlStandstills)
            if (standstill)
                to.append(*standstill);
        qDeleteAll(mlStandstills);
        mlStandstills.clear();
    }

    // Frees the samples and the standstill records of a vehicle that left the network, for the
    // minutes it waits before it goes back to its pool: nothing reads them once no lane list
    // hands the vehicle to a reader. The standstill counters stay. Afterwards the history is
    // empty and no standstill begins at any time, as for a vehicle that has not started.
    void releaseFinishedRecords()
    {
        if (mHistory.capacity())
            releaseHistory();
        std::lock_guard<VehicleLock> guard(mStandstillLock);
        if (mlStandstills.isEmpty())
            return;
        qDeleteAll(mlStandstills);
        QList<Parking*>().swap(mlStandstills);
    }

    // --- Roads passed (kept by the registry, oldest first) ---
    const QVector<VehiPassingSection>& passages() const { return mlPassages; }
    // The newest passage, for its leave values; null without one. Valid until the next
    // addPassage (the records lie in one block).
    VehiPassingSection* lastPassage() { return mlPassages.isEmpty() ? nullptr : &mlPassages.last(); }
    void addPassage(const VehiPassingSection& passage) { mlPassages.append(passage); }
    void clearPassages() { mlPassages.clear(); }
    // Frees the records and their block, at the vehicle's stop: only the registry reads them, and
    // only the newest one, while the vehicle is registered (it leaves the registry at its stop).
    // A finished vehicle waits some minutes before it goes back to its pool; its block would be
    // held that long for nothing.
    void releasePassages() { QVector<VehiPassingSection>().swap(mlPassages); }

private:
    static bool sameTime(double a, double b) { return KOVA_GLOBAL::isEqual(a, b); }
    bool stepping() const;

    SpeedAndPositionHistory mHistory;
    SampleIds mIds;                 // the stepping thread's
    double mrZeroSpeedInterval = 0; // ms since the vehicle came to a standstill
    double mrTotalStopTime = 0;     // ms
    double mrStopCount = 0;
    QList<Parking*> mlStandstills;
    mutable VehicleLock mStandstillLock; // held for a list change or a count over the list
    QVector<VehiPassingSection> mlPassages; // contiguous: a list would give each record a heap node
    // The vehicle's parts as the recorder has them (see bind).
    class Sight
    {
    public:
        Sight() = default;
        explicit Sight(const VehicleParts& parts) : mpParts(&parts) {}
        const VehicleDriving* driving() const { return mpParts->driving; }
        GVehicle* vehicle() const { return mpParts->running; }
        const Vehicle* record() const { return mpParts->record; }
        const MotionState& motion() const { return *mpParts->motion; }
        const PluginPart& plugin() const { return *mpParts->plugin; }
        const busstops::BusStopProcedure& busStop() const { return *mpParts->busStop; }
        const LaneChanger& change() const { return *mpParts->change; }
        const FollowingChoice& following() const { return *mpParts->following; }

    private:
        const VehicleParts* mpParts = nullptr;
    };

    Sight mSight;
    Asks* mpAsks = nullptr;
};

namespace vehiclerecorder {

// The history walked newest first for the standstill judgements (x, y in px, time in ms): sample i
// is the one i places behind the newest, and a judgement that stops early reads no older sample
// (a standing vehicle's standstill that goes on reads the newest alone). The caller holds the
// history's lock for reading (or is the stepping thread) while it walks.
class HistoryWalk
{
public:
    explicit HistoryWalk(const SpeedAndPositionHistory& history) : mHistory(history) {}
    SpeedRules::Sample operator()(int i) const
    {
        const SpeedAndPosition& e = mHistory.fromNewest(i);
        return {e.mSimuTime, e.mX, e.mY};
    }

private:
    const SpeedAndPositionHistory& mHistory;
};

inline std::shared_lock<VehicleLock> readLockUnless(bool stepping, VehicleLock& lock)
{
    if (stepping)
        return std::shared_lock<VehicleLock>(lock, std::defer_lock);
    return std::shared_lock<VehicleLock>(lock);
}

inline Parking* newStandstill(const SpeedRules::Standstill& begun)
{
    Parking* parking = new Parking;
    parking->mFirstPos = QPointF(begun.startX, begun.startY);
    parking->mFirstTime = begun.startTime;
    parking->mLastPos = QPointF(begun.endX, begun.endY);
    parking->mLastTime = begun.endTime;
    return parking;
}

} // namespace vehiclerecorder

inline VehicleRecorder::Standstill VehicleRecorder::judgeStandstill(double scale, bool stepping)
{
    SpeedRules::Standstill last{};
    Parking* current = currentStandstill();
    if (current)
        last = {current->mFirstPos.x(), current->mFirstPos.y(), current->mFirstTime,
                current->mLastPos.x(),  current->mLastPos.y(),  current->mLastTime};
    SpeedRules::Standstill begun{};
    SpeedRules::StandstillResult result;
    {
        const auto lock = vehiclerecorder::readLockUnless(stepping, mHistory.lock());
        result = SpeedRules::judgeStandstillIn(mHistory.count(), vehiclerecorder::HistoryWalk(mHistory), current ? &last : nullptr,
                                               1 / 3.6 / scale, 0.1 / 3.6 / scale, begun);
    }
    switch (result) {
    case SpeedRules::StandstillResult::Extended:
        current->mLastPos = QPointF(last.endX, last.endY);
        current->mLastTime = last.endTime;
        return Standstill::Extended;
    case SpeedRules::StandstillResult::Began:
        beginStandstill(vehiclerecorder::newStandstill(begun));
        return Standstill::Began;
    case SpeedRules::StandstillResult::Moving:
        break;
    }
    return Standstill::Moving;
}

inline bool VehicleRecorder::judgeNewStandstill(double scale, bool stepping)
{
    SpeedRules::Standstill begun{};
    bool began;
    {
        const auto lock = vehiclerecorder::readLockUnless(stepping, mHistory.lock());
        began = SpeedRules::newStandstillIn(mHistory.count(), vehiclerecorder::HistoryWalk(mHistory), 1 / 3.6 / scale,
                                            0.1 / 3.6 / scale, begun);
    }
    if (began)
        beginStandstill(vehiclerecorder::newStandstill(begun));
    return began;
}

inline int VehicleRecorder::speedTrend(int count, bool stepping) const
{
    if (count <= 1)
        return 0;
    QVector<double> speeds;
    {
        const auto lock = vehiclerecorder::readLockUnless(stepping, mHistory.lock());
        if (mHistory.count() < count)
            return 0;
        for (int i = 0; i < count; ++i)
            speeds.append(mHistory.fromNewest(i).mSpeed);
    }
    return SpeedRules::speedTrend(speeds, count);
}
