// Car following on a virtual lane: the default law's intelligent-driver terms and following-type
// effects with the leader and gaps of the virtual neighbours, without the bus and vehicle-length
// adjustments and without the plug-in's resets of following type, parameters or gap. Immutable.
#pragma once

#include "CarFollowingLaw.h"

namespace carfollowing {

class KOVA_SIMU_EXPORT VirtualLaneLaw : public CarFollowingLaw
{
public:
    using CarFollowingLaw::CarFollowingLaw;
    const char* name() const override { return "virtual lane"; }
    Outcome compute(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env) const override;
};

} // namespace carfollowing
