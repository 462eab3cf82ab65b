// What an exception of a script's hook becomes. The generated dispatch gives the hook's zero result
// and leaves its no-override flag clear; the exception is reported here in place of PyErr_Print:
// the first traceback of each hook in a run is printed, later ones counted, and the counts printed
// when the run ends. A SystemExit never ends the process from inside a hook (any thread): the run
// is stopped, which writes its results, and the event loop quits with the exit code, both on the
// GUI thread. State guarded by the interpreter lock; report runs on any thread that holds it.
#pragma once

namespace KovariHookErrors {

// The pending exception of the hook named `hook` (the Python method's name), cleared.
void report(const char* hook);
// Prints the run's counts and forgets them; the runtime's end-of-run hook (GUI thread).
void runEnded();

} // namespace KovariHookErrors
