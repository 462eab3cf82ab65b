// Seams through which the Python module follows native objects, threads and runs. Each hook is an
// atomic function pointer, null (nothing happens) until the module sets it at import; the
// interface classes' destructors and the simulation threads call them from any thread.
#pragma once

#include <QString>
#include <atomic>

#include "KovaInterfacesGlobal.h"
#include "SimulatorHooks.h"

namespace KovaScriptHooks {

// An interface object at this address is being destroyed: a Python object around it is
// invalidated. Called by every interface class's destructor with its own `this`.
using ObjectGoneFn = void (*)(const void* object);
// A simulation thread starts or ends its work loop (called on that thread).
using ThreadFn = void (*)();

extern KOVA_INTERFACES_EXPORT std::atomic<ObjectGoneFn> gObjectGone;
extern KOVA_INTERFACES_EXPORT std::atomic<ThreadFn> gThreadStarted;
extern KOVA_INTERFACES_EXPORT std::atomic<ThreadFn> gThreadEnded;
// A run has ended: its results are written and the plug-in told (called on the GUI thread).
using RunEndedFn = void (*)();
extern KOVA_INTERFACES_EXPORT std::atomic<RunEndedFn> gRunEnded;

// Which per-vehicle hooks the simulator at this address overrides, asked once per run on the
// manager thread: false when the module does not know the simulator (a native one), and then
// `overridden` is left as it was.
using OverriddenHooksFn = bool (*)(const void* simulator, SimulatorHookSet& overridden);
extern KOVA_INTERFACES_EXPORT std::atomic<OverriddenHooksFn> gOverriddenHooks;

// The script callbacks the simulation threads are in now, one "name (thread)" each, comma-separated;
// empty when none is (or no module is loaded). A wait that a thread holds up names them. Any thread.
using RunningHooksFn = QString (*)();
extern KOVA_INTERFACES_EXPORT std::atomic<RunningHooksFn> gRunningHooks;
// How many interrupts (Ctrl-C) the script's process has had: a wait for the run's threads ends
// when the count grows while it waits. Any thread.
using InterruptCountFn = int (*)();
extern KOVA_INTERFACES_EXPORT std::atomic<InterruptCountFn> gInterruptCount;

inline QString runningHooks()
{
    RunningHooksFn fn = gRunningHooks.load(std::memory_order_acquire);
    return fn ? fn() : QString();
}

inline int interruptCount()
{
    InterruptCountFn fn = gInterruptCount.load(std::memory_order_acquire);
    return fn ? fn() : 0;
}

inline void objectGone(const void* object)
{
    if (ObjectGoneFn fn = gObjectGone.load(std::memory_order_acquire))
        fn(object);
}

inline void threadStarted()
{
    if (ThreadFn fn = gThreadStarted.load(std::memory_order_acquire))
        fn();
}

inline void threadEnded()
{
    if (ThreadFn fn = gThreadEnded.load(std::memory_order_acquire))
        fn();
}

inline void runEnded()
{
    if (RunEndedFn fn = gRunEnded.load(std::memory_order_acquire))
        fn();
}

// Every hook for a simulator the module does not know.
inline SimulatorHookSet overriddenHooks(const void* simulator)
{
    SimulatorHookSet overridden = SimulatorHookSet::all();
    if (OverriddenHooksFn fn = gOverriddenHooks.load(std::memory_order_acquire))
        if (simulator)
            fn(simulator, overridden);
    return overridden;
}

// Calls threadStarted on construction and threadEnded on destruction, so a work loop left by an
// exception or an early return still ends its thread's script state.
class ThreadScope
{
public:
    ThreadScope() { threadStarted(); }
    ~ThreadScope() { threadEnded(); }
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;
};

} // namespace KovaScriptHooks
