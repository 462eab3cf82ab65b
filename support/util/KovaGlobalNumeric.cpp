/*
 * Caps a ratio and inverts the normal density; neither function keeps state.
 */
#include "KovaGlobalNumeric.h"

#include <cmath>

namespace KOVA_GLOBAL {

double formula1(double a, double b, double c)
{
    if (c > 0) {
        const double x = a * b / c;
        // Smaller of x and b: 6 and 4 give (10 - 2) * 0.5 = 4.
        return ((x + b) - std::fabs(x - b)) * 0.5;
    }
    return b;
}

void normalDistribution(double mean, double sigma, double p, double& x1, double& x2)
{
    const double pi = 3.141592653589793;
    const double d = std::sqrt(std::log(std::sqrt(2 * pi) * sigma * p) * (-2 * sigma * sigma));
    x1 = mean + d;
    x2 = mean - d;
}

} // namespace KOVA_GLOBAL
