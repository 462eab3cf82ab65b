// The large network the window benchmarks share: parallel roads of two-lane links of 280 m,
// joined end to end by connectors, built with NetBuilder (ids in the allocator's bulk-import mode)
// into a network file made from the shipped template and opened by a new main window. Message
// boxes take their default answer, file dialogs are cancelled. GUI thread only.
#pragma once
#include <QString>
#include <QTemporaryDir>

#include "KovaDialogService.h"

class KOVA;
class KovaCommandLine;

namespace benchwin {

// Message boxes take their default answer (their text printed); file dialogs are cancelled.
class SilentDialogs : public KovaDialogService
{
protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override;
};

// Reads the benchmark's arguments "[roads] [linksPerRoad]" (the large network's size) before the
// application object is made: -1 to go on, else the exit code (help, version, a bad argument).
int parseNetSizeArguments(KovaCommandLine& commandLine, int argc, char** argv);

// Milliseconds of a nanosecond count.
double ms(qint64 ns);

// Points XDG_CONFIG_HOME into home and picks the offscreen platform unless one is chosen: call
// before the application object is made.
void prepareEnvironment(const QTemporaryDir& home);

// The base folder below home, the dialog service installed, "<name>.kova" made from the template
// and opened by a new main window, and `roads` roads of `perRoad` links built into it (the time
// printed, not part of any aim); the scene indexed as after a session on screen. Null, with a
// message printed, when any step fails. The window is the caller's. With `shown` the window is on
// screen (1280 x 800) before the network is opened, as a user has it.
KOVA* openBuiltNetwork(const QTemporaryDir& home, const char* name, int roads, int perRoad, SilentDialogs& dialogs,
                       bool shown = false);

} // namespace benchwin
