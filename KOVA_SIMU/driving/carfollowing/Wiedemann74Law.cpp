/*
 * Places the vehicle in one of four regimes by comparing distance and speed difference with
 * randomly scattered thresholds, and takes that regime's acceleration. Every call draws four
 * normal numbers whatever the regime, and writes the regime and thresholds to the state. The sign
 * in regime 2 depends on the previous regime, which is read from the input.
 */
#include "Wiedemann74Law.h"

#include <algorithm>
#include <cmath>

namespace carfollowing {

double Wiedemann74Law::lawAcceleration(const CarFollowingInput& in, CarFollowingState& state,
                                       CarFollowingEnvironment& env, double s, double vl) const
{
    const Wiedemann74Params& p = mParameters.w74;
    const double Lf = in.front.length;
    const double af = in.front.acceleration;
    const double v = in.speed;
    const double dx = Lf + s;
    const double vm = std::min(v, vl);
    const double dv = v - vl;
    const double BMIN = vm * 1.5 / 60 - 20;
    const double BMAX = 3.5 - vm * 3.5 / 40;

    const double z1 = env.normalDraw();
    const double z2 = env.normalDraw();
    const double z3 = env.normalDraw();
    const double z4 = env.normalDraw();

    // With the default parameters, z1 = 0, z2 = z4, Lf = 45 and vm = 20, AX is 46.25, BX 20, ABX
    // 66.25 and SDX 76.25.
    const double AX = Lf + p.AXAdd + p.AXMult * z1;
    const double BX = (p.BXMult * z1 + p.BXAdd) * vm * 0.5;
    const double ABX = AX + BX;
    const double EX = (z4 - z2) * p.EXMult + p.EXAdd;
    const double SDX = AX + EX * BX;
    const double SDV = std::pow((s - AX) / p.CX, 2);
    const double CLDV = SDV;
    const double OPDV = (-p.OPDVAdd - z4 * p.OPDVMult) * SDV;
    const double thresholds[8] = {AX, BX, ABX, EX, SDX, SDV, CLDV, OPDV};
    std::copy(thresholds, thresholds + 8, state.thresholds);

    const double halfDv2 = 0.5 * dv * dv;
    double acc = 0;
    if (dx < ABX) {
        state.regime = 1;
        // BX is 0 when vm is 0, so a small divisor takes its place.
        const double bx = BX == 0 ? 0.01 : BX;
        acc = -std::fabs(halfDv2 / (ABX - s) + af + (ABX - s) * BMIN / bx);
        acc = std::min(acc, -std::fabs(halfDv2 / (s - p.AXAdd)));
    } else if (dx < SDX && OPDV <= dv && dv < SDV) {
        state.regime = 2;
    } else if (dv >= SDV) {
        state.regime = 3;
        acc = af - std::fabs(halfDv2 / s);
        acc = std::max(acc, -std::fabs(halfDv2 / (s - p.AXAdd)));
    } else if (dx >= SDX) {
        state.regime = 4;
        acc = BMAX;
    } else {
        // What is left is closer than SDX with dv below OPDV.
        state.regime = 2;
    }
    if (state.regime == 2) {
        acc = (z4 + z3) * p.BNULLMult;
        // A value of 0.12 becomes -0.12 after regime 1 or 3 and stays positive otherwise.
        if (in.previousRegime == 1 || in.previousRegime == 3)
            acc = -acc;
    }
    acc = std::min(acc, BMAX);
    acc = std::max(acc, BMIN);
    return acc;
}

} // namespace carfollowing
