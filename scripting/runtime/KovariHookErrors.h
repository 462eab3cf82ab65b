// What an exception of a script's hook becomes. The generated dispatch gives the hook's zero result
// and leaves its no-override flag clear; the exception is reported here in place of PyErr_Print:
// the first traceback of each hook in a run is printed, later ones counted, and the counts printed
// when the run ends. A SystemExit never ends the process from inside a hook (any thread): the run
// is stopped, which writes its results, and the event loop quits with the exit code, both on the
// GUI thread. State guarded by the interpreter lock; report runs on any thread that holds it.
#pragma once

#include "UnitOfMeasure.h"

class CustomerSimulator;
class IVehicle;
typedef struct _object PyObject;

namespace KovariHookErrors {

// The pending exception of the hook named `hook` (the Python method's name), cleared.
void report(const char* hook);
// Prints the run's counts and forgets them; the runtime's end-of-run hook (GUI thread).
void runEnded();

// A hook's answer the dispatch does not use: one of another type than the hook's (`expected`,
// `got` the Python type's name), or a value box left at a number that is not finite. The hook
// then gives its zero result, so the kernel's own law applies. The first refusal of each hook in
// a run is printed as a warning naming the hook, later ones counted (printed when the run ends).
void refusedAnswer(const char* hook, const char* why);
void wrongAnswerType(const char* hook, const char* expected, const char* got);

// The plug-in's customerSimulator answer (`method` the script's bound method, `result` its answer,
// `converted` the simulator it converts to, null for None or a simulator never made): a simulator
// whose __init__ did not call super().__init__() (converted is null), or None from a method without
// a return statement, is a mistake that would leave the run going without the simulator; so is an
// answer of another type (wrongSimulator). Named once on standard error, the run stopped and the
// event loop quit with code 1 (a script waiting outside the event loop, with processEvents() in a
// loop of its own, gets the mistake as a RuntimeError from that call instead); the system then has
// no simulator. None from a method that returns a value elsewhere is the plug-in's "no simulator"
// and stands. Interpreter lock held.
CustomerSimulator* simulatorAnswer(PyObject* method, PyObject* result, CustomerSimulator* converted);
CustomerSimulator* wrongSimulator(PyObject* result);
// After such a mistake a script's own start or step of the run (startSimu, stepSimu) would run
// without the simulator, and a script waiting in its own loop for the simulator's afterOneStep
// would wait for ever: true with the mistake set as a RuntimeError, the same text processEvents()
// raises. False, nothing set, while no mistake was named. Interpreter lock held.
bool runRefusedAfterMistake();

// A box's value after the script's call: finite, or put back to what the caller had handed over
// (`kept`), the refusal reported and false returned, which the dispatch adds to its answer.
template <class Box> bool keepFinite(const char* hook, Box& box, double kept)
{
    const double value = double(box.value);
    if (value - value == 0) // neither NaN nor infinite
        return true;
    box.value = kept;
    refusedAnswer(hook, value != value ? "NaN in a value box" : "an infinite number in a value box");
    return false;
}

// A number a hook returned: true when finite; otherwise the refusal is reported and false
// returned, and the dispatch answers what the C++ side would without the script's override.
inline bool finiteAnswer(const char* hook, double value)
{
    if (value - value == 0)
        return true;
    refusedAnswer(hook, value != value ? "NaN" : "an infinite number");
    return false;
}

// A speed a hook answered in a value box (the speed hooks' ref_ forms): a speed below 0 would leave
// the vehicle standing where it is and block its lane. Refused as a number that is not finite is:
// the box goes back to `kept`, the refusal is reported and false returned. Called only when the
// script answered True.
void refusedSpeed(const char* hook, double given);
template <class Box> bool keepSpeed(const char* hook, Box& box, double kept)
{
    if (double(box.value) >= 0)
        return true;
    const double given = double(box.value);
    box.value = kept;
    refusedSpeed(hook, given);
    return false;
}

// A speed the vehicle drives at, answered in a value box (reSetSpeed, reCalcdesirSpeed): 0 or more,
// as keepSpeed, and no more than the vehicle's maximum speed (the vehicle's units, metres when `unit`
// is Metric), as an acceleration keeps to the vehicle's bounds. Without a vehicle only the lower bound.
bool drivenSpeedWithin(const char* hook, IVehicle* vehicle, double value, UnitOfMeasure unit);
template <class Box>
bool keepDrivenSpeed(const char* hook, IVehicle* vehicle, Box& box, double kept,
                     UnitOfMeasure unit = UnitOfMeasure::Default)
{
    if (!keepSpeed(hook, box, kept))
        return false;
    if (drivenSpeedWithin(hook, vehicle, double(box.value), unit))
        return true;
    box.value = kept;
    return false;
}

// An acceleration a hook answered in a value box (calcAcce, reSetAcce): within the vehicle's own
// bounds, from minus its maximum deceleration to its maximum acceleration (the vehicle's units, metres
// when `unit` is Metric). Without a vehicle there is nothing to compare with and the answer stands.
bool accelerationWithin(const char* hook, IVehicle* vehicle, double value, UnitOfMeasure unit);
template <class Box>
bool keepAcceleration(const char* hook, IVehicle* vehicle, Box& box, double kept,
                      UnitOfMeasure unit = UnitOfMeasure::Default)
{
    if (accelerationWithin(hook, vehicle, double(box.value), unit))
        return true;
    box.value = kept;
    return false;
}

} // namespace KovariHookErrors
