// The link lane each running vehicle was last seen on in one sampling interval, by vehicle id.
// Owned by JunctionModelSimu and used on the simulation manager thread only. Every vehicle on a
// link notes its lane at every step, so the table is open-addressed in one flat array (no
// allocation once it has grown to the run's vehicles), and a new interval empties it at once by
// its number instead of a pass over it.
#pragma once
#include <vector>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT JunctionLastLinkLanes
{
public:
    struct Entry
    {
        int vehicleId = 0;
        int interval = -1; // the entry holds a vehicle of this interval only
        int linkId = 0;
        int laneNumber = 0;
    };
    // Forgets every vehicle.
    void startInterval();
    // Notes the vehicle's lane, replacing the one noted before in this interval.
    void note(int vehicleId, int linkId, int laneNumber);
    // The vehicle's entry of this interval, or null.
    const Entry* find(int vehicleId) const;

private:
    int slotOf(int vehicleId) const;
    void grow();
    std::vector<Entry> mEntries; // a power of two long, at most half of them in use
    int mShift = 32;             // 32 less the bits of a slot number
    int mInterval = 0;
    int mUsed = 0;
};
