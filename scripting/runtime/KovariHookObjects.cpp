#include "KovariHookObjects.h"

#include <sbkconverter.h>

#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovariAddressTable.h"
#include "KovariRuntime.h"
#include "SimuInterface.h"

namespace {

struct Kept
{
    PyObject* object = nullptr; // our reference
    SbkObjectType* type = nullptr;
};

// Vehicle objects handed to a script, by the native address they wrap; sized for a run's vehicles
// at a time, without growing as they come.
KovariAddressTable<Kept>& kept()
{
    static KovariAddressTable<Kept> table(4096);
    return table;
}

} // namespace

namespace KovariHookObjects {

bool mayChangeVehicleHere(const char* method)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() == QThread::currentThread() || KovariRuntime::onRunThread())
        return true;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu || !simu->isRunning() || simu->isPausing())
        return true;
    PyErr_Format(PyExc_RuntimeError,
                 "%s(): a running vehicle is changed from the run's callbacks or the GUI thread, not from a thread of "
                 "the script's own: a worker may be stepping it at the same time (change it from afterOneStep or the "
                 "vehicle's own callbacks)",
                 method);
    return false;
}

PyObject* vehicleToPython(SbkObjectType* type, const void* object)
{
    if (!object)
        Py_RETURN_NONE;
    auto& table = kept();
    if (Kept* found = table.find(object)) {
        // Its entry goes when the object is invalidated (the object-gone hook), so it is valid.
        PyObject* held = found->object;
        if (found->type == type) {
            Py_INCREF(held);
            return held;
        }
        // Asked as another type: made afresh.
        table.erase(object);
        Py_DECREF(held);
    }
    PyObject* made = Shiboken::Conversions::pointerToPython(type, object);
    if (made && Shiboken::Object::checkType(made)) {
        auto* sbk = reinterpret_cast<SbkObject*>(made);
        // A script's own object (a Python subclass, or one it owns) lives by the script's references.
        if (!Shiboken::Object::hasOwnership(sbk) && !Shiboken::Object::hasCppWrapper(sbk)) {
            Py_INCREF(made);
            table.insert(object, Kept{made, type});
        }
    }
    return made;
}

void forget(const void* object)
{
    auto& table = kept();
    Kept* found = table.find(object);
    if (!found)
        return;
    PyObject* held = found->object;
    table.erase(object);
    Py_DECREF(held);
}

void forgetAll()
{
    // Swapped out first: a freed object's deallocation must not meet the table half emptied.
    std::vector<PyObject*> held;
    held.reserve(kept().size());
    kept().forEach([&held](const void*, const Kept& entry) { held.push_back(entry.object); });
    kept().clear();
    for (PyObject* object : held)
        Py_DECREF(object);
}

} // namespace KovariHookObjects
