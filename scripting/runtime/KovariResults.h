// The objects a bound method hands back are kept by the object whose method returned them: a result
// lives at least as long as the Python object of its owner, so what a script set on it is still
// there when the owner hands it back again (`net.findLink(1).tag_` set once, read later).
//
// Each owner holds its results in a dictionary of its own, kept as one of the owner's references in
// the binding library (the garbage collector sees it, a script does not). Unlike the binding
// library's parent link, freeing an owner only lets its results go: a result that the script still
// holds stays valid (`kovariIFace().guiInterface().mainWindow()` works in one expression), and an
// owner whose native object goes (a vehicle leaving the network) invalidates none of its results.
// Every result is kept by each owner that returned it, not only by the last one. An object the
// script owns (one it made) is not kept: it lives by the script's references alone.
//
// Called by the generated method wrappers and the object-gone hook; the interpreter lock is held.
#pragma once

#include <sbkpython.h>

namespace KovariResults {

// `result` (a method's new reference, null or None) is kept by `owner`; returns `result`.
PyObject* keptBy(PyObject* owner, PyObject* result);
// The native object of `wrapper` is gone: what it kept is let go (a gone object is never called).
void forget(PyObject* wrapper);

} // namespace KovariResults
