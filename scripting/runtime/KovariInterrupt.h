// Ctrl-C while a script waits in the toolkit's event loop (app.exec_()): the interpreter only
// notices its signal when it runs Python code, which an idle loop never does. A timer of the
// application object (made when the application is, or at install when it exists already) lets
// the interpreter run its signal handlers five times a second on the main thread; an exception they
// raise (KeyboardInterrupt) stays pending and the event loop quits, so exec_() ends with it.
// Main interpreter thread only.
#pragma once

namespace KovariInterrupt {

// Arms the timer now or when the application object is made.
void install();
// Stops and deletes the timer (before the interpreter goes).
void uninstall();
// How many interrupts the timer has raised (a wait for the run's threads ends when it grows), or
// the script ended by (KeyboardInterrupt left unhandled). Any thread.
int count();
// The script is ending by an interrupt (count() above 0, or KeyboardInterrupt the interpreter's
// last unhandled exception). Interpreter lock held.
bool ending();

} // namespace KovariInterrupt
