#include "KovariInterrupt.h"

#include <sbkpython.h>

#include <atomic>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

QPointer<QTimer> gTimer;
bool gInstalled = false;
std::atomic<int> gInterrupts{0};

void runSignalHandlers()
{
    if (!Py_IsInitialized() || _Py_IsFinalizing())
        return;
    PyGILState_STATE state = PyGILState_Ensure();
    // Only the main thread runs the handlers; an error they raise is left pending for exec_().
    if (!PyErr_Occurred() && PyErr_CheckSignals() < 0) {
        gInterrupts.fetch_add(1, std::memory_order_relaxed);
        QCoreApplication::exit(130);
    }
    PyGILState_Release(state);
}

void armTimer()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!gInstalled || !app || gTimer || app->thread() != QThread::currentThread())
        return;
    gTimer = new QTimer(app);
    gTimer->setInterval(200);
    QObject::connect(gTimer, &QTimer::timeout, &runSignalHandlers);
    gTimer->start();
}

} // namespace

namespace KovariInterrupt {

void install()
{
    gInstalled = true;
    if (QCoreApplication::instance())
        armTimer();
    else
        qAddPreRoutine(&armTimer);
}

void uninstall()
{
    gInstalled = false;
    delete gTimer.data();
}

int count()
{
    return gInterrupts.load(std::memory_order_relaxed);
}

bool ending()
{
    if (count() > 0)
        return true;
    // The interpreter keeps the exception that ended the script where its traceback was printed.
    PyObject* last = PySys_GetObject("last_type"); // borrowed
    return last && PyType_Check(last) &&
           PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(last),
                            reinterpret_cast<PyTypeObject*>(PyExc_KeyboardInterrupt));
}

} // namespace KovariInterrupt
