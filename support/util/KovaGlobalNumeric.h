// Numeric helpers used throughout the system; free functions without state.
#pragma once
#include <cmath>

#include "KovaSupportGlobal.h"

namespace KOVA_GLOBAL {

// True when |a - b| is below 1e-6 (strictly). Inline: the vehicle step asks it several times an
// update.
inline bool isEqual(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

// For c > 0 the smaller of a*b/c and b; otherwise (c zero, negative or NaN) b.
KOVA_SUPPORT_EXPORT double formula1(double a, double b, double c);

// The two abscissae at which the normal density N(mean, sigma) takes the value p
// (x1 = mean + d, x2 = mean - d). Above the peak density both are NaN.
KOVA_SUPPORT_EXPORT void normalDistribution(double mean, double sigma, double p, double& x1, double& x2);

} // namespace KOVA_GLOBAL
