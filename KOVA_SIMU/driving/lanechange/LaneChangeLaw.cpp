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
    static const std::shared_ptr<const LaneChangeParameters> sets = std::make_shared<const LaneChangeParameters>();
    return sets;
}
} // namespace

LaneChangeLaw::LaneChangeLaw() : mpParameters(builtInParameters()) {}

LaneChangeLaw::~LaneChangeLaw() = default;

void LaneChangeLaw::startRun(std::shared_ptr<const LaneChangeParameters> parameters, int freeChangeIntervalMs)
{
    mpParameters = parameters ? std::move(parameters) : builtInParameters();
    mState.startRun(freeChangeIntervalMs);
}

double LaneChangeLaw::requiredGap(const LaneChangeInput& in, bool head, double dv, double speed, GapKind kind) const
{
    // The remaining-distance term, the distance in scene units as it stands.
    const double f = std::pow(2.71828, -0.008 * (in.distToEnd - in.length / 2));
    const ChangeLaneModelParam& p = mpParameters->of(kind);
    const double up = std::max(dv, 0.0);
    const double down = std::min(dv, 0.0);
    const double b0 = head ? p.headBeit0 : p.lagBeit0;
    const double b1 = head ? p.headBeit1Coef : p.lagBeit1Coef;
    const double b2 = head ? p.headBeit2Coef : p.lagBeit2Coef;
    const double b3 = head ? p.headBeit3Coef : p.lagBeit3Coef;
    const double b4 = head ? p.headBeit4Coef : p.lagBeit4Coef;
    const double rand = head ? p.headRandParam : p.lagRandParam;
    double required = b0 + in.px(b1 * up / 3.6) + in.px(b2 * down / 3.6) + in.px(b3 * speed / 3.6) + rand;
    if (kind != GapKind::FreeWithoutDistance)
        required += in.px(b4 * (1 - f) / 3.6);
    return required;
}

bool LaneChangeLaw::judgeGaps(const LaneChangeInput& in, const GapNeighbour& front, const GapNeighbour& rear,
                              GapKind kind)
{
    if (!front.exists && !rear.exists)
        return true;
    bool pass = true;
    double requiredFront = 0;
    double requiredRear = 0;
    if (front.exists) {
        requiredFront = requiredGap(in, true, in.speed - front.speed, front.speed, kind);
        pass = front.gap > requiredFront;
    }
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
    if (m.lanesToCross > 0)
        B = std::min(B, m.room / m.lanesToCross - (m.toLeft ? in.px(1) : in.px(0.1)));
    if (m.toLeft ? B < -0.0001 : B <= 0)
        B = m.busToStation ? in.px(5) : in.px(0.1);
    return B;
}

bool LaneChangeLaw::dismissesFreeChange(const LaneChangeInput& in, const DismissInput& d, LaneChangeEnvironment& env)
{
    const double L = in.length;
    if (d.gapFront > d.gapSideFront && d.speedSideFront < in.kmh(10))
        return true;
    if (d.gapFront > in.px(5) && env.timeToReachFront(d.gapFront) < env.timeToReachSideFront(d.gapSideFront) &&
        d.gapFront > d.gapSideFront - L)
        return true;
    if (d.gapSideFront < 0 && d.sideFrontExists && d.sideFrontFollowingType == DrivingStates::HeldInPlace &&
        d.sideFrontGapAhead < in.px(30) && d.gapFront > in.px(30) && d.roomToEnd > in.px(30))
        return true;
    return d.gapFront < in.px(2) && d.gapSideFront < in.px(2) && d.speedFront < in.px(0.1) &&
           d.speedSideFront < in.px(0.1);
}

bool LaneChangeLaw::sideLaneMotive(const LaneChangeInput& in, double sideFrontGap, double sideFrontSpeed, double dvKmh)
{
    return sideFrontGap > in.px(100) && sideFrontSpeed - in.speed > in.kmh(dvKmh);
}

} // namespace lanechange
