// The speed rules of a step beside plain car following: the reaction to the signal lamp ahead
// and a bus braking towards its stopping point in the station ahead. Run in the worker thread
// that drives the vehicle; they write nothing of the vehicle's (its VehicleDriving applies their
// answer). Speeds in scene pixels per second, distances in pixels; metre constants go through the
// network scale.
#include "SpeedTracing.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "BusStation.h"
#include "FollowingParameters.h"
#include "GBusStation.h"
#include "GSignalLamp.h"
#include "RunContext.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SpecialWords.h"

namespace vdst {
double m2p(double metres)
{
    return RunContext::metresToPixels(metres);
}

// The lamp's colour as the reactions tell it: its shade (no copy of the colour under its lock).
using Colour = GSignalLamp::Shade;
} // namespace vdst

double speedtracing::SpeedTracing::stopApproach(double approachTerm, double s, double s0, double v, double vd, double T,
                                                double alfa, double beit, double a, double b)
{
    if (!(s > 0))
        return -b;
    const double root = std::sqrt(std::max(a * b, 0.0));
    const double sStar = (root > 0 ? approachTerm / (2 * root) : 0) + v * T + s0;
    const double speedRatio = vd > 0 ? std::max(v, 0.0) / vd : 1;
    const double z = 1 - std::pow(speedRatio, alfa) - std::pow(std::max(sStar, 0.0) / s, beit);
    const double acce = z > 0 ? z * a : z * b;
    return std::isfinite(acce) ? acce : -b;
}

speedtracing::SpeedTracing::Amber speedtracing::SpeedTracing::amberChoice(int t, double d, double v, double length,
                                                                          double maxAcceleration,
                                                                          double maxDeceleration)
{
    if (t > 0) {
        const double needed = 2 * (length / 2 + d + vdst::m2p(1) - t * v) / (double(t) * t);
        if (needed <= maxAcceleration)
            return {Amber::Clear, needed};
    }
    // Whether the vehicle still stops before the line braking no harder than its type allows.
    if (d > 0 && v * v <= 2 * d * maxDeceleration)
        return {Amber::Stop, 0};
    return {Amber::KeepSpeed, 0};
}

bool speedtracing::SpeedTracing::reactsToLamp(const GSignalLamp* lamp)
{
    const SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
    const SignalPhase* phase = record ? record->signalPhase : nullptr;
    return phase && phase->hasColors();
}

speedtracing::SpeedStep speedtracing::SpeedTracing::atSignalLamp(const SpeedInput& in, SpeedEnvironment& env)
{
    SpeedStep step;
    GSignalLamp* lamp = in.lamp;
    GVehicle* front = nullptr;
    double frontGap = 0;
    env.leader(front, frontGap);
    // 3. The front vehicle is nearer than the lamp and governs.
    if (in.distanceToLamp > frontGap && in.distanceToLamp > vdst::m2p(1))
        return step;
    // A vehicle in the following states 6 and 10 with lanes still to change follows normally.
    const bool lanesRemain = in.targetLaneDiff != 0;
    if ((in.followingType == CatchingUp || in.followingType == CatchingUpSlightly) && lanesRemain)
        return step;
    // The distance from the vehicle's front to the lamp, and what the reactions share.
    const double d = env.frontToLamp();
    const vdst::Colour colour = lamp->shade();
    const double v = std::max(in.speed, 0.0);
    const auto approach = [&](double s, double s0Metres) {
        const carfollowing::FollowingParameters& p = env.followingParameters();
        return stopApproach(v * v, s, vdst::m2p(s0Metres), v, env.desiredSpeed(), env.safeTimeInterval(),
                            p.accelerationExponent, p.gapExponent, in.maxAcceleration, in.ownDeceleration);
    };
    // 9. Every acceleration of this tracing is applied through the speed update; a stop short of
    // the line gives that update the room to the line, so that a vehicle that can no longer stop
    // there with its maximum deceleration may brake up to the emergency limit.
    const auto apply = [&](double acce, double stopRoom = -1) {
        step.kind = SpeedStep::Apply;
        step.acceleration = acce;
        step.stopRoom = stopRoom;
        return step;
    };
    // 8. Amber: clear the stop line when the needed acceleration is within reach; otherwise stop
    // for the line while the type's maximum deceleration still does it (keeping the speed there
    // would leave the red rule a stop no vehicle can make), else keep the speed and clear it.
    const auto amber = [&]() {
        const Amber a =
            amberChoice(lamp->remainingMs() / 1000, d, v, in.length, in.maxAcceleration, in.maxDeceleration);
        switch (a.choice) {
        case Amber::Clear:
            return apply(std::max(env.carFollowingAcceleration(), a.needed));
        case Amber::Stop:
            return apply(approach(d, 1), d);
        case Amber::KeepSpeed:
            break;
        }
        return apply(0.0);
    };

    // The colour decides: green and gray follow normally, amber decides, red stops short of the
    // lamp with spacing s0 until the stop line is passed, any other colour leaves the step as is.
    // Kept in line at both uses: each is then folded for its constant arguments.
    const auto byColour = [&](double s0Metres, bool freeAfterChange) __attribute__((always_inline))
    {
        switch (colour) {
        case vdst::Colour::Green:
        case vdst::Colour::Gray:
            step.catchUpSlightly = freeAfterChange && frontGap > vdst::m2p(20);
            return step;
        case vdst::Colour::Yellow:
            return amber();
        case vdst::Colour::Red:
            if (d < 0)
                return step;
            return apply(approach(d, s0Metres), d);
        case vdst::Colour::Other:
            break;
        }
        step.kind = SpeedStep::Leave;
        return step;
    };

    if (!lanesRemain || in.distanceToLamp < vdst::m2p(5)) {
        // 6. Case A. A passed stop line with lanes still to change is the end of the lamp's
        // influence too.
        return byColour(1, false);
    }
    // 7. Case B.
    if (!in.onTrace) {
        const double e = env.carFollowingAcceleration();
        double safe = 0;
        if (colour == vdst::Colour::Red && d > 0.0001) {
            step.safeChangeDistance = d;
            safe = d;
        } else {
            safe = env.safeChangeDistance();
        }
        return apply(std::min(e, approach(safe, 0.5)), colour == vdst::Colour::Red ? d : -1);
    }
    if (!in.laneSwitchedOnTrace)
        return step;
    return byColour(0.5, true);
}

speedtracing::SpeedStep speedtracing::SpeedTracing::atBusStation(const SpeedInput& in, SpeedEnvironment& env)
{
    SpeedStep step;
    // Without a station the bus follows normally.
    GBusStation* station = in.station;
    if (!station)
        return step;
    // The gap from the front to the station's start, and to the stopping point.
    const double a = in.toStation;
    double f = a + station->length();
    if (station->record() && station->record()->type == gSpecialWords.facilities.mBusBay)
        f -= vdst::m2p(2);
    // A lamp before the stopping point governs (except on the bay path).
    if (in.tracingType != BusBayPath && in.lamp && f > in.distanceToLamp) {
        step.kind = SpeedStep::AtLamp;
        return step;
    }
    // 4. A bus whose newest station visit is for another station (it has left this one) follows
    // normally.
    if (in.hasVisit && in.lastVisitStation != station)
        return step;

    // Braking towards the stopping point.
    const double v = std::max(in.speed, 0.0);
    const double vd = env.desiredSpeed();
    const carfollowing::FollowingParameters& p = env.followingParameters();
    const double alfa = p.accelerationExponent, beit = p.gapExponent;
    double acc = stopApproach(v * v, f, vdst::m2p(2), v, vd, 1.5, alfa, beit, in.maxAcceleration, in.ownDeceleration);
    // A vehicle in front inside the stopping zone brakes the bus sooner.
    GVehicle* front = nullptr;
    double g = 0;
    env.leader(front, g);
    if (front && g < f) {
        if (g < vdst::m2p(2)) {
            acc = -2 * in.ownDeceleration;
        } else {
            const double vL = env.speedOf(front);
            acc = std::min(acc, stopApproach((v - vL) * v, g, vdst::m2p(2), v, vd, 1.5, alfa, beit, in.maxAcceleration,
                                             in.ownDeceleration));
        }
    }
    // Applied from 30 m before the station's start; farther away the bus follows normally.
    step.acceleration = acc;
    if (a >= vdst::m2p(30)) {
        step.presetAcceleration = true;
        return step;
    }
    // The stopping point is the room the speed update's braking limit looks at.
    step.kind = SpeedStep::Apply;
    step.stopRoom = std::max(f, 0.0);
    return step;
}
