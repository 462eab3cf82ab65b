// Native half of the Python module Kovari: the hooks the module hands to the interface library
// (object gone, simulation thread start/end) and to the dialog service (release the interpreter
// lock while a thread waits for other threads). Installed at import, removed at shutdown.
// The hooks run on any thread; install and uninstall on the interpreter's main thread.
#pragma once

#include <sbkpython.h>

#include <QString>

namespace KovariRuntime {

// Sets every hook; called once by the module's initialisation, with the interpreter lock held.
void install();
// Clears every hook; called by the toolkit binding's shutdown, before the interpreter goes.
void uninstall();

// The interpreter is there and not going away: a hook may take its lock.
bool interpreterUsable();

// The interpreter lock for a hook's length, taken on any thread (again on a thread that holds it
// already); nothing when the interpreter is finalising, so a late native call does not stop the
// thread inside the interpreter's shutdown.
class ScriptLock
{
public:
    ScriptLock();
    ~ScriptLock();
    ScriptLock(const ScriptLock&) = delete;
    ScriptLock& operator=(const ScriptLock&) = delete;

    bool held() const { return mHeld; }

private:
    bool mHeld = false;
    PyGILState_STATE mState = PyGILState_UNLOCKED;
};

// The interpreter lock of one hook dispatch: the generated overrides take it in place of the
// binding library's guard (same taking and letting go, release() included). While a benchmark asks
// for it (measureLockWait), the time spent taking the lock and letting it go (which waits for the
// thread it is handed to when that thread asked for it) is added up over all threads.
class HookLock
{
public:
    HookLock();
    ~HookLock() { release(); }
    HookLock(const HookLock&) = delete;
    HookLock& operator=(const HookLock&) = delete;

    void release();

private:
    bool mHeld = false;
    PyGILState_STATE mState = PyGILState_UNLOCKED;
};

// Marks a script callback as running on this thread for its call (the generated overrides make one
// around the call into the script), so that a wait for the run's threads can name the callback that
// holds it up (runningHooks). Only the simulation threads' callbacks are marked; the outermost one
// of a thread is named. `name` is a string that outlives the call (the override's funcName).
class RunningHook
{
public:
    explicit RunningHook(const char* name);
    ~RunningHook();
    RunningHook(const RunningHook&) = delete;
    RunningHook& operator=(const RunningHook&) = delete;

private:
    bool mMarked = false;
};

// The callbacks the simulation threads are in, "name (thread)" each, comma-separated. Any thread.
QString runningHooks();
// This thread is one of a run's (between its threadStarted and threadEnded).
bool onRunThread();

// Starts (true) or stops adding up the hooks' wait for the lock; starting sets the sum to zero.
void measureLockWait(bool on);
// Seconds the hooks waited for the lock since measuring started, all threads together.
double lockWaitSeconds();

// The hooks themselves, public for the test kit that calls them as the kernel does.
// The allocation of the namespace types: no instance, a TypeError naming the type.
PyObject* refuseInstances(PyTypeObject* type, PyObject* args, PyObject* kwds);
void objectGone(const void* object);
void threadStarted();
void threadEnded();
void runEnded();
void* releaseLockForWait();
void retakeLockAfterWait(void* state);

} // namespace KovariRuntime
