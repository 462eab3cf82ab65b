#include "KovariShutdown.h"

#include <sbkpython.h>

#include <basewrapper.h>
#include <bindingmanager.h>
#include <dlfcn.h>

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "FileHelper.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovariEntry.h"
#include "KovariInterrupt.h"
#include "KovariRuntime.h"
#include "SimuInterface.h"

namespace {

// The folder of the system's libraries (build/bin, or <prefix>/lib/kovari when installed), with "/":
// that of the interface library.
QString libraryFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&gpKovaInterface), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath() + QLatin1Char('/');
}

// A run still going is stopped first. A callback that never returns (a thread waiting for an event
// nobody sets) keeps the run's threads, which the host cannot be destroyed under nor the process
// end with: the process ends here, saying which callback it was, with 130 after an interrupt
// (Ctrl-C), as the interpreter would, and 1 otherwise.
void stopRunOrEndProcess()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu || !simu->isRunning())
        return;
    const bool interrupted = KovariInterrupt::ending();
    simu->stopSimu(); // its wait lets go of the interpreter lock, which the threads may need
    if (!simu->isRunning())
        return;
    const QString hooks = KovariRuntime::runningHooks();
    PySys_WriteStderr("Kovari: the run could not be stopped: %s has not returned; the process ends without "
                      "waiting for it (the run's results are not written)\n",
                      hooks.isEmpty() ? "a callback" : hooks.toUtf8().constData());
    for (const char* stream : {"stdout", "stderr"})
        if (PyObject* file = PySys_GetObject(stream)) // borrowed
            if (PyObject* done = PyObject_CallMethod(file, "flush", nullptr))
                Py_DECREF(done);
    PyErr_Clear();
    std::fflush(nullptr);
    std::_Exit(interrupted ? 130 : 1);
}

// Destroys every main window a script built: the destructor stops a run (its results written and
// the plug-in told), releases the plug-ins (each gets unload) and asks nothing, as closing would.
PyObject* atInterpreterExit(PyObject*, PyObject*)
{
    stopRunOrEndProcess();
    if (QApplication::instance()) {
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("KOVA"))
                windows.append(widget);
        for (const QPointer<QWidget>& window : qAsConst(windows)) {
            // The script's reference (build's answer) must not reach the freed window.
            if (SbkObject* wrapper = Shiboken::BindingManager::instance().retrieveWrapper(window.data()))
                Shiboken::Object::invalidate(wrapper);
            delete window.data();
        }
    }
    // A headless host goes the same way: its run stopped, its plug-ins unloaded.
    KovariEntry::releaseHeadlessHost();
    Py_RETURN_NONE;
}

PyMethodDef gExitMethod = {"_kovari_at_exit", atInterpreterExit, METH_NOARGS,
                           "Stops a run and destroys the factory-built window or headless host."};

} // namespace

namespace KovariShutdown {

void install()
{
    if (FileHelper::appDir().isEmpty()) {
        const QString folder = libraryFolder();
        if (!folder.isEmpty())
            FileHelper::setLibraryBaseDirPath(folder);
    }
    // Registered after the toolkit binding's own exit step (it was imported first), so it runs
    // before it: the application object still exists.
    PyObject* atexit = PyImport_ImportModule("atexit");
    PyObject* step = PyCFunction_New(&gExitMethod, nullptr);
    PyObject* done = atexit && step ? PyObject_CallMethod(atexit, "register", "O", step) : nullptr;
    if (!done)
        PyErr_Print(); // the module still works; only the exit step is missing
    Py_XDECREF(done);
    Py_XDECREF(step);
    Py_XDECREF(atexit);
}

} // namespace KovariShutdown
