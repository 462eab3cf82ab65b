// The frame the optional car-following laws (optimal velocity, Wiedemann 74, Wiedemann 99) share.
// With the optional model flag off the law runs on the recorded gap with a few stop rules (the
// plain path); with it on, the gap goes through the same preparation and following-type rules as the
// default law (the full path). Each law supplies its acceleration at a gap and leader speed and the
// reference length of its factor terms. Immutable; one object per vehicle kind.
#pragma once

#include "CarFollowingLaw.h"

namespace carfollowing {

class KOVA_SIMU_EXPORT OptionalModelLaw : public CarFollowingLaw
{
public:
    using CarFollowingLaw::CarFollowingLaw;
    Outcome compute(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env) const override;

protected:
    // The law's acceleration at gap s (px) behind a leader at speed vl (px/s). A law with regimes
    // writes the regime and its thresholds into the state.
    virtual double lawAcceleration(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env,
                                   double s, double vl) const = 0;
    // Length the factor terms of following types 4, 6, 10 and 12 measure the gap from, px.
    virtual double factorReference(const CarFollowingInput& in, double g0) const = 0;
    // The Wiedemann laws: default model off links on the plain path, their own safe interval offered
    // to the plug-in, and the prepared gap (not the obstacle before the lane end) without a leader.
    virtual bool isWiedemann() const = 0;

private:
    Outcome plainPath(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env) const;
    Outcome fullPath(const CarFollowingInput& in, CarFollowingState& state, CarFollowingEnvironment& env) const;
};

} // namespace carfollowing
