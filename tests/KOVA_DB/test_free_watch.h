// Tells which of a few objects were released, and how often, while the watch lives: the test
// executable routes the global operator new and delete through a hook that notes the watched
// addresses. An address handed out again by operator new after its release is no longer counted,
// so a later object at the same place is not mistaken for the watched one.
#pragma once

#include <initializer_list>

namespace kovatest {

class FreeWatch
{
public:
    // At most 64 addresses; only one watch may live at a time.
    explicit FreeWatch(std::initializer_list<const void*> addresses = {});
    ~FreeWatch();
    FreeWatch(const FreeWatch&) = delete;
    FreeWatch& operator=(const FreeWatch&) = delete;

    void watch(const void* address);
    // How often operator delete received the address since it was watched.
    int timesFreed(const void* address) const;
    bool freed(const void* address) const { return timesFreed(address) > 0; }
};

} // namespace kovatest
