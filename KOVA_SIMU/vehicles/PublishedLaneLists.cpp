/*
 * Writes the slots that stepping threads read: a rebuild publishes each slot's own list, a change
 * during a batch publishes a heap copy, and the next rebuild folds the surviving copies back. A
 * serial of 0 turns readers away while the slots are replaced or freed.
 */
#include "PublishedLaneLists.h"

#include "GLane.h"
#include "GLaneConnector.h"

int PublishedLaneLists::indexOf(const ILaneObject* object) const
{
    // The -1 given for unusable slots makes the drop and publish methods below do nothing.
    const std::uint64_t serial = mSerial.load(std::memory_order_relaxed);
    const runimage::Image* image = runimage::current();
    if (serial == 0 || !image || image->serial() != serial)
        return -1;
    return slotOf(object);
}

void PublishedLaneLists::dropForRebuild(int index)
{
    if (index < 0 || index >= mSlotCount)
        return;
    Slot& slot = mpSlots[index];
    slot.current.store(nullptr, std::memory_order_relaxed);
    slot.own = List();
}

void PublishedLaneLists::publishRebuilt(int index, const List& list)
{
    if (index < 0 || index >= mSlotCount)
        return;
    Slot& slot = mpSlots[index];
    slot.own = list;
    // The release pairs with the readers' acquire load, so whoever sees the pointer also sees the
    // filled list.
    slot.current.store(list.isEmpty() ? nullptr : &slot.own, std::memory_order_release);
}

void PublishedLaneLists::publishChange(int index, const List& list)
{
    if (index < 0 || index >= mSlotCount)
        return;
    const List* copy = nullptr;
    if (!list.isEmpty()) {
        copy = new List(list);
        mChanges.emplace_back(index, copy);
    }
    mpSlots[index].current.store(copy, std::memory_order_release);
}

void PublishedLaneLists::freeChanges()
{
    for (const auto& change : mChanges) {
        Slot& slot = mpSlots[change.first];
        // Only the copy still published moves back: after two non-empty changes to one slot, the
        // first is just deleted and the second becomes the slot's own list.
        if (slot.current.load(std::memory_order_relaxed) == change.second) {
            slot.own = *change.second;
            slot.current.store(&slot.own, std::memory_order_release);
        }
        delete change.second;
    }
    mChanges.clear();
}

void PublishedLaneLists::invalidate()
{
    // Slots and copies stay allocated for readers already inside; the serial mismatch makes the
    // next rebuild create new slots.
    mSerial.store(0, std::memory_order_release);
}

void PublishedLaneLists::makeSlots(const runimage::Image* image)
{
    mSerial.store(0, std::memory_order_release);
    // Must precede the reset, as the recorded changes index the old slots.
    freeChanges();
    // The vector's unsigned size sizes the slots: through an int a negative count could reach
    // the allocation.
    const std::size_t count = image->paths().size();
    mSlotCount = int(count);
    mpSlots.reset(new Slot[count]);
    std::size_t size = 16;
    unsigned bits = 4;
    // For 20 paths the size goes 16, 32, 64 with 6 bits, so the shift is 58. The free entries end
    // every probe.
    while (size < 2 * count) {
        size *= 2;
        ++bits;
    }
    mShift = 64 - bits;
    mKeys.assign(size, Key());
    for (int i = 0; i < mSlotCount; ++i) {
        const ILaneObject* object = image->paths()[std::size_t(i)].object;
        if (!object)
            continue;
        std::size_t at = std::size_t(hashOf(object) >> mShift);
        // Linear probing; an object listed for two paths keeps the first path's slot.
        while (mKeys[at].object && mKeys[at].object != object)
            at = (at + 1) & (size - 1);
        if (!mKeys[at].object)
            mKeys[at] = Key{object, i};
        GLane* lane = image->paths()[std::size_t(i)].lane;
        mpSlots[i].laneId = lane ? lane->id() : 0;
    }
}

void PublishedLaneLists::clear()
{
    mSerial.store(0, std::memory_order_release);
    freeChanges();
    mpSlots.reset();
    mSlotCount = 0;
    mKeys.clear();
}
