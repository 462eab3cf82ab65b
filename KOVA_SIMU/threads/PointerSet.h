// A set of pointers in one flat table (open addressing, linear probing, at most half full), for
// one thread's membership test beside a list it appends to: insert, contains and clear, no erase.
// A clear empties the table and keeps its storage. Not thread-safe; owned by its user.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class PointerSet
{
public:
    bool contains(const void* p) const
    {
        if (mCount == 0)
            return false;
        for (std::size_t i = slotOf(p);; i = (i + 1) & (mSlots.size() - 1)) {
            if (mSlots[i] == p)
                return true;
            if (!mSlots[i])
                return false;
        }
    }
    // Puts a non-null pointer in; one already in stays once.
    void insert(const void* p)
    {
        if (2 * (mCount + 1) > mSlots.size())
            grow();
        place(p);
    }
    void clear()
    {
        if (mCount == 0)
            return;
        std::fill(mSlots.begin(), mSlots.end(), nullptr);
        mCount = 0;
    }
    std::size_t size() const { return mCount; }

private:
    std::size_t slotOf(const void* p) const
    {
        // Fibonacci hashing of the address: heap addresses differ mostly in their middle bits.
        const std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> 32) & (mSlots.size() - 1);
    }
    void place(const void* p)
    {
        std::size_t i = slotOf(p);
        while (mSlots[i]) {
            if (mSlots[i] == p)
                return;
            i = (i + 1) & (mSlots.size() - 1);
        }
        mSlots[i] = p;
        ++mCount;
    }
    void grow()
    {
        std::vector<const void*> old;
        old.swap(mSlots);
        mSlots.assign(old.empty() ? 32 : 2 * old.size(), nullptr);
        mCount = 0;
        for (const void* p : old)
            if (p)
                place(p);
    }

    std::vector<const void*> mSlots; // null: free; empty or a power of two long
    std::size_t mCount = 0;
};
