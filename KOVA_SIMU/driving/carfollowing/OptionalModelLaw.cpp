/*
 * Runs a derived law's acceleration inside one of two frames, picked at each call by the
 * optional-model switch. Both settle the following type with the same stop checks, store the
 * standstill distance and pass the result through the same final limits. The full frame also
 * prepares the gap, asks the plug-in and lets the following type weight or replace the law's
 * value. The derived law may write into the state while it is evaluated, so when and how often it
 * is called matters.
 */
#include "OptionalModelLaw.h"

#include "CarFollowingTerms.h"

#include <algorithm>
#include <cmath>

namespace carfollowing {

Outcome OptionalModelLaw::compute(const CarFollowingInput& in, CarFollowingState& state,
                                  CarFollowingEnvironment& env) const
{
    return mParameters.optionalModelOn ? fullPath(in, state, env) : plainPath(in, state, env);
}

Outcome OptionalModelLaw::plainPath(const CarFollowingInput& in, CarFollowingState& state,
                                    CarFollowingEnvironment& env) const
{
    // Off links a Wiedemann law leaves the state untouched here and hands the step to the default
    // model through its return value.
    if (isWiedemann() && !in.onLink)
        return Outcome::UseDefaultModel;
    const double s = in.front.gap;
    // The standstill distance starts from parameter set 1 at every call.
    double g0 = in.px(mParameters.motorSpaceBetweenMetres);
    // Called even if the vehicle is held afterwards, so a law with regimes still writes its regime
    // and thresholds in this step.
    double acc = lawAcceleration(in, state, env, s, in.front.recordedSpeed);
    terms::optionalStopChecks(in, state, env, s, g0, in.front.exists);
    terms::optionalRelease(in, state, s, g0);
    if (state.followingType == States::HeldInPlace)
        acc = -2 * in.desiredDece;
    state.standstillDistance = g0;
    state.acceleration = terms::optionalFinalLimits(in, state, acc);
    return Outcome::Computed;
}

Outcome OptionalModelLaw::fullPath(const CarFollowingInput& in, CarFollowingState& state,
                                   CarFollowingEnvironment& env) const
{
    using namespace terms;
    const double L = in.length;
    const Neighbour& leader = in.front;

    // Standstill distance from parameter set 1, scaled by the vehicle length, every call.
    double g0 = in.px(mParameters.motorSpaceBetweenMetres);
    if (L >= in.px(8))
        g0 = g0 * L / in.px(8);
    else
        g0 = g0 * std::pow(L / in.px(4.5), 2);
    double safeInterval = mParameters.motorSafeTimeInterval;
    if (isWiedemann() && in.isBus)
        safeInterval = 1.5;
    // Replaces the length-scaled distance, so it has to follow the scaling.
    if (in.tracingType == States::AlongLane && in.targetLaneDiff != 0)
        g0 = in.px(3);

    PreparedGap g = prepareGap(in, env, g0, in.px(3));
    // A Wiedemann law lets the connector step at its safe interval; optimal velocity passes null,
    // as its acceleration uses no headway.
    if (!in.onLink)
        prepareGapOnConnector(in, state, g, g0, isWiedemann() ? &safeInterval : nullptr);
    double s = g.s;
    const double vl = g.vl;

    optionalStopChecks(in, state, env, s, g0, g.leaderPresent);
    if (state.followingType == States::YieldingUntilClear)
        state.setFollowingType(States::Following);
    else
        optionalRelease(in, state, s, g0);

    // Plug-in resets.
    int pluginType = state.followingType;
    if (env.reSetFollowingType(pluginType))
        state.followingType = pluginType;
    // A law that is not a Wiedemann one offers a fixed 1.5 s and takes only the distance back.
    double pluginInterval = isWiedemann() ? safeInterval : 1.5;
    double pluginDistance = g0;
    if (env.reSetFollowingParam(pluginInterval, pluginDistance)) {
        g0 = pluginDistance;
        if (isWiedemann())
            safeInterval = pluginInterval;
    }
    double pluginGap = s, pluginGapG0 = g0;
    if (env.reSetDistanceFront(pluginGap, pluginGapG0)) {
        s = pluginGap;
        g0 = pluginGapG0;
        if (s < in.px(0.5))
            state.setFollowingType(States::HeldInPlace);
    }

    // Acceleration by following type.
    const auto law = [&](double gap) { return lawAcceleration(in, state, env, gap, vl); };
    // Equals 1 when the gap is the reference length. With s = 10, a reference of 2 and weight 0.5
    // it is 1.4; weight -0.2 gives 0.84.
    const auto factor = [&](double weight) { return 1 + weight * (s - factorReference(in, g0)) / s; };
    double acc = 0;
    switch (state.followingType) {
    case States::HeldInPlace:
        // Neither this case nor the next one calls the law, so they write no regime and draw no
        // random numbers.
        acc = -2 * in.desiredDece;
        break;
    case States::BrakingAtDesiredDeceleration:
        acc = -in.desiredDece;
        break;
    case States::ClosingInGently:
        acc = law(s) * factor(-0.2);
        break;
    case States::CatchingUp:
        // With no leader on the road the acceleration falls linearly with speed: at 15 of a
        // maximum of 20 and a maxAcce of 2 it is 0.5.
        if (!in.noLeaderOnRoad)
            acc = law(s) * factor(0.5);
        else
            acc = (in.maxSpeed - in.speed) * in.maxAcce / in.maxSpeed;
        break;
    case States::StoppingAtTargetPoint:
        if (s < in.px(0.5))
            g0 = in.px(0.5);
        acc = law(s);
        break;
    case States::YieldingAtConflict:
        if (in.typeCode != 7)
            g0 = leader.recordedSpeed >= in.px(0.1) ? in.px(3) : in.px(5);
        acc = law(s);
        break;
    case States::YieldingUntilClear:
        acc = law(std::min(s, env.distChangeLaneSafe()));
        acc = acc - std::fabs(acc) / 2;
        break;
    case States::CatchingUpSlightly:
        acc = law(s) * factor(0.2);
        break;
    case States::CatchingUpModerately:
        acc = law(s) * factor(0.3);
        break;
    case States::FollowingWithinLaneChangeGap:
        // The gap is cut first because it caps g0: with g0 = 2, a gap of 3 gives 3 and a gap of 10
        // gives 4.
        s = std::min(s, env.distChangeLaneSafe());
        g0 = std::min(2 * g0, s);
        acc = law(s);
        break;
    default:
        if (g.leaderPresent) {
            if (leader.length > in.px(8) && leader.targetLaneDiff != 0 && leader.tracingType == States::AlongLane)
                g0 = 0.8 * leader.length;
            if (in.isAircraft)
                g0 = in.px(10);
            if (in.freeLaneChangeTaken)
                g0 = g0 + in.px(3);
            acc = law(s);
            pressTowardsTargetLane(in, state, env);
        } else {
            acc = law(s);
            if (in.targetLaneDiff != 0) {
                if (in.tracingType == States::AlongLane) {
                    if (in.hasV2x && in.safeLaneChangeDistance < in.px(200)) {
                        acc = law(isWiedemann() ? s : targetLaneObstacleGap(in, in.safeLaneChangeDistance, g0));
                        pressTowardsTargetLane(in, state, env);
                    }
                } else if (!in.laneChangePhase) {
                    // This call replaces the result of the first one; a law that draws random
                    // numbers or writes a regime does so anew, so dropping either call shifts the
                    // random sequence.
                    acc = law(s);
                }
            }
        }
        break;
    }

    state.standstillDistance = g0;
    // Optimal velocity leaves modelSafeInterval as it was.
    if (isWiedemann())
        state.modelSafeInterval = safeInterval;
    state.acceleration = optionalFinalLimits(in, state, acc);
    return Outcome::Computed;
}

} // namespace carfollowing
