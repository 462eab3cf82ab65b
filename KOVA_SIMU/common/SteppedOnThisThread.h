// Which vehicle the calling thread is stepping now (set for the length of a vehicle's step).
// A vehicle's position is written only by the thread that steps it, so that thread may read its
// own position without the position lock; every other thread reads it under the lock.
#pragma once
#include <mutex>
#include <shared_mutex>

#include "KovaSimuGlobal.h"

class VehicleDriving;

namespace steppedonthisthread {

// Defined in VehicleDrivingHistory.cpp beside the position reader.
extern KOVA_SIMU_STEP_THREAD const VehicleDriving* tpStepped KOVA_SIMU_STEP_TLS;

// Whether the calling thread is stepping the vehicle (its own writes are the only writes).
inline bool isStepping(const VehicleDriving* driving)
{
    return driving && driving == tpStepped;
}

// A read lock on one of the vehicle's own locks (position, history), left untaken when the calling
// thread steps the vehicle.
template <typename Lock>
inline std::shared_lock<Lock> readLockUnlessStepping(const VehicleDriving* driving, Lock& lock)
{
    if (isStepping(driving))
        return std::shared_lock<Lock>(lock, std::defer_lock);
    return std::shared_lock<Lock>(lock);
}

// Marks the vehicle as stepped by the calling thread until the scope ends (nesting restores the
// outer vehicle).
class Scope
{
public:
    explicit Scope(const VehicleDriving* driving) : mpOuter(tpStepped) { tpStepped = driving; }
    ~Scope() { tpStepped = mpOuter; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const VehicleDriving* mpOuter;
};

} // namespace steppedonthisthread
