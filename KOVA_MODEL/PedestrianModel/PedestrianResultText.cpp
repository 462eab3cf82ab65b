/*
 * Turns numbers into result text; pair formats both parts with real, so pair(1.5, NaN) gives "[1.5
 * ]".
 */
#include "PedestrianResultText.h"

#include <cmath>

namespace PedestrianResultText {

QString real(double value)
{
    if (!std::isfinite(value))
        return QString();
    return QString::number(value, 'g', 6);
}

QString pair(double x, double y)
{
    return QStringLiteral("[%1 %2]").arg(real(x), real(y));
}

} // namespace PedestrianResultText
