// Crash reports: a fatal-signal handler that writes a text report with a backtrace
// into the base folder, then lets the process die with the original signal.
// The host calls setupDump() once at start-up; the handler runs on the crashing thread.
#pragma once
#include <QString>

#include "KovaSupportGlobal.h"

// Exit-code slot offered to hosts; nothing in the libraries reads or writes it.
extern KOVA_SUPPORT_EXPORT int gExitCode;

class KOVA_SUPPORT_EXPORT DmpHelper
{
public:
    // Installs the handler for SIGSEGV, SIGBUS, SIGFPE and SIGABRT (run on an alternate
    // stack), replacing earlier handlers of these signals.
    static void setupDump();
    // The handler: writes "<base folder>/kova_<ms since epoch>.dmp" (owner-only), restores
    // the default action and raises the signal again. Async-signal-safe.
    static void callback(int sig, void* info, void* context);

    // Keeps a copy of the base folder in a plain buffer the handler can read safely.
    // FileHelper::setBaseDirPath calls it; an empty folder means "not set".
    static void setDumpFolder(const QString& folder);
    // Path of the report the handler would write at the given time; for tests and diagnostics.
    static QString dumpFilePath(long long msSinceEpoch);
};
