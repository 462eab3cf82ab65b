/*
 * Frees the blocks of each pool that has no node in use.
 */
#include "VehiclePools.h"

#include "GVehicle.h"
#include "VehicleRecords.h"

namespace {
template <typename T, int BlockSize> void releaseIdlePool(MemCache::MemPool<T, BlockSize>& pool)
{
    if (pool.inUseCount() == 0)
        pool.clear();
}
} // namespace

VehiclePools::VehiclePools() = default;

VehiclePools::~VehiclePools() = default;

void VehiclePools::releaseIdle()
{
    // Vehicles go first: destroying them hands trajectory points back, which can leave the second
    // pool idle too.
    releaseIdlePool(mVehicles);
    releaseIdlePool(mTraces);
}
