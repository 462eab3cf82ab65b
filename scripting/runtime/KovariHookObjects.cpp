#include "KovariHookObjects.h"

#include <sbkconverter.h>

#include <unordered_map>
#include <vector>

namespace {

struct Kept
{
    PyObject* object = nullptr; // our reference
    SbkObjectType* type = nullptr;
};

// Vehicle objects handed to a script, by the native address they wrap.
std::unordered_map<const void*, Kept>& kept()
{
    static std::unordered_map<const void*, Kept> table = [] {
        std::unordered_map<const void*, Kept> made;
        made.reserve(4096); // a run's vehicles at a time, without rehashing as they come
        return made;
    }();
    return table;
}

} // namespace

namespace KovariHookObjects {

PyObject* vehicleToPython(SbkObjectType* type, const void* object)
{
    if (!object)
        Py_RETURN_NONE;
    auto& table = kept();
    auto found = table.find(object);
    if (found != table.end()) {
        // Its entry goes when the object is invalidated (the object-gone hook), so it is valid.
        PyObject* held = found->second.object;
        if (found->second.type == type) {
            Py_INCREF(held);
            return held;
        }
        // Asked as another type: made afresh.
        table.erase(found);
        Py_DECREF(held);
    }
    PyObject* made = Shiboken::Conversions::pointerToPython(type, object);
    if (made && Shiboken::Object::checkType(made)) {
        auto* sbk = reinterpret_cast<SbkObject*>(made);
        // A script's own object (a Python subclass, or one it owns) lives by the script's references.
        if (!Shiboken::Object::hasOwnership(sbk) && !Shiboken::Object::hasCppWrapper(sbk)) {
            Py_INCREF(made);
            table.emplace(object, Kept{made, type});
        }
    }
    return made;
}

void forget(const void* object)
{
    auto& table = kept();
    auto found = table.find(object);
    if (found == table.end())
        return;
    PyObject* held = found->second.object;
    table.erase(found);
    Py_DECREF(held);
}

void forgetAll()
{
    // Swapped out first: a freed object's deallocation must not meet the table half emptied.
    std::vector<PyObject*> held;
    held.reserve(kept().size());
    for (auto& [address, entry] : kept())
        held.push_back(entry.object);
    kept().clear();
    for (PyObject* object : held)
        Py_DECREF(object);
}

} // namespace KovariHookObjects
