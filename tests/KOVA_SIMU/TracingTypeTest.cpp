// Following types of a step on the sample crossroads: vehicles that are each other's leader are
// split (the one nearer the end goes first), and normal following is refined from the vehicles
// beside a vehicle near the end of its lane (table of neighbour situations); the judgement and the
// hold of a judged type on their own, on worked cases without a vehicle.
#include <gtest/gtest.h>

#include <QGraphicsScene>

#include "CrossroadsVehiclesFixture.h"
#include "DrivingTestAccess.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "NeighborVehicle.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "TracingTypeChoice.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace tracing_type_test {

class TracingTypeTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    // A placed vehicle of the given length (m) in normal following with no leader on its road,
    // standing, on its target lane.
    GVehicle* placeFollowing(int laneIndex, double dist, double lengthMetres = 4.5)
    {
        GVehicle* v = place(laneIndex, dist);
        v->vehicleRecord()->mLength = NetUnits::metresToPixels(lengthMetres);
        VehicleDriving* d = v->driver();
        d->motion().setSpeed(0);
        d->laneChanger().setTracingType(0);
        d->followingChoice().setType(1);
        d->laneChanger().setTargetLaneDiff(0);
        // On its target lane, as the evaluation finds it again (also from the route's own list).
        d->laneChanger().setTargetLanes({laneIndex});
        d->route().setRouteTargetLanes({laneIndex});
        d->neighbours().setFrontOnOtherRoad(true);
        return v;
    }
};

TEST_F(TracingTypeTest, VehiclesThatAreEachOthersLeaderAreSplit)
{
    GVehicle* behind = placeFollowing(0, 100);
    GVehicle* ahead = placeFollowing(0, 110);
    behind->driver()->neighbours().setLeader(ahead);
    ahead->driver()->neighbours().setLeader(behind);

    RoadAndSegmIndex index = positionOf(ahead);
    ahead->driver()->calcTracingType(index);
    EXPECT_EQ(ahead->driver()->followingType(), 10) << "nearer the end: goes first";
    EXPECT_EQ(ahead->driver()->followingChoice().holdMs(), 1);
    EXPECT_EQ(ahead->driver()->neighbours().record().mpFront, nullptr);
    EXPECT_DOUBLE_EQ(ahead->driver()->neighbours().record().mDistFront, NetUnits::metresToPixels(20));
    EXPECT_TRUE(ahead->driver()->neighbours().corrected());

    // The same situation seen from the other vehicle.
    ahead->driver()->neighbours().setLeader(behind);
    index = positionOf(behind);
    behind->driver()->calcTracingType(index);
    EXPECT_EQ(behind->driver()->followingType(), 9) << "further from the end: gives way";
    EXPECT_EQ(behind->driver()->followingChoice().holdMs(), 2);
    EXPECT_EQ(behind->driver()->neighbours().record().mpFront, nullptr);
}

// The repair on its own: each case puts one other vehicle in a slot of the snapshot and has it hold
// the own vehicle in one slot of its record (distances in pixels along the lanes, gaps of the
// forgotten slots in metres).
TEST_F(TracingTypeTest, MutualLeadersAreRepairedByTheirSlots)
{
    enum Slot { None, Front, LeftFront, RightFront };
    struct Case
    {
        const char* name;
        Slot slot;      // where the other stands in the own snapshot
        Slot seesOwnAs; // where the own vehicle stands in the other's record
        double ownDist; // along lane 1 (the other at 100)
        int ownType, otherType;
        Slot forgotten;
        double gapMetres;
        int type, hold;
        bool ends;
    };
    const Case cases[] = {
        {"leader with the vehicle as leader, the vehicle nearer the end", Front, Front, 110, 1, 1, Front, 20, 10, 1,
         true},
        {"leader with the vehicle as leader, the vehicle further from the end", Front, Front, 90, 1, 1, Front, 20, 9, 2,
         true},
        {"leader with another leader", Front, None, 90, 1, 1, None, 0, -1, 0, false},
        {"left leader with the vehicle as its right leader", LeftFront, RightFront, 100, 1, 1, LeftFront, 20, -1, 0,
         true},
        {"right leader with the vehicle as its left leader", RightFront, LeftFront, 100, 1, 1, RightFront, 20, 10, 1,
         true},
        {"left leader waiting behind the waiting vehicle", LeftFront, Front, 100, 0, 9, LeftFront, 5, 10, 1, false},
        {"right leader waiting behind the waiting vehicle", RightFront, Front, 100, 5, 0, RightFront, 5, 10, 1, false},
        {"side leader behind a vehicle that follows", LeftFront, Front, 100, 1, 9, None, 0, -1, 0, false},
        {"side leader that follows behind a waiting vehicle", RightFront, Front, 100, 9, 1, None, 0, -1, 0, false},
        {"side leader with the vehicle as its side leader on the wrong side", LeftFront, LeftFront, 100, 1, 1, None, 0,
         -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseVehicles();
        GVehicle* own = placeFollowing(1, c.ownDist);
        GVehicle* other = placeFollowing(c.slot == Front ? 1 : 0, 100);
        {
            auto w = other->driver()->neighbours().write();
            if (c.seesOwnAs == Front)
                w->mpFront = own;
            else if (c.seesOwnAs == LeftFront)
                w->mpLFront = own;
            else if (c.seesOwnAs == RightFront)
                w->mpRFront = own;
        }
        other->driver()->followingChoice().setType(c.otherType);
        tracing::MutualLeadersInput in;
        in.self = own;
        in.front = c.slot == Front ? other : nullptr;
        in.leftFront = c.slot == LeftFront ? other : nullptr;
        in.rightFront = c.slot == RightFront ? other : nullptr;
        in.followingType = c.ownType;
        const tracing::MutualLeaders out = tracing::TracingTypeChoice::repairMutualLeaders(in);
        EXPECT_EQ(out.forgetFront, c.forgotten == Front);
        EXPECT_EQ(out.forgetLeftFront, c.forgotten == LeftFront);
        EXPECT_EQ(out.forgetRightFront, c.forgotten == RightFront);
        const double gap = c.forgotten == Front       ? out.frontGap
                           : c.forgotten == LeftFront ? out.leftFrontGap
                                                      : out.rightFrontGap;
        EXPECT_DOUBLE_EQ(gap, NetUnits::metresToPixels(c.gapMetres));
        EXPECT_EQ(out.followingType, c.type);
        EXPECT_EQ(out.holdMs, c.hold);
        EXPECT_EQ(out.ends, c.ends);
    }

    // Waiting side leaders on both sides: once the vehicle catches up behind the left one it no
    // longer waits, and the right one stays.
    releaseVehicles();
    GVehicle* own = placeFollowing(1, 100);
    GVehicle* left = placeFollowing(0, 90);
    GVehicle* right = placeFollowing(0, 110);
    for (GVehicle* side : {left, right}) {
        side->driver()->neighbours().setLeader(own);
        side->driver()->followingChoice().setType(9);
    }
    const tracing::MutualLeaders both = tracing::TracingTypeChoice::repairMutualLeaders({own, nullptr, left, right, 0});
    EXPECT_TRUE(both.forgetLeftFront);
    EXPECT_FALSE(both.forgetRightFront);
    EXPECT_EQ(both.followingType, 10);

    // Without an own vehicle nobody is its leader, not even a side leader without one.
    right->driver()->neighbours().setLeader(nullptr);
    EXPECT_FALSE(tracing::TracingTypeChoice::repairMutualLeaders({nullptr, nullptr, nullptr, right, 0}).forgetsAny());
}

TEST_F(TracingTypeTest, NormalFollowingIsRefinedFromTheVehiclesAlongside)
{
    enum Side { Left, Right };
    struct Case
    {
        const char* name;
        double ownWidthMetres;
        Side side;
        double otherLengthMetres;
        int otherDiffToTarget;
        int otherTracing;
        double otherSpeedMs;
        double gapMetres;
        int expected;
    };
    const Case cases[] = {
        {"long vehicle on the right wants to come left", 1.8, Right, 12, 1, 0, 0, 3, 9},
        {"long vehicle on the right stays", 1.8, Right, 12, 0, 0, 0, 3, 1},
        {"long vehicle on the right, already past", 1.8, Right, 12, 1, 0, 0, 13, 1},
        {"car from the left cuts in close and fast", 1.8, Left, 4.5, 0, 2, 5, 0.5, 5},
        {"car from the left changes, not close", 1.8, Left, 4.5, 0, 2, 5, 2, 1},
        {"a bicycle always follows normally", 1.2, Right, 12, 1, 0, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseVehicles();
        GVehicle* own = placeFollowing(1, lane(1)->length() - 40);
        own->vehicleRecord()->mWidth = NetUnits::metresToPixels(c.ownWidthMetres);
        GVehicle* other = placeFollowing(c.side == Left ? 1 : 0, lane(1)->length() - 35, c.otherLengthMetres);
        other->driver()->laneChanger().setTargetLaneDiff(c.otherDiffToTarget);
        other->driver()->laneChanger().setTracingType(c.otherTracing);
        other->driver()->motion().setSpeed(NetUnits::metresToPixels(c.otherSpeedMs));
        NeighborVehicle neighbours;
        if (c.side == Left) {
            neighbours.mpLFront = other;
            neighbours.mDistLFront = NetUnits::metresToPixels(c.gapMetres);
        } else {
            neighbours.mpRFront = other;
            neighbours.mDistRFront = NetUnits::metresToPixels(c.gapMetres);
        }
        RoadAndSegmIndex index = positionOf(own);
        EXPECT_EQ(DrivingAccess::judgeFollowingType(*own->driver(), neighbours, index), c.expected);

        // The evaluation applies it with priority 2 (no lane change under way).
        {
            auto w = own->driver()->neighbours().write();
            *w = neighbours;
        }
        own->driver()->calcTracingType(index);
        EXPECT_EQ(own->driver()->followingType(), c.expected);
        EXPECT_EQ(own->driver()->followingChoice().holdMs(), c.expected == 1 ? 0 : 2);
    }
}

TEST_F(TracingTypeTest, FasterThanTheDefaultSpeedGivesTypeFourBelowTypeCodeFourteen)
{
    const struct
    {
        long typeCode;
        int expected;
    } cases[] = {{1, 4}, {13, 4}, {14, 1}};
    for (const auto& c : cases) {
        GVehicle* v = placeFollowing(0, 100);
        v->vehicleRecord()->mVehicleType.vehicleTypeCode = c.typeCode;
        v->driver()->bounds().setLaneMaxSpeed(NetUnits::metresToPixels(10));
        v->driver()->motion().setSpeed(NetUnits::metresToPixels(12));
        RoadAndSegmIndex index = positionOf(v);
        v->driver()->calcTracingType(index);
        EXPECT_EQ(v->driver()->followingType(), c.expected) << c.typeCode;
    }
}

TEST(TracingTypeRules, FollowingJudgementWithoutNeighboursBeside)
{
    // A 4 m car, 1.8 m wide, on a lane without side neighbours; b = toEnd - L / 2 is the room from
    // its front to the lane's end. Following types: 1 following, 5 braking, 6 catching up,
    // 12 catching up moderately.
    struct Case
    {
        const char* name;
        bool bus;
        double widthMetres;
        double toEndMetres, speed; // m, m/s
        int targetLaneDiff;
        bool noLeader;
        double storedFront, storedLFront, storedRFront; // m
        int expected;
        tracing::FollowingJudgement::Start start;
    };
    using J = tracing::FollowingJudgement;
    const Case cases[] = {
        {"a bus simply follows", true, 2.5, 6, 10, 1, true, 0, 0, 0, 1, J::None},
        {"a vehicle 1.5 m wide or narrower simply follows", false, 1.2, 6, 10, 1, true, 0, 0, 0, 1, J::None},
        // Standing with 10 m free ahead and 10 m on the left (> L / 2 = 2 m): the change starts.
        {"standing with room on the left starts to the left", false, 1.8, 100, 0, 1, true, 10, 10, 0, 5, J::Left},
        {"standing with room on the right starts to the right", false, 1.8, 100, 0, -1, true, 10, 0, 10, 5, J::Right},
        // b = 28 m > L = 4 m, 10 m free ahead > 2 L, no lamp: it catches up.
        {"standing, no room beside, away from the end", false, 1.8, 30, 0, 1, true, 10, 1, 0, 6, J::None},
        // Three lanes to cross: b = 8 m < 3 L = 12 m, above 3 L / 2 = 6 m.
        {"standing short of the end with three lanes to cross", false, 1.8, 10, 0, 3, true, 1, 0, 0, 12, J::None},
        // Moving, b = 4 m < (1 / 2 + 1) L = 6 m with a lane to cross: it brakes.
        {"moving too near the end without a leader", false, 1.8, 6, 10, 1, true, 0, 0, 0, 5, J::None},
        {"moving too near the end behind a leader", false, 1.8, 6, 10, 1, false, 0, 0, 0, 1, J::None},
        {"on its target lane", false, 1.8, 50, 10, 0, true, 0, 0, 0, 1, J::None},
    };
    const double m = RunContext::metresToPixels(1);
    const NeighborVehicle alone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracing::FollowingInput in;
        in.bus = c.bus;
        in.hasRecord = true;
        in.width = c.widthMetres * m;
        in.length = 4 * m;
        in.toEnd = c.toEndMetres * m;
        in.targetLaneDiff = c.targetLaneDiff;
        in.speed = c.speed * m;
        in.followingType = DrivingStates::Following;
        in.tracingType = DrivingStates::AlongLane;
        in.frontOnOtherRoad = c.noLeader;
        NeighborVehicle stored;
        stored.mDistFront = c.storedFront * m;
        stored.mDistLFront = c.storedLFront * m;
        stored.mDistRFront = c.storedRFront * m;
        stored.mDistLRear = 0;
        stored.mDistRRear = 0;
        in.stored = &stored;
        const tracing::FollowingJudgement judged = tracing::TracingTypeChoice::judgeFollowingType(in, alone);
        EXPECT_EQ(judged.type, c.expected);
        EXPECT_EQ(judged.start, c.start);
    }
}

TEST(TracingTypeRules, HoldOfAJudgedFollowingType)
{
    struct Case
    {
        int judged, tracingType, hold;
    };
    // 7 and 8 always hold for 2 steps; 5, 6 and 9 to 12 along the lane (tracing type 0) for 2, in a
    // change for none; other values are not taken (-1).
    const Case cases[] = {{7, 0, 2},  {8, 1, 2},  {5, 0, 2},  {5, 1, 0},  {6, 0, 2},  {9, 2, 0},   {10, 0, 2},
                          {11, 0, 2}, {12, 3, 0}, {1, 0, -1}, {0, 0, -1}, {4, 0, -1}, {-1, 0, -1}, {13, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.judged << " on tracing type " << c.tracingType);
        EXPECT_EQ(tracing::TracingTypeChoice::holdOfJudgedType(c.judged, c.tracingType), c.hold);
    }
}

} // namespace tracing_type_test
