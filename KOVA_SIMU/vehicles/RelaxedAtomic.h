// A value of a running vehicle that other vehicles' workers read while the vehicle's own worker
// writes it (its speed, its neighbours): a std::atomic used only with relaxed loads and stores,
// so that a reader on another thread gets the whole value of this or the last step without a
// lock and the accesses are not data races. Relaxed ordering is enough: no reader infers
// anything about other fields from it, and the batch hand-over of the worker threads orders the
// steps. On x86-64 a relaxed load or store of a pointer or a double is a plain move, so the
// per-step path pays nothing and computes exactly what a plain field would.
//
// Unlike std::atomic the wrapper is copyable (a load followed by a store), so the records that
// hold such values can still be handed out as copies; a copy of a whole record is only
// consistent where the writer's lock is held around it.
#pragma once
#include <atomic>
#include <type_traits>

template <typename T> class RelaxedAtomic
{
    static_assert(std::is_trivially_copyable<T>::value, "a relaxed atomic holds a plain value");

public:
    RelaxedAtomic() noexcept : mValue(T{}) {}
    RelaxedAtomic(T value) noexcept : mValue(value) {}
    RelaxedAtomic(const RelaxedAtomic& other) noexcept : mValue(other.load()) {}
    RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept
    {
        store(other.load());
        return *this;
    }
    RelaxedAtomic& operator=(T value) noexcept
    {
        store(value);
        return *this;
    }

    T load() const noexcept { return mValue.load(std::memory_order_relaxed); }
    void store(T value) noexcept { mValue.store(value, std::memory_order_relaxed); }
    operator T() const noexcept { return load(); }
    // Member access for a held pointer.
    template <typename U = T, typename = std::enable_if_t<std::is_pointer<U>::value>> U operator->() const noexcept
    {
        return load();
    }

    // Updates by the one writing thread: a load and a store, not one atomic step (no other
    // thread writes the value).
    RelaxedAtomic& operator+=(T delta) noexcept
    {
        store(load() + delta);
        return *this;
    }
    RelaxedAtomic& operator-=(T delta) noexcept
    {
        store(load() - delta);
        return *this;
    }
    RelaxedAtomic& operator*=(T factor) noexcept
    {
        store(load() * factor);
        return *this;
    }
    RelaxedAtomic& operator++() noexcept { return *this += T(1); }
    RelaxedAtomic& operator--() noexcept { return *this -= T(1); }
    T operator++(int) noexcept
    {
        const T before = load();
        store(before + T(1));
        return before;
    }
    T operator--(int) noexcept
    {
        const T before = load();
        store(before - T(1));
        return before;
    }

private:
    std::atomic<T> mValue;
};
