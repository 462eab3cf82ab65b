// The car-following state one running vehicle is in (DrivingStates::FollowingType: following,
// held in place, yielding, catching up, ...) and, when the tracing or a plug-in chose it with a
// hold, how long the choice holds and since when, with the vehicle it was negotiated with. Owned
// by the vehicle's VehicleDriving: the tracing and the plug-ins choose, the car-following law reads
// the type (and may change it), the strip changes wait while a choice holds.
//
// Thread contract: written only by the thread that steps the vehicle, or while no worker runs
// (set-up, departures, the tests). Other vehicles' workers read the type (whether a neighbour
// waits), a relaxed atomic; nothing else here is read by another thread.
//
// Units: times in ms of simulation time.
#pragma once
#include "RelaxedAtomic.h"

class GVehicle;

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class FollowingChoice
{
public:
    FollowingChoice() = default;
    FollowingChoice(const FollowingChoice&) = delete;
    FollowingChoice& operator=(const FollowingChoice&) = delete;

    // The type in force; other vehicles' workers read it.
    int type() const { return mType; }
    void setType(int type) { mType = type; }
    // A choice of type that holds for holdMs (0: no hold); noteChoice follows with the vehicle it
    // was negotiated with (null: none) and the time the hold starts from (the type and the hold
    // come first, so that the caller keeps fewer values across its look-up of the vehicle).
    void choose(int type, int holdMs)
    {
        mType = type;
        mHoldMs = holdMs;
    }
    void noteChoice(GVehicle* negotiated, double atMs)
    {
        mpNegotiated = negotiated;
        mrChosenAtMs = atMs;
    }
    int holdMs() const { return mHoldMs; }
    double chosenAtMs() const { return mrChosenAtMs; }
    GVehicle* negotiated() const { return mpNegotiated; }
    // Whether a choice with a hold still holds at nowMs (the end of the hold included).
    bool holds(double nowMs) const { return mHoldMs > 0 && nowMs - mrChosenAtMs <= mHoldMs; }
    // A new run: following, without a hold (the time and the negotiated vehicle of an earlier
    // choice stay as they were).
    void startRun()
    {
        mType = 1;
        mHoldMs = 0;
    }
    // The tests set the time of a choice directly.
    void setChosenAtMs(double ms) { mrChosenAtMs = ms; }

private:
    RelaxedAtomic<int> mType = 1; // read by other vehicles
    int mHoldMs = 0;
    double mrChosenAtMs = 0; // ms
    GVehicle* mpNegotiated = nullptr;
};
