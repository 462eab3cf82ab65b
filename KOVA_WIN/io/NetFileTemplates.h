// New network files from the built-in templates, and the per-user setting that remembers the
// last network file of the workspace. Part of the file commands (declared in their namespace,
// NetFileCommands.h includes it) kept apart so that the network document's hooks, which make
// the file an upgraded network goes into, need nothing else of them. GUI thread only.
#pragma once
#include <QString>

#include "KovaWinGlobal.h"

namespace NetFileCommands {

// Copies the template of the schema version to path (replacing a file there). A copy for a
// non-temporary use is remembered as "dbFilePath".
KOVA_WIN_EXPORT bool createNetFileWithResource(const QString& path, long dbVersion, bool temporary);

// The per-user setting that remembers the last network file of the workspace (the base
// folder): each workspace has its own, so that one workspace's New and Open dialogs never start
// in another's folder.
KOVA_WIN_EXPORT QString lastNetFileSetting();
// Remembers path as that last network file.
KOVA_WIN_EXPORT void rememberNetFile(const QString& path);

} // namespace NetFileCommands
