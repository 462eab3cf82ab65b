// Release of the in-place arguments of a hook: an object the caller handed over by reference (a
// box, a SimuConfig, a QPointF to fill, a colour, brush or pen) or as a painter, an event or a
// style option lives only as long as the caller's call, so its Python object must not outlive the
// hook, whether the override returned or raised. The generator step of kovari_generate.py
// (release_in_place_arguments) calls it right after the override's call.
// Read by the generated wrappers only; the interpreter lock is held.
#pragma once
#include <sbkpython.h>

#include <basewrapper.h>

namespace KovariInPlace {

// Marks the wrapper made for the caller's object invalid (a later use raises RuntimeError) and
// forgets its address. An object the script made itself (it owns it, or it is a Python subclass's
// wrapper) and passed on through a call of its own stays valid: it is the script's.
inline void release(PyObject* arg)
{
    if (!arg || !Shiboken::Object::checkType(arg))
        return;
    auto* object = reinterpret_cast<SbkObject*>(arg);
    if (Shiboken::Object::hasOwnership(object) || Shiboken::Object::hasCppWrapper(object))
        return;
    Shiboken::Object::invalidate(object);
}

} // namespace KovariInPlace
