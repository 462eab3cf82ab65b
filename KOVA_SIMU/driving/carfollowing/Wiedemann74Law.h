// The Wiedemann 74 car-following law: from the gap and the speed difference to the leader the
// driver is in one of four regimes (1 emergency, 2 following, 3 closing in, 4 free), each with its
// acceleration, with random driver factors from the vehicle's normal draws. The constants work on
// the pixel values as held. Immutable; the regime of the previous evaluation comes in the input.
#pragma once

#include "OptionalModelLaw.h"

namespace carfollowing {

class KOVA_SIMU_EXPORT Wiedemann74Law : public OptionalModelLaw
{
public:
    using OptionalModelLaw::OptionalModelLaw;
    const char* name() const override { return "Wiedemann74"; }
    bool usesDefaultModelWithoutLeader() const override { return true; }

protected:
    double lawAcceleration(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env,
                           double s, double vl) const override;
    double factorReference(const CarFollowingInput&, double) const override { return mParameters.w74.AXAdd; }
    bool isWiedemann() const override { return true; }
};

} // namespace carfollowing
