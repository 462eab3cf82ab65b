// Pointers by vehicle id in an open-addressing table that the worker threads probe without a lock,
// for the per-vehicle hooks that ask a model's table about every vehicle while only a few have an
// entry. One writer at a time (under the owner's write lock) fills empty slots; a key keeps its
// slot and its value until the table is reset, which the owner does only while no reader runs (run
// start, or between batches on the manager thread). The values are not owned and must stay where
// they are while they are in the table. Ids are the kernel's vehicle ids.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

template <typename T> class VehicleIdIndex
{
public:
    VehicleIdIndex() { reset(0); }

    // The vehicle's value, or null (any thread).
    T* find(long vehicleId) const
    {
        for (std::size_t i = slotOf(vehicleId), n = 0; n < mCapacity; i = (i + 1) & (mCapacity - 1), ++n) {
            const long key = mSlots[i].key.load(std::memory_order_acquire);
            if (key == vehicleId)
                return mSlots[i].value.load(std::memory_order_acquire);
            if (key == kNoVehicle)
                return nullptr;
        }
        return nullptr;
    }

    // Enters the vehicle's value (writer only). A vehicle already in the table keeps its first
    // value. False when the table has no room left or the id cannot be a key: the owner then
    // answers that vehicle from its own table.
    bool publish(long vehicleId, T* value) { return enter(vehicleId, value, false); }

    // Whether an entry was refused since the last reset (any thread): the owner's table must then
    // also be asked for a vehicle the index does not have.
    bool overflowed() const { return mOverflow.load(std::memory_order_acquire); }
    // Whether the owner should reset and refill it before the next batch.
    bool needsRebuild() const { return overflowed() || crowded(); }

    // Enters the vehicle's value or replaces the one it has (writer only); false as publish. A
    // reader may still hold the value replaced: the owner keeps it until the next reset.
    bool assign(long vehicleId, T* value) { return enter(vehicleId, value, true); }

    // More than half full: the owner should reset it larger before the next batch.
    bool crowded() const { return mUsed * 2 > mCapacity; }
    std::size_t size() const { return mUsed; }

    // An empty table with room for the given number of entries and as many again (no reader runs).
    void reset(std::size_t expected)
    {
        std::size_t capacity = kMinCapacity;
        while (capacity < expected * 4)
            capacity *= 2;
        if (capacity != mCapacity)
            mSlots.reset(new Slot[capacity]);
        for (std::size_t i = 0; i < capacity; ++i) {
            mSlots[i].key.store(kNoVehicle, std::memory_order_relaxed);
            mSlots[i].value.store(nullptr, std::memory_order_relaxed);
        }
        mCapacity = capacity;
        mUsed = 0;
        mOverflow.store(false, std::memory_order_relaxed);
    }

private:
    bool enter(long vehicleId, T* value, bool replace)
    {
        const bool entered = enterSlot(vehicleId, value, replace);
        if (!entered)
            mOverflow.store(true, std::memory_order_release);
        return entered;
    }

    bool enterSlot(long vehicleId, T* value, bool replace)
    {
        if (vehicleId == kNoVehicle)
            return false;
        for (std::size_t i = slotOf(vehicleId), n = 0; n < mCapacity; i = (i + 1) & (mCapacity - 1), ++n) {
            Slot& slot = mSlots[i];
            const long key = slot.key.load(std::memory_order_relaxed);
            if (key == vehicleId) {
                if (!replace)
                    return slot.value.load(std::memory_order_relaxed) == value;
                slot.value.store(value, std::memory_order_release);
                return true;
            }
            if (key != kNoVehicle)
                continue;
            if ((mUsed + 1) * 4 > mCapacity * 3)
                return false; // kept short of full, so that probes for absent ids end soon
            slot.value.store(value, std::memory_order_release);
            slot.key.store(vehicleId, std::memory_order_release);
            ++mUsed;
            return true;
        }
        return false;
    }

    static constexpr long kNoVehicle = std::numeric_limits<long>::min();
    static constexpr std::size_t kMinCapacity = 1024;

    struct Slot
    {
        std::atomic<long> key{kNoVehicle};
        std::atomic<T*> value{nullptr};
    };

    std::size_t slotOf(long vehicleId) const
    {
        // Fibonacci hashing spreads the consecutive ids of a run over the table.
        const auto h = static_cast<std::uint64_t>(vehicleId) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & (mCapacity - 1);
    }

    std::unique_ptr<Slot[]> mSlots;
    std::size_t mCapacity = 0; // a power of two
    std::size_t mUsed = 0;     // writer only
    std::atomic<bool> mOverflow{false};
};
