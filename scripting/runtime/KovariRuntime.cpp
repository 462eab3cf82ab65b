#include "KovariRuntime.h"

#include <atomic>
#include <chrono>

#include <basewrapper.h>
#include <bindingmanager.h>
#include <pyside.h>

#include "KovaDialogService.h"
#include "KovaScriptHooks.h"
#include "KovariHookErrors.h"
#include "KovariHookObjects.h"
#include "KovariOverrides.h"
#include "KovariShutdown.h"
#include "KovariSignatures.h"

namespace {

// One interpreter thread state for a simulation thread's whole life: without it every callback
// into a script on that thread would make and free a state (two orders of magnitude slower).
struct ThreadState
{
    bool held = false;
    PyGILState_STATE gil = PyGILState_UNLOCKED;
    PyThreadState* saved = nullptr;
};
thread_local ThreadState tThread;

std::atomic<bool> gMeasuringLockWait{false};
std::atomic<long long> gLockWaitNanos{0};

} // namespace

namespace KovariRuntime {

HookLock::HookLock()
{
    if (!Py_IsInitialized())
        return;
    if (!gMeasuringLockWait.load(std::memory_order_relaxed)) {
        mState = PyGILState_Ensure();
        mHeld = true;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    mState = PyGILState_Ensure();
    mHeld = true;
    const auto waited = std::chrono::steady_clock::now() - start;
    gLockWaitNanos.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count(),
                             std::memory_order_relaxed);
}

void HookLock::release()
{
    if (!mHeld)
        return;
    mHeld = false;
    if (!gMeasuringLockWait.load(std::memory_order_relaxed)) {
        PyGILState_Release(mState);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    PyGILState_Release(mState);
    const auto waited = std::chrono::steady_clock::now() - start;
    gLockWaitNanos.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count(),
                             std::memory_order_relaxed);
}

void measureLockWait(bool on)
{
    if (on)
        gLockWaitNanos.store(0, std::memory_order_relaxed);
    gMeasuringLockWait.store(on, std::memory_order_relaxed);
}

double lockWaitSeconds()
{
    return gLockWaitNanos.load(std::memory_order_relaxed) * 1e-9;
}

bool interpreterUsable()
{
    return Py_IsInitialized() && !_Py_IsFinalizing();
}

ScriptLock::ScriptLock()
{
    if (!interpreterUsable())
        return;
    mState = PyGILState_Ensure();
    mHeld = true;
}

ScriptLock::~ScriptLock()
{
    if (mHeld)
        PyGILState_Release(mState);
}

void objectGone(const void* object)
{
    ScriptLock lock;
    if (!lock.held())
        return;
    // The Python object around this address (one the system handed out) now points at freed
    // memory: mark it invalid so that a later call raises RuntimeError instead of crashing.
    if (SbkObject* wrapper = Shiboken::BindingManager::instance().retrieveWrapper(object))
        Shiboken::Object::invalidate(wrapper);
    KovariHookObjects::forget(object);
    KovariOverrides::forget(object);
}

void runEnded()
{
    KovariHookErrors::runEnded();
    ScriptLock lock;
    if (!lock.held())
        return;
    // The next run's vehicles come as new objects, and its overrides are looked up again.
    KovariHookObjects::forgetAll();
    KovariOverrides::forgetAll();
}

void threadStarted()
{
    if (tThread.held || !interpreterUsable())
        return;
    // The thread's state is made under the lock and kept; the lock itself is let go at once, so
    // the thread takes it only when a hook reaches a script.
    tThread.gil = PyGILState_Ensure();
    tThread.saved = PyEval_SaveThread();
    tThread.held = true;
}

void threadEnded()
{
    if (!tThread.held)
        return;
    tThread.held = false;
    if (!interpreterUsable())
        return; // the interpreter is gone with its thread states
    PyEval_RestoreThread(tThread.saved);
    PyGILState_Release(tThread.gil);
}

void* releaseLockForWait()
{
    if (!interpreterUsable() || !PyGILState_Check())
        return nullptr;
    return PyEval_SaveThread();
}

void retakeLockAfterWait(void* state)
{
    if (state)
        PyEval_RestoreThread(static_cast<PyThreadState*>(state));
}

void install()
{
    KovaScriptHooks::gObjectGone.store(&objectGone, std::memory_order_release);
    KovaScriptHooks::gThreadStarted.store(&threadStarted, std::memory_order_release);
    KovaScriptHooks::gThreadEnded.store(&threadEnded, std::memory_order_release);
    KovaScriptHooks::gRunEnded.store(&runEnded, std::memory_order_release);
    KovaScriptHooks::gOverriddenHooks.store(&KovariOverrides::overriddenHooks, std::memory_order_release);
    KovaDialogService::GuiWaitGuard::setScriptLockHooks(&releaseLockForWait, &retakeLockAfterWait);
    KovariShutdown::install();
    KovariSignatures::install();
    PySide::registerCleanupFunction(&uninstall);
}

void uninstall()
{
    KovaScriptHooks::gObjectGone.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gThreadStarted.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gThreadEnded.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gRunEnded.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gOverriddenHooks.store(nullptr, std::memory_order_release);
    KovaDialogService::GuiWaitGuard::setScriptLockHooks(nullptr, nullptr);
    if (interpreterUsable() && PyGILState_Check()) {
        KovariHookObjects::forgetAll();
        KovariOverrides::forgetAll();
    }
}

} // namespace KovariRuntime

// For the benchmark, through ctypes on the module's own file (no Python name is added).
extern "C" __attribute__((visibility("default"))) void kovariMeasureLockWait(int on)
{
    KovariRuntime::measureLockWait(on != 0);
}

extern "C" __attribute__((visibility("default"))) double kovariLockWaitSeconds()
{
    return KovariRuntime::lockWaitSeconds();
}

// For the benchmark: switches the simulation threads' start and end hooks off (0) and on, to show
// what a hook costs when each call must make and free its interpreter thread state.
extern "C" __attribute__((visibility("default"))) void kovariThreadHooks(int on)
{
    KovaScriptHooks::gThreadStarted.store(on ? &KovariRuntime::threadStarted : nullptr, std::memory_order_release);
    KovaScriptHooks::gThreadEnded.store(on ? &KovariRuntime::threadEnded : nullptr, std::memory_order_release);
}
