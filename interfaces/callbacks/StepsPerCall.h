// Call periods, in batches, of the per-vehicle callbacks of CustomerSimulator when the simulation consults the
// plug-in only every n-th batch: a callback is consulted in batches whose number is a multiple of its entry (a
// vehicle is always consulted in its first 10 batches). The simulation manager fills the global gStepsPerCall at
// the start of a run; each vehicle's driving logic keeps its own copy, changed through IVehicle::setSteps_...
// A plain value; the global is written on the manager thread before the workers start and only read afterwards.
#pragma once

#include "KovaInterfacesGlobal.h"

struct KOVA_INTERFACES_EXPORT StepsPerCall
{
    static constexpr int EntryCount = 27;

    // Entries in their fixed order. Entries 1, 18 and 19 pace callbacks the simulation kernel chooses.
    int steps_entry1 = 1;
    int steps_beforeNextPoint = 1;
    int steps_nextPoint = 1;
    int steps_afterStep = 1;
    int steps_isStopDriving = 1;
    int steps_reCalcdesirSpeed = 1;
    int steps_calcMaxLimitedSpeed = 1;
    int steps_calcLimitedLaneNumber = 1;
    int steps_calcSpeedLimitByLane = 1;
    int steps_calcChangeLaneSafeDist = 1;
    int steps_reCalcToLeftLane = 1;
    int steps_reCalcToRightLane = 1;
    int steps_reCalcToLeftFreely = 1;
    int steps_reCalcToRightFreely = 1;
    int steps_afterCalcTracingType = 1;
    int steps_beforeMergingToLane = 1;
    int steps_reSetFollowingType = 1;
    int steps_entry18 = 1;
    int steps_entry19 = 1;
    int steps_calcAcce = 1;
    int steps_reSetAcce = 1;
    int steps_reSetSpeed = 1;
    int steps_reCalcAngle = 1;
    int steps_recentTimeOfSpeedAndPos = 1;
    int steps_travelOnChangingTrace = 1;
    int steps_leaveOffChangingTrace = 1;
    int steps_beforeNextRoad = 1;

    // Entry by its 1-based position; 0 for a position outside 1..EntryCount.
    int entry(int position) const;
    // Sets the entry at a 1-based position; ignores a position outside 1..EntryCount.
    void setEntry(int position, int steps);

    // The periods of a run with the given accuracy (batches per simulated second): entry 1 is 1, entries 2 to 7
    // are 300 * accuracy, entries 8 to 14 accuracy, entries 15 to 27 300 * accuracy. An accuracy below 1 counts
    // as 1, so that no entry becomes 0 (entries serve as divisors).
    static StepsPerCall forAccuracy(int accuracy);
};
