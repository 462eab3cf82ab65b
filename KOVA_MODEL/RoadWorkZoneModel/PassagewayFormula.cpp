#include "PassagewayFormula.h"

#include <cmath>

namespace passageway {

namespace {
// l = 2R tan θ (1 + cos 2θ) − √((2R − x) x) with θ = atan √((m + Dc) / (4R − m − Dc)); 0 where
// it has no answer or a negative one.
double openingFormula(double R, double m, double Dc, double x)
{
    const double theta = std::atan(std::sqrt((m + Dc) / (4 * R - m - Dc)));
    const double l = 2 * R * std::tan(theta) * (1 + std::cos(2 * theta)) - std::sqrt((2 * R - x) * x);
    return std::isnan(l) || l < 0 ? 0.0 : l;
}
} // namespace

std::optional<double> designRadius(double speedKmh, double phih, double ih)
{
    const double sum = phih + ih;
    if (sum == 0)
        return std::nullopt;
    return speedKmh <= 0 ? 0.0 : speedKmh * speedKmh / (sum * 127);
}

double openingLength(double R, double phih, double ih, double Da, double Dn, double Dc, int lanes)
{
    if (phih + ih == 0 || 4 * R - Dn - Dc == 0)
        return 0;
    const double m = lanes * Dn;
    double x = m / 2 - Da;
    if (x > -0.001 && x < 0)
        x = 0;
    return openingFormula(R, m, Dc, x);
}

double standardOpeningLength(double R, double Dn, double Dc)
{
    if (4 * R - Dn - Dc == 0)
        return 0;
    return openingFormula(R, Dn, Dc, 0);
}

} // namespace passageway
