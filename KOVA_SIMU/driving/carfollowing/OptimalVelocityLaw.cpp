/*
 * Derives a desired speed from the gap alone, zero at gap zero and about half of limitMaxSpeed at
 * gap hc, and accelerates in proportion to the speed still missing.
 */
#include "OptimalVelocityLaw.h"

#include <cmath>

namespace carfollowing {

double OptimalVelocityLaw::optimalSpeed(const CarFollowingInput& in, double x) const
{
    const double hc = mParameters.ovmHc;
    return 0.5 * in.limitMaxSpeed * (std::tanh(x - hc) + std::tanh(hc));
}

double OptimalVelocityLaw::lawAcceleration(const CarFollowingInput& in, CarFollowingState&, CarFollowingEnvironment&,
                                           double s, double) const
{
    return mParameters.ovmAlpha * (optimalSpeed(in, s) - in.speed);
}

} // namespace carfollowing
