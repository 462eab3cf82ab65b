// The default car-following law: an intelligent-driver law (free-road term with exponent delta,
// interaction term with exponent beta, safe time headway T, stopping distance s0) whose inputs are
// adjusted for bus leaders, vehicle length, lane changes, virtual lanes, lamps, crossings and
// standstill, and whose result is shaped by the vehicle's following type. Immutable; one object per vehicle kind.
#pragma once

#include "CarFollowingLaw.h"

namespace carfollowing {

class KOVA_SIMU_EXPORT IntelligentDriverLaw : public CarFollowingLaw
{
public:
    using CarFollowingLaw::CarFollowingLaw;
    const char* name() const override { return "default"; }
    Outcome compute(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env) const override;
};

} // namespace carfollowing
