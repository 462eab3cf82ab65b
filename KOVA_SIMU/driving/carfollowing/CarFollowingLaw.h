// The one interface of the car-following laws. A law is a stateless computation: everything it
// reads comes in a CarFollowingInput, everything it writes goes into a CarFollowingState, and what
// needs the vehicle's locks or the plug-in goes through a CarFollowingEnvironment. The laws are
// created once (CarFollowingLaws) and shared by every worker thread.
#pragma once

#include "CarFollowingInput.h"

namespace carfollowing {

class KOVA_SIMU_EXPORT CarFollowingLaw
{
public:
    virtual ~CarFollowingLaw();
    // Short name for tracing ("default", "OVM", ...).
    virtual const char* name() const = 0;
    // True when the law hands a vehicle without a leader to the default model before any hook is asked.
    virtual bool usesDefaultModelWithoutLeader() const { return false; }
    // Computes the acceleration of one step into state.acceleration (limits included, hooks around the
    // law excluded) or tells the caller to use the default model.
    virtual Outcome compute(const CarFollowingInput& in, CarFollowingState& state,
                            CarFollowingEnvironment& env) const = 0;
};

} // namespace carfollowing
