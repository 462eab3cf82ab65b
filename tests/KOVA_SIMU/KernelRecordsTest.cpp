// The kernel's plain records and pools: vehicle records draw one deviation for all their sizes
// and speeds, neighbour records start empty with far gaps, paths measure their segments, speed
// samples start with a free road ahead, and pooled nodes are reused last in, first out.
#include <gtest/gtest.h>

#include <cmath>

#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "NeighborVehicle.h"
#include "NetworkSettings.h"
#include "RandomNumber.h"
#include "RandomNumberManager.h"
#include "RunContext.h"
#include "SimuNetFixture.h"
#include "Trace.h"
#include "Vehicle.h"
#include "VehicleRecords.h"

namespace kernel_records_test {

// The cases share one sample vehicle type and build their records directly, without running a
// simulation. Several of them change global state (the scale, the id counter), so each sets what
// it depends on before it constructs anything.
class KernelRecordsTest : public simutest::SimuNetFixture
{
protected:
    // Each mean plus its full spread stays below the matching limit: 72 + 18 = 90 under 108, 3 + 1
    // under 5, 4 + 2 under 8. A deviation of 100 percent therefore never meets the limit, and the
    // deviation can be worked back from the drawn values. Speeds are in km/h.
    static VehicleType sampleType()
    {
        VehicleType type;
        type.vehicleTypeCode = 1;
        type.Length = 5;
        type.lengthSD = 1;
        type.width = 2;
        type.widthSD = 0.4;
        type.avgSpeed = 72;
        type.speedSD = 18;
        type.maxSpeed = 108;
        type.avgAcce = 3;
        type.acceSD = 1;
        type.maxAcce = 5;
        type.avgDece = 4;
        type.deceSD = 2;
        type.maxDece = 8;
        return type;
    }
};

TEST_F(KernelRecordsTest, ConsecutiveRecordsTakeConsecutiveIdsAndCursors)
{
    // The counter is static and is raised before it is given out, so 41 makes the next id 42. This
    // case leaves it at 44 while the last case expects 0, so the value must not carry over from
    // one case to the next.
    Vehicle::generId = 41;
    const Vehicle first(sampleType());
    const Vehicle second(sampleType());
    EXPECT_EQ(first.mId, 42);
    EXPECT_EQ(second.mId, 43);
    // Each record's cursor started at its id and moved on by its two draws.
    EXPECT_EQ(first.mRandIndex, 42 + 2);
    EXPECT_EQ(second.mRandIndex, 43 + 2);
    // A given cursor replaces the id only as the starting point of the draws: the id still counts
    // on to 44, and two draws from 500 end at 502.
    const Vehicle atCursor(sampleType(), 500);
    EXPECT_EQ(atCursor.mId, 44);
    EXPECT_EQ(atCursor.mRandIndex, 502);
    EXPECT_EQ(atCursor.mValid, 1);
    EXPECT_FALSE(atCursor.mColor.isValid());
    EXPECT_TRUE(atCursor.mDrivingStyle.isEmpty());
}

// At two scales and several cursors: the limits never deviate, and one deviation (a percentage of
// each spread, within plus or minus 100) serves every drawn quantity.
TEST_F(KernelRecordsTest, OneDeviationServesEveryDrawnQuantity)
{
    const VehicleType type = sampleType();
    for (double scale : {1.0, 2.5}) {
        setScale(scale);
        for (long cursor : {0L, 7L, 1234L, 99998L}) {
            const Vehicle v(type, cursor);
            SCOPED_TRACE(QStringLiteral("scale %1 cursor %2").arg(scale).arg(cursor).toStdString());
            // Kilometres an hour become scene units a second: 108 / 3.6 = 30 m/s, which is 12 at
            // scale 2.5.
            EXPECT_DOUBLE_EQ(v.mMaxSpeed, 108 / 3.6 / scale);
            EXPECT_DOUBLE_EQ(v.mMaxAcce, 5 / scale);
            EXPECT_DOUBLE_EQ(v.mMaxDece, 8 / scale);
            // Solves the drawn length for its deviation. At scale 2.5 a length of 2.2 units is 5.5
            // m, 0.5 over the mean with a spread of 1, so d is 50. The other quantities must give
            // the same d, within rounding.
            const double d = (v.mLength * scale - type.Length) / type.lengthSD * 100;
            EXPECT_LE(std::abs(d), 100 + 1e-9);
            EXPECT_NEAR((v.mWidth * scale - type.width) / type.widthSD * 100, d, 1e-9);
            EXPECT_NEAR((v.mDesirSpeed * 3.6 * scale - type.avgSpeed) / type.speedSD * 100, d, 1e-9);
            EXPECT_NEAR((v.mDesirAcce * scale - type.avgAcce) / type.acceSD * 100, d, 1e-9);
            EXPECT_NEAR((v.mDesirDece * scale - type.avgDece) / type.deceSD * 100, d, 1e-9);
        }
    }
}

// A cursor whose first draw is a multiple of 101 gives a deviation of 0: the mean vehicle.
TEST_F(KernelRecordsTest, ADrawOfZeroGivesTheMeanVehicle)
{
    RandomNumber* source = gRandomNumberManager.mpVehiBaseInfoRandom;
    ASSERT_TRUE(source);
    long found = -1;
    for (long i = 0; i < 5000 && found < 0; ++i) {
        // The draw gets a copy, so i remains the starting cursor even if rand() moves its argument
        // on.
        long cursor = i;
        if (source->rand(cursor) % 101 == 0)
            found = i;
    }
    // Without a hit, found would still be -1 and would go to the record below as its cursor.
    ASSERT_GE(found, 0);
    setScale(2);
    const VehicleType type = sampleType();
    const Vehicle v(type, found);
    EXPECT_DOUBLE_EQ(v.mLength, type.Length / 2);
    EXPECT_DOUBLE_EQ(v.mWidth, type.width / 2);
    // With no deviation the spread drops out: 72 / 3.6 = 20 m/s, or 10 units a second at scale 2.
    EXPECT_DOUBLE_EQ(v.mDesirSpeed, type.avgSpeed / 3.6 / 2);
    EXPECT_DOUBLE_EQ(v.mDesirAcce, type.avgAcce / 2);
    EXPECT_DOUBLE_EQ(v.mDesirDece, type.avgDece / 2);
}

TEST_F(KernelRecordsTest, NeighbourRecordsStartWithoutNeighboursAndFarGaps)
{
    setScale(2);
    NeighborVehicle n;
    // Dirty values first, so that init() has something to overwrite and the constructor's own
    // defaults cannot pass for its work.
    n.mDistFront = 1;
    // Only a non-null value is needed here; the pointer is never dereferenced.
    n.mpFront = reinterpret_cast<GVehicle*>(&n);
    n.init();
    EXPECT_EQ(n.mpFront, nullptr);
    EXPECT_EQ(n.mpRRear, nullptr);
    EXPECT_DOUBLE_EQ(n.mDistFront, 500);
    EXPECT_DOUBLE_EQ(n.mDistRear, 500);
    EXPECT_DOUBLE_EQ(n.mDistLRear, 500);
    EXPECT_DOUBLE_EQ(n.mHeadwayFront, 3600);
    EXPECT_DOUBLE_EQ(n.mHeadwayRear, 3600);
    EXPECT_DOUBLE_EQ(n.mSpeedFront, 75);
    EXPECT_DOUBLE_EQ(n.mSpeedLFront, 1000 / 3.6 / 2);
    EXPECT_DOUBLE_EQ(n.mSpeedRear, 0);

    // No init() call here: construction alone must leave the record in its starting state.
    const VirtualNeighborVehicle v;
    EXPECT_DOUBLE_EQ(v.mDistRFront, 500);
    // 150 km/h at scale 2 is about 20.83 units a second.
    EXPECT_DOUBLE_EQ(v.mSpeedFront, 150 / 3.6 / 2);
    EXPECT_DOUBLE_EQ(v.mSpeedRFront, 150 / 3.6 / 2);
}

TEST_F(KernelRecordsTest, PathLengthSumsItsSegments)
{
    struct Case
    {
        QList<QPointF> points;
        double length;
        int segments;
    };
    // No points and a single point both give no segment. The last path is a 3-4-5 diagonal and
    // then 6 straight up, 5 + 6 = 11.
    const Case cases[] = {
        {{}, 0, 0},
        {{QPointF(1, 1)}, 0, 0},
        {{QPointF(0, 0), QPointF(3, 4), QPointF(3, 10)}, 11, 2},
    };
    for (const Case& c : cases) {
        Trace trace;
        // Stale lengths of an earlier path, which the new count must replace.
        trace.lay(Trace::LaneChange, {QPointF(0, 0), QPointF(99, 0), QPointF(99, 99), QPointF(0, 99)}, 0, 0);
        trace.lay(Trace::LaneChange, c.points, 0, 0);
        // The length is read before and after calcLength(), so a recount that added to the old sum
        // would show 22 instead of 11.
        EXPECT_DOUBLE_EQ(trace.length(), c.length);
        EXPECT_DOUBLE_EQ(trace.calcLength(), c.length);
        EXPECT_DOUBLE_EQ(trace.length(), c.length);
        EXPECT_EQ(trace.segmentLengths().size(), c.segments);
    }
}

TEST_F(KernelRecordsTest, ResettingAPathKeepsOnlyTheSecondOwnerIndex)
{
    Trace trace;
    // Everything up to init() moves the path away from its starting state, so that each
    // expectation below tests a real reset.
    trace.lay(Trace::OutOfBusStation, {QPointF(0, 0), QPointF(1, 0)}, 3, 4);
    trace.levelAt(1);
    trace.setOwnerIndex1(5);
    trace.setOwnerIndex2(6);
    trace.setVertPoint(QPointF(2, 2));
    trace.setObject(std::make_unique<TraceObject>());
    trace.init();
    EXPECT_EQ(trace.startSegment(), 0);
    EXPECT_EQ(trace.targetSegment(), 0);
    EXPECT_EQ(trace.kind(), Trace::LaneChange);
    EXPECT_EQ(trace.ownerIndex1(), -1);
    // The one value that survives init(): a caller reusing a path must set this index itself if
    // the old one no longer applies.
    EXPECT_EQ(trace.ownerIndex2(), 6);
    EXPECT_DOUBLE_EQ(trace.length(), 0);
    EXPECT_TRUE(trace.points().isEmpty());
    EXPECT_TRUE(trace.points3D().isEmpty());
    EXPECT_TRUE(trace.segmentLengths().isEmpty());
    EXPECT_EQ(trace.vertPoint(), QPointF());
    EXPECT_EQ(trace.object(), nullptr);
}

TEST_F(KernelRecordsTest, SpeedSamplesStartOnALaneOfALinkFollowing)
{
    const SpeedAndPosition sample;
    EXPECT_EQ(sample.mRoadKind, 'l');
    EXPECT_EQ(sample.mLaneNumber, -1);
    EXPECT_EQ(sample.mFollowingType, 1);
    const VehicleTrace point;
    EXPECT_EQ(point.mFollowingType, 1);
    // Ids are raised from 0 before they are given out, so the first vehicle gets 1 and 0 matches
    // no vehicle.
    EXPECT_EQ(point.mFrontVehiId, 0);
}

TEST_F(KernelRecordsTest, PooledSamplesAreReusedLastInFirstOut)
{
    MemCache::MemPool<SpeedAndPosition> pool;
    SpeedAndPosition* a = pool.acquire();
    SpeedAndPosition* b = pool.acquire();
    using Node = MemCache::MemNode<SpeedAndPosition>;
    // The subtraction of 1 is pointer arithmetic on nodes, which holds because both come from the
    // same fresh block.
    EXPECT_EQ(Node::nodeOf(b), Node::nodeOf(a) - 1) << "a fresh block hands out its nodes from the last one down";
    a->mSpeed = 12.5;
    // b goes back first and a second, so a is on top and must be the next one handed out.
    pool.release(b);
    pool.release(a);
    SpeedAndPosition* again = pool.acquire();
    EXPECT_EQ(again, a);
    // Since acquire() does not reset the element, whoever takes one must set every field it later
    // reads.
    EXPECT_DOUBLE_EQ(again->mSpeed, 12.5) << "the element comes back as its last user left it";
    pool.release(again);
}

TEST_F(KernelRecordsTest, GlobalsHoldTheirLoadValues)
{
    // These are process-wide values that other tests change, so this case holds only while each
    // change is undone or reset.
    EXPECT_TRUE(RunContext::pluginCallsBySteps());
    EXPECT_FALSE(RunContext::pluginVectors3D());
    const DrivingModelSettings& models = NetworkSettings::ofOpenNetwork().drivingModels;
    EXPECT_EQ(models.motorLawIndex, 0);
    EXPECT_FALSE(models.optionalModelOn);
    EXPECT_DOUBLE_EQ(models.motor.spaceBetween, 2.0);
    EXPECT_DOUBLE_EQ(models.ovm.hc, 13.0);
    EXPECT_DOUBLE_EQ(models.wiedemann99.CC6, 11.44);
    // An empty list is a valid state: LaneChangeParameters::current() fills in the built-in set
    // for each kind that is missing.
    EXPECT_TRUE(models.laneChange.isEmpty());
    EXPECT_EQ(RunContext::simulators(), nullptr);
    EXPECT_EQ(Vehicle::generId, 0);
    EXPECT_TRUE(RunContext::run().linksWithCross.isEmpty());
}

} // namespace kernel_records_test
