// A table from native addresses to small values, for the look-ups made at every hook call: open
// addressing with linear probing in one flat array. A look-up reads one entry (rarely the next few),
// where a node-based map reads its bucket, the node before and the node itself, each a cache miss
// once the kernel's work between two hooks has pushed them out. Erasing moves the later entries of
// a probe run back, so no tombstones pile up as vehicles come and go. Null is no key. Not locked:
// the module's callers hold the interpreter lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Value> class KovariAddressTable
{
public:
    explicit KovariAddressTable(std::size_t expected = 4096)
    {
        std::size_t capacity = 16;
        while (capacity < expected * 2)
            capacity *= 2;
        resize(capacity);
    }

    // The value at `key`, null when there is none (valid until the next insert or erase).
    Value* find(const void* key)
    {
        for (std::size_t i = home(key);; i = (i + 1) & mMask) {
            Entry& entry = mEntries[i];
            if (entry.key == key)
                return &entry.value;
            if (!entry.key)
                return nullptr;
        }
    }

    // Sets the value at `key`, adding it when there is none.
    void insert(const void* key, const Value& value)
    {
        if ((mCount + 1) * 2 > mEntries.size())
            resize(mEntries.size() * 2);
        place(key, value);
    }

    // Removes `key`'s entry; false when there was none.
    bool erase(const void* key)
    {
        std::size_t hole = home(key);
        for (;; hole = (hole + 1) & mMask) {
            if (mEntries[hole].key == key)
                break;
            if (!mEntries[hole].key)
                return false;
        }
        // An entry further down the run moves into the hole unless its own place lies after the
        // hole: it must stay reachable from where its look-up starts.
        for (std::size_t i = (hole + 1) & mMask; mEntries[i].key; i = (i + 1) & mMask) {
            const std::size_t start = home(mEntries[i].key);
            if (((i - start) & mMask) >= ((i - hole) & mMask)) {
                mEntries[hole] = mEntries[i];
                hole = i;
            }
        }
        mEntries[hole] = Entry{};
        --mCount;
        return true;
    }

    std::size_t size() const { return mCount; }

    template <typename Visit> void forEach(Visit visit) const
    {
        for (const Entry& entry : mEntries)
            if (entry.key)
                visit(entry.key, entry.value);
    }

    void clear()
    {
        for (Entry& entry : mEntries)
            entry = Entry{};
        mCount = 0;
    }

private:
    struct Entry
    {
        const void* key = nullptr;
        Value value{};
    };

    // Fibonacci hashing: the product's high bits, which every bit of the address reaches (vehicles
    // sit at aligned addresses, so their low bits say little).
    std::size_t home(const void* key) const
    {
        const std::uint64_t product =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(product >> mShift);
    }

    void place(const void* key, const Value& value)
    {
        for (std::size_t i = home(key);; i = (i + 1) & mMask) {
            Entry& entry = mEntries[i];
            if (entry.key == key) {
                entry.value = value;
                return;
            }
            if (!entry.key) {
                entry.key = key;
                entry.value = value;
                ++mCount;
                return;
            }
        }
    }

    void resize(std::size_t capacity)
    {
        std::vector<Entry> old;
        old.swap(mEntries);
        mEntries.assign(capacity, Entry{});
        mMask = capacity - 1;
        unsigned bits = 0;
        while ((std::size_t(1) << bits) < capacity)
            ++bits;
        mShift = 64 - bits;
        mCount = 0;
        for (const Entry& entry : old)
            if (entry.key)
                place(entry.key, entry.value);
    }

    std::vector<Entry> mEntries;
    std::size_t mMask = 0;
    unsigned mShift = 64;
    std::size_t mCount = 0;
};
