// The host's main window: the parent of the models' windows and message boxes, and what the 3D
// view hides the map of. GUI thread.
#pragma once
#include <QMainWindow>

#include "KovaModelGlobal.h"

// The main window of the host's GUI interface; null without a host or a GUI interface.
KOVA_MODEL_EXPORT QMainWindow* hostMainWindow();
