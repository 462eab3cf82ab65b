// Reset of the car-following area of the kernel (see kovatest::resetGlobalState): the table of
// per-type following parameters a run took from the plug-in is emptied and the models built from
// it are dropped.
#include "FollowingModels.h"
#include "FollowingParamsByType.h"
#include "KovaTestSupport.h"

namespace {
void resetCarFollowing()
{
    FollowingParamsByType::clear();
    carfollowing::FollowingModels::clear();
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetCarFollowing);
} // namespace
