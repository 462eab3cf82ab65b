// The lane-change manoeuvre's motive checks on worked cases, the part alone: a manoeuvre built on a
// record, an empty plug-in part and a stand-in for the vehicle's answers, so that each case states
// exactly what the vehicle would answer. Expected values are worked out by hand in the comments.
// The scale is 1 m per scene unit: lengths in metres and speeds in m/s are the scene's numbers,
// and k km/h is k / 3.6 scene units per second.
#include "LaneChangeManoeuvre.h"
#include "GeometryTools.h"
#include "KovaTestSupport.h"
#include "PluginPart.h"
#include "RunContext.h"
#include "Vehicle.h"
#include "VehicleRecords.h"

#include <gtest/gtest.h>

namespace lanechangemanoeuvretest {

using namespace lanechange;

// The vehicle's answers as a case sets them; what the motive checks never ask fails the case.
class StandInAnswers final : public ManoeuvreAsks
{
public:
    NeighborVehicle neighbours;
    double laneEnd = 1000;             // px
    QVector<SpeedAndPosition> samples; // newest first

    double toLaneEnd() override { return laneEnd; }
    NeighborVehicle storedNeighbours() override { return neighbours; }
    QVector<SpeedAndPosition> samplesNewestFirst() override { return samples; }

    double fromLaneStartMetres() override { return unasked<double>(); }
    NeighboursOnSide neighboursOnSide(bool) override { return unasked<NeighboursOnSide>(); }
    double defaultSpeedOnLane(RoadAndSegmIndex&, int) override { return unasked<double>(); }
    bool eventZoneAhead(double&) override { return unasked<bool>(); }
    bool hookDue(int) override { return unasked<bool>(); }
    double timeToReach(GVehicle*, double) override { return unasked<double>(); }
    bool averageSpeedAhead(double, double&, RoadAndSegmIndex&) override { return unasked<bool>(); }
    QPointF position() override { return unasked<QPointF>(); }
    GBusStation* station() override { return unasked<GBusStation*>(); }
    double distanceInRoad() override { return unasked<double>(); }
    double height3D() override { return unasked<double>(); }
    double stepMs() override { return unasked<double>(); }
    void returnToLane(const LaneBack&) override { ADD_FAILURE() << "returnToLane asked"; }

private:
    template <typename T> T unasked()
    {
        ADD_FAILURE() << "a question the motive checks never ask";
        return T();
    }
};

// The motive checks read of the own motion only its speed.
OwnMotion motionAt(double speed)
{
    OwnMotion now{};
    now.speed = speed;
    now.virtualLaneIndex = -1;
    return now;
}

SpeedAndPosition sample(double simuTimeMs, double speed)
{
    SpeedAndPosition s;
    s.mSimuTime = simuTimeMs;
    s.mSpeed = speed;
    return s;
}

// The rules only ask whether there is a leader; the stand-in is never dereferenced.
GVehicle* leaderStandIn()
{
    static char standIn;
    return reinterpret_cast<GVehicle*>(&standIn);
}

class LaneChangeManoeuvreMotives : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_DOUBLE_EQ(RunContext::scale(), 1.0) << "the cases are worked at 1 m per unit"; }

    Vehicle mRecord;
    PluginPart mPlugin;
    StandInAnswers mAnswers;
    // No running vehicle: the manoeuvre is made alone.
    const VehicleParts mParts = [this] {
        VehicleParts p;
        p.record = &mRecord;
        p.plugin = &mPlugin;
        return p;
    }();
};

// The own lane is slow when a leader is closer than `distance` m and before the end of the lane, and
// every sample, newest first, lies within `seconds` of the newest and is at least dv km/h under the
// desired speed. Desired speed 20, dv 10 km/h = 2.7777778: a sample counts as slow up to 17.2222222.
TEST_F(LaneChangeManoeuvreMotives, TheOwnLaneIsSlowWhenEverySampleOfTheSpanIsWellUnderTheDesiredSpeed)
{
    mRecord.mDesirSpeed = 20;
    struct Row
    {
        const char* what;
        bool leader;
        double gapFront, laneEnd;
        QVector<SpeedAndPosition> samples;
        bool slow;
    };
    const Row rows[] = {
        {"two slow samples 3 s apart", true, 40, 300, {sample(10000, 15), sample(7000, 16)}, true},
        {"one slow sample", true, 40, 300, {sample(10000, 17.2)}, true},
        {"no leader", false, 40, 300, {sample(10000, 15)}, false},
        // 60 m is not under the 50 m asked.
        {"leader too far", true, 60, 300, {sample(10000, 15)}, false},
        {"leader just closer than asked", true, 49.9, 300, {sample(10000, 15)}, true},
        // The lane ends 30 ahead, before the leader 40 ahead.
        {"lane ends before the leader", true, 40, 30, {sample(10000, 15)}, false},
        {"no sample yet", true, 40, 300, {}, false},
        // 17.3 > 17.2222222.
        {"the older sample fast enough", true, 40, 300, {sample(10000, 15), sample(9000, 17.3)}, false},
        {"the newest sample fast enough", true, 40, 300, {sample(10000, 17.3), sample(9000, 15)}, false},
        // 10000 - 4000 = 6000 ms > 5 s: the history reaches past the span.
        {"a sample older than the span", true, 40, 300, {sample(10000, 15), sample(4000, 15)}, false},
        {"a sample at the edge of the span", true, 40, 300, {sample(10000, 15), sample(5000, 15)}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LaneChangeManoeuvre manoeuvre(mParts, mAnswers);
        mAnswers.neighbours = NeighborVehicle();
        mAnswers.neighbours.mpFront = row.leader ? leaderStandIn() : nullptr;
        mAnswers.neighbours.mDistFront = row.gapFront;
        mAnswers.laneEnd = row.laneEnd;
        mAnswers.samples = row.samples;
        EXPECT_EQ(manoeuvre.judgeMotiveByCurrLane(motionAt(10), 5, 50, 10), row.slow);
    }
}

// A side lane motivates when its leader is more than 100 m ahead and faster than the own speed (20)
// by more than dv = 10 km/h = 2.7777778, i.e. faster than 22.7777778; each side reads its own
// leader, whatever the other side's says.
TEST_F(LaneChangeManoeuvreMotives, EachSideIsJudgedOnItsOwnLeader)
{
    struct Row
    {
        const char* what;
        double leftGap, leftSpeed, rightGap, rightSpeed;
        bool left, right;
    };
    const Row rows[] = {
        {"left far and fast, right close", 150, 30, 50, 30, true, false},
        {"right far and fast, left slow", 150, 20, 150, 30, false, true},
        {"both far and fast", 101, 22.8, 150, 25, true, true},
        {"left at 100 m, right just too slow", 100, 30, 150, 22.7, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LaneChangeManoeuvre manoeuvre(mParts, mAnswers);
        mAnswers.neighbours = NeighborVehicle();
        mAnswers.neighbours.mDistLFront = row.leftGap;
        mAnswers.neighbours.mSpeedLFront = row.leftSpeed;
        mAnswers.neighbours.mDistRFront = row.rightGap;
        mAnswers.neighbours.mSpeedRFront = row.rightSpeed;
        EXPECT_EQ(manoeuvre.judgeMotiveToSide(motionAt(20), true, 10), row.left);
        EXPECT_EQ(manoeuvre.judgeMotiveToSide(motionAt(20), false, 10), row.right);
    }
}

} // namespace lanechangemanoeuvretest
