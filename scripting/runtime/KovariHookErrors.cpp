#include "KovariHookErrors.h"

#include <sbkpython.h>

#include <QCoreApplication>

#include <atomic>
#include <map>
#include <string>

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

// On the GUI thread, from its event loop: the run stops (results written, plug-in told), then
// every event loop of the thread leaves with the code.
void stopRunAndQuit(int code)
{
    if (gpKovaInterface)
        if (SimuInterface* simu = gpKovaInterface->simuInterface())
            if (simu->isRunning())
                simu->stopSimu();
    gExitRequested.store(false);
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

} // namespace

namespace KovariHookErrors {

void report(const char* hook)
{
    if (!PyErr_Occurred())
        return;
    const char* name = hook ? hook : "a hook";
    if (PyErr_ExceptionMatches(PyExc_SystemExit)) {
        requestExit(name, takeExitCode());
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

void wrongAnswerType(const char* hook, const char* expected, const char* got)
{
    const std::string why =
        std::string("a ") + (got ? got : "?") + " where a " + (expected ? expected : "?") + " belongs";
    refusedAnswer(hook, why.c_str());
}

} // namespace KovariHookErrors
