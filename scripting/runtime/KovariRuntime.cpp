#include "KovariRuntime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <QStringList>
#include <QThread>

#include <basewrapper.h>
#include <bindingmanager.h>
#include <pyside.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "KovaDialogService.h"
#include "KovaScriptHooks.h"
#include "KovariBaseAddresses.h"
#include "KovariHookErrors.h"
#include "KovariHookObjects.h"
#include "KovariInterrupt.h"
#include "KovariOverrides.h"
#include "KovariResults.h"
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

// The callback a simulation thread is in (RunningHook), read by a waiting thread: the slot is the
// thread's from its start to its end, listed while it lives.
struct HookSlot
{
    std::atomic<const char*> hook{nullptr};
    QString thread; // the thread's name, written before the slot is listed
};
thread_local HookSlot* tHookSlot = nullptr;
std::mutex gHookSlotsMutex;
std::vector<HookSlot*> gHookSlots;

void listHookSlot()
{
    if (tHookSlot)
        return;
    auto* slot = new HookSlot;
    const QString name = QThread::currentThread()->objectName();
    slot->thread = name.isEmpty() ? QStringLiteral("a simulation thread") : name;
    std::lock_guard<std::mutex> guard(gHookSlotsMutex);
    gHookSlots.push_back(slot);
    tHookSlot = slot;
}

void unlistHookSlot()
{
    if (!tHookSlot)
        return;
    {
        std::lock_guard<std::mutex> guard(gHookSlotsMutex);
        gHookSlots.erase(std::remove(gHookSlots.begin(), gHookSlots.end(), tHookSlot), gHookSlots.end());
    }
    delete tHookSlot;
    tHookSlot = nullptr;
}

std::atomic<bool> gMeasuringLockWait{false};
std::atomic<long long> gLockWaitNanos{0};

// The hand-over gate. Hooks on several simulation threads at once would otherwise meet at the
// interpreter lock itself, where a waiter sleeps and is woken only after the holder let go: a wake-up
// costs more than most hooks take. A hook thread that does not hold the interpreter lock first waits
// here, spinning, for the thread in front of it; the one that passes takes the interpreter lock when
// it is most likely free and lets the gate go after letting the lock go. The gate is no lock: a
// thread that has spun for gGateSpin goes on to the interpreter lock as before, so a holder that
// keeps the interpreter lock long (or waits for another thread inside its hook) stalls nobody.
std::atomic<bool> gGateClosed{false};
thread_local bool tOwnsGate = false;
constexpr auto gGateSpin = std::chrono::microseconds(200);

inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

bool tryCloseGate()
{
    return !gGateClosed.load(std::memory_order_relaxed) && !gGateClosed.exchange(true, std::memory_order_acquire);
}

// Passes the gate (true) or gives up after the spin (false); the thread holds no interpreter lock.
bool passGate()
{
    if (tryCloseGate())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + gGateSpin;
    for (unsigned round = 1;; ++round) {
        if (round < 64) {
            cpuRelax();
        } else {
            // Past the first few hundred nanoseconds, let a thread that shares this core run (the
            // holder itself on a small machine).
            std::this_thread::yield();
            if ((round & 15) == 0 && std::chrono::steady_clock::now() >= deadline)
                return false;
        }
        if (tryCloseGate())
            return true;
    }
}

void openGate()
{
    if (!tOwnsGate)
        return;
    tOwnsGate = false;
    gGateClosed.store(false, std::memory_order_release);
}

// Hooks in progress on this thread: a hook can reach another one (a script calling into the system
// that calls a script back), and only the outermost passes the gate and lets it go.
thread_local int tHookDepth = 0;

// The interpreter lock for a hook: the outermost hook of a thread passes the gate first, unless the
// thread holds the lock already (the interpreter's own thread while it runs a script).
PyGILState_STATE takeHookLock()
{
    if (++tHookDepth == 1 && !PyGILState_Check())
        tOwnsGate = passGate();
    return PyGILState_Ensure();
}

void letHookLockGo(PyGILState_STATE state)
{
    PyGILState_Release(state);
    if (--tHookDepth == 0)
        openGate();
}

} // namespace

namespace KovariRuntime {

HookLock::HookLock()
{
    if (!Py_IsInitialized())
        return;
    if (!gMeasuringLockWait.load(std::memory_order_relaxed)) {
        mState = takeHookLock();
        mHeld = true;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    mState = takeHookLock();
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
        letHookLockGo(mState);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    letHookLockGo(mState);
    const auto waited = std::chrono::steady_clock::now() - start;
    gLockWaitNanos.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count(),
                             std::memory_order_relaxed);
}

RunningHook::RunningHook(const char* name)
{
    if (tHookSlot && !tHookSlot->hook.load(std::memory_order_relaxed)) {
        tHookSlot->hook.store(name, std::memory_order_relaxed);
        mMarked = true;
    }
}

RunningHook::~RunningHook()
{
    if (mMarked)
        tHookSlot->hook.store(nullptr, std::memory_order_relaxed);
}

QString runningHooks()
{
    QStringList running;
    std::lock_guard<std::mutex> guard(gHookSlotsMutex);
    for (const HookSlot* slot : gHookSlots)
        if (const char* hook = slot->hook.load(std::memory_order_relaxed))
            running << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(hook), slot->thread);
    return running.join(QStringLiteral(", "));
}

bool onRunThread()
{
    return tThread.held;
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

PyObject* refuseInstances(PyTypeObject* type, PyObject*, PyObject*)
{
    PyErr_Format(PyExc_TypeError, "cannot create '%.100s' instances", type->tp_name);
    return nullptr;
}

// The object's results are let go first (a gone object is never called again); it is held meanwhile,
// since a result may hold the last reference to it.
static void invalidateGone(SbkObject* wrapper)
{
    if (!wrapper)
        return;
    auto* object = reinterpret_cast<PyObject*>(wrapper);
    Py_INCREF(object);
    KovariResults::forget(object);
    Shiboken::Object::invalidate(wrapper);
    Py_DECREF(object);
}

void objectGone(const void* object)
{
    ScriptLock lock;
    if (!lock.held())
        return;
    // The Python object around this address (one the system handed out) now points at freed
    // memory: mark it invalid so that a later call raises RuntimeError instead of crashing. A
    // region part of a pedestrian area finds the area's object through the area's own address.
    invalidateGone(Shiboken::BindingManager::instance().retrieveWrapper(object));
    if (const void* owner = KovariBaseAddresses::forget(object))
        invalidateGone(Shiboken::BindingManager::instance().retrieveWrapper(owner));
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
    listHookSlot();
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
    unlistHookSlot();
    if (!interpreterUsable())
        return; // the interpreter is gone with its thread states
    PyEval_RestoreThread(tThread.saved);
    PyGILState_Release(tThread.gil);
}

void* releaseLockForWait()
{
    if (!interpreterUsable() || !PyGILState_Check())
        return nullptr;
    PyThreadState* state = PyEval_SaveThread();
    // The threads this one waits for may need a hook; the gate is not taken back after the wait.
    openGate();
    return state;
}

void retakeLockAfterWait(void* state)
{
    if (state)
        PyEval_RestoreThread(static_cast<PyThreadState*>(state));
}

// The libraries' diagnostics go to the process-wide default logger, which writes to standard output
// unless told otherwise: a script's standard output is its own data (tables a caller reads), so in
// the module the diagnostics go to standard error, as the module's own messages do.
void logToStandardError()
{
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("kovari", std::move(sink));
    logger->set_level(spdlog::default_logger()->level());
    spdlog::set_default_logger(std::move(logger));
}

void install()
{
    logToStandardError();
    KovaScriptHooks::gObjectGone.store(&objectGone, std::memory_order_release);
    KovaScriptHooks::gThreadStarted.store(&threadStarted, std::memory_order_release);
    KovaScriptHooks::gThreadEnded.store(&threadEnded, std::memory_order_release);
    KovaScriptHooks::gRunEnded.store(&runEnded, std::memory_order_release);
    KovaScriptHooks::gOverriddenHooks.store(&KovariOverrides::overriddenHooks, std::memory_order_release);
    KovaScriptHooks::gRunningHooks.store(&runningHooks, std::memory_order_release);
    KovaScriptHooks::gInterruptCount.store(&KovariInterrupt::count, std::memory_order_release);
    KovaDialogService::GuiWaitGuard::setScriptLockHooks(&releaseLockForWait, &retakeLockAfterWait);
    KovariShutdown::install();
    KovariSignatures::install();
    KovariInterrupt::install();
    PySide::registerCleanupFunction(&uninstall);
}

void uninstall()
{
    KovaScriptHooks::gObjectGone.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gThreadStarted.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gThreadEnded.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gRunEnded.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gOverriddenHooks.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gRunningHooks.store(nullptr, std::memory_order_release);
    KovaScriptHooks::gInterruptCount.store(nullptr, std::memory_order_release);
    KovaDialogService::GuiWaitGuard::setScriptLockHooks(nullptr, nullptr);
    KovariInterrupt::uninstall();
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

// For the tests: 1 while a hook thread is past the hand-over gate (0 once every hook has returned).
extern "C" __attribute__((visibility("default"))) int kovariHookGateClosed()
{
    return gGateClosed.load(std::memory_order_acquire) ? 1 : 0;
}
