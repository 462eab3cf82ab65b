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
const IntelligentDriverLaw gDefaultLaw;
const OptimalVelocityLaw gOptimalVelocityLaw;
const Wiedemann74Law gWiedemann74Law;
const Wiedemann99Law gWiedemann99Law;
const VirtualLaneLaw gVirtualLaneLaw;

// The laws by model index of the driver-behaviour settings.
struct Entry
{
    int modelIndex;
    const CarFollowingLaw* law;
};
const Entry gEntries[] = {
    {DefaultModel, &gDefaultLaw},
    {OptimalVelocityModel, &gOptimalVelocityLaw},
    {Wiedemann74Model, &gWiedemann74Law},
    {Wiedemann99Model, &gWiedemann99Law},
};
} // namespace registry

const CarFollowingLaw& lawForModelIndex(int modelIndex)
{
    for (const registry::Entry& entry : registry::gEntries) {
        if (entry.modelIndex == modelIndex)
            return *entry.law;
    }
    return registry::gDefaultLaw;
}

const CarFollowingLaw& defaultLaw()
{
    return registry::gDefaultLaw;
}

const CarFollowingLaw& virtualLaneLaw()
{
    return registry::gVirtualLaneLaw;
}

} // namespace carfollowing
