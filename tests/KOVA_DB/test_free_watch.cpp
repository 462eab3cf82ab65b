/*
 * Counts how often a few chosen addresses are released by replacing the global operator new and
 * delete for the whole executable. Each replaced form ends in allocate or release, which wrap
 * malloc and free and report the address to noteAllocated or noteReleased. These look it up in
 * fixed arrays of atomics that FreeWatch fills. The arrays have static storage, so the hook never
 * allocates and cannot call itself. While no watch lives, gActive is false and the hook returns
 * before any lookup.
 */
#include "test_free_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr int kMaxWatched = 64;

std::atomic<bool> gActive{false};
std::atomic<int> gCount{0};
std::atomic<const void*> gAddress[kMaxWatched];
std::atomic<int> gFreed[kMaxWatched];
std::atomic<bool> gReused[kMaxWatched];

int slotOf(const void* address)
{
    const int count = gCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        if (gAddress[i].load(std::memory_order_relaxed) == address)
            return i;
    return -1;
}

void noteAllocated(const void* address)
{
    if (!gActive.load(std::memory_order_acquire))
        return;
    const int slot = slotOf(address);
    // Only an allocation after a counted release marks the slot. Example: an address is released
    // once and then handed out again; its count stays at 1 when the new object there is deleted.
    if (slot >= 0 && gFreed[slot].load() > 0)
        gReused[slot] = true;
}

void noteReleased(const void* address)
{
    if (!address || !gActive.load(std::memory_order_acquire))
        return;
    const int slot = slotOf(address);
    if (slot >= 0 && !gReused[slot].load())
        ++gFreed[slot];
}

void* allocate(std::size_t size)
{
    // malloc(0) may return null without having failed, so an empty request asks for one byte and
    // null then means failure only.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    noteAllocated(p);
    return p;
}

void release(void* p) noexcept
{
    // This must come before free: once the block is back in the heap, another thread can receive
    // the same address, and noteAllocated has to find the release already counted.
    noteReleased(p);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

namespace kovatest {

FreeWatch::FreeWatch(std::initializer_list<const void*> addresses)
{
    if (gActive.exchange(true))
        std::abort(); // one watch at a time
    gCount = 0;
    for (const void* a : addresses)
        watch(a);
}

FreeWatch::~FreeWatch()
{
    gActive = false;
    gCount = 0;
}

void FreeWatch::watch(const void* address)
{
    // Watching an address again keeps its slot and its count instead of starting over.
    if (slotOf(address) >= 0)
        return;
    const int slot = gCount.load();
    if (slot >= kMaxWatched)
        std::abort();
    gAddress[slot] = address;
    gFreed[slot] = 0;
    gReused[slot] = false;
    // The new count is stored last, with release order. A thread whose slotOf reads it with
    // acquire therefore also sees the address and the cleared counters of the slot.
    gCount.store(slot + 1, std::memory_order_release);
}

int FreeWatch::timesFreed(const void* address) const
{
    const int slot = slotOf(address);
    // An address that is not watched reports 0, the same as a watched one that was not released.
    return slot < 0 ? 0 : gFreed[slot].load();
}

} // namespace kovatest
