#include "OptimalVelocityLaw.h"

#include <cmath>

namespace carfollowing {

double OptimalVelocityLaw::optimalSpeed(const CarFollowingInput& in, double x)
{
    return 0.5 * in.limitMaxSpeed * (std::tanh(x - in.ovmHc) + std::tanh(in.ovmHc));
}

double OptimalVelocityLaw::lawAcceleration(const CarFollowingInput& in, CarFollowingState&, CarFollowingEnvironment&,
                                           double s, double) const
{
    return in.ovmAlpha * (optimalSpeed(in, s) - in.speed);
}

} // namespace carfollowing
