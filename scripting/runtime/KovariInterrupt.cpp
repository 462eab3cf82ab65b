#include "KovariInterrupt.h"

#include <sbkpython.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

QPointer<QTimer> gTimer;
bool gInstalled = false;

void runSignalHandlers()
{
    if (!Py_IsInitialized() || _Py_IsFinalizing())
        return;
    PyGILState_STATE state = PyGILState_Ensure();
    // Only the main thread runs the handlers; an error they raise is left pending for exec_().
    if (!PyErr_Occurred() && PyErr_CheckSignals() < 0)
        QCoreApplication::exit(130);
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

} // namespace KovariInterrupt
