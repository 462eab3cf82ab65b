// The Wiedemann 99 car-following law: like Wiedemann 74 a choice of four regimes (1 emergency,
// 2 closing in, 3 following, 4 free) from the gap and the speed difference, with the threshold set
// CC0 to CC6. The constants work on the pixel values as held. Immutable; one object per vehicle kind.
#pragma once

#include "OptionalModelLaw.h"

namespace carfollowing {

class KOVA_SIMU_EXPORT Wiedemann99Law : public OptionalModelLaw
{
public:
    using OptionalModelLaw::OptionalModelLaw;
    const char* name() const override { return "Wiedemann99"; }
    bool usesDefaultModelWithoutLeader() const override { return true; }

protected:
    double lawAcceleration(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env,
                           double s, double vl) const override;
    double factorReference(const CarFollowingInput&, double) const override { return mParameters.w99.CC0; }
    bool isWiedemann() const override { return true; }
};

} // namespace carfollowing
