// What a vehicle driven by a worker reads of another vehicle: of one that started the workers'
// phase on another road, its state at the phase's start, however far that vehicle's own worker has
// got; of one on the driven link, or outside a worker's phase, its state as it stands. The record
// is taken once in a batch, by the worker that drives the vehicle's link before it steps it or by
// a worker that reads the vehicle first, never again in that batch.
#include <gtest/gtest.h>

#include <QVector3D>
#include <thread>

#include "DrivingTestAccess.h"
#include "GLink.h"
#include "GVehicle.h"
#include "PhaseStartState.h"
#include "SimuNetFixture.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace phase_start_reads_test {

class PhaseStartReadsTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        ILink* own = net()->createLink3D({QVector3D(0, 0, 0), QVector3D(300, 0, 0)}, 2);
        ILink* next = net()->createLink3D({QVector3D(320, 0, 0), QVector3D(600, 0, 0)}, 2);
        ASSERT_TRUE(own && next);
        mOwn = GLink::iToGLink(own);
        mNext = GLink::iToGLink(next);
        // The vehicles own their records.
        mLeader = pooledVehicle(mNext, new Vehicle(VehicleType()));
        mSameLink = pooledVehicle(mOwn, new Vehicle(VehicleType()));
    }

    // The state a vehicle has at the phase's start (lane change under way to the left) and the
    // state it reaches in its step.
    static void setStart(VehicleDriving* d)
    {
        d->motion().setSpeed(10);
        d->motion().setAcceleration(1.5);
        d->laneChanger().setTracingType(VehicleDriving::ToLeftLane);
        d->laneChanger().setTargetLaneDiff(1);
        d->laneChanger().setChangePhase(true);
        d->laneChanger().setTraceSegment(3);
    }
    static void step(VehicleDriving* d)
    {
        d->motion().setSpeed(12);
        d->motion().setAcceleration(-0.5);
        d->laneChanger().setTracingType(0);
        d->laneChanger().setTargetLaneDiff(0);
        d->laneChanger().setChangePhase(false);
        d->laneChanger().setTraceSegment(0);
    }

    GLink* mOwn = nullptr;
    GLink* mNext = nullptr;
    GVehicle* mLeader = nullptr;
    GVehicle* mSameLink = nullptr;
};

TEST_F(PhaseStartReadsTest, AVehicleOfAnotherRoadIsReadAsItStartedThePhase)
{
    constexpr long kBatch = 7;
    struct Case
    {
        const char* what;
        bool inPhase;     // a worker drives a link
        long recordBatch; // the batch the vehicle's record was taken in
        bool sameLink;    // the vehicle read is on the driven link
        bool fromRecord;
    };
    const Case cases[] = {
        {"another road, record of this batch", true, kBatch, false, true},
        {"the driven link: one worker, link order", true, kBatch, true, false},
        {"record of an earlier batch: not stepped by a worker now", true, kBatch - 1, false, false},
        {"outside a worker's phase", false, kBatch, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GVehicle* read = c.sameLink ? mSameLink : mLeader;
        VehicleDriving* d = read->driver();
        ASSERT_TRUE(d);
        setStart(d);
        DrivingAccess::takePhaseStart(*d, c.recordBatch);
        step(d); // its own worker has stepped it already
        std::unique_ptr<phasestart::LinkScope> scope;
        if (c.inPhase)
            scope = std::make_unique<phasestart::LinkScope>(kBatch, mOwn);
        const double speed = c.fromRecord ? 10 : 12;
        EXPECT_DOUBLE_EQ(d->currSpeedValue(), speed);
        EXPECT_DOUBLE_EQ(read->currSpeed(Default), speed);
        EXPECT_DOUBLE_EQ(read->acce(Default), c.fromRecord ? 1.5 : -0.5);
        EXPECT_EQ(d->tracingType(), c.fromRecord ? int(VehicleDriving::ToLeftLane) : 0);
        EXPECT_EQ(d->differToTargetLaneNumber(), c.fromRecord ? 1 : 0);
        const PhaseStartState seen = DrivingAccess::seenState(*d);
        EXPECT_EQ(seen.laneChangePhase, c.fromRecord);
        EXPECT_EQ(seen.traceSegmentIndex, c.fromRecord ? 3 : 0);
        // The same without the road.
        const PhaseStartState movement = d->seenMovement();
        EXPECT_EQ(movement.road, nullptr);
        EXPECT_DOUBLE_EQ(movement.speed, speed);
        EXPECT_DOUBLE_EQ(movement.acceleration, seen.acceleration);
        EXPECT_EQ(movement.tracingType, seen.tracingType);
        EXPECT_EQ(movement.targetLaneDiff, seen.targetLaneDiff);
        EXPECT_EQ(movement.traceSegmentIndex, seen.traceSegmentIndex);
        EXPECT_EQ(movement.tracePointCount, seen.tracePointCount);
        EXPECT_EQ(movement.laneChangePhase, seen.laneChangePhase);
        EXPECT_EQ(d->seenRoad(), c.sameLink ? static_cast<ISection*>(mOwn) : static_cast<ISection*>(mNext));
    }
}

TEST_F(PhaseStartReadsTest, TheRecordKeepsTheRoadTheVehicleStartedOn)
{
    VehicleDriving* d = mLeader->driver();
    ASSERT_TRUE(d);
    DrivingAccess::takePhaseStart(*d, 3);
    // Moved on in its step; a vehicle of the first link still sees it where it started.
    d->motion().change([&](RoadAndSegmIndex& p) { p.mpRoad = mOwn; });
    {
        const phasestart::LinkScope scope(3, mOwn);
        EXPECT_EQ(d->seenRoad(), static_cast<ISection*>(mNext));
        {
            // A nested scope (another link) ends and gives the outer one back.
            const phasestart::LinkScope inner(3, mNext);
            EXPECT_EQ(d->seenRoad(), static_cast<ISection*>(mOwn));
        }
        EXPECT_EQ(d->seenRoad(), static_cast<ISection*>(mNext));
    }
    EXPECT_EQ(d->seenRoad(), static_cast<ISection*>(mOwn));
}

TEST_F(PhaseStartReadsTest, TheRecordIsTakenOnceInABatchByWhoeverComesFirst)
{
    constexpr long kBatch = 7;
    struct Case
    {
        const char* what;
        bool onReadersLink;   // the vehicle stands on the link the reader drives
        bool ownerTakesFirst; // the link's worker takes it before the read
        bool takesRecords;    // the batch's records are taken in the phase
        bool fromRecord;      // the reads after the step answer from the record
        long recordBatch;     // the record's batch after the reads
    };
    const Case cases[] = {
        {"the link's worker took it before its step", false, true, true, true, kBatch},
        {"a reader of another road took it first, before the step", false, false, true, true, kBatch},
        {"a batch without records: read as it stands, no record taken", false, false, false, false, kBatch - 1},
        {"the reader's own link, not recorded: read as it stands, not recorded by the reader", true, false, true, false,
         kBatch - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GVehicle* read = c.onReadersLink ? mSameLink : mLeader;
        VehicleDriving* d = read->driver();
        ASSERT_TRUE(d);
        // Last batch's record, then the state this batch starts with.
        step(d);
        DrivingAccess::takePhaseStart(*d, kBatch - 1);
        setStart(d);
        const phasestart::LinkScope scope(kBatch, mOwn, c.takesRecords);
        if (c.ownerTakesFirst)
            d->takePhaseStartOnce(kBatch);
        else
            EXPECT_DOUBLE_EQ(d->currSpeedValue(), 10); // nothing stepped it yet
        step(d);
        // A take after the step (the link's worker coming to the link late) keeps the batch's
        // record; the reader's own link has no other worker to come.
        if (c.takesRecords && !c.onReadersLink)
            d->takePhaseStartOnce(kBatch);
        const double speed = c.fromRecord ? 10 : 12;
        EXPECT_DOUBLE_EQ(d->currSpeedValue(), speed);
        EXPECT_DOUBLE_EQ(d->seenAcceleration(), c.fromRecord ? 1.5 : -0.5);
        EXPECT_EQ(d->seenTracingType(), c.fromRecord ? int(VehicleDriving::ToLeftLane) : 0);
        EXPECT_EQ(d->seenTargetLaneDiff(), c.fromRecord ? 1 : 0);
        EXPECT_EQ(DrivingAccess::seenState(*d).traceSegmentIndex, c.fromRecord ? 3 : 0);
        EXPECT_EQ(d->seenRoad(), c.onReadersLink ? static_cast<ISection*>(mOwn) : static_cast<ISection*>(mNext));
        EXPECT_EQ(DrivingAccess::phaseStart(*d).batch(), c.recordBatch);
    }
}

TEST_F(PhaseStartReadsTest, AReaderOnAnotherThreadGetsThePhaseStartWhileTheLinksWorkerSteps)
{
    // Batch after batch the vehicle's worker takes the record and steps the vehicle while a worker
    // of another link reads it: the reader gets the state of the phase's start, whichever of the
    // two threads took the record.
    VehicleDriving* d = mLeader->driver();
    ASSERT_TRUE(d);
    int wrong = 0;
    for (long batch = 1; batch <= 200; ++batch) {
        d->motion().setSpeed(double(batch));
        double seen = -1;
        std::thread reader([&] {
            const phasestart::LinkScope scope(batch, mOwn, true);
            seen = d->currSpeedValue();
        });
        std::thread owner([&] {
            d->takePhaseStartOnce(batch);
            const steppedonthisthread::Scope stepping(d);
            d->motion().setSpeed(double(batch) + 0.5);
        });
        reader.join();
        owner.join();
        if (seen != double(batch))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace phase_start_reads_test
