#include "KovariHookErrors.h"

#include <sbkpython.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>

#include "IVehicle.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaQueuedCall.h"
#include "KovariRuntime.h"
#include "SimuInterface.h"

namespace {

// Exceptions per hook in the current run (interpreter lock held).
std::map<std::string, long> gCounts;
// Refused answers per hook in the current run (interpreter lock held).
std::map<std::string, long> gRefusals;
// A SystemExit is being carried to the GUI thread; later ones (the stop's own hooks) add nothing.
std::atomic<bool> gExitRequested{false};

// The code of the pending SystemExit, as the interpreter's own exit would take it: None is 0, an
// integer itself, anything else is printed and gives 1. The exception is cleared.
int takeExitCode()
{
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    int code = 1;
    PyObject* held = value ? PyObject_GetAttrString(value, "code") : nullptr;
    if (!held) {
        PyErr_Clear();
    } else if (held == Py_None) {
        code = 0;
    } else if (PyLong_Check(held)) {
        code = int(PyLong_AsLong(held));
        if (PyErr_Occurred()) {
            PyErr_Clear();
            code = 1;
        }
    } else {
        PyObject* text = PyObject_Str(held);
        if (text)
            PySys_FormatStderr("%U\n", text);
        Py_XDECREF(text);
        PyErr_Clear();
    }
    Py_XDECREF(held);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return code;
}

// A number as a message shows it (six significant digits).
std::string shortNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// On the GUI thread, from its event loop: the run stops (results written, plug-in told), then
// every event loop of the thread leaves with the code (unless `quit` is false).
void stopRunAndQuit(int code, bool quit = true)
{
    if (gpKovaInterface)
        if (SimuInterface* simu = gpKovaInterface->simuInterface())
            if (simu->isRunning())
                simu->stopSimu();
    gExitRequested.store(false);
    if (quit)
        QCoreApplication::exit(code);
}

void requestExit(const char* hook, int code)
{
    if (gExitRequested.exchange(true))
        return;
    PySys_WriteStderr("Kovari: %s raised SystemExit(%d): the run stops and the event loop quits with it\n", hook, code);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        gExitRequested.store(false);
        return; // no event loop to leave and no run going
    }
    kovaQueueCall(app, [code]() { stopRunAndQuit(code); });
}

// A KeyboardInterrupt raised in a hook ends the run as Ctrl-C does: on the GUI thread the run stops
// (results written), the interrupt is left pending on the main thread and every event loop leaves
// with 130, so that app.exec_() raises it.
void requestInterrupt(const char* hook)
{
    if (gExitRequested.exchange(true))
        return;
    PySys_WriteStderr("Kovari: %s raised KeyboardInterrupt: the run stops and the event loop quits\n", hook);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        gExitRequested.store(false);
        return;
    }
    kovaQueueCall(app, [] {
        stopRunAndQuit(130);
        if (!Py_IsInitialized())
            return;
        PyGILState_STATE state = PyGILState_Ensure();
        if (!PyErr_Occurred())
            PyErr_SetNone(PyExc_KeyboardInterrupt);
        PyGILState_Release(state);
    });
}

// Whether the function of `method` returns a value anywhere: a return whose value is not the
// constant None. A method without a return statement answers None by falling off its end.
bool returnsValue(PyObject* method)
{
    static PyObject* probe = nullptr;
    if (!probe) {
        PyObject* scope = PyDict_New();
        PyDict_SetItemString(scope, "__builtins__", PyEval_GetBuiltins());
        PyObject* done = PyRun_String(
            "def returns_value(method):\n"
            "    import dis\n"
            "    code = getattr(getattr(method, '__func__', method), '__code__', None)\n"
            "    if code is None:\n"
            "        return True\n"
            "    previous = None\n"
            "    for step in dis.get_instructions(code):\n"
            "        if step.opname == 'RETURN_CONST' and step.argval is not None:\n"
            "            return True\n"
            "        if step.opname == 'RETURN_VALUE' and not (previous is not None and previous.opname == "
            "'LOAD_CONST' and previous.argval is None):\n"
            "            return True\n"
            "        previous = step\n"
            "    return False\n",
            Py_file_input, scope, scope);
        Py_XDECREF(done);
        probe = done ? PyDict_GetItemString(scope, "returns_value") : nullptr;
        Py_XINCREF(probe);
        Py_DECREF(scope);
        if (!probe) {
            PyErr_Clear();
            return true;
        }
    }
    PyObject* answer = PyObject_CallFunctionObjArgs(probe, method, nullptr);
    if (!answer) {
        PyErr_Clear();
        return true;
    }
    const bool returns = PyObject_IsTrue(answer) == 1;
    Py_DECREF(answer);
    return returns;
}

// A plug-in mistake that leaves the run without its simulator: named once a process, then the run
// stops and the loop quits with code 1 (as a raising customerSimulator does).
// The mistake named, kept for the process: the system has no simulator from then on (interpreter
// lock held).
std::string& namedMistake()
{
    static std::string what;
    return what;
}

void simulatorMistake(const std::string& what)
{
    static std::atomic<bool> named{false};
    if (named.exchange(true))
        return;
    namedMistake() = what;
    PySys_WriteStderr("Kovari: %s: the run stops and the event loop quits with code 1\n", what.c_str());
    if (QCoreApplication* app = QCoreApplication::instance())
        kovaQueueCall(app, [what] {
            if (QThread::currentThread()->loopLevel() > 0) {
                stopRunAndQuit(1);
                return;
            }
            // The script waits outside the event loop (processEvents() in a loop of its own, waiting
            // for the network): leaving the loops would leave every loop the window runs from here
            // on at once (the network's read among them), and the script would wait for ever. Its
            // wait ends with the mistake instead, raised from the call that served this event.
            stopRunAndQuit(1, false);
            if (!Py_IsInitialized())
                return;
            PyGILState_STATE state = PyGILState_Ensure();
            if (!PyErr_Occurred())
                PyErr_Format(PyExc_RuntimeError, "Kovari: %s", what.c_str());
            PyGILState_Release(state);
        });
}

std::string typeName(PyObject* object)
{
    return object ? Py_TYPE(object)->tp_name : "?";
}

} // namespace

namespace KovariHookErrors {

CustomerSimulator* simulatorAnswer(PyObject* method, PyObject* result, CustomerSimulator* converted)
{
    if (converted)
        return converted;
    if (result != Py_None) {
        simulatorMistake("customerSimulator() returned a " + typeName(result) +
                         " that was never made: its __init__ does not call super().__init__()");
        return nullptr;
    }
    // Looked at once: the system asks for the simulator many times a run.
    static std::map<PyObject*, bool> looked;
    PyObject* function = PyMethod_Check(method) ? PyMethod_GET_FUNCTION(method) : method;
    auto seen = looked.find(function);
    if (seen == looked.end())
        seen = looked.emplace(function, returnsValue(method)).first;
    if (!seen->second)
        simulatorMistake("customerSimulator() returned None: it has no return statement (return the simulator, "
                         "or do not override customerSimulator for a plug-in without one)");
    return nullptr;
}

CustomerSimulator* wrongSimulator(PyObject* result)
{
    PyObject* text = PyObject_Repr(result);
    const std::string shown = text && PyUnicode_Check(text) ? PyUnicode_AsUTF8(text) : "?";
    Py_XDECREF(text);
    PyErr_Clear();
    simulatorMistake("customerSimulator() returned " + shown + " (a " + typeName(result) +
                     "), not a simulator: return a Kovari.PyCustomerSimulator, or None for no simulator");
    return nullptr;
}

bool runRefusedAfterMistake()
{
    if (namedMistake().empty())
        return false;
    PyErr_Format(PyExc_RuntimeError, "Kovari: %s", namedMistake().c_str());
    return true;
}

void report(const char* hook)
{
    if (!PyErr_Occurred())
        return;
    const char* name = hook ? hook : "a hook";
    if (PyErr_ExceptionMatches(PyExc_SystemExit)) {
        requestExit(name, takeExitCode());
        return;
    }
    if (PyErr_ExceptionMatches(PyExc_KeyboardInterrupt)) {
        PyErr_Clear();
        requestInterrupt(name);
        return;
    }
    if (++gCounts[name] > 1) {
        PyErr_Clear();
        return;
    }
    PySys_WriteStderr("Kovari: %s raised an exception (it answered its zero result):\n", name);
    // Without keeping sys.last_traceback: its frames would keep the hook's arguments alive.
    PyErr_PrintEx(0);
    // A script commonly leaves its event loop from afterStop: one that raised before doing so
    // would leave app.exec_() waiting for ever. The loop is left with code 1 instead.
    if (std::string(name) == "afterStop")
        if (QCoreApplication* app = QCoreApplication::instance()) {
            PySys_WriteStderr("Kovari: afterStop raised: the event loop quits with code 1\n");
            kovaQueueCall(app, [] { QCoreApplication::exit(1); });
        }
    // Without its simulator the run would go on without the script's law, and its afterStop, which
    // leaves the loop, would never be called: the run stops and the loop quits with code 1.
    if (std::string(name) == "customerSimulator") {
        if (namedMistake().empty())
            namedMistake() = "customerSimulator() raised an exception (printed above)";
        if (QCoreApplication* app = QCoreApplication::instance()) {
            PySys_WriteStderr("Kovari: customerSimulator raised: the run stops and the event loop quits with code 1\n");
            kovaQueueCall(app, [] { stopRunAndQuit(1); });
        }
    }
}

void runEnded()
{
    KovariRuntime::ScriptLock lock;
    if (!lock.held() || (gCounts.empty() && gRefusals.empty()))
        return;
    for (const auto& [hook, count] : gCounts)
        PySys_WriteStderr("Kovari: %s raised %ld exception(s) in this run (the first one is printed above)\n",
                          hook.c_str(), count);
    for (const auto& [hook, count] : gRefusals)
        if (count > 1)
            PySys_WriteStderr("Kovari: %s gave %ld answer(s) that were not used in this run (the first one is "
                              "named above)\n",
                              hook.c_str(), count);
    gCounts.clear();
    gRefusals.clear();
}

void refusedAnswer(const char* hook, const char* why)
{
    const char* name = hook ? hook : "a hook";
    if (++gRefusals[name] > 1)
        return;
    PySys_WriteStderr("Kovari: warning: %s answered %s; the answer is not used (the kernel's own law applies)\n", name,
                      why);
}

void refusedSpeed(const char* hook, double given)
{
    const std::string why = "a speed below 0 in a value box (" + shortNumber(given) + ", give 0 or more)";
    refusedAnswer(hook, why.c_str());
}

bool drivenSpeedWithin(const char* hook, IVehicle* vehicle, double value, UnitOfMeasure unit)
{
    if (!vehicle)
        return true;
    double highest = vehicle->maxSpeed();
    if (unit == UnitOfMeasure::Metric)
        highest = p2m(highest);
    if (value <= highest)
        return true;
    const std::string why = "a speed above the vehicle's maximum speed in a value box (" + shortNumber(value) +
                            ", give 0 to " + shortNumber(highest) +
                            (unit == UnitOfMeasure::Metric ? " m/s)" : " scene units/s)");
    refusedAnswer(hook, why.c_str());
    return false;
}

bool accelerationWithin(const char* hook, IVehicle* vehicle, double value, UnitOfMeasure unit)
{
    if (!vehicle)
        return true;
    double highest = vehicle->maxAcce();
    double lowest = -vehicle->maxDece();
    if (unit == UnitOfMeasure::Metric) {
        highest = p2m(highest);
        lowest = p2m(lowest);
    }
    if (value >= lowest && value <= highest)
        return true;
    const std::string why = "an acceleration beyond the vehicle's bounds in a value box (" + shortNumber(value) +
                            ", give " + shortNumber(lowest) + " to " + shortNumber(highest) +
                            (unit == UnitOfMeasure::Metric ? " m/s²)" : " scene units/s²)");
    refusedAnswer(hook, why.c_str());
    return false;
}

void wrongAnswerType(const char* hook, const char* expected, const char* got)
{
    const std::string why =
        std::string("a ") + (got ? got : "?") + " where a " + (expected ? expected : "?") + " belongs";
    refusedAnswer(hook, why.c_str());
}

} // namespace KovariHookErrors
