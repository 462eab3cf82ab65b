// The script's override of a hook, looked up once per simulator object and run instead of at every
// call. The binding library's lookup (the object's table entry, its attribute, a walk of the class
// hierarchy) is remembered with the class's version tag; a call after the script changed a class
// of the object, or with the hook's name set on the object itself, looks it up again. Forgotten
// when the object goes and when a run ends. The generated wrappers call it; the lock is held.
#pragma once

#include <sbkpython.h>

#include "SimulatorHooks.h"

namespace KovariOverrides {

// The override of `name` on the Python object of the native `self`, as the binding library's
// getOverride gives it (a new reference, or null when the script does not override it).
PyObject* find(const void* self, PyObject* nameCache[], const char* name);
// The generated wrappers' no-override flags (one byte per hook and native object): a hook whose
// lookup found no override is marked, and later calls go to the native body without the lock. The
// hook threads read and mark the same flags unlocked, by design. A flag turns true once, and back to
// false (under the lock) only when the script sets an attribute on the object; a thread that reads a
// stale flag looks the override up once more, or calls the native body once more. Every read and
// mark goes through these two, so that the sanitizer's suppression of that race names them and
// nothing else.
inline bool noOverrideKnown(const bool& flag)
{
    return flag;
}
inline void rememberNoOverride(bool& flag)
{
    flag = true;
}

// The native object at `self` is gone.
void forget(const void* self);
void forgetAll();

// Which per-vehicle hooks the script's simulator at `simulator` overrides, for the kernel's once-
// per-run ask (KovaScriptHooks::gOverriddenHooks): a hook counts as overridden when its plain name,
// its ref_ name or its ref_..._unit name is on the object or on a script class of it. False (every
// hook is asked) for a native simulator, a class that answers attribute lookups itself, or a bound
// class other than the simulator classes. Takes the lock.
bool overriddenHooks(const void* simulator, SimulatorHookSet& overridden);

} // namespace KovariOverrides
