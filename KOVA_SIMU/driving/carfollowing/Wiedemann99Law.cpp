/*
 * Works out a follower's acceleration from the net gap s and the leader's speed vl.
 * Speed-dependent distance and speed-difference thresholds are computed first and copied into the
 * state; they then pick the regime, and the regime picks the formula. The result is held between
 * BMIN and BMAX, both derived from the lower of the two speeds.
 */
#include "Wiedemann99Law.h"

#include "KovaGlobalNumeric.h"

#include <algorithm>
#include <cmath>

namespace carfollowing {

double Wiedemann99Law::lawAcceleration(const CarFollowingInput& in, CarFollowingState& state,
                                       CarFollowingEnvironment& env, double s, double vl) const
{
    const Wiedemann99Params& p = mParameters.w99;
    const double Lf = in.front.length;
    const double af = in.front.acceleration;
    const double dx = Lf + s;
    const double v = KOVA_GLOBAL::isEqual(in.speed, 0) ? 0 : in.speed;
    const double dv = v - vl;
    const double vm = std::min(vl, v);
    // At vm = 0 the bounds are -8 and 3.5; at vm = 40 they are -7 and 0, so above 40 even the free
    // regime slows down.
    const double BMIN = vm * 1.5 / 60 - 8;
    const double BMAX = 3.5 - vm * 3.5 / 40;

    // Drawn before the regime is known, so every evaluation takes three draws, though only regime
    // 3 uses them.
    const double z1 = env.normalDraw();
    const double z2 = env.normalDraw();
    const double z3 = env.normalDraw();

    const double AX = Lf + p.CC0;
    const double DXS = vm * p.CC1;
    const double ABX = AX + DXS;
    const double SDX = ABX + p.CC2;
    const double SDV = (SDX - dx) / (p.CC3 + p.CC4);
    const double CLDV = s * p.CC6 / 17000 - p.CC4;
    const double OPDV = -p.CC6 * s / 17000 - p.CC5;
    // The fourth threshold (EX of Wiedemann 74) keeps its value.
    state.thresholds[0] = AX;
    state.thresholds[1] = DXS;
    state.thresholds[2] = ABX;
    state.thresholds[4] = SDX;
    state.thresholds[5] = SDV;
    state.thresholds[6] = CLDV;
    state.thresholds[7] = OPDV;

    const double halfDv2 = 0.5 * dv * dv;
    double acc = 0;
    if (dx < ABX) {
        state.regime = 1;
        const double dxs = DXS == 0 ? 0.01 : DXS;
        acc = halfDv2 / (ABX - s) + af + (ABX - s) * BMIN / dxs;
        acc = std::min(acc, -std::fabs(halfDv2 / (s - p.CC0)));
    } else {
        int regime = 0;
        if (dx < SDX) {
            if (dv >= CLDV)
                regime = 2;
            else if (OPDV <= dv && dv < CLDV)
                regime = 3;
        }
        // Still 0 here means the gap is at least SDX, or dv is below both CLDV and OPDV; the
        // latter ends in regime 4.
        if (regime == 0)
            regime = (dx >= SDX && dv >= SDV) ? 2 : 4;
        state.regime = regime;
        if (regime == 2) {
            acc = -std::fabs(halfDv2 / (ABX - s) + af);
            // Both terms are zero or negative, so the maximum is the gentler braking; regime 1
            // takes the minimum, the harder one.
            acc = std::max(acc, -std::fabs(halfDv2 / (s - p.CC0)));
        } else if (regime == 3) {
            const double z = (in.previousRegime == 1 || in.previousRegime == 2) ? -z3 : z3;
            acc = (z1 + z2) * z;
        } else {
            acc = BMAX;
        }
    }
    acc = std::min(acc, BMAX);
    // The floor is applied last, so BMIN wins where the bounds cross (vm above about 102).
    acc = std::max(acc, BMIN);
    return acc;
}

} // namespace carfollowing
