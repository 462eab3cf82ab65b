// The registry's per-lane and per-lane-connector vehicle lists as the threads that step vehicles
// read them: one slot per path of the run's image (its dense index), holding a pointer to a list
// that is never changed while it is published. A reader loads the pointer and copies the list (a
// reference count) with no lock and no hash of link and lane ids.
//
// The registry's own tables (under its list lock) stay what every other reader sees; after each
// change of one of their lists the registry publishes it here again, under the same lock:
//  - the per-batch rebuild (manager thread, while no vehicle is stepped) drops a slot's share of a
//    list before the list is emptied and refilled (so its storage is kept, not copied), and
//    publishes the rebuilt list in the slot's own list object;
//  - a change during a batch (a vehicle leaving a lane, a move by a plug-in) publishes a copy made
//    on the heap; the list it replaces stays allocated until the next rebuild, since a reader may
//    be copying it. The rebuild moves a copy still published back into the slot's own object.
// The slots belong to one image: a reader with another image current (one built since the last
// rebuild) or a path the image does not hold is told to read the registry's tables, as are the
// window, scripts and every thread that is not stepping a vehicle.
//
// Each slot also names the registry's nearest-to-start record of its lane or lane connector: the
// table's own entry (its node, which stays where it is until the table is emptied, and the
// registry empties it only after clear), not a copy. Only the per-batch rebuilds write those
// records, while no vehicle is stepped, so a stepping thread reads the entry as the last rebuild
// left it, with no lock.
#pragma once
#include <QList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "KovaSimuGlobal.h"
#include "RunImage.h"

class GVehicle;
class ILaneObject;

// The rear-most vehicle of a lane or lane connector and its distance from the start (pixels).
struct KOVA_SIMU_EXPORT NearestToStart
{
    GVehicle* vehicle = nullptr;
    double distance = 0;
};

class KOVA_SIMU_EXPORT PublishedLaneLists
{
public:
    using List = QList<GVehicle*>;

    // A reader (any thread stepping a vehicle): true with the list published for the lane object
    // (null for an empty one); false when the registry's tables must be read instead.
    bool find(const ILaneObject* object, const List*& out) const
    {
        const Slot* slot = usableSlot(object);
        if (!slot)
            return false;
        out = slot->current.load(std::memory_order_acquire);
        return true;
    }

    // The same for the path of that index in the run's current image.
    bool findAt(int path, const List*& out) const
    {
        const std::uint64_t serial = mSerial.load(std::memory_order_acquire);
        if (serial == 0 || path < 0 || path >= mSlotCount)
            return false;
        const runimage::Image* image = runimage::current();
        if (!image || image->serial() != serial)
            return false;
        out = mpSlots[path].current.load(std::memory_order_acquire);
        return true;
    }

    // A reader stepping a vehicle: the registry's nearest-to-start record of the lane (whose id the
    // reader read as laneId) or of the lane connector; null when the registry's tables must be read.
    const NearestToStart* nearestOfLane(const ILaneObject* lane, long laneId) const
    {
        const Slot* slot = usableSlot(lane);
        return slot && slot->laneId == laneId ? slot->nearest : nullptr;
    }
    const NearestToStart* nearestOfLaneConnector(const ILaneObject* laneConnector) const
    {
        const Slot* slot = usableSlot(laneConnector);
        return slot ? slot->nearest : nullptr;
    }

    // --- Writers, under the registry's list lock ---
    // The rebuild's start: the copies published during the batch go back into their slots' own
    // objects and are freed; for an image other than the slots' own, the slots are made anew for
    // it, each filled with authority(path index) (a list or null) and naming the record
    // nearestRecord(path index) gives (the table's entry for the path's lane id or lane connector,
    // null for neither). Returns false when the slots cannot be used (no image).
    template <typename Authority, typename NearestRecord>
    bool beginRebuild(const runimage::Image* image, Authority authority, NearestRecord nearestRecord);
    // The slot of the lane object in the slots' image, -1 for none (also while unusable).
    int indexOf(const ILaneObject* object) const;
    // The rebuild, for a slot whose list it is about to empty and fill: no reader may be stepping.
    void dropForRebuild(int index);
    void publishRebuilt(int index, const List& list);
    // A change during a batch: the list as it stands now is published as a copy.
    void publishChange(int index, const List& list);
    // Every slot unusable until the next rebuild (a change the slots cannot follow).
    void invalidate();
    // Run end, with no vehicle stepped: everything freed.
    void clear();

private:
    struct Slot
    {
        std::atomic<const List*> current{nullptr};
        List own; // what the rebuild published
        // The registry's record of the path (written by the rebuilds only) and, for a lane, the
        // id it is kept under (0 for a lane connector).
        const NearestToStart* nearest = nullptr;
        long laneId = 0;
    };
    // The slot of the lane object while the slots are those of the current image, else null.
    const Slot* usableSlot(const ILaneObject* object) const
    {
        const std::uint64_t serial = mSerial.load(std::memory_order_acquire);
        if (serial == 0)
            return nullptr;
        const runimage::Image* image = runimage::current();
        if (!image || image->serial() != serial)
            return nullptr;
        const int index = slotOf(object);
        return index < 0 ? nullptr : &mpSlots[index];
    }
    void makeSlots(const runimage::Image* image);
    // The slot of a lane object of the slots' image, -1 for another.
    int slotOf(const ILaneObject* object) const
    {
        if (mKeys.empty())
            return -1;
        const std::size_t mask = mKeys.size() - 1;
        for (std::size_t at = std::size_t(hashOf(object) >> mShift);; at = (at + 1) & mask) {
            const Key& key = mKeys[at];
            if (key.object == object)
                return key.slot;
            if (!key.object)
                return -1;
        }
    }
    static std::uint64_t hashOf(const void* key)
    {
        return (reinterpret_cast<std::uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull;
    }
    void freeChanges();

    // The image the slots were made for (its serial; 0: none), read by every reader.
    std::atomic<std::uint64_t> mSerial{0};
    std::unique_ptr<Slot[]> mpSlots;
    int mSlotCount = 0;
    // The image's lane objects to their slots: open addressing, a power of two long, at most half full.
    struct Key
    {
        const ILaneObject* object = nullptr;
        int slot = -1;
    };
    std::vector<Key> mKeys;
    unsigned mShift = 64;
    // The copies published during the batch, freed at the next rebuild.
    std::vector<std::pair<int, const List*>> mChanges;
};

template <typename Authority, typename NearestRecord>
bool PublishedLaneLists::beginRebuild(const runimage::Image* image, Authority authority, NearestRecord nearestRecord)
{
    freeChanges();
    if (!image) {
        clear();
        return false;
    }
    if (mSerial.load(std::memory_order_relaxed) != image->serial()) {
        makeSlots(image);
        for (int i = 0; i < mSlotCount; ++i) {
            if (const List* list = authority(i))
                publishRebuilt(i, *list);
            mpSlots[i].nearest = nearestRecord(i);
        }
        mSerial.store(image->serial(), std::memory_order_release);
    }
    return true;
}
