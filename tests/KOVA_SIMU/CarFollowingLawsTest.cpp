// The car-following laws on worked cases. Every expected value is worked out from the law's
// formulas by hand in the case's comment (with the numbers written out), never by calling the law.
// A case sets the law's parameters beside its input; the law object is built with them.
#include "CarFollowingLaws.h"
#include "FollowingParamsByType.h"
#include "IntelligentDriverLaw.h"
#include "KovaTestSupport.h"
#include "OptimalVelocityLaw.h"
#include "VirtualLaneLaw.h"
#include "Wiedemann74Law.h"
#include "Wiedemann99Law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace carfollowinglawstest {

using namespace carfollowing;

// A case's input together with the parameters of the law object that evaluates it.
struct LawInput : CarFollowingInput, FollowingParameters
{};

// Which law of a vehicle kind's model a case runs: the law object is built with the parameters of
// the case's input at each evaluation.
struct LawChoice
{
    int modelIndex = DefaultModel;
    bool virtualLane = false;

    Outcome compute(const LawInput& in, CarFollowingState& state, CarFollowingEnvironment& env) const
    {
        const FollowingModel model(in);
        return pick(model).compute(in, state, env);
    }
    // What does not depend on the parameters, from a law built with the default ones.
    const char* name() const { return pick(defaults()).name(); }
    bool usesDefaultModelWithoutLeader() const { return pick(defaults()).usesDefaultModelWithoutLeader(); }

private:
    const CarFollowingLaw& pick(const FollowingModel& model) const
    {
        return virtualLane ? model.virtualLaneLaw() : model.law(modelIndex);
    }
    static const FollowingModel& defaults()
    {
        static const FollowingModel model{FollowingParameters()};
        return model;
    }
};

LawChoice lawForModelIndex(int modelIndex)
{
    return {modelIndex, false};
}
LawChoice defaultLaw()
{
    return {DefaultModel, false};
}
LawChoice virtualLaneLaw()
{
    return {DefaultModel, true};
}

// Answers the law's questions from fixed values and records what it was asked.
class FakeEnvironment : public CarFollowingEnvironment
{
public:
    bool answerType = false;
    int typeAnswer = 1;
    bool answerParam = false;
    double intervalAnswer = 0, distanceAnswer = 0;
    bool answerGap = false;
    double gapAnswer = 0, gapS0Answer = 0;
    double safeDistance = 1000;
    bool hasLaneConnector = false;
    double laneConnectorLen = 0;
    bool leaderRoadSameType = false;
    bool red = false;
    std::vector<double> draws;
    size_t nextDraw = 0;

    // What the law offered to the plug-in's parameter reset.
    double offeredInterval = -1, offeredDistance = -1;
    int typeAsked = 0;

    bool reSetFollowingType(int& type) override
    {
        ++typeAsked;
        if (answerType)
            type = typeAnswer;
        return answerType;
    }
    bool reSetFollowingParam(double& safeInterval, double& safeDistanceOut) override
    {
        offeredInterval = safeInterval;
        offeredDistance = safeDistanceOut;
        if (answerParam) {
            safeInterval = intervalAnswer;
            safeDistanceOut = distanceAnswer;
        }
        return answerParam;
    }
    bool reSetDistanceFront(double& gap, double& s0) override
    {
        if (answerGap) {
            gap = gapAnswer;
            s0 = gapS0Answer;
        }
        return answerGap;
    }
    double distChangeLaneSafe() override { return safeDistance; }
    bool laneConnectorLength(double& length) override
    {
        length = laneConnectorLen;
        return hasLaneConnector;
    }
    bool leaderRoadOfOwnType() override { return leaderRoadSameType; }
    bool lampAheadIsRed() override { return red; }
    double normalDraw() override
    {
        if (draws.empty())
            return 0.5;
        const double z = draws[nextDraw % draws.size()];
        ++nextDraw;
        return z;
    }
};

// A car of 4.5 m at 10 m/s wishing 20 m/s (scale 1 m per pixel), a = 1, b = 2, d = 6, T = 1.5 s,
// s0 = 2 m, exponents 4 and 2, on a link behind a 4.5 m leader 30 m ahead recorded at 8 m/s and now
// driving 9 m/s. The neighbours beside are absent at 1000 m.
LawInput baseInput()
{
    LawInput in;
    in.metresPerPixel = 1;
    in.speed = 10;
    in.desiredSpeed = 20;
    in.maxAcce = 1;
    in.desiredDece = 2;
    in.maxDece = 6;
    in.length = 4.5;
    in.maxSpeed = 30;
    in.typeCode = 1;
    in.safeTimeInterval = 1.5;
    in.spaceBetweenMetres = 2;
    in.accelerationExponent = 4;
    in.gapExponent = 2;
    in.motorSafeTimeInterval = 1.2;
    in.motorSpaceBetweenMetres = 2;
    in.limitMaxSpeed = 20;
    in.stepLength = 0.1;
    in.onLink = true;
    in.crossingDistance = 1000;
    in.crossingGap = 1000;
    in.distToEnd = 200;
    in.front.exists = true;
    in.front.gap = 30;
    in.front.recordedSpeed = 8;
    in.front.speed = 9;
    in.front.length = 4.5;
    for (Neighbour* n : {&in.leftFront, &in.rightFront, &in.leftRear, &in.rightRear, &in.virtualFront,
                         &in.virtualLeftFront, &in.virtualRightFront}) {
        n->gap = 1000;
        n->recordedSpeed = 0;
    }
    return in;
}

// r of the intelligent-driver law for the base car (v = 10, vdes = 20, a = 1, b = 2, exponents 4, 2):
// 1 - (10/20)^4 - (s*/s)^2 with s* = (10 - vl) * 10 / (2 sqrt(2)) + 10 T + s0.
double r(double s, double vl, double T, double s0)
{
    const double desired = (10 - vl) * 10 / (2 * std::sqrt(2.0)) + 10 * T + s0;
    return 1 - 0.0625 - (desired / s) * (desired / s);
}

struct Case
{
    std::string name;
    std::function<void(LawInput&, CarFollowingState&, FakeEnvironment&)> setup;
    double acceleration;
    int followingType;
};

void runCases(const LawChoice& law, const std::vector<Case>& cases, LawInput (*make)())
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LawInput in = make();
        CarFollowingState state;
        FakeEnvironment env;
        c.setup(in, state, env);
        in.followingType = state.followingType;
        ASSERT_EQ(law.compute(in, state, env), Outcome::Computed);
        EXPECT_NEAR(state.acceleration, c.acceleration, 1e-9);
        EXPECT_EQ(state.followingType, c.followingType);
    }
}

TEST(CarFollowingDefaultLaw, AccelerationByFollowingType)
{
    const auto type = [](int t) {
        return [t](LawInput&, CarFollowingState& st, FakeEnvironment&) { st.followingType = t; };
    };
    const std::vector<Case> cases = {
        // Normal following uses the leader's current speed 9: r(30, 9, 1.5, 2) * a.
        {"type 1", type(1), r(30, 9, 1.5, 2), 1},
        // Unknown types follow as type 1.
        {"type 3 as 1", type(3), r(30, 9, 1.5, 2), 3},
        {"type 0", type(0), -4, 0},
        {"type 5", type(5), -2, 5},
        // The special types keep the recorded leader speed 8.
        {"type 4", type(4), r(30, 8, 1.5, 2) * (1 - 0.2 * 28.0 / 30), 4},
        {"type 6", type(6), r(30, 8, 1.5, 2) * (1 + 0.5 * 28.0 / 30), 6},
        // Type 6 without a leader on the road: (30 - 10) * 1 / 30.
        {"type 6 no leader on road",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 6;
             in.noLeaderOnRoad = true;
         },
         20.0 / 30, 6},
        // Type 7 on a link: s = max(30, 2).
        {"type 7", type(7), r(30, 8, 1.5, 2), 7},
        // Type 8: leader recorded at 8 >= 0.1, so s0 = 3.
        {"type 8", type(8), r(30, 8, 1.5, 3), 8},
        // Type 8 of vehicle type 7 keeps s0 = 2.
        {"type 8 vehicle type 7",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 8;
             in.typeCode = 7;
         },
         r(30, 8, 1.5, 2), 8},
        // Type 9 survives only with corrected neighbours: s = min(30, 20); acc - |acc| / 2.
        {"type 9 corrected",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment& env) {
             st.followingType = 9;
             in.neighboursCorrected = true;
             env.safeDistance = 20;
         },
         1.5 * r(20, 8, 1.5, 2), 9},
        // Without corrected neighbours type 9 becomes normal following.
        {"type 9 becomes 1", type(9), r(30, 9, 1.5, 2), 1},
        {"type 10", type(10), r(30, 8, 1.5, 2) * (1 + 0.2 * 28.0 / 30), 10},
        // Type 11: s = min(30, 20) = 20, s0 = min(4, 20) = 4.
        {"type 11",
         [](LawInput&, CarFollowingState& st, FakeEnvironment& env) {
             st.followingType = 11;
             env.safeDistance = 20;
         },
         r(20, 8, 1.5, 4), 11},
        // Type 12 from standstill: r(30, 8, 1.5, 2) at v = 0 is 1 - (2/30)^2; times 1.28 exceeds a = 1.
        {"type 12 cut at a",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 12;
             in.speed = 0;
         },
         1, 12},
        // Close behind (5 m): r(5, 9, 1.5, 2) * b is far below -d; type 1 is cut at -6.
        {"type 1 cut at -d", [](LawInput& in, CarFollowingState&, FakeEnvironment&) { in.front.gap = 5; }, -6, 1},
        // Type 10 at 5 m is not cut: r(5, 8, 1.5, 2) * a * (1 + 0.2 * 3 / 5).
        {"type 10 not cut at -d",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             in.front.gap = 5;
             st.followingType = 10;
         },
         r(5, 8, 1.5, 2) * (1 + 0.2 * 3.0 / 5), 10},
        // Type 0 gives -2b even beyond the maximum deceleration and at standstill.
        {"type 0 beyond d",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 0;
             in.maxDece = 3;
             in.speed = 0;
         },
         -4, 0},
    };
    runCases(defaultLaw(), cases, &baseInput);
}

TEST(CarFollowingDefaultLaw, FreeRoadWithoutLeader)
{
    const auto noLeader = [](double v) {
        return [v](LawInput& in, CarFollowingState&, FakeEnvironment&) {
            in.front.exists = false;
            in.front.gap = 1000;
            in.front.recordedSpeed = 150;
            in.speed = v;
        };
    };
    const std::vector<Case> cases = {
        // (1 - (10/20)^4) * a.
        {"below desired", noLeader(10), 0.9375, 1},
        // At the desired speed the bracket is 0 (not positive): 0 * b.
        {"at desired", noLeader(20), 0, 1},
        // Above it: (1 - 1.25^4) * b = -1.44140625 * 2.
        {"above desired", noLeader(25), -2.8828125, 1},
    };
    runCases(defaultLaw(), cases, &baseInput);
}

// The stopping distance and headway the law works with, seen in what it stores.
TEST(CarFollowingDefaultLaw, StoppingDistanceAndHeadway)
{
    struct Row
    {
        std::string name;
        double metresPerPixel, length;
        bool leaderIsBus, ownIsBus;
        double stoppingDistance, safeTimeInterval;
    };
    const std::vector<Row> rows = {
        // 4.5 m: 2 * (4.5 / 4.5)^2.
        {"4.5 m", 1, 4.5, false, false, 2, 1.5},
        // 8 m keeps s0 * 8 / 8; 7.99 m gets s0 * (7.99 / 4.5)^2; 10 m gets 2 * 10 / 8.
        {"8 m", 1, 8, false, false, 2, 1.5},
        {"7.99 m", 1, 7.99, false, false, 2 * (7.99 / 4.5) * (7.99 / 4.5), 1.5},
        {"10 m", 1, 10, false, false, 2.5, 1.5},
        // Bus leader: 2 * 30 / 8 = 7.5, then * 1; headway 2.0.
        {"bus leader", 1, 4.5, true, false, 7.5, 2.0},
        // Own bus: headway 1.5 in place of the parameter's 1.2.
        {"own bus", 1, 4.5, false, true, 2, 1.5},
        // At 0.5 m per pixel the pixel arithmetic stays: s0 = 4 px, * 30 / 16 px = 7.5 px (3.75 m).
        {"bus leader at 0.5 m/px", 0.5, 9, true, false, 7.5, 2.0},
        // And a 4.5 m car is 9 px: 4 px * (9 / 9)^2.
        {"4.5 m at 0.5 m/px", 0.5, 9, false, false, 4, 1.2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LawInput in = baseInput();
        in.metresPerPixel = row.metresPerPixel;
        in.length = row.length;
        in.front.isBus = row.leaderIsBus;
        in.isBus = row.ownIsBus;
        in.safeTimeInterval = row.name == "own bus" || row.metresPerPixel != 1 ? 1.2 : 1.5;
        in.front.gap = 100 / row.metresPerPixel;
        CarFollowingState state;
        FakeEnvironment env;
        defaultLaw().compute(in, state, env);
        EXPECT_NEAR(state.stoppingDistance, row.stoppingDistance, 1e-9);
        EXPECT_NEAR(state.safeTimeInterval, row.safeTimeInterval, 1e-12);
        EXPECT_EQ(state.leaderIsBus, row.leaderIsBus);
    }
}

TEST(CarFollowingDefaultLaw, LeaderBeyondTheNextRoad)
{
    struct Row
    {
        std::string name;
        double recordedGap;
        bool hasConnector;
        double connectorLength, distToEnd;
        double gapUsed;
    };
    const std::vector<Row> rows = {
        // Room 10 + 12 - 2.25 = 19.75 is within the recorded 40.
        {"room within gap", 40, true, 10, 12, 19.75},
        // Room 2 + 3 - 2.25 = 2.75 is raised to 15.
        {"room raised to 15 m", 40, true, 2, 3, 15},
        // The recorded gap of 10 is smaller than those 15 and wins.
        {"recorded gap smaller", 10, true, 2, 3, 10},
        // Room 100 + 50 - 2.25 exceeds 40: the recorded gap stays.
        {"room beyond gap", 40, true, 100, 50, 40},
        // No lane connector: 1000 m, then the recorded gap.
        {"no lane connector", 40, false, 0, 12, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LawInput in = baseInput();
        in.front.onOtherRoad = true;
        in.front.gap = row.recordedGap;
        in.distToEnd = row.distToEnd;
        CarFollowingState state;
        FakeEnvironment env;
        env.hasLaneConnector = row.hasConnector;
        env.laneConnectorLen = row.connectorLength;
        defaultLaw().compute(in, state, env);
        EXPECT_NEAR(state.gapUsed, row.gapUsed, 1e-9);
        // The leader is ignored: the free-road term (1 - 1/16) * a.
        EXPECT_NEAR(state.acceleration, 0.9375, 1e-12);
    }
}

TEST(CarFollowingDefaultLaw, StopsAndReleases)
{
    const std::vector<Case> cases = {
        // 0.4 m behind a leader in lane: stop, -2b.
        {"too close", [](LawInput& in, CarFollowingState&, FakeEnvironment&) { in.front.gap = 0.4; }, -4, 0},
        // 1.5 m is below s0 + 0.0001: stop.
        {"below s0", [](LawInput& in, CarFollowingState&, FakeEnvironment&) { in.front.gap = 1.5; }, -4, 0},
        // Near the end without a leader on the road (10 - 2.25 is within 2 * 4.5): no standstill stop;
        // the minimum gap takes s0 = 1 since 1.5 > 1. r(1.5, 9, 1.5, 1) * b is cut at -d.
        {"near end without leader",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.front.gap = 1.5;
             in.noLeaderOnRoad = true;
             in.distToEnd = 10;
         },
         -6, 1},
        // Corrected neighbours: no type change at 0.4 m; type 1 cut at -d.
        {"corrected neighbours",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.front.gap = 0.4;
             in.neighboursCorrected = true;
         },
         -6, 1},
        // A leader that changes lanes does not make the vehicle stop (it keeps following, cut at -d).
        {"leader changing lanes",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.front.gap = 1.5;
             in.front.tracingType = 2;
         },
         -6, 1},
        // Red lamp 0.3 m ahead during the lane-change phase.
        {"red lamp",
         [](LawInput& in, CarFollowingState&, FakeEnvironment& env) {
             in.lampAhead = true;
             in.distToLamp = 0.3;
             in.laneChangePhase = true;
             env.red = true;
         },
         -4, 0},
        // The same lamp green: following as usual with the leader's current speed.
        {"green lamp",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.lampAhead = true;
             in.distToLamp = 0.3;
             in.laneChangePhase = true;
         },
         r(30, 9, 1.5, 2), 1},
        // Stopped at 30 m with a left rear vehicle standing 3 m behind: released to type 1.
        {"release by left rear",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 0;
             in.leftRear.exists = true;
             in.leftRear.gap = 3;
             in.leftRear.recordedSpeed = 0.05;
         },
         r(30, 9, 1.5, 2), 1},
        // The right rear vehicle moving at 1 m/s does not release.
        {"no release by moving rear",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 0;
             in.rightRear.exists = true;
             in.rightRear.gap = 3;
             in.rightRear.recordedSpeed = 1;
         },
         -4, 0},
    };
    runCases(defaultLaw(), cases, &baseInput);
}

TEST(CarFollowingDefaultLaw, OnConnector)
{
    const std::vector<Case> cases = {
        // Type 8 moving: gap = crossing gap 12, type 9, which becomes 1 at once and follows the leader at
        // its current speed 9: r(12, 9, 1.5, 2) * b (r is negative).
        {"type 8 with crossing gap",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             in.onLink = false;
             st.followingType = 8;
             in.crossingGap = 12;
         },
         2 * r(12, 9, 1.5, 2), 1},
        // Type 8 with no crossing gap: stop.
        {"type 8 without crossing gap",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             in.onLink = false;
             st.followingType = 8;
             in.crossingGap = 0;
         },
         -4, 0},
        // Type 7: remaining 22.25 - 2.25 = 20; s = 10 * (1 - (10/20 - 1)) = 15; T = 0.8 * 1.5 = 1.2.
        {"type 7 target point",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             in.onLink = false;
             st.followingType = 7;
             in.front.gap = 10;
             in.distToEnd = 22.25;
         },
         r(15, 8, 1.2, 2), 7},
        // Type 7 standing on the target point: no division by zero, the vehicle stops.
        {"type 7 at the target point",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             in.onLink = false;
             st.followingType = 7;
             in.front.gap = 0;
             in.distToEnd = 2.25;
         },
         -4, 0},
        // A leader standing (0.05 px/s) 3.5 m ahead past a crossing 3 m ahead: stop.
        {"standing leader past crossing",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.onLink = false;
             in.crossingDistance = 3;
             in.front.gap = 3.5;
             in.front.recordedSpeed = 0.05;
         },
         -4, 0},
    };
    runCases(defaultLaw(), cases, &baseInput);
}

TEST(CarFollowingDefaultLaw, PluginResets)
{
    const std::vector<Case> cases = {
        {"type reset",
         [](LawInput&, CarFollowingState&, FakeEnvironment& env) {
             env.answerType = true;
             env.typeAnswer = 5;
         },
         -2, 5},
        // Parameters T = 1, s0 = 5: r(30, 9, 1, 5).
        {"parameter reset",
         [](LawInput&, CarFollowingState&, FakeEnvironment& env) {
             env.answerParam = true;
             env.intervalAnswer = 1;
             env.distanceAnswer = 5;
         },
         r(30, 9, 1, 5), 1},
        // Gap reset below 0.5 m: stop.
        {"gap reset to 0.3 m",
         [](LawInput&, CarFollowingState&, FakeEnvironment& env) {
             env.answerGap = true;
             env.gapAnswer = 0.3;
             env.gapS0Answer = 2;
         },
         -4, 0},
        // Gap reset to 40 m with s0 = 3: r(40, 9, 1.5, 3).
        {"gap reset to 40 m",
         [](LawInput&, CarFollowingState&, FakeEnvironment& env) {
             env.answerGap = true;
             env.gapAnswer = 40;
             env.gapS0Answer = 3;
         },
         r(40, 9, 1.5, 3), 1},
    };
    runCases(defaultLaw(), cases, &baseInput);
}

TEST(CarFollowingDefaultLaw, LaneChanges)
{
    // Changing left before the phase: s0 = 0.3, gap to the left front 40 at 7 m/s; the leader 50 m ahead.
    {
        LawInput in = baseInput();
        in.tracingType = 1;
        in.changingTraceKind = 0;
        in.front.gap = 50;
        in.leftFront.exists = true;
        in.leftFront.gap = 40;
        in.leftFront.recordedSpeed = 7;
        CarFollowingState state;
        FakeEnvironment env;
        defaultLaw().compute(in, state, env);
        // Tracing type 1 and the phase flag off keep vl = 7: r(40, 7, 1.5, 0.3).
        EXPECT_NEAR(state.acceleration, r(40, 7, 1.5, 0.3), 1e-12);
        EXPECT_NEAR(state.stoppingDistance, 0.3, 1e-12);
        EXPECT_NEAR(state.gapUsed, 40, 1e-12);
    }
    // Target lane to the left, leader present: s0 = max(0.8 * 4.5, 0.8 * 4.5) = 3.6; the safe lane-change
    // distance 150 m is within 200 m and the left rear vehicle is 30 m behind: it is asked to yield.
    struct Row
    {
        std::string name;
        int diff;
        double rearGap;
        double safeDistance;
        YieldRequest yield;
    };
    const std::vector<Row> rows = {
        {"left, rear close", 1, 30, 150, YieldRequest::LeftRear},
        {"right, rear close", -1, 30, 150, YieldRequest::RightRear},
        {"left, rear 60 m", 1, 60, 150, YieldRequest::None},
        {"left, change far off", 1, 30, 250, YieldRequest::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LawInput in = baseInput();
        in.targetLaneDiff = row.diff;
        Neighbour& rear = row.diff > 0 ? in.leftRear : in.rightRear;
        rear.exists = true;
        rear.gap = row.rearGap;
        CarFollowingState state;
        FakeEnvironment env;
        env.safeDistance = row.safeDistance;
        defaultLaw().compute(in, state, env);
        EXPECT_EQ(state.yieldRequest, row.yield);
        EXPECT_NEAR(state.safeLaneChangeDistance, row.safeDistance, 1e-12);
        EXPECT_NEAR(state.stoppingDistance, 3.6, 1e-12);
        EXPECT_NEAR(state.acceleration, r(30, 9, 1.5, 3.6), 1e-12);
    }
    // No leader, target 3 lanes to the left, V2X and a safe lane-change distance of 100 m: a standing obstacle
    // at max(2 * 4.5 * 3.5 + 2.25 + 100, 3) = 133.75 m with s0 = 3 (lane-change need).
    {
        LawInput in = baseInput();
        in.front.exists = false;
        in.front.gap = 1000;
        in.targetLaneDiff = 3;
        in.hasV2x = true;
        in.safeLaneChangeDistance = 100;
        CarFollowingState state;
        FakeEnvironment env;
        env.safeDistance = 100;
        defaultLaw().compute(in, state, env);
        EXPECT_NEAR(state.acceleration, r(133.75, 0, 1.5, 3), 1e-12);
        EXPECT_NEAR(state.gapUsed, 133.75, 1e-12);
    }
}

TEST(CarFollowingDefaultLaw, NotFiniteQuotientsBrakeInstead)
{
    // A desired speed of 0 (a reduce-speed area speed of 0) on a standing car: stays standing (0), not NaN.
    LawInput in = baseInput();
    in.front.exists = false;
    in.front.gap = 1000;
    in.speed = 0;
    in.desiredSpeed = 0;
    CarFollowingState state;
    FakeEnvironment env;
    defaultLaw().compute(in, state, env);
    EXPECT_EQ(state.acceleration, 0);
    // Moving at 5 m/s with that desired speed: the hardest braking of type 1, -d.
    in.speed = 5;
    defaultLaw().compute(in, state, env);
    EXPECT_EQ(state.acceleration, -6);
}

// The base car for the optional laws: a = 5, d = 20 so that the laws' own values show, dt = 0.1 s,
// standstill distance 2 m (parameter set 1), OVM hc 13 m, alpha 0.4, road limit 20 m/s.
LawInput optionalInput()
{
    LawInput in = baseInput();
    in.maxAcce = 5;
    in.maxDece = 20;
    in.ovmHc = 13;
    in.ovmAlpha = 0.4;
    return in;
}

// alpha (V(x) - v) with V(x) = 0.5 * 20 * (tanh(x - 13) + tanh(13)).
double ovm(double x, double v)
{
    return 0.4 * (10 * (std::tanh(x - 13) + std::tanh(13.0)) - v);
}

TEST(CarFollowingOptimalVelocityLaw, PlainPath)
{
    const auto setup = [](std::function<void(LawInput&, CarFollowingState&)> f) {
        return [f](LawInput& in, CarFollowingState& st, FakeEnvironment&) { f(in, st); };
    };
    const std::vector<Case> cases = {
        // Free (1000 m): alpha * (0.5 * vmax * (tanh(987) + tanh(13)) - v).
        {"free", setup([](LawInput& in, CarFollowingState&) { in.front.gap = 1000; }),
         0.4 * (10 * (1 + std::tanh(13.0)) - 10), 1},
        // 12 m: 0.4 * (10 * (tanh(-1) + tanh(13)) - 10).
        {"12 m", setup([](LawInput& in, CarFollowingState&) { in.front.gap = 12; }), ovm(12, 10), 1},
        // 10 m at 5 m/s with a 5 s step would go below 0: -5 / 5.
        {"stop within the step", setup([](LawInput& in, CarFollowingState&) {
             in.front.gap = 10;
             in.speed = 5;
             in.stepLength = 5;
         }),
         -1, 1},
        // At the desired speed 20 with vmax 40: positive result, so exactly (20 - 20) / dt = 0.
        {"at desired speed", setup([](LawInput& in, CarFollowingState&) {
             in.front.gap = 1000;
             in.speed = 20;
             in.limitMaxSpeed = 40;
         }),
         0, 1},
        // 0.3 m behind a leader in lane: type 0, -2b.
        {"too close", setup([](LawInput& in, CarFollowingState&) { in.front.gap = 0.3; }), -4, 0},
    };
    runCases(lawForModelIndex(OptimalVelocityModel), cases, &optionalInput);
}

TEST(CarFollowingOptimalVelocityLaw, StandstillDistanceOnThePlainPath)
{
    struct Row
    {
        std::string name;
        int followingType;
        double gap, g0;
        bool noLeaderNearEnd;
        bool leftRearStanding;
        double expectedG0;
        int expectedType;
    };
    const std::vector<Row> rows = {
        // 1.5 m under g0 = 2 near the end without leader: no stop, g0 = 1 m.
        {"minimum gap", 1, 1.5, 2, true, false, 1, 1},
        // 0.8 m near the end: at most 1 m, stop.
        {"minimum gap stop", 1, 0.8, 2, true, false, 2, 0},
        // Stopped 12 m behind, left rear standing close: released, g0 = L = 4.5.
        {"release", 0, 12, 2, false, true, 4.5, 1},
        // Stopped 12 m behind with g0 = 15 and nobody beside: the minimum gap gives 1 m, still stopped.
        {"no release", 0, 12, 15, false, false, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LawInput in = optionalInput();
        in.front.gap = row.gap;
        if (row.noLeaderNearEnd) {
            in.noLeaderOnRoad = true;
            in.distToEnd = 5;
        }
        if (row.leftRearStanding) {
            in.leftRear.exists = true;
            in.leftRear.gap = 3;
            in.leftRear.recordedSpeed = 0;
        }
        in.motorSpaceBetweenMetres = row.g0;
        CarFollowingState state;
        state.followingType = row.followingType;
        state.standstillDistance = 99; // the field's old value does not count
        FakeEnvironment env;
        lawForModelIndex(OptimalVelocityModel).compute(in, state, env);
        EXPECT_NEAR(state.standstillDistance, row.expectedG0, 1e-12);
        EXPECT_EQ(state.followingType, row.expectedType);
    }
}

TEST(CarFollowingOptimalVelocityLaw, FullPath)
{
    const auto full = [](std::function<void(LawInput&, CarFollowingState&, FakeEnvironment&)> f) {
        return [f](LawInput& in, CarFollowingState& st, FakeEnvironment& env) {
            in.optionalModelOn = true;
            f(in, st, env);
        };
    };
    const std::vector<Case> cases = {
        // Type 4 at 20 m, g0 = 2: OVM(20) * (1 - 0.2 * 18 / 20).
        {"type 4", full([](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             in.front.gap = 20;
             st.followingType = 4;
         }),
         ovm(20, 10) * (1 - 0.2 * 18.0 / 20), 4},
        // Type 7 at 0.3 m with tracing type 1 and a dismissed trace (kind -1): g0 becomes 0.5, the law keeps 0.3.
        {"type 7 at 0.3 m", full([](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             in.front.gap = 0.3;
             in.tracingType = 1;
             st.followingType = 7;
         }),
         ovm(0.3, 10), 7},
        // Type 9 becomes 1 before the law: OVM(30).
        {"type 9", full([](LawInput&, CarFollowingState& st, FakeEnvironment&) { st.followingType = 9; }), ovm(30, 10),
         1},
        // Type 9 set by the plug-in: OVM(min(30, 20)) then acc - |acc| / 2.
        {"type 9 by plug-in", full([](LawInput&, CarFollowingState&, FakeEnvironment& env) {
             env.answerType = true;
             env.typeAnswer = 9;
             env.safeDistance = 20;
         }),
         ovm(20, 10) - std::fabs(ovm(20, 10)) / 2, 9},
        // Type 6 without leader on the road: (30 - 10) * 5 / 30 = 3.33.
        {"type 6 no leader on road", full([](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 6;
             in.noLeaderOnRoad = true;
         }),
         20.0 * 5 / 30, 6},
    };
    runCases(lawForModelIndex(OptimalVelocityModel), cases, &optionalInput);
}

TEST(CarFollowingOptionalLaws, ParametersOfferedToThePlugin)
{
    struct Row
    {
        std::string name;
        int modelIndex;
        bool isBus;
        double length;
        double offeredInterval, offeredDistance;
    };
    const std::vector<Row> rows = {
        // OVM offers 1.5 and g0 = 2 * (4.5 / 4.5)^2.
        {"OVM", OptimalVelocityModel, false, 4.5, 1.5, 2},
        // Wiedemann offers its model safe interval (parameter set 1: 1.2), g0 of a 10 m vehicle 2 * 10 / 8.
        {"W74", Wiedemann74Model, false, 10, 1.2, 2.5},
        // A bus offers 1.5.
        {"W99 bus", Wiedemann99Model, true, 10, 1.5, 2.5},
        // OVM ignores the bus.
        {"OVM bus", OptimalVelocityModel, true, 10, 1.5, 2.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LawInput in = optionalInput();
        in.optionalModelOn = true;
        in.isBus = row.isBus;
        in.length = row.length;
        CarFollowingState state;
        FakeEnvironment env;
        lawForModelIndex(row.modelIndex).compute(in, state, env);
        EXPECT_NEAR(env.offeredInterval, row.offeredInterval, 1e-12);
        EXPECT_NEAR(env.offeredDistance, row.offeredDistance, 1e-12);
    }
    // A Wiedemann law stores both answers, OVM only the distance.
    for (int index : {int(OptimalVelocityModel), int(Wiedemann74Model)}) {
        LawInput in = optionalInput();
        in.optionalModelOn = true;
        CarFollowingState state;
        state.modelSafeInterval = 9;
        FakeEnvironment env;
        env.answerParam = true;
        env.intervalAnswer = 0.7;
        env.distanceAnswer = 1.25;
        lawForModelIndex(index).compute(in, state, env);
        EXPECT_NEAR(state.standstillDistance, 1.25, 1e-12);
        EXPECT_NEAR(state.modelSafeInterval, index == Wiedemann74Model ? 0.7 : 9, 1e-12);
    }
}

// The Wiedemann cases: leader 4.5 m long not accelerating, every draw 0.5 unless stated, g0 0.5 m.
struct WiedemannCase
{
    std::string name;
    double v, vl, s;
    int previousRegime;
    int regime;
    double acceleration;
};

void runWiedemann(int modelIndex, const std::vector<WiedemannCase>& cases)
{
    for (const WiedemannCase& c : cases) {
        SCOPED_TRACE(c.name);
        LawInput in = optionalInput();
        in.speed = c.v;
        in.desiredSpeed = 30;
        in.front.recordedSpeed = c.vl;
        in.front.gap = c.s;
        in.previousRegime = c.previousRegime;
        in.motorSpaceBetweenMetres = 0.5;
        CarFollowingState state;
        FakeEnvironment env;
        ASSERT_EQ(lawForModelIndex(modelIndex).compute(in, state, env), Outcome::Computed);
        EXPECT_EQ(state.regime, c.regime);
        EXPECT_NEAR(state.acceleration, c.acceleration, 1e-9);
    }
}

TEST(CarFollowingWiedemann74Law, Regimes)
{
    // With z = 0.5: AX = 4.5 + 1.25 + 1.25 = 7; BX = (0.5 + 2) * vm * 0.5 = 1.25 vm; ABX = 7 + 1.25 vm;
    // EX = 1.5; SDX = 7 + 1.875 vm; SDV = CLDV = ((s - 7) / 40)^2; OPDV = -2.25 SDV;
    // BMIN = 0.025 vm - 20; BMAX = 3.5 - 0.0875 vm.
    runWiedemann(Wiedemann74Model, {
                                       // vm 10: dx 54.5 >= SDX 25.75, dv 0 < SDV: free, BMAX 2.625.
                                       {"free", 10, 10, 50, 4, 4, 2.625},
                                       // dx 24.5 < SDX 25.75, OPDV <= 0 < SDV 0.105625: following, (0.5 + 0.5) * 0.1.
                                       {"following after free", 10, 10, 20, 4, 2, 0.1},
                                       {"following after following", 10, 10, 20, 2, 2, 0.1},
                                       {"following after emergency", 10, 10, 20, 1, 2, -0.1},
                                       {"following after closing in", 10, 10, 20, 3, 2, -0.1},
                                       // v 15, vl 10, s 30: dx 34.5 >= ABX 19.5; dv 5 >= SDV 0.330625: closing in,
                                       // max(0 - 12.5 / 30, -12.5 / 28.75) = -0.41666...
                                       {"closing in", 15, 10, 30, 4, 3, -12.5 / 30},
                                       // s 10: dx 14.5 < ABX 19.5: emergency, -|12.5 / 9.5 + 9.5 * (-19.75) / 12.5| =
                                       // -13.69421...; min with -12.5 / 8.75.
                                       {"emergency", 15, 10, 10, 4, 1, -(9.5 * 19.75 / 12.5 - 12.5 / 9.5)},
                                       // s equal to AXAdd with dv 2: -|2 / 0| is -inf, bounded by BMIN = -19.75.
                                       {"gap equal to AXAdd", 12, 10, 1.25, 4, 1, -19.75},
                                   });
}

TEST(CarFollowingWiedemann74Law, DrawsInTheirOrder)
{
    // Draws z1..z4 = 0.4, 0.6, 0.5, 0.7 at v = vl = 10, s = 20: AX = 4.5 + 1.25 + 2.5 * 0.4 = 6.75;
    // BX = (0.4 + 2) * 10 * 0.5 = 12; ABX = 18.75; EX = (0.7 - 0.6) * 0.55 + 1.5 = 1.555; SDX = 6.75 + 1.555 * 12
    // = 25.41; SDV = (13.25 / 40)^2 = 0.1097265625; OPDV = (-1.5 - 0.7 * 1.5) * SDV. dx 24.5: following,
    // (0.7 + 0.5) * 0.1 = 0.12.
    LawInput in = optionalInput();
    in.desiredSpeed = 30;
    in.front.recordedSpeed = 10;
    in.front.gap = 20;
    in.motorSpaceBetweenMetres = 0.5;
    CarFollowingState state;
    FakeEnvironment env;
    env.draws = {0.4, 0.6, 0.5, 0.7};
    lawForModelIndex(Wiedemann74Model).compute(in, state, env);
    const double expected[8] = {6.75, 12, 18.75, 1.555, 25.41, 0.1097265625, 0.1097265625, -2.55 * 0.1097265625};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(state.thresholds[i], expected[i], 1e-9) << i;
    EXPECT_EQ(state.regime, 2);
    EXPECT_NEAR(state.acceleration, 0.12, 1e-12);
}

TEST(CarFollowingWiedemann99Law, Regimes)
{
    // With z = 0.5: AX = 4.5 + 2.5 = 7; DXS = 2 vm; ABX = 7 + 2 vm; SDX = 11 + 2 vm; SDV = (SDX - dx) / -8.35;
    // CLDV = s * 11.44 / 17000 + 0.35; OPDV = -11.44 s / 17000 - 0.35; BMIN = 0.025 vm - 8;
    // BMAX = 3.5 - 0.0875 vm.
    runWiedemann(Wiedemann99Model,
                 {
                     // vm 10: ABX 27, SDX 31, dx 54.5, dv 0 < SDV 2.81: free, 2.625.
                     {"free", 10, 10, 50, 4, 4, 2.625},
                     // dx 28.5 in [27, 31); OPDV <= 0 < CLDV: following (0.5 + 0.5) * 0.5.
                     {"following", 10, 10, 24, 4, 3, 0.5},
                     {"following after closing in", 10, 10, 24, 2, 3, -0.5},
                     {"following after emergency", 10, 10, 24, 1, 3, -0.5},
                     {"following after following", 10, 10, 24, 3, 3, 0.5},
                     // dv 1 >= CLDV 0.366: closing in, max(-|0.5 / 3|, -|0.5 / 21.5|).
                     {"closing in near", 11, 10, 24, 4, 2, -0.5 / 21.5},
                     // dx 44.5 >= SDX 31, dv 10 >= SDV 1.617: closing in, max(-|50 / -13|, -|50 / 37.5|).
                     {"closing in far", 20, 10, 40, 4, 2, -50 / 37.5},
                     // dx 14.5 < ABX 27: emergency, 0 + 0 + 17 * (-7.75) / 20 = -6.5875.
                     {"emergency", 10, 10, 10, 4, 1, -6.5875},
                     // Emergency whose first value is positive: 50 / 7 + 7 * (-7.75) / 20 = 4.43; the minimum with
                     // -|50 / 17.5| is taken without forcing the first value negative.
                     {"emergency not forced negative", 20, 10, 20, 4, 1, -50 / 17.5},
                     // Standing (5e-7 counts as 0) behind a leader moving off at 0.2: vm 0, ABX 7, SDX 11, dx 9.5;
                     // dv -0.2 >= OPDV -0.35336: following 0.5.
                     {"standing, leader moves off", 5e-7, 0.2, 5, 4, 3, 0.5},
                 });
}

TEST(CarFollowingWiedemannLaws, FullPathFactorTermsMeasureFromTheStandstillParameter)
{
    // v = vl = 10, s = 50: both laws are free with BMAX = 3.5 - 10 * 3.5 / 40 = 2.625. The factor terms
    // measure the gap from AXAdd = 1.25 (Wiedemann 74) or CC0 = 2.5 (Wiedemann 99).
    struct Row
    {
        std::string name;
        int modelIndex, followingType;
        double acceleration;
    };
    const std::vector<Row> rows = {
        {"W74 type 4", Wiedemann74Model, 4, 2.625 * (1 - 0.2 * 48.75 / 50)},
        {"W74 type 10", Wiedemann74Model, 10, 2.625 * (1 + 0.2 * 48.75 / 50)},
        {"W74 type 12", Wiedemann74Model, 12, 2.625 * (1 + 0.3 * 48.75 / 50)},
        {"W74 type 1", Wiedemann74Model, 1, 2.625},
        {"W99 type 4", Wiedemann99Model, 4, 2.625 * (1 - 0.2 * 47.5 / 50)},
        {"W99 type 10", Wiedemann99Model, 10, 2.625 * (1 + 0.2 * 47.5 / 50)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LawInput in = optionalInput();
        in.optionalModelOn = true;
        in.desiredSpeed = 30;
        in.front.recordedSpeed = 10;
        in.front.gap = 50;
        CarFollowingState state;
        state.followingType = row.followingType;
        FakeEnvironment env;
        lawForModelIndex(row.modelIndex).compute(in, state, env);
        EXPECT_EQ(state.regime, 4);
        EXPECT_NEAR(state.acceleration, row.acceleration, 1e-12);
    }
    // Type 9 from the plug-in: W74 at min(50, 20) = 20 is following (+0.1), halved to 0.05.
    LawInput in = optionalInput();
    in.optionalModelOn = true;
    in.desiredSpeed = 30;
    in.front.recordedSpeed = 10;
    in.front.gap = 50;
    CarFollowingState state;
    FakeEnvironment env;
    env.answerType = true;
    env.typeAnswer = 9;
    env.safeDistance = 20;
    lawForModelIndex(Wiedemann74Model).compute(in, state, env);
    EXPECT_EQ(state.regime, 2);
    EXPECT_NEAR(state.acceleration, 0.05, 1e-12);
}

TEST(CarFollowingWiedemann99Law, FourthThresholdKeepsItsValue)
{
    LawInput in = optionalInput();
    in.motorSpaceBetweenMetres = 0.5;
    CarFollowingState state;
    state.thresholds[3] = 42;
    FakeEnvironment env;
    lawForModelIndex(Wiedemann99Model).compute(in, state, env);
    EXPECT_EQ(state.thresholds[3], 42);
    // v 10, vl 8 (recorded), s 30: AX 7, DXS 16, ABX 23.
    EXPECT_NEAR(state.thresholds[0], 7, 1e-12);
    EXPECT_NEAR(state.thresholds[1], 16, 1e-12);
    EXPECT_NEAR(state.thresholds[2], 23, 1e-12);
}

TEST(CarFollowingWiedemannLaws, DefaultModelOffLinksAndWithoutLeader)
{
    for (int index : {int(Wiedemann74Model), int(Wiedemann99Model)}) {
        const LawChoice law = lawForModelIndex(index);
        EXPECT_TRUE(law.usesDefaultModelWithoutLeader());
        LawInput in = optionalInput();
        in.onLink = false;
        CarFollowingState state;
        FakeEnvironment env;
        EXPECT_EQ(law.compute(in, state, env), Outcome::UseDefaultModel);
        // The full path stays with the law on a connector.
        in.optionalModelOn = true;
        EXPECT_EQ(law.compute(in, state, env), Outcome::Computed);
    }
    EXPECT_FALSE(lawForModelIndex(OptimalVelocityModel).usesDefaultModelWithoutLeader());
    EXPECT_FALSE(defaultLaw().usesDefaultModelWithoutLeader());
}

TEST(CarFollowingLaws, ModelIndexChoosesTheLaw)
{
    EXPECT_STREQ(lawForModelIndex(0).name(), "default");
    EXPECT_STREQ(lawForModelIndex(1).name(), "OVM");
    EXPECT_STREQ(lawForModelIndex(2).name(), "Wiedemann74");
    EXPECT_STREQ(lawForModelIndex(3).name(), "Wiedemann99");
    EXPECT_STREQ(lawForModelIndex(4).name(), "default");
    EXPECT_STREQ(lawForModelIndex(-1).name(), "default");
    EXPECT_STREQ(virtualLaneLaw().name(), "virtual lane");
}

// The virtual-lane car: the base car behind a virtual leader 30 m ahead recorded at 0.5 px/s, now at 8.
LawInput virtualInput()
{
    LawInput in = baseInput();
    in.front.exists = false;
    in.virtualFront.exists = true;
    in.virtualFront.gap = 30;
    in.virtualFront.recordedSpeed = 0.5;
    in.virtualFront.speed = 8;
    return in;
}

TEST(CarFollowingVirtualLaneLaw, WorkedCases)
{
    const auto type = [](int t) {
        return [t](LawInput&, CarFollowingState& st, FakeEnvironment&) { st.followingType = t; };
    };
    const std::vector<Case> cases = {
        // Type 1 behind the virtual leader at its current speed 8: r(30, 8, 1.5, 2).
        {"type 1", type(1), r(30, 8, 1.5, 2), 1},
        // Type 1 without a virtual leader: the free-road term 0.9375.
        {"no leader",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.virtualFront.exists = false;
             in.virtualFront.gap = 1000;
         },
         0.9375, 1},
        // Type 4 with tracing type 0 keeps vl = vdes = 20: r(30, 20, 1.5, 2) * (1 - 0.2 * 28 / 30).
        {"type 4 at desired speed", type(4), r(30, 20, 1.5, 2) * (1 - 0.2 * 28.0 / 30), 4},
        // Type 9 ends as 1.
        {"type 9", type(9), r(30, 8, 1.5, 2), 1},
        // Connector, crossing 2 m ahead, virtual leader 3.5 m ahead recorded at 0.1: stop, -2b.
        {"crossing ahead",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.onLink = false;
             in.crossingDistance = 2;
             in.virtualFront.gap = 3.5;
             in.virtualFront.recordedSpeed = 0.1;
         },
         -4, 0},
        // The same leader recorded at 0.5: yield until clear (9), which then follows as 1: r(3.5, 8, 1.5, 3)*b,
        // cut at -d.
        {"crossing ahead, leader creeping",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.onLink = false;
             in.crossingDistance = 2;
             in.virtualFront.gap = 3.5;
         },
         -6, 1},
        // Type 8 moving behind a leader recorded at 0.05: s0 = 3, gap = crossing gap 25: r(25, 20, 1.5, 3).
        {"type 8 slow leader",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 8;
             in.crossingGap = 25;
             in.virtualFront.recordedSpeed = 0.05;
         },
         r(25, 20, 1.5, 3), 8},
        // Changing to the left virtual lane before the phase: s0 = 1.5, vl = the left front's speed 6,
        // s = min(its gap 40, the virtual leader's 35).
        {"to the left virtual lane",
         [](LawInput& in, CarFollowingState&, FakeEnvironment&) {
             in.tracingType = 3;
             in.virtualLeftFront.exists = true;
             in.virtualLeftFront.gap = 40;
             in.virtualLeftFront.speed = 6;
             in.virtualFront.gap = 35;
         },
         r(35, 6, 1.5, 1.5), 1},
        // Type 0 gives -2b even beyond the maximum deceleration.
        {"type 0",
         [](LawInput& in, CarFollowingState& st, FakeEnvironment&) {
             st.followingType = 0;
             in.maxDece = 1;
         },
         -4, 0},
    };
    runCases(virtualLaneLaw(), cases, &virtualInput);
}

// The following types that move the gap or the stopping distance do so for both intelligent-driver
// laws, and the law stores what it used (headway T, stopping distance s0, gap s), not what it started
// from. The default car starts from s = 30, s0 = 2 behind a leader recorded at 8; the virtual-lane car
// from s = 30, s0 = 2 at vl = vdes = 20 (tracing type 0 keeps the desired speed).
TEST(CarFollowingIntelligentDriverLaws, FollowingTypesThatMoveTheGapStoreWhatTheyUsed)
{
    const struct
    {
        const char* name;
        bool virtualLane;
        int followingType;
        double frontGap;     // the leader's gap, m (the virtual leader's on a virtual lane)
        double safeDistance; // the safe lane-change distance, m
        double acceleration; // worked out in the comment above the row
        double gapUsed, stoppingDistance;
    } rows[] = {
        // Type 11: s = min(30, 20) = 20, s0 = min(2 * 2, 20) = 4.
        {"default, type 11", false, States::FollowingWithinLaneChangeGap, 30, 20, r(20, 8, 1.5, 4), 20, 4},
        // Type 11 nearer than twice s0: s = min(30, 3) = 3, s0 = min(4, 3) = 3.
        {"default, type 11 near", false, States::FollowingWithinLaneChangeGap, 30, 3, r(3, 8, 1.5, 3), 3, 3},
        // Type 7 at 0.3 m (the neighbours corrected, so the stop checks keep the type): s = s0 = 0.5.
        {"default, type 7 under 0.5 m", false, States::StoppingAtTargetPoint, 0.3, 1000, r(0.5, 8, 1.5, 0.5), 0.5, 0.5},
        // Type 7 at 1 m: the minimum-gap rule keeps s0 = 2 (1 m is not above 1 m), s = max(1, 2) = 2.
        {"default, type 7 under s0", false, States::StoppingAtTargetPoint, 1, 1000, r(2, 8, 1.5, 2), 2, 2},
        // The virtual lane: type 11 with s = min(30, 20) = 20, s0 = 4 at vl = 20.
        {"virtual lane, type 11", true, States::FollowingWithinLaneChangeGap, 30, 20, r(20, 20, 1.5, 4), 20, 4},
        {"virtual lane, type 11 near", true, States::FollowingWithinLaneChangeGap, 30, 3, r(3, 20, 1.5, 3), 3, 3},
        // Type 7 beyond s0 leaves both: s = max(30, 2) = 30.
        {"virtual lane, type 7", true, States::StoppingAtTargetPoint, 30, 1000, r(30, 20, 1.5, 2), 30, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LawInput in = row.virtualLane ? virtualInput() : baseInput();
        (row.virtualLane ? in.virtualFront : in.front).gap = row.frontGap;
        in.neighboursCorrected = true;
        CarFollowingState state;
        state.followingType = in.followingType = row.followingType;
        FakeEnvironment env;
        env.safeDistance = row.safeDistance;
        const LawChoice law = row.virtualLane ? virtualLaneLaw() : defaultLaw();
        ASSERT_EQ(law.compute(in, state, env), Outcome::Computed);
        EXPECT_EQ(state.followingType, row.followingType);
        EXPECT_NEAR(state.acceleration, row.acceleration, 1e-9);
        EXPECT_DOUBLE_EQ(state.gapUsed, row.gapUsed);
        EXPECT_DOUBLE_EQ(state.stoppingDistance, row.stoppingDistance);
        EXPECT_DOUBLE_EQ(state.safeTimeInterval, 1.5);
    }
}

} // namespace carfollowinglawstest

namespace followingparamsbytypetest {

class FollowingParamsByTypeTest : public kovatest::Test
{};

TEST_F(FollowingParamsByTypeTest, TypeRowOrTheSetOfTheVehicleKind)
{
    DriveFollowedModelParam motor;
    motor.safeTimeInterval = 1.5;
    motor.spaceBetween = 2;
    // Without rows every type takes its kind's set.
    FollowingParamsByType::Values values = FollowingParamsByType::resolve(3, motor);
    EXPECT_EQ(values.safeTimeInterval, 1.5);
    EXPECT_EQ(values.spaceBetween, 2);

    Online::FollowingParamByVehiType bus;
    bus.vtype = 3;
    bus.safeInterval = 2.5;
    bus.safeDistance = 4;
    Online::FollowingParamByVehiType laterBus = bus;
    laterBus.safeDistance = 5;
    FollowingParamsByType::setFromPlugin({bus, laterBus});
    values = FollowingParamsByType::resolve(3, motor);
    EXPECT_EQ(values.safeTimeInterval, 2.5);
    EXPECT_EQ(values.spaceBetween, 5);
    // Another type still takes the set.
    EXPECT_EQ(FollowingParamsByType::resolve(1, motor).spaceBetween, 2);

    // A new run's rows replace the old ones.
    FollowingParamsByType::setFromPlugin({});
    EXPECT_EQ(FollowingParamsByType::resolve(3, motor).spaceBetween, 2);
}

} // namespace followingparamsbytypetest
