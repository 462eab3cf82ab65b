/*
 * Looks up and stores vehicles by probing from the hashed slot to the next one, wrapping at the
 * end of the array. A slot written in an earlier interval counts as free and ends the probe, which
 * works because single entries are never taken out. A pointer from find must not be kept across a
 * note, which may replace the array.
 */
#include "JunctionLastLinkLanes.h"

#include <algorithm>
#include <cstdint>

void JunctionLastLinkLanes::startInterval()
{
    ++mInterval;
    mUsed = 0;
}

int JunctionLastLinkLanes::slotOf(int vehicleId) const
{
    // Fibonacci hashing (the top bits of the product): the ids of one departure point differ in
    // their low digits only, and the ids of two points by multiples of 100000.
    const std::uint32_t mixed = static_cast<std::uint32_t>(vehicleId) * 2654435769u;
    return static_cast<int>(mixed >> mShift);
}

const JunctionLastLinkLanes::Entry* JunctionLastLinkLanes::find(int vehicleId) const
{
    // Before the first growth mShift is 32, a shift too wide for slotOf's 32-bit value.
    if (mEntries.empty())
        return nullptr;
    const int mask = static_cast<int>(mEntries.size()) - 1;
    for (int slot = slotOf(vehicleId);; slot = (slot + 1) & mask) {
        const Entry& entry = mEntries[static_cast<size_t>(slot)];
        if (entry.interval != mInterval)
            return nullptr;
        if (entry.vehicleId == vehicleId)
            return &entry;
    }
}

void JunctionLastLinkLanes::note(int vehicleId, int linkId, int laneNumber)
{
    // Half the slots stay free so that a probe ends: with 64 slots, the 33rd vehicle doubles them.
    if (2 * (mUsed + 1) > static_cast<int>(mEntries.size()))
        grow();
    const int mask = static_cast<int>(mEntries.size()) - 1;
    for (int slot = slotOf(vehicleId);; slot = (slot + 1) & mask) {
        Entry& entry = mEntries[static_cast<size_t>(slot)];
        if (entry.interval != mInterval) {
            entry = Entry{vehicleId, mInterval, linkId, laneNumber};
            ++mUsed;
            return;
        }
        if (entry.vehicleId == vehicleId) {
            entry.linkId = linkId;
            entry.laneNumber = laneNumber;
            return;
        }
    }
}

void JunctionLastLinkLanes::grow()
{
    std::vector<Entry> old(std::max<size_t>(64, 2 * mEntries.size()));
    old.swap(mEntries);
    mShift = 32;
    // 64 slots take six halvings, so mShift becomes 26 and slot numbers run from 0 to 63.
    for (size_t size = mEntries.size(); size > 1; size /= 2)
        --mShift;
    mUsed = 0;
    for (const Entry& entry : old)
        if (entry.interval == mInterval)
            note(entry.vehicleId, entry.linkId, entry.laneNumber);
}
