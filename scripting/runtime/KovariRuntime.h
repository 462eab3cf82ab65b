// Native half of the Python module Kovari: the hooks the module hands to the interface library
// (object gone, simulation thread start/end) and to the dialog service (release the interpreter
// lock while the GUI thread waits for other threads). Installed at import, removed at shutdown.
#pragma once

namespace KovariRuntime {

// Sets every hook; called once by the module's initialisation, with the interpreter lock held.
void install();
// Clears every hook; called by the toolkit binding's shutdown, before the interpreter goes.
void uninstall();

// The hooks themselves, public for the test kit that calls them as the kernel does.
void objectGone(const void* object);
void threadStarted();
void threadEnded();
void* releaseLockForWait();
void retakeLockAfterWait(void* state);

} // namespace KovariRuntime
