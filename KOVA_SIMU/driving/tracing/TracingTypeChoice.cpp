// The tracing type and the following type of a step: the repair of vehicles that are each
// other's leader and the refinement of normal following from the
// vehicles around. Runs in the worker thread that drives the vehicle; neighbours' fields are
// read without their locks (values of this or the last step).
#include "TracingTypeChoice.h"

#include <QColor>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "DrivingShorthands.h"
#include "GSignalLamp.h"
#include "NeighborVehicle.h"
#include "OtherVehicle.h"

namespace vdt {
using drivingshorthands::lengthOf;

using drivingshorthands::speedOf;

using othervehicle::isBus;

} // namespace vdt

int tracing::TracingTypeChoice::holdOfJudgedType(int result, int tracingType)
{
    switch (result) {
    case StoppingAtTargetPoint:
    case YieldingAtConflict:
        return 2;
    case BrakingAtDesiredDeceleration:
    case CatchingUp:
    case YieldingUntilClear:
    case CatchingUpSlightly:
    case FollowingWithinLaneChangeGap:
    case CatchingUpModerately:
        return tracingType == AlongLane ? 2 : 0;
    default:
        return -1;
    }
}

tracing::FollowingJudgement tracing::TracingTypeChoice::judgeFollowingType(const FollowingInput& in,
                                                                           const NeighborVehicle& neighbours)
{
    // About twenty lengths are converted per call: the scale is read once.
    const drivingshorthands::MetreScale m2p;
    const double L = in.length;
    const double b = in.toEnd - L / 2;
    const int d = in.targetLaneDiff;
    double v = in.speed;
    if (std::fabs(v) < 1e-6 && v <= 0.0001)
        v = 0;
    GVehicle* lf = neighbours.mpLFront;
    GVehicle* rf = neighbours.mpRFront;
    auto diff = [](GVehicle* x) { return othervehicle::drives(x) ? othervehicle::targetLaneDiff(x) : 0; };
    auto tracing = [](GVehicle* x) { return othervehicle::drives(x) ? othervehicle::tracingType(x) : 0; };
    auto following = [](GVehicle* x) {
        return othervehicle::drives(x) ? othervehicle::followingType(x) : int(Following);
    };
    auto noLeader = [](GVehicle* x) { return othervehicle::drives(x) && othervehicle::frontOnOtherRoad(x); };

    // Buses and vehicles 1.5 m wide or narrower simply follow.
    if (in.bus || (in.hasRecord && in.width <= m2p(1.5)))
        return {Following};

    int result = Following;
    bool squeezed = false;
    // 2. Squeeze on the target lane.
    if (d == 0 && b < m2p(150)) {
        struct Side
        {
            GVehicle* vehicle;
            double gap;
            bool wantsOver;
        };
        const Side sides[] = {{lf, neighbours.mDistLFront, diff(lf) < 0}, {rf, neighbours.mDistRFront, diff(rf) > 0}};
        for (const Side& side : sides) {
            if (!side.vehicle || vdt::isBus(side.vehicle) || !side.wantsOver ||
                vdt::speedOf(side.vehicle) <= m2p(0.5) || side.gap >= m2p(2))
                continue;
            result = noLeader(side.vehicle) ? BrakingAtDesiredDeceleration : YieldingUntilClear;
            squeezed = true;
            break;
        }
    }
    // Else a neighbour cutting in close ahead near the end makes it brake, a long vehicle alongside
    // that wants to change lanes makes it yield.
    if (!squeezed) {
        const double s = b < m2p(50) ? m2p(0.5) : std::max(m2p(1), 0.8 * v);
        auto cuttingIn = [&](GVehicle* x, int towards, double gap) {
            return x && tracing(x) == towards && !vdt::isBus(x) && vdt::speedOf(x) > s && gap < 0.2 * vdt::lengthOf(x);
        };
        auto longAlongside = [&](GVehicle* x, double gap) {
            const double lx = vdt::lengthOf(x);
            return x && !vdt::isBus(x) && lx > m2p(8) && diff(x) != 0 && tracing(x) == 0 && -0.5 * lx < gap &&
                   gap < lx;
        };
        if (L < m2p(8) && b < m2p(50) &&
            (cuttingIn(lf, 2, neighbours.mDistLFront) || cuttingIn(rf, 1, neighbours.mDistRFront)))
            result = BrakingAtDesiredDeceleration;
        else if (L < m2p(8) && longAlongside(lf, neighbours.mDistLFront) && vdt::speedOf(lf) > s)
            result = YieldingUntilClear;
        else if (longAlongside(rf, neighbours.mDistRFront))
            result = YieldingUntilClear;
        else
            result = Following;
    }
    // 4. Swap partner.
    if (in.followingType == Following && b < m2p(60)) {
        GVehicle* partner = (d > 0 && lf && diff(lf) < 0) ? lf : (d < 0 && rf && diff(rf) > 0) ? rf : nullptr;
        if (partner && noLeader(partner)) {
            const double lp = vdt::lengthOf(partner);
            if (following(partner) == CatchingUpModerately)
                result = HeldInPlace;
            else if (following(partner) == CatchingUp || othervehicle::distToEnd(partner, false) - lp / 2 < 1.5 * lp)
                result = BrakingAtDesiredDeceleration;
        }
    }
    // 5. Stopped with room beside it on the side of its target lane: the change starts.
    if (in.followingType == Following && in.tracingType == AlongLane && d != 0 && v < 0.01) {
        const NeighborVehicle& stored = *in.stored;
        if (stored.mDistFront > L / 2) {
            if (d > 0 && stored.mDistLFront > L / 2 && stored.mDistLRear > -0.2 * L)
                return {BrakingAtDesiredDeceleration, FollowingJudgement::Left};
            if (d < 0 && stored.mDistRFront > L / 2 && stored.mDistRRear > -0.2 * L)
                return {BrakingAtDesiredDeceleration, FollowingJudgement::Right};
        }
    }

    // Only a vehicle that would simply follow goes on to the tests of a slow vehicle near the end.
    if (result != Following)
        return {result};
    const bool noFront = in.frontOnOtherRoad;
    const int ad = std::abs(d);
    if (v < m2p(0.5)) {
        // 7. A slow rear partner lets the vehicle in.
        if (in.tracingType == AlongLane && b > ad * L / 2 && b < m2p(60) && noFront) {
            GVehicle* partner = nullptr;
            GVehicle* lr = neighbours.mpLRear;
            GVehicle* rr = neighbours.mpRRear;
            if (d > 0 && lr && noLeader(lr) && vdt::speedOf(lr) < m2p(0.5))
                partner = lr;
            else if (d < 0 && rr && noLeader(rr) && vdt::speedOf(rr) < m2p(0.5))
                partner = rr;
            if (partner && b < L)
                return {-1, partner == lr ? FollowingJudgement::Left : FollowingJudgement::Right};
            if (partner && following(partner) != CatchingUp && following(partner) != CatchingUpSlightly)
                return {CatchingUpModerately};
        }
        // Without a leader, short of the end with lanes still to cross: it catches up moderately.
        if (in.tracingType == AlongLane && noFront) {
            if (ad > 2 && b < 3 * L)
                return {CatchingUpModerately};
            if (ad > 1 && b < 2 * L)
                return {CatchingUpModerately};
        }
        // Standing with room ahead and a lane to cross, away from the end and not at red: it
        // catches up.
        if (in.tracingType == AlongLane && d != 0 && v < 0.001 && in.stored->mDistFront > 2 * L) {
            const bool red = in.lamp && in.lamp->shade() == GSignalLamp::Shade::Red;
            if (b > (in.lamp ? 3 * L : L) && !red)
                return {CatchingUp};
        }
        // Standing near the end level with a long standing vehicle on the side of its target
        // lane: it catches up.
        if (in.tracingType == AlongLane && noFront && v < m2p(0.01) && b < m2p(60) &&
            b > (ad * 0.5 + 1) * L) {
            GVehicle* other = nullptr;
            if (d > 0 && lf && noLeader(lf) && vdt::speedOf(lf) < m2p(0.01))
                other = lf;
            else if (d < 0 && rf && noLeader(rf) && vdt::speedOf(rf) < m2p(0.01))
                other = rf;
            if (other) {
                const double lo = vdt::lengthOf(other);
                const double otherEnd = othervehicle::distToEnd(other, false);
                if (following(other) == Following && lo > m2p(8) &&
                    std::fabs(otherEnd - in.toEnd) < m2p(0.5) && otherEnd - lo / 2 > 0.6 * L)
                    return {CatchingUp};
            }
        }
    }
    // Without a leader, too near the end for the lanes still to cross: it brakes.
    if (in.tracingType == AlongLane && d != 0 && noFront && b < (ad * 0.5 + 1) * L)
        return {BrakingAtDesiredDeceleration};
    return {result};
}
