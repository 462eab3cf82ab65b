// Whether one running vehicle stands in a roadside parking stall: the parking model marks it when
// the vehicle has pulled in and again when it pulls out, and the vehicles behind it in its lane do
// not follow a vehicle that stands in a stall (the registry's front searches pass over it, as over
// a bus in a station's zone). Owned by the vehicle's VehicleDriving; a vehicle that never parks
// keeps it unmarked, and the mark lasts the vehicle's life (init leaves it).
//
// Thread contract: written by the parking model on the thread that steps the vehicle; other
// vehicles' workers read it in their front searches, a relaxed atomic (the value of this or the
// last step).
#pragma once
#include "RelaxedAtomic.h"

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class RoadsideStall
{
public:
    RoadsideStall() = default;
    RoadsideStall(const RoadsideStall&) = delete;
    RoadsideStall& operator=(const RoadsideStall&) = delete;

    // The vehicle has pulled into a stall / has started to pull out of it.
    void pullIn() { mMarker = kInStall; }
    void pullOut() { mMarker = kLeft; }
    // Whether it stands in a stall (pulled in and not yet out).
    bool standsIn() const { return mMarker == kInStall; }

private:
    static constexpr int kNever = 0, kInStall = 1, kLeft = -1;
    RelaxedAtomic<int> mMarker = kNever; // read by other vehicles
};
