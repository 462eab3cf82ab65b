// The phase-start record in a run: a vehicle driven by a worker that reads a vehicle of another
// link gets that vehicle's state as it started the batch's workers' phase, all of it from one
// record, however far the other vehicle's own worker has got.
// The plug-in's nextPoint hook takes every step over: each follower's step stamps its state with
// the batch number, and one follower reads the other's record in its own step.
#include <gtest/gtest.h>

#include <QStringList>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "CustomerSimulator.h"
#include "DrivingTestAccess.h"
#include "GLink.h"
#include "GVehicle.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "PhaseStartPart.h"
#include "PlacedVehiclesFixture.h"
#include "SampleNets.h"
#include "SimuRun.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace phase_start_part_test {

// The state a follower's step of batch stamps on it: every field of the record differs from
// batch to batch (speeds in pixels per second).
struct Stamp
{
    double speed;
    double acceleration;
    int tracingType;
    int targetLaneDiff;
    int traceSegmentIndex;
    bool laneChangePhase;
};
Stamp stampOf(long batch)
{
    return {10.0 + double(batch), 0.25 * double(batch), int(batch % 3), int(batch % 4), int(batch % 7), batch % 2 == 1};
}
void stamp(VehicleDriving* d, long batch)
{
    const Stamp s = stampOf(batch);
    d->motion().setSpeed(s.speed);
    d->motion().setAcceleration(s.acceleration);
    d->laneChanger().setTracingType(s.tracingType);
    d->laneChanger().setTargetLaneDiff(s.targetLaneDiff);
    d->laneChanger().setTraceSegment(s.traceSegmentIndex);
    d->laneChanger().setChangePhase(s.laneChangePhase);
}
// The batch whose stamp the record carries, or -1 when its fields come from no one stamp.
long stampIn(const PhaseStartState& r)
{
    const long batch = std::lround(r.speed - 10.0);
    const Stamp s = stampOf(batch);
    const bool whole = r.speed == s.speed && r.acceleration == s.acceleration && r.tracingType == s.tracingType &&
                       r.targetLaneDiff == s.targetLaneDiff && r.traceSegmentIndex == s.traceSegmentIndex &&
                       r.laneChangePhase == s.laneChangePhase;
    return whole ? batch : -1;
}

class ReadingSimulator : public CustomerSimulator
{
public:
    GVehicle* mpReader = nullptr;
    GVehicle* mpRead = nullptr;
    GVehicle* mpReadLeader = nullptr;   // the other vehicle of the read vehicle's link
    GVehicle* mpReaderLeader = nullptr; // the other vehicle of the reader's link
    ISection* mpReadRoad = nullptr;     // the read vehicle's link
    std::atomic<long> mReadStamped{0};  // the batch of the read vehicle's last stamp

    bool nextPoint(IVehicle* vehicle, bool& keepOn) override
    {
        keepOn = true;
        const long batch = phasestart::tDriven.batch;
        if (vehicle == static_cast<IVehicle*>(mpRead) && batch >= 0) {
            checkLinkRecorded(mpRead, mpReadLeader, batch);
            stamp(mpRead->driver(), batch);
            mReadStamped = batch;
        } else if (vehicle == static_cast<IVehicle*>(mpReader) && batch >= 0) {
            checkLinkRecorded(mpReader, mpReaderLeader, batch);
            // Give the other vehicle's worker the time to step it in this batch first (it may be
            // this worker, later in the batch: the wait is bounded).
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
            while (mReadStamped.load() < batch && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            check(batch);
        }
        return true;
    }

    QStringList faults() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mFaults;
    }
    int checked() const { return mChecked; }

private:
    // At the step of a worker's vehicle, the link's worker has taken the record of every vehicle of
    // its link (the leader is stepped by the manager later, and read from no other road here).
    void checkLinkRecorded(GVehicle* stepped, GVehicle* leader, long batch)
    {
        if (DrivingAccess::phaseStart(*stepped->driver()).batch() == batch &&
            DrivingAccess::phaseStart(*leader->driver()).batch() == batch)
            return;
        std::lock_guard<std::mutex> guard(mMutex);
        mFaults.append(
            QStringLiteral("batch %1: a vehicle of the link stepped before the link's records were taken").arg(batch));
    }
    void check(long batch)
    {
        VehicleDriving* read = mpRead->driver();
        // The read first: a record nobody has taken yet is taken by its reader.
        const PhaseStartState seen = DrivingAccess::seenState(*read);
        const PhaseStartState* record = DrivingAccess::phaseStart(*read).toRead();
        QString fault;
        if (!record)
            fault = QStringLiteral("no record of batch %1 to read (record of batch %2)")
                        .arg(batch)
                        .arg(DrivingAccess::phaseStart(*read).batch());
        else if (record->batch != batch)
            fault = QStringLiteral("record of batch %1 read in batch %2").arg(record->batch).arg(batch);
        else if (stampIn(*record) != batch - 1)
            fault = QStringLiteral("batch %1: the record holds stamp %2, not the state of the batch before")
                        .arg(batch)
                        .arg(stampIn(*record));
        else if (stampIn(seen) != batch - 1 || read->currSpeedValue() != stampOf(batch - 1).speed ||
                 read->seenTracingType() != stampOf(batch - 1).tracingType ||
                 read->seenTargetLaneDiff() != stampOf(batch - 1).targetLaneDiff ||
                 read->seenAcceleration() != stampOf(batch - 1).acceleration)
            fault = QStringLiteral("batch %1: the vehicle's readers do not answer from the record").arg(batch);
        else if (record->road != static_cast<const ISection*>(mpReadRoad) || read->seenRoad() != mpReadRoad)
            fault = QStringLiteral("batch %1: the record lost the road the vehicle started on").arg(batch);
        std::lock_guard<std::mutex> guard(mMutex);
        if (!fault.isEmpty())
            mFaults.append(fault);
        ++mChecked;
    }

    mutable std::mutex mMutex;
    QStringList mFaults;
    std::atomic<int> mChecked{0};
};

using PhaseStartPartTest = simutest::PlacedVehiclesFixture<simutest::PluginOf<ReadingSimulator>>;

TEST_F(PhaseStartPartTest, AReaderOnAnotherThreadSeesTheWholeRecordOfOnePass)
{
    // On each link a leader (handed back to the manager) and a follower driven by a worker.
    SimuRun& run = runObject();
    GVehicle* firstLeader = running(mFirst, 1, 50, nullptr);
    GVehicle* reader = running(mFirst, 2, 20, firstLeader);
    GVehicle* secondLeader = running(mSecond, 3, 50, nullptr);
    GVehicle* read = running(mSecond, 4, 20, secondLeader);
    stamp(read->driver(), 0);
    mPlugin.mSimulator.mpReader = reader;
    mPlugin.mSimulator.mpRead = read;
    mPlugin.mSimulator.mpReadLeader = secondLeader;
    mPlugin.mSimulator.mpReaderLeader = firstLeader;
    mPlugin.mSimulator.mpReadRoad = mSecond;
    mConfig.threadCount = 2;
    mConfig.simuTimeInterval = 3;     // 30 batches at accuracy 10
    mConfig.setAcceMultiples(100000); // no pacing pause
    ASSERT_TRUE(run.start());
    run.exec();
    const QStringList faults = mPlugin.mSimulator.faults();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(mPlugin.mSimulator.checked(), 20) << "the reader was stepped in (nearly) every batch";
    // Outside the workers' phase the record is not read: the state as it stands.
    EXPECT_EQ(DrivingAccess::phaseStart(*read->driver()).toRead(), nullptr);
    EXPECT_DOUBLE_EQ(read->driver()->currSpeedValue(), read->driver()->motion().speed());
}

} // namespace phase_start_part_test
