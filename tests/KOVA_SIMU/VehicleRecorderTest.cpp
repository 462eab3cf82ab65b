// The vehicle recorder on its own, without a vehicle: the samples bounded to the last batches or
// to a time span with one sample per time, whether a batch was recorded, the speeds answered from
// the samples, the standstill counters and the standstill records' count and hand-over.
#include <gtest/gtest.h>

#include <QList>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "KovaSimuGlobals.h"
#include "VehicleRecorder.h"

namespace vehiclerecordertest {

struct Sample
{
    double time;   // ms
    double x;      // px
    double driven; // px
};

// Records one sample (as the per-step recording does: the bound first, then the sample).
void record(VehicleRecorder& recorder, const Sample& s, int batch, double spanMs = -1)
{
    std::unique_lock<VehicleLock> lock(recorder.history().lock());
    if (spanMs >= 0)
        recorder.dropOlderThan(s.time, spanMs);
    else
        recorder.dropBatchesBefore(batch, 5);
    SpeedAndPosition& sample = recorder.sampleAt(s.time);
    sample.mX = s.x;
    sample.mY = 0;
    sample.mDrivDistance = s.driven;
    recorder.markNewest(batch);
}

std::vector<double> times(const VehicleRecorder& recorder)
{
    std::vector<double> out;
    for (int i = 0; i < recorder.history().count(); ++i)
        out.push_back(recorder.history().fromOldest(i).mSimuTime);
    return out;
}

TEST(VehicleRecorderHistory, KeepsTheLastFiveBatchesOrTheTimeSpanAndOneSamplePerTime)
{
    const long inUse = SpeedAndPositionHistory::slotsInUse();
    {
        VehicleRecorder recorder;
        EXPECT_FALSE(recorder.recordedIn(SpeedAndPositionHistory::kNoSample)) << "empty is no batch";
        for (int batch = 1; batch <= 8; ++batch) {
            record(recorder, {batch * 100.0, 0, 0}, batch);
            EXPECT_TRUE(recorder.recordedIn(batch));
            EXPECT_FALSE(recorder.recordedIn(batch - 1));
            EXPECT_EQ(recorder.history().oldest()->mBatchNumber, std::max(1, batch - 4)) << batch;
        }
        EXPECT_EQ(times(recorder), (std::vector<double>{400, 500, 600, 700, 800}));
        // A second sample of the same time is the newest one again.
        record(recorder, {800, 7, 0}, 8);
        EXPECT_EQ(times(recorder), (std::vector<double>{400, 500, 600, 700, 800}));
        EXPECT_DOUBLE_EQ(recorder.history().newest()->mX, 7);

        // Bound by a span instead: everything more than 300 ms before the new sample goes.
        record(recorder, {1000, 0, 0}, 9, 300);
        EXPECT_EQ(times(recorder), (std::vector<double>{700, 800, 1000}));

        recorder.releaseHistory();
        EXPECT_EQ(recorder.history().count(), 0);
        EXPECT_EQ(recorder.history().newest(), nullptr);
        EXPECT_FALSE(recorder.recordedIn(9));
        EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), inUse);
        record(recorder, {1100, 0, 0}, 10);
    }
    EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), inUse) << "the recorder gives its samples back when it goes";
}

// A step drops the oldest sample and records a new one, which then takes the dropped sample's
// slot: the new sample must start as a new one whatever the slot held, and samples dropped several
// at a time must leave the block as it was (none is lost or added while the recorder runs).
TEST(VehicleRecorderHistory, ANewSampleInADroppedSamplesPlaceStartsAsNewAndNoNodeIsLost)
{
    const long inUse = SpeedAndPositionHistory::slotsInUse();
    const SpeedAndPosition fresh;
    {
        VehicleRecorder recorder;
        int expectedCount = 0;
        for (int batch = 1; batch <= 40; ++batch) {
            // Every tenth sample is bounded by a span that drops all but the newest samples.
            const double time = batch * 100.0;
            const bool bySpan = batch % 10 == 0;
            std::unique_lock<VehicleLock> lock(recorder.history().lock());
            if (bySpan)
                recorder.dropOlderThan(time, 150);
            else
                recorder.dropBatchesBefore(batch, 5);
            SpeedAndPosition& sample = recorder.sampleAt(time);
            EXPECT_EQ(sample.mRoadId, fresh.mRoadId) << batch;
            EXPECT_EQ(sample.mLaneId, fresh.mLaneId) << batch;
            EXPECT_EQ(sample.mLaneNumber, fresh.mLaneNumber) << batch;
            EXPECT_EQ(sample.mRandIndex, fresh.mRandIndex) << batch;
            EXPECT_EQ(sample.mStarted, fresh.mStarted) << batch;
            EXPECT_DOUBLE_EQ(sample.mSpeed, fresh.mSpeed) << batch;
            EXPECT_DOUBLE_EQ(sample.mX, fresh.mX) << batch;
            EXPECT_EQ(sample.mToLaneId, fresh.mToLaneId) << batch;
            EXPECT_EQ(sample.mVector3D, fresh.mVector3D) << batch;
            EXPECT_DOUBLE_EQ(sample.mSimuTime, time) << batch;
            // What a step writes into a sample, for the node's next user to find.
            sample.mRoadId = 7;
            sample.mLaneId = 8;
            sample.mLaneNumber = 2;
            sample.mRandIndex = 9;
            sample.mStarted = true;
            sample.mSpeed = 11;
            sample.mX = 12;
            sample.mToLaneId = 13;
            sample.mVector3D = QVector3D(14, 15, 16);
            recorder.markNewest(batch);
            lock.unlock();
            expectedCount = bySpan ? 2 : std::min(expectedCount + 1, 5);
            EXPECT_EQ(recorder.history().count(), expectedCount) << batch;
            // The first block, never grown: a bound of five batches keeps five samples at most.
            EXPECT_EQ(SpeedAndPositionHistory::slotsInUse() - inUse, SpeedAndPositionHistory::kFirstCapacity) << batch;
        }
        // The same time again with a bound that drops the older sample: no new sample takes its node.
        record(recorder, {4000, 0, 0}, 40, 0);
        EXPECT_EQ(recorder.history().count(), 1);
        recorder.releaseHistory();
        EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), inUse) << "the block goes with the samples";
        record(recorder, {5000, 0, 0}, 50);
        record(recorder, {5100, 0, 0}, 56);
        EXPECT_EQ(recorder.history().count(), 1);
    }
    EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), inUse) << "and when the recorder goes";
}

TEST(VehicleRecorderHistory, SpeedsFromTheSamples)
{
    struct Case
    {
        const char* name;
        std::vector<Sample> samples;
        double overLastSecond; // px/s; the current speed (1) where the samples give none
        double over1000;       // px/s, speedOver(1000)
    };
    const std::vector<Case> cases = {
        {"no sample", {}, 1, 1},
        {"one sample", {{500, 3, 3}}, 1, 1},
        // The second form reaches one sample past the interval.
        {"steady", {{500, 0, 0}, {1000, 5, 5}, {1500, 10, 10}, {2000, 20, 20}}, 15, 20.0 / 1.5},
        {"shorter than a second", {{1000, 0, 0}, {1400, 4, 6}}, 10, 15},
        // A sample at time 0 stands for the start: the oldest sample is taken.
        {"from the start", {{0, 0, 0}, {400, 8, 8}}, 20, 20},
        {"same time twice", {{700, 1, 1}, {700, 9, 9}}, 1, 1},
    };
    for (const Case& c : cases) {
        VehicleRecorder recorder;
        int batch = 0;
        for (const Sample& s : c.samples)
            record(recorder, s, ++batch);
        EXPECT_DOUBLE_EQ(recorder.speedOverLastSecond(1), c.overLastSecond) << c.name;
        EXPECT_DOUBLE_EQ(recorder.speedOver(1000, 1), c.over1000) << c.name;
    }
}

// The history's samples against a plain list kept by the same rules (the bound first, then a new
// sample, or the newest one again at the same time): every step of every case must leave the same
// samples in the same order, from either end, and the speeds read from them must agree. The cases
// take the ring round its block several times, grow it while its oldest sample is not in the
// block's first slot, drop several samples at once and empty it.
TEST(VehicleRecorderHistory, TheRingKeepsTheSamplesOfAListThroughWrapsAndGrowth)
{
    struct Step
    {
        int batches;   // steps of this kind, one batch and 100 ms apart
        double spanMs; // < 0: bound by five batches, else by this span
        bool sameTime; // each step at the time of the newest sample (no new sample)
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int capacity; // the block's slots at the end
    };
    const std::vector<Case> cases = {
        {"short of the first block", {{4, -1, false}}, 5},
        {"round the block three times", {{17, -1, false}}, 5},
        {"overwritten while wrapped", {{7, -1, false}, {2, -1, true}, {3, -1, false}}, 5},
        {"grown while wrapped", {{7, -1, false}, {9, 5000, false}}, 20},
        {"grown twice, then bound by batches again", {{8, -1, false}, {23, 5000, false}, {9, -1, false}}, 40},
        {"bound by batches after growth, round the larger block",
         {{6, -1, false}, {5, 5000, false}, {27, -1, false}},
         10},
        {"several dropped at once", {{9, -1, false}, {1, 150, false}, {6, -1, false}}, 5},
        {"emptied by a span of nothing", {{6, -1, false}, {1, 0, false}, {3, 250, false}, {2, -1, false}}, 5},
    };
    struct Ref
    {
        double time;
        double x;
        double driven;
        int batch;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long inUse = SpeedAndPositionHistory::slotsInUse();
        {
            VehicleRecorder recorder;
            std::vector<Ref> list; // oldest first
            int batch = 0;
            double time = 0;
            for (const Step& step : c.steps) {
                for (int k = 0; k < step.batches; ++k) {
                    ++batch;
                    if (!step.sameTime || list.empty())
                        time += 100;
                    // Positions that make every speed distinct: x grows by the batch, the driven
                    // distance by its square.
                    const Ref r{time, 3.0 * batch, 0.5 * batch * batch, batch};
                    if (step.spanMs >= 0)
                        while (!list.empty() && r.time - list.front().time > step.spanMs)
                            list.erase(list.begin());
                    else
                        while (!list.empty() && batch - list.front().batch >= 5)
                            list.erase(list.begin());
                    if (!list.empty() && list.back().time == r.time)
                        list.back() = r;
                    else
                        list.push_back(r);
                    record(recorder, {r.time, r.x, r.driven}, batch, step.spanMs);

                    const SpeedAndPositionHistory& h = recorder.history();
                    const int n = int(list.size());
                    ASSERT_EQ(h.count(), n) << "batch " << batch;
                    ASSERT_GE(h.capacity(), n);
                    for (int i = 0; i < n; ++i) {
                        const Ref& want = list[std::size_t(i)];
                        const SpeedAndPosition& fromOldest = h.fromOldest(i);
                        EXPECT_EQ(fromOldest.mSimuTime, want.time) << "batch " << batch << " sample " << i;
                        EXPECT_EQ(fromOldest.mX, want.x) << "batch " << batch << " sample " << i;
                        EXPECT_EQ(fromOldest.mDrivDistance, want.driven) << "batch " << batch << " sample " << i;
                        EXPECT_EQ(fromOldest.mBatchNumber, want.batch) << "batch " << batch << " sample " << i;
                        EXPECT_EQ(&h.fromNewest(n - 1 - i), &fromOldest) << "batch " << batch << " sample " << i;
                    }
                    EXPECT_EQ(h.oldest(), n ? &h.fromOldest(0) : nullptr);
                    EXPECT_EQ(h.newest(), n ? &h.fromNewest(0) : nullptr);
                    EXPECT_TRUE(recorder.recordedIn(batch));

                    // The speeds, from the list walked newest first.
                    std::size_t back = list.size() - 1;
                    while (back > 0 && r.time - list[back].time < 1000)
                        --back;
                    const Ref& second = list[back].time == 0 ? list.front() : list[back];
                    const double overLastSecond =
                        second.time == r.time ? -1 : std::fabs(r.x - second.x) / ((r.time - second.time) / 1000);
                    EXPECT_DOUBLE_EQ(recorder.speedOverLastSecond(-1), overLastSecond) << "batch " << batch;
                    back = list.size() - 1;
                    while (back > 0 && r.time - list[back].time <= 300 + 0.0001)
                        --back;
                    const Ref& before = list[back];
                    const double over300 = r.time - before.time > 0.0001
                                               ? (r.driven - before.driven) / ((r.time - before.time) / 1000)
                                               : -1;
                    EXPECT_DOUBLE_EQ(recorder.speedOver(300, -1), over300) << "batch " << batch;
                }
            }
            EXPECT_EQ(recorder.history().capacity(), c.capacity);
            EXPECT_EQ(SpeedAndPositionHistory::slotsInUse() - inUse, c.capacity);
        }
        EXPECT_EQ(SpeedAndPositionHistory::slotsInUse(), inUse) << "the block goes with the recorder";
    }
}

TEST(VehicleRecorderStandstills, CountsStopsAndTheTimeStanding)
{
    VehicleRecorder recorder;
    struct Step
    {
        bool standing;
        double zeroSpeed, total, stops;
    };
    const std::vector<Step> steps = {
        {true, 100, 100, 1}, {true, 200, 200, 1}, {false, 0, 200, 1}, {true, 100, 300, 2}, {false, 0, 300, 2},
    };
    for (const Step& s : steps) {
        recorder.countStep(s.standing, 100);
        EXPECT_DOUBLE_EQ(recorder.zeroSpeedInterval(), s.zeroSpeed);
        EXPECT_DOUBLE_EQ(recorder.totalStopTime(), s.total);
        EXPECT_DOUBLE_EQ(recorder.stopCount(), s.stops);
    }
    recorder.resetCounters();
    EXPECT_DOUBLE_EQ(recorder.totalStopTime(), 0);
    EXPECT_DOUBLE_EQ(recorder.stopCount(), 0);
}

TEST(VehicleRecorderStandstills, BegunInAHalfOpenIntervalAndHandedToAVisit)
{
    for (const bool dropNewest : {true, false}) {
        VehicleRecorder recorder;
        EXPECT_EQ(recorder.currentStandstill(), nullptr);
        for (double first : {1000.0, 2000.0, 3000.0}) {
            auto* standstill = new Parking;
            standstill->mFirstTime = first;
            recorder.beginStandstill(standstill);
            EXPECT_EQ(recorder.currentStandstill(), standstill);
        }
        EXPECT_EQ(recorder.standstillsBegunBetween(1000, 3000), 2);
        EXPECT_EQ(recorder.standstillsBegunBetween(3000, 3001), 1);
        EXPECT_EQ(recorder.standstillsBegunBetween(0, 1000), 0);

        QList<Parking> visit;
        recorder.moveStandstillsTo(visit, dropNewest);
        ASSERT_EQ(visit.size(), dropNewest ? 2 : 3);
        EXPECT_DOUBLE_EQ(visit.first().mFirstTime, 1000);
        EXPECT_DOUBLE_EQ(visit.last().mFirstTime, dropNewest ? 2000 : 3000);
        EXPECT_TRUE(recorder.standstills().isEmpty());
        EXPECT_EQ(recorder.standstillsBegunBetween(0, 10000), 0);
    }
}

// The passages lie in one block: across the block's moves as it grows, and after a clear (the
// block is kept for the vehicle's next trip), each record stays in its place with all its
// fields, and the newest one is the one lastPassage() changes.
TEST(VehicleRecorderPassages, KeepEveryRecordInOrderAcrossGrowthAndClear)
{
    VehicleRecorder recorder;
    EXPECT_EQ(recorder.lastPassage(), nullptr);
    for (int trip = 0; trip < 2; ++trip) {
        SCOPED_TRACE(trip);
        recorder.clearPassages();
        const int count = trip == 0 ? 61 : 9;
        for (int i = 0; i < count; ++i) {
            VehiPassingSection p;
            p.mVehicleId = 100 + trip;
            p.mpSection = reinterpret_cast<ISection*>(std::uintptr_t(0x1000 + 16 * i));
            p.mDrivDistanceAtEntry = 10.5 * i;
            p.mOrder = 1000 * i + trip;
            p.mDistInRoadAtEntry = 0.25 * i;
            recorder.addPassage(p);
            VehiPassingSection* last = recorder.lastPassage();
            ASSERT_NE(last, nullptr);
            last->mLeaveTime = 1000 * i + 999;
            last->mDistInRoadAtLeave = 3.0 * i;
        }
        const QVector<VehiPassingSection>& passages = recorder.passages();
        ASSERT_EQ(passages.size(), count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const VehiPassingSection& p = passages.at(i);
            EXPECT_EQ(p.mVehicleId, 100 + trip);
            EXPECT_EQ(p.mpSection, reinterpret_cast<ISection*>(std::uintptr_t(0x1000 + 16 * i)));
            EXPECT_EQ(p.mDrivDistanceAtEntry, 10.5 * i);
            EXPECT_EQ(p.mOrder, 1000 * i + trip);
            EXPECT_EQ(p.mDistInRoadAtEntry, 0.25 * i);
            EXPECT_EQ(p.mLeaveTime, 1000 * i + 999);
            EXPECT_EQ(p.mDistInRoadAtLeave, 3.0 * i);
        }
    }
}

} // namespace vehiclerecordertest
