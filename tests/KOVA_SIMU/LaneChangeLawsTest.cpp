// The lane-change rules on worked cases. Every expected value is worked out from the rule's
// formula by hand in the case's comment (with the numbers written out), never by calling the rule.
// Unless a case says otherwise the scale is 1 m per scene unit, so lengths in metres and speeds in
// m/s are the scene's own numbers, and k km/h is k / 3.6 scene units per second.
#include "NetworkSettings.h"
#include "DrivingStates.h"
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "LaneChangeLaw.h"

#include <gtest/gtest.h>

#include <memory>

namespace lanechangelawstest {

using namespace lanechange;

// The built-in sets (ChangeLaneModelParam's defaults), head side then lag side:
//              b0   b1    b2    b3    b4    rand
//   free  head 1.0  0.2   0.35  0.25  0.0   1.0   lag 1.5  0.15  0.45  0.3   0.0   1.5
//   mand. head 1.0  0.15  0.3   0.2   0.1   1.0   lag 1.5  0.1   0.35  0.25  0.1   1.5
//   urg.  head 0.5  0.1   0.25  0.15  0.05  0.5   lag 1.0  0.5   0.3   0.2   0.05  1.0
// required = b0 + px(b1 * max(dv, 0) / 3.6) + px(b2 * min(dv, 0) / 3.6) + px(b3 * speed / 3.6) + rand
//            [+ px(b4 * (1 - f) / 3.6) but for FreeWithoutDistance], f = 2.71828^(-0.008 * room),
// room = distance to the end less half the own length.
// In every case the own car is 5 long at 36, 127.5 from the end: room 125, f = 2.71828^-1 =
// 0.3678797, 1 - f = 0.6321203.
TEST(LaneChangeLawGaps, EachGapKindAsksItsOwnRoomOfTheLeaderAndTheFollower)
{
    struct Row
    {
        const char* what;
        GapKind kind;
        bool front, rear;
        double frontSpeed, rearSpeed;
        double frontGap, rearGap;
        double requiredFront, requiredRear; // noted in the state
        bool passes;
    };
    const Row rows[] = {
        // Leader at 18 (dv 36 - 18 = 18), follower at 54 (dv 54 - 36 = 18).
        // Free: head 1 + 0.2*5 + 0.25*5 + 1 = 4.25; lag 1.5 + 0.15*5 + 0.3*15 + 1.5 = 8.25 (b4 0).
        {"free, both gaps larger", GapKind::Free, true, true, 18, 54, 4.26, 8.26, 4.25, 8.25, true},
        {"free, leader gap short", GapKind::Free, true, true, 18, 54, 4.24, 8.26, 4.25, 8.25, false},
        {"free, follower gap short", GapKind::Free, true, true, 18, 54, 4.26, 8.2, 4.25, 8.25, false},
        // Without the distance term: the same, b4 being 0 in the free set.
        {"free without distance", GapKind::FreeWithoutDistance, true, true, 18, 54, 4.26, 8.26, 4.25, 8.25, true},
        // Mandatory: head 1 + 0.15*5 + 0.2*5 + 1 + 0.1*0.6321203/3.6 = 3.75 + 0.0175589 = 3.7675589;
        // lag 1.5 + 0.1*5 + 0.25*15 + 1.5 + 0.0175589 = 7.2675589.
        {"mandatory", GapKind::Mandatory, true, true, 18, 54, 3.77, 7.27, 3.7675589, 7.2675589, true},
        {"mandatory, leader gap short", GapKind::Mandatory, true, true, 18, 54, 3.76, 7.27, 3.7675589, 7.2675589,
         false},
        // Urgent: head 0.5 + 0.1*5 + 0.15*5 + 0.5 + 0.05*0.6321203/3.6 = 2.25 + 0.0087794 = 2.2587794;
        // lag 1 + 0.5*5 + 0.2*15 + 1 + 0.0087794 = 7.5087794 (its lag b1 is the largest of the three).
        {"urgent", GapKind::Urgent, true, true, 18, 54, 2.26, 7.51, 2.2587794, 7.5087794, true},
        {"urgent, follower gap short", GapKind::Urgent, true, true, 18, 54, 2.26, 7.5, 2.2587794, 7.5087794, false},
        // A faster leader (54: dv -18) and a slower follower (18: dv -18) lower the room asked:
        // free head 1 + 0.35*(-5) + 0.25*15 + 1 = 4.0; lag 1.5 + 0.45*(-5) + 0.3*5 + 1.5 = 2.25.
        {"free, leader faster, follower slower", GapKind::Free, true, true, 54, 18, 4.01, 2.26, 4.0, 2.25, true},
        // Only a leader: the follower's side is not judged and notes 0.
        {"free, leader only", GapKind::Free, true, false, 18, 0, 4.26, -100, 4.25, 0, true},
        // Only a follower.
        {"free, follower only", GapKind::Free, false, true, 0, 54, -100, 8.2, 0, 8.25, false},
    };
    LaneChangeInput in;
    in.speed = 36;
    in.length = 5;
    in.distToEnd = 127.5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LaneChangeLaw law;
        law.state().noteRequiredGaps(-1, -1);
        const GapNeighbour front{row.front, row.frontGap, row.frontSpeed};
        const GapNeighbour rear{row.rear, row.rearGap, row.rearSpeed};
        EXPECT_EQ(law.judgeGaps(in, front, rear, row.kind), row.passes);
        EXPECT_NEAR(law.state().requiredGapFront(), row.requiredFront, 1e-6);
        EXPECT_NEAR(law.state().requiredGapRear(), row.requiredRear, 1e-6);
    }
    // Nobody on the target lane: the change may go, and nothing is noted.
    LaneChangeLaw law;
    law.state().noteRequiredGaps(-1, -1);
    EXPECT_TRUE(law.judgeGaps(in, GapNeighbour(), GapNeighbour(), GapKind::Mandatory));
    EXPECT_EQ(law.state().requiredGapFront(), -1);
}

TEST(LaneChangeLawGaps, TheRemainingDistanceTermGrowsTowardsTheEndAndOnlyFreeWithoutDistanceLeavesItOut)
{
    // A free set with b4 3.6 (head) and 7.2 (lag), else the built-in free set; leader at 18,
    // follower at 54 as above (head 4.25, lag 8.25 without the term).
    struct Row
    {
        const char* what;
        GapKind kind;
        double scale; // metres per scene unit
        double toEnd;
        double requiredFront, requiredRear;
    };
    const Row rows[] = {
        // Room 125: head 4.25 + 3.6 * 0.6321203 / 3.6 = 4.8821203; lag 8.25 + 7.2 * 0.6321203 / 3.6 =
        // 9.5142406.
        {"free, room 125", GapKind::Free, 1, 127.5, 4.8821203, 9.5142406},
        {"free without distance, room 125", GapKind::FreeWithoutDistance, 1, 127.5, 4.25, 8.25},
        // At the end (room 0): f = 1, no term.
        {"free, room 0", GapKind::Free, 1, 2.5, 4.25, 8.25},
        // Far away (room 12500): f = 2.71828^-100, about 0: head 4.25 + 1 = 5.25, lag 8.25 + 2 = 10.25.
        {"free, room 12500", GapKind::Free, 1, 12502.5, 5.25, 10.25},
        // Half a metre per scene unit: the speed and distance terms double, the fixed terms and the
        // room (in scene units) stay: head 1 + 2*(1 + 1.25) + 1 + 2*0.6321203 = 7.7642406;
        // lag 1.5 + 2*(0.75 + 4.5) + 1.5 + 2*1.2642406 = 16.0284812.
        {"free, half a metre a unit", GapKind::Free, 0.5, 127.5, 7.7642406, 16.0284812},
    };
    auto sets = std::make_shared<LaneChangeParameters>();
    sets->free.headBeit4Coef = 3.6;
    sets->free.lagBeit4Coef = 7.2;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LaneChangeLaw law;
        law.startRun(sets, 20000);
        LaneChangeInput in;
        in.metresPerPixel = row.scale;
        in.speed = 36;
        in.length = 5;
        in.distToEnd = row.toEnd;
        EXPECT_NEAR(law.requiredGap(in, true, 36 - 18, 18, row.kind), row.requiredFront, 1e-6);
        EXPECT_NEAR(law.requiredGap(in, false, 54 - 36, 54, row.kind), row.requiredRear, 1e-6);
    }
}

TEST(LaneChangeLawManoeuvre, TheFactorFollowsTheSpeedAndTheLengthIsSharedOutOverTheLanesToCross)
{
    // Factor to the left: under 15 km/h by the gap ahead (> 5: 1.2, > 3: 0.8, > 2: 0.4, else no
    // start), under 25 km/h 1.5, under 60 km/h 2, else 2.5; to the right under 10 km/h 1, under
    // 20 km/h 1.5, under 60 km/h 2, else 2.5. Length 15 * factor, at most room / lanes less 1 (left)
    // or 0.1 (right); a left length under -0.0001 or a right one at or below 0 becomes 0.1 (5 for a
    // bus towards its station).
    struct Row
    {
        const char* what;
        bool toLeft;
        double kmh;
        double gapFront;
        double room;
        int lanes;
        bool bus;
        double factor;
        double length;
    };
    const Row rows[] = {
        {"left standing, 6 ahead", true, 0, 6, 100, 1, false, 1.2, 18},         // 15 * 1.2 = 18 < 99
        {"left standing, 4 ahead", true, 0, 4, 100, 1, false, 0.8, 12},         // 15 * 0.8
        {"left standing, 2.5 ahead", true, 0, 2.5, 100, 1, false, 0.4, 6},      // 15 * 0.4
        {"left standing, 2 ahead", true, 0, 2, 100, 1, false, 0, 0},            // no start
        {"left at 15 km/h", true, 15, 0, 100, 1, false, 1.5, 22.5},             // not under 15: 15 * 1.5
        {"left at 40 km/h, two lanes", true, 40, 0, 25, 2, false, 2, 11.5},     // min(30, 25 / 2 - 1)
        {"left at 90 km/h, little room", true, 90, 0, 1.5, 1, false, 2.5, 0.5}, // min(37.5, 1.5 - 1)
        {"left, room 1", true, 90, 0, 1, 1, false, 2.5, 0},                     // 1 - 1 = 0 is not under -0.0001
        {"left, room 0.5", true, 90, 0, 0.5, 1, false, 2.5, 0.1},               // -0.5: 0.1
        {"left, room 0.5, bus", true, 90, 0, 0.5, 1, true, 2.5, 5},             // -0.5: 5 for the bus
        {"left, no lanes to cross", true, 90, 0, 0.5, 0, false, 2.5, 37.5},     // the room is not shared
        {"right at 5 km/h", false, 5, 0, 100, 1, false, 1, 15},
        {"right at 15 km/h", false, 15, 0, 100, 1, false, 1.5, 22.5},
        {"right at 30 km/h", false, 30, 0, 100, 1, false, 2, 30},
        {"right at 100 km/h", false, 100, 0, 100, 1, false, 2.5, 37.5},
        {"right, room 0.1", false, 100, 0, 0.1, 1, false, 2.5, 0.1}, // 0.1 - 0.1 = 0: 0.1
    };
    const LaneChangeInput in;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ManoeuvreInput m;
        m.speed = row.kmh / 3.6;
        m.gapFront = row.gapFront;
        m.room = row.room;
        m.lanesToCross = row.lanes;
        m.toLeft = row.toLeft;
        m.busToStation = row.bus;
        const double factor = LaneChangeLaw::manoeuvreFactor(in, m);
        EXPECT_DOUBLE_EQ(factor, row.factor);
        if (factor > 0)
            EXPECT_NEAR(LaneChangeLaw::manoeuvreLength(in, m, factor), row.length, 1e-9);
    }
}

// Answers the rules' questions from fixed values and counts the time questions.
class FakeEnvironment : public LaneChangeEnvironment
{
public:
    FakeEnvironment(double toFront, double toSide) : front(toFront), side(toSide) {}
    double timeToReachFront(double) override
    {
        ++asked;
        return front;
    }
    double timeToReachSideFront(double) override
    {
        ++asked;
        return side;
    }
    bool drivesAggressively() override { return aggressive; }
    bool averageSpeedsAhead(double& sideOut, double& ownOut) override
    {
        ++averagesAsked;
        sideOut = sideAverage;
        ownOut = ownAverage;
        return averagesKnown;
    }
    int asked = 0;
    bool aggressive = false;
    bool averagesKnown = false;
    double sideAverage = 0, ownAverage = 0;
    int averagesAsked = 0;
    double front, side; // the times answered, s
};

TEST(LaneChangeLawDismissal, AFreeChangeIsAbandonedWhenTheOtherLaneTurnsOutNoBetter)
{
    // Own car 5 long. The rules in order: (1) the side leader is nearer than the own one and
    // under 10 km/h (2.78); (2) more than 5 to the own leader, reached sooner than the side one,
    // and the own gap larger than the side gap less 5; (3) the side leader alongside (gap < 0)
    // holds in place with less than 30 ahead of it, while more than 30 lie ahead of the own car
    // and more than 30 to the end; (4) both gaps under 2 and both leaders under 0.1.
    struct Row
    {
        const char* what;
        double gapF, vF, gapSF, vSF;
        double tF, tSF;
        int sideType;
        double sideAhead, room;
        bool dismisses;
        int timesAsked;
    };
    const int held = DrivingStates::HeldInPlace;
    const int following = DrivingStates::Following;
    const Row rows[] = {
        {"(1) side leader nearer and slow", 20, 10, 10, 2, 4, 6, following, 100, 100, true, 0},
        {"(2) own leader reached sooner", 20, 10, 10, 3, 4, 6, following, 100, 100, true, 2},
        {"(2) own leader reached later", 20, 10, 10, 3, 6, 4, following, 100, 100, false, 2},
        {"(2) side gap 30: 20 is not over 30 - 5", 20, 10, 30, 3, 4, 6, following, 100, 100, false, 2},
        {"(3) side leader alongside holds in place", 40, 10, -1, 5, 6, 4, held, 20, 50, true, 2},
        {"(3) ... but follows", 40, 10, -1, 5, 6, 4, following, 20, 50, false, 2},
        {"(3) ... with 30 to the end", 40, 10, -1, 5, 6, 4, held, 20, 30, false, 2},
        {"(3) ... with 30 ahead of it", 40, 10, -1, 5, 6, 4, held, 30, 50, false, 2},
        {"(4) both lanes blocked", 1, 0.05, 1.5, 0.05, 0, 0, following, 100, 100, true, 0},
        {"(4) own leader at 0.1", 1, 0.1, 1.5, 0.05, 0, 0, following, 100, 100, false, 0},
    };
    LaneChangeInput in;
    in.length = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DismissInput d;
        d.gapFront = row.gapF;
        d.speedFront = row.vF;
        d.gapSideFront = row.gapSF;
        d.speedSideFront = row.vSF;
        d.sideFrontExists = true;
        d.sideFrontFollowingType = row.sideType;
        d.sideFrontGapAhead = row.sideAhead;
        d.roomToEnd = row.room;
        FakeEnvironment times(row.tF, row.tSF);
        EXPECT_EQ(LaneChangeLaw::dismissesFreeChange(in, d, times), row.dismisses);
        EXPECT_EQ(times.asked, row.timesAsked);
    }
}

TEST(LaneChangeLawFreeChanges, EachMotiveStartsItsChangeOnlyWithTheRoomItNeeds)
{
    // The own car is 4 long at 10 (left unless a case says right), wishes 20, and the side lane's
    // speed for it is 20. Its leader is 30 ahead at 10 (4 long, 2 wide), the side leader 60 ahead
    // at 15, the side follower 20 behind at 10; the time to reach the leader is 10.
    // A passable leader (the rows marked "passable") adds the horizon H 4, the safety distance S 40
    // and g 0.5, a leader with a leader of its own (W) 20 ahead at 10, no trace laid by either.
    // Then gapP = 30 - 4 * 10 + 4 * vF; the passing rules run when S > gapP, with
    // Q = 4 * (vSR - 10), A = Q (left) or max(1.5 * 4, Q) = max(6, Q) (right).
    struct Row
    {
        const char* what;
        void (*tweak)(FreeChangeInput&, FakeEnvironment&);
        FreeChange decided;
        bool taken; // the state notes the free change as taken
    };
    const Row rows[] = {
        // Without a passable leader only the final motive: side lane speed / wish > 1.2, the side
        // leader faster than 1.1 * 10 = 11 and more than 3 * 4 = 12 ahead, the follower more than 6 behind.
        {"no faster side lane (20 / 20)", [](FreeChangeInput&, FakeEnvironment&) {}, FreeChange::None, false},
        {"a faster side lane (25 / 20 = 1.25)", [](FreeChangeInput& f, FakeEnvironment&) { f.sideLaneSpeed = 25; },
         FreeChange::Forced, false},
        {"... while passing an event zone",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.sideLaneSpeed = 25;
             f.passingEventZone = true;
         },
         FreeChange::None, false},
        {"... with the side follower 6 behind",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.sideLaneSpeed = 25;
             f.gapSideRear = 6;
         },
         FreeChange::None, false},
        // A rider on strip 1 behind a leader narrower than 1.5 within 50 goes left.
        {"a rider behind a narrow leader",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.virtualLaneIndex = 1;
             f.frontWidth = 1;
         },
         FreeChange::Forced, false},
        {"... to the right",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.virtualLaneIndex = 1;
             f.frontWidth = 1;
             f.toLeft = false;
         },
         FreeChange::None, false},
        // Passable, vF 10: gapP 30. S 30 is not over 30: nothing of the passing rules.
        {"passable, S 30 not over gapP 30",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.safetyMetres = 30;
         },
         FreeChange::None, false},
        // S 40 > 30, the leader reached in 3 < 4 s and 10 < 2 * 10: no change, taken.
        {"passable, the leader reached within the horizon",
         [](FreeChangeInput& f, FakeEnvironment& t) {
             f.leaderPassable = true;
             t.front = 3;
         },
         FreeChange::None, true},
        // vSR 24: Q 56 = A > 20, and 24 - (30 / 40 + 1) * 0.5 * 56 * 0.5 = -0.5 < 1 * 0.5: no change.
        {"passable, a fast side follower close",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.speedSideRear = 24;
         },
         FreeChange::None, false},
        // The same for an aggressive driver: the early refusal does not hold; with the side leader
        // at 16 > 1.2 * 10 and > 1.5 * 10 and the follower 20 > 4 behind it changes, forced.
        {"passable, a fast side follower close, aggressive",
         [](FreeChangeInput& f, FakeEnvironment& t) {
             f.leaderPassable = true;
             f.speedSideRear = 24;
             f.speedSideFront = 16;
             t.aggressive = true;
         },
         FreeChange::Forced, false},
        // vF 4, W 3 ahead of it: gapP 6 < 40; stuck (4 < 0.5 * 10, 30 > 3; 60 - 30 > 1.5 * 6; 3 < 5 + 4),
        // A 0 < 20: smooth.
        {"passable, a leader stuck behind its own",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.speedFront = 4;
             f.leaderGapToItsLeader = 3;
         },
         FreeChange::Smooth, false},
        {"... the plug-in's run disallows the side lane",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.speedFront = 4;
             f.leaderGapToItsLeader = 3;
             f.allowed = false;
         },
         FreeChange::None, true},
        {"... the leader lays a trace (no stuck rule)",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.speedFront = 4;
             f.leaderGapToItsLeader = 3;
             f.leaderTraceEmpty = false;
         },
         FreeChange::None, false},
        // Side leader 70: 70 - 30 = 40 > 5 * 6, 15 > 10, 30 > 5, A 0 < 20: smooth.
        {"passable, an open side lane",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.gapSideFront = 70;
         },
         FreeChange::Smooth, false},
        // vSR 20: Q = A = 40 is not under 20 (and 20 - 1.75 * 10 = 2.5 is not under 0.5): taken.
        {"... with a faster side follower close",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.gapSideFront = 70;
             f.speedSideRear = 20;
         },
         FreeChange::None, true},
        // vF 0: gapP -10. 60 - 30 > 0.8 * 4, 15 > 10 km/h, 20 > 4: smooth to the left.
        {"passable, a standing leader",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.speedFront = 0;
         },
         FreeChange::Smooth, false},
        // To the right A 6 < 20 and 30 > 0.7 * 4: forced.
        {"... to the right",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.speedFront = 0;
             f.toLeft = false;
         },
         FreeChange::Forced, false},
        // To the right 2 ahead (not over 2.8): neither the open lane nor the standing leader goes; taken.
        {"... to the right with 2 ahead",
         [](FreeChangeInput& f, FakeEnvironment&) {
             f.leaderPassable = true;
             f.speedFront = 0;
             f.toLeft = false;
             f.gapFront = 2;
         },
         FreeChange::None, true},
        // Side leader at 2 (under 10 km/h): the mean speeds ahead decide, 13 > 1.2 * 10: forced.
        {"passable, a standing leader, a faster stretch beyond the slow side leader",
         [](FreeChangeInput& f, FakeEnvironment& t) {
             f.leaderPassable = true;
             f.speedFront = 0;
             f.speedSideFront = 2;
             t.averagesKnown = true;
             t.sideAverage = 13;
             t.ownAverage = 10;
         },
         FreeChange::Forced, false},
        {"... 12 is not over 12",
         [](FreeChangeInput& f, FakeEnvironment& t) {
             f.leaderPassable = true;
             f.speedFront = 0;
             f.speedSideFront = 2;
             t.averagesKnown = true;
             t.sideAverage = 12;
             t.ownAverage = 10;
         },
         FreeChange::None, true},
        // Wish 30: 10 < 15, leader reached in 5 < 6 s (not under H 4), 15 > 1.2 * 10, follower 20 > 2.8.
        {"passable, a slow own lane",
         [](FreeChangeInput& f, FakeEnvironment& t) {
             f.leaderPassable = true;
             f.desiredSpeed = 30;
             t.front = 5;
         },
         FreeChange::Forced, false},
        // The follower 2 behind (not over 2.8) with a side leader ahead: taken.
        {"... with the side follower alongside",
         [](FreeChangeInput& f, FakeEnvironment& t) {
             f.leaderPassable = true;
             f.desiredSpeed = 30;
             f.gapSideRear = 2;
             t.front = 5;
         },
         FreeChange::None, true},
    };
    LaneChangeInput in;
    in.speed = 10;
    in.length = 4;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FreeChangeInput f;
        f.desiredSpeed = 20;
        f.sideLaneSpeed = 20;
        f.frontExists = true;
        f.gapFront = 30;
        f.speedFront = 10;
        f.frontLength = 4;
        f.frontWidth = 2;
        f.sideFrontExists = true;
        f.gapSideFront = 60;
        f.speedSideFront = 15;
        f.gapSideRear = 20;
        f.speedSideRear = 10;
        f.safetyMetres = 40;
        f.leaderLeaderExists = true;
        f.leaderGapToItsLeader = 20;
        f.leaderLeaderSpeed = 10;
        FakeEnvironment times(10, 10);
        row.tweak(f, times);
        LaneChangeLaw law;
        EXPECT_EQ(law.freeChange(in, f, times), row.decided);
        EXPECT_EQ(law.state().freeChangeTaken(), row.taken);
    }
}

TEST(LaneChangeLawFreeChanges, NearAnEventOnlyEveryFewVehiclesKeepChangingFreely)
{
    // The modulus: 5 for a road-work zone when 0 <= d <= 120 or -control - 20 < d < 20 - control,
    // 8 for a limited zone when 0 < d < 120 or inside (d < 0, -d < control), for a warning of an
    // accident (kind 3) 5 / 3 / 2 up to 19999 ms / under 40000 / under 60000, of another kind
    // 5 / 4 / 3 up to 4999 / 9999 / under 20000; else 255. The zones here control 50.
    using Kind = EventNearby::Kind;
    struct Row
    {
        Kind kind;
        double scale; // metres per scene unit
        double distance;
        int warningKind;
        double ageMs;
        int modulus;
    };
    const Row rows[] = {
        {Kind::None, 1, 0, 0, 0, 255},           {Kind::RoadWorkZone, 1, 0, 0, 0, 5},
        {Kind::RoadWorkZone, 1, 120, 0, 0, 5},   {Kind::RoadWorkZone, 1, 120.5, 0, 0, 255},
        {Kind::RoadWorkZone, 1, -10, 0, 0, 255}, // 10 inside: -10 is not under 20 - 50 = -30
        {Kind::RoadWorkZone, 1, -35, 0, 0, 5},   // -70 < -35 < -30
        {Kind::RoadWorkZone, 1, -70, 0, 0, 255}, {Kind::RoadWorkZone, 0.5, 230, 0, 0, 5}, // 120 m are 240 units
        {Kind::LimitedZone, 1, 0, 0, 0, 255},                                             // neither ahead nor inside
        {Kind::LimitedZone, 1, 119, 0, 0, 8},    {Kind::LimitedZone, 1, 120, 0, 0, 255},
        {Kind::LimitedZone, 1, -49, 0, 0, 8},    {Kind::LimitedZone, 1, -50, 0, 0, 255},
        {Kind::OtherZone, 1, 10, 0, 0, 255}, // an accident zone holds nobody back
        {Kind::Warning, 1, 0, 3, 19999, 5},      {Kind::Warning, 1, 0, 3, 20000, 3},
        {Kind::Warning, 1, 0, 3, 39999, 3},      {Kind::Warning, 1, 0, 3, 40000, 2},
        {Kind::Warning, 1, 0, 3, 59999, 2},      {Kind::Warning, 1, 0, 3, 60000, 255},
        {Kind::Warning, 1, 0, 1, 4999, 5},       {Kind::Warning, 1, 0, 1, 5000, 4},
        {Kind::Warning, 1, 0, 1, 9999, 4},       {Kind::Warning, 1, 0, 1, 10000, 3},
        {Kind::Warning, 1, 0, 1, 19999, 3},      {Kind::Warning, 1, 0, 1, 20000, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.kind) << " at " << row.distance << ", scale " << row.scale
                                        << ", warning " << row.warningKind << " " << row.ageMs << " ms old");
        LaneChangeInput in;
        in.metresPerPixel = row.scale;
        EventNearby e;
        e.kind = row.kind;
        e.distance = row.distance;
        e.controlLength = 50;
        e.warningKind = row.warningKind;
        e.warningAgeMs = row.ageMs;
        EXPECT_EQ(LaneChangeLaw::freeChangeModulus(in, e), row.modulus);
    }
}

TEST(LaneChangeLawMotives, ASideLaneMotivatesWhenItsLeaderIsFarAndFasterByMoreThanAsked)
{
    // Own speed 10; dv 30 km/h = 8.33.
    struct Row
    {
        double gap, speed;
        bool motive;
    };
    const Row rows[] = {
        {101, 20, true},  // 101 > 100 and 20 - 10 = 10 > 8.33
        {100, 20, false}, // not more than 100 ahead
        {101, 18, false}, // 8 is not more than 8.33
    };
    LaneChangeInput in;
    in.speed = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.gap << " ahead at " << row.speed);
        EXPECT_EQ(LaneChangeLaw::sideLaneMotive(in, row.gap, row.speed, 30), row.motive);
    }
}

TEST(LaneChangeLawParameters, TheRunsSetsComeFromTheSettingsWithDefaultsForThoseMissing)
{
    const QList<ChangeLaneModelParam> before = NetworkSettings::ofOpenNetwork().drivingModels.laneChange;
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange.clear();
    ChangeLaneModelParam mandatory(2);
    mandatory.headBeit0 = 7;
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange << mandatory;
    const std::shared_ptr<const LaneChangeParameters> first = LaneChangeParameters::current();
    EXPECT_EQ(first->mandatory.headBeit0, 7);
    EXPECT_EQ(first->free.headBeit0, ChangeLaneModelParam(1).headBeit0);
    EXPECT_EQ(first->urgent.lagBeit1Coef, ChangeLaneModelParam(3).lagBeit1Coef);
    // The same settings share the snapshot; changed ones make a new one and leave the old as it was.
    EXPECT_EQ(LaneChangeParameters::current(), first);
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange[0].headBeit0 = 8;
    const std::shared_ptr<const LaneChangeParameters> second = LaneChangeParameters::current();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->mandatory.headBeit0, 8);
    EXPECT_EQ(first->mandatory.headBeit0, 7);
    // A law judges with the sets its run started with.
    LaneChangeLaw law;
    law.startRun(first, 20000);
    EXPECT_EQ(&law.parameters().of(GapKind::Mandatory), &first->mandatory);
    EXPECT_EQ(&law.parameters().of(GapKind::FreeWithoutDistance), &first->free);
    EXPECT_EQ(law.state().freeChangeInterval(), 20000);
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange = before;
}

} // namespace lanechangelawstest
