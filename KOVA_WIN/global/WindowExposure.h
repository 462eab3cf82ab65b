// Showing a window and waiting until the platform shows it (exposed): a window hidden again
// before that would be handed the keyboard after it is gone, and one that must paint before a
// long piece of work (the open's and the save's progress views) has painted once it is exposed.
// GUI thread only.
#pragma once
#include "KovaWinGlobal.h"

class QWidget;

namespace WindowExposure {

// Shows the window and handles posted events (no user input) until it is exposed or limitMs
// have passed; true when it is exposed.
KOVA_WIN_EXPORT bool showExposed(QWidget* window, int limitMs = 2000);

} // namespace WindowExposure
