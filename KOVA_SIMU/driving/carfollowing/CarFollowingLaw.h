// The one interface of the car-following laws. A law object belongs to one kind of vehicle and
// holds that kind's parameters (FollowingParameters), built by FollowingModels between batches
// and never changed afterwards, so one object serves every worker thread. Everything else it reads
// comes in a CarFollowingInput, what it keeps for the vehicle is written in place into the
// vehicle's CarFollowingState, and what needs the vehicle's locks or the plug-in goes through a
// CarFollowingEnvironment.
#pragma once

#include "CarFollowingInput.h"

namespace carfollowing {

class KOVA_SIMU_EXPORT CarFollowingLaw
{
public:
    explicit CarFollowingLaw(const FollowingParameters& parameters) : mParameters(parameters) {}
    virtual ~CarFollowingLaw();
    CarFollowingLaw(const CarFollowingLaw&) = delete;
    CarFollowingLaw& operator=(const CarFollowingLaw&) = delete;

    // Short name for tracing ("default", "OVM", ...).
    virtual const char* name() const = 0;
    // True when the law hands a vehicle without a leader to the default model before any hook is asked.
    virtual bool usesDefaultModelWithoutLeader() const { return false; }
    // Computes the acceleration of one step into state.acceleration (limits included, hooks around the
    // law excluded) or tells the caller to use the default model (before writing any of the state).
    virtual Outcome compute(const CarFollowingInput& in, CarFollowingState& state,
                            CarFollowingEnvironment& env) const = 0;

    const FollowingParameters& parameters() const { return mParameters; }

protected:
    const FollowingParameters mParameters;
};

} // namespace carfollowing
