#include "KovariResults.h"

#include <basewrapper.h>

#include <algorithm>
#include <unordered_map>

namespace {

// The key of an owner's results among its references in the binding library.
const char kResultsKey[] = "Kovari.results";

struct Owner
{
    PyObject* results = nullptr; // the owner's dictionary of results, held by the owner itself
    PyObject* watch = nullptr;   // our weak reference to the owner, which tells when it is freed
    Py_ssize_t sweepAt = 0;      // the size at which results whose native object went are let go
};

// Results whose native object went (vehicles that left the network) are no use to keep: they are let
// go whenever the dictionary has doubled since the last look, so an owner that hands out a run's
// vehicles one by one holds about as many as are still there.
const Py_ssize_t kFirstSweep = 64;

void sweepGone(Owner& owner)
{
    if (PyDict_Size(owner.results) < owner.sweepAt)
        return;
    PyObject* gone = PyList_New(0);
    if (!gone)
        return;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t at = 0;
    while (PyDict_Next(owner.results, &at, &key, &value))
        if (!Shiboken::Object::isValid(value, false))
            PyList_Append(gone, key);
    // The dictionary may lose entries while the gone objects are freed: `owner` is not used below.
    PyObject* results = owner.results;
    owner.sweepAt = std::max(kFirstSweep, 2 * (PyDict_Size(results) - PyList_GET_SIZE(gone)));
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(gone); ++i)
        PyDict_DelItem(results, PyList_GET_ITEM(gone, i));
    Py_DECREF(gone);
}

// By owner; an entry goes when its owner is freed or its native object goes. Never destroyed: the
// interpreter may free owners after static destructors have run.
std::unordered_map<PyObject*, Owner>& owners()
{
    static auto* table = new std::unordered_map<PyObject*, Owner>;
    return *table;
}

// The weak reference's callback, its own argument the owner's address: the owner is being freed,
// and its results go with its references.
PyObject* ownerFreed(PyObject* address, PyObject* watch)
{
    auto* owner = static_cast<PyObject*>(PyLong_AsVoidPtr(address));
    auto& table = owners();
    auto found = table.find(owner);
    if (found != table.end() && found->second.watch == watch) {
        table.erase(found);
        // The interpreter no longer reads the weak reference once its callback has been called.
        Py_DECREF(watch);
    }
    PyErr_Clear();
    Py_RETURN_NONE;
}

PyMethodDef ownerFreedDef = {"ownerFreed", ownerFreed, METH_O, nullptr};

// The entry of `owner`, made on its first result; null when the owner cannot be watched.
Owner* entryOf(PyObject* owner)
{
    auto& table = owners();
    auto found = table.find(owner);
    if (found != table.end())
        return &found->second;
    PyObject* address = PyLong_FromVoidPtr(owner);
    PyObject* callback = address ? PyCFunction_New(&ownerFreedDef, address) : nullptr;
    Py_XDECREF(address);
    PyObject* watch = callback ? PyWeakref_NewRef(owner, callback) : nullptr;
    Py_XDECREF(callback);
    PyObject* results = watch ? PyDict_New() : nullptr;
    if (!results) {
        Py_XDECREF(watch);
        return nullptr;
    }
    // A dictionary is no sequence of bound objects: the binding library's invalidation of the owner
    // does not reach through it to the results.
    Shiboken::Object::keepReference(reinterpret_cast<SbkObject*>(owner), kResultsKey, results, false);
    Py_DECREF(results);
    return &table.emplace(owner, Owner{results, watch, kFirstSweep}).first->second;
}

} // namespace

namespace KovariResults {

PyObject* keptBy(PyObject* owner, PyObject* result)
{
    if (!owner || !result || result == Py_None || result == owner || PyErr_Occurred()
        || !Shiboken::Object::checkType(owner) || !Shiboken::Object::isValid(owner, false))
        return result;
    // An object the script made and owns (a command, a plug-in handed to the system) lives by the
    // script's own references, as when the system had not handed it back.
    if (!Shiboken::Object::checkType(result) || Shiboken::Object::hasOwnership(reinterpret_cast<SbkObject*>(result)))
        return result;
    Owner* entry = entryOf(owner);
    PyObject* key = entry ? PyLong_FromVoidPtr(result) : nullptr;
    if (key && PyDict_SetItem(entry->results, key, result) == 0)
        sweepGone(*entry);
    Py_XDECREF(key);
    // A result that cannot be kept is still the method's result.
    PyErr_Clear();
    return result;
}

void forget(PyObject* wrapper)
{
    auto& table = owners();
    auto found = table.find(wrapper);
    if (found == table.end())
        return;
    PyObject* watch = found->second.watch;
    table.erase(found);
    // Last: letting the results go may free objects, whose own entries go meanwhile.
    Shiboken::Object::removeReference(reinterpret_cast<SbkObject*>(wrapper), kResultsKey, Py_True);
    Py_DECREF(watch);
}

} // namespace KovariResults
