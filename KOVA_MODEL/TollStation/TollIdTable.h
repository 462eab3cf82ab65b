// A table by id (road, toll lane) for the toll hooks: open addressing with linear probing, made
// while no worker drives and then read by the workers without a lock. It only grows; clear
// empties it.
#pragma once
#include <QtGlobal>
#include <cstdint>
#include <vector>

template <typename Value> class TollIdTable
{
public:
    // The id's value, or null.
    const Value* find(qint64 id) const
    {
        if (mSlots.empty())
            return nullptr;
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = slotOf(id, mask);; i = (i + 1) & mask) {
            const Slot& slot = mSlots[i];
            if (!slot.used)
                return nullptr;
            if (slot.id == id)
                return &slot.value;
        }
    }
    // The id's value, value-initialised when the id is new.
    Value& findOrAdd(qint64 id)
    {
        if ((mUsed + 1) * 2 > mSlots.size())
            grow();
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = slotOf(id, mask);; i = (i + 1) & mask) {
            Slot& slot = mSlots[i];
            if (slot.used && slot.id != id)
                continue;
            if (!slot.used) {
                slot = Slot{id, true, Value()};
                ++mUsed;
            }
            return slot.value;
        }
    }
    void clear()
    {
        mSlots.clear();
        mUsed = 0;
    }
    int size() const { return static_cast<int>(mUsed); }

private:
    struct Slot
    {
        qint64 id = 0;
        bool used = false;
        Value value{};
    };
    static std::size_t slotOf(qint64 id, std::size_t mask)
    {
        // Fibonacci hashing: ids are mostly small and close together.
        return static_cast<std::size_t>((static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    void grow()
    {
        std::vector<Slot> old;
        old.swap(mSlots);
        mSlots.assign(old.empty() ? 64 : old.size() * 2, Slot());
        mUsed = 0; // a power of two in size, at most half full
        for (const Slot& slot : old)
            if (slot.used)
                findOrAdd(slot.id) = slot.value;
    }

    std::vector<Slot> mSlots;
    std::size_t mUsed = 0;
};
