// Globals of the window library. Set by the main window's constructor in the GUI thread and only
// read afterwards.
#pragma once
#include "KovaWinGlobal.h"

// Scaling of the dialogs for the monitor: 1 when the "monitorScale" setting is missing or below 1,
// else 1 + (value - 1) * 0.5. Dialog sizes in the window library are multiplied by it.
extern KOVA_WIN_EXPORT double gScreenScaling;

// --- Element editors ---
// The accident zone editor, made by the accident zone map tool and deleted by the main window
// with its editors; null before the tool exists.
extern KOVA_WIN_EXPORT class AccidentZoneEditor* gpAccidentZoneEditor;
