#include "KovariOverrides.h"

#include <basewrapper.h>
#include <bindingmanager.h>

#include "KovariRuntime.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Found
{
    PyObject* weakSelf = nullptr; // weak reference to the script's object
    PyObject* self = nullptr;     // what it pointed to when found
    PyObject* function = nullptr; // the class's function (our reference)
    PyObject* name = nullptr;     // the hook's name (our reference)
    unsigned int typeTag = 0;
};

// By native object, then by the hook's name (the generated code's own static string: one address
// per hook; an object has a handful of overrides).
struct Overrides
{
    std::vector<std::pair<const char*, Found>> byName;
};
using Table = std::unordered_map<const void*, Overrides>;

Table& table()
{
    static Table found;
    return found;
}

void release(Found& entry)
{
    Py_XDECREF(entry.weakSelf);
    Py_XDECREF(entry.function);
    Py_XDECREF(entry.name);
}

bool tagValid(PyTypeObject* type)
{
    return PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG);
}

// A class the script wrote (not one of the bindings' own).
bool scriptClass(PyTypeObject* type)
{
    return PyType_HasFeature(type, Py_TPFLAGS_HEAPTYPE) &&
           (!Shiboken::ObjectType::checkType(type) || Shiboken::ObjectType::isUserType(type));
}

// A class of the script's that answers attribute lookups itself may answer differently each time.
bool looksUpPlainly(PyTypeObject* type)
{
    PyObject* mro = type->tp_mro;
    if (!mro)
        return false;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(mro); ++i) {
        auto* base = reinterpret_cast<PyTypeObject*>(PyTuple_GET_ITEM(mro, i));
        // The bindings' own classes answer through the binding library's plain lookup.
        if (!scriptClass(base) || !base->tp_dict)
            continue;
        if (PyDict_GetItemString(base->tp_dict, "__getattribute__") ||
            PyDict_GetItemString(base->tp_dict, "__getattr__"))
            return false;
    }
    return true;
}

// The remembered override, or null when it may have changed.
PyObject* remembered(Found& entry)
{
    PyObject* self = PyWeakref_GET_OBJECT(entry.weakSelf);
    if (self != entry.self || !Shiboken::Object::isValid(reinterpret_cast<SbkObject*>(self), false))
        return nullptr;
    PyTypeObject* type = Py_TYPE(self);
    if (!tagValid(type) || type->tp_version_tag != entry.typeTag)
        return nullptr;
    PyObject* own = reinterpret_cast<SbkObject*>(self)->ob_dict;
    if (own && PyDict_GetItem(own, entry.name))
        return nullptr; // set on the object itself: the binding library's lookup answers
    return PyMethod_New(entry.function, self);
}

void remember(const void* native, const char* name, PyObject* method)
{
    if (!PyMethod_Check(method))
        return;
    // Only a method of the object's class, found through its hierarchy (the class's version tag
    // then tells a change), not something set on the object itself.
    PyObject* self = PyMethod_GET_SELF(method);
    if (reinterpret_cast<PyObject*>(Shiboken::BindingManager::instance().retrieveWrapper(native)) != self)
        return;
    PyTypeObject* type = Py_TYPE(self);
    if (!tagValid(type) || !looksUpPlainly(type))
        return;
    PyObject* interned = PyUnicode_InternFromString(name);
    PyObject* own = reinterpret_cast<SbkObject*>(self)->ob_dict;
    PyObject* weakSelf =
        interned && !(own && PyDict_GetItem(own, interned)) ? PyWeakref_NewRef(self, nullptr) : nullptr;
    if (!weakSelf) {
        Py_XDECREF(interned);
        PyErr_Clear();
        return;
    }
    PyObject* function = PyMethod_GET_FUNCTION(method);
    Py_INCREF(function);
    table()[native].byName.emplace_back(name, Found{weakSelf, self, function, interned, type->tp_version_tag});
}

} // namespace

namespace KovariOverrides {

PyObject* find(const void* self, PyObject* nameCache[], const char* name)
{
    Table& found = table();
    auto object = found.find(self);
    if (object != found.end()) {
        auto& byName = object->second.byName;
        for (auto entry = byName.begin(); entry != byName.end(); ++entry) {
            if (entry->first != name)
                continue;
            if (PyObject* method = remembered(entry->second))
                return method;
            Found stale = entry->second;
            byName.erase(entry);
            release(stale);
            break;
        }
    }
    PyObject* method = Shiboken::BindingManager::instance().getOverride(self, nameCache, name);
    if (method)
        remember(self, name, method);
    return method;
}

void forget(const void* self)
{
    Table& found = table();
    auto object = found.find(self);
    if (object == found.end())
        return;
    Overrides gone = std::move(object->second);
    found.erase(object);
    for (auto& [name, entry] : gone.byName)
        release(entry);
}

void forgetAll()
{
    Table gone;
    gone.swap(table());
    for (auto& [self, overrides] : gone)
        for (auto& [name, entry] : overrides.byName)
            release(entry);
}

bool overriddenHooks(const void* simulator, SimulatorHookSet& overridden)
{
    KovariRuntime::ScriptLock lock;
    if (!lock.held())
        return false;
    SbkObject* wrapper = Shiboken::BindingManager::instance().retrieveWrapper(simulator);
    if (!wrapper)
        return false;
    PyTypeObject* type = Py_TYPE(wrapper);
    PyObject* mro = type->tp_mro;
    if (!mro || !looksUpPlainly(type))
        return false;
    // The places a hook's name may be found: the object's own attributes and the script's classes.
    // The bound classes below them must be the simulator classes, whose bodies decide nothing.
    std::vector<PyObject*> dicts;
    if (PyObject* own = reinterpret_cast<SbkObject*>(wrapper)->ob_dict)
        dicts.push_back(own);
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(mro); ++i) {
        auto* base = reinterpret_cast<PyTypeObject*>(PyTuple_GET_ITEM(mro, i));
        if (scriptClass(base)) {
            if (base->tp_dict)
                dicts.push_back(base->tp_dict);
            continue;
        }
        const char* name = base->tp_name;
        const bool known = base == &PyBaseObject_Type || std::strcmp(name, "Kovari.PyCustomerSimulator") == 0 ||
                           std::strcmp(name, "Kovari.CustomerSimulator") == 0 ||
                           std::strcmp(name, "Shiboken.Object") == 0;
        if (!known)
            return false;
    }
    SimulatorHookSet found = SimulatorHookSet::none();
    for (std::size_t i = 0; i < std::size_t(SimulatorHook::Count); ++i) {
        const auto hook = SimulatorHook(i);
        const std::string plain = simulatorHookName(hook);
        const std::string names[] = {plain, "ref_" + plain, "ref_" + plain + "_unit"};
        for (PyObject* dict : dicts)
            for (const std::string& name : names)
                if (PyDict_GetItemString(dict, name.c_str()))
                    found.set(hook);
    }
    overridden = found;
    return true;
}

} // namespace KovariOverrides
