#include "KovariBaseAddresses.h"

#include <bindingmanager.h>

#include "KovariAddressTable.h"

namespace {

KovariAddressTable<const void*>& parts()
{
    static KovariAddressTable<const void*> table(256);
    return table;
}

} // namespace

namespace KovariBaseAddresses {

void remember(const void* part, const void* owner)
{
    if (part && part != owner)
        parts().insert(part, owner);
}

SbkObject* retrieve(const void* address)
{
    Shiboken::BindingManager& manager = Shiboken::BindingManager::instance();
    if (SbkObject* found = manager.retrieveWrapper(address))
        return found;
    if (const void* const* owner = parts().find(address))
        return manager.retrieveWrapper(*owner);
    return nullptr;
}

const void* forget(const void* address)
{
    const void* const* owner = parts().find(address);
    if (!owner)
        return nullptr;
    const void* was = *owner;
    parts().erase(address);
    return was;
}

std::size_t size()
{
    return parts().size();
}

} // namespace KovariBaseAddresses

// For the tests, through ctypes on the module's own file: how many region parts are recorded.
extern "C" __attribute__((visibility("default"))) long kovariRecordedRegionParts()
{
    return static_cast<long>(KovariBaseAddresses::size());
}
