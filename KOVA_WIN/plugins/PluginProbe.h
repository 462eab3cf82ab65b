// Runs a plug-in library once in a child process (the program kovari_plugin_probe beside the
// window library) before the workbench loads it: a library that crashes or aborts while it loads,
// in its factory or in init() ends the child, and the caller skips it with the reason. Faults the
// workbench's own load reports (an exception, no factory) pass the probe. GUI thread; blocks
// until the child ends, at most kTimeoutMs.
#pragma once
#include <QJsonObject>
#include <QString>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT PluginProbe
{
public:
    PluginProbe() = delete;

    // How long one probe may take before it is stopped and the plug-in skipped.
    static constexpr int kTimeoutMs = 30000;

    // Why the library must not be loaded (its file check or its probe failed), or an empty text.
    // The configuration and base folder are the ones the plug-in gets in the workbench.
    static QString fault(const QString& library, const QJsonObject& config, const QString& baseFolder);
    // Path of the probe program; empty when it is not installed beside the window library.
    static QString program();
};
