// Globals of the window library. Set by the main window's constructor in the GUI thread and only
// read afterwards.
#pragma once
#include "KovaWinGlobal.h"

// Scaling of the dialogs for the monitor: 1 when the "monitorScale" setting is missing or below 1,
// else 1 + (value - 1) * 0.5. Dialog sizes in the window library are multiplied by it.
extern KOVA_WIN_EXPORT double gScreenScaling;

// --- Public-transport editors of the main window, made at their first opening (null before and
// after the window's release). ---
class BusLineEditor;
class BusStationEditor;
extern KOVA_WIN_EXPORT BusLineEditor* gpBusLineEditor;
extern KOVA_WIN_EXPORT BusStationEditor* gpBusStationEditor;
