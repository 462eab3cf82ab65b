// The module's part in the start and end of a script's process. At import: without a workspace the
// base folder of the application's folders is the folder of the system's libraries, never the
// interpreter's (/usr/bin), marked as such: a run writes nothing there. At interpreter exit (before
// the toolkit binding deletes the application object): a run still going is stopped and the
// factory-built window (or the headless host) destroyed, its plug-ins unloaded, without a question
// to save; a run whose callback never returns ends the process there, naming the callback. Main
// interpreter thread only.
#pragma once

namespace KovariShutdown {

// Sets the base folder when none is set and registers the exit step with the interpreter.
void install();

} // namespace KovariShutdown
