// The GUI-thread check of the bound methods that work on the main window's widgets or change the
// network: the generator step of kovari_generate.py (GUI_THREAD_ONLY) puts a call at the top of
// each such method. Read by the generated wrappers only; needs the interpreter lock (held in every call).
#pragma once
#include <sbkpython.h>

#include <basewrapper.h>

#include <QCoreApplication>
#include <QThread>

namespace KovariGuiThread {

// True when the call may go on: on the application's thread, before there is an application, or
// on an object a script made (it is connected to no window). Otherwise a RuntimeError naming the
// method (its full Python name), why it needs the GUI thread and, where given, how a script gets
// there (`how`, from ", " on) is set and the call must return it.
inline bool check(PyObject* self, const char* method, const char* reason, const char* how = "")
{
    if (Shiboken::Object::hasCppWrapper(reinterpret_cast<SbkObject*>(self)))
        return true;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return true;
    PyErr_Format(PyExc_RuntimeError, "%s(): %s; call it on the GUI thread%s", method, reason, how);
    return false;
}

} // namespace KovariGuiThread
