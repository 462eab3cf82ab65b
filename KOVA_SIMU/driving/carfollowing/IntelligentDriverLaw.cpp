/*
 * Turns one vehicle's neighbour data into an acceleration through a fixed chain. Standstill
 * distance and headway come first, then the prepared gap, then the stop, release and plug-in rules
 * that settle the following type, and last the acceleration for that type. The steps read the s0,
 * s, vl and T left by those before them, so their order is part of the result. The law object is
 * only read; what lasts goes into the state.
 */
#include "IntelligentDriverLaw.h"

#include "CarFollowingTerms.h"

#include <algorithm>
#include <cmath>

namespace carfollowing {

Outcome IntelligentDriverLaw::compute(const CarFollowingInput& in, CarFollowingState& state,
                                      CarFollowingEnvironment& env) const
{
    using namespace terms;
    const double L = in.length;
    const Neighbour& leader = in.front;

    // Parameters, bus leader, vehicle length, lane-change need, headway.
    double T = mParameters.safeTimeInterval;
    double s0 = in.px(mParameters.spaceBetweenMetres);
    state.leaderIsBus = leader.exists && leader.isBus;
    if (state.leaderIsBus)
        s0 = s0 * 30 / in.px(8);
    // From 8 m up the distance grows in proportion to the length, below that with the square of
    // its ratio to 4.5 m: a 12 m vehicle gets 1.5 times s0, a 4.5 m one keeps it.
    if (L >= in.px(8))
        s0 = s0 * L / in.px(8);
    else
        s0 = s0 * std::pow(L / in.px(4.5), 2);
    // Comes after the bus and length scaling because it replaces both with a flat 3 m.
    if (in.tracingType == States::AlongLane && in.targetLaneDiff != 0)
        s0 = in.px(3);
    if (state.leaderIsBus)
        T = 2.0;
    else if (in.isBus)
        T = 1.5;

    // Gap on a link or a connector.
    PreparedGap g = prepareGap(in, env, s0, in.px(1.5));
    if (!in.onLink)
        prepareGapOnConnector(in, state, g, s0, &T);
    double s = g.s;
    double vl = g.vl;

    // Standstill checks, minimum gap; the type changes of these steps wait while the neighbours were corrected.
    const bool corrected = in.neighboursCorrected;
    if (!corrected) {
        // The 0.0001 lets a gap equal to s0 count as reached. With no leader on the road a vehicle
        // close to the end is exempt: at 5 m length, when distToEnd is 12.5 m or less.
        if ((s < in.px(0.5) || s < s0 + 0.0001) && state.followingType != States::StoppingAtTargetPoint) {
            const bool nearEndWithoutLeader = in.noLeaderOnRoad && in.distToEnd - L / 2 <= 2 * L;
            if (!nearEndWithoutLeader && (!g.leaderPresent || leader.tracingType == States::AlongLane) && (g.p < 0.2 || s > -0.3 * L) &&
                (in.tracingType == States::AlongLane || s < in.px(0.2)))
                state.setFollowingType(States::HeldInPlace);
        }
        if (in.lampAhead && in.distToLamp < in.px(0.5) && in.laneChangePhase && env.lampAheadIsRed())
            state.setFollowingType(States::HeldInPlace);
    }
    if (s < s0) {
        bool stop = false;
        if (in.tracingType == States::AlongLane) {
            // A gap of 1.5 m under an s0 of 2 m cuts s0 to 1 m, below the gap again; at 1 m or
            // less the vehicle is to stop.
            if (s > in.px(1))
                s0 = in.px(1);
            else
                stop = true;
        } else if (s < in.px(0.5)) {
            if (s > in.px(0.1))
                s0 = in.px(0.5);
            else
                stop = true;
        } else {
            stop = true;
        }
        if (stop && !corrected)
            state.setFollowingType(States::HeldInPlace);
    }
    vl = std::max(vl, 0.0);
    // Ends the yielding before the plug-in is asked, so the yielding case further down serves
    // corrected neighbours or a type the plug-in chose.
    if (!corrected && state.followingType == States::YieldingUntilClear)
        state.setFollowingType(States::Following);

    // Release from a stop when a neighbour beside stands close behind.
    if (state.followingType == States::HeldInPlace && s > in.px(10) && rearNeighbourStandsClose(in))
        state.setFollowingType(States::Following);

    // Plug-in resets.
    int pluginType = state.followingType;
    if (env.reSetFollowingType(pluginType))
        state.followingType = pluginType;
    double pluginT = T, pluginS0 = s0;
    if (env.reSetFollowingParam(pluginT, pluginS0)) {
        T = pluginT;
        s0 = pluginS0;
    }
    double pluginGap = s, pluginGapS0 = s0;
    // Asked last, so its s0 replaces the one from reSetFollowingParam, and a gap under 0.5 m holds
    // the vehicle even against the type the plug-in chose.
    if (env.reSetDistanceFront(pluginGap, pluginGapS0)) {
        s = pluginGap;
        s0 = pluginGapS0;
        if (s < in.px(0.5))
            state.setFollowingType(States::HeldInPlace);
    }

    // Acceleration by following type.
    double acc = 0;
    if (!sharedIdmByFollowingType(in, mParameters, env, state.followingType, s, vl, T, s0, acc)) {
        switch (state.followingType) {
        case States::YieldingAtConflict:
            if (in.typeCode != 7)
                s0 = leader.recordedSpeed < in.px(0.1) ? in.px(5) : in.px(3);
            acc = idmA(in, mParameters, s, vl, T, s0);
            break;
        case States::YieldingUntilClear:
            s = std::min(s, env.distChangeLaneSafe());
            acc = idmA(in, mParameters, s, vl, T, s0);
            // Shifts the result down by half its size: 2 becomes 1, and -2 becomes -3.
            acc = acc - std::fabs(acc) / 2;
            break;
        default:
            if (g.leaderPresent) {
                // Behind a 12 m leader that is about to change lane s0 is 9.6 m; an aircraft
                // replaces that with 10 m, and a free lane change adds 3 m to whichever value
                // stands.
                if (leader.length > in.px(8) && leader.targetLaneDiff != 0 && leader.tracingType == States::AlongLane)
                    s0 = 0.8 * leader.length;
                if (in.tracingType == States::AlongLane || in.laneChangePhase)
                    vl = leader.speed;
                if (in.isAircraft)
                    s0 = in.px(10);
                if (in.freeLaneChangeTaken)
                    s0 = s0 + in.px(3);
                acc = idm(in, mParameters, s, vl, T, s0);
                pressTowardsTargetLane(in, state, env);
            } else {
                acc = freeRoad(in, mParameters);
                if (in.targetLaneDiff != 0) {
                    if (in.tracingType == States::AlongLane) {
                        // The gap from targetLaneObstacleGap is followed like a standing leader,
                        // hence speed 0; from 200 m on the free-road value stays.
                        if (in.hasV2x && in.safeLaneChangeDistance < in.px(200)) {
                            s = targetLaneObstacleGap(in, in.safeLaneChangeDistance, s0);
                            acc = idm(in, mParameters, s, 0, T, s0);
                            pressTowardsTargetLane(in, state, env);
                        }
                    } else if (!in.laneChangePhase) {
                        acc = idm(in, mParameters, s, vl, T, s0);
                    }
                }
            }
            break;
        }
    }

    storeLimitedIdmResult(in, state, acc, T, s0, s);
    return Outcome::Computed;
}

} // namespace carfollowing
