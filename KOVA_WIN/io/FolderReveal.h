// Shows a file in the desktop's file manager (its folder opened), for the main window's
// "打开所在文件夹". The way it is shown is a replaceable handler, so that a host or a test can
// take the request instead of starting a file manager. GUI thread only.
#pragma once
#include <QString>

#include <functional>

#include "KovaWinGlobal.h"

namespace FolderReveal {

// Receives the absolute path of the file to show.
using Handler = std::function<void(const QString& filePath)>;
// Installs the handler; an empty one brings back the desktop's file manager.
KOVA_WIN_EXPORT void setHandler(Handler handler);
// Hands the file's absolute path to the handler; false when the desktop had no program to open
// the folder with (an installed handler always takes the request).
KOVA_WIN_EXPORT bool show(const QString& filePath);

} // namespace FolderReveal
