/*
 * Weighs measured speeds, gaps and lane room against thresholds written in metres, km/h or own
 * lengths, with LaneChangeInput converting the metric ones to the run's scale. Gap acceptance runs
 * from judgeGaps through requiredGap to the parameter set of the gap kind. The static rules work
 * from their arguments and the environment's answers alone, while judgeGaps and freeChange also
 * leave notes in mState. Environment questions sit behind cheaper tests in several conditions, so
 * reordering the operands changes how often other vehicles are read.
 */
#include "LaneChangeLaw.h"

#include <algorithm>
#include <cmath>

#include "DrivingStates.h"

namespace lanechange {

LaneChangeEnvironment::~LaneChangeEnvironment() = default;

namespace {
// The built-in sets, shared by every law until its vehicle's run starts.
const std::shared_ptr<const LaneChangeParameters>& builtInParameters()
{
    // Built at the first call, and only once even if several threads make laws at the same moment.
    // The sets are const, so the laws can share them without a lock.
    static const std::shared_ptr<const LaneChangeParameters> sets = std::make_shared<const LaneChangeParameters>();
    return sets;
}
} // namespace

LaneChangeLaw::LaneChangeLaw() : mpParameters(builtInParameters()) {}

LaneChangeLaw::~LaneChangeLaw() = default;

void LaneChangeLaw::startRun(std::shared_ptr<const LaneChangeParameters> parameters, int freeChangeIntervalMs)
{
    // A null argument falls back to the built-in sets, so mpParameters is never null; parameters()
    // and requiredGap dereference it unchecked.
    mpParameters = parameters ? std::move(parameters) : builtInParameters();
    mState.startRun(freeChangeIntervalMs);
}

double LaneChangeLaw::requiredGap(const LaneChangeInput& in, bool head, double dv, double speed, GapKind kind) const
{
    // The remaining-distance term, the distance in scene units as it stands.
    const double f = std::pow(2.71828, -0.008 * (in.distToEnd - in.length / 2));
    const ChangeLaneModelParam& p = mpParameters->of(kind);
    // At most one of the two parts is nonzero, so closing and opening speeds have their own
    // coefficients. With the signs judgeGaps uses, a positive dv means the gap is closing: dv = -7
    // gives up = 0 and down = -7, and only b2 counts.
    const double up = std::max(dv, 0.0);
    const double down = std::min(dv, 0.0);
    const double b0 = head ? p.headBeit0 : p.lagBeit0;
    const double b1 = head ? p.headBeit1Coef : p.lagBeit1Coef;
    const double b2 = head ? p.headBeit2Coef : p.lagBeit2Coef;
    const double b3 = head ? p.headBeit3Coef : p.lagBeit3Coef;
    const double b4 = head ? p.headBeit4Coef : p.lagBeit4Coef;
    const double rand = head ? p.headRandParam : p.lagRandParam;
    double required = b0 + in.px(b1 * up / 3.6) + in.px(b2 * down / 3.6) + in.px(b3 * speed / 3.6) + rand;
    // The factor 1 - f is 0 when the vehicle's front is at the lane end and nears 1 far from it.
    // With 100 px left f is about 0.45, so about 55 % of b4 counts.
    if (kind != GapKind::FreeWithoutDistance)
        required += in.px(b4 * (1 - f) / 3.6);
    return required;
}

bool LaneChangeLaw::judgeGaps(const LaneChangeInput& in, const GapNeighbour& front, const GapNeighbour& rear,
                              GapKind kind)
{
    // This exit writes nothing, so the required gaps noted by an earlier judgement stay in the
    // state.
    if (!front.exists && !rear.exists)
        return true;
    bool pass = true;
    double requiredFront = 0;
    double requiredRear = 0;
    if (front.exists) {
        requiredFront = requiredGap(in, true, in.speed - front.speed, front.speed, kind);
        pass = front.gap > requiredFront;
    }
    // The rear is worked out even when the front has already failed, so that both required gaps
    // reach the state. A gap exactly equal to the required one fails on either side.
    if (rear.exists) {
        requiredRear = requiredGap(in, false, rear.speed - in.speed, rear.speed, kind);
        if (!(rear.gap > requiredRear))
            pass = false;
    }
    mState.noteRequiredGaps(requiredFront, requiredRear);
    return pass;
}

double LaneChangeLaw::manoeuvreFactor(const LaneChangeInput& in, const ManoeuvreInput& m)
{
    const double v = m.speed;
    // Only a slow change to the left looks at the gap ahead: at 12 km/h with 4 m free the factor
    // is 0.8, while to the right the same speed gives 1.5 whatever the gap.
    if (m.toLeft) {
        if (v < in.kmh(15)) {
            const double g = m.gapFront;
            if (g > in.px(5))
                return 1.2;
            if (g > in.px(3))
                return 0.8;
            if (g > in.px(2))
                return 0.4;
            return 0;
        }
        return v < in.kmh(25) ? 1.5 : v < in.kmh(60) ? 2 : 2.5;
    }
    return v < in.kmh(10) ? 1 : v < in.kmh(20) ? 1.5 : v < in.kmh(60) ? 2 : 2.5;
}

double LaneChangeLaw::manoeuvreLength(const LaneChangeInput& in, const ManoeuvreInput& m, double factor)
{
    double B = in.px(15) * factor;
    // The test for lanes to cross also keeps the division from a zero count; with none, the room
    // sets no limit. Example to the left: factor 2 gives 30 m, but 50 m of room over two lanes
    // leaves 25 - 1 = 24 m.
    if (m.lanesToCross > 0)
        B = std::min(B, m.room / m.lanesToCross - (m.toLeft ? in.px(1) : in.px(0.1)));
    // To the left a length of 0 is kept, so a factor of 0 can come through as length 0; to the
    // right 0 is replaced as well. With one lane to cross to the left and 0.5 m of room, B is -0.5
    // m and becomes 0.1 m, or 5 m for a bus heading to its station.
    if (m.toLeft ? B < -0.0001 : B <= 0)
        B = m.busToStation ? in.px(5) : in.px(0.1);
    return B;
}

bool LaneChangeLaw::dismissesFreeChange(const LaneChangeInput& in, const DismissInput& d, LaneChangeEnvironment& env)
{
    const double L = in.length;
    // sideFrontExists is not consulted here, so without a side leader the caller's gap and speed
    // decide: left at their defaults of 0, they would abandon the change for any positive
    // gapFront.
    if (d.gapFront > d.gapSideFront && d.speedSideFront < in.kmh(10))
        return true;
    if (d.gapFront > in.px(5) && env.timeToReachFront(d.gapFront) < env.timeToReachSideFront(d.gapSideFront) &&
        d.gapFront > d.gapSideFront - L)
        return true;
    // A negative side gap alone is not enough: the own lane must also offer more than 30 m both to
    // its leader and to its end.
    if (d.gapSideFront < 0 && d.sideFrontExists && d.sideFrontFollowingType == DrivingStates::HeldInPlace &&
        d.sideFrontGapAhead < in.px(30) && d.gapFront > in.px(30) && d.roomToEnd > in.px(30))
        return true;
    // px() applied to a speed reads the figure as metres per second, so standing here means below
    // 0.1 m/s.
    return d.gapFront < in.px(2) && d.gapSideFront < in.px(2) && d.speedFront < in.px(0.1) &&
           d.speedSideFront < in.px(0.1);
}

// The motives are tried in order and the first that returns wins. Noting the free change as taken
// does not by itself end the search: a later motive can still return a change, and None can come
// back with the note set.
FreeChange LaneChangeLaw::freeChange(const LaneChangeInput& in, const FreeChangeInput& f, LaneChangeEnvironment& env)
{
    const bool left = f.toLeft;
    const double L = in.length;
    const double v = in.speed;
    const double desired = f.desiredSpeed;
    const double sideDefault = f.sideLaneSpeed;
    const bool allowed = f.allowed;
    const double gapF = f.gapFront;
    const double vF = f.speedFront;
    const double gapSF = f.gapSideFront;
    const double vSF = f.speedSideFront;
    const double gapSR = f.gapSideRear;
    const double vSR = f.speedSideRear;
    const int sideTracing = left ? DrivingStates::ToLeftLane : DrivingStates::ToRightLane;
    auto change = [](bool force) { return force ? FreeChange::Forced : FreeChange::Smooth; };
    if (f.leaderPassable) {
        const int H = f.horizon;
        const double S = in.px(f.safetyMetres);
        const double g = f.aggressiveness;
        // The leader's gap as it will be in H seconds at the two speeds.
        const double gapP = gapF - H * v + H * vF;
        // Example: 30 m behind a leader at 10 m/s, driving 15 m/s, with H = 4: gapP = 30 - 60 + 40
        // = 10 m. A 4.5 m vehicle has S = 5 * 6.5 = 32.5 m by default, so the branch is entered.
        if (S > gapP) {
            // Too close for that horizon: no change when the gap to the side lane's rear vehicle is
            // shorter than the one needed (A: on the right at least 1.5 own lengths, else the
            // predicted approach Q of that vehicle), unless the driver is aggressive or the leader
            // longer than 8 m.
            const double Q = H * (vSR - v);
            // Q is the distance the rear vehicle gains over the horizon: 2 m/s faster over 4 s
            // gives 8 m. If it is slower, Q is negative and to the left any gap of 0 or more
            // exceeds A, while to the right 1.5 own lengths remain.
            const double A = left ? Q : std::max(1.5 * L, Q);
            const bool notAggressive = !env.drivesAggressively() && f.frontLength <= in.px(8);
            // The refusal needs all the conditions together, including the first one on the rear
            // vehicle's speed. A short rear gap can therefore get past here, which is why several
            // motives below compare A with gapSR again.
            if (vSR - (gapP / S + 1) * 0.5 * Q * g < in.px(1) * g && notAggressive && A > gapSR)
                return FreeChange::None;
            // A leader reached within the horizon and not much slower: no change now, the free
            // change counts as taken.
            const double T = env.timeToReachFront(gapF);
            // A standing leader does not stop the search here, as v < 0 is false; it goes on to
            // the motives below.
            if (T < H && v < 2 * vF) {
                mState.setFreeChangeTaken(true);
                return FreeChange::None;
            }
            const bool traceCondition =
                f.leaderLeaderExists && (f.leaderTraceEmpty || (vF < in.px(0.001) && f.leaderLeaderTraceEmpty));
            const double leadGapToW = f.leaderGapToItsLeader;
            const double wSpeed = f.leaderLeaderSpeed;
            const bool bothLeft =
                f.leaderTracing == DrivingStates::ToLeftLane && f.leaderLeaderTracing == DrivingStates::ToLeftLane;
            // To the left both motives inside are open without traceCondition, though the first
            // asks for it itself; to the right neither is tried without it.
            if (left || traceCondition) {
                // A leader stuck behind its own.
                if (traceCondition && f.leaderTracing != sideTracing && gapSF - gapF > 1.5 * (in.px(2) + L) &&
                    leadGapToW < in.px(5) + f.frontLength &&
                    ((vF < 0.5 * v && gapF > leadGapToW && (left || gapF > 0.7 * L)) || (vF < v && vF > wSpeed))) {
                    // When the rear gap is too short or the side lane is not allowed, the change
                    // is noted and the open-lane motive still gets its turn.
                    if (A < gapSR && allowed)
                        return change(false);
                    mState.setFreeChangeTaken(true);
                }
                // An open side lane.
                if ((!f.sideFrontExists || gapSF - gapF > 5 * (in.px(2) + L)) && (vSF > vF || v < in.kmh(1)) &&
                    (left || !bothLeft)) {
                    // The side lane counts as open with 5 * (2 + 4.5) = 32.5 m more gap than the
                    // own lane for a 4.5 m vehicle. To the right the vehicle also needs 0.7 of its
                    // length free ahead.
                    if ((gapF > in.px(5) || f.leaderTracing != sideTracing) && A < gapSR && allowed &&
                        (left || gapF > 0.7 * L))
                        return change(false);
                    mState.setFreeChangeTaken(true);
                }
            }
            // A leader that stands.
            if (!f.leaderYieldRequested && vF < in.kmh(1)) {
                const bool first =
                    gapSF - gapF > 0.8 * L && vSF > in.kmh(10) && (left ? gapSR > L : A < gapSR) && allowed;
                if (first) {
                    // To the left a smooth change; to the right a forced one with room ahead.
                    if (left)
                        return change(false);
                    if (gapF > 0.7 * L)
                        return change(true);
                    mState.setFreeChangeTaken(true);
                }
                // A change to the right that met the first test but lacked room ahead skips this
                // comparison. To the left, meeting the first test has already returned.
                if ((left || !first) && gapSF - gapF > 1.5 * (in.px(2) + L)) {
                    double sideAvg = 0;
                    double ownAvg = 0;
                    // When the mean speeds cannot be measured, nothing is noted and the remaining
                    // motives are tried.
                    if (env.averageSpeedsAhead(sideAvg, ownAvg)) {
                        if (sideAvg > 1.2 * ownAvg && allowed)
                            return change(true);
                        mState.setFreeChangeTaken(true);
                    }
                }
            }
            // A slow own lane.
            if (left) {
                // After the earlier horizon test, T below H is possible only with v at least twice
                // vF. With H = 4, other vehicles get here with T from 4 up to 6 s.
                if (L < in.px(8) && v < 0.5 * desired && T < 6 && vSF > 1.2 * vF && !bothLeft) {
                    if (gapSR > 0.7 * L) {
                        if (allowed)
                            return change(true);
                    } else if (gapSR < 0 || gapSF > 0) {
                        mState.setFreeChangeTaken(true);
                    }
                }
            } else if (L < in.px(8) && v < 0.5 * desired && T < 6 && gapSF > 1.2 * gapF && vSF > 1.2 * vF &&
                       gapSR > 0.7 * L) {
                if (gapF <= 0.7 * L)
                    mState.setFreeChangeTaken(true);
                else if (allowed)
                    return change(true);
            }
            // An aggressive driver.
            if (env.drivesAggressively() && L < in.px(8) && vSF > 1.2 * v && vSF > 1.5 * vF && gapSR > L) {
                // To the right the side lane's default speed must reach the desired speed; allowed
                // is not used for that side.
                if (left ? allowed : sideDefault >= desired)
                    return change(true);
            }
        }
    }
    // The final motive: a clearly faster side lane with room.
    if (desired > 0 && sideDefault / desired > 1.2 && !f.passingEventZone && vSF > 1.1 * v &&
        (!f.sideFrontExists || gapSF > 3 * L) && gapSR > 1.5 * L)
        return change(true);
    // Reached whether or not the leader may be passed. Only a vehicle on strip 1 or higher
    // qualifies, behind a leader narrower than 1.5 m and less than 50 m ahead.
    if (left && f.virtualLaneIndex >= 1 && f.frontExists && f.frontWidth < in.px(1.5) && gapF < in.px(50))
        return change(true);
    return FreeChange::None;
}

int LaneChangeLaw::freeChangeModulus(const LaneChangeInput& in, const EventNearby& e)
{
    using Kind = EventNearby::Kind;
    // A smaller modulus lets more vehicles change. Of the remainders 0 to 99, 255 admits only 0,
    // while 8 admits 13, 5 admits 20, 3 admits 34 and 2 admits 50.
    int a = 255;
    const double d = e.distance;
    const double control = e.controlLength;
    switch (e.kind) {
    case Kind::RoadWorkZone:
        // Distances are negative inside the zone, so its controlled length ends at -control. With
        // 200 m controlled, the second range runs from -180 to -220 m, and at -100 m the modulus
        // stays 255.
        if ((d >= 0 && d <= in.px(120)) || (d < in.px(20) - control && d > -control - in.px(20)))
            a = 5;
        break;
    case Kind::LimitedZone:
        if ((d > 0 && d < in.px(120)) || (d < 0 && control > -d))
            a = 8;
        break;
    case Kind::Warning: {
        const double t = e.warningAgeMs;
        // The share of vehicles free to change grows as the warning ages, then drops back to that
        // of 255 once the last limit is passed.
        if (e.warningKind == 3) {
            if (t <= 19999)
                a = 5;
            else if (t < 40000)
                a = 3;
            else if (t < 60000)
                a = 2;
        } else {
            if (t <= 4999)
                a = 5;
            else if (t <= 9999)
                a = 4;
            else if (t < 20000)
                a = 3;
        }
        break;
    }
    case Kind::OtherZone:
    case Kind::None:
        break;
    }
    return a;
}

bool LaneChangeLaw::sideLaneMotive(const LaneChangeInput& in, double sideFrontGap, double sideFrontSpeed, double dvKmh)
{
    // Both comparisons are strict. With dvKmh = 18 the side leader must be more than 5 m/s faster
    // than the vehicle.
    return sideFrontGap > in.px(100) && sideFrontSpeed - in.speed > in.kmh(dvKmh);
}

} // namespace lanechange
