// Globals of the window library. Set by the main window's constructor in the GUI thread and only
// read afterwards.
#pragma once
#include "KovaWinGlobal.h"

// Scaling of the dialogs for the monitor: 1 when the "monitorScale" setting is missing or below 1,
// else 1 + (value - 1) * 0.5. Dialog sizes in the window library are multiplied by it.
extern KOVA_WIN_EXPORT double gScreenScaling;

// Whether the windows show their texts in a language other than Chinese (config.json's
// "__language" set to anything but "zh_CN"); such windows are made wider.
KOVA_WIN_EXPORT bool windowsInOtherLanguage();

// --- Result charts ---
class BusLineChartEditor;
// The bus line chart editor, made by the main window at its first opening; null before and
// after the window's release.
extern KOVA_WIN_EXPORT BusLineChartEditor* gpBusLineChartEditor;
// --- Link, decision point and search windows ---
class ItemSelected;
// The main window's object search window: made at its first use, null before and after release.
extern KOVA_WIN_EXPORT ItemSelected* gpItemSelected;
// --- Element editors ---
// The accident zone editor, made by the accident zone map tool and deleted by the main window
// with its editors; null before the tool exists.
extern KOVA_WIN_EXPORT class AccidentZoneEditor* gpAccidentZoneEditor;
// --- Public-transport editors of the main window, made at their first opening (null before and
// after the window's release). ---
class BusLineEditor;
class BusStationEditor;
extern KOVA_WIN_EXPORT BusLineEditor* gpBusLineEditor;
extern KOVA_WIN_EXPORT BusStationEditor* gpBusStationEditor;
