// The host's main window, the parent of the toll and parking models' windows and message boxes.
// GUI thread.
#pragma once
#include "KovaModelGlobal.h"

class QWidget;

// The main window of the host's GUI interface; null without a host or a GUI interface.
KOVA_MODEL_EXPORT QWidget* hostMainWindow();
