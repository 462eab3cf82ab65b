/*
 * Picks the gap, leader speed and standstill distance from the virtual neighbours, settles the
 * following type from them and then computes the intelligent-driver acceleration. Links and
 * connectors differ only in how these inputs are chosen; the conflict, standstill and lamp rules
 * after that serve both. The conflict rule has to run before the standstill rules because it swaps
 * the gap they test.
 */
#include "VirtualLaneLaw.h"

#include "CarFollowingTerms.h"

#include <algorithm>
#include <cmath>

namespace carfollowing {

Outcome VirtualLaneLaw::compute(const CarFollowingInput& in, CarFollowingState& state,
                                CarFollowingEnvironment& env) const
{
    using namespace terms;
    const double L = in.length;
    const Neighbour& leader = in.virtualFront;

    double T = mParameters.safeTimeInterval;
    double s0 = in.px(mParameters.spaceBetweenMetres);
    double s = leader.gap;
    // Stands as long as no neighbour supplies a speed; the ordinary case below may still take the
    // leader's.
    double vl = in.desiredSpeed;
    double p = 0;

    if (in.onLink) {
        if (in.tracingType == States::ToLeftVirtualLane || in.tracingType == States::ToRightVirtualLane) {
            s0 = in.isMotor ? in.px(1.5) : in.px(0.5);
            // Before the change phase the smaller of the side and front gaps counts, while speed
            // and progress come from the side neighbour; in the change phase all three come from
            // the leader.
            if (!in.laneChangePhase) {
                const Neighbour& side = in.tracingType == States::ToLeftVirtualLane ? in.virtualLeftFront : in.virtualRightFront;
                if (side.exists) {
                    vl = side.speed;
                    p = side.traceProgress(in.tracingType);
                }
                s = std::min(side.gap, leader.gap);
            } else {
                s = leader.gap;
                if (leader.exists) {
                    vl = leader.speed;
                    p = leader.traceProgress(in.tracingType);
                }
            }
        } else {
            s = leader.gap;
        }
    } else if (in.crossingDistance > in.px(1.5) && in.crossingDistance < in.px(3)) {
        s0 = in.px(3);
        // With a gap under 4 m, a leader at recorded speed 0.5 makes the vehicle yield and one at
        // 0.1 holds it in place.
        if (state.followingType != States::YieldingAtConflict && s < in.px(4)) {
            if (leader.recordedSpeed < 0.2)
                state.setFollowingType(States::HeldInPlace);
            else if (leader.recordedSpeed < 1.0)
                state.setFollowingType(States::YieldingUntilClear);
        }
    }

    if (state.followingType == States::YieldingAtConflict && in.speed > 0) {
        s = in.crossingGap;
        // A missing or moving leader ends the conflict type: the vehicle yields if the crossing
        // gap is above zero, else it is held. Behind a nearly standing leader the type stays.
        if (!leader.exists || leader.recordedSpeed >= 0.1)
            state.setFollowingType(in.crossingGap > 0 ? States::YieldingUntilClear : States::HeldInPlace);
        else
            s0 = in.px(3);
    }

    if ((s < in.px(0.5) || s < s0 + 0.0001) && state.followingType != States::StoppingAtTargetPoint) {
        const bool nearEndWithoutLeader = in.noLeaderOnRoad && in.distToEnd - L / 2 <= 2 * L;
        if (!nearEndWithoutLeader && (p < 0.2 || s > -0.3 * L))
            state.setFollowingType(States::HeldInPlace);
    }
    if (in.lampAhead && in.distToLamp < in.px(0.5) && in.laneChangePhase && env.lampAheadIsRed())
        state.setFollowingType(States::HeldInPlace);
    if (s < s0) {
        if (s > in.px(1))
            s0 = in.px(1);
        else
            state.setFollowingType(States::HeldInPlace);
    }
    vl = std::max(vl, 0.0);

    double acc = 0;
    if (!sharedIdmByFollowingType(in, mParameters, env, state.followingType, s, vl, T, s0, acc)) {
        switch (state.followingType) {
        case States::YieldingAtConflict:
            // Set again because a standing vehicle skips the conflict step above and would arrive
            // here with the leader's gap.
            s0 = in.px(3);
            s = in.crossingGap;
            acc = idmA(in, mParameters, s, vl, T, s0);
            break;
        default:
            // Yielding turns into ordinary following here, so the acceleration is not lowered as
            // in the default law.
            if (state.followingType == States::YieldingUntilClear)
                state.setFollowingType(States::Following);
            if (leader.exists) {
                if (in.tracingType == States::AlongLane || in.laneChangePhase)
                    vl = leader.speed;
                acc = idm(in, mParameters, s, vl, T, s0);
            } else {
                acc = freeRoad(in, mParameters);
            }
            break;
        }
    }

    storeLimitedIdmResult(in, state, acc, T, s0, s);
    return Outcome::Computed;
}

} // namespace carfollowing
