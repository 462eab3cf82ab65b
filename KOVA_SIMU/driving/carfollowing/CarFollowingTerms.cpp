/*
 * Turns a vehicle's surroundings into a gap, a leader speed and a stopping distance, and those
 * into an acceleration. Gap preparation picks which neighbour or obstacle counts; the connector
 * rules and the stop and release checks may then rewrite the following type in the state, and that
 * type selects the acceleration formula. The final limits read the type too, so it must be settled
 * before they run. Nothing is kept between calls: results travel through return values, reference
 * parameters and the vehicle's state.
 */
#include "CarFollowingTerms.h"

#include <algorithm>
#include <cmath>

namespace carfollowing {
namespace terms {

double desiredGap(const CarFollowingInput& in, double vl, double T, double s0)
{
    const double v = in.speed;
    // The first term grows while closing in and turns negative behind a faster leader. With v 20,
    // vl 10, a = b = 2, T 1.5 and s0 2 it is 10 * 20 / 4 = 50, so the desired gap is 50 + 30 + 2 =
    // 82.
    return (v - vl) * v / (2 * std::sqrt(in.maxAcce * in.desiredDece)) + v * T + s0;
}

// v / vdes; a vehicle told to stand (desired speed 0) keeps standing instead of dividing by zero.
static double speedRatio(const CarFollowingInput& in)
{
    if (in.desiredSpeed > 0)
        return in.speed / in.desiredSpeed;
    // A ratio of 1 makes the free-road bracket 0 for a standing vehicle. For a moving one the
    // infinite ratio drives the bracket to minus infinity, which finiteAcceleration later turns
    // into braking.
    return in.speed > 0 ? HUGE_VAL : 1.0;
}

double idmRatio(const CarFollowingInput& in, const FollowingParameters& p, double s, double vl, double T, double s0)
{
    return 1 - std::pow(speedRatio(in), p.accelerationExponent) -
           std::pow(desiredGap(in, vl, T, s0) / s, p.gapExponent);
}

double idm(const CarFollowingInput& in, const FollowingParameters& p, double s, double vl, double T, double s0)
{
    const double r = idmRatio(in, p, s, vl, T, s0);
    return r > 0 ? r * in.maxAcce : r * in.desiredDece;
}

double idmA(const CarFollowingInput& in, const FollowingParameters& p, double s, double vl, double T, double s0)
{
    return idmRatio(in, p, s, vl, T, s0) * in.maxAcce;
}

double freeRoad(const CarFollowingInput& in, const FollowingParameters& p)
{
    const double bracket = 1 - std::pow(speedRatio(in), p.accelerationExponent);
    return bracket * (bracket > 0 ? in.maxAcce : in.desiredDece);
}

double targetLaneObstacleGap(const CarFollowingInput& in, double safeLaneChangeDistance, double s0)
{
    // Two lane changes are the most that are reserved for. With a difference of 3, length 5 and
    // safe distance 20 the gap is 2 * 5 * 3.5 + 2.5 + 20 = 57.5.
    const int n = std::min(std::abs(in.targetLaneDiff), 2);
    return std::max(n * in.length * 3.5 + in.length / 2 + safeLaneChangeDistance, s0);
}

void pressTowardsTargetLane(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env)
{
    if (in.tracingType != States::AlongLane || in.targetLaneDiff == 0)
        return;
    // Stored before the distance test, so the state holds the fresh value even when no neighbour
    // is asked to yield.
    state.safeLaneChangeDistance = env.distChangeLaneSafe();
    if (state.safeLaneChangeDistance >= in.px(200))
        return;
    const bool left = in.targetLaneDiff > 0;
    const Neighbour& rear = left ? in.leftRear : in.rightRear;
    if (rear.exists && rear.gap < in.px(50))
        state.yieldRequest = left ? YieldRequest::LeftRear : YieldRequest::RightRear;
}

PreparedGap prepareGap(const CarFollowingInput& in, CarFollowingEnvironment& env, double& s0, double phaseStopDistance)
{
    const Neighbour& leader = in.front;
    PreparedGap g;
    g.s = leader.gap;
    g.vl = leader.recordedSpeed;
    g.leaderPresent = leader.exists;
    if (!in.onLink)
        return g;

    // A leader beyond the next road does not count; the room left is what the lane connector ahead offers.
    if (leader.exists && leader.onOtherRoad) {
        // The leader stops counting as present, but its recorded speed stays in g.vl.
        g.leaderPresent = false;
        double connectorLength = 0;
        if (!env.laneConnectorLength(connectorLength)) {
            g.s = in.px(1000);
        } else {
            // Room is measured from the vehicle's front. Connector 10, distance to end 20 and
            // length 5 leave 27.5, which replaces a leader gap of 40; very small room is raised to
            // 15 m.
            const double room = connectorLength + in.distToEnd - in.length / 2;
            if (room <= leader.gap)
                g.s = std::max(room, in.px(15));
        }
    }

    if (in.targetLaneDiff == 0 && g.leaderPresent && leader.targetLaneDiff != 0) {
        if (env.leaderRoadOfOwnType())
            s0 = 0.8 * leader.length;
    } else if (in.targetLaneDiff != 0 && in.tracingType == States::AlongLane && g.leaderPresent) {
        // This vehicle still has to change lanes. Its own length is the stopping distance behind a
        // leader already in its lane-change phase, otherwise 0.8 of the longer of the two
        // vehicles.
        s0 = in.length;
        if (!leader.laneChangePhase)
            s0 = std::max(0.8 * in.length, 0.8 * leader.length);
    }

    if ((in.tracingType == States::ToLeftLane || in.tracingType == States::ToRightLane) && in.changingTraceKind >= 0) {
        const bool left = in.tracingType == States::ToLeftLane;
        // Until the phase flag is set, the front neighbour on the target side governs the gap and
        // the leader only influences s0; once it is set, the leader governs again. Both branches
        // overwrite the s0 chosen above.
        if (!in.laneChangePhase) {
            s0 = in.px(0.3);
            if (g.leaderPresent && leader.tracingType == in.tracingType)
                s0 = in.px(1);
            const Neighbour& side = left ? in.leftFront : in.rightFront;
            g.s = side.gap;
            if (side.exists) {
                g.vl = side.recordedSpeed;
                g.p = side.traceProgress(in.tracingType);
            }
            if (in.virtualLaneIndex < 0) {
                const Neighbour& virtualSide = left ? in.virtualLeftFront : in.virtualRightFront;
                g.s = std::min(g.s, virtualSide.gap);
                if (g.s < in.px(3) && virtualSide.exists)
                    g.vl = virtualSide.recordedSpeed;
            }
        } else {
            s0 = phaseStopDistance;
            if (!g.leaderPresent) {
                // With the desired speed as leader speed, the closing term of desiredGap adds
                // nothing while the vehicle is no faster than it wishes to be.
                g.vl = in.desiredSpeed;
            } else {
                g.vl = leader.recordedSpeed;
                g.p = leader.traceProgress(in.tracingType);
            }
        }
    }
    // Whichever rule chose the gap, it may not exceed the recorded gap to the leader: a side gap
    // of 30 with the leader at 12 gives 12.
    g.s = std::min(g.s, leader.gap);
    return g;
}

void prepareGapOnConnector(const CarFollowingInput& in, CarFollowingState& state, PreparedGap& gap, double s0,
                           double* T)
{
    if (state.followingType == States::YieldingAtConflict) {
        // A vehicle that is practically standing keeps both its gap and its yielding type.
        if (in.speed > 0.0001) {
            gap.s = in.crossingGap;
            state.setFollowingType(in.crossingGap > 0 ? States::YieldingUntilClear : States::HeldInPlace);
        }
    } else if (state.followingType == States::StoppingAtTargetPoint) {
        // Closing in on a target point: the gap shrinks with the share of the remaining distance it covers.
        // At the point itself (nothing left to cover) the vehicle stops instead of dividing by zero.
        const double remaining = in.distToEnd - in.length / 2;
        if (remaining == 0) {
            state.setFollowingType(States::HeldInPlace);
        } else {
            // Equals s * (2 - s / remaining). With 20 remaining, a gap of 10 becomes 15, 20 stays
            // 20, 30 becomes 15 and 40 becomes 0, which holds the vehicle.
            gap.s = gap.s * (1 - (gap.s / remaining - 1));
            if (gap.s < in.px(0.5))
                state.setFollowingType(States::HeldInPlace);
        }
        if (T)
            *T = 0.8 * *T;
    } else if (gap.s < s0 + 0.0001) {
        state.setFollowingType(States::HeldInPlace);
    } else if (in.crossingDistance > in.px(2) && gap.s > in.crossingDistance && in.front.recordedSpeed < 0.1 &&
               gap.s < in.px(4)) {
        // The leader stands beyond the crossing, so the vehicle waits before it, for example with
        // the crossing at 2.5 m and the leader at 3.5 m.
        state.setFollowingType(States::HeldInPlace);
    }
}

bool rearNeighbourStandsClose(const CarFollowingInput& in)
{
    const auto standsClose = [&in](const Neighbour& rear) {
        return rear.exists && rear.gap < in.px(5) && rear.recordedSpeed < in.px(0.1);
    };
    return standsClose(in.leftRear) || standsClose(in.rightRear);
}

void optionalStopChecks(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env, double s,
                        double& g0, bool leaderPresent)
{
    const double L = in.length;
    if ((s < in.px(0.5) || s < g0 + 0.0001) && state.followingType != States::StoppingAtTargetPoint) {
        // With no leader on the road, a short gap in the last two vehicle lengths does not hold
        // the vehicle here. For length 5 and 12 to the end, 12 - 2.5 = 9.5 is within 10.
        const bool nearEndWithoutLeader = in.noLeaderOnRoad && in.distToEnd - L / 2 <= 2 * L;
        if (!nearEndWithoutLeader && (!leaderPresent || in.front.tracingType == States::AlongLane) && s > -0.3 * L &&
            (in.tracingType == States::AlongLane || s < in.px(0.2)))
            state.setFollowingType(States::HeldInPlace);
    }
    // The lamp colour is asked for last, after the cheap tests, and a red lamp holds the vehicle
    // whatever the gap.
    if (in.lampAhead && in.distToLamp < in.px(0.5) && in.laneChangePhase && env.lampAheadIsRed())
        state.setFollowingType(States::HeldInPlace);
    if (s < g0) {
        if (in.tracingType == States::AlongLane) {
            // The lowered g0 goes back to the caller; it does not undo a hold set above.
            if (s > in.px(1))
                g0 = in.px(1);
            else
                state.setFollowingType(States::HeldInPlace);
        } else if (in.px(0.1) < s && s < in.px(0.5)) {
            g0 = in.px(0.5);
        } else {
            state.setFollowingType(States::HeldInPlace);
        }
    }
}

void optionalRelease(const CarFollowingInput& in, CarFollowingState& state, double s, double& g0)
{
    if (state.followingType != States::HeldInPlace || s <= in.px(10))
        return;
    // A large gap alone does not release the vehicle: without a close, nearly standing rear
    // neighbour it stays held.
    if (rearNeighbourStandsClose(in))
        state.setFollowingType(States::Following);
    if (state.followingType == States::Following || g0 > s)
        g0 = in.length;
}

double optionalFinalLimits(const CarFollowingInput& in, const CarFollowingState& state, double acc)
{
    const double v = in.speed;
    const double dt = in.stepLength;
    if (dt > 0) {
        // The stop limit comes first. At v 3 with dt 0.5, an acceleration of -10 would give -2, so
        // it becomes -6 and the step ends at speed 0.
        if (v + acc * dt <= 0)
            acc = -v / dt;
        if (v + acc * dt >= in.desiredSpeed)
            acc = (in.desiredSpeed - v) / dt;
    }
    if (acc > in.maxAcce)
        acc = in.maxAcce;
    // Types other than Following may brake harder than the maximum deceleration.
    if (acc < -in.maxDece && state.followingType == States::Following)
        acc = -in.maxDece;
    // NaN fails every comparison above and passes the limits untouched, so this check has to come
    // last.
    return finiteAcceleration(in, acc);
}

double finiteAcceleration(const CarFollowingInput& in, double acc)
{
    return std::isfinite(acc) ? acc : -2 * in.desiredDece;
}

void storeLimitedIdmResult(const CarFollowingInput& in, CarFollowingState& state, double acc, double T, double s0,
                           double s)
{
    if (acc > in.maxAcce)
        acc = in.maxAcce;
    if (state.followingType == States::Following && acc < -in.maxDece)
        acc = -in.maxDece;
    state.safeTimeInterval = T;
    state.stoppingDistance = s0;
    state.gapUsed = s;
    state.acceleration = finiteAcceleration(in, acc);
}

bool sharedIdmByFollowingType(const CarFollowingInput& in, const FollowingParameters& p, CarFollowingEnvironment& env,
                              int followingType, double& s, double vl, double T, double& s0, double& acc)
{
    switch (followingType) {
    case States::HeldInPlace:
        acc = -2 * in.desiredDece;
        return true;
    case States::ClosingInGently:
        // With s 20 and s0 4 the factor is 1 - 0.2 * 16 / 20 = 0.84; it scales braking as well as
        // acceleration. The catching-up types use the same share with a plus sign.
        acc = idmA(in, p, s, vl, T, s0) * (1 - 0.2 * (s - s0) / s);
        return true;
    case States::BrakingAtDesiredDeceleration:
        acc = -in.desiredDece;
        return true;
    case States::CatchingUp:
        if (!in.noLeaderOnRoad)
            acc = idmA(in, p, s, vl, T, s0) * (1 + 0.5 * (s - s0) / s);
        else
            acc = (in.maxSpeed - in.speed) * in.maxAcce / in.maxSpeed;
        return true;
    case States::StoppingAtTargetPoint:
        // Keeping s no smaller than s0 prevents the gap term from braking a vehicle that already
        // stands.
        if (s < in.px(0.5))
            s = s0 = in.px(0.5);
        else
            s = std::max(s, s0);
        acc = idmA(in, p, s, vl, T, s0);
        return true;
    case States::CatchingUpSlightly:
        acc = idmA(in, p, s, vl, T, s0) * (1 + 0.2 * (s - s0) / s);
        return true;
    case States::FollowingWithinLaneChangeGap:
        s = std::min(s, env.distChangeLaneSafe());
        // The doubled stopping distance is capped by the gap: with s 12, an s0 of 4 becomes 8 and
        // an s0 of 7 becomes 12.
        s0 = std::min(2 * s0, s);
        acc = idmA(in, p, s, vl, T, s0);
        return true;
    case States::CatchingUpModerately:
        acc = idmA(in, p, s, vl, T, s0) * (1 + 0.3 * (s - s0) / s);
        return true;
    default:
        return false;
    }
}

} // namespace terms
} // namespace carfollowing
