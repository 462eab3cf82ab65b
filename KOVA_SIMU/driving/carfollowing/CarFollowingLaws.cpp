/*
 * Builds one object of each car-following law from a single parameter set and finds a law by its
 * model index. The constructor walks the registration table and fills the slot each row names, so
 * a lookup is a plain array access; the virtual-lane law has no index and is built apart from the
 * table.
 */
#include "CarFollowingLaws.h"

#include "IntelligentDriverLaw.h"
#include "OptimalVelocityLaw.h"
#include "VirtualLaneLaw.h"
#include "Wiedemann74Law.h"
#include "Wiedemann99Law.h"

namespace carfollowing {

CarFollowingEnvironment::~CarFollowingEnvironment() = default;
CarFollowingLaw::~CarFollowingLaw() = default;

namespace registry {
template <class Law> std::unique_ptr<const CarFollowingLaw> make(const FollowingParameters& parameters)
{
    return std::make_unique<const Law>(parameters);
}

// The laws by model index of the driver-behaviour settings.
struct Entry
{
    int modelIndex;
    std::unique_ptr<const CarFollowingLaw> (*make)(const FollowingParameters&);
};
const Entry gEntries[] = {
    {DefaultModel, &make<IntelligentDriverLaw>},
    {OptimalVelocityModel, &make<OptimalVelocityLaw>},
    {Wiedemann74Model, &make<Wiedemann74Law>},
    {Wiedemann99Model, &make<Wiedemann99Law>},
};
} // namespace registry

FollowingModel::FollowingModel(const FollowingParameters& parameters)
    : mVirtualLaneLaw(registry::make<VirtualLaneLaw>(parameters))
{
    // Slots 0 to 3 each need a row here, because law() dereferences a slot without a null check.
    for (const registry::Entry& entry : registry::gEntries)
        mLaws[entry.modelIndex] = entry.make(parameters);
}

FollowingModel::~FollowingModel() = default;

const CarFollowingLaw& FollowingModel::law(int modelIndex) const
{
    if (modelIndex >= 0 && modelIndex < int(std::size(mLaws)))
        return *mLaws[modelIndex];
    return defaultLaw();
}

} // namespace carfollowing
