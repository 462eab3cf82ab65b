// Shows a file in the desktop's file manager (its folder opened), for the main window's
// "打开所在文件夹". The way it is shown is a replaceable handler, so that a host or a test can
// take the request instead of starting a file manager. GUI thread only.
//
// On a free desktop the folder goes to the desktop's opener program (xdg-open), whose exit status
// tells whether it found a program for folders: it is watched without blocking the window, and a
// failure reported after show() answered true reaches the caller's notShown.
#pragma once
#include <QString>

#include <functional>

#include "KovaWinGlobal.h"

namespace FolderReveal {

// Receives the absolute path of the file to show.
using Handler = std::function<void(const QString& filePath)>;
// Called at most once, in the GUI thread, when the desktop's opener ended without showing the
// folder (no program for folders, a failed start or a crash).
using NotShown = std::function<void()>;

// Installs the handler; an empty one brings back the desktop's file manager.
KOVA_WIN_EXPORT void setHandler(Handler handler);
// Hands the file's absolute path to the handler; false when the desktop has no program to open
// the folder with (an installed handler always takes the request). True while the opener still
// runs: notShown follows when it then fails.
KOVA_WIN_EXPORT bool show(const QString& filePath, NotShown notShown = {});
// The desktop openers started by show() whose end has not been seen yet.
KOVA_WIN_EXPORT int openingsUnderWay();

} // namespace FolderReveal
