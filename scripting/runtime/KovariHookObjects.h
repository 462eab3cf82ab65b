// The Python objects a hook hands to a script, made once and used again instead of made and freed
// at every call of a per-vehicle hook:
//   - a vehicle's object (IVehicle, IVehicleDriving) is kept from the first time it is handed over
//     until the vehicle goes (the object-gone hook, which also invalidates it) or the run ends;
//   - a value box lent to an override is a box of the module's own, filled from the caller's and
//     copied back after the call; one nobody kept is reused by the next call, one the script kept
//     is invalidated (it raises RuntimeError afterwards, as every in-place argument does).
// Read by the generated wrappers and the runtime's hooks; every function needs the interpreter lock.
#pragma once

#include <sbkpython.h>

#include <basewrapper.h>

#include <vector>

namespace KovariHookObjects {

// The Python object of the vehicle (or vehicle driving) at `object` as `type`, a new reference (None
// for null); the one handed over before while the vehicle is still there.
PyObject* vehicleToPython(SbkObjectType* type, const void* object);
// The vehicle at `object` is gone: its kept object is let go (the caller has invalidated it).
void forget(const void* object);
// Lets every kept vehicle object go (end of a run, shutdown); those the script holds stay valid.
void forgetAll();

// The vehicle whose per-vehicle hook runs on this thread (null outside one): a worker steps its
// vehicles side by side with the others, so a hook changes only the vehicle it was handed; the
// others belong to other workers' steps. Set by the generated simulator overrides around the
// script's call; nested hooks put back what they found.
class SteppingVehicle
{
public:
    explicit SteppingVehicle(const void* vehicle) : mBefore(current()) { current() = vehicle; }
    ~SteppingVehicle() { current() = mBefore; }
    SteppingVehicle(const SteppingVehicle&) = delete;
    SteppingVehicle& operator=(const SteppingVehicle&) = delete;

    static const void*& current()
    {
        static thread_local const void* vehicle = nullptr;
        return vehicle;
    }

private:
    const void* mBefore;
};

// A thread of the script's own (neither the application's nor a run's) may change no vehicle while a
// run goes on: the workers step the vehicles meanwhile. Otherwise a RuntimeError naming `method` is
// set and false returned.
bool mayChangeVehicleHere(const char* method);

// Whether the vehicle at `vehicle` may be changed here: outside a per-vehicle hook, or the hook's
// own vehicle, and not from a script's own thread during a run (mayChangeVehicleHere); otherwise a
// RuntimeError naming `method` is set and false returned.
inline bool mayChangeVehicle(const char* method, const void* vehicle)
{
    if (PyErr_Occurred())
        return true;
    const void* stepping = SteppingVehicle::current();
    if (!stepping)
        return mayChangeVehicleHere(method);
    if (stepping == vehicle)
        return true;
    PyErr_Format(PyExc_RuntimeError,
                 "%s(): a per-vehicle callback changes only the vehicle it was handed; another vehicle is being "
                 "stepped by another worker at the same time (change it from its own callbacks or from afterOneStep)",
                 method);
    return false;
}

namespace detail {

// Boxes of one kind nobody holds, ready for the next call. Nested hooks need a few at most.
template <typename Box> std::vector<PyObject*>& idleBoxes()
{
    static std::vector<PyObject*> boxes;
    return boxes;
}
constexpr std::size_t kMaxIdleBoxes = 16;

} // namespace detail

// A box of the module's own (type `type`, holding a Box) carrying the caller's value: a new reference.
template <typename Box> PyObject* lendBox(SbkObjectType* type, const Box& callers)
{
    std::vector<PyObject*>& idle = detail::idleBoxes<Box>();
    PyObject* object = nullptr;
    if (!idle.empty()) {
        object = idle.back();
        idle.pop_back();
    } else {
        object = Shiboken::Object::newObject(type, new Box(), true, true);
        if (!object)
            return nullptr;
    }
    auto* own = static_cast<Box*>(
        Shiboken::Object::cppPointer(reinterpret_cast<SbkObject*>(object), reinterpret_cast<PyTypeObject*>(type)));
    own->value = callers.value;
    return object;
}

// After the override's call (returned or raised): the box's value goes back to the caller's, and
// the box is kept for reuse when only the call's argument tuple holds it; else the script kept it
// and it is invalidated, its value freed.
template <typename Box> void takeBackBox(PyObject* object, SbkObjectType* type, Box& callers)
{
    if (!object || !Shiboken::Object::checkType(object))
        return;
    auto* sbk = reinterpret_cast<SbkObject*>(object);
    if (!Shiboken::Object::isValid(sbk, false))
        return; // the script invalidated it itself (shiboken2.delete): nothing to copy
    auto* own = static_cast<Box*>(Shiboken::Object::cppPointer(sbk, reinterpret_cast<PyTypeObject*>(type)));
    callers.value = own->value;
    std::vector<PyObject*>& idle = detail::idleBoxes<Box>();
    if (Py_REFCNT(object) == 1 && Shiboken::Object::hasOwnership(sbk) && idle.size() < detail::kMaxIdleBoxes) {
        Py_INCREF(object);
        idle.push_back(object);
        return;
    }
    const bool owned = Shiboken::Object::hasOwnership(sbk);
    Shiboken::Object::invalidate(sbk);
    if (owned)
        delete own; // an invalid object never deletes its value itself
}

} // namespace KovariHookObjects
