// The optimal-velocity car-following law: the vehicle relaxes with sensitivity alpha towards the
// speed V(x) = 0.5 vmax (tanh(x - hc) + tanh(hc)) that depends only on the gap x. The hyperbolic
// tangent takes the pixel difference as it stands. Immutable; one object per vehicle kind.
#pragma once

#include "OptionalModelLaw.h"

namespace carfollowing {

class KOVA_SIMU_EXPORT OptimalVelocityLaw : public OptionalModelLaw
{
public:
    using OptionalModelLaw::OptionalModelLaw;
    const char* name() const override { return "OVM"; }
    // V(x), px/s, for gap x in px.
    double optimalSpeed(const CarFollowingInput& in, double x) const;

protected:
    double lawAcceleration(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env,
                           double s, double vl) const override;
    double factorReference(const CarFollowingInput&, double g0) const override { return g0; }
    bool isWiedemann() const override { return false; }
};

} // namespace carfollowing
