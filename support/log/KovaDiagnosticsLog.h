// Where the system's diagnostics go: spdlog's default logger, which every library writes its
// warnings and traces to, is made to write to standard error (never standard output, which the
// programs keep for what they were asked: a result folder, a list, a usage) and to
// "<program>.log" in the application's log folder (FileHelper::logDir: "Log" below the base
// folder); Qt's messages (qDebug, qWarning and kin) are handed to the same logger at their levels,
// unless the program leaves them to a handler of its own (the launcher and the offscreen runner
// install MyLogger's, which writes the run's dated log files).
// Installed once by each program's main() after its base folder is set; a folder that cannot be
// written leaves standard error alone. Any thread may log afterwards; install and
// uninstall on the main thread while no other thread logs.
#pragma once
#include <QString>

#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT KovaDiagnosticsLog
{
public:
    // Who receives Qt's messages once the log is installed.
    enum class QtMessages
    {
        ToThisLog,    // a Qt message handler that writes to this log is installed
        LeftToTheHost // the Qt message handler is left as it is: the host installs its own
    };
    // Makes the default logger write to standard error and to the program's file and, unless told
    // otherwise, installs the Qt message handler that writes to it; returns the file's path, or
    // empty when it could not be opened (then standard error only).
    static QString install(const QString& program, QtMessages qtMessages = QtMessages::ToThisLog);
    // The same with the log folder given.
    static QString installIn(const QString& program, const QString& folder,
                             QtMessages qtMessages = QtMessages::ToThisLog);
    // Puts spdlog's own default logger (standard output) back, closing the file, and the Qt
    // message handler that was there before, when install put its own in place.
    static void uninstall();
    // Writes a line to the program's file only, not to standard error (for what the caller printed
    // there already); nothing when no file is open.
    static void toFileOnly(const QString& text, bool warning);
};
