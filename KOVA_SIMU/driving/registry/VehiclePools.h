// The pools the kernel's vehicles and their trajectory points come from. The vehicle registry
// (VehicleSupervisor) owns the process's pools: a vehicle is made from them wherever it starts (a
// run's generation and bus dispatch, a script or the window between runs) and must go back to the
// pool it came from, and a trajectory point to the pool of points, so the pools live as long as
// any vehicle may. acquire and release may be called from any thread (each pool has its own lock);
// clear only at shutdown or when no node is out.
//
// Vehicles come in blocks of kVehiclePoolBlock: every vehicle of a block is built with its driving
// state when the block is added (some 2 KiB each), and a run's vehicles in use at once (running,
// and finished ones kept for the detectors' intervals) are a few thousand, so a block of 1000
// would leave up to 999 of them built for nothing. Trajectory points come in blocks of 1000 (a
// vehicle's speed samples lie in its recorder).
#pragma once
#include "KovaSimuGlobal.h"
#include "MemPool.h"

class GVehicle;
struct VehicleTrace;

constexpr int kVehiclePoolBlock = 100;

class KOVA_SIMU_EXPORT VehiclePools
{
public:
    VehiclePools();
    ~VehiclePools();
    VehiclePools(const VehiclePools&) = delete;
    VehiclePools& operator=(const VehiclePools&) = delete;

    MemCache::MemPool<GVehicle, kVehiclePoolBlock>& vehicles() { return mVehicles; }
    MemCache::MemPool<VehicleTrace>& traces() { return mTraces; }
    // The pools give back their blocks when no node of theirs is out.
    void releaseIdle();

private:
    // The points are declared first so that they go last: the vehicles destroyed with their pool
    // hand their trajectory points back.
    MemCache::MemPool<VehicleTrace> mTraces;
    MemCache::MemPool<GVehicle, kVehiclePoolBlock> mVehicles;
};
